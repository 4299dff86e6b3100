#include "system-editors/dredging/SystemPageParamDredgeTDS.h"

#include <algorithm>
#include <span>

#include "controls/grid/GridView.h"
#include "database/items/ItemData.h"
#include "document/BlockRecords.h"
#include "document/ComboSources.h"
#include "document/ItemQueries.h"
#include "objects/dredging/DredgeTypes.h"
#include "system-editors/core/DredgeMainRules.h"
#include "system-editors/core/DredgePageRules.h"
#include "system-editors/sheet/SystemWizSheet.h"

namespace Zel::SystemEditors {

using Zel::Controls::Leave;
using Zel::Controls::SystemPage;

namespace {

using ConstBytes = std::span<const std::uint8_t>;
using Zel::Codecs::DredgeTdsRecord;
constexpr std::size_t kMainSize = Zel::Codecs::DredgeMainRecord::kSize;
static_assert(kMainSize == Zel::Dredging::kDredgingMainRecordSize);

bool IsCountRow(int kind) { return kind == TdsLevelCount || kind == TdsDraftCount; }

ComboList ModeList(int kind, std::int32_t stored)
{
    ComboList list;
    switch (kind) {
    case TdsMode: return {{"Velmo", 0}, {"Dredge Computer", 1}};
    case TdsVolumeMode:
        list = {{"Volume Observation", 0}, {"Load Observation", 2}};
        // A template may hold the sensor mode: it is offered rather than replaced.
        if (stored == 1)
            list.push_back({"Hopper Level Sensors", 1});
        return list;
    case TdsDisplacementMode:
        list = {{"Not Used", 0}, {"Displacement Observation", 2}};
        if (stored == 1)
            list.push_back({"Draft Sensors", 1});
        return list;
    default: return {};
    }
}

std::int32_t ObservationType(int kind)
{
    switch (kind) {
    case TdsObservation:
    case TdsLoadObs:
    case TdsDisplacementObs: return 86;
    case TdsVolumeObs: return 87;
    case TdsLevelObs: return 52;
    case TdsDraftObs: return 51;
    default: return 0;
    }
}

QString SensorLabel(int kind, int sensor)
{
    switch (kind) {
    case TdsMode: return "TDS Calculated by";
    case TdsObservation: return "TDS Observation";
    case TdsVolumeMode: return "Hopper Volume Calculation";
    case TdsVolumeObs: return "Volume Observation:";
    case TdsLoadObs: return "Load Observation";
    case TdsLevelCount: return "Level Sensor Count";
    case TdsLevelObs: return QString("Level Sensor %1 Observation").arg(sensor);
    case TdsDisplacementMode: return "Hopper Displacement Calculation";
    case TdsDisplacementObs: return "Displacement Observation";
    case TdsDraftCount: return "Draft Sensor Count";
    case TdsDraftObs: return QString("Draft Sensor %1 Observation").arg(sensor);
    default: return {};
    }
}

}  // namespace

CSystemPageParamDredgeTDS::CSystemPageParamDredgeTDS(CSystemWizSheet& sheet)
    : DredgeGridPage(SystemPage::ParamDredgeTDS, sheet,
                     "Please enter the parameters and observations that are required for TDS and load calculations.",
                     true)
{
    setObjectName("dredgeTdsPage");
}

std::int32_t CSystemPageParamDredgeTDS::hopperObject() const
{
    const ComboSources& doc = m_sheet.model().comboSources();
    const std::int32_t id = m_sheet.model().item.Record().sys.SystemId();
    for (const sItemData& item : doc.items) {
        if (item.type != typeObjectSystem || item.sys.SystemId() != id)
            continue;
        std::int32_t node = -1;
        const sP2Block* bay = GetItemRecordBlockEntry(item, kBayBlock, 1);
        const sP2Block* main = GetItemRecordBlockEntry(item, recDredge, 1);
        if (bay && bay->length >= static_cast<std::int32_t>(kBaySize))
            node = Zel::Codecs::DredgeBayRecord::Read(ConstBytes(bay->Data(), kBaySize)).centreNode;
        else if (main && main->length >= static_cast<std::int32_t>(kMainSize))
            node = Zel::Codecs::DredgeMainRecord::Read(ConstBytes(main->Data(), kMainSize)).headNode;
        const int index = m_sheet.model().queries().FindNodeItemIndex(node);
        return index < 0 ? -1 : m_sheet.model().queries().GetNodeObjectId(index);
    }
    return -1;
}

void CSystemPageParamDredgeTDS::activate()
{
    setWizardButtons(true, false, true);
    const std::span<const std::uint8_t> m = mainBlock();
    if (m.empty()) {
        m_rows.clear();
        buildGrid({});
        return;
    }
    if (const std::span<std::uint8_t> bytes = block(kTdsBlock, kTdsSize); !bytes.empty()) {
        subblockfields::Rewrite<DredgeTdsRecord>(bytes, [&](DredgeTdsRecord& tds) { tds.objectId = hopperObject(); });
    } else {
        ensureBlock(kTdsBlock, NewTdsBlock(Zel::Codecs::DredgeMainRecord::Read(m).systemId));
    }
    m_rows = DredgeTdsRows(mainBlock(), block(kTdsBlock, kTdsSize));
    build();
}

void CSystemPageParamDredgeTDS::build()
{
    const std::span<std::uint8_t> bytes = block(kTdsBlock, kTdsSize);
    DredgeTdsRecord t = DredgeTdsRecord::Read(bytes);
    const ComboSources& doc = m_sheet.model().comboSources();
    std::vector<ValueRow> cells;
    int level = 0, draft = 0;
    for (int kind : m_rows) {
        const int sensor = kind == TdsLevelObs ? ++level : kind == TdsDraftObs ? ++draft : 0;
        if (kind == TdsSeparator || kind == TdsSeparator2)
            cells.push_back({});
        else if (IsCountRow(kind))
            cells.push_back({ValueRow::Number, SensorLabel(kind, 0), {}});
        else if (const std::int32_t obs = ObservationType(kind))
            cells.push_back({ValueRow::List, SensorLabel(kind, sensor), doc.CollectBlock65Names(obs, false)});
        else
            cells.push_back({ValueRow::List, SensorLabel(kind, 0), ModeList(kind, *DredgeTdsValue(t, kind, 0))});
    }
    buildGrid(cells);
    level = draft = 0;
    for (int r = 1; r <= static_cast<int>(m_rows.size()); ++r) {
        const int kind = m_rows[static_cast<std::size_t>(r - 1)];
        const int sensor = kind == TdsLevelObs ? ++level : kind == TdsDraftObs ? ++draft : 0;
        std::int32_t* value = DredgeTdsValue(t, kind, sensor);
        if (!value)
            continue;
        if (IsCountRow(kind))
            showNumber(r, QString::number(*value));
        else
            *value = showChoice(r, *value);
    }
    subblockfields::Put(bytes, t);
}

bool CSystemPageParamDredgeTDS::save(bool validate)
{
    const std::span<std::uint8_t> tds = block(kTdsBlock, kTdsSize);
    if (tds.empty())
        return !validate;
    DredgeTdsRecord t = DredgeTdsRecord::Read(tds);
    int level = 0, draft = 0;
    for (int r = 1; r <= static_cast<int>(m_rows.size()); ++r) {
        const int kind = m_rows[static_cast<std::size_t>(r - 1)];
        const int sensor = kind == TdsLevelObs ? ++level : kind == TdsDraftObs ? ++draft : 0;
        std::int32_t* value = DredgeTdsValue(t, kind, sensor);
        if (!value)
            continue;
        if (IsCountRow(kind)) {
            const std::optional<std::int32_t> n = integer(r);
            if (validate && (!n || *n <= 0)) {
                refuse(r, DredgeTdsMessage(kind));
                return false;
            }
            *value = std::clamp(n.value_or(0), 0, kind == TdsLevelCount ? kMaxLevelSensors : kMaxDraftSensors);
            continue;
        }
        const std::optional<std::int32_t> data = choice(r);
        if (!data && validate) {
            refuse(r, DredgeTdsMessage(kind));
            return false;
        }
        if (data)
            *value = *data;
    }
    subblockfields::Put(tds, t);
    return true;
}

void CSystemPageParamDredgeTDS::edited(int)
{
    save(false);
    const std::vector<int> rows = DredgeTdsRows(mainBlock(), block(kTdsBlock, kTdsSize));
    if (rows != m_rows) {
        m_rows = rows;
        build();
    }
}

Leave CSystemPageParamDredgeTDS::back()
{
    save(true);
    return !mainBlock().empty() ? Leave::goTo(static_cast<int>(DredgeTdsBack(mainBlock()))) : Leave::go();
}

bool CSystemPageParamDredgeTDS::finish() { return finishDredging(); }

}  // namespace Zel::SystemEditors
