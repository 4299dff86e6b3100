#include "system-editors/core/SystemSheetModel.h"

#include <array>
#include <stdexcept>

#include "database/codecs/DredgeSystemRecords.h"
#include "database/codecs/ObservationRecords.h"
#include "database/codecs/TemplateRecords.h"
#include "database/codesets/ObservationTypes.h"
#include "database/codesets/TypeCodes.h"
#include "document/BlockRecords.h"
#include "document/EditorLaunchers.h"
#include "foundation/charset/Charset.h"
#include "platform/Prompt.h"
#include "resources/strings/StringTable.h"
#include "system-editors/core/RecordFields.h"
#include "systems/drivers/ZelIniFile.h"

namespace Zel::SystemEditors {

namespace {

constexpr std::int32_t kDriverSetting = 256;
constexpr std::size_t kNameChars = sSysEntry::kNameCapacity - 1;
using Zel::Codecs::ObservationDefinitionRecord;
using Zel::Codecs::ObservationParametersRecord;
constexpr std::int32_t kObservationDefinition = ObservationDefinitionRecord::kId;
constexpr std::int32_t kObservationParameters = ObservationParametersRecord::kId;
constexpr std::size_t kObservationDefinitionSize = ObservationDefinitionRecord::kSize;
constexpr std::size_t kObservationParametersSize = ObservationParametersRecord::kSize;
constexpr std::int32_t kObservationsAddedText = 2251;

// True when the parent chain (word 2) of the item at `i` reaches `ancestor`.
bool IsBelow(const CItemDataArray& items, std::size_t i, int ancestor)
{
    int node = items[i].parent;
    for (std::size_t steps = 0; steps < items.size() && node >= 0; ++steps) {
        if (node == ancestor)
            return true;
        if (static_cast<std::size_t>(node) >= items.size())
            return false;
        node = items[static_cast<std::size_t>(node)].parent;
    }
    return false;
}

// The definition item kinds that feed an observation.
enum : std::int32_t {
    kKindValue = 10,
    kKindTide = 12,
    kKindRovDepth = 13,
    kKindRovAltitude = 14,
    kKindDredgingSensor = 16,
    kKindDraft = 17,
    kKindSoundVelocity = 18,
    kKindPressure = 19,
    kKindAngleX = 100,
    kKindAngleZ = 102,
};

// The observation type of a plain value item of a system type.
std::int32_t ValueObservationType(std::int32_t systemType, std::int32_t number)
{
    switch (systemType) {
    case 10: return 1;   // range
    case 22: return 59;  // tide
    case 24: return 97;  // layback
    case 31: return 51;  // ROV depth
    case 36: return 82;  // density
    case 30:             // speed log: angle, speed, vertical speed, true bearing
        switch (number) {
        case 2: return 56;
        case 3: return 77;
        case 4: return 11;
        default: return 8;
        }
    case 40:  // rotation X, Y, Z
        return number == 2 ? 93 : number == 3 ? 94 : 92;
    case 42:  // accelerations and velocities, rate of turn, speeds
        if (number >= 2 && number <= 9)
            return 98 + number;
        switch (number) {
        case 10: return 95;
        case 11: return 108;
        case 12: return 109;
        case 13: return 77;
        default: return 99;
        }
    default: return 61;  // generic
    }
}

}  // namespace

std::int32_t ObservationTypeForDefinitionItem(std::int32_t kind, std::int32_t systemType, std::int32_t number)
{
    switch (kind) {
    case kKindValue: return ValueObservationType(systemType, number);
    case kKindTide: return 59;
    case kKindRovDepth: return 51;
    case kKindRovAltitude: return 52;
    case kKindDredgingSensor: return 82;
    case kKindDraft: return 88;
    case kKindSoundVelocity: return 81;
    case kKindPressure: return 91;
    default:
        if (kind >= kKindAngleX && kind <= kKindAngleZ)
            return 92 + (kind - kKindAngleX);
        return 0;
    }
}

std::string RelatedSystemName(const std::string& legacyBaseName, std::int32_t baseType, std::int32_t newType)
{
    std::string name = legacyBaseName + " [" + GetSystemTypeName(newType) + "]";
    const std::string old = "[" + GetSystemTypeName(baseType) + "]";
    for (std::size_t at = name.find(old); at != std::string::npos; at = name.find(old, at))
        name.erase(at, old.size());
    if (name.size() > kNameChars)
        name.resize(kNameChars);
    return name;
}

SystemSheetModel::SystemSheetModel(int mode, const EditorContext& context, int index, std::int32_t objectId)
    : objectSelection(objectId), m_mode(mode), m_context(context), m_index(index)
{
    const TemplateModel& doc = context.model;
    if (const std::uint8_t* record = doc.items.FindBlock(recIdCounters, 1)) {
        counters = Zel::Controls::IdCounters::FromRecord(std::span(record, Zel::Codecs::IdCountersRecord::kSize));
        m_hasCounters = true;
    }
    if (mode == kModeNew) {
        ResetItemRecord(item.Record());
        if (m_hasCounters)
            systemId = counters.Take(Zel::Controls::IdCounters::Systems);
        sSysEntry model;
        if (context.launchers.TakeNewSystemModel(model)) {
            // A related system of the one the relations were found for.
            sSysEntry record = context.launchers.systemRelations.system;
            record.SetSystemId(systemId);
            for (int k = 0; k < 3; ++k)
                record.SetSystemKey(k, 0);
            const std::int32_t baseType = record.SystemType();
            record.SetRawName(RelatedSystemName(record.RawName(), baseType, model.SystemType()));
            record.SetSystemType(model.SystemType());
            record.SetDriverId(model.DriverId());
            item.Record().sys = record;
        }
        userDefinedDriver = false;
        items.clear();
    } else if (mode == kModeEdit) {
        if (index < 0 || static_cast<std::size_t>(index) >= doc.items.size())
            throw std::invalid_argument("system item index out of range");
        item.AssignRecord(doc.items[static_cast<std::size_t>(index)]);
        systemId = GetItemWord(item.Record(), 20);
        items.clear();
        for (std::size_t i = 0; i < doc.items.size(); ++i)
            if (static_cast<int>(i) != index && IsBelow(doc.items, i, index))
                items.push_back(std::make_unique<CItemData>(doc.items[i]));
    }
}

Zel::Controls::SystemPageList SystemSheetModel::AddPagesForSystemType()
{
    const sSysEntry& record = item.Record().sys;
    const std::string settings = m_context.model.drivers.GetDriverSpecificSettings(record.DriverId());
    Zel::Controls::SystemPageList list = Zel::Controls::PagesFor(record.SystemType(), settings);
    if (list.dropDriverSettings)
        item.DeleteBlocksOfType(kDriverSetting);
    return list;
}

std::uint8_t* SystemSheetModel::GetItemBlock(std::int32_t type, int index) const
{
    if (index < 0 || static_cast<std::size_t>(index) >= items.size() || !items[static_cast<std::size_t>(index)])
        return nullptr;
    return items[static_cast<std::size_t>(index)]->GetBlock(type, 1);
}

bool SystemSheetModel::AddObservationsFromDriverDefinition(int withNumber)
{
    const sSysEntry record = item.Record().sys;
    const std::int32_t systemType = record.SystemType();
    const std::string added = Zel::Strings::GetString(kObservationsAddedText);
    switch (systemType) {
    case 10:
    case 24:
    case 30:
    case 31:
    case 36:
    case 40:
    case 42:
        Zel::ShowMessage(added + ".\nPlease select location and for each observation: Type, At Node, To Node.\n",
                         "Tamsora", Zel::MB_OK | Zel::MB_ICONINFORMATION);
        break;
    case 22:
    case 23: Zel::ShowMessage(added, "Tamsora", Zel::MB_OK | Zel::MB_ICONINFORMATION); break;
    default: return false;
    }

    const CZELIniFile definition(record.Text1(), true);
    if (definition.GetPath().empty())
        return false;
    const std::int32_t count = definition.GetNumberOfItems();
    const std::string systemName = record.RawName();
    bool anyAdded = false;
    std::vector<std::string> refused;
    for (std::int32_t i = 1; i <= count; ++i) {
        std::string why;
        const std::unique_ptr<CGenericItem> entry = definition.ReadItem(i, &why);
        if (!why.empty())
            refused.push_back(why);
        if (!entry || entry->systemId != systemType)
            continue;
        const std::int32_t type = ObservationTypeForDefinitionItem(entry->kind, systemType, i);
        if (type == 0)
            continue;
        const std::int32_t id = counters.Take(Zel::Controls::IdCounters::Observations);

        std::array<std::uint8_t, kObservationDefinitionSize> def{};
        ObservationDefinitionRecord d;
        d.type = type;
        d.id = id;
        d.name = Utf8ToAnsi(entry->obsName).substr(0, ObservationDefinitionRecord::kNameSize);
        d.node = d.toNode = d.link = -1;
        d.unit = 0;
        d.systemId = record.SystemId();
        d.systemName = systemName.substr(0, ObservationDefinitionRecord::kSystemNameCapacity - 1);
        if (withNumber > 0)
            d.slot1 = std::to_string(entry->slotNumber);
        subblockfields::Put(def, d);

        std::array<std::uint8_t, kObservationParametersSize> param{};
        ObservationParametersRecord p;
        p.type = type;
        p.id = id;
        p.scale = 1.0;
        p.sd = GetDefaultObservationSdInUnits(type, 0, 0.0, m_context.model.units);
        subblockfields::Put(param, p);

        auto observation = std::make_unique<CItemData>(typeObservation);
        observation->AddBlock(kObservationDefinition, def.data(), static_cast<std::int32_t>(def.size()));
        observation->AddBlock(kObservationParameters, param.data(), static_cast<std::int32_t>(param.size()));
        items.push_back(std::move(observation));
        anyAdded = true;
    }
    if (!refused.empty()) {
        std::string text = "These items of the driver definition give no observation:\n";
        for (const std::string& why : refused)
            text += "\n" + why;
        Zel::ShowMessage(text, "Tamsora", Zel::MB_OK | Zel::MB_ICONWARNING);
    }
    return anyAdded;
}

void SystemSheetModel::RemoveSwitchedOffDredgeBlocks()
{
    using Zel::Codecs::DredgeMainRecord;
    const auto main = ReadBlock<DredgeMainRecord>(GetItemRecordBlockEntry(item.Record(), DredgeMainRecord::kId, 1));
    if (!main)
        return;
    if (main->densityVelocity == 0 && main->pmo == 0)
        item.DeleteBlocksOfType(recDredgeProduction);
    if (main->tds == 0)
        item.DeleteBlocksOfType(recDredgeTds);
    if (main->statusSource == 0)
        item.DeleteBlocksOfType(recDredgeTrigger);
    if (main->type != 9)
        item.DeleteBlocksOfType(recDumping);
}

void SystemSheetModel::Discard() { FreeItemRecord(item.Record()); }

}  // namespace Zel::SystemEditors
