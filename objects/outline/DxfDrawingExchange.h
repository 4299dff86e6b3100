#pragma once
// The drawing exchange of the vessel outlines over the program's own DXF reader and writer.
// DWG files are refused with the reader's "not supported, save as DXF" message.
#include "objects/outline/DxfOutline.h"

namespace Zel::Objects {

class DxfDrawingExchange : public IDrawingExchange {
public:
    int ReadUnits(const std::string& path) override;
    Drawing Read(const std::string& path, const std::function<bool(int)>& acceptLayer, bool ignoreScaling) override;
    void Write(const std::string& path, const Drawing& drawing) override;
    void SetCurveTolerance(double drawingUnits) override { m_curveTolerance = drawingUnits > 0 ? drawingUnits : 0.01; }

private:
    double m_curveTolerance = 0.01;
};

}  // namespace Zel::Objects
