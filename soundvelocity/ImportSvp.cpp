/*
 * Reads a sound velocity file with a built-in format or a user layout, judges which quantities are
 * usable, and prepares the profile for use. FillFormatList has to run before a file is parsed,
 * because the selected row decides which reader is used. SelectEntry and SetFile then call
 * UpdateStatus, which parses the file, sets the status texts and builds the preview. m_profile
 * keeps the samples as read, in survey units, until Import has the user's consent and CleanUp
 * works on it in place.
 */
#include "soundvelocity/ImportSvp.h"

#include <algorithm>
#include <cmath>
#include <sys/stat.h>
#include <cstdarg>
#include <cstdio>
#include <filesystem>
#include <utility>

#include "soundvelocity/SeaWater.h"
#include "soundvelocity/ascii/LayoutFile.h"

namespace Zel::Svp {

namespace {

using Zel::Format::ASCII::CLayout;
using Zel::Format::ASCII::CLayoutFile;

std::string Format(const char* pattern, ...) __attribute__((format(printf, 1, 2)));
// The result is cut at 511 characters. Text of unknown length, such as the reason for a skipped
// line, is therefore appended to the result and not passed through here.
std::string Format(const char* pattern, ...)
{
    char buffer[512];
    va_list args;
    va_start(args, pattern);
    std::vsnprintf(buffer, sizeof buffer, pattern, args);
    va_end(args);
    return buffer;
}

// Modification time in seconds since 1970 with its fraction. A failed stat gives 0.0, the same
// value ParseFile takes to mean that no time is known.
double FileTime(const std::string& path)
{
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0)
        return 0.0;
    return static_cast<double>(info.st_mtim.tv_sec) + info.st_mtim.tv_nsec * 1e-9;
}

// A value of the status texts: fixed with `decimals` places, a huge one in exponent form.
std::string Number(double value, int decimals)
{
    // Keeps a damaged value from filling the label with digits: 1234567890123 becomes 1.23e+12,
    // while -3 with two places becomes -3.00. NaN fails the comparison and also takes the second
    // form.
    if (std::fabs(value) < 1e9)
        return Format("%.*f", decimals, value);
    return Format("%.3g", value);
}

// Metres of one unit by the profile's unit code; metres when none is stated.
double UnitMetres(int32_t code) { return code == 2 ? 0.3048 : 1.0; }

}  // namespace

// Only sets up the state: no format list is built and no file is read yet. A scale of zero or less
// is replaced by 1, since the scale is used as a divisor later.
CImportSvpModel::CImportSvpModel(const ImportSvpSettings& settings, std::string file, double latitude,
                                 double metresPerUnit, std::string userFormatsPath, IPrompt& prompt)
    : m_settings(settings),
      m_file(std::move(file)),
      m_latitude(latitude),
      m_metresPerUnit(metresPerUnit > 0.0 ? metresPerUnit : 1.0),
      m_userFormatsPath(std::move(userFormatsPath)),
      m_prompt(prompt),
      m_categories(SvpCategories())
{
    std::error_code error;
    // The error_code overload reports trouble as "does not exist" and does not throw. A missing
    // file is written with an empty list of layouts, so there is one to open and edit.
    if (!m_userFormatsPath.empty() && !std::filesystem::exists(m_userFormatsPath, error)) {
        std::vector<CLayout> none;
        CLayoutFile(none).Write(m_userFormatsPath);
    }
    // Format code 0 means "see the layout index". Together with index -1 nothing is chosen at all,
    // and format 1 is taken.
    m_currentFormat = (settings.formatCode == 0 && settings.userLayoutIndex == -1) ? 1 : settings.formatCode;
    m_currentUserLayout = settings.userLayoutIndex;
}

Zel::Format::ASCII::CCategoryContainer CImportSvpModel::SvpCategories()
{
    using namespace Zel::Format::ASCII;
    CCategoryContainer c;
    c.SetCategory(SvpCategoryDate, {Date, "Date"});
    c.SetCategory(SvpCategoryTime, {Time, "Time"});
    const char* names[] = {"Depth", "Velocity", "Temperature", "Salinity", "Conductivity", "Density", "Pressure"};
    // Relies on the seven category ids being consecutive from SvpCategoryDepth, in the order of
    // `names`; a change to one needs the same change to the other.
    for (int i = 0; i < 7; ++i)
        c.SetCategory(SvpCategoryDepth + i, {Real, names[i]});
    return c;
}

// A key missing from the store leaves the setting as it was, so the values given to the
// constructor serve as defaults.
void CImportSvpModel::LoadSettings(ISettingsProvider& store)
{
    auto flag = [&store](const char* name, bool& value) {
        int32_t v = 0;
        if (store.Read(name, v))
            value = v != 0;
    };
    flag("Use Depth Interval", m_settings.useDepthInterval);
    store.Read("Depth Interval", m_settings.depthInterval);
    flag("Convert Pressure To Depth", m_settings.convertPressureToDepth);
    flag("Apply Pressure Offset", m_settings.applyPressureOffset);
    store.Read("Pressure Offset", m_settings.pressureOffset);
    flag("Recalculate Density", m_settings.recalculateDensity);
    flag("Reject Duplicate Depths", m_settings.rejectDuplicateDepths);
    flag("Enable filter down or up cast", m_settings.filterCast);
    // The cast goes through a bool, so any stored value other than 0 comes out as 1.
    bool upcast = m_settings.cast != 0;
    flag("Filter down or up cast", upcast);
    m_settings.cast = upcast ? 1 : 0;
}

// The key names must match those in LoadSettings letter for letter, or an option is silently lost
// between runs. The chosen format and the folder are not written here.
void CImportSvpModel::SaveSettings(ISettingsProvider& store) const
{
    store.Write("Use Depth Interval", static_cast<int32_t>(m_settings.useDepthInterval));
    store.Write("Depth Interval", m_settings.depthInterval);
    store.Write("Convert Pressure To Depth", static_cast<int32_t>(m_settings.convertPressureToDepth));
    store.Write("Apply Pressure Offset", static_cast<int32_t>(m_settings.applyPressureOffset));
    store.Write("Pressure Offset", m_settings.pressureOffset);
    store.Write("Recalculate Density", static_cast<int32_t>(m_settings.recalculateDensity));
    store.Write("Reject Duplicate Depths", static_cast<int32_t>(m_settings.rejectDuplicateDepths));
    store.Write("Enable filter down or up cast", static_cast<int32_t>(m_settings.filterCast));
    store.Write("Filter down or up cast", static_cast<int32_t>(m_settings.cast));
}

void CImportSvpModel::LoadUserDefinedFormats()
{
    // Cleared first, so that layouts from an earlier read do not survive when there is no path.
    m_layouts.clear();
    if (!m_userFormatsPath.empty())
        CLayoutFile(m_layouts).Read(m_userFormatsPath);
}

// Builds the rows in three blocks: built-in formats sorted by name, user layouts in the order of
// their file, and the entry that opens the editor. Codes 1 to 20 belong to built-in formats and
// layout k has code 21 + k.
void CImportSvpModel::FillFormatList()
{
    m_formats.clear();
    for (int code = 1; code <= 20; ++code) {
        const std::string name = SvpFormatName(code);
        if (!name.empty())
            m_formats.push_back({name + "*", code});
    }
    std::sort(m_formats.begin(), m_formats.end(),
              [](const FormatEntry& a, const FormatEntry& b) { return a.text < b.text; });
    // Counted before the layouts are added, so a row below m_builtInCount is a built-in format.
    // ParseFile, SkippedText and AfterLayoutEditor depend on this.
    m_builtInCount = static_cast<int>(m_formats.size());
    LoadUserDefinedFormats();
    for (size_t k = 0; k < m_layouts.size(); ++k)
        m_formats.push_back({m_layouts[k].description, 21 + static_cast<int32_t>(k)});
    m_formats.push_back({kEditFormatsEntry, kEditFormatsData});
    // A chosen layout takes precedence over the built-in format: layout 2 looks for code 23. If no
    // row has the wanted code, row 0 stays selected.
    const int32_t wanted = m_currentUserLayout >= 0 ? 21 + m_currentUserLayout : m_currentFormat;
    m_selected = 0;
    for (size_t i = 0; i < m_formats.size(); ++i)
        if (m_formats[i].data == wanted) {
            m_selected = static_cast<int>(i);
            break;
        }
}

// Returns false only for the editor entry, which tells the caller to open the layout editor. An
// index outside the list changes nothing and returns true.
bool CImportSvpModel::SelectEntry(int index)
{
    if (index < 0 || index >= static_cast<int>(m_formats.size()))
        return true;
    m_selected = index;
    const int32_t data = m_formats[static_cast<size_t>(index)].data;
    if (data == kEditFormatsData)
        return false;
    // Code 21 is layout 0. Exactly one of the two settings is made meaningful: format code 0 for a
    // layout, or layout index -1 for a built-in format.
    if (data > 20) {
        m_currentUserLayout = data - 21;
        m_settings.formatCode = 0;
        m_settings.userLayoutIndex = m_currentUserLayout;
    } else {
        m_currentFormat = data;
        m_currentUserLayout = -1;
        m_settings.formatCode = data;
        m_settings.userLayoutIndex = -1;
    }
    UpdateStatus(false);
    return true;
}

void CImportSvpModel::AfterLayoutEditor(int chosen)
{
    LoadUserDefinedFormats();
    // With no layouts left, -1 leads to the row just before the layouts, which is the last
    // built-in format, and not to the editor entry.
    if (m_layouts.empty() && chosen == 0)
        chosen = -1;
    // These pointers refer to elements of m_layouts and are used up before FillFormatList below,
    // which loads the list again and would leave them dangling.
    std::vector<const CLayout*> invalid;
    for (const CLayout& layout : m_layouts)
        if (!IsValidSvpLayout(layout))
            invalid.push_back(&layout);
    if (!invalid.empty()) {
        const bool one = invalid.size() == 1;
        std::string text = std::string("The user defined format") + (one ? ":" : "s:") + "\n\n";
        for (const CLayout* layout : invalid)
            text += layout->description + "\n";
        text += std::string("\n") + (one ? "Is " : "Are ") +
                "not valid because no data is given to obtain depth or velocity.";
        // Only a notice: the layouts named here stay in the list and can still be selected.
        m_prompt.Show(text, kImportSvpCaption, MB_OK);
    }
    // Has to come before the selection, which needs the new rows. With 15 built-in formats, layout
    // 2 would be row 17.
    FillFormatList();
    SelectEntry(m_builtInCount + chosen);
}

void CImportSvpModel::SetFile(const std::string& file)
{
    m_quality = SvpAnalysisResult();
    m_profile.Reset();
    m_file = file;
    // Accepts both kinds of separator: "/data/cast.txt" gives the folder "/data", and a bare file
    // name gives an empty one.
    const size_t slash = file.find_last_of("/\\");
    m_settings.folder = slash == std::string::npos ? std::string() : file.substr(0, slash);
    UpdateStatus(false);
}

bool CImportSvpModel::ParseFile()
{
    // Everything taken from a previous file is dropped before the first possible return, so a
    // failed read cannot show old samples or an old error.
    m_profile.Reset();
    m_report = SvpReadReport();
    m_skipped.clear();
    m_quality = SvpAnalysisResult();
    m_fileError.clear();
    std::error_code error;
    if (m_file.empty() || !std::filesystem::exists(m_file, error))
        return false;
    if (m_selected < m_builtInCount) {
        // A reader can fail in two ways: false leads to the general message in UpdateStatus, while
        // an exception supplies its own text through m_fileError.
        try {
            if (!ReadProfileFile(m_profile, m_file, m_currentFormat, &m_report))
                return false;
        } catch (const ProfileFileError& e) {
            m_fileError = e.what();
            return false;
        }
    } else if (m_currentUserLayout >= 0 && static_cast<size_t>(m_currentUserLayout) < m_layouts.size()) {
        if (!ReadUserDefinedProfile(m_profile, m_file, m_layouts[static_cast<size_t>(m_currentUserLayout)], &m_report))
            return false;
    }
    if (m_profile.Time() == 0.0)
        m_profile.SetTime(FileTime(m_file));
    // Values in the file's units (metres unless it says feet) become survey units.
    const double depthFactor = UnitMetres(m_profile.depthUnit) / m_metresPerUnit;
    // Depth and velocity have separate unit codes. A depth of 100 feet in a metric survey becomes
    // 100 * 0.3048 = 30.48, and in a survey that uses feet the factor is 1.
    const double velocityFactor = UnitMetres(m_profile.velocityUnit) / m_metresPerUnit;
    if (depthFactor != 1.0 || velocityFactor != 1.0)
        for (auto& item : m_profile.Items()) {
            item.depth *= depthFactor;
            item.velocity *= velocityFactor;
        }
    // Runs after the conversion, because the analysis is told the survey scale and expects values
    // in that unit.
    m_quality = CVelocityProfileAnalyzer(&m_profile, m_metresPerUnit).Analyze();
    return m_quality.hasItems;
}

// With `clear` set, the texts are blanked and the file is not touched; otherwise the file is read
// again on each call.
void CImportSvpModel::UpdateStatus(bool clear)
{
    m_statusIcon = false;
    m_entriesIcon = false;
    if (clear) {
        m_status = "---";
        m_entries.clear();
        m_contents = "---";
        m_limits.clear();
        m_skipped.clear();
        return;
    }
    ParseFile();
    if (!m_quality.hasItems) {
        m_status = m_fileError.empty() ? "ERROR - Format not recognized or no entries found" : "ERROR - " + m_fileError;
        m_statusIcon = true;
        m_entries.clear();
        m_contents = "---";
        m_limits.clear();
        // The reader's complaints are kept even when no sample was read, as they may be the only
        // clue to why.
        m_skipped = m_report.skipped;
        return;
    }
    // An unusable velocity is reported first and hides the state of the depth. The file still gets
    // a preview, and ConfirmImport can let it through.
    if (!m_quality.velocity) {
        m_status = "ERROR - Invalid sound velocity";
        m_statusIcon = true;
    } else if (m_quality.depth) {
        m_status = "OK";
    } else if (m_quality.pressure) {
        m_status = "OK - Invalid depth but this can be re-calculated from pressure";
        m_statusIcon = true;
        // Changes the user's setting, not just the text. The preview below then judges computed
        // depths, and ConfirmImport no longer asks about the invalid ones.
        m_settings.convertPressureToDepth = true;
    } else {
        m_status = "ERROR - Invalid depth";
        m_statusIcon = true;
    }
    const std::pair<bool, const char*> found[] = {
        {m_quality.velocity, "Velocity"},         {m_quality.depth, "Depth"},
        {m_quality.temperature, "Temperature"},   {m_quality.salinity, "Salinity"},
        {m_quality.conductivity, "Conductivity"}, {m_quality.density, "Density"},
        {m_quality.pressure, "Pressure"}};
    m_contents.clear();
    for (const auto& [usable, name] : found)
        if (usable)
            m_contents += (m_contents.empty() ? "" : ", ") + std::string(name);
    UpdatePreview();
}

void CImportSvpModel::UpdatePreview()
{
    m_entriesIcon = false;
    m_skipped = m_report.skipped;
    m_preview = CVelocityProfile();
    if (!m_quality.hasItems)
        return;
    // The samples of the file.
    const int count = static_cast<int>(m_profile.Items().size());
    if (count >= 2000) {
        m_entries = Format("%d. WARNING - more than 2000 entries", count);
        m_entriesIcon = true;
    } else {
        m_entries = Format("%d", count);
    }
    // The samples the plausibility filter of the import drops, by their line: the
    // depths as the import computes them, the order of the samples unchanged.
    // The limits and the chart show the others.
    CVelocityProfile judged(m_profile);
    // Works on the copy, so m_profile keeps the file's depths until the import. The last argument
    // converts metres to survey units.
    if (m_settings.convertPressureToDepth)
        ComputeDepthsFromPressure(judged, m_settings.applyPressureOffset ? m_settings.pressureOffset : 0.0, m_latitude,
                                  1.0 / m_metresPerUnit);
    // Copying first and then emptying keeps the profile's other data, such as its time and units,
    // with the preview.
    m_preview = m_profile;
    m_preview.Items().clear();
    const SvpPlausibilityLimits limits(m_metresPerUnit);
    const auto& items = judged.Items();
    // One index serves the judged copy, the original samples and their line numbers, so nothing
    // before this loop may reorder or remove samples.
    for (size_t i = 0; i < items.size(); ++i) {
        std::string reason;
        if (!limits.InRange(SvpDepth, items[i].depth))
            reason = "depth " + Number(items[i].depth, 2) + " outside the plausible " + Number(limits.minimum[0], 0) +
                     " - " + Number(limits.maximum[0], 0);
        else if (!limits.InRange(SvpVelocity, items[i].velocity))
            reason = "sound velocity " + Number(items[i].velocity, 1) + " outside the plausible " +
                     Number(limits.minimum[1], 0) + " - " + Number(limits.maximum[1], 0);
        if (reason.empty()) {
            // The sample as read is kept, not the one with the computed depth.
            m_preview.Items().push_back(m_profile.Items()[i]);
            continue;
        }
        const bool known = i < m_report.sampleLines.size();
        m_skipped.push_back(
            {known ? m_report.sampleLines[i] : 0, known ? reason : Format("sample %zu: ", i + 1) + reason});
    }
    std::stable_sort(m_skipped.begin(), m_skipped.end(),
                     [](const SvpSkippedLine& a, const SvpSkippedLine& b) { return a.line < b.line; });
    m_limits.clear();
    if (m_preview.Items().empty())
        return;
    // When only the pressure is usable, the preview still has the file's invalid depths, so the
    // pressure range is shown in their place.
    const bool byPressure = !m_quality.depth && m_quality.pressure;
    const int32_t vertical = byPressure ? SvpPressure : SvpDepth;
    m_limits = std::string(byPressure ? "Pressure" : "Depth") + ": " +
               Number(m_preview.GetStatistic(vertical, kSvpStatMin), 2) + " - " +
               Number(m_preview.GetStatistic(vertical, kSvpStatMax), 2) +
               ", Velocity: " + Number(m_preview.GetStatistic(SvpVelocity, kSvpStatMin), 1) + " - " +
               Number(m_preview.GetStatistic(SvpVelocity, kSvpStatMax), 1);
}

std::string CImportSvpModel::SkippedText() const
{
    std::string text;
    for (const SvpSkippedLine& skipped : m_skipped) {
        if (!text.empty())
            text += "\n";
        // A binary file is counted in records.
        const bool records = m_selected < m_builtInCount && m_currentFormat == SvpFormatValeportBinary;
        text += skipped.line > 0 ? Format(records ? "Record %d: " : "Line %d: ", skipped.line) + skipped.reason
                                 : skipped.reason;
    }
    return text;
}

// Asks about velocity first, then depth, then what the conversion from pressure lacks. The first
// refusal ends the import before m_profile is changed.
bool CImportSvpModel::ConfirmImport()
{
    const unsigned warning = MB_ICONWARNING;
    if (!m_quality.velocity && m_prompt.Show("Invalid sound velocity, ignore and continue import?", kImportSvpCaption,
                                             MB_YESNO | warning) == IDNO)
        return false;
    bool result = true;
    if (!m_quality.depth && !m_settings.convertPressureToDepth)
        result =
            m_prompt.Show("Invalid depth, ignore and continue import?", kImportSvpCaption, MB_YESNO | warning) == IDYES;
    if (!result || !m_settings.convertPressureToDepth)
        return result;
    const char* required = "Invalid %s, this is required for pressure to depth conversion, continue import with "
                           "default value(s)?";
    // Stays IDOK when salinity and temperature are both usable, so that case passes without a
    // question.
    int answer = IDOK;
    // Without pressure there is nothing to convert, so this is a message and not a choice.
    if (!m_quality.pressure) {
        m_prompt.Show(Format("Invalid %s, import can not be completed", "Pressure"), kImportSvpCaption,
                      MB_OK | warning);
        return false;
    }
    if (m_quality.salinity && !m_quality.temperature)
        answer = m_prompt.Show(Format(required, "Temperature") + " The temperature is taken as 0\u00A0\u00B0C.",
                               kImportSvpCaption, MB_OKCANCEL | warning);
    else if (!m_quality.salinity && m_quality.temperature && m_quality.pressure && m_quality.velocity)
        answer = m_prompt.Show("Invalid salinity, this is required for pressure to depth conversion. The salinity "
                               "will be calculated from temperature, pressure and velocity values.",
                               kImportSvpCaption, MB_OKCANCEL | warning);
    else if (!m_quality.salinity) {
        // What the file lacks stays 0; a profile without salinities gets them from the sound velocity.
        const bool computed = m_profile.GetStatistic(SvpSalinity, kSvpStatMean) == 0.0;
        std::string defaults = m_quality.temperature ? "" : " The temperature is taken as 0\u00A0\u00B0C.";
        defaults += computed ? " The salinity is calculated from the sound velocity, the pressure and the temperature;"
                               " where that gives no salinity of sea water (0 to 42), the depths are those of the"
                               " standard ocean (salinity 35, 0\u00A0\u00B0C)."
                             : " The salinities of the file are used as they are.";
        answer = m_prompt.Show(Format(required, "Salinity") + defaults, kImportSvpCaption, MB_OKCANCEL | warning);
    }
    return answer == IDOK;
}

// The clean-up alters m_profile itself; the samples as read come back only when the file is parsed
// again.
bool CImportSvpModel::Import()
{
    if (!ConfirmImport())
        return false;
    CleanUp(m_profile);
    return true;
}

void CImportSvpModel::CleanUp(CVelocityProfile& profile) const
{
    // The cast is split first, while the samples are still in the order they
    // were taken: the later steps sort and thin the profile out.
    if (m_settings.filterCast)
        profile.SplitCast(m_settings.cast == 0);
    if (m_settings.convertPressureToDepth)
        ComputeDepthsFromPressure(profile, m_settings.applyPressureOffset ? m_settings.pressureOffset : 0.0, m_latitude,
                                  1.0 / m_metresPerUnit);
    // Comes after the pressure conversion, as duplicates are judged by the final depths.
    if (m_settings.rejectDuplicateDepths)
        profile.RemoveDuplicates(SvpDepth);
    if (m_settings.recalculateDensity)
        ComputeDensity(profile, m_latitude);
    if (m_settings.useDepthInterval && m_settings.depthInterval > 0.0) {
        // A separate target, because Resample still reads from `profile` while it fills the new
        // one. An interval of zero or less skips this step.
        CVelocityProfile resampled;
        // Not past the deepest plausible depth: items below it are marked invalid anyway, and a
        // damaged depth would ask for a sample every interval down to it.
        const double deepest =
            std::min(profile.GetStatistic(SvpDepth, kSvpStatMax), SvpPlausibilityLimits(m_metresPerUnit).maximum[0]);
        profile.Resample(resampled, 0.0, deepest, m_settings.depthInterval);
        profile = resampled;
    }
    // Sorting comes near the end because the cast split needs the original order; validity is
    // marked last, on the samples that remain.
    profile.FilterAndSortByDepth(m_metresPerUnit, true);
    profile.MarkValidity(m_metresPerUnit);
}

}  // namespace Zel::Svp
