/*
 * Runs the geodetic wizard on a document and hands its outcome to the caller. Units, formats,
 * options and height models are first gathered from the document into an environment and a
 * settings struct, then the sheet runs modally over the document's items. When the user finishes,
 * the records move from the sheet's model into the result; after a cancel the result is left
 * untouched. Rotation unit, rotation type and datum epoch go straight back into the document's
 * formats in both cases.
 */
#include "geodetic-editors/wizard/QtGeodeticEditors.h"

#include <QApplication>

#include "database/records/HdrList.h"
#include "document/EditorContext.h"
#include "document/ItemTexts.h"
#include "geodesy/DatumTrafo.h"
#include "geodesy/HeaderRecordIndex.h"
#include "foundation/text/ZelTime.h"
#include "foundation/settings/ProjectSettings.h"
#include "geodetic-editors/tools/DocumentHeightModels.h"
#include "geodetic-editors/wizard/GeodeticWizSheet.h"

namespace Zel::GeodeticEditors {

namespace {

constexpr std::uint32_t kGeoidFolderKind = 0x80000;

// Gives null when the item's record type is 0, so that the caller sees "no such record" instead of
// a blank item.
std::unique_ptr<CItemData> Take(CItemData& item)
{
    if (item.Record().type == 0)
        return nullptr;
    return std::make_unique<CItemData>(item.Record());
}

}  // namespace

Zel::Doc::GeodeticEditorEnd QtGeodeticEditors::RunGeodeticWizard(const EditorContext& context,
                                                                 Zel::Doc::GeodeticWizardResult& result)
{
    TemplateModel& doc = context.model;
    // The height models of the geoid catalogue, picked files also in the project's folders.
    auto heightModels = std::make_shared<GeodeticTools::DocumentHeightModels>(doc);
    GeodeticWizardEnvironment env;
    // The callbacks share ownership of the height models, because the environment is moved into
    // the sheet and is called from there.
    env.modelStDev = [heightModels](std::int32_t model) { return heightModels->StDev(model); };
    env.modelFileDatum = [heightModels](std::int32_t model) { return heightModels->FileDatum(model); };
    env.modelFile = [heightModels](std::int32_t model) { return heightModels->ModelFile(model); };
    env.metresPerUnit = doc.units.GetConvToMeters();
    env.projectionText = context.texts.GetProjectionText(0);
    // Grid fixed nodes become geographic through the template's set-up as it was.
    CHdrList list;
    doc.items.CollectBlocks(list);
    auto trafo = std::make_shared<CDatumTrafo>();
    // Set up once, before the sheet opens. If it fails, every node conversion returns false
    // instead of using a half-built transformation.
    const bool ready = trafo->Setup(HeaderRecordIndex(list), false, 0, 1, 0);
    env.convertNodeToGeographic = [trafo, ready](std::span<std::uint8_t> node) {
        return ready && trafo->ConvertPointRecord(node);
    };
    GeodeticSheetSettings settings;
    settings.shift.rotationUnit = doc.settings.formats.rotationUnit;
    settings.shift.rotationType = doc.settings.formats.rotationType;
    settings.shift.datumEpoch = doc.settings.formats.datumEpoch;
    // The callback is tested first, because calling an empty std::function throws.
    settings.shift.advancedUser = m_advancedUser && m_advancedUser();
    settings.shift.recordedEvents = doc.kept.observationEvents != 0;
    settings.shift.now = GetCurrentDecimalYear();
    // A negative stored resolution falls back to 3 decimals; 0 is kept as a real choice.
    settings.resolutionGeo = doc.settings.formats.resolutions[0] >= 0 ? doc.settings.formats.resolutions[0] : 3;
    settings.mixedPosHeight = doc.settings.options.mixedPosHeight != 0;
    settings.unitEditable = doc.kept.observationEvents == 0;
    settings.heightModels = heightModels;
    settings.geoidFileExt = doc.settings.options.geoidFileExt;
    // Without a project there is no geoid folder of its own to pick model files from.
    if (doc.projectSettings && !doc.projectSettings->GetProjectFolder().empty())
        settings.geoidFolder = doc.projectSettings->GetFolderPath(kGeoidFolderKind, true);

    GeodeticWizSheet sheet(doc.items, std::move(env), settings, QApplication::activeWindow());
    // Both are needed: the dialog must have been accepted and the wizard must report itself
    // finished.
    const bool finished = sheet.exec() == QDialog::Accepted && sheet.finished();
    // The shift pages keep their settings whatever the end.
    doc.settings.formats.rotationUnit = sheet.settings().shift.rotationUnit;
    doc.settings.formats.rotationType = sheet.settings().shift.rotationType;
    doc.settings.formats.datumEpoch = sheet.settings().shift.datumEpoch;
    if (!finished)
        return Zel::Doc::GeodeticEditorEnd::Cancel;

    // The model belongs to the sheet, so its contents are moved out here while the sheet is still
    // alive.
    GeodeticWizardModel& m = sheet.model();
    result.datums = std::move(m.datums);
    result.datumShifts = std::move(m.shifts);
    result.projection = Take(m.projectionItem);
    result.heightDatum = Take(m.heightItem);
    result.unitConvention = Take(m.unitItem);
    result.systemParameters = std::move(m.positioningSystems);
    result.referenceStations = std::move(m.referenceStations);
    result.fixedNodes = std::move(m.fixedNodes);
    return Zel::Doc::GeodeticEditorEnd::Finish;
}

}  // namespace Zel::GeodeticEditors
