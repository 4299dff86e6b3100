// The velocity-profile dialog as the document's launcher runs it.
#include <stdexcept>
#include "platform/Error.h"

#include "document/EditModes.h"
#include "document/EditorContext.h"
#include "document/TemplateModel.h"
#include "foundation/settings/ProjectSettings.h"
#include "platform/Prompt.h"
#include "soundvelocity-editors/ProfileEditors.h"
#include "survey-editors/GeneralSheet.h"

namespace Zel::SurveyEditors {

namespace {

constexpr std::uint32_t kTextFolderKind = 2048;

// Exceptions derived from std::exception are logged and answered with an empty string, so failing
// to read the project settings doesn't stop the dialog from opening.
std::string ProjectTextFolder()
{
    try {
        const CProjectSettings project(0, 0);
        return project.GetFolderPath(kTextFolderKind, false);
    } catch (const std::exception& e) {
        Zel::LogHandledError(Zel::LogLevel::warning, "The project's text folder is not known", e);
        return std::string();
    }
}

}  // namespace

Zel::Doc::EditedItem QtSurveyItemEditors::RunVelocityProfileDialog(int mode, const EditorContext& context, int index,
                                                                   Zel::Doc::ProfileImportSettings& settings)
{
    const TemplateModel& doc = context.model;
    Zel::Doc::EditedItem result;
    // Checked before the index and the folder are looked at, so an unsupported mode returns a
    // default result and leaves settings untouched.
    if (mode != kModeNew && mode != kModeEdit)
        return result;
    const sItemData* existing = nullptr;
    if (mode == kModeEdit) {
        // The index counts only in edit mode: with two items, 0 and 1 pass, while -1 and 2 throw.
        if (index < 0 || static_cast<std::size_t>(index) >= doc.items.size())
            throw std::invalid_argument("velocity profile: no item at index " + std::to_string(index));
        // Points into the document's own vector, so doc.items must not grow or shrink while the
        // editor runs. In new mode the pointer stays null.
        existing = &doc.items[static_cast<std::size_t>(index)];
    }
    // A folder that was set but is empty still wins; the project is consulted only when none was
    // set.
    const std::string folder = m_profileDataFolder ? *m_profileDataFolder : ProjectTextFolder();
    Zel::Svp::ui::ProfileEditorRun run = Zel::Svp::ui::RunVelocityProfileEditor(
        existing, doc.units, settings.depthInterval, settings.format, Prompt(), folder, doc.settings.formats.geoFormat);
    // Only an accepted run copies the interval and format back for the next import.
    if (run.accepted) {
        settings.depthInterval = run.depthInterval;
        settings.format = run.format;
        result.end = Zel::Doc::EditorEnd::Finish;
        result.item = std::move(run.item);
    }
    return result;
}

}  // namespace Zel::SurveyEditors
