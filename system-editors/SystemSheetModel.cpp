#include "system-editors/SystemSheetModel.h"

#include <cstring>
#include <stdexcept>

#include "database/codesets/TypeCodes.h"
#include "document/TamsoraDoc.h"

namespace Zel::SystemEditors {

namespace {

constexpr std::int32_t kIdCounters = 159;
constexpr std::int32_t kDriverSetting = 256;
constexpr std::size_t kNameChars = sSysEntry::kNameCapacity - 1;

std::int32_t Word(const std::uint8_t* block, std::size_t offset)
{
    std::int32_t v = 0;
    std::memcpy(&v, block + offset, 4);
    return v;
}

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

}  // namespace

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

SystemSheetModel::SystemSheetModel(int mode, CTamsoraDoc& doc, int index, std::int32_t objectId)
    : objectSelection(objectId), m_mode(mode), m_doc(doc), m_index(index)
{
    if (const std::uint8_t* record = doc.items.FindBlock(kIdCounters, 1)) {
        counters = Zel::Controls::IdCounters::FromRecord(record);
        m_hasCounters = true;
    }
    if (mode == 1) {
        ResetItemRecord(item.Record());
        if (m_hasCounters)
            systemId = counters.Take(Zel::Controls::IdCounters::Systems);
        sSysEntry model;
        if (doc.TakeNewSystemModel(model)) {
            // A related system of the one the relations were found for.
            sSysEntry record = doc.systemRelations.system;
            record.SetSystemId(systemId);
            for (int k = 0; k < 3; ++k)
                record.SetInt32(sSysEntry::OffSystemKeys + 4 * static_cast<std::size_t>(k), 0);
            const std::int32_t baseType = record.SystemType();
            record.SetRawName(RelatedSystemName(record.RawName(), baseType, model.SystemType()));
            record.SetSystemType(model.SystemType());
            record.SetDriverId(model.DriverId());
            item.Record().sys = record;
        }
        userDefinedDriver = false;
        items.clear();
    } else if (mode == 3) {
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
    const std::string settings = m_doc.drivers.GetDriverSpecificSettings(record.DriverId());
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

void SystemSheetModel::RemoveSwitchedOffDredgeBlocks()
{
    const std::uint8_t* main = item.GetBlock(207, 1);
    if (!main)
        return;
    const std::int32_t w16 = Word(main, 16), w24 = Word(main, 24), w28 = Word(main, 28), w32 = Word(main, 32),
                       w48 = Word(main, 48);
    if (w24 == 0 && w32 == 0)
        item.DeleteBlocksOfType(209);
    if (w28 == 0)
        item.DeleteBlocksOfType(225);
    if (w48 == 0)
        item.DeleteBlocksOfType(212);
    if (w16 != 9)
        item.DeleteBlocksOfType(264);
}

void SystemSheetModel::Discard()
{
    FreeItemRecord(item.Record());
}

}  // namespace Zel::SystemEditors
