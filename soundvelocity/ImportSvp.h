#pragma once
// The logic of the sound-velocity profile import: settings, the format list of
// built-in and user-defined formats, reading and judging the file, the
// questions before an import and the clean-up it applies. The dialog is a view
// over it.
#include <cstdint>
#include <string>
#include <vector>

#include "foundation/settings/SettingsProvider.h"
#include "platform/Prompt.h"
#include "soundvelocity/SvpReaders.h"
#include "soundvelocity/VelocityProfile.h"
#include "soundvelocity/ascii/Layout.h"

namespace Zel::Svp {

struct ImportSvpSettings {
    bool applyPressureOffset = false;
    double depthInterval = 0.1;
    bool useDepthInterval = false;
    bool convertPressureToDepth = false;
    bool recalculateDensity = false;
    bool rejectDuplicateDepths = false;
    bool filterCast = false;
    int32_t cast = 0;  // 0 downcast, 1 upcast
    double pressureOffset = 1.0;
    bool flag1 = false;
    bool flag2 = true;
    int32_t formatCode = 1;
    int32_t userLayoutIndex = -1;
    std::string folder;
};

inline constexpr const char* kImportSvpSection = "Import Svp Dialog";
inline constexpr const char* kImportSvpCaption = "Import Sound Velocity Profile";
inline constexpr const char* kEditFormatsEntry = "<Add or edit customized formats>";
inline constexpr int32_t kEditFormatsData = -1;
// How "Recalculate depth from pressure" computes, as the dialog names it.
inline constexpr const char* kDepthFromPressureMethod =
    "Depth from pressure by the UNESCO 1983 formula (Fofonoff and Millard), with the geopotential anomaly of "
    "the profile's temperature and salinity";

struct FormatEntry {
    std::string text;
    int32_t data;
};

class CImportSvpModel {
public:
    // metresPerUnit: metres in one survey length unit.
    CImportSvpModel(const ImportSvpSettings& settings, std::string file, double latitude, double metresPerUnit,
                    std::string userFormatsPath, IPrompt& prompt);

    // The nine categories of user-defined profile formats.
    static Zel::Format::ASCII::CCategoryContainer SvpCategories();
    const Zel::Format::ASCII::CCategoryContainer& Categories() const { return m_categories; }

    void LoadSettings(ISettingsProvider& store);
    void SaveSettings(ISettingsProvider& store) const;

    // Rebuilds the list: built-in names with "*", sorted; the user layouts; the editor entry.
    void FillFormatList();
    const std::vector<FormatEntry>& FormatList() const { return m_formats; }
    int SelectedEntry() const { return m_selected; }
    int BuiltInCount() const { return m_builtInCount; }
    // Selects an entry; false for the editor entry, which the view answers by
    // running the layout editor and then AfterLayoutEditor.
    bool SelectEntry(int index);
    // After the layout editor ended: `chosen` is the layout it returned (0 when cancelled).
    void AfterLayoutEditor(int chosen);

    void SetFile(const std::string& file);
    const std::string& File() const { return m_file; }
    bool ParseFile();
    void UpdateStatus(bool clear);

    const std::string& StatusText() const { return m_status; }
    const std::string& EntriesText() const { return m_entries; }
    const std::string& ContentsText() const { return m_contents; }
    const std::string& LimitsText() const { return m_limits; }
    // The lines of the file that the import leaves out, with their reasons: those
    // the reader skipped and the samples outside the plausible ranges, by line.
    const std::vector<SvpSkippedLine>& SkippedLines() const { return m_skipped; }
    // "Line 3: no sound velocity", one a line; empty when nothing is left out.
    std::string SkippedText() const;
    // Judges again what the import keeps with the current options (the skipped
    // lines, the limits and the preview profile), without reading the file again.
    // The entries count the samples of the file.
    void UpdatePreview();
    // The samples the import keeps, in the file's order, for the limits and the chart.
    const CVelocityProfile& PreviewProfile() const { return m_preview; }
    bool StatusIcon() const { return m_statusIcon; }
    bool EntriesIcon() const { return m_entriesIcon; }
    bool ImportEnabled() const { return m_quality.hasItems; }
    bool CastChoiceEnabled() const { return m_quality.hasItems && m_profile.HasUpcast(); }

    ImportSvpSettings& Options() { return m_settings; }
    const ImportSvpSettings& Options() const { return m_settings; }
    int32_t CurrentFormat() const { return m_currentFormat; }
    int32_t CurrentUserLayout() const { return m_currentUserLayout; }
    const std::vector<Zel::Format::ASCII::CLayout>& Layouts() const { return m_layouts; }
    const CVelocityProfile& Profile() const { return m_profile; }

    IPrompt& Prompt() { return m_prompt; }

    bool ConfirmImport();
    // The clean-up of Import on a profile, as the options say.
    void CleanUp(CVelocityProfile& profile) const;
    // Confirms, then cleans the profile up as the options say; false keeps the dialog open.
    bool Import();

private:
    void LoadUserDefinedFormats();

    ImportSvpSettings m_settings;
    std::string m_file;
    std::string m_fileError;  // why the file could not be read, for the status
    double m_latitude;
    double m_metresPerUnit;
    std::string m_userFormatsPath;
    IPrompt& m_prompt;
    Zel::Format::ASCII::CCategoryContainer m_categories;
    std::vector<Zel::Format::ASCII::CLayout> m_layouts;
    std::vector<FormatEntry> m_formats;
    int m_builtInCount = 0;
    int m_selected = -1;
    int32_t m_currentFormat = 1;
    int32_t m_currentUserLayout = -1;
    CVelocityProfile m_profile;
    CVelocityProfile m_preview;
    SvpReadReport m_report;
    std::vector<SvpSkippedLine> m_skipped;
    SvpAnalysisResult m_quality;
    std::string m_status, m_entries, m_contents, m_limits;
    bool m_statusIcon = false;
    bool m_entriesIcon = false;
};

}  // namespace Zel::Svp
