/*
 * Reads the predefined and state plane catalogues, text files with fixed columns, into lists of
 * systems, projections and datum shifts, and searches those lists. Load fills the datum, spheroid
 * and shift catalogues first, unless UseCatalogues has supplied them, then takes the version from
 * the first line and hands the data lines to ReadPredefinedLine or ReadStatePlaneLine. Both
 * readers check a line's references before they append anything, so a rejected line leaves no
 * partial entry. A system refers to its projection and datum shift by id, which the Find methods
 * resolve by linear search. The Matches methods compare a caller's parameters with an entry after
 * converting lengths to the entry's unit. Pointers returned by the searches refer to the lists
 * themselves and do not survive Clear.
 */
#include "geodesy/CrdSysCatalogue.h"
#include "foundation/text/LatLonFormat.h"
#include "database/codecs/HelmertParameters.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <sstream>

#include "foundation/text/WholeFile.h"
#include "geodesy/CatalogueFolder.h"
#include "geodesy/CatalogueText.h"
#include "database/codecs/GeodeticRecords.h"
#include "geodesy/ProjectionTypes.h"
#include "platform/units/SurveyUnits.h"

namespace {

// Columns `from` to `to` (inclusive) of the line; shorter lines give what is there.
std::string_view Columns(std::string_view line, std::size_t from, std::size_t to)
{
    // Testing the start first keeps substr from throwing and the length below from wrapping
    // around. Columns 2 to 9 of "ABCDEF" give "CDEF".
    if (from >= line.size())
        return {};
    return line.substr(from, std::min(to + 1, line.size()) - from);
}

std::string_view SkipBlanks(std::string_view s)
{
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    return s;
}

std::string TrimSpaces(std::string_view s)
{
    s = SkipBlanks(s);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back())))
        s.remove_suffix(1);
    return std::string(s);
}

// The longest numeric prefix after leading blanks; 0 when there is none.
std::int32_t Int(std::string_view line, std::size_t from, std::size_t to)
{
    std::string_view s = SkipBlanks(Columns(line, from, to));
    // std::from_chars accepts a minus sign but not a plus sign, so the plus is removed here.
    if (!s.empty() && s.front() == '+')
        s.remove_prefix(1);
    std::int32_t v = 0;
    // A number too large for 32 bits leaves v untouched, so the result is 0, as for a blank field.
    std::from_chars(s.data(), s.data() + s.size(), v);
    return v;
}

double Dbl(std::string_view line, std::size_t from, std::size_t to)
{
    std::string_view s = SkipBlanks(Columns(line, from, to));
    if (!s.empty() && s.front() == '+')
        s.remove_prefix(1);
    double v = 0.0;
    const auto r = std::from_chars(s.data(), s.data() + s.size(), v, std::chars_format::general);
    // from_chars also accepts "inf" and "nan"; these and values out of range become 0, so no
    // non-finite number enters the catalogue from a column.
    return r.ec == std::errc() && std::isfinite(v) ? v : 0.0;
}

bool IsLetter(std::string_view line, std::size_t at, char upper)
{
    // A line that ends before the column counts as not having the letter, which leaves an angle
    // positive. The letter passed in must be upper case, because just the character from the line
    // is converted.
    return at < line.size() && std::toupper(static_cast<unsigned char>(line[at])) == upper;
}

// Degrees, minutes, seconds columns and the column of the negative letter.
double Angle(std::string_view line, std::size_t d0, std::size_t d1, std::size_t m0, std::size_t m1, std::size_t s0,
             std::size_t s1, std::size_t letter, char negative)
{
    // A start column of 0 for the seconds means that the layout has none. Columns holding 75, 30
    // and 36.0 give 75 + 0.5 + 0.01 = 75.51, and the negative letter turns this into -75.51.
    double v = Int(line, d0, d1) + Int(line, m0, m1) / 60.0 + (s0 ? Dbl(line, s0, s1) / 3600.0 : 0.0);
    return IsLetter(line, letter, negative) ? -v : v;
}

// "<degrees>;MM SS.sss" with the semicolon within [first, last]; false when elsewhere.
bool SemicolonAngle(std::string_view line, std::size_t start, std::size_t first, std::size_t last, double& out)
{
    const std::string_view field = Columns(line, start, last);
    const std::size_t semi = field.find(';');
    // On failure `out` is not touched, so the caller keeps the value it had before.
    if (semi == std::string_view::npos || start + semi < first || start + semi > last)
        return false;
    const std::string degreesText = TrimSpaces(field.substr(0, semi));
    double degrees = 0.0;
    std::from_chars(degreesText.data(), degreesText.data() + degreesText.size(), degrees);
    const std::size_t at = start + semi;
    // The minutes take the two columns after the semicolon; the seconds start in the third and run
    // to the end of the field. "-53;07 48.0" gives -(53 + 7/60 + 48/3600) = -53.13.
    const double rest = Int(line, at + 1, at + 2) / 60.0 + Dbl(line, at + 3, last) / 3600.0;
    // The sign is taken from the text because "-0" compares equal to 0 as a number: "-0;30" has to
    // give -0.5, not 0.5.
    const bool negative = !degreesText.empty() && degreesText.front() == '-';
    out = negative ? degrees - rest : degrees + rest;
    return true;
}

}  // namespace

// ---------------------------------------------------------------- entries

std::int32_t CCrdSysInfo::GetDatumOfSlot(std::int32_t slot) const
{
    // A system without a second datum has datum2Slot -1. Refusing slots of 0 and below keeps a
    // query for -1 from matching that absent slot.
    if (slot <= 0)
        return -1;
    return slot == datum1Slot ? datum1 : slot == datum2Slot ? datum2 : -1;
}

std::int32_t CCrdSysInfo::GetSpheroidId(std::int32_t slot) const
{
    if (slot <= 0)
        return -1;
    return slot == datum1Slot ? spheroid1 : slot == datum2Slot ? spheroid2 : -1;
}

std::int32_t CCrdSysInfo::GetSlotOfSpheroid(std::int32_t spheroidId) const
{
    if (spheroidId <= 0)
        return -1;
    // When both datums use the same spheroid, the slot of the first one is returned.
    return spheroidId == spheroid1 ? datum1Slot : spheroidId == spheroid2 ? datum2Slot : -1;
}

const CCrdSysInfo* CCrdSysList::FindById(std::int32_t id) const
{
    for (const CCrdSysInfo& s : m_entries)
        if (s.id == id)
            return &s;
    return nullptr;
}

// Stored names keep the padding of their columns, so both sides are trimmed before the comparison,
// which ignores case.
const CCrdSysInfo* CCrdSysList::FindByName(std::string_view name) const
{
    const std::string wanted = TrimSpaces(name);
    for (const CCrdSysInfo& s : m_entries) {
        const std::string have = TrimSpaces(s.name);
        if (have.size() == wanted.size() && std::equal(have.begin(), have.end(), wanted.begin(), [](char a, char b) {
                return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
            }))
            return &s;
    }
    return nullptr;
}

bool CDatumShiftInfo::MatchesSevenParameters(std::int32_t a, std::int32_t b, double dx, double dy, double dz, double rx,
                                             double ry, double rz, double scalePpm, std::int32_t convention,
                                             double rotationFactorOfQuery, double unitFactorOfQuery) const
{
    // The pair may be given in either direction, but both ids must belong to this entry.
    auto known = [&](std::int32_t id) { return id == sourceRef || id == targetRef; };
    if (!known(a) || !known(b))
        return false;
    // A query in the opposite direction is compared with reversed signs, which treats the inverse
    // of a small shift as its negation.
    const double d = (a == targetRef && b == sourceRef) ? -1.0 : 1.0;
    // Converts the query's lengths to the entry's unit and applies the direction. For a query in
    // metres, an entry in international feet and the reverse direction, k is 1 / 0.3048 * -1 =
    // -3.28084. The tolerance of 0.01 below is therefore in the entry's unit.
    const double k = unitFactorOfQuery / unitFactor * d;
    if (std::fabs(k * dx - dX.value) > 0.01 || std::fabs(k * dy - dY.value) > 0.01 ||
        std::fabs(k * dz - dZ.value) > 0.01)
        return false;
    if (std::fabs(d * scalePpm - scale.value) > 1e-8)
        return false;
    // The two rotation conventions differ in the sign of the angles. A reversed query in the other
    // convention changes sign twice, so its rotations are compared as they stand, apart from the
    // unit of angle.
    const double r = rotationFactorOfQuery / rotationFactor * (convention == rotationConvention ? d : -d);
    return !(std::fabs(r * rx - Rx.value) > 1e-4 || std::fabs(r * ry - Ry.value) > 1e-4 ||
             std::fabs(r * rz - Rz.value) > 1e-4);
}

bool CDatumShiftInfo::MatchesTenParameters(std::int32_t a, std::int32_t b, double dx, double dy, double dz, double rx,
                                           double ry, double rz, double scalePpm, std::int32_t convention,
                                           double rotationFactorOfQuery, double unitFactorOfQuery, double xp, double yp,
                                           double zp) const
{
    if (!MatchesSevenParameters(a, b, dx, dy, dz, rx, ry, rz, scalePpm, convention, rotationFactorOfQuery,
                                unitFactorOfQuery))
        return false;
    // An entry without a rotation point is decided by its seven parameters alone, whatever point
    // the query gives.
    if (hasRotationPoint != 1)
        return true;
    const double v = unitFactorOfQuery / unitFactor;
    double p[3];
    if (a == sourceRef && b == targetRef) {
        p[0] = v * xp;
        p[1] = v * yp;
        p[2] = v * zp;
    } else if (a == targetRef && b == sourceRef) {
        // Seen from the other side, the rotation point lies at its shifted position, so the
        // query's translation is added before the comparison. With dx = 100 and xp = 5000 in the
        // entry's unit, 5100 is compared with Xp. The sum is formed in the query's unit and then
        // converted.
        p[0] = (dx + xp) * v;
        p[1] = (dy + yp) * v;
        p[2] = (dz + zp) * v;
    } else {
        return true;
    }
    return !(std::fabs(p[0] - Xp.value) > 0.01 || std::fabs(p[1] - Yp.value) > 0.01 ||
             std::fabs(p[2] - Zp.value) > 0.01);
}

bool CProjectionInfo::Matches(double latitude, double longitude, double easting, double northing, double scale,
                              double unit) const
{
    // Converts false coordinates from the query's unit to the entry's. With 1 metre against the US
    // survey foot (1200/3937 m), a false easting of 609601.2192 becomes 2000000.00 and matches an
    // entry in feet. The angle tolerance of 1e-8 degrees is about 1 mm on the ground.
    const double q = unit / unitFactor;
    return !(std::fabs(latitude - latitudeOfOrigin) > 1e-8 || std::fabs(longitude - longitudeOfOrigin) > 1e-8 ||
             std::fabs(q * easting - falseEasting) > 0.01 || std::fabs(q * northing - falseNorthing) > 0.01 ||
             std::fabs(scale - scaleFactor) > 1e-14);
}

bool CProjectionInfo::MatchesWithScale(double latitude, double longitude, double easting, double northing, double scale,
                                       double p1, double p2, int flags, double unit) const
{
    if (!Matches(latitude, longitude, easting, northing, scale, unit))
        return false;
    const double q = unit / unitFactor;
    // Bit 0 marks the first parameter as a length and bit 1 the second; a marked parameter is
    // converted like the false coordinates. Angles must come with their bit clear, or the unit
    // ratio would distort them.
    const double a = (flags & 1) ? q * p1 : p1, b = (flags & 2) ? q * p2 : p2;
    return !(std::fabs(a - parameter1) > 1e-8 || std::fabs(b - parameter2) > 1e-8);
}

// ---------------------------------------------------------------- catalogues

void CPreDefCrdSys::Clear()
{
    m_systems.Entries().clear();
    m_datums.RemoveAll();
    m_spheroids.RemoveAll();
    m_shifts.RemoveAll();
    m_datumShifts.clear();
    m_projections.clear();
    m_leftOut.clear();
}

const CDatumShiftInfo* CPreDefCrdSys::FindDatumShift(std::int32_t id) const
{
    for (const CDatumShiftInfo& d : m_datumShifts)
        if (d.id == id)
            return &d;
    return nullptr;
}

// Each entry pairs a display text with a pointer into the catalogue, so the result must not be
// used after Clear or after another Load adds systems.
std::vector<std::pair<std::string, const CCrdSysInfo*>> CPreDefCrdSys::ComboEntries(int unitStyle) const
{
    static const Zel::SurveyUnits units;
    std::vector<std::pair<std::string, const CCrdSysInfo*>> entries;
    entries.reserve(m_systems.Entries().size());
    for (const CCrdSysInfo& s : m_systems.Entries()) {
        // A name that already contains "[" is taken to show its unit and is passed on unchanged,
        // as are all names for style 0 and below.
        if (unitStyle <= 0 || s.name.find('[') != std::string::npos) {
            entries.emplace_back(s.name, &s);
            continue;
        }
        // The name without its trailing blanks, a blank and the unit in brackets.
        std::size_t length = s.name.size();
        while (length > 0 && std::isspace(static_cast<unsigned char>(s.name[length - 1])))
            --length;
        // Styles 1, 2 and 3 choose the abbreviation, the short form and the full name of the unit.
        // A higher style yields the trimmed name followed by one blank, without brackets.
        const std::string unit = unitStyle == 1   ? units.GetUnitAbbr(s.unit)
                                 : unitStyle == 2 ? units.GetUnitShort(s.unit)
                                 : unitStyle == 3 ? units.GetUnitName(s.unit)
                                                  : std::string();
        std::string text;
        text.reserve(length + unit.size() + 3);
        text.append(s.name, 0, length);
        text += ' ';
        if (unitStyle <= 3) {
            text += '[';
            text += unit;
            text += ']';
        }
        entries.emplace_back(std::move(text), &s);
    }
    return entries;
}

namespace {

// Signed degrees of an angle block; the sign comes from the letter.
double DmsDegrees(const DmsRecord& d)
{
    const double v = d.degrees + d.minutes / 60.0 + StoredSeconds(d.seconds) / 3600.0;
    const char h = static_cast<char>(std::toupper(static_cast<unsigned char>(d.hemisphere)));
    return h == 'S' || h == 'W' ? -v : v;
}

}  // namespace

const CCrdSysInfo* CPreDefCrdSys::FindMatchingStatePlane(double metresPerUnit, std::span<const std::uint8_t> datum,
                                                         std::span<const std::uint8_t> projectionHeader,
                                                         std::span<const std::uint8_t> parameters) const
{
    namespace codecs = Zel::geo2::codecs;
    if (datum.size() < codecs::DatumRecord::kSize || projectionHeader.size() < codecs::ProjectionHeader::kSize)
        return nullptr;
    const codecs::DatumRecord d = codecs::DatumRecord::Read(datum);
    double axisFactor = d.metresPerUnit;
    // Written as a negation so that NaN as well as 0 and negative factors fall back to metres.
    if (!(axisFactor > 0.0))
        axisFactor = 1.0;
    const double axis = d.semiMajorAxis * axisFactor;
    const double invf = d.inverseFlattening;
    const std::int32_t type = codecs::ProjectionHeader::Read(projectionHeader).type;
    // Only transverse Mercator 3, the conics 5, 6 and 22 and the oblique Mercators take part.
    const bool transverse = type == 3, conic = type == 5 || type == 6 || type == 22, oblique = type == 9 || type == 13;
    if (!transverse && !conic && !oblique)
        return nullptr;
    // The required size depends on the projection type. Checking it once here covers the parameter
    // reads inside the loop.
    if (parameters.size() < codecs::ParameterBlockSize(codecs::ParameterBlockOfType(type)))
        return nullptr;
    // Both axes are compared relatively and in the spheroid's unit. 1e-10 of 6378137 m is about
    // 0.6 mm, and 3e-9 of an inverse flattening of 298.257 is about 9e-7. An inverse flattening of
    // 0 has to match exactly, which also avoids dividing by it.
    auto matchesAxes = [&](const CSpheroidInfo& e) {
        if (std::fabs(axis / e.unitFactor - e.semiMajorAxis) / e.semiMajorAxis > 1e-10)
            return false;
        if (e.inverseFlattening == 0.0)
            return invf == 0.0;
        return std::fabs(invf - e.inverseFlattening) / e.inverseFlattening <= 3e-9;
    };
    for (const CCrdSysInfo& zone : m_systems.Entries()) {
        const CProjectionInfo* p = FindProjection(zone.projection);
        const CSpheroidInfo* spheroid = p ? m_spheroids.FindById(p->spheroid) : nullptr;
        // The unit factor must be exactly equal, so zones on the international foot and on the US
        // survey foot stay apart although the factors differ by just two millionths.
        if (!spheroid || metresPerUnit != zone.unitFactor || !matchesAxes(*spheroid))
            continue;
        bool match = false;
        if (transverse) {
            const auto t = codecs::TransverseMercatorParams::Read(parameters);
            match = p->Matches(DmsDegrees(t.latitude), DmsDegrees(t.longitude), t.falseEasting, t.falseNorthing,
                               t.scale, metresPerUnit);
        } else if (conic) {
            const auto c = codecs::ConicParams::Read(parameters);
            match =
                p->MatchesWithScale(DmsDegrees(c.latitude), DmsDegrees(c.longitude), c.falseEasting, c.falseNorthing,
                                    c.scale, DmsDegrees(c.parallel1), DmsDegrees(c.parallel2), 0, metresPerUnit);
        } else {
            const auto o = codecs::ObliqueMercatorParams::Read(parameters);
            match = p->MatchesWithScale(DmsDegrees(o.latitude), DmsDegrees(o.longitude), o.falseEasting,
                                        o.falseNorthing, o.scale, o.azimuth, o.skewAngle, 0, metresPerUnit);
        }
        // The first matching zone in file order wins.
        if (match)
            return &zone;
    }
    return nullptr;
}

// The order of the two ids does not matter. In entries from ReadPredefinedLine, sourceRef and
// targetRef hold spheroid ids, so these are what has to be passed.
const CDatumShiftInfo* CPreDefCrdSys::FindByDatumPair(std::int32_t a, std::int32_t b) const
{
    for (const CDatumShiftInfo& d : m_datumShifts)
        if ((d.sourceRef == a && d.targetRef == b) || (d.sourceRef == b && d.targetRef == a))
            return &d;
    return nullptr;
}

const CProjectionInfo* CPreDefCrdSys::FindProjection(std::int32_t id) const
{
    for (const CProjectionInfo& p : m_projections)
        if (p.id == id)
            return &p;
    return nullptr;
}

// Has to come before Load, which otherwise fills the three catalogues from their default files and
// checks the lines against those.
void CPreDefCrdSys::UseCatalogues(const std::string& datums, const std::string& spheroids, const std::string& shifts)
{
    m_datums.Load(datums);
    m_spheroids.Load(spheroids);
    m_shifts.Load(shifts);
    m_cataloguesGiven = true;
}

// Appends to the lists without emptying them, so Clear has to come first when a file is to replace
// another. A missing file gives false with an empty error text; a file that cannot be read, or is
// over the size limit, gives false with a message. True says that the file was read, not that its
// lines were accepted.
bool CPreDefCrdSys::Load(const std::string& path, bool predefined)
{
    if (!m_cataloguesGiven) {
        m_datums.Load();
        m_spheroids.Load();
        m_shifts.Load();
    }
    m_error.clear();
    m_leftOut.clear();
    std::error_code ec;
    if (!std::filesystem::exists(path, ec))
        return false;
    std::istringstream in;
    try {
        in.str(Zel::ReadLimitedFile(path, ClassicCatalogue::kMaxFileBytes, "a geodesy catalogue"));
    } catch (const Zel::whole_file_error& e) {
        m_error = e.what();
        return false;
    }
    std::string line;
    m_version = 0;
    // The first line is consumed as the version line whatever it holds. Without a leading "V" the
    // version stays 0, and both line readers then reject all the lines that follow.
    if (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (!line.empty() && line.front() == 'V')
            m_version = Int(line, 1, line.size());
    }
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        constexpr std::string_view kLeftOut = "# left out: ";
        // These lines start with "#" and carry data, so they must be handled before comments are
        // skipped. "# left out: 1234 Some zone" is stored as code 1234 with the name "Some zone";
        // an entry without a name or with a code that is not positive is dropped.
        if (predefined && line.starts_with(kLeftOut)) {
            const std::string rest = TrimSpaces(std::string_view(line).substr(kLeftOut.size()));
            const std::size_t blank = rest.find(' ');
            const auto code =
                blank == std::string::npos ? std::nullopt : ClassicCatalogue::ParseInt(rest.substr(0, blank));
            if (code && *code > 0)
                m_leftOut.emplace_back(*code, TrimSpaces(std::string_view(rest).substr(blank + 1)));
            continue;
        }
        if (line.empty() || line.front() == '#')
            continue;
        if (predefined)
            ReadPredefinedLine(line);
        else
            ReadStatePlaneLine(line);
    }
    return true;
}

// Reads one system together with its datum shift and projection. The line must have at least 340
// characters. Longer lines add fields in stages: 374 for two coded values, 429 for the unit's
// factor and name, 436 for the EPSG code and 500 for decimal angles. Longer stages include the
// shorter ones.
bool CPreDefCrdSys::ReadPredefinedLine(const std::string& line)
{
    if (m_version != 1 || line.size() < 340)
        return false;
    static const Zel::SurveyUnits units;
    CCrdSysInfo sys;
    CDatumShiftInfo shift;
    CProjectionInfo proj;

    sys.kind = 2;
    sys.id = Int(line, 0, 2);
    sys.code = 0;
    sys.name = std::string(Columns(line, 4, 45));
    sys.unit = Int(line, 47, 49);
    sys.unitName = units.GetUnitName(sys.unit);
    sys.unitFactor = units.GetConvToMeters(sys.unit);
    // The line's own factor and name replace those from the unit table. This has to happen before
    // the shift and the projection copy the factor.
    if (line.size() >= 429) {
        sys.unitFactor = Dbl(line, 375, 392);
        sys.unitName = TrimSpaces(Columns(line, 394, 428));
    }
    if (line.size() >= 436)
        sys.epsgCode = Int(line, 430, 435);
    sys.datum1 = Int(line, 51, 53);
    sys.spheroid1 = Int(line, 55, 57);
    sys.datum2 = Int(line, 59, 61);
    sys.spheroid2 = Int(line, 63, 65);
    const CDatumInfo* datum1 = m_datums.FindById(sys.datum1);
    const CSpheroidInfo* spheroid1 = m_spheroids.FindById(sys.spheroid1);
    // The first datum and its spheroid are required, because their names are copied below. The
    // second pair is checked when its ids are above 0.
    if (!datum1 || !spheroid1)
        return false;
    if (sys.datum2 > 0 && !m_datums.FindById(sys.datum2))
        return false;
    if (sys.spheroid2 > 0 && !m_spheroids.FindById(sys.spheroid2))
        return false;
    // Slots number the datums of a system as 1 and 2; -1 marks one that is absent, which
    // GetDatumOfSlot relies on.
    sys.datum1Slot = sys.datum1 < 0 ? -1 : 1;
    sys.datum2Slot = sys.datum2 < 0 ? -1 : 2;
    sys.datumShift = Int(line, 67, 69);
    sys.shift = Int(line, 71, 73);
    sys.shiftMethod = 0;
    if (sys.shift > 0) {
        const CShiftInfo* s = m_shifts.FindShiftInfo(sys.shift);
        if (!s)
            return false;
        // A negative method in the catalogue is stored as 0.
        sys.shiftMethod = s->method >= 0 ? s->method : 0;
    }
    // The projection shares the id of its system, and FindProjection resolves it through this
    // value.
    sys.projection = sys.id;
    sys.projectionCode = Int(line, 209, 211);
    if (line.size() >= 374) {
        sys.valueCodeB = Int(line, 341, 343);
        sys.valueB = Dbl(line, 345, 356);
        sys.valueCodeA = Int(line, 358, 360);
        sys.valueA = Dbl(line, 362, 373);
    }

    shift.id = sys.datumShift;
    if (shift.id >= 0) {
        shift.shift = sys.shift;
        shift.shiftMethod = sys.shiftMethod;
        // The shift runs from the second spheroid to the first. The Matches methods derive their
        // signs from this direction.
        shift.sourceRef = sys.spheroid2;
        shift.targetRef = sys.spheroid1;
        shift.rotationConvention = Int(line, 75, 75);
        shift.rotationUnit = Int(line, 77, 77);
        shift.rotationFactor = Zel::geo2::codecs::ArcSecondsPerRotationUnit(shift.rotationUnit);
        // The order of the pointers is the order of the columns. Fields are 12 wide with one
        // column between them: k = 0 reads 79 to 90, k = 3 (Rx) reads 118 to 129 and k = 8 (Zp)
        // reads 183 to 194.
        CDatumShiftInfo::Value* values[] = {&shift.dX, &shift.dY, &shift.dZ, &shift.Rx, &shift.Ry,
                                            &shift.Rz, &shift.Xp, &shift.Yp, &shift.Zp};
        for (std::size_t k = 0; k < 9; ++k)
            values[k]->value = Dbl(line, 79 + 13 * k, 90 + 13 * k);
        // A rotation point counts as given when at least one coordinate is not 0;
        // MatchesTenParameters compares the point just in that case.
        shift.hasRotationPoint = (shift.Xp.value != 0 || shift.Yp.value != 0 || shift.Zp.value != 0) ? 1 : 0;
        shift.scale.value = Dbl(line, 196, 207);
        shift.unitFactor = sys.unitFactor;
    }

    proj.id = sys.id;
    proj.code = 0;
    proj.type = sys.projectionCode;
    proj.name = GetProjectionTypeString(proj.type);
    proj.datum = sys.datum1;
    proj.datumName = datum1->name;
    proj.spheroid = sys.spheroid1;
    proj.spheroidName = spheroid1->name;
    proj.longitudeOfOrigin = Angle(line, 213, 215, 217, 218, 220, 225, 226, 'W');
    proj.latitudeOfOrigin = Angle(line, 228, 229, 231, 232, 234, 239, 240, 'S');
    proj.falseEasting = Dbl(line, 242, 253);
    proj.falseNorthing = Dbl(line, 255, 266);
    proj.parameter1 = Angle(line, 268, 269, 271, 272, 274, 279, 280, 'S');
    proj.parameter2 = Angle(line, 282, 283, 285, 286, 288, 293, 294, 'S');
    proj.scaleFactor = Dbl(line, 296, 307);
    // Thousandths of seconds keep an angle to 15 mm on the ground; lines of at least 500
    // characters give the four angles again in decimal degrees, which take their place.
    if (line.size() >= 500) {
        proj.longitudeOfOrigin = Dbl(line, 437, 451);
        proj.latitudeOfOrigin = Dbl(line, 453, 467);
        proj.parameter1 = Dbl(line, 469, 483);
        proj.parameter2 = Dbl(line, 485, 499);
    }
    // For these types the two parameters come from other columns, so this must follow the decimal
    // angles above, which would otherwise overwrite them. Type 12 takes plain numbers. For types 9
    // and 13, a field without its semicolon in place leaves the value read earlier.
    if (proj.type == 12) {
        proj.parameter1 = Dbl(line, 309, 323);
        proj.parameter2 = Dbl(line, 325, 339);
    } else if (proj.type == 9 || proj.type == 13) {
        SemicolonAngle(line, 309, 310, 319, proj.parameter1);
        SemicolonAngle(line, 325, 326, 335, proj.parameter2);
    }
    proj.unitFactor = sys.unitFactor;

    // The entries are moved from here on, so whatever the shift and projection take from sys must
    // be copied before. A system with a negative datum shift id still appends a shift entry with
    // that id.
    m_systems.Entries().push_back(std::move(sys));
    m_datumShifts.push_back(std::move(shift));
    m_projections.push_back(std::move(proj));
    return true;
}

// Reads one zone in one of two column layouts: version 1, or the wider one of later versions,
// which adds a zone code and seconds. Zones get no datum shift entry.
bool CPreDefCrdSys::ReadStatePlaneLine(const std::string& line)
{
    const bool v1 = m_version == 1;
    if (m_version == 0 || line.size() < (v1 ? 124u : 149u))
        return false;
    static const Zel::SurveyUnits units;
    CCrdSysInfo sys;
    CProjectionInfo proj;
    sys.kind = 1;
    sys.id = Int(line, 0, 2);
    sys.code = v1 ? 0 : Int(line, 4, 7);
    sys.name = std::string(v1 ? Columns(line, 4, 45) : Columns(line, 9, 50));
    if (v1) {
        // The zeros tell Angle that this layout has no seconds columns.
        proj.longitudeOfOrigin = Angle(line, 47, 49, 51, 52, 0, 0, 53, 'W');
        proj.latitudeOfOrigin = Angle(line, 55, 56, 58, 59, 0, 0, 60, 'S');
        proj.falseEasting = Dbl(line, 62, 73);
        proj.falseNorthing = Dbl(line, 75, 86);
        proj.parameter1 = Angle(line, 90, 91, 93, 94, 0, 0, 95, 'S');
        proj.parameter2 = Angle(line, 97, 98, 100, 101, 0, 0, 102, 'S');
    } else {
        proj.longitudeOfOrigin = Angle(line, 52, 54, 56, 57, 59, 60, 61, 'W');
        proj.latitudeOfOrigin = Angle(line, 63, 65, 67, 68, 70, 71, 72, 'S');
        proj.falseEasting = Dbl(line, 74, 87);
        proj.falseNorthing = Dbl(line, 89, 102);
        proj.parameter1 = Angle(line, 106, 108, 110, 111, 113, 114, 115, 'S');
        proj.parameter2 = Angle(line, 117, 119, 121, 122, 124, 125, 126, 'S');
    }
    // Unit letter: versions 1 and 2 "f" US survey feet; version 3 "u" US survey feet, "f"
    // international feet; as survey units (3 US survey feet, 2 international feet, 1 metres).
    const std::string_view letter = Columns(line, v1 ? 88 : 104, v1 ? 88 : 104);
    constexpr int kMetres = 1, kFeet = 2, kUsSurveyFeet = 3;
    int unit = kMetres;
    if (letter.size() == 1) {
        const char c = static_cast<char>(std::tolower(static_cast<unsigned char>(letter[0])));
        if (m_version <= 2)
            unit = c == 'f' ? kUsSurveyFeet : kMetres;
        else
            unit = c == 'u' ? kUsSurveyFeet : c == 'f' ? kFeet : kMetres;
    }
    sys.unit = unit;
    sys.unitName = units.GetUnitName(unit);
    sys.unitFactor = units.GetConvToMeters(unit);
    // Scale: 1 - 1/N, 1 when blank or 0.
    const std::string_view scaleText = v1 ? Columns(line, 104, 109) : Columns(line, 128, 133);
    // N = 10000 gives a scale of 0.9999 and N = 2500 gives 0.9996. The test for 0 also prevents a
    // division by zero.
    const double n = Dbl(line, v1 ? 104 : 128, v1 ? 109 : 133);
    proj.scaleFactor = (TrimSpaces(scaleText).empty() || n == 0.0) ? 1.0 : 1.0 - 1.0 / n;
    // Lines of at least 196 characters give the scale as published (columns 180-195).
    if (!v1 && line.size() >= 196 && !TrimSpaces(Columns(line, 180, 195)).empty())
        proj.scaleFactor = Dbl(line, 180, 195);
    sys.spheroid1 = Int(line, v1 ? 111 : 135, v1 ? 112 : 136);
    const CSpheroidInfo* spheroid = m_spheroids.FindById(sys.spheroid1);
    // An unknown spheroid rejects the zone, whereas an unknown datum name further down does not.
    if (!spheroid)
        return false;
    if (v1) {
        const std::string_view t = Columns(line, 114, 114);
        // Version 1 has a single column for the type, so types from 10 up are written as letters:
        // "A" is 65 - 55 = 10, "D" is 13 and "M" is 22.
        if (!t.empty() && !std::isdigit(static_cast<unsigned char>(t[0])))
            proj.type = std::toupper(static_cast<unsigned char>(t[0])) - 55;
        else
            proj.type = Int(line, 114, 114);
    } else {
        proj.type = Int(line, 138, 139);
    }
    proj.datumName = TrimSpaces(v1 ? Columns(line, 116, 123) : Columns(line, 141, 148));
    // Oblique types carry two more angles at the end of the line, so they need a longer line.
    // These angles replace the parallels read above.
    if (proj.type == 9 || proj.type == 13) {
        if (line.size() < (v1 ? 159u : 179u))
            return false;
        auto oblique = [&](std::size_t d, std::size_t m, std::size_t s) {
            const double deg = Dbl(line, d, d + 3);
            const double rest = Int(line, m, m + 1) / 60.0 + Dbl(line, s, s + 7) / 3600.0;
            // The sign is taken from the text, so that "-0" degrees still makes the minutes and
            // seconds negative.
            const bool negative = SkipBlanks(Columns(line, d, d + 3)).starts_with("-");
            return negative ? deg - rest : deg + rest;
        };
        proj.parameter1 = v1 ? oblique(126, 130, 133) : oblique(150, 154, 157);
        proj.parameter2 = v1 ? oblique(143, 147, 150) : oblique(165, 169, 172);
    }
    sys.datum1Slot = 1;
    // When the name is not in the datum catalogue, the zone is kept with its datum ids unset and
    // the name remains in datumName.
    if (const CDatumInfo* d = m_datums.FindByName(proj.datumName))
        sys.datum1 = proj.datum = d->id;
    sys.projection = sys.id;
    sys.projectionCode = proj.type;
    proj.id = sys.id;
    proj.code = sys.code;
    proj.name = GetProjectionTypeString(proj.type);
    proj.spheroid = sys.spheroid1;
    proj.spheroidName = spheroid->name;
    proj.unitFactor = sys.unitFactor;
    m_systems.Entries().push_back(std::move(sys));
    m_projections.push_back(std::move(proj));
    return true;
}

std::string CPreDefined::DefaultPath() { return ClassicCatalogueFilePath("PREDEFINED.DAT"); }
std::string CStatePlane::DefaultPath() { return ClassicCatalogueFilePath("STATEPLANE.DAT"); }

// The error_code overload does not throw; a path that cannot be examined counts as no file.
bool PredefinedFileExists()
{
    std::error_code ec;
    return std::filesystem::is_regular_file(CPreDefined::DefaultPath(), ec);
}

bool StatePlaneFileExists()
{
    std::error_code ec;
    return std::filesystem::is_regular_file(CStatePlane::DefaultPath(), ec);
}

std::string GetProjectionTypeString(std::int32_t type)
{
    std::string name = GetProjectionTypeName(type);
    return name.empty() ? "Undefined" : name;
}

std::string GetStatePlaneStateName(std::string_view zoneName)
{
    std::size_t from = 0;
    // The search for the closing blank starts behind a two-word state's first word. "New York
    // East" is searched from index 6, finds the blank at 8 and gives "New York"; "Texas North" is
    // searched from 0 and gives "Texas".
    for (std::string_view p : {"New ", "North ", "South ", "West ", "East "})
        if (zoneName.starts_with(p))
            from = 6;
    // Longer first words need a later start: in "American Samoa" the first blank is at index 8, so
    // the search begins at 9.
    for (std::string_view p : {"St. ", "Saint ", "Puerto ", "Rhode ", "American "})
        if (zoneName.starts_with(p))
            from = 9;
    const std::size_t blank = zoneName.find(' ', from);
    // A name with no blank after the state part gives an empty string, not the whole name.
    if (blank == std::string_view::npos)
        return {};
    return std::string(zoneName.substr(0, blank));
}
