/*
 * Runs the profile dialog on an item of its own and hands that back with the settings last used.
 * An existing record is copied in, otherwise a new item is stamped with the current UTC time, so
 * the caller's record is not edited. The import callback opens the import dialog on top of the
 * profile dialog and passes the profile read back to it.
 */
#include "soundvelocity-editors/ProfileEditors.h"

#include <QDateTime>

#include "platform/Folders.h"
#include "soundvelocity-editors/ImportSvpDialog.h"
#include "soundvelocity-editors/VelocityProfileDialog.h"

namespace Zel::Svp::ui {

std::string UserDefinedFormatsPath() { return Zel::DataHome() + "/ZEL/Velmo/SVP_UserDefinedFormats.xml"; }

ProfileEditorRun RunVelocityProfileEditor(const sItemData* existing, const Zel::SurveyUnits& units, float depthInterval,
                                          int32_t format, IPrompt& prompt, const std::string& dataFolder,
                                          int coordinateFormat, QWidget* parent)
{
    ProfileEditorRun run;
    run.depthInterval = depthInterval;
    run.format = format;
    run.item = std::make_unique<CItemData>();
    if (existing != nullptr) {
        run.item->AssignRecord(*existing);
    } else {
        const QDateTime now = QDateTime::currentDateTimeUtc();
        CVelocityProfileItemModel::MakeNewItem(*run.item, now.date().year(), now.date().month(), now.date().day(),
                                               now.time().hour(), now.time().minute());
    }
    CDiaVelocityProfile dialog(*run.item, prompt, units.GetUnitAbbr(), parent);
    dialog.SetUnits(units);
    dialog.SetDepthInterval(depthInterval);
    dialog.SetCoordinateFormat(coordinateFormat);
    // Captures locals by reference, which holds because the callback runs within dialog.exec()
    // below. Import sets the latitude just before it calls this.
    dialog.SetImporter([&](CVelocityProfile& profile) {
        const double latitude = dialog.ImportLatitude();
        ImportSvpSettings settings;
        settings.formatCode = run.format;
        settings.depthInterval = dialog.DepthInterval();
        settings.folder = dataFolder;
        CDiaImportSvp import(settings, "", latitude, units.GetConvToMeters(), UserDefinedFormatsPath(), prompt,
                             &dialog);
        if (import.exec() != QDialog::Accepted)
            return false;
        profile = import.Model().Profile();
        // Kept even if the profile dialog is cancelled later; a cancelled import leaves the format
        // alone.
        run.format = import.Model().CurrentFormat();
        return true;
    });
    run.accepted = dialog.exec() == QDialog::Accepted;
    // Returned on cancel too, so the caller has to look at accepted before using the item.
    run.depthInterval = static_cast<float>(dialog.DepthInterval());
    return run;
}

}  // namespace Zel::Svp::ui
