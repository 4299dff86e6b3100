#pragma once
// A new, never saved template with what a surveyor enters first: a vessel with
// its hull outline and an antenna node, a GNSS receiver on a serial line whose
// port settings were never given, a multibeam on the network, the receiver's
// observation and a velocity profile.
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "database/codesets/TypeCodes.h"
#include "database/records/HdrList.h"
#include "soundvelocity/ProfileItem.h"
#include "tamsora/TestPaths.h"
#include "views/core/tests/ViewsFixture.h"

namespace viewstest {

inline constexpr std::int32_t kSerialDriver = 900001;
inline constexpr std::int32_t kNetworkDriver = 900002;
// 192.168.1.50 as stored: the first byte lowest.
inline constexpr std::uint32_t kAddress = 192u | (168u << 8) | (1u << 16) | (50u << 24);
// The hull's pen, 0x00BBGGRR: pure blue.
inline constexpr std::int32_t kHullColour = 0x00FF0000;

struct SurveyTemplate {
    std::unique_ptr<CTamsoraDoc> doc;
    int vessel = -1, node = -1, gnss = -1, multibeam = -1, observation = -1, profile = -1;
};

inline std::vector<std::uint8_t> ZeroBlock(std::int32_t type)
{
    const int size = GetHeaderRecordSize(type);
    return std::vector<std::uint8_t>(static_cast<std::size_t>(size > 0 ? size : 256), 0);
}

template <typename T>
void Put(std::vector<std::uint8_t>& d, std::size_t at, T v)
{
    std::memcpy(d.data() + at, &v, sizeof v);
}

// A catalogue of one serial and one network (address and port) driver, in the test's home folder.
inline std::string WriteTestCatalogue()
{
    const char* home = std::getenv("HOME");
    const std::string folder = std::string(home ? home : ".") + "/report-drivers";
    std::filesystem::create_directories(folder);
    const std::string path = folder + "/drivers.io.json";
    std::ofstream(path) << R"({"drivers": [
  {"id": 900001, "description": "NMEA GGA position", "executable": "DrvNmea.exe", "driver_type": "serial"},
  {"id": 900002, "description": "Multibeam over UDP", "executable": "DrvMultibeam.exe", "driver_type": "network",
   "winsocket_switch": "address_and_port"}
]})";
    return path;
}

// Loads the test catalogue as the document loads a named one (the readers set up, then the
// one file), with the shipped schema, which names the catalogue's enumerations, installed
// under a prefix of the test's own for the time of the reading.
inline bool LoadTestCatalogue(CDriversIO& drivers)
{
    namespace fs = std::filesystem;
    const char* home = std::getenv("HOME");
    const fs::path prefix = fs::path(home ? home : ".") / "report-prefix";
    const fs::path schemas = prefix / "share" / "ZEL" / "Velmo" / "Drivers" / "Schema";
    fs::create_directories(schemas);
    fs::copy_file(fs::path(TAMSORA_SOURCE_DIR) / "systems/drivers/catalogue/Drivers/Schema/drivers.schema.json",
                  schemas / "drivers.schema.json", fs::copy_options::overwrite_existing);
    const char* old = std::getenv("ZEL_INSTALL_PREFIX");
    const std::string previous = old ? old : "";
    ::setenv("ZEL_INSTALL_PREFIX", prefix.c_str(), 1);
    drivers.Load();
    drivers.Clear();
    const bool loaded = drivers.LoadFile(WriteTestCatalogue());
    if (old)
        ::setenv("ZEL_INSTALL_PREFIX", previous.c_str(), 1);
    else
        ::unsetenv("ZEL_INSTALL_PREFIX");
    return loaded;
}

// Appends an object system item (viewstest::AddSystem on an object) with its first I/O value
// (a baud rate, or an address) and slot count (-1: never given; a baud rate of -1 reads
// 0xFFFFFFFF unsigned).
inline int AddObjectSystem(CTamsoraDoc& doc, std::int32_t id, std::int32_t type, std::int32_t driver, std::int32_t port,
                           std::int32_t io, std::int32_t slotCount, const char* name)
{
    const int index = AddSystem(doc, id, type, driver, port, name);
    sItemData& item = doc.items[static_cast<std::size_t>(index)];
    item.type = typeObjectSystem;
    item.sys.SetInt32(sSysEntry::OffIoParams, io);
    item.sys.SetSlotCount(slotCount);
    return index;
}

inline SurveyTemplate NewSurveyTemplate()
{
    SurveyTemplate t;
    t.doc = NewTemplate();
    CTamsoraDoc& doc = *t.doc;
    EXPECT_TRUE(LoadTestCatalogue(doc.drivers));
    EXPECT_EQ(doc.drivers.Count(), 2);

    // The vessel (object 1, old record form) with a closed hull in the top view (z = 0).
    {
        auto head = ZeroBlock(166);
        Put<std::int32_t>(head, 0, 1);
        std::memcpy(head.data() + 4, "Survey ship", 11);
        Put<std::int32_t>(head, 40, 1);
        for (int word = 11; word <= 18; ++word)
            Put<std::int32_t>(head, static_cast<std::size_t>(word) * 4, 99);  // stale counts of an earlier save
        const float hull[][2] = {{0, 20}, {4, 12}, {4, -10}, {-4, -10}, {-4, 12}};
        std::vector<std::uint8_t> points(std::size(hull) * kShapePointSize, 0);
        for (std::size_t i = 0; i < std::size(hull); ++i) {
            std::uint8_t* p = points.data() + i * kShapePointSize;
            const std::int32_t flags[4] = {i == 0 ? 1 : 0, 1, 0, kHullColour};
            std::memcpy(p, hull[i], 8);
            std::memcpy(p + 12, flags, sizeof flags);
        }
        CHdrList list;
        std::uint8_t* stored = list.AddEntry(166, static_cast<std::int32_t>(head.size()), head.data());
        list.WriteObjectShapePoints(1, points);
        std::memcpy(head.data(), stored, head.size());
        auto object = ZeroBlock(197);
        Put<std::int32_t>(object, 0, 1);
        Put<std::int32_t>(object, 4, 10);  // survey vessel
        t.vessel = AddItemWithBlocks(doc, typeObject, {{166, head}, {197, object}});
    }
    // Its GNSS antenna: variable node 11, 2 m to starboard, 5 m forward, 8 m up.
    {
        auto node = ZeroBlock(201);
        Put<std::int32_t>(node, 4, 11);
        std::memcpy(node.data() + 8, "Antenna", 7);
        Put<std::int32_t>(node, 28, 1);
        Put<float>(node, 32, 2.0f);
        Put<float>(node, 36, 5.0f);
        Put<float>(node, 40, 8.0f);
        t.node = AddItemWithBlocks(doc, typeVariableNode, {{201, node}});
    }
    // The GNSS receiver on a serial line: port, baud rate, data bits and slots never given.
    {
        t.gnss = AddObjectSystem(doc, 21, stSatelliteNavigation, kSerialDriver, -1, -1, -1, "GNSS");
        doc.items[static_cast<std::size_t>(t.gnss)].sys.SetInt32(sSysEntry::OffIoParams + 4, -1);  // data bits
    }
    // The receiver's position observation at the antenna, in metres (unit code 0).
    {
        auto o = ZeroBlock(65);
        Put<std::int32_t>(o, 4, 31);
        std::memcpy(o.data() + 8, "GNSS position", 13);
        Put<std::int32_t>(o, 28, 11);
        Put<std::int32_t>(o, 32, -1);
        Put<std::int32_t>(o, 36, -1);
        Put<std::int32_t>(o, 40, 0);
        Put<std::int32_t>(o, 44, 21);
        auto q = ZeroBlock(68);
        Put<std::int32_t>(q, 4, 31);
        Put<double>(q, 32, 1.0);
        Put<double>(q, 40, 0.7);
        Put<float>(q, 56, 0.7f);
        t.observation = AddItemWithBlocks(doc, 27, {{65, o}, {68, q}});
    }
    // A multibeam on the network at 192.168.1.50, its head on the antenna node with angular offsets.
    {
        t.multibeam = AddObjectSystem(doc, 22, stMultibeamEchosounder, kNetworkDriver, 5602,
                                      static_cast<std::int32_t>(kAddress), 1, "Multibeam");
        auto m = ZeroBlock(220);
        Put<std::int32_t>(m, 4, 22);
        Put<std::int32_t>(m, 32, 11);
        Put<float>(m, 40, 0.25f);  // heading
        Put<float>(m, 48, 1.5f);   // roll
        Put<float>(m, 56, -0.5f);  // pitch
        AddItemRecordBlock(&doc.items[static_cast<std::size_t>(t.multibeam)], 220, m.data(),
                           static_cast<std::int32_t>(m.size()));
    }
    // A velocity profile of three pairs.
    {
        CItemData item(Zel::Svp::kProfileItemType);
        Zel::Svp::CVelocityProfileItemModel::MakeNewItem(item, 2026, 3, 9, 7, 5);
        Zel::Svp::CVelocityProfileItemModel model(item);
        model.AddPair({0.0, 1500.0});
        model.AddPair({10.0, 1495.5});
        model.AddPair({25.0, 1490.25});
        Zel::Svp::ProfileHeader header = Zel::Svp::ProfileHeader::Read(Zel::Svp::ProfileHeaderBytes(item));
        header.latitude = {52, 30, 15.0f, 'N'};
        header.longitude = {4, 15, 30.0f, 'E'};
        header.sdDepth = 0.1f;
        header.sdVelocity = 0.5f;
        EXPECT_EQ(model.ApplyHeader(header), "");
        sItemData record;
        item.DetachRecord(record);
        doc.items.push_back(std::move(record));
        t.profile = static_cast<int>(doc.items.size()) - 1;
    }
    return t;
}

}  // namespace viewstest
