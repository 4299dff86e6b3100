/*
 * Turns the binary records of a set-up into captions and display texts for datums, spheroids,
 * shifts and projections. The Describe functions work on raw records and return an empty string
 * when a record is too short, while the GetSetup functions fetch the records from a CDatumTrafo
 * and put a fixed caption in place of an empty text. The parameter methods serve one numbered row
 * per call, through Row, and return the length of its value. Names of shifts come from the list
 * returned by Shifts, which is loaded on first need when no catalogue was supplied.
 */
#include "geodesy/SetupTexts.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <utility>

#include "foundation/charset/Charset.h"
#include "foundation/text/LatLonFormat.h"
#include "foundation/text/StringFunctions.h"
#include "geodesy/ClassicFormulas.h"
#include "geodesy/ClassicRecords.h"
#include "geodesy/DatumTrafo.h"
#include "geodesy/ProjectionTypes.h"
#include "geodesy/ShiftCatalogue.h"
#include "geodesy/ShiftFiles.h"
#include "geodesy/ShiftMethods.h"

using namespace ClassicRecord;
using Zel::geo2::codecs::DatumRecord;
using Zel::geo2::codecs::DatumShiftRecord;
using Zel::geo2::codecs::ProjectionHeader;
using Zel::geo2::codecs::ShiftSource;
using Zel::geo2::codecs::ShiftTarget;

namespace {

// Captions are found by number, so gaps are harmless. Some numbers are also computed in ShiftRows:
// 42227, 42230 and 42233 must stay three apart, and 42850 to 42852 must stay consecutive and in
// this order.
constexpr std::pair<std::int32_t, const char*> kCaptions[] = {
    {42177, "Survey Datum"},
    {42178, "Conversion factor to meters"},
    {42179, "Datum"},
    {42180, "Inverse flattening (1/f)"},
    {42181, "Datum name"},
    {42182, "Datum option"},
    {42183, "Semi-major axis (a)"},
    {42184, "Semi-minor axis (b)"},
    {42185, "Spheroid name"},
    {42191, "Altitude of MSL"},
    {42192, "Azimuth of central line"},
    {42193, "Grid orientation"},
    {42194, "Projection"},
    {42195, "Latitude of standard parallel"},
    {42196, "Latitude of (first) standard parallel"},
    {42197, "Latitude of second standard parallel"},
    {42198, "Projection name"},
    {42199, "Projection option"},
    {42200, "Grid Easting at grid origin"},
    {42201, "Latitude of grid origin"},
    {42202, "Longitude of grid origin"},
    {42203, "Grid Northing at grid origin"},
    {42204, "Radius of earth sphere"},
    {42205, "Angle from rectified to skew grid"},
    {42206, "Scale factor"},
    {42208, "Scale factor at longitude of origin"},
    {42209, "Scale factor at grid origin"},
    {42210, "Scale factor at standard parallel"},
    {42213, "Second Datum"},
    {42215, "Coordinate frame rotation"},
    {42216, "From datum to datum"},
    {42218, "Datumshift"},
    {42220, "Datumshift option"},
    {42221, "Position vector rotation"},
    {42222, "Rotation center point"},
    {42223, "Rotation convention"},
    {42224, "Scale correction"},
    {42226, "X rotation (Rx)"},
    {42227, "X rotation point (Xp)"},
    {42228, "X shift (dX)"},
    {42229, "Y rotation (Ry)"},
    {42230, "Y rotation point (Yp)"},
    {42231, "Y shift (dY)"},
    {42232, "Z rotation (Rz)"},
    {42233, "Z rotation point (Zp)"},
    {42234, "Z shift (dZ)"},
    {42236, "Survey Datum"},
    {42623, "Defined"},
    {42710, "None"},
    {42719, "Not Defined"},
    {42721, "Not Used"},
    {42806, "Undefined"},
    {42850, "Reference Epoch (t0)"},
    {42851, "Fixed Transformation Epoch (t)"},
    {42852, "Dynamic Transformation Epoch (t)"},
    {42854, "Prime Meridian"},
};

std::string Text(std::int32_t id) { return SetupCaption(id); }

// Returns an owned string, not a view, so the result outlives the record it was cut from.
std::string RightTrimmedView(std::string_view s)
{
    std::size_t n = s.size();
    while (n > 0 && (s[n - 1] == ' ' || s[n - 1] == '\t' || s[n - 1] == '\r' || s[n - 1] == '\n'))
        --n;
    return std::string(s.substr(0, n));
}

// Line breaks are removed only at the end; at the front only blanks and tabs are.
std::string Trimmed(std::string_view s)
{
    std::size_t b = 0;
    while (b < s.size() && (s[b] == ' ' || s[b] == '\t'))
        ++b;
    return RightTrimmedView(s.substr(b));
}

// Without a bracket find returns npos, and substr then yields the whole text. A blank before the
// bracket remains and is trimmed later by CombineNameAndDetail.
std::string UpToBracket(const std::string& text) { return text.substr(0, text.find('(')); }

// The name with the text of the datum's attached HARN or meridian shift.
std::string WithAttachedShift(const std::string& name, std::span<const std::uint8_t> datum, std::uint32_t flags,
                              bool shiftName, CShiftList& shifts)
{
    const DatumRecord d = DatumRecord::Read(datum);
    const std::int32_t method = d.shiftMethod;
    // Bit 1 of flags asks for the attached shift. An empty name stays empty, so that callers can
    // still recognise it and use their fallback text.
    if (name.empty() || !(flags & 1u) || !IsHarnOrMeridianShiftMethod(method))
        return name;
    // A bracket already in the name is cut off first, so "Name (old)" with detail "new" becomes
    // "Name (new)" and does not collect two brackets.
    return CombineNameAndDetail(UpToBracket(name), GetShiftText(shifts, d.shiftId, method, shiftName), 1);
}

std::string DegreesText(double radians, bool latitude)
{
    return FormatLatLong(radians * 180.0 / std::numbers::pi, latitude, 0, false);
}

// The returned length is counted after trimming. A row with a blank value therefore returns 0, the
// same as an unknown index, although its caption has been set.
int Row(std::string& caption, std::string& value, std::string newCaption, std::string newValue)
{
    caption = std::move(newCaption);
    value = Trimmed(newValue);
    return static_cast<int>(value.size());
}

bool InList(std::int32_t type, std::initializer_list<std::int32_t> list)
{
    for (std::int32_t t : list)
        if (t == type)
            return true;
    return false;
}

}  // namespace

// An unknown number gives an empty string, not an error.
std::string SetupCaption(std::int32_t id)
{
    for (const auto& [key, text] : kCaptions)
        if (key == id)
            return text;
    return {};
}

// With name "A" and detail "B", style 2 gives "A <B>", style 3 gives "A [B]" and any other style
// gives "A (B)". An empty detail gives the bare name, so no empty brackets appear.
std::string CombineNameAndDetail(std::string_view name, std::string_view detail, int style)
{
    const std::string n = RightTrimmedView(name), d = RightTrimmedView(detail);
    if (d.empty())
        return n;
    switch (style) {
    case 2: return n + " <" + d + ">";
    case 3: return n + " [" + d + "]";
    default: return n + " (" + d + ")";
    }
}

std::string DescribeDatum(std::span<const std::uint8_t> datum, std::uint32_t flags, bool shiftName, CShiftList& shifts)
{
    if (datum.size() < Datum::kSize)
        return {};
    return WithAttachedShift(RightTrimmedView(DatumRecord::Read(datum).name), datum, flags, shiftName, shifts);
}

// Reads the ellipsoid name but appends the same attached shift as DescribeDatum, since that shift
// is stored in the datum record.
std::string DescribeSpheroid(std::span<const std::uint8_t> datum, std::uint32_t flags, bool shiftName,
                             CShiftList& shifts)
{
    if (datum.size() < Datum::kSize)
        return {};
    return WithAttachedShift(RightTrimmedView(DatumRecord::Read(datum).ellipsoidName), datum, flags, shiftName, shifts);
}

std::string DescribeDatumShift(std::span<const std::uint8_t> shift, std::span<const std::uint8_t> first,
                               std::span<const std::uint8_t> second, std::uint32_t flags, bool shiftName,
                               CShiftList& shifts)
{
    if (shift.size() < Zel::geo2::codecs::DatumShiftRecord::kSize || first.size() < Datum::kSize ||
        second.size() < Datum::kSize)
        return {};
    const std::string a = DescribeDatum(first, flags, shiftName, shifts);
    const std::string b = DescribeDatum(second, flags, shiftName, shifts);
    // A shift is described only when both ends have a name; half a text such as "A to " is never
    // returned.
    if (a.empty() || b.empty())
        return {};
    const std::string text = a + " to " + b;
    const DatumShiftRecord r = DatumShiftRecord::Read(shift);
    const std::int32_t method = r.method;
    // The bits act at different levels: value 1 was already used inside the two datum names, value
    // 2 adds the text of the shift itself. The latter goes in angle brackets, which sets it apart
    // from the round ones of a datum.
    if (!(flags & 2u) || !IsCommonShiftMethod(method))
        return text;
    return CombineNameAndDetail(UpToBracket(text), GetShiftText(shifts, r.option, method, shiftName), 2);
}

// Takes the name from the type number, whereas DescribeProjection takes it from the stored record.
// Both append the correction grid under the same conditions.
std::string DescribeProjectionType(std::int32_t type, std::int32_t shiftId, std::int32_t method, std::uint32_t flags,
                                   bool shiftName, CShiftList& shifts)
{
    const std::string name = RightTrimmedView(GetProjectionTypeName(type));
    if (!(flags & 1u) || !IsCorrectionGridShiftMethod(method))
        return name;
    return CombineNameAndDetail(name, GetShiftText(shifts, shiftId, method, shiftName), 1);
}

std::string DescribeProjection(std::span<const std::uint8_t> projection, std::uint32_t flags, bool shiftName,
                               CShiftList& shifts)
{
    if (projection.size() < Projection::kSize)
        return {};
    const ProjectionHeader header = ProjectionHeader::Read(projection);
    const std::string name = RightTrimmedView(header.name);
    const std::int32_t method = header.gridMethod;
    if (!(flags & 1u) || !IsCorrectionGridShiftMethod(method))
        return name;
    return CombineNameAndDetail(name, GetShiftText(shifts, header.gridOption, method, shiftName), 1);
}

// Maps a position counted from 1 to a type number. Position 5 gives type 23 and position 23 gives
// type 12; a position outside 1 to 23 gives -1. The table holds each type from 1 to 23 once, which
// has to remain so for every type to be selectable.
std::int32_t ProjectionTypeAtListPosition(int position)
{
    static constexpr std::int32_t kOrder[] = {1,  2,  3,  4,  23, 7,  13, 9,  8,  5,  20, 6,
                                              21, 22, 19, 17, 18, 10, 14, 11, 15, 16, 12};
    return position >= 1 && position <= 23 ? kOrder[position - 1] : -1;
}

// Flag 1 includes an attached HARN or meridian shift in the name. A slot number out of range
// yields an empty record and so ends in the fallback caption.
std::string GetSetupDatumName(const CDatumTrafo& setup, int slot)
{
    const std::string name = DescribeDatum(setup.SlotRecord(slot), 1, false, setup.Shifts());
    return name.empty() ? Text(42236) : name;
}

// Flags 0 keeps the attached shift out of the spheroid name.
std::string GetSetupSpheroidName(const CDatumTrafo& setup, int slot)
{
    const std::string name = DescribeSpheroid(setup.SlotRecord(slot), 0, false, setup.Shifts());
    return name.empty() ? Text(42806) : name;
}

std::string GetSetupShiftText(const CDatumTrafo& setup, int entry)
{
    const auto shift = setup.ShiftEntryRecord(entry);
    std::string text;
    // The record counts datums from 1, so a stored 0 becomes slot -1. SlotRecord answers that with
    // an empty span, and the text ends as "Undefined".
    if (shift.size() >= Zel::geo2::codecs::DatumShiftRecord::kSize)
        text = DescribeDatumShift(shift, setup.SlotRecord(ShiftSource(shift) - 1),
                                  setup.SlotRecord(ShiftTarget(shift) - 1), 0, false, setup.Shifts());
    return text.empty() ? Text(42806) : text;
}

std::string GetSetupProjectionName(const CDatumTrafo& setup, std::string_view detail)
{
    std::string name;
    // Type 0 means that no projection is set, so even a supplied detail is ignored.
    if (setup.ProjectionType() != 0)
        name = CombineNameAndDetail(setup.ProjectionName(), detail, 1);
    return Trimmed(name).empty() ? Text(42806) : name;
}

// ---- CDatumTrafo rows ------------------------------------------------------------------

std::span<const std::uint8_t> CDatumTrafo::SlotRecord(int slot) const
{
    // The span refers to the set-up's own storage and must not be used after the set-up is gone.
    // An empty span marks a bad slot, which callers detect by its size.
    if (slot < 0 || slot >= kSlotCount)
        return {};
    return std::span<const std::uint8_t>(m_slots[static_cast<std::size_t>(slot)]);
}

// Common range check of the four record accessors below. The pointer leads into m_shifts and
// should not be kept across a change of that list.
const CDatumTrafo::ShiftEntry* CDatumTrafo::Entry(int entry) const
{
    return entry >= 0 && entry < static_cast<int>(m_shifts.size()) ? &m_shifts[static_cast<std::size_t>(entry)]
                                                                   : nullptr;
}

std::span<const std::uint8_t> CDatumTrafo::ShiftEntryRecord(int entry) const
{
    const ShiftEntry* e = Entry(entry);
    return e ? std::span<const std::uint8_t>(e->shift) : std::span<const std::uint8_t>();
}

std::span<const std::uint8_t> CDatumTrafo::ShiftRateRecord(int entry) const
{
    const ShiftEntry* e = Entry(entry);
    return e ? std::span<const std::uint8_t>(e->rates) : std::span<const std::uint8_t>();
}

std::span<const std::uint8_t> CDatumTrafo::ShiftRotationPointRecord(int entry) const
{
    const ShiftEntry* e = Entry(entry);
    return e ? std::span<const std::uint8_t>(e->rotationPoint) : std::span<const std::uint8_t>();
}

std::span<const std::uint8_t> CDatumTrafo::ShiftEpochRecord(int entry) const
{
    const ShiftEntry* e = Entry(entry);
    return e ? std::span<const std::uint8_t>(e->epochs) : std::span<const std::uint8_t>();
}

// A supplied catalogue takes precedence. Otherwise the list is created and loaded on the first
// call and kept in m_shippedShifts for later ones, even though the method is const. The returned
// reference thus belongs to the catalogue or to this object, not to the caller.
CShiftList& CDatumTrafo::Shifts() const
{
    if (m_catalogues.shifts)
        return *m_catalogues.shifts;
    if (!m_shippedShifts) {
        m_shippedShifts = std::make_unique<CShiftList>();
        m_shippedShifts->Load();
    }
    return *m_shippedShifts;
}

namespace {

// The name is looked up by shift id, the short name by method number, so only one of the two
// arguments is used in a call.
std::string ShiftWord(CShiftList& shifts, std::int32_t id, std::int32_t method, bool names)
{
    return names ? GetShiftName(shifts, id) : GetShiftMethodShortName(method);
}

}  // namespace

// Picks between two sources. With a negative entry, or when both slots are the same, the shift
// attached to the slot's datum is used; otherwise the entry between the datums is, and slot has no
// effect on the text. The fallback shows which source was empty: "None" for the datum, "Not Used"
// for the entry.
static std::string AttachedOrEntryShift(const CDatumTrafo& t, int slot, int entry, bool names)
{
    std::string text;
    const auto datum = t.SlotRecord(slot);
    if (entry < 0 || t.PrimarySlot() == t.SecondarySlot()) {
        if (datum.size() >= Datum::kSize) {
            const DatumRecord d = DatumRecord::Read(datum);
            if (IsHarnOrMeridianShiftMethod(d.shiftMethod))
                text = ShiftWord(t.Shifts(), d.shiftId, d.shiftMethod, names);
        }
    } else {
        const auto shift = t.ShiftEntryRecord(entry);
        if (shift.size() >= Zel::geo2::codecs::DatumShiftRecord::kSize) {
            const DatumShiftRecord r = DatumShiftRecord::Read(shift);
            text = ShiftWord(t.Shifts(), r.option, r.method, names);
        }
        if (text.empty())
            text = Text(42721);
    }
    return text.empty() ? Text(42710) : text;
}

std::string CDatumTrafo::GetShiftMethodName(int slot, int entry) const
{
    return AttachedOrEntryShift(*this, slot, entry, false);
}

std::string CDatumTrafo::GetShiftName(int slot, int entry) const
{
    return AttachedOrEntryShift(*this, slot, entry, true);
}

// Rows run from 0 to 7, with 0 as the heading. An invalid set-up, a bad slot or another index
// returns 0 and leaves caption and value as they were.
int CDatumTrafo::GetDatumParameterText(int slot, int index, std::string& caption, std::string& value) const
{
    if (!m_valid || slot < 0 || slot >= kSlotCount)
        return 0;
    const auto d = SlotRecord(slot);
    const DatumRecord datum = DatumRecord::Read(d);
    const double a = datum.semiMajorAxis, invf = datum.inverseFlattening;
    switch (index) {
    // Slots other than 0 and 1 have no heading text, so for them the caption is set but the result
    // is 0.
    case 0: return Row(caption, value, Text(42179), slot == 0 ? Text(42236) : slot == 1 ? Text(42213) : std::string());
    case 1: return Row(caption, value, Text(42181), GetSetupDatumName(*this, slot));
    case 2: {
        const std::string name = DescribeSpheroid(d, 0, false, Shifts());
        return Row(caption, value, Text(42185), name.empty() ? Text(42806) : name);
    }
    case 3: return Row(caption, value, Text(42183), FormatString("%.3lf", a));
    // The semi-minor axis is calculated from the two shape values: 6378137 with 298.257223563
    // gives 6356752.314.
    case 4: return Row(caption, value, Text(42184), FormatString("%.3lf", SemiMinorAxis(a, invf)));
    case 5: return Row(caption, value, Text(42180), FormatString("%.7lf", invf));
    case 6: return Row(caption, value, Text(42178), FormatString("%.14lf", datum.metresPerUnit));
    case 7: {
        const std::int32_t method = datum.shiftMethod;
        std::string name;
        // The leading colons are needed, because inside the class the member GetShiftName hides
        // the free function. The lookup is skipped when both method and id are 0, which gives "Not
        // Used".
        if (method != 0 || datum.shiftId != 0)
            name = ::GetShiftName(Shifts(), datum.shiftId);
        return Row(caption, value, Text(IsMeridianShiftMethod(method) ? 42854 : 42182),
                   name.empty() ? Text(42721) : name);
    }
    default: return 0;
    }
}

namespace {

// Rows of an entry's seven parameters and its auxiliary record; `rates` picks
// the captions of the epochs.
int ShiftRows(const CDatumTrafo& t, int entry, std::span<const std::uint8_t> shift,
              std::span<const std::uint8_t> auxiliary, bool rates, int index, std::string& caption, std::string& value)
{
    // Rows 2 to 7 subtract 2 to index both this table and parameters, so the two must keep the
    // same order. Row 5 takes position 3: caption "X rotation (Rx)" and r.rotation[0].
    static constexpr std::int32_t kValueCaptions[] = {42228, 42231, 42234, 42226, 42229, 42232, 42224};
    // A record too short to hold its fields reads as zeros.
    const bool hasShift = shift.size() >= DatumShiftRecord::kSize;
    const DatumShiftRecord r = hasShift ? DatumShiftRecord::Read(shift) : DatumShiftRecord{};
    const std::array<double, 7> parameters = {r.translation[0], r.translation[1], r.translation[2], r.rotation[0],
                                              r.rotation[1],    r.rotation[2],    r.scalePpm};
    // The auxiliary record: the rotation point (188), or the epochs (247) with the rates.
    std::int32_t mode = 0;
    // Without a complete auxiliary record mode and extras stay 0, which shows as "Not Defined" and
    // zero values instead of an error.
    std::array<double, 3> extras{};
    if (auxiliary.size() >= Zel::geo2::codecs::AuxiliaryShiftLayout::kSize) {
        // The same bytes have two layouts, and only rates tells which one applies. Each caller
        // must therefore pass the record that matches its flag.
        if (rates) {
            const auto e = Zel::geo2::codecs::ShiftEpochRecord::Read(auxiliary);
            mode = e.kind;
            extras = {e.referenceEpoch, e.transformationEpoch, e.shownEpoch};
        } else {
            const auto p = Zel::geo2::codecs::RotationPointRecord::Read(auxiliary);
            mode = p.used;
            extras = {p.x, p.y, p.z};
        }
    }
    switch (index) {
    case 0: return Row(caption, value, Text(42218), Text(42218));
    case 1: return Row(caption, value, Text(42216), GetSetupShiftText(t, entry));
    case 2:
    case 3:
    case 4:
        // The plus flag prints a sign on positive values and on zero too, so a zero shift reads
        // "+0.000000".
        return Row(caption, value, Text(kValueCaptions[index - 2]),
                   FormatString("%+.6lf", parameters[static_cast<std::size_t>(index - 2)]));
    case 5:
    case 6:
    case 7:
        // The quote mark labels the stored number as arc seconds; no conversion takes place here.
        return Row(caption, value, Text(kValueCaptions[index - 2]),
                   FormatString("%+.8lf \"", parameters[static_cast<std::size_t>(index - 2)]));
    case 8: return Row(caption, value, Text(42224), FormatString("%+.10lf ppm", parameters[6]));
    case 9: {
        // The two conventions give the rotations opposite signs: +1.0 arc second as position
        // vector corresponds to -1.0 as coordinate frame. The rotation rows print the stored sign,
        // so they can only be read together with this one. A number other than 0 or 1 gives an
        // empty value and the result 0.
        const std::int32_t convention = hasShift ? r.convention : 0;
        return Row(caption, value, Text(42223),
                   convention == 1   ? Text(42215)
                   : convention == 0 ? Text(42221)
                                     : std::string());
    }
    case 10: {
        const std::string name = hasShift ? GetShiftName(t.Shifts(), r.option) : std::string();
        return Row(caption, value, Text(42220), name.empty() ? Text(42721) : name);
    }
    // Row 11 shows the mode of the auxiliary record. For a rotation point it is defined or not;
    // for epochs it is 0 for none, 1 for a fixed and 2 for a dynamic transformation epoch.
    case 11:
        if (!rates)
            return Row(caption, value, Text(42222), mode == 0 ? Text(42719) : mode == 1 ? Text(42623) : std::string());
        return Row(caption, value, Text(42850),
                   mode == 0   ? Text(42719)
                   : mode == 1 ? Text(42851)
                   : mode == 2 ? Text(42852)
                               : std::string());
    case 12:
    case 13:
    case 14: {
        const double extra = extras[static_cast<std::size_t>(index - 12)];
        // Rotation point captions lie three numbers apart: row 13 gives 42227 + 3 = 42230, the Y
        // rotation point.
        if (!rates)
            return Row(caption, value, Text(42227 + 3 * (index - 12)), FormatString("%+.6lf", extra));
        // Epoch captions are consecutive: row 14 gives 42852 and shows extras[2], the shownEpoch
        // field.
        return Row(caption, value, Text(42850 + (index - 12)), FormatString("%.4lf", extra));
    }
    default: return 0;
    }
}

}  // namespace

// Equal primary and secondary slots mean there is no shift between datums to show, so every row
// returns 0. Otherwise the shift record is paired with the rotation point record, as rates set to
// false requires.
int CDatumTrafo::GetShiftParameterText(int entry, int index, std::string& caption, std::string& value) const
{
    if (!m_valid || m_primary == m_secondary || !Entry(entry))
        return 0;
    return ShiftRows(*this, entry, ShiftEntryRecord(entry), ShiftRotationPointRecord(entry), false, index, caption,
                     value);
}

// Uses the rows of GetShiftParameterText on the rate and epoch records. Convention and option are
// thus those of the rate record, while row 1 still names the datums from the shift record.
// Captions and units are the same as for the shift, so a caller has to make clear that the values
// are rates.
int CDatumTrafo::GetTransformationParameterText(int entry, int index, std::string& caption, std::string& value) const
{
    if (!m_valid || m_primary == m_secondary || !Entry(entry))
        return 0;
    return ShiftRows(*this, entry, ShiftRateRecord(entry), ShiftEpochRecord(entry), true, index, caption, value);
}

// The first five values of p have one use for all types, but p[5] and p[6] change meaning and unit
// with the type. That is why rows 7 and 8 choose caption and format together. Types outside 1 to
// 23 return 0 for every row.
int CDatumTrafo::GetProjectionParameterText(int index, std::string& caption, std::string& value) const
{
    const std::int32_t type = m_projectionType;
    if (type < 1 || type > 23)
        return 0;
    const auto& p = m_projectionParameters.p;
    // The option has no fixed row number: it takes the place of a parameter that the type lacks.
    // Type 1 shows it in row 7, type 12 only in row 9, because rows 7 and 8 hold its p[5] and
    // p[6].
    const auto optionRow = [&] {
        const std::string name = ::GetShiftName(Shifts(), m_projectionParameters.gridShiftId);
        return Row(caption, value, Text(42199), name.empty() ? Text(42721) : name);
    };
    const auto degrees = [](double radians) { return radians * 180.0 / std::numbers::pi; };
    switch (index) {
    // This heading has no value, so the caption is set and the result is 0. A caller that stops at
    // the first 0 would never get past it.
    case 0: return Row(caption, value, Text(42194), {});
    case 1: return Row(caption, value, Text(42198), GetProjectionTypeName(type));
    // The origin's latitude and longitude are held in radians; DegreesText converts them and the
    // flag selects the latitude or longitude form.
    case 2: return Row(caption, value, Text(42201), DegreesText(p[0], true));
    case 3: return Row(caption, value, Text(42202), DegreesText(p[1], false));
    case 4: return Row(caption, value, Text(42200), FormatString("%.3lf", p[2]));
    case 5: return Row(caption, value, Text(42203), FormatString("%.3lf", p[3]));
    case 6: {
        // The type changes only the caption, which tells where the scale applies: at the longitude
        // of origin, a standard parallel, the grid origin or nowhere in particular. The number
        // shown is p[4] in each case.
        std::int32_t id = 0;
        if (InList(type, {1, 2, 3, 4, 23}))
            id = 42208;
        else if (InList(type, {5, 6, 7, 8, 19, 20, 21, 22}))
            id = 42210;
        else if (InList(type, {9, 10, 13, 14, 15, 16, 18}))
            id = 42209;
        else if (InList(type, {11, 12, 17}))
            id = 42206;
        return id ? Row(caption, value, Text(id), FormatString("%.6lf", p[4])) : optionRow();
    }
    // For the types listed first p[5] is a latitude in radians, for 9 and 13 an azimuth shown in
    // decimal degrees, and for 12 a height that must not be converted. A type moved to another
    // list would have its stored number read in the wrong unit.
    case 7:
        if (InList(type, {5, 6, 8, 19, 20, 21, 22}))
            return Row(caption, value, Text(42196), DegreesText(p[5], true));
        if (InList(type, {9, 13}))
            return Row(caption, value, Text(42192), FormatString("%.9lf", degrees(p[5])));
        if (InList(type, {10, 14, 15, 16, 18}))
            return Row(caption, value, Text(42195), DegreesText(p[5], true));
        if (type == 12)
            return Row(caption, value, Text(42191), FormatString("%.3lf", p[5]));
        return optionRow();
    // The same holds for p[6]: a second parallel, an angle between grids, a grid orientation or
    // the radius of a sphere. Only the radius is printed without conversion from radians.
    case 8:
        if (InList(type, {5, 6, 8, 19, 20, 21, 22}))
            return Row(caption, value, Text(42197), DegreesText(p[6], true));
        if (InList(type, {9, 13}))
            return Row(caption, value, Text(42205), FormatString("%.9lf", degrees(p[6])));
        if (type == 12)
            return Row(caption, value, Text(42193), FormatString("%.9lf", degrees(p[6])));
        if (InList(type, {15, 16}))
            return Row(caption, value, Text(42204), FormatString("%.3lf", p[6]));
        return optionRow();
    case 9: return optionRow();
    default: return 0;
    }
}

// The count includes the name in row 1 but not the heading in row 0. Type 1 gives 6, ending with
// the scale factor in row 6, and type 9 gives 8, ending with p[6] in row 8. The type lists here
// have to be kept in step with the rows above.
int CDatumTrafo::GetProjectionParameterCount() const
{
    const std::int32_t type = m_projectionType;
    if (InList(type, {1, 2, 3, 4, 7, 8, 11, 14, 17, 18, 23}))
        return 6;
    if (InList(type, {5, 20}))
        return 7;
    if (InList(type, {6, 9, 12, 13, 15, 16, 19, 21, 22}))
        return 8;
    // For type 10 the count depends on the data: a standard parallel of exactly 0 is left out, any
    // other value adds row 7.
    if (type == 10)
        return m_projectionParameters.p[5] != 0.0 ? 7 : 6;
    return 0;
}
