/*
 * Pins down the code-to-name tables for side scan and multibeam devices, the arm bending
 * correction set and the numbering of serial ports. The table tests compare literal codes with
 * literal names, including codes outside the tables. The arm bending tests build little-endian
 * parameter blocks and records by hand, load them, save them and load the result again. The port
 * tests list a made-up device folder, then check that device names, port numbers and typed text
 * lead to one another.
 */
#include "systems/drivers/ArmBendingCorrection.h"
#include "systems/drivers/ComPorts.h"
#include "systems/drivers/MultibeamDevices.h"
#include "systems/drivers/SideScanDevice.h"

#include "foundation/bytes/LittleEndian.h"
#include "platform/tests/TestFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using namespace Zel::Es::ArmBendingCorrection;

TEST(SideScanTables, NamesAndFallbacks)
{
    EXPECT_EQ(SideScanModelName(8, 1), "Tritech Starfish 450/452");
    // A model code the manufacturer does not have falls back to this text, as does a negative
    // manufacturer, while an unknown side gives an empty string.
    EXPECT_EQ(SideScanModelName(8, 3), "Not Specified");
    EXPECT_EQ(SideScanModelName(2, 9), "Klein Ma-x view 600");
    EXPECT_EQ(SideScanModelName(-1, 0), "Not Specified");
    EXPECT_EQ(SideScanManufacturerName(5), "EG&G");
    EXPECT_EQ(SideScanManufacturerName(9), "Invalid Brand");
    EXPECT_EQ(SideScanManufacturerName(-1), "Invalid Brand");
    EXPECT_EQ(SideScanSideName(1), "Starboard");
    // The second argument selects the short form; the list filled in the next test shows the same
    // code 3 as "Backward".
    EXPECT_EQ(SideScanSideName(3, true), "Bwd");
    EXPECT_EQ(SideScanSideName(4), "");
}

TEST(SideScanTables, Lists)
{
    // The leftover entry shows that filling replaces the list: nine entries remain, with code 8 at
    // index 8.
    ComboList list{{"old", 5}};
    FillSideScanManufacturerCombo(&list);
    ASSERT_EQ(list.size(), 9u);
    EXPECT_EQ(list[8], (ComboItem{"Tritech", 8}));

    EXPECT_EQ(FillSideScanModelCombo(&list, 0), 0);
    EXPECT_EQ(list, (ComboList{{"Not Specified", -1}}));
    FillSideScanModelCombo(&list, 2);
    ASSERT_EQ(list.size(), 10u);
    EXPECT_EQ(list[3], (ComboItem{"Klein 5800", 3}));
    // Manufacturer 9 is one past the last code, and the list ends up empty instead of keeping the
    // ten models from the call before.
    FillSideScanModelCombo(&list, 9);
    EXPECT_TRUE(list.empty());

    FillSideScanSideCombo(&list);
    EXPECT_EQ(list, (ComboList{{"Port", 0}, {"Starboard", 1}, {"Forward", 2}, {"Backward", 3}}));
    FillSideScanSideCombo(nullptr);  // no list: nothing happens
}

TEST(SideScanDevice, InitCopiesRecord)
{
    C6041SideScanDevice device;
    EXPECT_EQ(device.Index(), -1);
    // A value other than zero beforehand, so that the zero read after Init must have come from the
    // record.
    device.SetField1(7);
    std::array<std::uint8_t, 40> record{};
    Zel::le::Put<std::int32_t>(record, C6041SideScanDevice::OffManufacturer, 8);
    Zel::le::Put<std::int32_t>(record, C6041SideScanDevice::OffModel, 2);
    EXPECT_TRUE(device.Init(record, 3));
    EXPECT_EQ(device.Index(), 3);
    EXPECT_EQ(device.Field1(), 0);
    EXPECT_EQ(SideScanModelName(device.Manufacturer(), device.Model()), "Tritech Starfish 990");
    // One byte short of the 40-byte record, which Init refuses by throwing.
    std::array<std::uint8_t, 39> shortRecord{};
    EXPECT_THROW(device.Init(shortRecord, 1), std::invalid_argument);
}

TEST(MultibeamTables, Names)
{
    // The code is a key, not the number in the name: 3020 stands for EM3002.
    EXPECT_EQ(MultibeamModelName(3020), "EM3002");
    EXPECT_EQ(MultibeamModelName(8125), "8125H");
    EXPECT_EQ(MultibeamModelName(204080), "EM2040P");
    EXPECT_EQ(MultibeamModelName(1), "??");
    EXPECT_EQ(MultibeamManufacturerName(24), "Innovatum");
    // These codes are gaps in the manufacturer table or lie outside it; the streamed code tells
    // which one failed.
    for (int code : {7, 8, 9, 10, 12, 15, 20, 25, -1})
        EXPECT_EQ(MultibeamManufacturerName(code), "??") << code;
}

TEST(MultibeamTables, KongsbergOptions)
{
    struct Case {
        int manufacturer, model;
        bool listed, reference;
    };
    const Case cases[] = {{2, 122, true, false},   {2, 2040, true, false},  {2, 2045, true, true},
                          {2, 3020, true, true},   {2, 204077, true, true}, {2, 2000, false, false},
                          {1, 2040, false, false}, {1, 3000, false, false}};
    for (const Case& c : cases) {
        // Starts as the opposite of the expected value, so the function must write it even when it
        // returns false. For model 2000 it goes in as true and must come back false.
        bool reference = !c.reference;
        EXPECT_EQ(GetKongsbergModelOptions(c.manufacturer, c.model, reference), c.listed) << c.model;
        EXPECT_EQ(reference, c.reference) << c.model;
    }
}

namespace {

// A parameter block with the system identifier at offset 4 and the settings at 180, 184, 176 and
// 188, in the order of the settings array; the input mode is the third setting although it lies
// first in the block.
std::vector<std::uint8_t> ParameterBlock(std::int32_t systemId, std::int32_t inputMode)
{
    std::vector<std::uint8_t> block(200, 0);
    Zel::le::Put<std::int32_t>(block, 4, systemId);
    Zel::le::Put<std::int32_t>(block, 180, 11);
    Zel::le::Put<std::int32_t>(block, 184, 12);
    Zel::le::Put<std::int32_t>(block, 176, inputMode);
    Zel::le::Put<std::int32_t>(block, 188, 14);
    return block;
}

Record BendingRecord(std::int32_t system, std::int32_t transducer, float input, float correction)
{
    Record r{};
    Zel::le::Put<std::int32_t>(r, 0, system);
    Zel::le::Put<std::int32_t>(r, 4, transducer);
    Zel::le::Put<std::int32_t>(r, 8, 99);  // point index is not used on reading
    Zel::le::Put<float>(r, 12, input);
    Zel::le::Put<float>(r, 16, correction);
    return r;
}

}  // namespace

TEST(ArmBending, LoadAlignsSortsAndIgnoresOtherSystems)
{
    const auto block = ParameterBlock(7, 1);
    // Transducer 1 supplies the inputs 3, 1, 2. The single record of transducer 2 is matched by
    // position, so its 0.9 lands on input 3 and its own input 9 is dropped; the other two points
    // get 0. The last two records go unused: one belongs to system 8, the other to transducer 5,
    // which is not requested.
    const std::vector<Record> records = {BendingRecord(7, 1, 3.0f, 0.3f), BendingRecord(7, 1, 1.0f, 0.1f),
                                         BendingRecord(7, 2, 9.0f, 0.9f), BendingRecord(7, 1, 2.0f, 0.2f),
                                         BendingRecord(8, 1, 5.0f, 0.5f), BendingRecord(7, 5, 1.0f, 1.0f)};
    std::vector<std::span<const std::uint8_t>> spans(records.begin(), records.end());
    CorrectionSet set;
    set.Load(block, {2, 1}, spans);

    EXPECT_EQ(set.systemId, 7);
    EXPECT_EQ(set.settings, (std::array<std::int32_t, 4>{11, 12, 1, 14}));
    EXPECT_EQ(set.InputMode(), 1);
    ASSERT_EQ(set.TransducerCount(), 2u);
    EXPECT_EQ(set.GetPointCount(), 3u);
    EXPECT_EQ(set.Find(5), nullptr);
    using P = TransducerCorrections::Point;
    EXPECT_EQ(set.Find(1)->points, (std::vector<P>{{1.0f, 0.1f}, {2.0f, 0.2f}, {3.0f, 0.3f}}));
    // Transducer 2 takes the inputs of transducer 1 in record order, then is sorted.
    EXPECT_EQ(set.Find(2)->points, (std::vector<P>{{1.0f, 0.0f}, {2.0f, 0.0f}, {3.0f, 0.9f}}));
    // Transducers are held by ascending identifier, although they were requested as 2, 1. An index
    // equal to the count gives null.
    EXPECT_EQ(set.TransducerAt(0)->transducerId, 1);
    EXPECT_EQ(set.TransducerAt(2), nullptr);
}

TEST(ArmBending, SaveWritesSettingsAndRecordsInIdentifierOrder)
{
    CorrectionSet set;
    EXPECT_EQ(set.GetPointCount(), 0u);
    auto empty = ParameterBlock(0, 0);
    EXPECT_TRUE(set.Save(empty).empty());

    set.systemId = 4;
    set.settings = {1, 2, 3, 4};
    set.SetTransducer(TransducerCorrections(9, {{1.0f, 0.5f}}));
    set.SetTransducer(TransducerCorrections(3, {{1.0f, 0.1f}, {2.0f, 0.2f}, {4.0f, 0.4f}}));
    // Makes the point counts equal: transducer 9 grows from one point to two and transducer 3
    // loses its third, so Save returns 2 x 2 = 4 records.
    set.ResizeAll(2);
    EXPECT_EQ(set.Find(9)->points.size(), 2u);
    EXPECT_EQ(set.Find(3)->points.size(), 2u);

    // 192 bytes is just enough to hold the last setting, four bytes at offset 188.
    std::vector<std::uint8_t> block(192, 0);
    const auto records = set.Save(block);
    EXPECT_EQ(Zel::le::I32(block, 180), 1);
    EXPECT_EQ(Zel::le::I32(block, 176), 3);
    EXPECT_EQ(Zel::le::I32(block, 188), 4);
    ASSERT_EQ(records.size(), 4u);
    EXPECT_EQ(Zel::le::I32(records[0], 4), 3);
    // The point index is written from zero within each transducer, so the second record carries 1.
    EXPECT_EQ(Zel::le::I32(records[1], 8), 1);
    EXPECT_EQ(Zel::le::Get<float>(records[1], 12), 2.0f);
    EXPECT_EQ(Zel::le::I32(records[2], 4), 9);
    EXPECT_EQ(Zel::le::I32(records[3], 0), 4);
    // Bytes after the correction, which ends at offset 20, are written as zero.
    for (std::size_t i = 20; i < kRecordSize; ++i)
        EXPECT_EQ(records[3][i], 0);

    // Round trip.
    std::vector<std::span<const std::uint8_t>> spans(records.begin(), records.end());
    // Load skips records of other systems, so the block must name system 4 before the saved
    // records are read back.
    Zel::le::Put<std::int32_t>(block, 4, 4);
    CorrectionSet again;
    again.Load(block, {3, 9}, spans);
    EXPECT_EQ(again.Find(3)->points, set.Find(3)->points);
}

TEST(ArmBending, DamagedInputIsRefusedWithoutChange)
{
    CorrectionSet set;
    set.SetTransducer(TransducerCorrections(1, {{1.0f, 1.0f}}));
    std::vector<std::uint8_t> shortBlock(100, 0);
    EXPECT_THROW(set.Load(shortBlock, {1}, {}), std::invalid_argument);
    const auto block = ParameterBlock(1, 1);
    // Twenty bytes would cover the fields up to the correction, yet a record shorter than the full
    // size is refused. The set keeps its one point after both failures.
    std::vector<std::uint8_t> shortRecord(20, 0);
    EXPECT_THROW(set.Load(block, {1}, {std::span<const std::uint8_t>(shortRecord)}), std::invalid_argument);
    EXPECT_EQ(set.GetPointCount(), 1u);
}

TEST(ComPorts, ListsSerialDevicesOfTheTtyClass)
{
    Zel::TestSupport::TempFolder dir;
    namespace fs = std::filesystem;
    // Only ttyS0, ttyS1, ttyS12, ttyUSB0 and ttyACM2 are well-formed names; the rest lack a
    // number, carry extra characters or have leading zeros.
    for (const char* name : {"ttyS0", "ttyS1", "ttyS12", "ttyUSB0", "ttyACM2", "tty0", "console", "ttySX", "ttyS1X",
                             "ttyprintk", "ttyUSB", "ttyUSB00", "ttyS012"})
        fs::create_directory(dir / name);
    std::ofstream(dir / "ttyS0/type") << "4\n";
    std::ofstream(dir / "ttyS1/type") << "0\n";  // no UART behind it
    std::vector<std::uint32_t> ports{42};
    EXPECT_TRUE(EnumerateComPorts(ports, dir.Path()));
    // ttyS1 is left out for its type 0, while ttyS12, which has no type file, stays in. The old 42
    // is gone.
    EXPECT_EQ(ports, (std::vector<std::uint32_t>{1, 13, 101, 203}));

    // A missing folder returns false and an empty one true; both clear the list.
    EXPECT_FALSE(EnumerateComPorts(ports, dir / "missing"));
    EXPECT_TRUE(ports.empty());

    Zel::TestSupport::TempFolder none;
    EXPECT_TRUE(EnumerateComPorts(ports, none.Path()));
    EXPECT_TRUE(ports.empty());
}

// The ports offered: those found and the usual ones of an acquisition computer.
TEST(ComPorts, OfferedPortsAddTheUsualDevices)
{
    const std::vector<std::uint32_t> usual{1, 2, 3, 4, 101, 102, 103, 104, 201, 202};
    EXPECT_EQ(OfferedComPorts({}), usual);
    // Port 0 is dropped, the repeated 1 appears once, and 13 and 301 are merged in ascending
    // order.
    EXPECT_EQ(OfferedComPorts({0, 1, 1, 13, 301}),
              (std::vector<std::uint32_t>{1, 2, 3, 4, 13, 101, 102, 103, 104, 201, 202, 301}));
    EXPECT_EQ(ComPortLabel(101), "COM101 (/dev/ttyUSB0)");
    EXPECT_EQ(ComPortLabel(1500), "COM1500");
}

// A port typed by the user: its number (with or without "COM"), or 0 for text that names no port a template can hold.
TEST(ComPorts, TypedPortsAreReadByTheirNumber)
{
    // Each device family has a block of 100 numbers, so ttyUSB7 is 101 + 7 = 108. ttyUSB100 would
    // run into 201, the number of ttyACM0, and gives 0. COM numbers end at 9999, and leading zeros
    // are refused in both spellings.
    const struct {
        const char* text;
        std::uint32_t port;
    } cases[] = {
        {"COM5", 5},
        {"com12", 12},
        {" COM7 ", 7},
        {"COM9999", 9999},
        {"/dev/ttyS0", 1},
        {"/dev/ttyUSB7", 108},
        {"ttyACM1", 202},
        {"/dev/ttyAMA0", 301},
        {"COM101 (/dev/ttyUSB0)", 101},
        {"COM3 (/dev/ttyS2)", 3},
        {"", 0},
        {"   ", 0},
        {"COM", 0},
        {"COM0", 0},
        {"COM05", 0},
        {"COM10000", 0},
        {"COM-1", 0},
        {"COM1x", 0},
        {"/dev/ttyS01", 0},
        {"/dev/serial/by-id/usb-FTDI-if00", 0},
        {"/dev/null", 0},
        {"ttyUSB100", 0},
        {"5", 5},
        {"05", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ParseComPort(c.text), c.port) << '"' << c.text << '"';
}

TEST(ComPorts, NumberingRoundTrips)
{
    EXPECT_EQ(ComPortNumberFromDevice("ttyUSB0"), 101u);
    EXPECT_EQ(ComPortNumberFromDevice("ttyS"), 0u);
    EXPECT_EQ(ComPortNumberFromDevice("ttyS100"), 0u);
    // Only the spelling the kernel gives names the device that the number opens.
    for (const char* name : {"ttyS00", "ttyS01", "ttyUSB007", "ttyACM+1", "ttyAMA 1"})
        EXPECT_EQ(ComPortNumberFromDevice(name), 0u) << name;
    EXPECT_EQ(ComPortNumberFromDevice("ttyS0"), 1u);
    EXPECT_EQ(ComPortNumberFromDevice("ttyS10"), 11u);
    EXPECT_EQ(ComPortDevicePath(1), "/dev/ttyS0");
    EXPECT_EQ(ComPortDevicePath(203), "/dev/ttyACM2");
    EXPECT_EQ(ComPortDevicePath(0), "");
    // substr(5) cuts off "/dev/". The numbers touch all four families: 399, for example, is
    // ttyAMA98.
    for (std::uint32_t n : {1u, 50u, 101u, 250u, 399u})
        EXPECT_EQ(ComPortNumberFromDevice(ComPortDevicePath(n).substr(5)), n);
}
