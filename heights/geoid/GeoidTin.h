#pragma once
// CGeoidTIN: a triangulated irregular network of height offsets, loaded through the
// geodesy library's TIN loaders ("zgf", "zgfvom"; project TINs "pro").
#include <memory>
#include <string>

#include "heights/geoid/GeoidData.h"

namespace Zel::geo2 {
class tin_shift;
}

// 40 "tin", 41 "pro", 42 "zgf" or "zgfvom"; -1 otherwise.
int TinFormatFromExtension(const std::string& name);

class CGeoidTIN : public CGeoidFile {
public:
    explicit CGeoidTIN(std::string fileName);
    ~CGeoidTIN() override;

    bool OpenModel() override;
    void Abort() override { ResetTin(); }
    void Close() override { ResetTin(); }
    bool IsOpen() const override { return shift != nullptr && triangleCount > 0; }

    bool LoadZgfTin(const std::string& file, bool report);
    bool LoadProTin(const std::string& file, bool report);
    bool ResetTin();
    // The TIN's value at (x, y): offset + scaled value - h, or -999.
    double InterpolateTin(double x, double y, double h) const;

    int triangleCount = 0;

private:
    bool Load(const std::string& file, const std::string& format, bool report);
    std::unique_ptr<Zel::geo2::tin_shift> shift;
};
