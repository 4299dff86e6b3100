#pragma once
// A new default template as the views see it, built with fixed host answers.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "document/SubBlockFields.h"
#include "document/TamsoraDoc.h"
#include "database/codecs/ObjectRecords.h"
#include "database/items/ItemData.h"
#include "database/codesets/HeaderRecordIds.h"
#include "database/codesets/HeaderRecordSizes.h"
#include "database/records/SurveyUnitRecord.h"
#include "platform/Prompt.h"
#include "views/core/TemplateReport.h"

namespace viewstest {

inline Zel::Doc::DocumentHost TestHost() { return {}; }

// Report metrics of a fixed-width font: 5 units a character, lines of 10 units, pages of
// `pageHeightLines` lines.
inline Zel::Views::ReportMetrics MonoMetrics(int pageHeightLines = 10000)
{
    Zel::Views::ReportMetrics m;
    m.lineHeight = 10;
    m.avgCharWidth = 5;
    m.pageWidth = 1000;
    m.pageHeight = pageHeightLines * 10;
    m.textWidth = [](const std::string& t, bool) { return static_cast<int>(t.size()) * 5; };
    return m;
}

// A new default template.
inline std::unique_ptr<CTamsoraDoc> NewTemplate()
{
    auto doc = std::make_unique<CTamsoraDoc>(TestHost());
    doc->state.buildDefaults = 1;
    doc->OnNewDocument();
    return doc;
}

// Appends an item with one sub-block of `blockType` whose first words are given.
inline int AddItem(CTamsoraDoc& doc, std::int32_t itemType, std::int32_t blockType,
                   std::initializer_list<std::int32_t> words, const char* name = nullptr, int nameOffset = 4)
{
    int size = GetHeaderRecordSize(blockType);
    if (size <= 0)
        size = 256;
    std::vector<std::uint8_t> data(static_cast<std::size_t>(size), 0);
    int at = 0;
    for (std::int32_t w : words) {
        std::memcpy(data.data() + at, &w, 4);
        at += 4;
    }
    if (name)
        std::memcpy(data.data() + nameOffset, name, std::strlen(name));
    CItemData item(itemType);
    item.AddBlock(blockType, data.data(), static_cast<std::int32_t>(data.size()));
    sItemData record;
    item.DetachRecord(record);
    doc.items.push_back(std::move(record));
    return static_cast<int>(doc.items.size()) - 1;
}

// Appends an item of `itemType` with the given sub-blocks, in order.
inline int AddItemWithBlocks(CTamsoraDoc& doc, std::int32_t itemType,
                             std::vector<std::pair<std::int32_t, std::vector<std::uint8_t>>> blocks)
{
    CItemData item(itemType);
    for (auto& [type, data] : blocks)
        item.AddBlock(type, data.data(), static_cast<std::int32_t>(data.size()));
    sItemData record;
    item.DetachRecord(record);
    doc.items.push_back(std::move(record));
    return static_cast<int>(doc.items.size()) - 1;
}

// The template's survey unit: the unit library's and a geodetic item's unit record.
inline void UseSurveyUnit(CTamsoraDoc& doc, const char* name, double metresPerUnit)
{
    doc.units.SetUnit(name, metresPerUnit);
    const std::vector<std::uint8_t> unit = SurveyUnitRecord::Make(name, metresPerUnit);
    if (const sP2Block* b = subblockfields::FirstOfType(doc.items, recSurveyUnit);
        b && b->Data() && b->length >= static_cast<std::int32_t>(unit.size()))
        std::copy(unit.begin(), unit.end(), const_cast<std::uint8_t*>(b->Data()));
    else
        AddItemWithBlocks(doc, typeGeodeticParent, {{recSurveyUnit, unit}});
}

// An object item: its outline header (the old block 166) of `id` and `name`.
inline int AddObject(CTamsoraDoc& doc, std::int32_t id, const char* name)
{
    using Zel::Codecs::OutlineHeader;
    std::vector<std::uint8_t> data(static_cast<std::size_t>(GetHeaderRecordSize(OutlineHeader::kOldId)), 0);
    OutlineHeader header;
    header.objectId = header.objectId2 = id;
    header.name = name;
    header.WriteTo(data);
    return AddItemWithBlocks(doc, typeObject, {{OutlineHeader::kOldId, std::move(data)}});
}

// A system item (type 26) with the system record's id, type, driver, port and name.
inline int AddSystem(CTamsoraDoc& doc, std::int32_t id, std::int32_t type, std::int32_t driver, std::int32_t port,
                     const char* name)
{
    sItemData item;
    item.type = typeSystem;
    item.sys.StampHeader();
    item.sys.SetSystemId(id);
    item.sys.SetSystemType(type);
    item.sys.SetDriverId(driver);
    item.sys.SetPort(port);
    item.sys.SetName(name);
    doc.items.push_back(item);
    return static_cast<int>(doc.items.size()) - 1;
}

}  // namespace viewstest
