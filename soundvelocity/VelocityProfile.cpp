/*
 * Stores the samples of a cast in list order and archives, measures, searches, cleans and
 * resamples them. Value and FieldIndex turn a field code into a member or a limit slot, which lets
 * statistics, sorting and plausibility checks share one code path. FindDepthBracket and
 * InterpolateVelocity expect items ascending by depth and do not sort, so SortByField or
 * FilterAndSortByDepth has to run first; Resample sorts a copy of its own. HasUpcast and SplitCast
 * need the opposite, the order in which the cast was recorded, and must run before any sort by
 * depth.
 */
#include "soundvelocity/VelocityProfile.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "foundation/geometry/NumericFunctions.h"
#include "foundation/text/CompactEncoding.h"

namespace Zel::Svp {

namespace {

constexpr uint8_t kItemVersion = 1;
// The newest layout, and the one serialize_to writes. serialize_from accepts 1 up to this value
// and gates the later fields by it, so a new field needs a higher number here and its own version
// test there.
constexpr uint8_t kProfileVersion = 5;

// The result is the slot in the minimum and maximum arrays of SvpPlausibilityLimits, so this order
// and the initializers there must change together. The -1 also serves as the test for an unknown
// field code.
int FieldIndex(int32_t field)
{
    switch (field) {
    case SvpDepth: return 0;
    case SvpVelocity: return 1;
    case SvpTemperature: return 2;
    case SvpSalinity: return 3;
    case SvpConductivity: return 4;
    case SvpDensity: return 5;
    case SvpPressure: return 6;
    default: return -1;
    }
}

}  // namespace

CVelocityProfileItem::CVelocityProfileItem(const CVelocityProfileItem& a, const CVelocityProfileItem& b, double atDepth,
                                           bool depthValid)
{
    // w is the share of item a. With a at 10 m and 1500 m/s, b at 20 m and 1510 m/s, and a target
    // of 12.5 m, w is 0.75 and the velocity becomes 1502.5 m/s.
    const double w = std::clamp(InterpolateLinearClamped(a.depth, b.depth, 1.0, 0.0, atDepth), 0.0, 1.0);
    auto mix = [w](double va, double vb) { return va * w + vb * (1.0 - w); };
    depth = atDepth;
    velocity = mix(a.velocity, b.velocity);
    temperature = mix(a.temperature, b.temperature);
    salinity = mix(a.salinity, b.salinity);
    conductivity = mix(a.conductivity, b.conductivity);
    density = mix(a.density, b.density);
    pressure = mix(a.pressure, b.pressure);
    flags = depthValid ? kSvpDepthValid : 0;
    // A blended velocity counts as valid only when both sources are; the depth flag comes from the
    // caller, as the depth is given and not blended.
    if ((a.flags & kSvpVelocityValid) && (b.flags & kSvpVelocityValid))
        flags |= kSvpVelocityValid;
}

void CVelocityProfileItem::serialize_to(IArchive& archive) const
{
    archive.write_uint8(kItemVersion);
    archive.write_uint8(flags);
    // The order of this list is the stored layout and has to match the reads in serialize_from one
    // for one.
    for (int32_t field : {SvpDepth, SvpVelocity, SvpTemperature, SvpSalinity, SvpConductivity, SvpDensity, SvpPressure})
        archive.write_double(Value(field));
}

void CVelocityProfileItem::serialize_from(IArchive& archive)
{
    uint8_t version = 0;
    archive.read_uint8(version);
    if (version != kItemVersion)
        archive.raise_error(kArchiveErrorRead, "CVelocityProfileItem");
    archive.read_uint8(flags);
    archive.read_double(depth);
    archive.read_double(velocity);
    archive.read_double(temperature);
    archive.read_double(salinity);
    archive.read_double(conductivity);
    archive.read_double(density);
    archive.read_double(pressure);
}

bool CVelocityProfileItem::operator==(const CVelocityProfileItem& other) const
{
    return flags == other.flags && depth == other.depth && velocity == other.velocity &&
           temperature == other.temperature && salinity == other.salinity && conductivity == other.conductivity &&
           density == other.density && pressure == other.pressure;
}

// An unknown field code reads the depth, and SetValue likewise writes it, so callers that must
// reject such codes test FieldIndex first.
double CVelocityProfileItem::Value(int32_t field) const
{
    switch (field) {
    case SvpVelocity: return velocity;
    case SvpTemperature: return temperature;
    case SvpSalinity: return salinity;
    case SvpConductivity: return conductivity;
    case SvpDensity: return density;
    case SvpPressure: return pressure;
    default: return depth;
    }
}

void CVelocityProfileItem::SetValue(int32_t field, double value)
{
    switch (field) {
    case SvpVelocity: velocity = value; break;
    case SvpTemperature: temperature = value; break;
    case SvpSalinity: salinity = value; break;
    case SvpConductivity: conductivity = value; break;
    case SvpDensity: density = value; break;
    case SvpPressure: pressure = value; break;
    default: depth = value; break;
    }
}

CVelocityProfile::CVelocityProfile() { Reset(); }

CVelocityProfile::CVelocityProfile(const CVelocityProfile& other) = default;

// Members are copied one by one, while the copy constructor is defaulted. A member added to the
// class must be added here too, or assignment would silently keep the old value.
CVelocityProfile& CVelocityProfile::operator=(const CVelocityProfile& other)
{
    if (this != &other) {
        m_items = other.m_items;
        profileId = other.profileId;
        m_time = other.m_time;
        latitude = other.latitude;
        longitude = other.longitude;
        reserved1 = other.reserved1;
        reserved2 = other.reserved2;
        sdDepth = other.sdDepth;
        sdVelocity = other.sdVelocity;
        depthUnit = other.depthUnit;
        velocityUnit = other.velocityUnit;
        name = other.name;
        source = other.source;
        period1 = other.period1;
        period2 = other.period2;
    }
    return *this;
}

CVelocityProfile::~CVelocityProfile() = default;

void CVelocityProfile::Reset()
{
    m_items.clear();
    profileId = -1;
    m_time = 0.0;
    latitude = longitude = 0.0;
    reserved1 = reserved2 = 0.0;
    sdDepth = sdVelocity = 0.0;
    depthUnit = velocityUnit = -1;
    name.clear();
    source.clear();
    period1 = period2 = 43200.0;
}

void CVelocityProfile::serialize_to(IArchive& archive) const
{
    archive.write_uint8(kProfileVersion);
    archive.write_int32(profileId);
    archive.write_double(m_time);
    archive.write_double(latitude);
    archive.write_double(longitude);
    archive.write_double(sdDepth);
    archive.write_double(sdVelocity);
    archive.write_int32(depthUnit);
    archive.write_int32(velocityUnit);
    WriteArchiveString(archive, name);
    archive.write_double(reserved1);
    archive.write_double(reserved2);
    archive.write_double(period1);
    archive.write_double(period2);
    archive.write_int32(static_cast<int32_t>(m_items.size()));
    for (const auto& item : m_items)
        item.serialize_to(archive);
    WriteArchiveString(archive, source);
}

void CVelocityProfile::serialize_from(IArchive& archive)
{
    uint8_t version = 0;
    archive.read_uint8(version);
    // An older layout lacks the later fields, and without this reset they would keep the values of
    // the profile being overwritten. A version 3 archive, for example, leaves both periods at
    // 43200 and the source empty. The current version overwrites them all and needs no reset.
    if (version != kProfileVersion)
        Reset();
    if (version < 1 || version > kProfileVersion)
        archive.raise_error(kArchiveErrorRead, "CVelocityProfile");

    archive.read_int32(profileId);
    double time = 0.0;
    archive.read_double(time);
    // Goes through SetTime so that a stored time outside the accepted range becomes 0 instead of
    // entering the profile.
    SetTime(time);
    archive.read_double(latitude);
    archive.read_double(longitude);
    if (version >= 2) {
        archive.read_double(sdDepth);
        archive.read_double(sdVelocity);
        archive.read_int32(depthUnit);
        archive.read_int32(velocityUnit);
    }
    if (version >= 3)
        ReadArchiveString(archive, name);
    if (version >= 4) {
        archive.read_double(reserved1);
        archive.read_double(reserved2);
        archive.read_double(period1);
        archive.read_double(period2);
    }
    int32_t count = 0;
    archive.read_int32(count);
    if (count < 0 || count > kSvpMaxStoredItems)
        archive.raise_error(kArchiveErrorRead, "CVelocityProfile");
    // Item by item: a count larger than the data fails at the end of the data
    // without allocating for the count first.
    m_items.clear();
    for (int32_t i = 0; i < count; ++i) {
        CVelocityProfileItem item;
        item.serialize_from(archive);
        m_items.push_back(item);
    }
    if (version >= 5)
        ReadArchiveString(archive, source);
}

void CVelocityProfile::SetTime(double seconds)
{
    // NaN compares false against both bounds, so it needs its own test to end up as 0.
    m_time = (seconds < 0.0 || seconds > kSvpLatestTime || std::isnan(seconds)) ? 0.0 : seconds;
}

// The tolerance covers time, position and the two reserved values; the rest must match exactly. Of
// the items only the count is compared, and name and source are left out, which is why operator==
// adds these three with a tolerance of 0.
bool CVelocityProfile::EqualsHeader(const CVelocityProfile& other, double tolerance) const
{
    auto near = [tolerance](double a, double b) { return std::fabs(a - b) <= tolerance; };
    return profileId == other.profileId && near(m_time, other.m_time) && near(latitude, other.latitude) &&
           near(longitude, other.longitude) && near(reserved1, other.reserved1) && near(reserved2, other.reserved2) &&
           period1 == other.period1 && period2 == other.period2 && sdDepth == other.sdDepth &&
           sdVelocity == other.sdVelocity && depthUnit == other.depthUnit && velocityUnit == other.velocityUnit &&
           m_items.size() == other.m_items.size();
}

bool CVelocityProfile::operator==(const CVelocityProfile& other) const
{
    return EqualsHeader(other, 0.0) && name == other.name && source == other.source && m_items == other.m_items;
}

// An empty profile or an unknown field gives 0, which callers cannot tell from a real 0. A kind
// other than minimum, maximum or mean gives the value of the last item.
double CVelocityProfile::GetStatistic(int32_t field, int kind) const
{
    if (m_items.empty() || FieldIndex(field) < 0)
        return 0.0;
    switch (kind) {
    case kSvpStatMin: {
        double v = m_items.front().Value(field);
        for (const auto& item : m_items)
            v = std::min(v, item.Value(field));
        return v;
    }
    case kSvpStatMax: {
        double v = m_items.front().Value(field);
        for (const auto& item : m_items)
            v = std::max(v, item.Value(field));
        return v;
    }
    case kSvpStatMean: {
        double sum = 0.0;
        for (const auto& item : m_items)
            sum += item.Value(field);
        return sum / static_cast<double>(m_items.size());
    }
    default: return m_items.back().Value(field);
    }
}

namespace {

// The search starts from 0 with a strict comparison, so only positive values count, the first of
// equal maxima wins, and -1 means that no item is above 0. Depths 0, 5, 9, 9, 4 give index 2.
int IndexOfMax(const std::vector<CVelocityProfileItem>& items, int32_t field)
{
    int index = -1;
    double best = 0.0;
    for (size_t i = 0; i < items.size(); ++i) {
        if (items[i].Value(field) > best) {
            best = items[i].Value(field);
            index = static_cast<int>(i);
        }
    }
    return index;
}

}  // namespace

int CVelocityProfile::IndexOfMaxDepth() const { return IndexOfMax(m_items, SvpDepth); }

int CVelocityProfile::IndexOfMaxPressure() const { return IndexOfMax(m_items, SvpPressure); }

bool CVelocityProfile::HasUpcast() const
{
    int deepest = IndexOfMaxDepth();
    // A file may carry pressures without depths; the deepest point is then taken from the
    // pressure.
    if (deepest < 0)
        deepest = IndexOfMaxPressure();
    return deepest >= 0 && deepest != static_cast<int>(m_items.size()) - 1;
}

// Returns 0 for no items, 2 above the first item, 1 below the last and 3 within the range. Except
// in the empty case, where both are -1, lo and hi are usable indices, and they are equal when a
// single item answers.
int CVelocityProfile::FindDepthBracket(double depth, int& lo, int& hi) const
{
    if (m_items.empty()) {
        lo = hi = -1;
        return 0;
    }
    lo = 0;
    hi = static_cast<int>(m_items.size()) - 1;
    if (depth < m_items.front().depth) {
        lo = hi = 0;
        return 2;
    }
    if (depth > m_items.back().depth) {
        lo = hi = static_cast<int>(m_items.size()) - 1;
        return 1;
    }
    // The loop keeps the wanted depth between the items at lo and hi and stops at neighbours or an
    // exact hit. For 20 in depths 0, 10, 20, 30, the middle 1 moves lo to 1, then the middle 2
    // matches and both become 2.
    while (hi - lo > 1) {
        const int mid = lo + (hi - lo) / 2;
        const double d = m_items[static_cast<size_t>(mid)].depth;
        if (depth > d)
            lo = mid;
        else if (depth < d)
            hi = mid;
        else
            lo = hi = mid;
    }
    // An exact hit on one end of the final pair names that item alone.
    if (lo != hi) {
        if (m_items[static_cast<size_t>(lo)].depth == depth)
            hi = lo;
        else if (m_items[static_cast<size_t>(hi)].depth == depth)
            lo = hi;
    }
    return 3;
}

// An unknown field sorts by depth. The sort is not stable, so items with equal keys may change
// places.
void CVelocityProfile::SortByField(int32_t field)
{
    const int32_t key = FieldIndex(field) < 0 ? SvpDepth : field;
    std::sort(m_items.begin(), m_items.end(), [key](const CVelocityProfileItem& a, const CVelocityProfileItem& b) {
        return a.Value(key) < b.Value(key);
    });
}

// Depths beyond either end take the velocity of the end item. index receives the item that starts
// the interval used, or the end item outside the range; it is left untouched when there are no
// items.
double CVelocityProfile::InterpolateVelocity(double depth, int& index) const
{
    if (m_items.empty())
        return 0.0;
    index = 0;
    if (depth <= m_items.front().depth)
        return m_items.front().velocity;
    index = static_cast<int>(m_items.size()) - 1;
    if (depth >= m_items.back().depth)
        return m_items.back().velocity;
    for (size_t d = 0; d + 1 < m_items.size(); ++d) {
        index = static_cast<int>(d);
        const auto& a = m_items[d];
        const auto& b = m_items[d + 1];
        if (depth == b.depth)
            return b.velocity;
        if (depth > b.depth)
            continue;
        if (a.depth == b.depth)
            return b.velocity;
        // Between 10 m at 1480 m/s and 30 m at 1500 m/s, a depth of 15 m is a quarter of the way
        // and gives 1485 m/s.
        return a.velocity + (depth - a.depth) / (b.depth - a.depth) * (b.velocity - a.velocity);
    }
    return m_items.back().velocity;  // unsorted items: the walk found no bracket
}

double CVelocityProfile::GetVelocityAtDepth(double depth) const
{
    int index = 0;
    return InterpolateVelocity(depth, index);
}

// The first item with a given value stays and later ones go, wherever they stand in the list; the
// order of the rest is kept. Values must be exactly equal to count as duplicates.
void CVelocityProfile::RemoveDuplicates(int32_t field)
{
    std::set<double> seen;
    std::vector<CVelocityProfileItem> kept;
    kept.reserve(m_items.size());
    for (const auto& item : m_items)
        if (seen.insert(item.Value(field)).second)
            kept.push_back(item);
    m_items.swap(kept);
}

void CVelocityProfile::SplitCast(bool keepDowncast)
{
    int deepest = IndexOfMaxDepth();
    if (deepest < 0)
        deepest = IndexOfMaxPressure();
    // Without a positive depth or pressure there is no turning point, and the profile is emptied.
    if (deepest < 0) {
        m_items.clear();
        return;
    }
    if (deepest == static_cast<int>(m_items.size()) - 1)
        return;
    // The deepest item belongs to both halves. Depths 0, 10, 20, 12, 3 split into 0, 10, 20 for
    // the downcast and 20, 12, 3 for the upcast.
    if (keepDowncast)
        m_items.erase(m_items.begin() + deepest + 1, m_items.end());
    else
        m_items.erase(m_items.begin(), m_items.begin() + deepest);
}

// Sorts in every case and drops implausible items only when filter is set. The result is the
// number of items left, which can be 0.
int CVelocityProfile::FilterAndSortByDepth(double factor, bool filter)
{
    if (m_items.empty())
        return 0;
    if (filter) {
        const SvpPlausibilityLimits limits(factor);
        std::erase_if(m_items, [&limits](const CVelocityProfileItem& item) { return !limits.Contains(item); });
        m_items.shrink_to_fit();
    }
    SortByField(SvpDepth);
    return static_cast<int>(m_items.size());
}

void CVelocityProfile::MarkValidity(double factor)
{
    const SvpPlausibilityLimits limits(factor);
    for (auto& item : m_items) {
        // Both bits are cleared first so that a repeated call with another factor leaves no stale
        // mark; other flag bits survive, and no item is removed.
        item.flags = static_cast<uint8_t>(item.flags & ~(kSvpDepthValid | kSvpVelocityValid));
        if (limits.InRange(SvpDepth, item.depth))
            item.flags |= kSvpDepthValid;
        if (limits.InRange(SvpVelocity, item.velocity))
            item.flags |= kSvpVelocityValid;
    }
}

// The result keeps the header fields of this profile and replaces the items by samples at even
// steps. out is assigned only once the work on the copies is done, so it may be this same profile.
CVelocityProfile& CVelocityProfile::Resample(CVelocityProfile& out, double from, double to, double step) const
{
    // Written as a negated comparison so that a NaN step is refused along with zero and negative
    // ones.
    if (m_items.empty() || !(step > 0.0) || !std::isfinite(from) || !std::isfinite(to)) {
        out = *this;
        if (!m_items.empty())
            out.m_items.clear();
        return out;
    }
    CVelocityProfile sorted(*this);
    sorted.SortByField(SvpDepth);
    CVelocityProfile result(*this);
    result.m_items.clear();
    // Counts both ends: from 0 to 10 in steps of 2.5 allows 5 samples. The cap also stops the loop
    // when a step is too small to change d. A range that runs backwards gives no samples.
    const double limit = std::ceil((to - from) / step) + 1.0;
    if (!(limit <= kSvpMaxResampledItems)) {
        out = result;
        return out;
    }
    const size_t most = limit > 0.0 ? static_cast<size_t>(limit) : 0;
    double d = from;
    while (d <= to && result.m_items.size() < most) {
        int lo = 0;
        int hi = 0;
        // For a depth outside the items, lo and hi both name the end item, so the new sample is
        // built from that one alone.
        sorted.FindDepthBracket(d, lo, hi);
        result.m_items.emplace_back(sorted.m_items[static_cast<size_t>(lo)], sorted.m_items[static_cast<size_t>(hi)], d,
                                    true);
        d += step;
    }
    out = result;
    return out;
}

// The slots follow FieldIndex. Only the depth and velocity limits scale with the factor, which
// must not be 0: a factor of 0.5 turns the velocity range 1200 to 2200 into 2400 to 4400.
SvpPlausibilityLimits::SvpPlausibilityLimits(double factor)
    : minimum{0.0, 1200.0 / factor, -2.6, 0.0, 0.0, 1000.0, -1.0},
      maximum{15000.0 / factor, 2200.0 / factor, 40.0, 300.0, 600.0, 2000.0, 1500.0}
{
}

// Both bounds are inclusive. NaN and an unknown field are out of range.
bool SvpPlausibilityLimits::InRange(int32_t field, double value) const
{
    const int i = FieldIndex(field);
    return i >= 0 && value >= minimum[i] && value <= maximum[i];
}

// Only depth and velocity decide, so an item with an implausible temperature or salinity still
// passes the filter.
bool SvpPlausibilityLimits::Contains(const CVelocityProfileItem& item) const
{
    return InRange(SvpDepth, item.depth) && InRange(SvpVelocity, item.velocity);
}

SvpAnalysisResult CVelocityProfileAnalyzer::Analyze() const
{
    SvpAnalysisResult result;
    if (m_profile == nullptr || m_profile->Items().empty())
        return result;
    result.hasItems = true;
    const SvpPlausibilityLimits limits(m_factor);
    const auto& items = m_profile->Items();
    auto usable = [&](int32_t field) {
        // A mean of exactly 0 is taken as a column without data. Zero lies within the limits of
        // fields such as salinity, so an unfilled column would otherwise pass as usable.
        if (m_profile->GetStatistic(field, kSvpStatMean) == 0.0)
            return false;
        size_t inside = 0;
        for (const auto& item : items)
            if (limits.InRange(field, item.Value(field)))
                ++inside;
        // The share must exceed 80 percent: of 10 items, 8 in range are not enough and 9 are.
        return static_cast<double>(inside) / static_cast<double>(items.size()) > 0.8;
    };
    result.velocity = usable(SvpVelocity);
    result.depth = usable(SvpDepth);
    result.temperature = usable(SvpTemperature);
    result.salinity = usable(SvpSalinity);
    result.conductivity = usable(SvpConductivity);
    result.density = usable(SvpDensity);
    result.pressure = usable(SvpPressure);
    return result;
}

}  // namespace Zel::Svp
