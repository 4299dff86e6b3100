#include "geodesy/HeightReference.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <mutex>
#include <vector>

#include "database/file/LittleEndian.h"
#include "database/items/Conversions.h"
#include "foundation/xml/GeoidModelTable.h"
#include "geodesy/FileLocation.h"

namespace le = Zel::le;
namespace F = HeightReferenceField;

namespace {

class EmptyCatalogue final : public IHeightModelCatalogue {
public:
    std::string File(std::int32_t) const override { return {}; }
    std::int32_t FileDatum(std::int32_t) const override { return 0; }
    double Accuracy(std::int32_t) const override { return 0.0; }
    std::string DatumName(std::int32_t) const override { return {}; }
    std::string ShortName(std::int32_t) const override { return {}; }
    bool FileIsValid(std::int32_t, std::string& message) const override
    {
        message.clear();
        return false;
    }
};

std::string Upper(std::string s)
{
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return s;
}

class TableCatalogue final : public IHeightModelCatalogue {
public:
    explicit TableCatalogue(const std::filesystem::path& path) : m_table(path) {}

    std::string File(std::int32_t id) const override { return Column(id, GeoidModelTable::kGeoidFile); }
    std::int32_t FileDatum(std::int32_t id) const override
    {
        const std::string text = Column(id, GeoidModelTable::kFileDatum);
        if (text.empty())
            return -2;
        char* end = nullptr;
        const long value = std::strtol(text.c_str(), &end, 10);
        if (end && *end == '\0')
            return static_cast<std::int32_t>(value);
        const std::string name = Upper(text);
        if (name.rfind("WGS", 0) == 0 || name.rfind("ITRF", 0) == 0)
            return -2;
        return -3;  // a continental datum (ETRS89, NAD83, ...)
    }
    double Accuracy(std::int32_t id) const override
    {
        const std::string text = Column(id, GeoidModelTable::kStDev);
        const double value = std::strtod(text.c_str(), nullptr);
        return std::isfinite(value) && value > 0.0 ? value : 0.0;
    }
    std::string DatumName(std::int32_t id) const override { return Column(id, GeoidModelTable::kDatumName); }
    std::string ShortName(std::int32_t id) const override { return Column(id, GeoidModelTable::kGeoidName); }
    bool FileIsValid(std::int32_t id, std::string& message) const override
    {
        message.clear();
        const std::string file = File(id);
        if (file.empty())
            return false;
        std::string tried;
        if (!LocateGeoidFileInProject(file, &tried, nullptr).empty())
            return true;
        message = tried;
        return false;
    }

private:
    std::string Column(std::int32_t id, std::int32_t column) const
    {
        for (const GeoidModelRow& row : m_table.Rows())
            if (row.GetId() == id)
                return row.Get(column);
        return {};
    }
    GeoidModelTable m_table;
};

std::mutex g_catalogueMutex;
std::shared_ptr<const IHeightModelCatalogue> g_catalogue;

bool InGeoidRange(std::int32_t id) { return id >= 2 && id <= 998; }
bool InLevelRange(std::int32_t id) { return id >= 1001 && id <= 1998; }

void CopyBytes(std::span<const std::uint8_t> from, std::span<std::uint8_t> to, std::size_t at, std::size_t count)
{
    std::copy_n(from.begin() + static_cast<std::ptrdiff_t>(at), count, to.begin() + static_cast<std::ptrdiff_t>(at));
}

bool SameBytes(std::span<const std::uint8_t> a, std::span<const std::uint8_t> b, std::size_t at, std::size_t count)
{
    return std::equal(a.begin() + static_cast<std::ptrdiff_t>(at), a.begin() + static_cast<std::ptrdiff_t>(at + count),
                      b.begin() + static_cast<std::ptrdiff_t>(at));
}

// The parts of a record: geoid (datum, id, file), level (datum, id, file), offset.
constexpr std::size_t kGeoidPartBytes = F::kLevelDatum - F::kGeoidDatum;
constexpr std::size_t kLevelPartBytes = F::kOffset - F::kLevelDatum;

} // namespace

std::shared_ptr<const IHeightModelCatalogue> LoadHeightModelCatalogue(const std::filesystem::path& path)
{
    return std::make_shared<TableCatalogue>(path);
}

const IHeightModelCatalogue& HeightModelCatalogue()
{
    static const EmptyCatalogue empty;
    std::lock_guard lock(g_catalogueMutex);
    return g_catalogue ? *g_catalogue : static_cast<const IHeightModelCatalogue&>(empty);
}

void SetHeightModelCatalogue(std::shared_ptr<const IHeightModelCatalogue> catalogue)
{
    std::lock_guard lock(g_catalogueMutex);
    g_catalogue = std::move(catalogue);
}

std::int32_t NormaliseModelId(std::int32_t id) { return id <= 0 ? id : (id & 0xFFFF); }

std::int32_t NormaliseHeightModelIds(std::int32_t geoidId, std::int32_t& levelId, double& offset)
{
    if (geoidId <= 0) {
        levelId = 1000;
        offset = 0.0;
    }
    if (levelId < 1001)
        levelId = 1000;
    return PackModelCodes(geoidId, levelId);
}

std::int32_t ResolveHeightModelDatums(std::int32_t geoidId, std::int32_t& geoidDatum, std::int32_t& levelId,
                                      std::int32_t& levelDatum, double& offset, std::int32_t referenceDatum,
                                      const IHeightModelCatalogue& catalogue)
{
    if (geoidId <= 0) {
        geoidDatum = levelDatum = std::abs(geoidId + referenceDatum);
        levelId = 1000;
        offset = 0.0;
        return geoidId;
    }
    if (geoidId == 1) {
        geoidDatum = referenceDatum;
        levelDatum = levelId > 1000 ? catalogue.FileDatum(levelId) : referenceDatum;
    } else {
        geoidDatum = catalogue.FileDatum(geoidId);
        levelDatum = catalogue.FileDatum(levelId);
    }
    return PackModelCodes(geoidId, levelId);
}

double DefaultModelAccuracy(std::int32_t geoidId, std::int32_t levelId, const IHeightModelCatalogue& catalogue)
{
    const double g = catalogue.Accuracy(std::max(geoidId, 0));
    const double l = catalogue.Accuracy(std::max(levelId, 1000));
    return std::sqrt(g * g + l * l);
}

std::int32_t GetModelFileDatum(std::int32_t id, const IHeightModelCatalogue& catalogue)
{
    return catalogue.FileDatum(id);
}

bool GeoidModelFileIsValid(std::int32_t id, std::string& message, const IHeightModelCatalogue& catalogue)
{
    return catalogue.FileIsValid(id, message);
}

bool FillHeightReferenceRecord(std::span<std::uint8_t> record, std::int32_t referenceDatum, std::int32_t geoidId,
                               const std::string& geoidFile, std::int32_t levelId, const std::string& levelFile,
                               double offset, double accuracy, const IHeightModelCatalogue& catalogue)
{
    if (record.size() < F::kSize)
        return false;
    std::fill(record.begin() + 8, record.begin() + F::kSize, std::uint8_t{0});
    geoidId = NormaliseModelId(geoidId);
    levelId = NormaliseModelId(levelId);
    std::int32_t geoidDatum = referenceDatum, levelDatum = referenceDatum;
    ResolveHeightModelDatums(geoidId, geoidDatum, levelId, levelDatum, offset, referenceDatum, catalogue);
    le::SetI32(record, F::kReferenceDatum, referenceDatum);
    le::SetI32(record, F::kGeoidDatum, geoidDatum);
    le::SetI32(record, F::kLevelDatum, levelDatum);
    le::SetI32(record, F::kGeoidId, geoidId);
    le::SetI32(record, F::kLevelId, levelId);
    le::SetF64(record, F::kOffset, offset);
    le::SetF64(record, F::kAccuracy, accuracy > 0.0 ? accuracy : DefaultModelAccuracy(geoidId, levelId, catalogue));
    const std::string gf = geoidFile.empty() ? catalogue.File(geoidId) : geoidFile;
    const std::string lf = levelFile.empty() ? catalogue.File(levelId) : levelFile;
    le::SetRawText(record, F::kGeoidFile, F::kFileCapacity, gf.substr(0, F::kFileCapacity));
    le::SetRawText(record, F::kLevelFile, F::kFileCapacity, lf.substr(0, F::kFileCapacity));
    return true;
}

bool CopyHeightReferenceRecord(std::span<const std::uint8_t> source, std::span<std::uint8_t> target, bool geoidPart,
                               bool levelPart, bool offsetPart)
{
    if (source.size() < F::kSize || target.size() < F::kSize)
        return false;
    if (geoidPart && levelPart && offsetPart) {
        CopyBytes(source, target, 0, F::kSize);
        return true;
    }
    if (geoidPart)
        CopyBytes(source, target, F::kGeoidDatum, kGeoidPartBytes);
    if (levelPart)
        CopyBytes(source, target, F::kLevelDatum, kLevelPartBytes);
    if (offsetPart)
        CopyBytes(source, target, F::kOffset, 8);
    return true;
}

bool CompareHeightReferenceRecords(std::span<const std::uint8_t> a, std::span<const std::uint8_t> b, bool geoidPart,
                                   bool levelPart, bool offsetPart)
{
    if (a.size() < F::kSize || b.size() < F::kSize)
        return false;
    if (geoidPart && levelPart && offsetPart)
        return SameBytes(a, b, 0, F::kSize);
    if (geoidPart && !SameBytes(a, b, F::kGeoidDatum, kGeoidPartBytes))
        return false;
    if (levelPart && !SameBytes(a, b, F::kLevelDatum, kLevelPartBytes))
        return false;
    if (offsetPart && !SameBytes(a, b, F::kOffset, 8))
        return false;
    return true;
}

bool HeightReferenceUsesModels(std::span<const std::uint8_t> record)
{
    if (record.size() < F::kSize)
        return false;
    return InGeoidRange(le::I32(record, F::kGeoidId)) || InLevelRange(le::I32(record, F::kLevelId)) ||
           std::fabs(le::F64(record, F::kOffset)) > 0.001;
}

bool ReadHeightReferenceModels(std::span<const std::uint8_t> record, const IHeightModelCatalogue& catalogue,
                               HeightReferenceModels& models)
{
    if (record.size() < F::kSize)
        return false;
    models.referenceDatum = le::I32(record, F::kReferenceDatum);
    models.geoidId = NormaliseModelId(le::I32(record, F::kGeoidId));
    models.levelId = NormaliseModelId(le::I32(record, F::kLevelId));
    models.geoidFile = le::RawText(record, F::kGeoidFile, F::kFileCapacity);
    models.levelFile = le::RawText(record, F::kLevelFile, F::kFileCapacity);
    if (models.geoidFile.empty())
        models.geoidFile = catalogue.File(models.geoidId);
    if (models.levelFile.empty())
        models.levelFile = catalogue.File(models.levelId);
    models.offset = le::F64(record, F::kOffset);
    return true;
}

std::uint32_t HeightReferenceCheckFlags(std::span<const std::uint8_t> record, const IHeightModelCatalogue& catalogue)
{
    if (!HeightReferenceUsesModels(record))
        return 0;
    std::uint32_t flags = 0;
    const auto check = [&](std::int32_t id, std::uint32_t missing) {
        if (catalogue.FileDatum(id) < 0)
            flags |= kHeightReferenceNeedsWgs84;
        std::string message;
        if (!catalogue.File(id).empty() && !catalogue.FileIsValid(id, message))
            flags |= missing;
    };
    if (const std::int32_t geoid = le::I32(record, F::kGeoidId); InGeoidRange(geoid))
        check(geoid, kHeightReferenceGeoidFileMissing);
    if (const std::int32_t level = le::I32(record, F::kLevelId); InLevelRange(level))
        check(level, kHeightReferenceLevelFileMissing);
    return flags;
}

std::string GetGeoidModelName(std::int32_t id, bool datumName, const IHeightModelCatalogue& catalogue)
{
    return datumName ? catalogue.DatumName(id) : catalogue.ShortName(id);
}

std::string GetModelCodeName(std::int32_t packedCode, bool datumName, const IHeightModelCatalogue& catalogue)
{
    const std::int32_t level = packedCode > 0 ? (packedCode >> 16) & 0xFFFF : 0;
    const std::int32_t geoid = packedCode > 0 ? packedCode & 0xFFFF : packedCode;
    if (level >= 1001)
        return GetGeoidModelName(level, datumName, catalogue);
    if (geoid >= 1)
        return GetGeoidModelName(geoid, datumName, catalogue);
    return "Survey Datum";
}

std::string GetSetupHeightModelName(std::span<const std::uint8_t> record, const IHeightModelCatalogue& catalogue)
{
    if (record.size() >= F::kSize) {
        if (const std::int32_t level = le::I32(record, F::kLevelId); level > 1000)
            return catalogue.DatumName(level);
        if (const std::int32_t geoid = le::I32(record, F::kGeoidId); geoid > 0)
            return catalogue.DatumName(geoid);
    }
    return "Survey Datum";
}

std::string GetSetupGeoidModelText(std::span<const std::uint8_t> record, const IHeightModelCatalogue& catalogue)
{
    return catalogue.DatumName(record.size() >= F::kSize ? le::I32(record, F::kGeoidId) : 0);
}

std::string GetSetupLevelModelText(std::span<const std::uint8_t> record, const IHeightModelCatalogue& catalogue)
{
    return catalogue.DatumName(record.size() >= F::kSize ? le::I32(record, F::kLevelId) : 1000);
}
