#pragma once
// The drawing exchange of the vessel outlines over the program's own DXF reader and writer.
// DWG files are refused with the reader's "not supported, save as DXF" message.
#include "cad/dxf/ReadProgress.h"
#include "objects/outline/DxfOutline.h"

#include <functional>

namespace Zel::Objects {

class DxfDrawingExchange : public IDrawingExchange {
public:
    // A Read that its progress hook stops throws this: no std::exception, as a cancel is no
    // failure, so the import's error handling lets it pass to the one who asked, and what the
    // import held stays as it was.
    using ReadCancelled = cad::dxf::read_cancelled;
    // Told how far a Read has come (the fraction of the file read and converted, 0 to 1);
    // false stops it.
    std::function<bool(double)> readProgress;

    int ReadUnits(const std::string& path) override;
    Drawing Read(const std::string& path, const std::function<bool(int)>& acceptLayer, bool ignoreScaling) override;
    void Write(const std::string& path, const Drawing& drawing) override;
    void SetCurveTolerance(double drawingUnits) override { m_curveTolerance = drawingUnits > 0 ? drawingUnits : 0.01; }
    void SetReadProgress(std::function<bool(double)> hook) override { readProgress = std::move(hook); }

private:
    double m_curveTolerance = 0.01;
};

}  // namespace Zel::Objects
