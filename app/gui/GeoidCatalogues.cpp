#include "app/gui/GeoidCatalogues.h"

#include <QCoreApplication>

#include <algorithm>
#include <filesystem>
#include <mutex>
#include <system_error>

#include "database/codecs/GeodeticRecords.h"
#include "document/TemplateModel.h"
#include "geodesy-lib/definitions/wkt/GeoidModelCatalogue.h"
#include "geodesy/ShiftCatalogue.h"
#include "geodesy/ShiftMethods.h"
#include "heights/geoid/GeoidFiles.h"
#include "heights/geoid/GeoidInfo.h"
#include "heights/geoid/GeoidList.h"
#include "heights/geoid/GeoidPlugins.h"
#include "heights/geoid/GeoidVocabulary.h"
#include "platform/Prompt.h"

namespace Zel::App {

namespace {

// The model's file located as the geoid list does: catalogue models in the
// data folders, picked files (900, 1900) in the project's geoid folders.
bool LocateModelFile(std::int32_t id, std::string& file)
{
    const CGeoidInfo info(id);
    // The template's own name stays when nothing is found, so that the missing file is named.
    const std::string asked = file;
    if (file.empty())
        file = info.GeoidFile;
    if (file.empty())
        return false;
    const GeoidModelFolders folders = DefaultGeoidModelFolders();
    if (!info.ResolveModelFile(file, &folders)) {
        if (file.empty() || info.GeoidFile.empty())
            file = asked.empty() ? file : asked;
        return false;
    }
    // The data folders give back the bare name of a file found nowhere.
    const bool plugin = info.CalcOption == GeoidCodes::kMethodDll || (info.FileOption >= 1 && info.FileOption <= 3);
    if (plugin)
        return !GeoidPluginPath(file).empty();
    std::error_code ec;
    return std::filesystem::is_regular_file(file, ec);
}

// Catalogue entries the lists could not take are said once each, after the list is
// shown (a message while a list is filled would interrupt it).
void SayCatalogueProblems()
{
    const std::vector<std::string> problems = Zel::geo2::wkt::take_geoid_catalogue_problems();
    if (problems.empty())
        return;
    std::string text = "Geoid model catalogue entries that cannot be used:\n";
    for (const std::string& p : problems)
        text += "\n" + p;
    text += "\n\nThe other models are listed.";
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [text] { Zel::ShowMessage(text, "Tamsora", Zel::MB_OK | Zel::MB_ICONWARNING); },
        Qt::QueuedConnection);
}

}  // namespace

std::string GeoidListCatalogueTexts::GeoidModelName(std::int32_t modelId, bool datumName) const
{
    if (modelId < 0)
        return {};
    // A model the catalogue does not hold (its entry missing or damaged) is said as such,
    // not shown as the horizontal datum; the template keeps its code.
    if (std::string unheld = UnheldGeoidModelName(modelId); !unheld.empty())
        return unheld;
    return datumName ? GetGeoidModelDatumName(modelId) : GetGeoidModelShortName(modelId);
}

ComboList GeoidListCatalogueTexts::GeoidModels(std::int32_t firstId, int listOption, bool datumName) const
{
    GeoidComboEntries box;
    const int onlyId = listOption > 1 ? listOption : -1;
    if (firstId >= 1000)
        FillLevelModelCombo(&box, firstId, onlyId, true, datumName);
    else
        FillGeoidModelCombo(&box, firstId, onlyId, true, datumName);
    SayCatalogueProblems();
    ComboList list;
    for (const GeoidComboEntry& e : box)
        if (e.data >= 0)  // the list's own "none" entry: the document adds its own
            list.push_back({e.text, e.data});
    return list;
}

bool GeoidListCatalogueTexts::GeoidModelFileIsValid(std::int32_t modelId, std::string& fileName) const
{
    return LocateModelFile(modelId, fileName);
}

int GeoidListCatalogueTexts::GeoidModelFileDatum(std::int32_t modelId) const
{
    if (modelId < 0)
        return 0;
    const std::int32_t datum = CGeoidInfo(modelId).FileDatum;
    if (IsWgs84FileDatum(datum, true))
        return 2;
    if (IsContinentalFileDatum(datum, true))
        return 1;
    return 0;
}

std::string GeoidListHeightModels::File(std::int32_t id) const
{
    return id < 0 ? std::string() : CGeoidInfo(id).GeoidFile;
}

std::int32_t GeoidListHeightModels::FileDatum(std::int32_t id) const { return id < 0 ? 0 : CGeoidInfo(id).FileDatum; }

double GeoidListHeightModels::Accuracy(std::int32_t id) const { return id < 0 ? 0.0 : GetGeoidModelStDev(id); }

std::string GeoidListHeightModels::DatumName(std::int32_t id) const
{
    return id < 0 ? std::string() : GetGeoidModelDatumName(id);
}

std::string GeoidListHeightModels::ShortName(std::int32_t id) const
{
    return id < 0 ? std::string() : GetGeoidModelShortName(id);
}

bool GeoidListHeightModels::FileIsValid(std::int32_t id, std::string& message) const
{
    message.clear();
    std::string file;
    if (LocateModelFile(id, file))
        return true;
    message = file;  // the name looked for
    return false;
}

std::string GeoidListCatalogueTexts::ShiftModelAnnotation(const std::uint8_t* shift) const
{
    if (!shift)
        return {};
    using Zel::geo2::codecs::DatumShiftRecord;
    const DatumShiftRecord r = DatumShiftRecord::Read(std::span<const std::uint8_t>(shift, DatumShiftRecord::kSize));
    if (r.option <= 0 || !IsCommonShiftMethod(r.method))
        return {};
    static std::mutex mutex;
    static CShiftList shifts;
    static bool loaded = false;
    const std::lock_guard lock(mutex);
    if (!loaded) {
        shifts.Load();  // none read: no names
        loaded = true;
    }
    const CShiftInfo* e = shifts.FindShiftInfo(r.option);
    return e && e->hasParameters ? ShiftDisplayName(*e) : std::string();
}

void InstallGeoidCatalogues(TemplateModel& doc)
{
    static const GeoidListCatalogueTexts texts;
    doc.SetGeodeticCatalogueTexts(&texts);
    SetHeightModelCatalogue(std::make_shared<GeoidListHeightModels>());
}

}  // namespace Zel::App
