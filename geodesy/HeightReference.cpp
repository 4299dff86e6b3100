/*
 * Fills, copies, compares and names height reference records, the byte images that hold a geoid
 * model, a level model and an offset. Functions that take an image check its size first and, where
 * single fields matter, read it into a Reference. File names, file datums and accuracies come from
 * the catalogue passed in; one shared catalogue can be installed behind a mutex. When a record is
 * filled, ids are normalised and datums resolved before accuracy and files are derived, because
 * the later steps need the settled ids.
 */
#include "geodesy/HeightReference.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <mutex>
#include <vector>

#include "database/codesets/Conversions.h"
#include "foundation/xml/GeoidModelTable.h"
#include "geodesy/FileLocation.h"

using Reference = Zel::geo2::codecs::HeightReferenceRecord;

namespace {

// Serves while no catalogue is installed. It names no file and gives no negative datum, so
// HeightReferenceCheckFlags raises no flag with it.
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
    // Gives the datum id when the whole text is a number, else a negative code: "7" gives 7,
    // "wgs84" and an empty text give -2, "ETRS89" gives -3.
    std::int32_t FileDatum(std::int32_t id) const override
    {
        const std::string text = Column(id, GeoidModelTable::kFileDatum);
        if (text.empty())
            return -2;
        char* end = nullptr;
        const long value = std::strtol(text.c_str(), &end, 10);
        // Trailing characters, even a blank, make the text count as a name.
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
    // An id without a file gives false and an empty message; the search result is passed on as the
    // message only for a named file that was not located.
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

// The two ranges leave out the ids without a model file: 0 for none, 1 for an offset and 1000 for
// no level model.
bool InGeoidRange(std::int32_t id) { return id >= 2 && id <= 998; }
bool InLevelRange(std::int32_t id) { return id >= 1001 && id <= 1998; }

bool IsWhole(std::span<const std::uint8_t> record) { return record.size() >= Reference::kSize; }

}  // namespace

// The empty catalogue takes the place of a null pointer, so callers need no test.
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

// A positive id loses its upper 16 bits, where a packed code keeps the level model: 65601538
// (level 1001, geoid 2) gives 2. Zero and negative ids pass unchanged.
std::int32_t NormaliseModelId(std::int32_t id) { return id <= 0 ? id : (id & 0xFFFF); }

std::int32_t NormaliseHeightModelIds(std::int32_t geoidId, std::int32_t& levelId, double& offset)
{
    // Without a geoid model neither a level model nor an offset applies, so both are reset in the
    // caller's variables.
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
        // With reference datum 5, id 0 puts both files on datum 5; id -3 with reference datum 0
        // gives 3.
        geoidDatum = levelDatum = std::abs(geoidId + referenceDatum);
        levelId = 1000;
        offset = 0.0;
        return geoidId;
    }
    // Model 1 is an offset without a file, so it stays on the reference datum; a level model above
    // 1000 still brings its own.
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
    // The two accuracies combine as the root of their squares: 0.03 and 0.04 give 0.05. Lower ids
    // are raised to 0 and 1000, the entries for no model.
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
    if (!IsWhole(record))
        return false;
    Reference r;
    r.datum = referenceDatum;
    r.geoidModel = NormaliseModelId(geoidId);
    r.levelModel = NormaliseModelId(levelId);
    r.geoidFileDatum = r.levelFileDatum = referenceDatum;
    r.offset = offset;
    // Has to run before accuracy and files are looked up, because it may change the level model
    // and the offset: geoid 0 with level 1002 and offset 0.4 ends as level 1000 and offset 0.
    ResolveHeightModelDatums(r.geoidModel, r.geoidFileDatum, r.levelModel, r.levelFileDatum, r.offset, referenceDatum,
                             catalogue);
    r.accuracy = accuracy > 0.0 ? accuracy : DefaultModelAccuracy(r.geoidModel, r.levelModel, catalogue);
    r.geoidFile = GeoidFileForTemplate(geoidFile.empty() ? catalogue.File(r.geoidModel) : geoidFile, nullptr);
    r.levelFile = GeoidFileForTemplate(levelFile.empty() ? catalogue.File(r.levelModel) : levelFile, nullptr);
    // Clears bytes that no field covers, so that a byte comparison of whole records does not
    // depend on what the buffer held before.
    std::fill_n(record.begin(), Reference::kSize, std::uint8_t{0});
    r.WriteTo(record);
    return true;
}

bool CopyHeightReferenceRecord(std::span<const std::uint8_t> source, std::span<std::uint8_t> target, bool geoidPart,
                               bool levelPart, bool offsetPart)
{
    if (!IsWhole(source) || !IsWhole(target))
        return false;
    // A full copy takes the bytes as they are, including datum and accuracy; the path below
    // changes only the chosen parts and keeps the rest of the target.
    if (geoidPart && levelPart && offsetPart) {
        std::copy_n(source.begin(), Reference::kSize, target.begin());
        return true;
    }
    const Reference from = Reference::Read(source);
    Reference to = Reference::Read(target);
    if (geoidPart)
        to.TakeGeoidPart(from);
    if (levelPart)
        to.TakeLevelPart(from);
    if (offsetPart)
        to.offset = from.offset;
    to.WriteTo(target);
    return true;
}

bool CompareHeightReferenceRecords(std::span<const std::uint8_t> a, std::span<const std::uint8_t> b, bool geoidPart,
                                   bool levelPart, bool offsetPart)
{
    if (!IsWhole(a) || !IsWhole(b))
        return false;
    // With all parts chosen the raw bytes decide, so a different datum or accuracy counts too.
    // With fewer, only the chosen parts count, and with none two whole records compare equal.
    if (geoidPart && levelPart && offsetPart)
        return std::equal(a.begin(), a.begin() + Reference::kSize, b.begin());
    const Reference ra = Reference::Read(a), rb = Reference::Read(b);
    return (!geoidPart || ra.SameGeoidPart(rb)) && (!levelPart || ra.SameLevelPart(rb)) &&
           (!offsetPart || ra.offset == rb.offset);
}

bool HeightReferenceUsesModels(std::span<const std::uint8_t> record)
{
    if (!IsWhole(record))
        return false;
    const Reference r = Reference::Read(record);
    // The offset has a tolerance here: 0.0005 counts as none, 0.002 as a model in use.
    return InGeoidRange(r.geoidModel) || InLevelRange(r.levelModel) || std::fabs(r.offset) > 0.001;
}

HeightReferenceModels HeightReferenceModelsOf(const Reference& record, const IHeightModelCatalogue& catalogue)
{
    HeightReferenceModels models;
    models.referenceDatum = record.datum;
    models.geoidId = NormaliseModelId(record.geoidModel);
    models.levelId = NormaliseModelId(record.levelModel);
    // A file name stored in the record wins over the catalogue's.
    models.geoidFile = record.geoidFile.empty() ? catalogue.File(models.geoidId) : record.geoidFile;
    models.levelFile = record.levelFile.empty() ? catalogue.File(models.levelId) : record.levelFile;
    models.offset = record.offset;
    return models;
}

// On false the caller's models are left as they were.
bool ReadHeightReferenceModels(std::span<const std::uint8_t> record, const IHeightModelCatalogue& catalogue,
                               HeightReferenceModels& models)
{
    if (!IsWhole(record))
        return false;
    models = HeightReferenceModelsOf(Reference::Read(record), catalogue);
    return true;
}

std::uint32_t HeightReferenceCheckFlags(std::span<const std::uint8_t> record, const IHeightModelCatalogue& catalogue)
{
    if (!HeightReferenceUsesModels(record))
        return 0;
    std::uint32_t flags = 0;
    // Any negative file datum, -2 or -3 alike, asks for WGS84. A missing file is flagged only if
    // the catalogue names one for the id.
    const auto check = [&](std::int32_t id, std::uint32_t missing) {
        if (catalogue.FileDatum(id) < 0)
            flags |= kHeightReferenceNeedsWgs84;
        std::string message;
        if (!catalogue.File(id).empty() && !catalogue.FileIsValid(id, message))
            flags |= missing;
    };
    // A record with only an offset gets this far but matches neither range, so its flags stay 0.
    const Reference r = Reference::Read(record);
    if (InGeoidRange(r.geoidModel))
        check(r.geoidModel, kHeightReferenceGeoidFileMissing);
    if (InLevelRange(r.levelModel))
        check(r.levelModel, kHeightReferenceLevelFileMissing);
    return flags;
}

std::string GetGeoidModelName(std::int32_t id, bool datumName, const IHeightModelCatalogue& catalogue)
{
    return datumName ? catalogue.DatumName(id) : catalogue.ShortName(id);
}

std::string GetModelCodeName(std::int32_t packedCode, bool datumName, const IHeightModelCatalogue& catalogue)
{
    // Splits the packed code: 65601538 is level 1001 and geoid 2. A negative code is a geoid value
    // on its own and is not split, since its sign bits would read as a level.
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
    // The level model goes before the geoid model, as in GetModelCodeName; a record that is too
    // short reads as Survey Datum.
    if (IsWhole(record)) {
        const Reference r = Reference::Read(record);
        if (r.levelModel > 1000)
            return catalogue.DatumName(r.levelModel);
        if (r.geoidModel > 0)
            return catalogue.DatumName(r.geoidModel);
    }
    return "Survey Datum";
}

std::string GetSetupGeoidModelText(std::span<const std::uint8_t> record, const IHeightModelCatalogue& catalogue)
{
    return catalogue.DatumName(IsWhole(record) ? Reference::Read(record).geoidModel : 0);
}

std::string GetSetupLevelModelText(std::span<const std::uint8_t> record, const IHeightModelCatalogue& catalogue)
{
    // Id 1000 stands for no level model, so a record that is too short gets the catalogue's text
    // for that.
    return catalogue.DatumName(IsWhole(record) ? Reference::Read(record).levelModel : 1000);
}
