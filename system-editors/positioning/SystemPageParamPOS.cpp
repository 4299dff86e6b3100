#include "system-editors/positioning/SystemPageParamPOS.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "controls/core/SheetFields.h"
#include "controls/wizard/Bindings.h"
#include "database/codesets/Units.h"
#include "database/items/WizardValidation.h"
#include "document/ComboSources.h"
#include "document/ItemTexts.h"
#include "document/TemplateModel.h"
#include "document/UnitContext.h"
#include "foundation/settings/ProjectSettings.h"
#include "foundation/text/TextFormats.h"
#include "platform/Prompt.h"
#include "system-editors/core/HeightModelChecks.h"
#include "system-editors/sheet/PageChecks.h"
#include "system-editors/sheet/SystemPageDialogs.h"
#include "system-editors/sheet/PageWidgets.h"
#include "system-editors/sheet/SystemWizSheet.h"

namespace Zel::SystemEditors {

using Zel::Controls::Leave;
using Zel::Controls::SystemPage;

namespace {

void FillBox(QComboBox* box, const ComboFill& fill)
{
    FillCombo(box, fill.items);
    box->setCurrentIndex(fill.selection);
}

QLineEdit* Edit(QWidget* parent, const char* name)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(name);
    return e;
}

QComboBox* Combo(QWidget* parent, const char* name)
{
    auto* c = new QComboBox(parent);
    c->setObjectName(name);
    return c;
}

}  // namespace

CSystemPageParamPOS::CSystemPageParamPOS(CSystemWizSheet& sheet)
    : WizardPage(static_cast<int>(SystemPage::ParamPOS), "Position System Parameters"),
      m_sheet(sheet),
      m_model(sheet.model().queries(), sheet.model().item, sheet.model().itemIndex())
{
    setObjectName("positionPage");
    auto* layout = new QVBoxLayout(this);
    auto* location = new QGroupBox("Location", this);
    auto* locForm = new QFormLayout(location);
    const ComboRow objectRow = MakeComboRow(location, "object", "newObject");
    m_object = objectRow.combo;
    m_newObject = objectRow.add;
    locForm->addRow("&Object:", objectRow.layout);
    const ComboRow nodeRow = MakeComboRow(location, "antenna", "newNode", "editNode");
    m_antenna = nodeRow.combo;
    m_newNode = nodeRow.add;
    m_editNode = nodeRow.edit;
    locForm->addRow("&Antenna:", nodeRow.layout);
    auto* receiverRow = new QHBoxLayout;
    m_receiver = Edit(location, "receiver");
    m_receiverList = Combo(location, "receiverList");
    receiverRow->addWidget(m_receiver, 1);
    receiverRow->addWidget(m_receiverList, 1);
    locForm->addRow("&Receiver number:", receiverRow);
    locForm->addRow(new QLabel("Receiver number is used as slot number in case of multiple outputs.", location));
    layout->addWidget(location);

    auto* positions = new QGroupBox("Receiver Positions", this);
    auto* posForm = new QFormLayout(positions);
    m_datum = Combo(positions, "datum");
    posForm->addRow("Horizontal &datum:", m_datum);
    layout->addWidget(positions);

    auto* heights = new QGroupBox(" Receiver Heights", this);
    auto* heightForm = new QFormLayout(heights);
    m_vertical = Combo(heights, "vertical");
    heightForm->addRow("&Vertical datum:", m_vertical);
    m_level = Combo(heights, "level");
    heightForm->addRow("Height level:", m_level);
    auto* offsetRow = new QHBoxLayout;
    m_heightOffset = Edit(heights, "heightOffset");
    m_heightUnit = new QLabel(heights);
    offsetRow->addWidget(m_heightOffset, 1);
    offsetRow->addWidget(m_heightUnit);
    heightForm->addRow("&Height offset:", offsetRow);
    layout->addWidget(heights);

    auto* data = new QGroupBox("Position Data", this);
    auto* dataForm = new QFormLayout(data);
    m_unit = Combo(data, "unit");
    dataForm->addRow("&Unit:", m_unit);
    layout->addWidget(data);

    auto* sds = new QGroupBox("Standard Deviations Position Data", this);
    auto* sdForm = new QFormLayout(sds);
    QLineEdit** edits[2] = {&m_sdHorizontal, &m_sdVertical};
    const char* names[2] = {"sdHorizontal", "sdVertical"};
    const char* labels[2] = {"&SD horizontally:", "S&D vertically:"};
    for (int k = 0; k < 2; ++k) {
        auto* row = new QHBoxLayout;
        *edits[k] = Edit(sds, names[k]);
        m_sdUnits[k] = new QLabel(sds);
        row->addWidget(*edits[k], 1);
        row->addWidget(m_sdUnits[k]);
        sdForm->addRow(labels[k], row);
    }
    sdForm->addRow(new QLabel("For example: RTK 0.05 m,\nDGPS 0.50 m, GPS 5.00 m.", sds));
    layout->addWidget(sds);
    layout->addStretch(1);

    EditorLaunchers& doc = sheet.model().launchers();
    connect(m_object, qOverload<int>(&QComboBox::activated), this, [this] { onObjectChanged(); });
    ConnectNewObject(m_newObject, m_object, doc, [this] { onObjectChanged(); });
    ConnectNodeButtons(m_newNode, m_editNode, m_antenna, m_object, doc,
                       [this] { m_editNode->setEnabled(m_antenna->currentIndex() >= 0); });
    connect(m_antenna, qOverload<int>(&QComboBox::activated), this,
            [this] { m_editNode->setEnabled(m_antenna->currentIndex() >= 0); });
    connect(m_datum, qOverload<int>(&QComboBox::activated), this, [this] {
        const std::int32_t vertical = ComboData(m_vertical);
        m_values.datumIndex = ComboData(m_datum);
        fillVerticalDatums();
        SelectComboData(m_vertical, vertical, true);
        updateHeightControls();
    });
    connect(m_vertical, qOverload<int>(&QComboBox::activated), this, [this] {
        const std::int32_t previous = m_values.vertical;
        if (checkModelDatum(m_vertical, 0))
            pickModelFile(false, previous);
        m_values.vertical = ComboData(m_vertical);
        updateHeightControls();
    });
    connect(m_level, qOverload<int>(&QComboBox::activated), this, [this] {
        const std::int32_t previous = m_values.level;
        if (checkModelDatum(m_level, 1000))
            pickModelFile(true, previous);
        m_values.level = ComboData(m_level);
    });
    connect(m_unit, qOverload<int>(&QComboBox::activated), this, [this] {
        if (const auto h = Zel::Controls::ParseFieldSingle(m_sdHorizontal->text().toStdString()))
            m_values.sdHorizontal = static_cast<float>(*h);
        if (const auto v = Zel::Controls::ParseFieldSingle(m_sdVertical->text().toStdString()))
            m_values.sdVertical = static_cast<float>(*v);
        m_model.ChangeUnit(m_values, ComboData(m_unit));
        m_sdHorizontal->setText(Q(FormatFloatTrimZeros(m_values.sdHorizontal, 3)));
        m_sdVertical->setText(Q(FormatFloatTrimZeros(m_values.sdVertical, 3)));
        showUnitLabels();
    });
}

void CSystemPageParamPOS::activate()
{
    setWizardButtons(true, false, true);
    SystemSheetModel& model = m_sheet.model();
    ComboSources& doc = model.comboSources();
    const std::int32_t driver = model.item.Record().sys.DriverId();
    m_slotNames.clear();
    if (doc.drivers.GetNumberOfSlots(driver) >= 1)
        doc.drivers.GetPossibleSlotValues(driver, m_slotNames, 10);
    m_receiverList->clear();
    for (std::size_t i = 0; i < m_slotNames.size(); ++i)
        m_receiverList->addItem(Q(Zel::Controls::CutToFieldBytes(m_slotNames[i], 10)), static_cast<int>(i));
    m_receiverList->setCurrentIndex(-1);
    const bool list = !m_slotNames.empty();
    m_receiverList->setVisible(list);
    m_receiver->setVisible(!list);

    bool created = false;
    m_values = m_model.Load(m_firstActivation && model.itemIndex() < 0, &created);
    m_firstActivation = false;
    if (created)
        model.ClearItems();
    FillCombo(m_object, doc.FillObjectCombo(false, -1));
    m_object->setEnabled(true);
    m_newObject->setEnabled(true);
    FillCombo(m_unit, model.unitContext().FillUnitCombo(32));
    if (SelectComboData(m_object, m_values.objectId)) {
        onObjectChanged();
        m_object->setEnabled(false);
        m_newObject->setEnabled(false);
    } else {
        SelectComboData(m_object, model.objectSelection);
        onObjectChanged();
    }
    if (list) {
        int match = m_receiverList->findText(Q(m_values.receiverText), Qt::MatchExactly | Qt::MatchCaseSensitive);
        if (match < 0 && m_slotNames.size() == 1)
            match = 0;
        m_receiverList->setCurrentIndex(created ? (m_slotNames.size() == 1 ? 0 : -1) : match);
    }
    m_receiver->setText(QString::number(m_values.receiver));
    if (!m_values.heightsEnabled) {
        m_receiverList->setVisible(false);
        m_receiver->setVisible(true);
    }
    m_unit->setEnabled(m_values.hasUnit);
    if (!SelectComboData(m_unit, m_values.unit))
        m_unit->setCurrentIndex(m_unit->count() > 0 ? 0 : -1);

    FillCombo(m_datum, doc.FillDatumItemCombo(0));
    SelectComboData(m_datum, m_values.datumIndex, true);
    fillVerticalDatums();
    fillHeightLevels();
    updateHeightControls();
    m_heightOffset->setText(
        Q(FormatDoubleTrimZeros(m_values.heightOffset, model.unitContext().GetDecimalsForValueKind(0))));
    m_sdHorizontal->setText(Q(FormatFloatTrimZeros(m_values.sdHorizontal, 3)));
    m_sdVertical->setText(Q(FormatFloatTrimZeros(m_values.sdVertical, 3)));
    showUnitLabels();
    m_editNode->setEnabled(m_antenna->currentIndex() >= 0);
}

void CSystemPageParamPOS::onObjectChanged()
{
    SystemSheetModel& model = m_sheet.model();
    FillCombo(m_antenna, model.comboSources().FillNodeCombo(ComboData(m_object), false));
    m_antenna->setCurrentIndex(-1);
    SelectComboData(m_antenna, m_values.nodeId);
    if (m_object->currentIndex() >= 0)
        model.objectSelection = ComboData(m_object);
    m_editNode->setEnabled(m_antenna->currentIndex() >= 0);
}

void CSystemPageParamPOS::fillVerticalDatums()
{
    ComboSources& doc = m_sheet.model().comboSources();
    ComboFill box;
    const ComboList datums = doc.FillDatumItemCombo(0);
    std::string selected;
    for (const ComboItem& d : datums)
        if (d.data == ComboData(m_datum))
            selected = d.text;
    doc.ResetGeoidModelComboWithSurveyDatum(box, selected.empty() ? nullptr : &selected, 0, false);
    box = WithFileModelEntries(std::move(box), false);
    for (auto d = datums.rbegin(); d != datums.rend(); ++d)
        if (d->data != ComboData(m_datum))
            ComboSources::SetSecondDatumComboEntry(box, &d->text, d->data + 1, true);
    if (m_values.vertical >= 900) {
        const std::string text = m_sheet.model().texts().GetGeoidModelFileText(900, &m_values.verticalFile);
        if (!m_values.verticalFile.empty() && !text.empty())
            box.items.push_back({text, 999});
    }
    FillBox(m_vertical, box);
    const std::int32_t code =
        m_values.vertical >= 900 ? (m_values.verticalFile.empty() ? 900 : 999) : m_values.vertical;
    SelectComboData(m_vertical, code, true);
}

void CSystemPageParamPOS::fillHeightLevels()
{
    ComboSources& doc = m_sheet.model().comboSources();
    ComboFill box = WithFileModelEntries(doc.ResetAndFillLevelModelCombo(0, false), true);
    if (m_values.level >= 1900) {
        const std::string text = m_sheet.model().texts().GetLevelModelFileText(1900, &m_values.levelFile);
        if (!m_values.levelFile.empty() && !text.empty())
            box.items.push_back({text, 1999});
    }
    FillBox(m_level, box);
    const std::int32_t code = m_values.level >= 1900 ? (m_values.levelFile.empty() ? 1900 : 1999) : m_values.level;
    SelectComboData(m_level, code, true);
}

void CSystemPageParamPOS::updateHeightControls()
{
    const bool model = m_vertical->currentIndex() >= 0 && ComboData(m_vertical) > 0;
    if (!model && m_level->count() > 0)
        m_level->setCurrentIndex(0);
    m_level->setEnabled(model && m_level->count() > 1 && m_values.heightsEnabled);
    m_heightOffset->setEnabled(model && m_values.heightsEnabled);
    m_vertical->setEnabled(m_values.heightsEnabled);
}

void CSystemPageParamPOS::showUnitLabels()
{
    UnitContext& doc = m_sheet.model().unitContext();
    const QString sdUnit = Q(m_values.hasUnit ? GetUnitSymbol(m_values.unit) : doc.GetUnitAbbreviation(false));
    m_sdUnits[0]->setText(sdUnit);
    m_sdUnits[1]->setText(sdUnit);
    m_heightUnit->setText(Q(doc.GetUnitAbbreviation(false)));
}

void CSystemPageParamPOS::pickModelFile(bool level, std::int32_t previous)
{
    QComboBox* box = level ? m_level : m_vertical;
    const std::int32_t picked = level ? 1900 : 900;
    if (ComboData(box) < picked)
        return;
    TemplateModel& doc = m_sheet.model().templateModel();
    std::string& file = level ? m_values.levelFile : m_values.verticalFile;
    const std::string folder = doc.projectSettings ? doc.projectSettings->GetFolderPath(0x80000, false) : std::string();
    // A cancelled choice keeps the model chosen before, with its file.
    std::int32_t& code = level ? m_values.level : m_values.vertical;
    if (const std::optional<std::string> chosen =
            SystemPageDialogs().ChooseHeightModelFile(this, file, doc.settings.options.geoidFileExt, folder)) {
        file = *chosen;
        code = picked;
    } else {
        code = previous;
    }
    if (level)
        fillHeightLevels();
    else
        fillVerticalDatums();
}

bool CSystemPageParamPOS::checkModelDatum(QComboBox* box, std::int32_t fallback)
{
    const std::string refusal = HeightModelDatumRefusal(m_sheet.model().queries(), ComboData(box));
    if (refusal.empty())
        return true;
    Zel::ShowMessage(refusal, "Tamsora", Zel::MB_OK | Zel::MB_ICONERROR);
    SelectComboData(box, fallback, true);
    box->setFocus();
    updateHeightControls();
    return false;
}

bool CSystemPageParamPOS::save(bool validate)
{
    if (validate && m_values.heightsEnabled && m_vertical->currentIndex() >= 0 && m_level->currentIndex() >= 0 &&
        (!checkModelDatum(m_vertical, 0) || !checkModelDatum(m_level, 1000)))
        return false;
    auto fail = [](QWidget* w, const std::string& message) {
        Zel::ShowMessage(Zel::Controls::FieldMessage(w, message), "Tamsora", Zel::MB_OK | Zel::MB_ICONWARNING);
        w->setFocus();
        return false;
    };
    PositionValues v = m_values;
    v.objectId = m_object->currentIndex() >= 0 ? ComboData(m_object) : -1;
    v.nodeId = m_antenna->currentIndex() >= 0 ? ComboData(m_antenna) : -1;
    const auto receiver = Zel::Controls::ParseFieldInteger(m_receiver->text().toStdString());
    if (!receiver)
        return fail(m_receiver, Zel::Controls::FieldMessage(m_receiver, Zel::Controls::IntegerFieldMessage()));
    v.receiver = static_cast<std::int32_t>(*receiver);
    const struct {
        QLineEdit* edit;
        double* d;
        float* f;
    } numbers[] = {{m_heightOffset, &v.heightOffset, nullptr},
                   {m_sdHorizontal, nullptr, &v.sdHorizontal},
                   {m_sdVertical, nullptr, &v.sdVertical}};
    for (const auto& n : numbers) {
        const auto value = Zel::Controls::ParseFieldSingle(n.edit->text().toStdString());
        if (!value) {
            if (!n.edit->isEnabled())
                continue;
            return fail(n.edit, Zel::Controls::FieldMessage(n.edit, Zel::Controls::RealFieldMessage()));
        }
        if (n.d)
            *n.d = *value;
        else
            *n.f = static_cast<float>(*value);
    }
    v.datumIndex = m_datum->currentIndex() >= 0 ? ComboData(m_datum) : v.datumIndex;
    v.vertical = m_vertical->currentIndex() >= 0 ? ComboData(m_vertical) : v.vertical;
    v.level = m_level->currentIndex() >= 0 ? ComboData(m_level) : v.level;
    std::optional<std::string> choice;
    if (!m_receiverList->isHidden() && m_receiverList->currentIndex() >= 0)
        choice = m_slotNames[static_cast<std::size_t>(m_receiverList->currentData().toInt())];
    if (!validate) {
        m_values = v;
        return true;
    }
    const auto refusal = m_model.Save(v, m_datum->currentIndex() >= 0 ? ComboData(m_datum) : -1,
                                      m_vertical->currentIndex() >= 0, m_level->currentIndex() >= 0, choice);
    if (refusal) {
        using Field = PositionModel::Refusal::Field;
        QWidget* focus = refusal->field == Field::Datum          ? static_cast<QWidget*>(m_datum)
                         : refusal->field == Field::Vertical     ? static_cast<QWidget*>(m_vertical)
                         : refusal->field == Field::Level        ? static_cast<QWidget*>(m_level)
                         : refusal->field == Field::Receiver     ? static_cast<QWidget*>(m_receiver)
                         : refusal->field == Field::SdHorizontal ? static_cast<QWidget*>(m_sdHorizontal)
                                                                 : static_cast<QWidget*>(m_sdVertical);
        return fail(focus, refusal->message);
    }
    m_values = v;
    return true;
}

Leave CSystemPageParamPOS::back() { return save(true) ? Leave::go() : Leave::stay(); }

Leave CSystemPageParamPOS::next() { return save(true) ? Leave::go() : Leave::stay(); }

bool CSystemPageParamPOS::finish()
{
    if ((!m_receiverList->isHidden() && !RequireChoice(m_receiverList, 5)) || !RequireChoice(m_object, 0) ||
        !RequireChoice(m_antenna, 10))
        return false;
    return save(true);
}

}  // namespace Zel::SystemEditors
