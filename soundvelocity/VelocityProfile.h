#pragma once
// The working model of a sound-velocity profile: samples of depth, velocity,
// temperature, salinity, conductivity, density and pressure, with the stored
// form, look-ups and the clean-up operations of an import.
#include <cstdint>
#include <string>
#include <vector>

#include "foundation/archive/Archive.h"

namespace Zel::Svp {

// One sample quantity; an operation takes exactly one code. Any other value
// selects depth in comparisons and sorting and gives 0 in statistics.
enum eSvpField : int32_t {
    SvpDepth = 1,
    SvpVelocity = 2,
    SvpTemperature = 4,
    SvpSalinity = 8,
    SvpConductivity = 16,
    SvpDensity = 32,
    SvpPressure = 64,  // bar
};

inline constexpr uint8_t kSvpDepthValid = 1;
inline constexpr uint8_t kSvpVelocityValid = 2;

// Kinds of GetStatistic.
inline constexpr int kSvpStatMin = 1;
inline constexpr int kSvpStatMax = 2;
inline constexpr int kSvpStatMean = 3;

// Latest time a profile keeps (2037-12-31 23:59:59 UTC).
inline constexpr double kSvpLatestTime = 2145916799.0;
// Most items a stored profile may hold.
inline constexpr int32_t kSvpMaxStoredItems = 67108863;
// Most samples Resample makes; a larger request gives a profile without items.
inline constexpr double kSvpMaxResampledItems = 1000000.0;

class CVelocityProfileItem : public ISerializable {
public:
    CVelocityProfileItem() = default;
    // The sample at `depth` between a and b, weighted linearly by depth.
    CVelocityProfileItem(const CVelocityProfileItem& a, const CVelocityProfileItem& b, double depth, bool depthValid);
    CVelocityProfileItem(const CVelocityProfileItem&) = default;
    CVelocityProfileItem& operator=(const CVelocityProfileItem&) = default;
    ~CVelocityProfileItem() override = default;

    void serialize_to(IArchive& archive) const override;
    // Throws IArchiveException (7, "CVelocityProfileItem") for a version other than 1.
    void serialize_from(IArchive& archive) override;

    bool operator==(const CVelocityProfileItem& other) const;
    bool operator!=(const CVelocityProfileItem& other) const { return !(*this == other); }

    // The value of a quantity; depth for an unknown code.
    double Value(int32_t field) const;
    void SetValue(int32_t field, double value);

    uint8_t flags = 0;
    double depth = 0.0;
    double velocity = 0.0;
    double temperature = 0.0;
    double salinity = 0.0;
    double conductivity = 0.0;
    double density = 0.0;
    double pressure = 0.0;
};

class CVelocityProfile : public ISerializable {
public:
    CVelocityProfile();
    CVelocityProfile(const CVelocityProfile& other);
    CVelocityProfile& operator=(const CVelocityProfile& other);
    ~CVelocityProfile() override;

    void serialize_to(IArchive& archive) const override;
    // Reads versions 1 to 5; throws IArchiveException (7, "CVelocityProfile")
    // for another version, and for a negative item count or one above
    // kSvpMaxStoredItems. Items are read one by one, so a damaged count never
    // allocates more than the data holds.
    void serialize_from(IArchive& archive) override;

    virtual void Reset();
    // Velocity at a depth, the items in ascending depth order; `index` names the
    // item the value was taken from or the upper one of the pair interpolated.
    virtual double InterpolateVelocity(double depth, int& index) const;
    virtual double GetVelocityAtDepth(double depth) const;

    // Stores the time; values outside [0, kSvpLatestTime] become 0.
    void SetTime(double seconds);
    double Time() const { return m_time; }

    bool EqualsHeader(const CVelocityProfile& other, double tolerance) const;
    bool operator==(const CVelocityProfile& other) const;
    bool operator!=(const CVelocityProfile& other) const { return !(*this == other); }

    double GetStatistic(int32_t field, int kind) const;
    int IndexOfMaxDepth() const;
    int IndexOfMaxPressure() const;
    bool HasUpcast() const;
    // 0 empty, 1 above the last depth, 2 below the first, 3 inside (lo, hi bracket).
    int FindDepthBracket(double depth, int& lo, int& hi) const;
    void SortByField(int32_t field);

    // Processing of an imported profile.
    void RemoveDuplicates(int32_t field);
    void SplitCast(bool keepDowncast);
    int FilterAndSortByDepth(double factor, bool filter);
    void MarkValidity(double factor);
    CVelocityProfile& Resample(CVelocityProfile& out, double from, double to, double step) const;

    std::vector<CVelocityProfileItem>& Items() { return m_items; }
    const std::vector<CVelocityProfileItem>& Items() const { return m_items; }

    int32_t profileId = -1;
    double latitude = 0.0;
    double longitude = 0.0;
    double reserved1 = 0.0;
    double reserved2 = 0.0;
    double sdDepth = 0.0;
    double sdVelocity = 0.0;
    int32_t depthUnit = -1;  // 1 metres, 2 feet, -1 not stated
    int32_t velocityUnit = -1;
    std::string name;
    std::string source;
    double period1 = 43200.0;
    double period2 = 43200.0;

private:
    std::vector<CVelocityProfileItem> m_items;
    double m_time = 0.0;
};

// Closed ranges of plausible values for a length factor f (metres per unit).
struct SvpPlausibilityLimits {
    explicit SvpPlausibilityLimits(double factor);
    // The range of a quantity (index 0 depth ... 6 pressure).
    bool InRange(int32_t field, double value) const;
    // Depth and velocity both inside their ranges.
    bool Contains(const CVelocityProfileItem& item) const;

    double minimum[7];
    double maximum[7];
};

struct SvpAnalysisResult {
    bool hasItems = false;
    bool velocity = false;
    bool depth = false;
    bool temperature = false;
    bool salinity = false;
    bool conductivity = false;
    bool density = false;
    bool pressure = false;
};

class CVelocityProfileAnalyzer {
public:
    CVelocityProfileAnalyzer(const CVelocityProfile* profile, double factor) : m_profile(profile), m_factor(factor) {}
    virtual ~CVelocityProfileAnalyzer() = default;
    SvpAnalysisResult Analyze() const;

private:
    const CVelocityProfile* m_profile;
    double m_factor;
};

}  // namespace Zel::Svp
