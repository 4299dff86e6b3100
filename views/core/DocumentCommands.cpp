/*
 * Carries out the WKT and XML exports, passes chart datum settings to the geodesy object, and
 * finds the help and the drivers manual. Both exports follow the same path: check that there is
 * something to export, check that the target may be written, write, then tell the user the
 * outcome. The checks show messages of their own, so a caller that gets false from them simply
 * stops. The document lookups share one search that takes a URL, an absolute path or a name in a
 * Help folder.
 */
#include "views/core/DocumentCommands.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <system_error>
#include <vector>

#include "document/TamsoraDoc.h"
#include "database/export/TemplateXmlExport.h"
#include "foundation/settings/ProductFolders.h"
#include "foundation/settings/ProjectSettings.h"
#include "foundation/settings/Registry.h"
#include "foundation/text/Log.h"
#include "foundation/text/StringFunctions.h"
#include "foundation/text/TextFormats.h"
#include "geodesy-lib/definitions/wkt/WktFormatter.h"
#include "platform/FileReplace.h"
#include "platform/Folders.h"
#include "platform/Prompt.h"
#include "platform/WriteGuard.h"
#include "resources/strings/StringTable.h"
#include "views/core/ViewStrings.h"

namespace fs = std::filesystem;

namespace Zel::Views {

namespace {

// Product and component select the program key. Locate and DriversManualLocation must open the
// same one, since the second tests a value that the first then reads again.
constexpr std::int32_t kProduct = 2;
constexpr std::int32_t kComponent = 1;
constexpr std::uint32_t kExportFolderKind = 512;
// Bits 4 to 15: a state of 0x10 counts as height settings, 0x0F does not.
constexpr std::uint32_t kChartDatumHeightBits = 0xFFF0;
// Turns a setting into a place to open. A file that is found nowhere still gets a location, with
// `exists` false, so the caller can name what was looked for.
DocumentLocation Locate(const char* settingName, const char* defaultName)
{
    std::string name;
    CZELRegistry programKey(kProduct, kComponent);
    programKey.ReadOrDefault(settingName, name, defaultName);
    // A value that is present but empty counts as unset too.
    if (name.empty())
        name = defaultName;
    DocumentLocation where;
    // Must come before the path tests, which would take a URL for a relative file name. `exists`
    // is set without contacting the address.
    if (name.find("://") != std::string::npos) {
        where.location = name;
        where.isUrl = true;
        where.exists = true;
        return where;
    }
    std::error_code ec;
    if (fs::path(name).is_absolute()) {
        where.location = name;
    } else {
        // The "Help" folder beside the program, else the installed one under share/ZEL.
        const fs::path program = Zel::ExecutablePath();
        where.location = GetHelpFilePath((program.parent_path() / name).string());
        // The installed copy is tried only when there is none beside the program, and it replaces
        // the location only if it is really there. Otherwise the path beside the program remains
        // as the one reported.
        if (!fs::is_regular_file(where.location, ec) && !Zel::InstallPrefix().empty()) {
            const std::string installed =
                GetHelpFilePath((fs::path(Zel::InstallPrefix()) / "share/ZEL" / name).string());
            if (fs::is_regular_file(installed, ec))
                where.location = installed;
        }
    }
    where.exists = fs::is_regular_file(where.location, ec);
    return where;
}

bool IsHtml(const fs::path& file)
{
    std::string extension = file.extension().string();
    for (char& c : extension)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return extension == ".html" || extension == ".htm";
}

// The HTML summary shipped in the folder of a driver catalogue file: its
// first HTML file by name, one naming the drivers first.
std::string CatalogueSummary()
{
    std::vector<std::string> catalogues;
    CollectDataFiles(catalogues, kDriverCatalogues, false);
    // Catalogues are tried in the order they were collected, and the first folder with an HTML
    // page decides. A folder that cannot be opened yields no pages, so the search moves on to the
    // next.
    for (const std::string& catalogue : catalogues) {
        std::error_code ec;
        std::vector<fs::path> pages;
        for (const auto& entry : fs::directory_iterator(fs::path(catalogue).parent_path(), ec))
            if (entry.is_regular_file(ec) && IsHtml(entry.path()))
                pages.push_back(entry.path());
        // The name decides only between two pages that both mention "driver" or both do not. So
        // "Drivers.htm" comes before "about.html", although it would sort later by letter.
        std::sort(pages.begin(), pages.end(), [](const fs::path& a, const fs::path& b) {
            auto namesDrivers = [](const fs::path& p) {
                std::string n = p.filename().string();
                for (char& c : n)
                    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
                return n.find("driver") != std::string::npos;
            };
            if (namesDrivers(a) != namesDrivers(b))
                return namesDrivers(a);
            return a.filename() < b.filename();
        });
        if (!pages.empty())
            return pages.front().string();
    }
    return {};
}

}  // namespace

// Without a geodesy object there is no state to look at, and the answer is false.
bool ChartDatumHasHeightState(const DocumentContext& surroundings)
{
    const auto& geodesy = surroundings.Host().geodesy;
    return geodesy && (geodesy->ChartDatumState() & kChartDatumHeightBits) != 0;
}

// The flag is kept in the document even when there is no geodesy object yet; an existing one is
// told at once, so both hold the same value.
void TellChartDatumGnss(CTamsoraDoc& doc, bool hasGnss)
{
    doc.useAlternateDatum = hasGnss;
    if (const auto& geodesy = doc.Host().geodesy)
        geodesy->SetUseAlternateDatum(hasGnss);
}

// The name comes from the database, then the title, then "Untitled". Without an export folder,
// "/data/a.db" gives "/data/a.wkt". A template with neither folder nor database gives a bare file
// name, which is relative to the current folder.
std::string DefaultWktExportPath(const TemplateModel& model)
{
    std::string folder;
    if (model.projectSettings)
        folder = model.projectSettings->GetFolderPath(kExportFolderKind, false);
    if (folder.empty() && !model.databasePath.empty())
        folder = fs::path(model.databasePath).parent_path().string();
    std::string name = fs::path(model.databasePath).stem().string();
    if (name.empty())
        name = fs::path(model.state.title).stem().string();
    if (name.empty())
        name = "Untitled";
    return folder.empty() ? name + ".wkt" : (fs::path(folder) / (name + ".wkt")).string();
}

// Each call uses a formatter of its own, so no state carries over from one text to the next.
std::string LayoutWkt(const std::string& wkt)
{
    Zel::geo2::wkt::wkt_formatter formatter;
    formatter.initialize();
    return formatter.format(wkt);
}

std::string WktExportText(const GeodesySession& session)
{
    const std::string text = session.GeodeticWktText();
    return session.settings.options.exportWktFormatted ? LayoutWkt(text) : text;
}

// Text of nothing but white space counts as undefined, as it would produce a blank file.
bool CanExportWkt(const GeodesySession& session)
{
    if (TrimWhiteSpace(session.GeodeticWktText()).empty()) {
        Zel::ShowMessage("The geodetic configuration is not defined: there is no WKT to export.\nNo file was written.",
                         "Tamsora", Zel::MB_OK | Zel::MB_ICONWARNING);
        return false;
    }
    return true;
}

bool MayExportTo(const TemplateModel& model, const std::string& path)
{
    // The document's own file, also before it marked it as open.
    std::error_code ec;
    // equivalent compares the files themselves, so a link or another spelling of the path is
    // caught as well. For a target that does not exist yet it returns false through `ec` instead
    // of throwing, and the check below decides.
    if (!model.databasePath.empty() && fs::equivalent(path, model.databasePath, ec)) {
        Zel::ShowMessage(Zel::InUseText(path, Zel::kThisProgram) + "\nNo file was written.", "Tamsora",
                         Zel::MB_OK | Zel::MB_ICONERROR);
        return false;
    }
    return Zel::MayWriteChosenFile(path);
}

bool ExportWkt(const GeodesySession& session, const std::string& path)
{
    // The content check comes first, so an undefined configuration is reported before anything is
    // said about the target.
    if (!CanExportWkt(session) || !MayExportTo(session, path))
        return false;
    const std::string text = WktExportText(session);
    // Only file errors are caught and turned into a message here; other exceptions reach the
    // caller.
    try {
        Zel::ReplaceFileContent(path, text);
    } catch (const Zel::FileException& e) {
        ZLog::LogMessage(ZLog::Error, "%s", e.what());
        // The reason is appended after formatting, so a percent sign in it is not taken for a
        // placeholder.
        Zel::ShowMessage(FormatString(ViewString(kStrWktExportFailed).c_str(), path.c_str()) + "\n\n" + e.what(),
                         "Tamsora", Zel::MB_OK | Zel::MB_ICONERROR);
        return false;
    }
    Zel::ShowMessage(FormatString(ViewString(kStrWktExported).c_str(), path.c_str()), "Tamsora",
                     Zel::MB_OK | Zel::MB_ICONINFORMATION);
    return true;
}

// The export works from the saved database file, not from the document in memory. That is why
// unsaved changes are dealt with first, and why answering No exports the last saved state.
bool ExportXml(CTamsoraDoc& doc, const ExportTargetChooser& chooseTarget)
{
    constexpr std::int32_t kStrLocked = 42651;
    constexpr std::int32_t kStrSaveSettings = 2272;
    constexpr std::int32_t kStrXmlExportFailed = 42287;
    if (doc.IsModified()) {
        if (doc.state.readOnly) {
            Zel::ShowMessage(Zel::Strings::GetString(kStrLocked), "Tamsora", Zel::MB_OK | Zel::MB_ICONINFORMATION);
        } else {
            // The third button, Cancel, is the default, so pressing Enter by reflex neither saves
            // nor exports.
            const int answer = Zel::ShowMessage(Zel::Strings::GetString(kStrSaveSettings), "Tamsora",
                                                Zel::MB_YESNOCANCEL | Zel::MB_ICONWARNING | Zel::MB_DEFBUTTON3);
            if (answer == Zel::IDCANCEL)
                return false;
            // A failed save has been reported already; the export would miss the changes.
            if (answer == Zel::IDYES && !doc.Save())
                return false;
        }
    }
    Zel::TemplateXml::ExportParameters parameters;
    parameters.options = 1;
    // Taken after the save, because saving a new template is what gives it a path.
    parameters.database = doc.databasePath;
    // Reached with an empty path when a new template was not saved, for instance after the answer
    // No.
    if (doc.databasePath.empty()) {
        Zel::ShowMessage("The template has not been saved yet: the XML export reads the saved template.\n"
                         "No file was written.",
                         "Tamsora", Zel::MB_OK | Zel::MB_ICONWARNING);
        return false;
    }
    // Calling an empty std::function would throw, so a missing chooser is treated like Cancel.
    const std::optional<std::string> target =
        chooseTarget ? chooseTarget(Zel::TemplateXml::XmlPathFor(doc.databasePath)) : std::nullopt;
    // The order matters: the target may be dereferenced only once it is known to hold a path.
    if (!target || !MayExportTo(doc, *target))
        return false;
    parameters.target = *target;
    // Success needs both the return value and a zero error code; either one alone leads to the
    // failure message with the text from `parameters`.
    if (Zel::TemplateXml::Export(parameters) && parameters.errorCode == 0) {
        Zel::ShowMessage("Exported the template's settings to:\n\n" + *target, "Tamsora",
                         Zel::MB_OK | Zel::MB_ICONINFORMATION);
        return true;
    }
    Zel::ShowMessage(FormatString(Zel::Strings::GetString(kStrXmlExportFailed).c_str(), parameters.errorText.c_str()),
                     "Tamsora", Zel::MB_OK | Zel::MB_ICONWARNING);
    return false;
}

DocumentLocation DriversManualLocation()
{
    // A manual named in the settings wins; otherwise the catalogue's own summary.
    std::string setting;
    CZELRegistry programKey(kProduct, kComponent);
    // Only a missing or empty setting lets the catalogue's summary in. With a setting, Locate
    // reads it again and resolves it, and the default name passed below matters only when no
    // summary was found either.
    if (!programKey.Read("Drivers Manual", setting) || setting.empty()) {
        const std::string summary = CatalogueSummary();
        if (!summary.empty())
            return {summary, false, true};
    }
    return Locate("Drivers Manual", "Drivers-and-Interfacing.chm");
}
DocumentLocation HelpLocation() { return Locate("Help File", "tamsora.html"); }

}  // namespace Zel::Views
