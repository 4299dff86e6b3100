#include "system-editors/sounders/SystemPageParamMTXBendingCor.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <cstdio>
#include <span>

#include "controls/core/GridCellKinds.h"
#include "controls/core/SheetFields.h"
#include "controls/grid/GridView.h"
#include "document/ComboSources.h"
#include "document/ItemQueries.h"
#include "document/TemplateModel.h"
#include "document/UnitContext.h"
#include "foundation/settings/ProjectSettings.h"
#include "foundation/text/TextFormats.h"
#include "system-editors/sheet/FieldEdits.h"
#include "system-editors/sheet/PageWidgets.h"
#include "system-editors/sheet/SystemWizSheet.h"

namespace Zel::SystemEditors {

using Zel::Controls::Leave;
using Zel::Controls::SystemPage;

namespace {

enum SettingRow { kModeRow = 1, kObs1Row, kObs2Row, kUnitRow, kRowsRow };
enum Setting { kObs1 = 0, kObs2 = 1, kMode = 2, kUnit = 3 };

const ComboList& Modes()
{
    static const ComboList modes{
        {"No Correction Applied", 0}, {"Enabled - Absolute Input", 1}, {"Enabled - Delta Input (Obs 1 - Obs 2)", 2}};
    return modes;
}

}  // namespace

CSystemPageParamMTXBendingCor::CSystemPageParamMTXBendingCor(CSystemWizSheet& sheet)
    : WizardPage(static_cast<int>(SystemPage::ParamMTXBendingCor), "Multi-Transducer Arm Bending Correction"),
      m_sheet(sheet)
{
    setObjectName("bendingPage");
    auto* layout = new QVBoxLayout(this);
    auto* group = new QGroupBox("Arm Bending Correction", this);
    auto* gl = new QVBoxLayout(group);
    m_settings = new GridView(this);
    m_settings->setObjectName("settingsGrid");
    gl->addWidget(m_settings);
    auto* tableRow = new QHBoxLayout;
    m_table = new GridView(this);
    m_table->setObjectName("correctionTable");
    tableRow->addWidget(m_table, 1);
    auto* hint = new QLabel("Hint: you can copy/paste from a spreadsheet!", this);
    hint->setWordWrap(true);
    tableRow->addWidget(hint);
    gl->addLayout(tableRow, 1);
    layout->addWidget(group, 1);

    connect(m_settings, &GridView::cellEdited, this, [this](int row, int column) {
        if (row >= 1 && column >= 1)
            settingsEdited();
    });
    connect(m_settings, &GridView::cellButtonClicked, this, [this](int row, int column, int button) {
        if (row == kRowsRow && column == 1)
            rowButton(button);
    });
}

std::uint8_t* CSystemPageParamMTXBendingCor::block() const
{
    const sP2Block* entry = GetItemRecordBlockEntry(m_sheet.model().item.Record(), kMtxBlock, 1);
    return entry && entry->length >= static_cast<std::int32_t>(Set::kParameterBlockMinimum) ? entry->Data() : nullptr;
}

void CSystemPageParamMTXBendingCor::load()
{
    const CItemData& item = m_sheet.model().item;
    std::vector<std::int32_t> ids;
    for (const BendingTransducer& t : m_transducers)
        ids.push_back(t.nodeId);
    std::vector<std::span<const std::uint8_t>> records;
    for (int i = 1;; ++i) {
        const sP2Block* entry = GetItemRecordBlockEntry(item.Record(), recBendingModel, i);
        if (!entry)
            break;
        if (entry->length == static_cast<std::int32_t>(Zel::Es::ArmBendingCorrection::kRecordSize))
            records.emplace_back(entry->Data(), Zel::Es::ArmBendingCorrection::kRecordSize);
    }
    m_set = Set();
    if (const std::uint8_t* b = block())
        m_set.Load(std::span<const std::uint8_t>(b, Set::kParameterBlockMinimum), ids, records);
}

void CSystemPageParamMTXBendingCor::activate()
{
    SystemSheetModel& model = m_sheet.model();
    ComboSources& doc = model.comboSources();
    m_transducers = BendingTransducers(
        model.items, [&queries = model.queries()](std::int32_t node) { return queries.GetNodeName(node); });
    const bool sameTransducers =
        m_kept && m_keptFor.size() == m_transducers.size() &&
        std::equal(m_transducers.begin(), m_transducers.end(), m_keptFor.begin(),
                   [](const BendingTransducer& a, const BendingTransducer& b) { return a.nodeId == b.nodeId; });
    if (!sameTransducers)
        load();
    m_kept = false;
    m_observations = doc.CollectRollSensorNames();
    for (std::int32_t type : {56, 70}) {
        const ComboList more = doc.CollectBlock65Names(type, false);
        m_observations.insert(m_observations.end(), more.begin(), more.end());
    }
    m_units = model.unitContext().BuildUnitList(50);
    setWizardButtons(true, false, true);
    m_settings->initGrid(6, 2, 1, 0, nullptr, true);
    m_settings->setCellEx(0, 0, GCK_LABEL, "Description");
    m_settings->setCellEx(0, 1, GCK_LABEL, "Value");
    const char* labels[] = {"Correction Mode", "Input Observation 1", "Input Observation 2", "Correction Survey Units",
                            "Number of Rows in Table"};
    for (int r = 1; r <= 5; ++r)
        m_settings->setCellEx(r, 0, GCK_LABEL, labels[r - 1]);
    m_settings->stretchColumns();
    fillSettings();
    buildTable();
}

void CSystemPageParamMTXBendingCor::fillSettings()
{
    const std::int32_t mode = m_set.settings[kMode];
    SetComboCell(*m_settings, kModeRow, 1, GCK_COMBO, Modes(), mode);
    m_settings->setRowHidden(kObs1Row, mode == 0);
    m_settings->setRowHidden(kObs2Row, mode != 2);
    m_settings->setRowHidden(kUnitRow, mode == 0);
    m_settings->setRowHidden(kRowsRow, mode == 0);
    // A stored choice that is gone shows empty and has to be chosen again.
    SetComboCell(*m_settings, kObs1Row, 1, GCK_COMBO, m_observations, m_set.settings[kObs1], nullptr, false);
    SetComboCell(*m_settings, kObs2Row, 1, GCK_COMBO, m_observations, m_set.settings[kObs2], nullptr, false);
    SetComboCell(*m_settings, kUnitRow, 1, GCK_COMBO, m_units, m_set.settings[kUnit], nullptr, false);
    m_settings->setCellEx(kRowsRow, 1, GCK_TEXT | GCK_SPIN, QString::number(m_set.GetPointCount()));
}

void CSystemPageParamMTXBendingCor::buildTable()
{
    const std::size_t points = m_set.GetPointCount();
    const int columns = static_cast<int>(m_transducers.size()) + 2;
    m_table->initGrid(static_cast<int>(points) + 1, columns, 1, 1, nullptr, false);
    m_table->setCellEx(0, 0, GCK_LABEL, "#");
    m_table->setCellEx(0, 1, GCK_LABEL, m_set.InputMode() == 1 ? "Input" : "Delta Input");
    for (int c = 2; c < columns; ++c)
        m_table->setCellEx(0, c, GCK_LABEL, Q(m_transducers[static_cast<std::size_t>(c - 2)].label));
    const TemplateModel& doc = m_sheet.model().templateModel();
    const std::string format = doc.projectSettings ? doc.projectSettings->GetPrecisionFormat(-1) : "%.3lf";
    auto text = [&format](float v) {
        char buffer[64];
        std::snprintf(buffer, sizeof buffer, format.c_str(), static_cast<double>(v));
        return QString(buffer);
    };
    for (int r = 1; r <= static_cast<int>(points); ++r) {
        m_table->setCellEx(r, 0, GCK_LABEL, QString(" %1").arg(r));
        for (int c = 1; c < columns; ++c)
            m_table->setCellEx(r, c, GCK_TEXT, QString());
    }
    for (int c = 2; c < columns; ++c) {
        const auto* t = m_set.Find(m_transducers[static_cast<std::size_t>(c - 2)].nodeId);
        if (!t)
            continue;
        for (int r = 1; r <= static_cast<int>(points) && r <= static_cast<int>(t->points.size()); ++r) {
            const auto& point = t->points[static_cast<std::size_t>(r - 1)];
            m_table->gridModel()->setText(r, c, text(point.second));
            if (c == 2)
                m_table->gridModel()->setText(r, 1, text(point.first));
        }
    }
    m_table->setColumnWidth(0, 30);
    m_table->setVisible(m_set.InputMode() != 0 && points > 0 && !m_transducers.empty());
}

bool CSystemPageParamMTXBendingCor::readSettings(bool validate)
{
    auto refuse = [this](int row, const char* text) {
        RefuseCell(*m_settings, row, 1, text);
        return false;
    };
    const std::int32_t mode = std::max(0, ComboCellData(*m_settings, kModeRow, 1));
    m_set.settings[kMode] = mode;
    m_set.settings[kObs1] = 0;
    m_set.settings[kObs2] = 0;
    if (mode != 0) {
        m_set.settings[kObs1] = ComboCellData(*m_settings, kObs1Row, 1);
        if (validate && m_set.settings[kObs1] == -1)
            return refuse(kObs1Row, "Please select a valid entry for Input Observation 1");
        m_set.settings[kUnit] = ComboCellData(*m_settings, kUnitRow, 1);
        if (validate && m_set.settings[kUnit] == -1)
            return refuse(kUnitRow, "Please select a valid unit for the corrections");
    }
    if (mode == 2) {
        m_set.settings[kObs2] = ComboCellData(*m_settings, kObs2Row, 1);
        if (validate && m_set.settings[kObs2] == -1)
            return refuse(kObs2Row, "Please select a valid entry for Input Observation 2");
        if (validate && m_set.settings[kObs2] == m_set.settings[kObs1])
            return refuse(kObs2Row, "Same input observations selected for Input Observation 1 and Input Observation 2, "
                                    "please select unique observations");
    }
    const std::size_t rows = BendingRowCount(m_settings->gridModel()->text(kRowsRow, 1).toStdString());
    if (rows != m_set.GetPointCount())
        m_set.ResizeAll(rows);
    return true;
}

bool CSystemPageParamMTXBendingCor::readTable(bool validate)
{
    GridModel& cells = *m_table->gridModel();
    const int rows = cells.rowCount() - 1;
    if (rows < 0)
        return true;
    m_set.ResizeAll(static_cast<std::size_t>(rows));
    auto number = [&](int r, int c, float& value) {
        const std::string text = cells.text(r, c).toStdString();
        if (IsNumber(text)) {
            value = static_cast<float>(Zel::Controls::ParseFieldSingle(text).value_or(0));
            return true;
        }
        return false;
    };
    std::vector<float> inputs(static_cast<std::size_t>(rows), 0.0f);
    for (int r = 1; r <= rows; ++r)
        if (!number(r, 1, inputs[static_cast<std::size_t>(r - 1)]) && validate) {
            char message[96];
            std::snprintf(message, sizeof message, "Found an invalid input value in row %d, please correct it", r);
            RefuseCell(*m_table, r, 1, message);
            return false;
        }
    for (int c = 2; c < cells.columnCount(); ++c) {
        auto* t = m_set.Find(m_transducers[static_cast<std::size_t>(c - 2)].nodeId);
        if (!t)
            continue;
        for (int r = 1; r <= rows; ++r) {
            float correction = 0;
            if (!number(r, c, correction) && validate) {
                char message[112];
                std::snprintf(message, sizeof message,
                              "Found an invalid correction value in cell [%d,%d], please correct it", r, c);
                RefuseCell(*m_table, r, c, message);
                return false;
            }
            t->points[static_cast<std::size_t>(r - 1)] = {inputs[static_cast<std::size_t>(r - 1)], correction};
        }
    }
    return true;
}

void CSystemPageParamMTXBendingCor::settingsEdited()
{
    readTable(false);
    readSettings(false);
    fillSettings();
    buildTable();
}

void CSystemPageParamMTXBendingCor::rowButton(int button)
{
    if (button < 0)
        return;
    const long count = static_cast<long>(m_set.GetPointCount()) + (button == 0 ? 1 : -1);
    if (count < 1 || count > 1000)
        return;
    readTable(false);
    m_set.ResizeAll(static_cast<std::size_t>(count));
    fillSettings();
    buildTable();
}

bool CSystemPageParamMTXBendingCor::save(bool validate)
{
    if (!validate)
        return true;
    if (!readSettings(true))
        return false;
    if (!readTable(m_set.InputMode() != 0))
        return false;
    std::uint8_t* b = block();
    if (!b)
        return true;
    CItemData& item = m_sheet.model().item;
    while (item.GetBlock(recBendingModel, 1))
        item.DeleteBlock(recBendingModel, 1);
    for (const Zel::Es::ArmBendingCorrection::Record& r :
         m_set.Save(std::span<std::uint8_t>(b, Set::kParameterBlockMinimum)))
        item.AddBlock(recBendingModel, r.data(), static_cast<std::int32_t>(r.size()));
    return true;
}

Leave CSystemPageParamMTXBendingCor::back()
{
    // The edits stay with the page for the same transducers; only Finish stores them.
    readTable(false);
    readSettings(false);
    m_kept = true;
    m_keptFor = m_transducers;
    return Leave::go();
}

}  // namespace Zel::SystemEditors
