#include "database/codesets/GeodeticCodes.h"

#include <cctype>
#include <cmath>
#include <cstdlib>

#include "database/codecs/GeodeticRecords.h"
#include "foundation/bytes/LittleEndian.h"
#include "database/items/Conversions.h"
#include "database/records/HeaderRecordSizes.h"
#include "foundation/text/StringFunctions.h"
#include "resources/strings/StringTable.h"

namespace le = Zel::le;

namespace {

std::string Upper(std::string text, bool upper)
{
    if (upper)
        for (char& c : text)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}


struct Shift {
    double t[3] = {0, 0, 0};
    double r[3] = {0, 0, 0};  // radians, sign adjusted to the convention
    double s = 0.0;
    double m = 1.0;
    std::int32_t method = 0;
};

Shift ReadShift(const std::uint8_t* record)
{
    using namespace DatumShiftRecord;
    Shift shift;
    if (!record)
        return shift;
    const le::ConstBytes b(record, kSize);
    const bool micro = le::I32(b, OffRotationUnit) == 1;
    const bool opposite = le::I32(b, OffConvention) == 1;
    for (std::size_t i = 0; i < 3; ++i) {
        shift.t[i] = le::F64(b, OffTranslation + 8 * i);
        const double v = le::F64(b, OffRotation + 8 * i);
        shift.r[i] = micro ? v * 0.000001 : v / 3600.0 * 0.017453292519943295;
        if (opposite)
            shift.r[i] = -shift.r[i];
    }
    shift.s = le::F64(b, OffScale);
    shift.m = 1.0 / (1.0 + shift.s * 0.000001);
    shift.method = le::I32(b, OffMethod);
    return shift;
}

void WriteTranslationsAndScale(std::uint8_t* record, const double t[3], double s)
{
    using namespace DatumShiftRecord;
    const le::Bytes b(record, kSize);
    for (std::size_t i = 0; i < 3; ++i)
        le::SetF64(b, OffTranslation + 8 * i, t[i]);
    le::SetF64(b, OffScale, s);
}

void Negate(std::uint8_t* record)
{
    const Shift s = ReadShift(record);
    const double t[3] = {-s.t[0], -s.t[1], -s.t[2]};
    WriteTranslationsAndScale(record, t, -s.s);
}

// Reverses the translations and scale of one record by its method.
void ReverseByMethod(std::uint8_t* record)
{
    const Shift sh = ReadShift(record);
    const double x = sh.t[0], y = sh.t[1], z = sh.t[2];
    const double a = sh.r[0], b = sh.r[1], c = sh.r[2];
    const double m = sh.m;
    if (sh.method == 1 || sh.method == 2) {
        Negate(record);
        return;
    }
    double t[3];
    double scale;
    if (sh.method == -1) {
        t[0] = z * b - (x * m + y * c);
        t[1] = x * c - y * m - z * a;
        t[2] = y * a - x * b - z * m;
        const double s1 = -sh.s;
        scale = s1 + s1 * s1 * 0.000001;
    } else {
        const double sa = std::sin(a), ca = std::cos(a);
        const double sb = std::sin(b), cb = std::cos(b);
        const double sc = std::sin(c), cc = std::cos(c);
        scale = (m - 1.0) * 1000000.0;
        t[0] = -m * (sc * cb * y + cc * cb * x - sb * z);
        t[1] = -m * ((cc * sb * sa - sc * ca) * x + (cc * ca + sc * sb * sa) * y + cb * sa * z);
        t[2] = -m * ((sc * sb * ca - cc * sa) * y + (sc * sa + cc * sb * ca) * x + cb * ca * z);
    }
    WriteTranslationsAndScale(record, t, scale);
}

double Snapped(double v, double limit) { return std::fabs(v) < limit ? 0.0 : v; }

// Negates the rotations, sets the ids and snaps small values to zero.
void FinishShift(std::uint8_t* record, std::int32_t fromId, std::int32_t toId)
{
    using namespace DatumShiftRecord;
    const le::Bytes b(record, kSize);
    le::SetI32(b, OffFromId, fromId);
    le::SetI32(b, OffToId, toId);
    for (std::size_t i = 0; i < 3; ++i) {
        const std::size_t ro = OffRotation + 8 * i;
        le::SetF64(b, ro, Snapped(-le::F64(b, ro), 1e-9));
        const std::size_t to = OffTranslation + 8 * i;
        le::SetF64(b, to, Snapped(le::F64(b, to), 0.000001));
    }
    le::SetF64(b, OffScale, Snapped(le::F64(b, OffScale), 1e-9));
}

} // namespace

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

void ReverseDatumShiftPair(std::uint8_t* first, std::uint8_t* accumulator, std::uint8_t* second,
                           std::int32_t* resultIds)
{
    using namespace ShiftAccumulatorRecord;
    const le::Bytes acc = accumulator ? le::Bytes(accumulator, ShiftAccumulatorRecord::kSize) : le::Bytes();
    const std::int32_t mode = accumulator ? le::I32(acc, OffMode) : 0;
    if (accumulator && mode == 1) {
        const Shift f = ReadShift(first);
        for (std::size_t i = 0; i < 3; ++i)
            le::SetF64(acc, OffValues + 8 * i, le::F64(acc, OffValues + 8 * i) + f.t[i]);
        if (first)
            Negate(first);
        if (second)
            Negate(second);
    } else if (!accumulator || mode == 0) {
        if (first)
            ReverseByMethod(first);
        if (second)
            ReverseByMethod(second);
        if (accumulator)
            for (std::size_t i = 0; i < 3; ++i)
                le::SetF64(acc, OffValues + 8 * i, 0.0);
    }

    std::int32_t fromId = 0;
    std::int32_t toId = 0;
    if (first) {
        const le::ConstBytes f(first, DatumShiftRecord::kSize);
        fromId = le::I32(f, DatumShiftRecord::OffToId);
        toId = le::I32(f, DatumShiftRecord::OffFromId);
    }
    if (first)
        FinishShift(first, fromId, toId);
    if (second)
        FinishShift(second, fromId, toId);
    if (accumulator) {
        le::SetI32(acc, OffFromId, fromId);
        le::SetI32(acc, OffToId, toId);
        for (std::size_t i = 0; i < 3; ++i)
            le::SetF64(acc, OffValues + 8 * i, Snapped(le::F64(acc, OffValues + 8 * i), 0.000001));
    }
    if (resultIds) {
        resultIds[0] = fromId;
        resultIds[1] = toId;
    }
}

void ReverseDatumShift(std::uint8_t* shift, std::int32_t* resultIds)
{
    using namespace DatumShiftRecord;
    std::uint8_t first[kSize] = {};
    std::uint8_t acc[ShiftAccumulatorRecord::kSize] = {};
    le::Copy(le::Bytes(first, kSize), 0, le::ConstBytes(shift, kSize), 0, 28);  // ids, convention, unit, 8 bytes, method
    le::Copy(le::Bytes(acc, sizeof acc), 0, le::ConstBytes(shift, kSize), 0, 8);  // ids; mode 0
    ReverseDatumShiftPair(first, acc, shift, resultIds);
}

void InitHeightModelEntry(std::uint8_t* record, std::int32_t id, std::int32_t packedModel, double a, double b)
{
    using Zel::geo2::codecs::HeightReferenceRecord;
    const le::Bytes r(record, HeightReferenceRecord::kSize);
    le::Fill(r, 0, r.size());
    HeightReferenceRecord entry;
    entry.datum = id;
    entry.geoidFileDatum = id;
    entry.levelFileDatum = id;
    entry.geoidModel = PositiveLowWord(packedModel);
    entry.levelModel = NormalizeModelCode(packedModel);
    entry.offset = a;
    entry.accuracy = b;
    if (entry.geoidModel <= 0) {
        entry.levelModel = 1000;
        entry.offset = 0.0;
        const std::int32_t other = std::abs(id + entry.geoidModel);
        entry.geoidFileDatum = other;
        entry.levelFileDatum = other;
    } else if (entry.geoidModel > 1) {
        entry.geoidFileDatum = -2;
        entry.levelFileDatum = -2;
    } else if (entry.levelModel > 1000) {
        entry.levelFileDatum = -2;
    }
    entry.WriteTo(r);
}

std::int32_t GetHeightModelKind(const std::uint8_t* record, std::int32_t headerRecordId)
{
    using Zel::geo2::codecs::HeightReferenceRecord;
    const HeightReferenceRecord entry = HeightReferenceRecord::Read({record, HeightReferenceRecord::kSize});
    const bool fixedNode = headerRecordId == recFixedNode;
    if (entry.offset != 0.0 || IsLevelModelId(entry.levelModel))
        return fixedNode ? 5 : 2;
    if (IsGeoidModelId(entry.geoidModel))
        return fixedNode ? 0 : 1;
    return fixedNode ? 4 : 0;
}

std::int32_t ValueOrZero(const std::int32_t* value) { return !value || *value == -1 ? 0 : *value; }

bool IsTimeWithinWindow(const std::uint8_t* record)
{
    const le::ConstBytes r(record, 72);
    const auto day = [&](std::size_t o) { return le::I32(r, o); };
    const auto when = [&](std::size_t o) { return static_cast<double>(le::I32(r, o)) * 86400.0 + le::F64(r, o + 8); };
    if (day(16) == 0 || day(32) == 0 || day(56) == 0)
        return false;
    return when(56) > when(16) && when(56) < when(32);
}
