#pragma once
// Footprints of a dredge head model and the sources a model is sampled from.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace Zel::Dredging {

class CModelCalcResult {
public:
    struct sFootPrint {
        double x = 0, y = 0, z = 0;
    };

    void Clear();
    void GetFootPrint(int index, double& x, double& y, double& z) const;
    bool GetLowestAndHighest(sFootPrint& lowest, sFootPrint& highest) const;

    std::vector<sFootPrint> footprints;  // included cells in row-major order
    std::int32_t volumeFlag = 0;
    std::int32_t centreIndex = -1;
};

// A source a head model can be sampled from.
class IDredgeHeadModelImport {
public:
    virtual double GetWidth() const = 0;
    virtual double GetLength() const = 0;
    // Height at the horizontal offset (x, y) from the source's centre; false outside.
    virtual bool GetHeightAt(double x, double y, double& z) const = 0;
    virtual bool IsValid() const = 0;

protected:
    ~IDredgeHeadModelImport() = default;
};

// A radial cutter profile: (radius, height) pairs from a text file of
// "radial distance,height" lines.
class CCutterModel : public IDredgeHeadModelImport {
public:
    virtual ~CCutterModel() = default;
    double GetWidth() const override;
    double GetLength() const override;
    bool GetHeightAt(double x, double y, double& z) const override;
    bool IsValid() const override { return profile.size() >= 2; }

    // A file that cannot be opened leaves the profile empty and answers true;
    // a read error or a file above kMaxFileBytes answers false.
    static constexpr long long kMaxFileBytes = 16LL * 1024 * 1024;
    bool Load(const std::string& path);
    // The profile of file text.
    void LoadText(const std::string& text);

    std::vector<std::pair<double, double>> profile;  // sorted by radius
};

}  // namespace Zel::Dredging
