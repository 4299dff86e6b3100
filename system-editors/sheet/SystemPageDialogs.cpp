#include "system-editors/sheet/SystemPageDialogs.h"

#include "controls/common/FieldLength.h"

#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <cstring>
#include <filesystem>

#include "controls/core/FileDialogRules.h"
#include "controls/core/SheetFields.h"
#include "controls/wizard/Bindings.h"
#include "database/codesets/TypeCodes.h"
#include "platform/Prompt.h"
#include "system-editors/items/NodeDialogs.h"
#include "system-editors/observations/ObservationDialogs.h"
#include "system-editors/items/ReferenceStationWizard.h"

namespace Zel::SystemEditors {

namespace {

std::shared_ptr<ISystemPageDialogs>& Installed()
{
    static std::shared_ptr<ISystemPageDialogs> dialogs;
    return dialogs;
}

QDialogButtonBox* Buttons(QDialog& dialog)
{
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    return buttons;
}

}  // namespace

bool ISystemPageDialogs::SelectNodes(QWidget* parent, const EditorContext& context, int kind,
                                     const std::vector<std::int32_t>& excluded, std::vector<std::int32_t>& chosen)
{
    NodeSelection selection;
    selection.kind = kind == 1 ? typeVariableNode : 0;
    selection.excluded.insert(excluded.begin(), excluded.end());
    return RunSelectNodes(parent, context, selection, chosen);
}

bool ISystemPageDialogs::ChooseNodes(QWidget* parent, const EditorContext& context, const NodeSelection& selection,
                                     std::vector<std::int32_t>& chosen)
{
    return RunSelectNodes(parent, context, selection, chosen);
}

bool ISystemPageDialogs::EditSlots(QWidget* parent, std::int32_t slotCount, const std::vector<std::string>& values,
                                   std::string& slot1, std::string& slot2)
{
    EditSlotDialog dialog(slotCount, values, slot1, slot2, parent);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    slot1 = dialog.slot1();
    slot2 = dialog.slot2();
    return true;
}

bool ISystemPageDialogs::EditObservationName(QWidget* parent, std::int32_t, std::int32_t, std::string& name)
{
    ObservationNameDialog dialog(name, parent);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    name = dialog.name();
    return true;
}

bool ISystemPageDialogs::EditObservationNameAndSlots(QWidget* parent, std::int32_t, std::int32_t slotCount,
                                                     const std::vector<std::string>& values, std::string& name,
                                                     std::string& slot1, std::string& slot2, double& scale)
{
    ObsNameAndSlotDialog dialog(slotCount, values, true, parent);
    dialog.setValues(name, slot1, slot2, scale);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    name = dialog.name();
    slot1 = dialog.slot1();
    slot2 = dialog.slot2();
    scale = dialog.scale();
    return true;
}

bool ISystemPageDialogs::DefineObservations(QWidget* parent, const EditorContext& context,
                                            const DefineObservationsSetup& setup, std::vector<ObsRecordBytes>& records)
{
    DefineObservationsDialog dialog(context, setup, records, SystemPageDialogs(), parent);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    records = dialog.records();
    return true;
}

bool ISystemPageDialogs::EditObservation(QWidget* parent, std::int32_t, std::string& name, float& sd, double& scale)
{
    QDialog dialog(parent);
    dialog.setObjectName("editObservation");
    dialog.setWindowTitle("Edit Observation Properties");
    auto* form = new QFormLayout(&dialog);
    auto* nameEdit = new QLineEdit(QString::fromStdString(name), &dialog);
    Zel::Controls::LimitFieldLength(nameEdit, 16);
    auto* sdEdit = new QLineEdit(QString::fromStdString(Zel::Controls::FormatFieldReal(sd, 3, true)), &dialog);
    auto* scaleEdit = new QLineEdit(QString::fromStdString(Zel::Controls::FormatFieldReal(scale, 3)), &dialog);
    form->addRow("&Name:", nameEdit);
    form->addRow("A-priori &SD:", sdEdit);
    form->addRow("Scale &factor:", scaleEdit);
    form->addRow(Buttons(dialog));
    while (dialog.exec() == QDialog::Accepted) {
        const auto s = Zel::Controls::ParseFieldReal(sdEdit->text().toStdString());
        const auto f = Zel::Controls::ParseFieldReal(scaleEdit->text().toStdString());
        const char* refusal = !s || !f    ? nullptr
                              : *s <= 0.0 ? "Please enter a value between 0 and 999"
                              : *f <= 0.0 ? "Please enter a valid scale factor"
                                          : "";
        if (!refusal || *refusal) {
            QLineEdit* refused = s && *s > 0.0 ? scaleEdit : sdEdit;
            Zel::ShowMessage(
                Zel::Controls::FieldMessage(refused, refusal ? refusal : Zel::Controls::RealFieldMessage()), "Tamsora",
                Zel::MB_OK | Zel::MB_ICONWARNING);
            refused->setFocus();
            continue;
        }
        name = nameEdit->text().toStdString();
        sd = static_cast<float>(*s);
        scale = *f;
        return true;
    }
    return false;
}

bool ISystemPageDialogs::EditReferenceStation(QWidget* parent, const EditorContext& context, std::int32_t systemId,
                                              std::int32_t& lastStationId, std::int32_t slotCount, CItemData& station)
{
    const sItemData record = station.Record();
    Zel::Doc::EditedItem edit =
        RunReferenceStationWizard(3, context, -1, systemId, lastStationId, slotCount, &record, parent);
    if (!edit.Finished())
        return false;
    station.AssignRecord(edit.item->Record());
    return true;
}

std::optional<std::string> ISystemPageDialogs::ChooseHeightModelFile(QWidget* parent, const std::string& currentFile,
                                                                     const std::string& extension,
                                                                     const std::string& folder)
{
    (void)parent;  // the chooser in use owns the dialog
    const std::string patterns = extension.empty() ? std::string("*") : "*." + extension;
    const std::filesystem::path current(currentFile);
    Zel::Controls::FileDialog dialog(true, extension, current.filename().string(),
                                     Zel::Controls::OFN_HIDEREADONLY | Zel::Controls::OFN_FILEMUSTEXIST,
                                     "Height Model Line Database (" + patterns + ")|" + patterns + "|");
    dialog.ApplyFileKindKeepPath(currentFile.empty() ? folder : current.parent_path().string(), true);
    dialog.SetTitle("Height Model Line Database");
    if (dialog.DoModal() != Zel::IDOK)
        return std::nullopt;
    std::string chosen = dialog.GetPathName();
    if (chosen.size() > 260)
        chosen.resize(260);
    return chosen;
}

ISystemPageDialogs& SystemPageDialogs()
{
    static ISystemPageDialogs defaults;
    return Installed() ? *Installed() : defaults;
}

void SetSystemPageDialogs(std::shared_ptr<ISystemPageDialogs> dialogs) { Installed() = std::move(dialogs); }

}  // namespace Zel::SystemEditors
