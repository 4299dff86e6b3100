/*
 * Checks monitor settings and ADCP records mainly by building small collections, saving them to
 * bytes and loading them back. The builders supply monitors with known values, so the byte offsets
 * used below can be worked out by hand. Faults are made by patching single fields of a valid byte
 * vector, then read either through the bool block functions or through LoadError, which exposes
 * the exception text. The patch offsets depend on the exact name and path lengths the builders
 * write.
 */
#include "survey/monitor/MonitorSettings.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>

using namespace Zel;
using namespace Zel::Monitor;
using ::testing::HasSubstr;

namespace {

// The path has 19 characters and the table two entries, and the size sum in
// StoredFormRoundTripsAndRefusesFaults counts on both. The two dots in the file name let the title
// check tell a cut at the first dot from one at the last.
std::unique_ptr<CDynamicMoonPoolSettings> MoonPool(std::uint32_t id, const std::string& name)
{
    auto m = std::make_unique<CDynamicMoonPoolSettings>();
    m->id = id;
    m->name = name;
    m->first_reference = 3;
    m->file_path = "C:\\data\\model.b.dat";
    m->table = {{1.0, 10.0}, {2.5, 20.0}};
    return m;
}

// The path stays empty and the first two references keep their defaults, so the stored path is
// only its 4-byte length.
std::unique_ptr<CSeabedCollisionSettings> Seabed(std::uint32_t id, const std::string& name)
{
    auto m = std::make_unique<CSeabedCollisionSettings>();
    m->id = id;
    m->name = name;
    m->first_value = 12.5;
    m->option = 9;
    m->third_reference = 4;
    return m;
}

// Calls serialize_from directly, because LoadMonitorSettings reduces an archive error to false and
// loses the text. Returns an empty string when the read succeeds, which no HasSubstr check here
// would accept.
std::string LoadError(const std::vector<std::uint8_t>& bytes)
{
    std::vector<std::uint8_t> copy = bytes;
    CMonitorSettingsCollection c;
    ByteVectorArchive a(copy);
    try {
        c.serialize_from(a);
    } catch (const IArchiveException& e) {
        return e.what();
    }
    return {};
}

// Overwrites four bytes in place in the machine's byte order; the vector must already hold bytes o
// to o + 3. memcpy is used because o need not be aligned for an int32.
void PutI32(std::vector<std::uint8_t>& b, std::size_t o, std::int32_t v) { std::memcpy(&b[o], &v, 4); }

}  // namespace

TEST(MonitorSettingsTest, DefaultsAndFileNames)
{
    CSeabedCollisionSettings s;
    EXPECT_EQ(s.first_value, 60.0);
    EXPECT_EQ(s.option, 2);
    EXPECT_EQ(s.first_reference, -1);
    EXPECT_EQ(s.get_flag(), 1);
    EXPECT_EQ(s.get_type(), 7);
    EXPECT_EQ(CDynamicMoonPoolSettings().get_type(), 6);
    EXPECT_FALSE(CreateMonitorSettings(5));

    auto m = MoonPool(1, "a");
    // From "model.b.dat" the cut falls at the first dot, giving "model" and not "model.b".
    EXPECT_EQ(m->get_file_title(), "model");
    m->file_path = "model.dat";
    EXPECT_EQ(m->get_file_title(), "");
    m->file_path = "C:\\x\\model";
    EXPECT_EQ(m->get_file_title(), "");
    s.file_path = "C:\\x\\model.dat";
    EXPECT_EQ(s.get_file_name(), "model.dat");
    s.file_path = "model.dat";
    EXPECT_EQ(s.get_file_name(), "");
}

TEST(MonitorSettingsTest, IdentifiersAndNamesOfTheCollection)
{
    CMonitorSettingsCollection c;
    EXPECT_EQ(c.make_unique_name(), "New Monitor");
    EXPECT_EQ(c.add(MoonPool(0, "New Monitor"))->id, 1u);
    EXPECT_EQ(c.add(Seabed(0, "New Monitor 2"))->id, 2u);
    // "New Monitor" is taken, and so is the number 2, but 1 is still free; the suffix comes from
    // the names in use, not from the number of monitors.
    EXPECT_EQ(c.make_unique_name(), "New Monitor 1");
    // A nonzero identifier is kept even though 2 is already taken, so two monitors now share it
    // and find returns the one added first.
    EXPECT_EQ(c.add(Seabed(2, "dup"))->id, 2u);
    EXPECT_EQ(c.size(), 3u);
    EXPECT_EQ(c.find(2)->name, "New Monitor 2");
    EXPECT_EQ(c.next_free_id(), 3u);
    // Removes one monitor per call: the first with identifier 2 goes, and the next find reaches
    // "dup".
    EXPECT_TRUE(c.remove(2));
    EXPECT_EQ(c.find(2)->name, "dup");
    EXPECT_FALSE(c.remove(7));
    EXPECT_EQ(c.at(5), nullptr);
}

TEST(MonitorSettingsTest, EqualityAndAssignment)
{
    auto moon = MoonPool(1, "x");
    auto seabed = Seabed(1, "x");
    EXPECT_FALSE(moon->equals(*seabed));
    EXPECT_FALSE(seabed->equals(*moon));
    CDynamicMoonPoolSettings copy;
    EXPECT_TRUE(copy.assign(*moon));
    EXPECT_TRUE(copy.equals(*moon));
    copy.table[3.0] = 1.0;
    EXPECT_TRUE(copy.not_equals(*moon));
    // Assigning from the other class returns false but still changes the target: name and
    // identifier are taken over, and the table is left empty by the reset.
    EXPECT_FALSE(copy.assign(*seabed));
    EXPECT_EQ(copy.name, "x");
    EXPECT_TRUE(copy.table.empty());

    CMonitorSettingsCollection a;
    a.add(MoonPool(0, "m"));
    a.add(Seabed(0, "s"));
    CMonitorSettingsCollection b = a;
    EXPECT_TRUE(b.equals(a));
    // The copy owns monitors of its own, so the pointers differ and renaming one in b leaves a as
    // it was.
    EXPECT_NE(b.at(0), a.at(0));
    b.at(1)->name = "t";
    EXPECT_TRUE(b.not_equals(a));
}

TEST(MonitorSettingsTest, StoredFormRoundTripsAndRefusesFaults)
{
    CMonitorSettingsCollection empty;
    std::vector<std::uint8_t> bytes;
    ASSERT_TRUE(SaveMonitorSettings(empty, bytes));
    // An empty collection is two int32 values, version 1 and count 0. Each monitor record follows
    // these 8 bytes.
    EXPECT_EQ(bytes, (std::vector<std::uint8_t>{1, 0, 0, 0, 0, 0, 0, 0}));

    CMonitorSettingsCollection c;
    c.add(MoonPool(4, "moon"));
    c.add(Seabed(9, "bed"));
    bytes.clear();
    ASSERT_TRUE(SaveMonitorSettings(c, bytes));
    CMonitorSettingsCollection back;
    ASSERT_TRUE(LoadMonitorSettings(bytes, back));
    EXPECT_TRUE(back.equals(c));
    std::vector<std::uint8_t> again;
    SaveMonitorSettings(back, again);
    EXPECT_EQ(again, bytes);
    // Seabed record: type, base (version, name, id), version, ref, value, path, ref, option, ref.
    const std::size_t seabedSize = 4 + (4 + 4 + 3 + 4) + 4 + 4 + 8 + 4 + 4 + 2 + 4;
    // Seabed takes 49 bytes and the moon pool 91: type 4, base 16, version 4, two references 8,
    // path 4 + 19, table count 4 and two 16-byte pairs. With the 8-byte header that makes 148.
    EXPECT_EQ(bytes.size() - 8 - seabedSize, 4 + (4 + 4 + 4 + 4) + 4 + 4 + 4 + (4 + 19) + 4 + 2 * 16u);

    // Repeated table keys: the later value wins.
    CMonitorSettingsCollection one;
    auto m = MoonPool(1, "m");
    m->table = {{1.0, 5.0}};
    one.add(std::move(m));
    std::vector<std::uint8_t> b1;
    SaveMonitorSettings(one, b1);
    // The table comes last in the record, so dropping 16 bytes removes its single pair and leaves
    // the count as the final int32. The count is raised to 2 and two pairs with the same key 1.0
    // are appended.
    b1.resize(b1.size() - 16);
    PutI32(b1, b1.size() - 4, 2);
    const double pairs[4] = {1.0, 5.0, 1.0, 7.0};
    b1.insert(b1.end(), reinterpret_cast<const std::uint8_t*>(pairs),
              reinterpret_cast<const std::uint8_t*>(pairs) + 32);
    CMonitorSettingsCollection r1;
    ASSERT_TRUE(LoadMonitorSettings(b1, r1));
    const auto* read = dynamic_cast<CDynamicMoonPoolSettings*>(r1.at(0));
    ASSERT_EQ(read->table.size(), 1u);
    EXPECT_EQ(read->table.at(1.0), 7.0);

    auto v2 = bytes;
    v2[0] = 2;
    EXPECT_THAT(LoadError(v2),
                HasSubstr("Unsupported version in Zel::Monitor::CMonitorSettingsCollection::serialize_from"));
    auto baseV = bytes;
    // Byte 12 is the base version: 8 bytes of header, then the 4-byte type of the first monitor.
    baseV[12] = 2;
    EXPECT_THAT(LoadError(baseV), HasSubstr("Unsupported version in Zel::Monitor::CMonitorSettings::serialize_from"));
    auto partV = bytes;
    // Byte 28 is the version of the moon pool's own part, after base version, name length, the
    // four letters of "moon" and the identifier.
    partV[12 + 4 + 4 + 4 + 4] = 3;
    EXPECT_THAT(LoadError(partV), HasSubstr("Zel::Monitor::CDynamicMoonPoolSettings::serialize_from"));

    // An unknown type stops the read; the monitors before it stay.
    auto badType = bytes;
    // The seabed record is the last 49 bytes, so this offset is its type field; 8 is neither of
    // the two known types.
    PutI32(badType, bytes.size() - seabedSize, 8);
    CMonitorSettingsCollection partial;
    EXPECT_FALSE(LoadMonitorSettings(badType, partial));
    EXPECT_EQ(partial.size(), 1u);
    EXPECT_THAT(LoadError(badType),
                HasSubstr("Unsupported object type in Zel::Monitor::CMonitorSettingsCollection::serialize_from"));

    // A table count beyond the bytes fails before anything is allocated for it.
    auto lying = b1;
    // The count stands before the two pairs, 32 + 4 bytes from the end.
    PutI32(lying, lying.size() - 36, 0x7FFFFFFF);
    CMonitorSettingsCollection r2;
    EXPECT_FALSE(LoadMonitorSettings(lying, r2));
}

TEST(MonitorSettingsTest, AdcpRecordsByKeyAndFlags)
{
    using namespace Zel::Adcp;
    AdcpRecord a{}, b{}, c{};
    a[0] = 1;
    b[0] = 2;
    c[0] = 3;
    std::int32_t k5 = 5, k2 = 2;
    std::memcpy(&a[20], &k5, 4);
    std::memcpy(&b[20], &k5, 4);
    std::memcpy(&c[20], &k2, 4);
    // Version 1 and count 3, followed by the three 80-byte records without separators. Two of them
    // share key 5, so the map ends with two entries.
    std::vector<std::uint8_t> bytes = {1, 0, 0, 0, 3, 0, 0, 0};
    for (const auto* r : {&a, &b, &c})
        bytes.insert(bytes.end(), r->begin(), r->end());
    AdcpSettingsMap map;
    ASSERT_TRUE(LoadAdcpSettings(bytes, map));
    ASSERT_EQ(map.size(), 2u);
    EXPECT_EQ(map.at(5)[0], 2);  // the later record
    std::vector<std::uint8_t> out;
    ASSERT_TRUE(SaveAdcpSettings(map, out));
    EXPECT_EQ(out.size(), 8u + 160);
    EXPECT_EQ(out[8], 3);  // ascending keys: 2 first

    bytes[0] = 2;
    EXPECT_FALSE(LoadAdcpSettings(bytes, map));
    // The count promises one 80-byte record but a single byte follows, so the load must fail.
    std::vector<std::uint8_t> truncated = {1, 0, 0, 0, 1, 0, 0, 0, 9};
    EXPECT_FALSE(LoadAdcpSettings(truncated, map));

    AdcpFlags f(0b101, 0b1110, 0, 7);
    EXPECT_TRUE(f.word0_bit0());
    EXPECT_FALSE(f.word0_bit1());
    EXPECT_TRUE(f.word0_bit2());
    // Word 1 is 0b1110: it contains both bits of 0b0110, but not bit 0.
    EXPECT_TRUE(f.word1_has_all(0b0110));
    EXPECT_FALSE(f.word1_has_all(0b0001));
    EXPECT_TRUE(f.word0_has_all(0b100));
    f.set_word0_bit2(false);
    f.set_word2_bit1(true);
    EXPECT_FALSE(f.word0_bit2());
    EXPECT_TRUE(f.word2_bit1());
    // with_word3 returns a changed copy, so f still holds 7 afterwards.
    EXPECT_EQ(f.with_word3(9).word(3), 9u);
    EXPECT_EQ(f.word(3), 7u);
}
