/*
 * Runs each tool command as a modal dialog that starts from the document's settings and writes its
 * values back into them. The resolution dialog and the UTC editor keep their values only when
 * accepted; the other commands store theirs however the dialog was closed. The document is held by
 * reference, so the assignments change the context's model directly.
 */
#include "geodetic-editors/tools/GeodeticToolCommands.h"

#include "document/DocumentContext.h"
#include "document/EditorContext.h"
#include "document/TemplateModel.h"
#include "geodetic-editors/tools/SmallToolDialogs.h"
#include "geodetic-editors/tools/TestGeoParDialog.h"

namespace Zel::GeodeticTools {

namespace {

constexpr int kHintResolution = 7;

int Resolution(const TemplateModel& doc, int which)
{
    // The index is not checked, so callers must pass a valid one. A negative entry selects 3
    // decimals, while 0 stays 0.
    const int v = doc.settings.formats.resolutions[static_cast<std::size_t>(which)];
    return v < 0 ? 3 : v;
}

}  // namespace

bool RunGeodeticToolCommand(const EditorContext& context, int id, bool advancedUser, QWidget* parent)
{
    TemplateModel& doc = context.model;
    switch (id) {
    case kCommandTestGeodetic: {
        TestGeoParDialog dialog(context, advancedUser, parent);
        // False loads the settings into the dialog and true saves them, so the two calls must
        // enclose exec().
        dialog.ExchangeSettings(false);
        dialog.exec();
        dialog.ExchangeSettings(true);
        return true;
    }
    case kCommandRotationAngles: {
        RotationAnglesModel start;
        start.inputOrder = doc.settings.rotationConverter.inputOrder;
        start.outputOrder = doc.settings.rotationConverter.outputOrder;
        start.input = {doc.settings.rotationConverter.roll, doc.settings.rotationConverter.pitch,
                       doc.settings.rotationConverter.heading};
        RotationAnglesDialog dialog(start, Resolution(doc, 1), parent);
        dialog.exec();
        // Refers to the model inside the dialog, so its values are copied out before the dialog
        // goes out of scope.
        const RotationAnglesModel& m = dialog.Model();
        doc.settings.rotationConverter.inputOrder = m.inputOrder;
        doc.settings.rotationConverter.outputOrder = m.outputOrder;
        doc.settings.rotationConverter.roll = m.input.roll;
        doc.settings.rotationConverter.pitch = m.input.pitch;
        doc.settings.rotationConverter.heading = m.input.heading;
        return true;
    }
    case kCommandReferenceEpoch: {
        ReferenceEpochDialog dialog(doc.settings.formats.datumEpoch, Resolution(doc, 0), parent);
        dialog.exec();
        doc.settings.formats.datumEpoch = dialog.Model().Save();
        return true;
    }
    case kCommandResolution: {
        ResolutionDialog dialog(doc.settings.formats.resolutions, parent);
        if (dialog.exec() == QDialog::Accepted)
            doc.settings.formats.resolutions = dialog.Values();
        // The views are updated after a cancelled dialog too.
        context.surroundings.UpdateAllViews(kHintResolution);
        return true;
    }
    default: return false;
    }
}

Zel::Doc::EditorEnd RunUtcToGpsEditor(float& seconds, QWidget* parent)
{
    UtcToGpsDialog dialog(seconds, {}, parent);
    // On cancel `seconds` keeps the caller's value.
    if (dialog.exec() != QDialog::Accepted)
        return Zel::Doc::EditorEnd::Cancel;
    seconds = dialog.Seconds();
    return Zel::Doc::EditorEnd::Finish;
}

}  // namespace Zel::GeodeticTools
