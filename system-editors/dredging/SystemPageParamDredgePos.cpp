#include "system-editors/dredging/SystemPageParamDredgePos.h"

#include <algorithm>
#include <span>

#include "controls/core/SheetFields.h"
#include "controls/grid/GridView.h"
#include "database/codesets/Units.h"
#include "document/BlockRecords.h"
#include "document/ComboSources.h"
#include "document/UnitContext.h"
#include "objects/dredging/DredgeTypes.h"
#include "system-editors/sheet/SystemWizSheet.h"

namespace Zel::SystemEditors {

using Zel::Controls::Leave;
using Zel::Controls::SystemPage;

namespace {

std::int32_t SystemId(std::span<const std::uint8_t> main) { return Zel::Codecs::DredgeMainRecord::Read(main).systemId; }
const QString kDegree = QString(QChar(0x00B0));

bool IsListRow(int kind)
{
    switch (kind) {
    case RowHeadNode:
    case RowHead2Node:
    case RowSpudPole:
    case RowFallPipe:
    case RowBackfillObs:
    case RowGrabSwitch:
    case RowCurrentVelocity:
    case RowCurrentDirection:
    case RowBayNode:
    case RowBaySwitch:
    case RowBayShape: return true;
    default: return false;
    }
}

bool IsBayRow(int kind) { return kind >= RowBayNode; }

std::string MissingChoice(int kind)
{
    switch (kind) {
    case RowHeadNode:
    case RowHead2Node:
    case RowSpudPole:
    case RowFallPipe:
    case RowBayNode: return "Please select a valid node";
    case RowBackfillObs: return "Please select a Back fill switch observation";
    case RowGrabSwitch: return "Please select a Grab open/closed observation";
    case RowBayShape: return "Please select a valid dump shape";
    default: return "Please select a valid observation";
    }
}

using Zel::Codecs::DredgeBayRecord;
using Zel::Codecs::DredgeMainRecord;

}  // namespace

CSystemPageParamDredgePos::CSystemPageParamDredgePos(CSystemWizSheet& sheet)
    : DredgeGridPage(SystemPage::ParamDredgePos, sheet,
                     "Please select nodes below.\nFor hoppers/split barges define the number of bays on the vessel "
                     "and their location.\nFor Backhoe/grab dredgers a backfill observation can be selected.",
                     false)
{
    setObjectName("dredgePosPage");
}

ComboList CSystemPageParamDredgePos::listOf(int kind) const
{
    const ComboSources& doc = m_sheet.model().comboSources();
    switch (kind) {
    case RowHeadNode:
    case RowHead2Node: return doc.CollectNodesOfType12Objects(0);
    case RowSpudPole:
    case RowFallPipe:
    case RowBayNode: return doc.CollectNodeNames(0);
    case RowBackfillObs:
    case RowBaySwitch: return doc.CollectBlock65Names(85, true);
    case RowGrabSwitch: return doc.CollectBlock65Names(85, false);
    case RowCurrentVelocity:
    case RowCurrentDirection: return doc.CollectBlock65Names(61, true);
    case RowBayShape: return {{"Triangle", 0}, {"Rectangle", 1}, {"Heap", 2}};
    default: return {};
    }
}

QString CSystemPageParamDredgePos::numberText(int kind, double value) const
{
    const UnitContext& doc = m_sheet.model().unitContext();
    const QString length = QString::fromStdString(doc.GetUnitAbbreviation(false));
    switch (kind) {
    case RowRollOffset:
    case RowPitchOffset:
    case RowHeadingOffset: return QString::number(value, 'f', doc.GetDecimalsForValueKind(3)) + "[" + kDegree + "]";
    case RowBackfillArea: return QString::number(value, 'f', 2);
    case RowBayVolume:
        return QString::number(value, 'f', 0) + "[" + QString::fromStdString(AppendCubedSymbol(length.toStdString())) +
               "]";
    case RowBayLength:
    case RowBayWidth: return QString::number(value, 'f', doc.GetDecimalsForValueKind(0)) + "[" + length + "]";
    default: return QString::number(value);
    }
}

void CSystemPageParamDredgePos::activate()
{
    const std::span<std::uint8_t> m = mainBlock();
    if (m.empty()) {
        setWizardButtons(true, false, false);
        buildGrid({});
        return;
    }
    const bool onward = DredgePositionsHasNext(m);
    setWizardButtons(true, onward, !onward);
    if (!DredgeUsesHeadOffsets(DredgeType(m))) {
        const std::span<std::uint8_t> b = m;
        subblockfields::Rewrite<DredgeMainRecord>(b, [&](DredgeMainRecord& main) { ClearDredgeHeadOffsets(main); });
    }
    m_bays = LoadBays(m_sheet.model().item, m);
    build();
    show();
}

void CSystemPageParamDredgePos::build()
{
    const std::span<const std::uint8_t> m = mainBlock();
    const std::int32_t type = DredgeType(m);
    m_rows = DredgePositionRows(type, static_cast<int>(m_bays.size()));
    std::vector<ValueRow> cells;
    int bay = 0;
    for (int kind : m_rows) {
        if (kind == RowBayNode)
            ++bay;
        if (kind == RowSeparator)
            cells.push_back({});
        else
            cells.push_back({IsListRow(kind) ? ValueRow::List : ValueRow::Number,
                             QString::fromStdString(DredgePositionLabel(kind, type, bay, kDegree.toStdString())),
                             listOf(kind)});
    }
    buildGrid(cells);
}

void CSystemPageParamDredgePos::show()
{
    const std::span<std::uint8_t> mainBytes = mainBlock();
    DredgeMainRecord main = DredgeMainRecord::Read(mainBytes);
    int bay = 0;
    for (int r = 1; r <= static_cast<int>(m_rows.size()); ++r) {
        const int kind = m_rows[static_cast<std::size_t>(r - 1)];
        if (kind == RowSeparator)
            continue;
        if (kind == RowBayNode)
            ++bay;
        if (IsBayRow(kind) && bay > static_cast<int>(m_bays.size()))
            continue;
        BayRecord* bayBytes = IsBayRow(kind) ? &m_bays[static_cast<std::size_t>(bay - 1)] : nullptr;
        DredgeBayRecord bayRecord = bayBytes ? DredgeBayRecord::Read(*bayBytes) : DredgeBayRecord{};
        const PositionRowField field = DredgePositionValue(main, bayRecord, kind);
        if (IsListRow(kind))
            *field.integer = showChoice(r, *field.integer, kind == RowBackfillObs);
        else if (kind == RowBayCount)
            showNumber(r, QString::number(*field.integer));
        else
            showNumber(r, numberText(kind, field.Number()));
        if (bayBytes)
            subblockfields::Put(*bayBytes, bayRecord);
    }
    subblockfields::Put(mainBytes, main);
}

bool CSystemPageParamDredgePos::save(bool validate)
{
    const std::span<std::uint8_t> m = mainBlock();
    if (m.empty())
        return !validate;
    DredgeMainRecord old = DredgeMainRecord::Read(m);
    DredgeMainRecord main = old;
    std::vector<BayRecord> bays = m_bays;
    const std::int32_t type = DredgeType(m), systemId = old.systemId;
    ClearDredgePositionFields(main);
    int bay = 0;
    for (int r = 1; r <= static_cast<int>(m_rows.size()); ++r) {
        const int kind = m_rows[static_cast<std::size_t>(r - 1)];
        if (kind == RowSeparator)
            continue;
        if (kind == RowBayNode)
            ++bay;
        if (IsBayRow(kind) && bay > static_cast<int>(bays.size()))
            continue;
        const auto index = static_cast<std::size_t>(bay - 1);
        BayRecord* bayBytes = IsBayRow(kind) ? &bays[index] : nullptr;
        DredgeBayRecord bayRecord = bayBytes ? DredgeBayRecord::Read(*bayBytes) : DredgeBayRecord{};
        // The values before this save: the main record as read, a bay as the page had it.
        DredgeBayRecord bayBefore =
            bayBytes && index < m_bays.size() ? DredgeBayRecord::Read(m_bays[index]) : bayRecord;
        const PositionRowField field = DredgePositionValue(main, bayRecord, kind);
        const PositionRowField before = DredgePositionValue(old, bayBefore, kind);
        if (IsListRow(kind)) {
            const std::optional<std::int32_t> data = choice(r);
            if (!data && validate) {
                refuse(r, MissingChoice(kind));
                return false;
            }
            if (kind == RowBayNode) {
                bayRecord.number = bay;
                bayRecord.systemId = systemId;
            }
            *field.integer = data.value_or(*before.integer);
        } else if (kind == RowBayCount) {
            const std::optional<std::int32_t> typed = integer(r);
            if (!typed && validate) {
                refuse(r, Zel::Controls::IntegerFieldMessage());
                return false;
            }
            const int count = typed ? ClampBayCount(*typed, type) : static_cast<int>(m_bays.size());
            *field.integer = count;
            for (int n = static_cast<int>(bays.size()) + 1; n <= count; ++n)
                bays.push_back(NewBay(n, systemId, false));
            bays.resize(static_cast<std::size_t>(count));
        } else {
            const std::optional<double> value = number(r, before.Number());
            if (!value && validate) {
                refuse(r, Zel::Controls::RealFieldMessage());
                return false;
            }
            double v = value.value_or(before.Number());
            if (kind == RowBackfillArea)
                v = std::max(v, 0.25);
            if (kind == RowBayVolume || kind == RowBayLength || kind == RowBayWidth)
                v = std::max(v, 1.0);
            field.SetNumber(v);
        }
        if (bayBytes)
            subblockfields::Put(*bayBytes, bayRecord);
    }
    // A type without bays keeps none (its count is 0).
    if (!DredgeUsesBays(type))
        bays.clear();
    m_bayCountChanged = bays.size() != m_bays.size();
    subblockfields::Put(m, main);
    m_bays = std::move(bays);
    return true;
}

void CSystemPageParamDredgePos::edited(int)
{
    save(false);
    if (m_bayCountChanged)
        build();
    show();
}

Leave CSystemPageParamDredgePos::next()
{
    if (!save(true))
        return Leave::stay();
    WriteBays(m_sheet.model().item, SystemId(mainBlock()), m_bays);
    return Leave::goTo(static_cast<int>(DredgePositionsNext(mainBlock())));
}

bool CSystemPageParamDredgePos::finish()
{
    if (!save(true))
        return false;
    WriteBays(m_sheet.model().item, SystemId(mainBlock()), m_bays);
    m_sheet.model().RemoveSwitchedOffDredgeBlocks();
    return true;
}

Leave CSystemPageParamDredgePos::back()
{
    // Back keeps what was entered without checking it: a refusal here would not stop the page.
    save(false);
    return Leave::go();
}

}  // namespace Zel::SystemEditors
