/*
 * Checks that a driver setting record survives reading and writing byte for byte, and that
 * over-long texts and truncated blocks are cut at the field limits. A fixture built from hex
 * digits supplies the stored form for both cases.
 */
#include "database/codecs/DriverSettingRecord.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Takes two digits per byte; a last odd digit is dropped, and std::stoi throws on a pair that does
// not start with a hex digit.
std::vector<std::uint8_t> FromHex(const std::string& hex)
{
    std::vector<std::uint8_t> out;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
        out.push_back(static_cast<std::uint8_t>(std::stoi(hex.substr(i, 2), nullptr, 16)));
    return out;
}

// A driver setting as a multibeam driver stores it: system 7, driver 200010, a
// key, a value of 83 characters (the longest the field holds) and bytes behind
// both terminators that belong to no field.
std::vector<std::uint8_t> Fixture()
{
    std::string hex = "07000000"
                      "4a0d0300";                        // system 7, driver 200010
    std::string key = "50524f43455353494e475f544f4f4c";  // PROCESSING_TOOL
    hex += key + "00" + "cdcd";                          // terminator, stale bytes
    // Fills the 60-byte key field: 15 characters, 1 terminator and 2 stale bytes leave 42 zero
    // bytes, so the value starts at 8 + 60 = 68.
    hex += std::string(2 * (60 - 15 - 3), '0');
    for (int i = 0; i < 83; ++i)
        hex += i % 2 ? "62" : "61";  // abab...a
    hex += "00";
    return FromHex(hex);
}

}  // namespace

TEST(DriverSettingRecord, ReadsEveryFieldAndWritesTheSameBytes)
{
    const std::vector<std::uint8_t> bytes = Fixture();
    ASSERT_EQ(bytes.size(), DriverSettingRecord::kSize);
    const DriverSettingRecord r = DriverSettingRecord::Read(bytes);
    EXPECT_EQ(r.systemId, 7);
    EXPECT_EQ(r.driverId, 200010);
    EXPECT_EQ(r.key, "PROCESSING_TOOL");
    EXPECT_EQ(r.value.size(), 83u) << "the value field is 84 bytes with its terminator";
    EXPECT_EQ(r.value.substr(0, 4), "abab");
    // Equality includes the two stale bytes after the key's terminator, so key and value alone are
    // not enough to rebuild the block.
    const auto written = r.Bytes();
    EXPECT_EQ(std::vector<std::uint8_t>(written.begin(), written.end()), bytes);
}

TEST(DriverSettingRecord, ChangedTextsAreCutToTheirFieldsAndShortBlocksReadAsFarAsTheyGo)
{
    DriverSettingRecord r;
    r.key = std::string(70, 'k');
    r.value = std::string(90, 'v');
    const auto bytes = r.Bytes();
    const DriverSettingRecord back = DriverSettingRecord::Read(bytes);
    // One byte of each field is kept for the terminator: 60 gives 59 characters, 84 gives 83.
    EXPECT_EQ(back.key, std::string(59, 'k'));
    EXPECT_EQ(back.value, std::string(83, 'v'));

    const std::vector<std::uint8_t> full = Fixture();
    // 72 bytes end four into the value, which then has no terminator and stops with the block.
    const DriverSettingRecord cut = DriverSettingRecord::Read(std::span(full).first(72));
    EXPECT_EQ(cut.key, "PROCESSING_TOOL");
    EXPECT_EQ(cut.value, "abab");
}
