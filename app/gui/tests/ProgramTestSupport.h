#pragma once
// What the walks through the program share: the document host with the test
// driver catalogue and a small template file to open.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "database/items/ItemData.h"
#include "database/records/HeaderRecordSizes.h"
#include "document/TamsoraDoc.h"
#include "tamsora/TestPaths.h"

namespace Zel::AppTests {

inline Zel::Doc::DocumentHost CatalogueHost()
{
    Zel::Doc::DocumentHost host;
    host.driverCataloguePath = std::string(TAMSORA_TEST_DATA_DIR) + "/drivers/catalogue/public/Drivers/drivers.io.json";
    return host;
}

// Writes a new default template with one fixed node "Quay" (id 31) to `path`.
inline void WriteTemplateWithQuay(const std::string& path)
{
    CTamsoraDoc doc(CatalogueHost());
    doc.state.buildDefaults = 1;
    doc.OnNewDocument();
    std::vector<std::uint8_t> node(static_cast<std::size_t>(GetHeaderRecordSize(204)), 0);
    const std::int32_t id = 31;
    std::memcpy(node.data(), &id, 4);
    std::memcpy(node.data() + 4, "Quay", 4);
    CItemData item(typeFixedNode);
    item.AddBlock(204, node.data(), static_cast<std::int32_t>(node.size()));
    sItemData record;
    item.DetachRecord(record);
    doc.items.push_back(std::move(record));
    EXPECT_TRUE(doc.OnSaveDocument(path));
    doc.OnCloseDocument();
}

}  // namespace Zel::AppTests
