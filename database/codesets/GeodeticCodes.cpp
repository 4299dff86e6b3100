/*
 * Turns geodetic codes into display names, reverses datum shift records, and fills and classifies
 * height model records. A reversal decodes the byte images, changes translations and scale by the
 * method or mode stored in them, then lets FinishShift negate the rotations and set the exchanged
 * ids before the images are written back. ReverseDatumShift takes the same path by passing its one
 * shift as the second record of a pair. The functions hold no state between calls.
 */
#include "database/codesets/GeodeticCodes.h"
#include "database/codecs/HelmertParameters.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <stdexcept>

#include "database/codecs/GeodeticRecords.h"
#include "database/codecs/RecordedRecords.h"
#include "database/codesets/Conversions.h"
#include "database/codesets/HeaderRecordSizes.h"
#include "foundation/text/StringFunctions.h"
#include "resources/strings/StringTable.h"

namespace {

std::string Upper(std::string text, bool upper)
{
    if (upper)
        for (char& c : text)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

using Zel::geo2::codecs::DatumShiftRecord;
using Zel::geo2::codecs::RotationPointRecord;

struct Shift {
    double t[3] = {0, 0, 0};
    double r[3] = {0, 0, 0};  // radians, sign adjusted to the convention
    double s = 0.0;
    double m = 1.0;
    std::int32_t method = 0;  // 1, 2 translations; -1 small-angle; else full rotation matrix
};

// Converts the rotations to radians and flips them for convention 1, so the formulas that use them
// see one sign convention. m is the inverse scale: 2 ppm gives 1 / 1.000002, about 0.999998.
Shift ReadShift(const DatumShiftRecord& record)
{
    Shift shift;
    const double radians = Zel::geo2::codecs::RadiansPerRotationUnit(record.rotationUnit);
    const bool opposite = record.convention == 1;
    for (std::size_t i = 0; i < 3; ++i) {
        shift.t[i] = record.translation[i];
        shift.r[i] = record.rotation[i] * radians;
        if (opposite)
            shift.r[i] = -shift.r[i];
    }
    shift.s = record.scalePpm;
    shift.m = 1.0 / (1.0 + shift.s * 0.000001);
    shift.method = record.inversion;
    return shift;
}

// The rotations are left alone because FinishShift negates them later; turning them here too would
// cancel out.
void Negate(DatumShiftRecord& record)
{
    for (double& t : record.translation)
        t = -t;
    record.scalePpm = -record.scalePpm;
}

// Reverses the translations and scale of one record by its method.
void ReverseByMethod(DatumShiftRecord& record)
{
    const Shift sh = ReadShift(record);
    if (sh.method == 2) {
        Negate(record);
        return;
    }
    if (sh.method == 1) {
        // The small-angle matrix I + W has no inverse of its own form; the way back of its form
        // closest to it is PROJ's: the transpose I − W (the rotations negated), 1/s and
        // −(I − W)·T/s, which misses the exact inverse by W²·X (0.2 mm at 1" on all axes).
        using namespace Zel::geo2::codecs;
        HelmertParameters p = HelmertParameters::From(record);
        // Only the copy in p is negated; record.rotation keeps its sign for FinishShift.
        p.rotation = {-p.rotation[0], -p.rotation[1], -p.rotation[2]};
        const Matrix3 back = p.Rotation();
        const double scale = 1.0 / p.scale;
        const std::array<double, 3> t = record.translation;
        for (std::size_t i = 0; i < 3; ++i)
            record.translation[i] = -scale * (back[i][0] * t[0] + back[i][1] * t[1] + back[i][2] * t[2]);
        record.scalePpm = (scale - 1.0) * 1000000.0;
        return;
    }
    std::array<double, 3>& t = record.translation;
    if (sh.method == -1) {
        const double x = sh.t[0], y = sh.t[1], z = sh.t[2];
        const double a = sh.r[0], b = sh.r[1], c = sh.r[2];
        const double m = sh.m;
        // Each component is the negated translation times m plus the small-angle cross terms. With
        // T = (100, 0, 0), c = 0.00001 and a, b and the scale at 0, the result is (-100, 0.001,
        // 0).
        t[0] = z * b - (x * m + y * c);
        t[1] = x * c - y * m - z * a;
        t[2] = y * a - x * b - z * m;
        const double s1 = -sh.s;
        // Series for 1 / (1 + s) - 1 up to the square, in ppm: 2 gives -2 + 4 * 0.000001 =
        // -1.999996.
        record.scalePpm = s1 + s1 * s1 * 0.000001;
    } else {
        // The exact way back: Rᵀ, 1/s and −Rᵀ·T/s, the angles those of Rᵀ in the same axis order.
        // Where the negated angles (EPSG's reverse, as templates and published reverses hold
        // them) are within 0.1 mm of those at the earth's surface, they stay.
        using namespace Zel::geo2::codecs;
        const HelmertParameters p = HelmertParameters::From(record);
        const Matrix3 back = p.InverseRotation();
        t = p.InverseTranslation();
        record.scalePpm = (p.InverseScale() - 1.0) * 1000000.0;
        const std::array<double, 3> angles = {std::atan2(back[2][1], back[2][2]), std::asin(-back[2][0]),
                                              std::atan2(back[1][0], back[0][0])};
        constexpr double kEarthRadius = 6.4e6, kNegligible = 1e-4;  // metres
        bool negated = true;
        // 0.1 mm over 6400 km is about 1.6e-11 radians; one axis beyond that is enough to replace
        // all three angles.
        for (std::size_t i = 0; i < 3; ++i)
            negated = negated && std::fabs(angles[i] + p.rotation[i]) * kEarthRadius <= kNegligible;
        if (!negated) {
            // Stored negated: FinishShift turns them.
            const double factor = RadiansPerRotationUnit(record.rotationUnit) * (record.convention & 1 ? -1.0 : 1.0);
            for (std::size_t i = 0; i < 3; ++i)
                record.rotation[i] = -angles[i] / factor;
        }
    }
}

double Snapped(double v, double limit) { return std::fabs(v) < limit ? 0.0 : v; }

// Negates the rotations, sets the ids and snaps small values to zero.
void FinishShift(DatumShiftRecord& record, std::int32_t fromId, std::int32_t toId)
{
    // Must run once per reversal of a record, since a second run would turn the rotations back.
    // Negating 0.0 gives -0.0, which Snapped also makes a plain 0.0.
    record.source = fromId;
    record.target = toId;
    for (std::size_t i = 0; i < 3; ++i) {
        record.rotation[i] = Snapped(-record.rotation[i], 1e-9);
        record.translation[i] = Snapped(record.translation[i], 0.000001);
    }
    record.scalePpm = Snapped(record.scalePpm, 1e-9);
}

}  // namespace

std::string GetCoordinateTypeName(std::int32_t code, bool upper)
{
    switch (code) {
    case 0: return Upper("Geographic", upper);
    case 1: return Upper("Local Grid", upper);
    case 2: return Upper("ECEF X,Y,Z", upper);
    case 9: return Upper("Projection", upper);
    default: return Upper("Undefined", upper);
    }
}

std::string GetCoordinateTypeShortName(std::int32_t code, bool upper)
{
    switch (code) {
    case 0: return Upper("Geo", upper);
    case 1: return Upper("Grid", upper);
    case 2: return Upper("ECEF", upper);
    case 9: return Upper("Proj", upper);
    default: return "???";
    }
}

std::string GetDatumRefName(std::int32_t ref, bool upper)
{
    switch (ref) {
    case 0: return Upper("Survey", upper);
    case -1: return Upper("Auto", upper);
    case -2: return Upper("WGS84", upper);
    case -3: return Upper("GRS80", upper);
    // The number is shown one higher than the reference, so 4 gives "Datum5". GetHeightRefName
    // prints its number unchanged, so 4 gives "Height4" there.
    default: return Upper(FormatString("Datum%d", ref + 1), upper);
    }
}

std::string GetHeightRefName(std::int32_t ref, bool upper)
{
    switch (ref) {
    case 0: return Upper("Datum", upper);
    case 1: return Upper("Geoid", upper);
    case 2: return Upper("Level", upper);
    case 9: return Upper("Setup", upper);
    default: return Upper(FormatString("Height%d", ref), upper);
    }
}

std::string GetTideStrategyName(std::int32_t id)
{
    switch (id) {
    case 0: return ZRES_GetString(20461);
    case 1: return ZRES_GetString(20100);
    case 2: return ZRES_GetString(20464);
    case -1: return ZRES_GetString(20082);
    case -2: return ZRES_GetString(20101);
    case -3: return ZRES_GetString(20465);
    case -9: return ZRES_GetString(20115);
    default: return ZRES_GetString(20154);
    }
}

std::string GetResourceCodeName(std::int32_t code)
{
    // Codes 2 to 10 lie in one run of string ids, so 5 gives 20469. Codes 11 and 12 break the run
    // and have their own cases.
    if (code >= 2 && code <= 10)
        return ZRES_GetString(20466 + (code - 2));
    switch (code) {
    case -1: return ZRES_GetString(20157);
    case 0: return ZRES_GetString(20151);
    case 1: return ZRES_GetString(20082);
    case 11: return ZRES_GetString(20484);
    case 12: return ZRES_GetString(20482);
    default: return ZRES_GetString(20154);
    }
}

std::string GetFilterTypeName(std::int32_t filterType)
{
    switch (filterType) {
    case 0: return "Mean Filter";
    case 1: return "Median Filter";
    case 2: return "Gate Filter";
    default: return "Undefined";
    }
}

// Reverses up to two shift records and a rotation point in place; an empty span means that record
// is absent. resultIds may be null, else it needs room for two values.
void ReverseDatumShiftPair(std::span<std::uint8_t> first, std::span<std::uint8_t> accumulator,
                           std::span<std::uint8_t> second, std::int32_t* resultIds)
{
    std::optional<DatumShiftRecord> f, s;
    std::optional<RotationPointRecord> acc;
    if (!first.empty())
        f = DatumShiftRecord::Read(first);
    if (!second.empty())
        s = DatumShiftRecord::Read(second);
    if (!accumulator.empty())
        acc = RotationPointRecord::Read(accumulator);

    const std::int32_t mode = acc ? acc->used : 0;
    if (acc && mode == 1) {
        if (f) {
            // The point moves with the shift before Negate turns the translation: x = 100 with a
            // translation of 5 becomes 105, and the way back then has -5. After Negate the point
            // would move the wrong way.
            acc->x += f->translation[0];
            acc->y += f->translation[1];
            acc->z += f->translation[2];
            Negate(*f);
        }
        if (s)
            Negate(*s);
    } else if (!acc || mode == 0) {
        if (f)
            ReverseByMethod(*f);
        if (s)
            ReverseByMethod(*s);
        if (acc)
            acc->x = acc->y = acc->z = 0.0;
    }

    // The ids are exchanged after the first record's.
    const std::int32_t fromId = f ? f->target : 0;
    const std::int32_t toId = f ? f->source : 0;
    if (f) {
        FinishShift(*f, fromId, toId);
        f->WriteTo(first);
    }
    if (s) {
        FinishShift(*s, fromId, toId);
        s->WriteTo(second);
    }
    if (acc) {
        acc->source = fromId;
        acc->target = toId;
        acc->x = Snapped(acc->x, 0.000001);
        acc->y = Snapped(acc->y, 0.000001);
        acc->z = Snapped(acc->z, 0.000001);
        acc->WriteTo(accumulator);
    }
    if (resultIds) {
        resultIds[0] = fromId;
        resultIds[1] = toId;
    }
}

void ReverseDatumShift(std::span<std::uint8_t> shift, std::int32_t* resultIds)
{
    // The first record keeps the ids and codes of the shift, the accumulator its ids (mode 0).
    const DatumShiftRecord stored = DatumShiftRecord::Read(shift);
    // This record gets no translation, rotation or scale from the stored shift; it is there
    // because the pair takes the exchanged ids from it, so 3 and 7 come back as 7 and 3. Its image
    // and the accumulator's are scratch and are dropped on return.
    DatumShiftRecord first;
    first.source = stored.source;
    first.target = stored.target;
    first.convention = stored.convention;
    first.rotationUnit = stored.rotationUnit;
    first.option = stored.option;
    first.method = stored.method;
    first.inversion = stored.inversion;
    RotationPointRecord acc;
    acc.source = stored.source;
    acc.target = stored.target;
    auto firstImage = first.ToImage();
    auto accImage = acc.ToImage();
    ReverseDatumShiftPair(firstImage, accImage, shift, resultIds);
}

void InitHeightModelEntry(std::span<std::uint8_t> record, std::int32_t id, std::int32_t packedModel, double a, double b)
{
    using Zel::geo2::codecs::HeightReferenceRecord;
    HeightReferenceRecord entry;
    entry.datum = id;
    entry.geoidFileDatum = id;
    entry.levelFileDatum = id;
    // For example, 65667077, which is (1002 << 16) | 5, gives geoid 5 and level 1002, so both file
    // datums become -2 below.
    entry.geoidModel = PositiveLowWord(packedModel);
    entry.levelModel = NormalizeModelCode(packedModel);
    entry.offset = a;
    entry.accuracy = b;
    if (entry.geoidModel <= 0) {
        entry.levelModel = 1000;
        entry.offset = 0.0;
        // A code of 0 or below is added to the id: id 5 with -2 gives 3, and abs turns id 0 with
        // -3 into 3 as well. The offset a is dropped here, while the accuracy b stays.
        const std::int32_t other = std::abs(id + entry.geoidModel);
        entry.geoidFileDatum = other;
        entry.levelFileDatum = other;
    } else if (entry.geoidModel > 1) {
        entry.geoidFileDatum = -2;
        entry.levelFileDatum = -2;
    } else if (entry.levelModel > 1000) {
        entry.levelFileDatum = -2;
    }
    if (record.size() < HeightReferenceRecord::kSize)
        throw std::out_of_range("Height model record of " + std::to_string(record.size()) + " bytes");
    const auto r = record.first(HeightReferenceRecord::kSize);
    // The size check stands before this first write, so a span that is too short throws with its
    // bytes unchanged.
    std::fill(r.begin(), r.end(), std::uint8_t{0});
    entry.WriteTo(r);
}

std::int32_t GetHeightModelKind(std::span<const std::uint8_t> record, std::int32_t headerRecordId)
{
    using Zel::geo2::codecs::HeightReferenceRecord;
    const HeightReferenceRecord entry = HeightReferenceRecord::Read(record);
    const bool fixedNode = headerRecordId == recFixedNode;
    // The order matters: a level model or a nonzero offset wins over a geoid model. Result 0 means
    // a geoid model for a fixed node, but neither model for other records; a fixed node without
    // either gives 4.
    if (entry.offset != 0.0 || IsLevelModelId(entry.levelModel))
        return fixedNode ? 5 : 2;
    if (IsGeoidModelId(entry.geoidModel))
        return fixedNode ? 0 : 1;
    return fixedNode ? 4 : 0;
}

std::int32_t ValueOrZero(const std::int32_t* value) { return !value || *value == -1 ? 0 : *value; }

bool IsTimeWithinWindow(std::span<const std::uint8_t> record)
{
    const auto w = Zel::Codecs::TimeWindow::Read(record);
    // Day and seconds are joined so that a window may cross midnight: day 10 at 86000 s to day 11
    // at 100 s is 950000 to 950500, and day 11 at 0 s is 950400, inside.
    const auto when = [](const Zel::Codecs::DayTime& t) { return static_cast<double>(t.day) * 86400.0 + t.seconds; };
    // A day of 0 in any of the three times gives false. The limits themselves are outside the
    // window, as both comparisons below are strict.
    if (w.start.day == 0 || w.end.day == 0 || w.time.day == 0)
        return false;
    return when(w.time) > when(w.start) && when(w.time) < when(w.end);
}
