/*
 * Checks the wizard page on which a system gets its type, driver, name and connection settings.
 * The first tests call the free rule functions with plain values; the later ones run the page
 * inside a sheet, found by control name, and then look at the sheet's model or the document. Tests
 * on the fixture share a freshly built document, a scripted prompt that records questions and
 * hands out queued answers, and a fixed list of computer ports. Two habits run through the page
 * tests: the type is chosen before the driver, because it decides which drivers are listed, and a
 * script for a modal sheet is set up before EditSystem opens it.
 */
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QComboBox>
#include <QCoreApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QStandardItemModel>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "controls/wizard/SheetHarness.h"
#include "database/codesets/TypeCodes.h"
#include "database/items/ItemSearch.h"
#include "database/items/SystemRelations.h"
#include "document/TamsoraDoc.h"
#include "platform/Prompt.h"
#include "system-editors/core/DefinitionPageRules.h"
#include "system-editors/sheet/QtSystemEditors.h"
#include "system-editors/definition/SystemPageDefinition.h"
#include "system-editors/sheet/SystemPages.h"
#include "system-editors/sheet/SystemWizSheet.h"
#include "system-editors/tests/PageTestSupport.h"
#include "systems/drivers/tests/DriverCatalogueFolders.h"

using namespace Zel::SystemEditors;
using Zel::Controls::ScriptedSheetRun;
using Zel::Controls::SheetHarness;
using Zel::Controls::SystemPage;
using Zel::Controls::WizardButtons;

namespace {

// Drivers of the families the shared catalogue lacks, each with an installed executable.
constexpr const char* kExtraDrivers = R"({"drivers": [
 {"id": 50001, "description": "Serial Gyro", "executable": "DrvGyro.exe", "driver_type": "serial",
  "port_number": 3, "baud_rate": "4800", "time_of_arrival_supported": true, "time_from_message_supported": true,
  "third_party_timetag_supported": true},
 {"id": 50002, "description": "Gyro Cloner", "executable": "DrvGyroClone.exe", "driver_type": "network",
  "winsocket_switch": "clone"},
 {"id": 50003, "description": "Udp Gyro", "executable": "DrvGyroUdp.exe", "driver_type": "network",
  "winsocket_switch": "address_and_port", "ip_address": "10.0.0.7", "port_number": 5000,
  "maximum_update_rate": 0.5},
 {"id": 120005, "description": "Other Nav", "executable": "DrvGyro.exe", "driver_type": "serial"},
 {"id": 450001, "description": "Current Profiler", "executable": "DrvAdcp.exe", "driver_type": "network",
  "winsocket_switch": "port_only", "maximum_number_of_beams": 70000, "device_control": "full"}
]})";

// Builds a system item as the document would hold it. Only type, id, name, driver and port are
// set, so a test that depends on line settings such as the baud rate must set them on the result
// itself. The port is 0 unless given.
sItemData SystemItem(std::int32_t type, std::int32_t id, const std::string& name, std::int32_t driver,
                     std::int32_t port = 0)
{
    sItemData item;
    item.type = typeSystem;
    item.sys.StampHeader();
    item.sys.SetSystemType(type);
    item.sys.SetSystemId(id);
    item.sys.SetName(name);
    item.sys.SetDriverId(driver);
    item.sys.SetPort(port);
    return item;
}

// Each test gets its own folders, prompt and document. The prompt is installed globally, so it has
// to be in place before the page can ask anything and is taken out again in TearDown.
class DefinitionPageTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Zel::SetPrompt(prompt);
        RestoreBuiltSystemPages();
        // The port list is static and outlives a test, so it is set again here; a test that needs
        // other ports replaces it after SetUp. Without it the results would depend on the machine
        // that runs the tests.
        CSystemPageDefinition::setComputerPortsForTesting({0, 1, 2, 3, 4});
        // The list names one executable fewer than there are drivers, because 50001 and 120005
        // share DrvGyro.exe. The test of taken serial ports relies on that pair.
        doc = pagetest::DocumentWithDrivers(folders, kExtraDrivers,
                                            {"DrvGyro.exe", "DrvGyroClone.exe", "DrvGyroUdp.exe", "DrvAdcp.exe"});
        // A fatal failure in SetUp makes gtest skip the test body, so the bodies can dereference
        // doc without checking it again.
        ASSERT_NE(doc, nullptr);
        ASSERT_NE(doc->drivers.Find(50001), nullptr);
        std::array<std::uint8_t, 20> counters{};
        // The last identifiers handed out. The fourth word is the one that shows in these tests:
        // it is 40, so the next new system is stored with id 41. Changing it changes the id
        // expected where a finished system is compared byte by byte.
        const std::int32_t words[5] = {10, 20, 30, 40, 50};
        std::memcpy(counters.data(), words, sizeof words);
        sItemData c;
        c.type = typeLastIdentifiers;
        // The counters go in as a block of 20 bytes, five 32-bit words, on an item of their own.
        // Tests that count items therefore compare with the size before the run rather than with
        // zero.
        AddItemRecordBlock(&c, 159, counters.data(), 20);
        doc->items.push_back(c);
    }
    void TearDown() override { Zel::SetPrompt(nullptr); }

    // Returns the texts in the order they were asked, so comparing the whole vector also proves
    // that no further message appeared.
    std::vector<std::string> Messages() const
    {
        std::vector<std::string> out;
        for (const auto& q : prompt->Questions())
            out.push_back(q.text);
        return out;
    }

    Zel::TestSupport::DriverCatalogueFolders folders;
    std::shared_ptr<Zel::ScriptedPrompt> prompt = std::make_shared<Zel::ScriptedPrompt>();
    std::unique_ptr<CTamsoraDoc> doc;
};

// ---- Rules without widgets ---------------------------------------------------

TEST(DefinitionRules, ButtonsAndTimingRowsPerType)
{
    // The three flags of WizardButtons end with Next and Finish, in that order. Type 15 is the one
    // listed with both values of settings: without them it can finish here, with them it must go
    // on to another page. Type 0, nothing chosen yet, still offers Next, so that pressing it can
    // report what is missing.
    struct Case {
        std::int32_t type;
        bool settings;
        WizardButtons buttons;
    } cases[] = {
        {19, false, {false, false, true}}, {21, false, {false, false, true}}, {25, true, {false, false, true}},
        {28, false, {false, false, true}}, {32, false, {false, false, true}}, {34, false, {false, false, true}},
        {33, false, {false, true, false}}, {15, false, {false, false, true}}, {15, true, {false, true, false}},
        {5, false, {false, true, false}},  {0, false, {false, true, false}}};
    // The type is streamed into the failure text because the table is walked in a loop and the
    // line number alone would not tell which row failed.
    for (const Case& c : cases)
        EXPECT_EQ(ButtonsForSystemType(c.type, c.settings), c.buttons) << c.type;

    // The two rows are independent: type 2 has only the latency, type 15 only the update rate,
    // type 13 neither and type 5 both.
    struct Rows {
        std::int32_t type;
        bool rate, latency;
    } rows[] = {{2, false, true},  {13, false, false}, {17, false, false}, {18, false, false}, {21, false, false},
                {15, true, false}, {22, true, false},  {44, true, false},  {5, true, true},    {12, true, true}};
    for (const Rows& r : rows) {
        EXPECT_EQ(TimingRowsForSystemType(r.type).updateRate, r.rate) << r.type;
        EXPECT_EQ(TimingRowsForSystemType(r.type).latency, r.latency) << r.type;
    }
}

TEST(DefinitionRules, ByteFrame)
{
    // One start bit, 8 data bits and one stop bit make 10 bits, and 10 / 9600 s is 1.042 ms. The
    // stop bits are a code, not a count: 0 stands for one stop bit.
    EXPECT_EQ(FormatByteFrame(true, 1, 9600, 8, 0, 0), "10 bits (1.042 ms)");
    // Stop code 1 means one and a half stop bits: 1 + 8 + 1.5 = 10.5 bits, or 1.094 ms at 9600
    // baud.
    EXPECT_EQ(FormatByteFrame(true, 1, 9600, 8, 1, 0), "10.5 bits (1.094 ms)");
    // Stop code 2 means two stop bits, and a parity other than 0 adds one bit: 1 + 7 + 2 + 1 = 11
    // bits, which take 2.292 ms at 4800 baud.
    EXPECT_EQ(FormatByteFrame(true, 1, 4800, 7, 2, 2), "11 bits (2.292 ms)");
    EXPECT_EQ(FormatByteFrame(true, 0, 9600, 8, 0, 0), "N/A");
    // A rate of 0 has to be caught before the division that gives the duration.
    EXPECT_EQ(FormatByteFrame(true, 1, 0, 8, 0, 0), "N/A");
    EXPECT_EQ(FormatByteFrame(false, 1, 9600, 8, 0, 0), "N/A");
}

TEST(DefinitionRules, TypeListHasFavouritesAndASeparatorThatCannotBeChosen)
{
    // Empty relations, meaning no related system is waiting to be defined, give the full list; the
    // test after this one covers the short list.
    CSystemRelations none;
    const auto list = BuildSystemTypeList(none, true);
    ASSERT_GE(list.size(), 6u);
    // The order matters as well as the contents, since the favourites are compared by position.
    // They are not sorted by text like the rest of the list.
    const std::vector<std::int32_t> favourites = {12, 5, 3, 20, 18};
    for (std::size_t i = 0; i < favourites.size(); ++i)
        EXPECT_EQ(list[i].type, favourites[i]);
    EXPECT_TRUE(list[5].separator);
    EXPECT_EQ(list[5].text, kTypeSeparatorText);
    EXPECT_NE(list[5].type, 0);  // choosing it never selects "Undefined"
    // Index 5 is the separator and index 6 the first sorted entry, so the first pair that can be
    // compared is 6 and 7.
    for (std::size_t i = 7; i < list.size(); ++i)
        EXPECT_LE(list[i - 1].text, list[i].text);
    // Five favourites and the separator make 6, followed by 35 sorted types. A new type that the
    // wizard offers changes the second number.
    EXPECT_EQ(list.size(), 6u + 35u);
    for (std::int32_t never : {0, 4, 6, 7, 8, 9, 14, 16, 25, 41, 43, 46})
        for (const auto& e : list)
            EXPECT_NE(e.type, never);

    // One time synchronisation system per template.
    const auto without18 = BuildSystemTypeList(none, false);
    // Two entries go, not one, because type 18 stands both among the favourites and in the sorted
    // part. Removing it from just one of them would still let a second such system be created.
    EXPECT_EQ(without18.size(), list.size() - 2);
    for (const auto& e : without18)
        EXPECT_NE(e.type, 18);
}

TEST(DefinitionRules, TypeListWithPendingRelatedSystemsOffersOnlyTheirTypes)
{
    // With related systems pending, the list shrinks to the types they need, without favourites or
    // separator, and is sorted by text and not by the order in which they were added.
    CSystemRelations relations;
    CRelatedSystem free;
    free.record.SetSystemType(12);
    relations.related.push_back(free);
    free.record.SetSystemType(5);
    relations.related.push_back(free);
    const auto list = BuildSystemTypeList(relations, true);
    ASSERT_EQ(list.size(), 2u);
    for (const auto& e : list)
        EXPECT_FALSE(e.separator);
    EXPECT_LE(list[0].text, list[1].text);
    // The flag adds the related system's name to the title of a new system. Without the flag, type
    // 0 and an empty name give the plain title, while an existing type and name give the edit
    // title.
    EXPECT_EQ(DefinitionPageTitle(0, "GPS", true), "New System - Related System [GPS]");
    EXPECT_EQ(DefinitionPageTitle(5, "Gyro 1", false), "Edit System [Gyro 1]");
    EXPECT_EQ(DefinitionPageTitle(0, "", false), "New System");
}

TEST(DefinitionRules, SerialDefaultsFillOnlyUnsetFieldsAndUnsetFieldsAreNamed)
{
    // A value of -1 marks a field as unset. The expected values show the order of preference: a
    // value already there, then 9600 if the list offers it, then the first rate of the list; for
    // the port, the first one of the list.
    struct Case {
        std::vector<std::int32_t> ports, rates;
        std::int32_t port, baudRate;  // before
        std::int32_t expectPort, expectBaud;
        bool applied;
    } cases[] = {
        {{3, 5}, {4800, 9600}, -1, -1, 3, 9600, true},
        {{3, 5}, {4800, 19200}, -1, -1, 3, 4800, true},  // no 9600 offered: the first rate
        {{3, 5}, {9600}, 5, 4800, 5, 4800, true},        // the chosen values stay; 8N1 filled
        {{}, {9600}, -1, -1, -1, 9600, true},            // no port on this computer
    };
    for (const Case& c : cases) {
        DefinitionValues v;
        v.port = c.port;
        v.baudRate = c.baudRate;
        // The result says whether anything was filled in, not whether all fields are now set. With
        // no ports the port stays at -1, yet the call returns true because the rate and 8N1 were
        // filled, and the second call below returns false although the port is still missing.
        EXPECT_EQ(ApplySerialDefaults(v, c.ports, c.rates), c.applied);
        EXPECT_EQ(v.port, c.expectPort);
        EXPECT_EQ(v.baudRate, c.expectBaud);
        EXPECT_EQ(v.dataBits, 8);
        // Stop code 0 is one stop bit and parity 0 is none, so 0 is a real choice here and must
        // not be taken for an unset field.
        EXPECT_EQ(v.stopBits, 0);
        EXPECT_EQ(v.parity, 0);
        EXPECT_FALSE(ApplySerialDefaults(v, c.ports, c.rates));  // nothing left to fill
    }

    DefinitionValues none;
    const auto unset = UnsetSerialFields(none);
    // Port, baud rate, data bits, stop bits and parity are all unset in fresh values. Each entry
    // pairs the label shown to the user with the name of the control.
    ASSERT_EQ(unset.size(), 5u);
    EXPECT_EQ(unset[0], (UnsetField{"Port", "port"}));
    EXPECT_EQ(unset[1], (UnsetField{"Baud rate", "baudRate"}));
    // Checks the joining of several names: commas, then "and" before the last, with "are". The
    // single name further down must use "is" instead. Only the start of the text is compared, so
    // the rest of the question can be reworded freely.
    EXPECT_EQ(UnsetSerialFieldsQuestion({unset[0], unset[1], unset[4]}).substr(0, 37),
              "Port, Baud rate and Parity are not se");
    DefinitionValues portless;
    ApplySerialDefaults(portless, {}, {9600});
    EXPECT_EQ(UnsetSerialFields(portless), (std::vector<UnsetField>{{"Port", "port"}}));
    EXPECT_EQ(UnsetSerialFieldsQuestion(UnsetSerialFields(portless)).substr(0, 17), "Port is not set.\n");
}

TEST(DefinitionRules, DriverEntriesAndTimeTagLists)
{
    EXPECT_EQ(BaseDriverId(9999999), 9999999);
    // An entry for a user-defined driver carries its base driver in front of a three-digit number:
    // 230010001 / 1000 = 230010. An ordinary id such as 9999999 is below that range and comes back
    // as it is.
    EXPECT_EQ(BaseDriverId(230010001), 230010);
    // With the second argument false, the third option is left out even though the mask 7 includes
    // it.
    EXPECT_EQ(ObservationTimeList(7, false), (ComboList{{"I/O arrival time", 1}, {"Decoded from data (PPS)", 2}}));
    // A change of the acquiring system selects the most advanced option on offer: mask 7 gives 4,
    // mask 3 gives 2 and mask 1 gives 1. An empty list gives -1, which is no selection.
    EXPECT_EQ(ObservationTimeAfterAcquiredByChange(ObservationTimeList(7, true)), 4);
    EXPECT_EQ(ObservationTimeAfterAcquiredByChange(ObservationTimeList(3, true)), 2);
    EXPECT_EQ(ObservationTimeAfterAcquiredByChange(ObservationTimeList(1, true)), 1);
    EXPECT_EQ(ObservationTimeAfterAcquiredByChange({}), -1);
}

TEST_F(DefinitionPageTest, SerialPortsOfOtherExecutablesAreTaken)
{
    CItemDataArray items;
    items.push_back(SystemItem(12, 1, "Nav", 100000, 1));  // DrvPosA: another executable
    items.push_back(SystemItem(12, 2, "Nav", 120005, 2));  // DrvGyro: the same executable
    items.push_back(SystemItem(15, 3, "Out", 150001, 4));
    // Port 1 is taken by another executable and port 4 by the output driver. Port 2 stays free
    // because its user runs the same executable as 50001, and one program can serve both systems.
    // Port 0 is never offered, which leaves 2 and 3.
    EXPECT_EQ(FreeSerialPorts({0, 1, 2, 3, 4}, items, doc->drivers, 50001, -1), (std::vector<std::int32_t>{2, 3}));
    // The port being edited is never taken away.
    EXPECT_EQ(FreeSerialPorts({0, 1, 2, 3, 4}, items, doc->drivers, 50001, 4), (std::vector<std::int32_t>{2, 3, 4}));
}

TEST_F(DefinitionPageTest, ValidationOrderAndNothingStoredOnFailure)
{
    CItemData item;
    // The record is put into its initial state first, so that the image taken next is a defined
    // starting point for comparing bytes.
    ResetItemRecord(item.Record());
    const auto before = item.Record().Image();
    IoVisibility shown;
    // The time tagging option is checked only when the page shows it. Without this flag the fourth
    // step would not fail and the sequence would be out of step.
    shown.observationTime = true;
    DefinitionValues v;
    v.observationTime = -1;
    struct Step {
        const char* message;
        const char* control;
    } steps[] = {{"Please enter a name", "name"},
                 {"Please select a valid system type", "type"},
                 {"Please select a valid driver", "driver"},
                 {"Please select a valid time tagging option", "observationTime"},
                 {"Please select a valid event definition file", "eventDefinitions"}};
    // A name of blanks counts as no name, although the string is not empty.
    v.name = "   ";
    // Each round expects one failure and then repairs just that field, so the next round must
    // reach the following check. The last round repairs nothing; the event file is supplied after
    // the loop.
    for (int i = 0; i < 5; ++i) {
        const auto r = SaveDefinitionValues(v, item, 41, doc->drivers, shown);
        ASSERT_TRUE(r.failure) << i;
        EXPECT_EQ(r.failure->message, steps[i].message);
        EXPECT_EQ(r.failure->control, steps[i].control);
        // Failing must leave no trace: both the whole record and the block with the time tagging
        // option are checked, since a save that wrote the name before rejecting the type would
        // pass a check of the message alone.
        EXPECT_EQ(item.Record().Image(), before);
        EXPECT_EQ(item.CountBlocks(254), 0);
        switch (i) {
        case 0: v.name = "Events"; break;
        case 1: v.type = 28; break;
        case 2: v.driverEntry = 50001; break;
        case 3: v.observationTime = 1; break;
        }
    }
    v.eventFile = "Eventing.ini";
    const auto ok = SaveDefinitionValues(v, item, 41, doc->drivers, shown);
    EXPECT_FALSE(ok.failure);
    EXPECT_EQ(item.Record().sys.Text1(), "Eventing.ini");
    ASSERT_EQ(item.CountBlocks(254), 1);
    std::int32_t words[2];
    // Blocks are raw bytes, so the words are copied out rather than read through a cast pointer,
    // which might be misaligned. The second word ties the block to system 41.
    std::memcpy(words, item.GetBlock(254, 1), 8);
    EXPECT_EQ(words[0], 1);
    EXPECT_EQ(words[1], 41);
}

TEST_F(DefinitionPageTest, SaveWritesTheRecordAndCutsLongTexts)
{
    CItemData item;
    ResetItemRecord(item.Record());
    DefinitionValues v;
    // The name is 70 single-byte letters and six two-byte ones, 82 bytes in UTF-8. What comes back
    // has 75 characters in 80 bytes: the last letter is dropped whole, never cut in half.
    v.name = std::string(70, 'a') + "\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9";  // 76 characters
    v.type = 5;
    v.driverEntry = 50001;
    v.port = 3;
    v.baudRate = 4800;
    v.dataBits = -1;  // no selection keeps the stored value
    v.stopBits = 1;
    v.parity = 2;
    v.updateRate = 0.25f;
    v.latency = 0.125f;
    // Stored before the save so that the -1 above has something to preserve; the check of
    // IoParam(1) below expects this 7.
    item.Record().sys.SetDataBits(7);
    const auto r = SaveDefinitionValues(v, item, 41, doc->drivers, IoVisibility{});
    ASSERT_FALSE(r.failure);
    const sSysEntry& s = item.Record().sys;
    EXPECT_EQ(s.Name(), std::string(70, 'a') + "\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9");
    EXPECT_EQ(s.SystemType(), 5);
    EXPECT_EQ(s.DriverId(), 50001);
    EXPECT_EQ(s.SystemId(), 41);
    EXPECT_EQ(s.Port(), 3);
    // For a serial driver the four parameters are baud rate, data bits, stop code and parity, in
    // this order. A network driver uses the same slots for other things.
    EXPECT_EQ(s.IoParam(0), 4800);
    EXPECT_EQ(s.IoParam(1), 7);
    EXPECT_EQ(s.IoParam(2), 1);
    EXPECT_EQ(s.IoParam(3), 2);
    EXPECT_FLOAT_EQ(s.UpdateRate(), 0.25f);
    EXPECT_FLOAT_EQ(s.Latency(), 0.125f);
    EXPECT_EQ(s.ObservationTime(), 0);  // the time tagging was not shown
    EXPECT_TRUE(r.itemsCleared);        // type 0 became 5
    // Saving the same values again finds type 5 already stored, so nothing is cleared. Only a
    // change of type costs the system its items.
    EXPECT_FALSE(SaveDefinitionValues(v, item, 41, doc->drivers, IoVisibility{}).itemsCleared);
}

TEST_F(DefinitionPageTest, NetworkFieldsPresenceBlocksAndUserDefinedDrivers)
{
    CItemData item;
    ResetItemRecord(item.Record());
    DefinitionValues v;
    v.name = "Clone";
    v.type = 5;
    v.driverEntry = 50002;  // clone kind
    v.ipPort = 3;
    v.sourceSystem = 8;
    v.offsetObservation = 0;  // "none"
    v.latency = 0.5f;
    ASSERT_FALSE(SaveDefinitionValues(v, item, 41, doc->drivers, IoVisibility{}).failure);
    // A clone driver reuses the serial fields: the instance number goes into the port, the source
    // system into parameter 2 and the offset observation into parameter 3, where "none" is stored
    // as -1 and not as 0.
    EXPECT_EQ(item.Record().sys.Port(), 3);
    EXPECT_EQ(item.Record().sys.IoParam(2), 8);
    EXPECT_EQ(item.Record().sys.IoParam(3), -1);
    EXPECT_FLOAT_EQ(item.Record().sys.Latency(), 0.0f);  // no UDP latency input

    // Type 45: the profiler block once, the beam count as a 16-bit value; device control block 231.
    v.type = 45;
    v.driverEntry = 450001;
    ASSERT_FALSE(SaveDefinitionValues(v, item, 41, doc->drivers, IoVisibility{}).failure);
    // The second save is deliberate: it must replace the profiler block and not append another
    // one, as going back and forth in the wizard saves repeatedly.
    ASSERT_FALSE(SaveDefinitionValues(v, item, 41, doc->drivers, IoVisibility{}).failure);
    ASSERT_EQ(item.CountBlocks(262), 1);
    std::int32_t w[8];
    std::memcpy(w, item.GetBlock(262, 1), sizeof w);
    EXPECT_EQ(w[1], 41);
    EXPECT_EQ(w[2], -1);
    // The beam count is narrowed to 16 bits, so 70000 becomes 70000 - 65536 = 4464. The test pins
    // this value instead of a limit.
    EXPECT_EQ(w[7], static_cast<std::int16_t>(70000));
    ASSERT_EQ(item.CountBlocks(231), 1);
    std::memcpy(w, item.GetBlock(231, 1), 12);
    EXPECT_EQ(w[1], 41);
    EXPECT_EQ(w[2], 1);  // kind 2: always controlled

    // A generic driver entry stores its base driver and definition file.
    const ComboList generic = doc->drivers.FillDriverCombo(23);
    // Generic entries are recognised by their size alone, being above kUserDefinedDriverEntry. The
    // number behind an entry depends on the definition files found, so the test searches for one
    // rather than naming it.
    const auto user = std::find_if(generic.begin(), generic.end(),
                                   [](const ComboItem& e) { return e.data > kUserDefinedDriverEntry; });
    ASSERT_NE(user, generic.end());
    v.type = 23;
    v.driverEntry = user->data;
    const auto r = SaveDefinitionValues(v, item, 41, doc->drivers, IoVisibility{});
    ASSERT_FALSE(r.failure);
    EXPECT_TRUE(r.userDefinedDriver);
    // The record keeps the base driver, not the entry from the list. The definition file in Text1
    // is what tells two entries with the same base driver apart.
    EXPECT_EQ(item.Record().sys.DriverId(), user->data / 1000);
    EXPECT_EQ(item.Record().sys.Text1(), doc->drivers.LookupMappedText(user->data));
    EXPECT_FALSE(item.Record().sys.Text1().empty());
}

TEST_F(DefinitionPageTest, DriverDefaultsFromTheCatalogue)
{
    DefinitionValues v;
    // The 9 is the next free instance number. A driver with an address and port of its own must
    // ignore it and take both from the catalogue.
    EXPECT_TRUE(ApplyDriverDefaults(v, doc->drivers, 50003, 9, {}, std::nullopt));
    EXPECT_EQ(v.ipAddress, (std::array<std::uint8_t, 4>{10, 0, 0, 7}));
    EXPECT_EQ(v.ipPort, 5000);
    EXPECT_FLOAT_EQ(v.updateRate, 0.5f);

    DefinitionValues s;
    EXPECT_TRUE(ApplyDriverDefaults(s, doc->drivers, 50001, 9, {4800, 9600}, std::nullopt));
    EXPECT_EQ(s.port, 3);
    EXPECT_EQ(s.baudRate, 4800);
    DefinitionValues missing;
    // The catalogue asks for 4800, which this list does not offer, so the rate falls back to one
    // that the user could also have chosen.
    ApplyDriverDefaults(missing, doc->drivers, 50001, 9, {9600}, std::nullopt);
    EXPECT_EQ(missing.baudRate, 9600);  // a rate the list lacks

    DefinitionValues clone;
    // Returns false since the catalogue has no connection defaults for a clone, even though the
    // instance number has been filled in.
    EXPECT_FALSE(ApplyDriverDefaults(clone, doc->drivers, 50002, 9, {}, std::nullopt));
    EXPECT_EQ(clone.ipPort, 9);  // the next free instance number
}

// ---- The page in the sheet ---------------------------------------------------

TEST_F(DefinitionPageTest, NewSystemOpensWithOnlyNextAndTheSeparatorCannotBeChosen)
{
    // Mode 1 opens the sheet for a new system, and the two -1 arguments mean that no existing item
    // is involved. Editing uses mode 3 with the index of the item.
    CSystemWizSheet sheet(1, *doc, -1, -1);
    SheetHarness h(sheet);
    EXPECT_EQ(h.activePage(), static_cast<int>(SystemPage::Definition));
    EXPECT_EQ(h.title(), "New System");
    EXPECT_EQ(h.buttons(), (WizardButtons{false, true, false}));
    auto* type = h.control<QComboBox>("type");
    ASSERT_NE(type, nullptr);
    // Nothing is preselected, so the user has to make a choice before the page can be left.
    EXPECT_EQ(type->currentIndex(), -1);
    auto* model = qobject_cast<QStandardItemModel*>(type->model());
    ASSERT_NE(model, nullptr);
    // Clearing the selectable flag stops the mouse and keyboard, but not setCurrentIndex, which is
    // why the page also has to guard against a change made by code, as tested below.
    EXPECT_FALSE(model->item(5)->flags() & Qt::ItemIsSelectable);
    ASSERT_TRUE(h.selectData("type", 12));
    type->setCurrentIndex(5);  // even by code the line is never current
    EXPECT_EQ(type->currentData().toInt(), 12);
}

// An eventing system with no event definition file to choose: Finish names what is missing and
// the folders where a definition file is found.
TEST_F(DefinitionPageTest, AnEventingSystemWithoutDefinitionFilesSaysWhereToPutOne)
{
    // The document is about to be replaced, and the new one lacks the identifier counters from
    // SetUp, so the items are carried over by copy.
    const CItemDataArray items = doc->items;
    const Zel::TestSupport::DriverCatalogueFolders bare(false);
    doc = pagetest::DocumentWithDrivers(bare, R"({"drivers": [{"id": 280001, "description": "Serial Events",
        "executable": "DrvEvents.exe", "driver_type": "serial", "port_number": 2}]})",
                                        {"DrvEvents.exe"});
    ASSERT_NE(doc, nullptr);
    doc->items = items;
    // The script runs while EditSystem has the sheet open. An ASSERT inside it leaves only the
    // lambda, not the test, so the outcome is checked again after the call.
    ScriptedSheetRun run([](SheetHarness& h) {
        ASSERT_TRUE(h.selectData("type", 28));
        ASSERT_TRUE(h.selectData("driver", 280001));
        ASSERT_TRUE(h.setText("name", "Events"));
        EXPECT_EQ(h.control<QComboBox>("eventDefinitions")->count(), 0);
        EXPECT_FALSE(h.finish());
        EXPECT_EQ(h.activePage(), static_cast<int>(SystemPage::Definition));
        EXPECT_TRUE(h.cancel());
    });
    EXPECT_EQ(doc->EditSystem(1, -1, -1), -1);
    // Without this check a sheet that never opened would let the test pass, as none of the
    // expectations in the script would have run.
    ASSERT_TRUE(run.ran());
    const std::vector<std::string> messages = Messages();
    ASSERT_EQ(messages.size(), 1u);
    const std::string& hint = messages.front();
    EXPECT_TRUE(hint.starts_with("Please select a valid event definition file\n\nNo event definition file was found."))
        << hint;
    const std::vector<std::string> where = UserEventDefinitionFolders();
    ASSERT_FALSE(where.empty());
    // The line breaks on both sides make sure that each folder stands on a line of its own, where
    // it can be copied, and is not merely part of a longer path.
    for (const std::string& folder : where)
        EXPECT_NE(hint.find("\n" + folder + "\n"), std::string::npos) << folder << " not named in: " << hint;
    EXPECT_TRUE(hint.ends_with("Then come back to this page to choose it.")) << hint;
}

TEST_F(DefinitionPageTest, NewSerialGyroEndToEnd)
{
    ScriptedSheetRun run([](SheetHarness& h) {
        // Pressed on an untouched page, this yields the first of the two messages compared at the
        // end. The name is asked for before the type.
        EXPECT_FALSE(h.next());  // no name
        ASSERT_TRUE(h.selectData("type", 5));
        // The first driver in alphabetical order, with the search prompt.
        EXPECT_EQ(h.control<QComboBox>("driver")->currentData().toInt(), 50002);
        EXPECT_TRUE(h.control("ipPort")->isVisibleTo(h.page()));
        EXPECT_TRUE(h.control("system")->isVisibleTo(h.page()));
        EXPECT_TRUE(h.control("offset")->isVisibleTo(h.page()));
        EXPECT_EQ(h.text("systemLabel"), "Cloned system:");
        EXPECT_EQ(h.text("ipPort"), "1");  // the first free instance number
        // Changing from a clone to a serial driver swaps the visible rows, so both the new
        // defaults and the disappearance of the clone's field are checked.
        ASSERT_TRUE(h.selectData("driver", 50001));
        // The catalogue's defaults: port 3, 4800 baud.
        EXPECT_EQ(h.control<QComboBox>("port")->currentData().toInt(), 3);
        EXPECT_EQ(h.control<QComboBox>("baudRate")->currentData().toInt(), 4800);
        EXPECT_TRUE(h.control("port")->isVisibleTo(h.page()));
        EXPECT_FALSE(h.control("ipPort")->isVisibleTo(h.page()));
        ASSERT_TRUE(h.selectData("dataBits", 8));
        ASSERT_TRUE(h.selectData("stopBits", 0));
        ASSERT_TRUE(h.selectData("parity", 0));
        // The frame is worked out again from the current choices: 10 bits at 4800 baud take 2.083
        // ms.
        EXPECT_EQ(h.text("byteFrame"), "10 bits (2.083 ms)");
        ASSERT_TRUE(h.setText("name", "Gyro 1"));
        ASSERT_TRUE(h.setText("updateRate", "x"));
        EXPECT_FALSE(h.next());  // not a number: refused, never 0
        ASSERT_TRUE(h.setText("updateRate", "0.2"));
        ASSERT_TRUE(h.next());
        EXPECT_EQ(h.activePage(), static_cast<int>(SystemPage::ObsGyro));
        // Going back must bring the page up with the values just saved to the sheet's model, while
        // the document itself stays untouched until Finish.
        EXPECT_TRUE(h.back());
        EXPECT_EQ(h.text("name"), "Gyro 1");
        EXPECT_TRUE(h.cancel());
    });
    const std::size_t before = doc->items.size();
    EXPECT_EQ(doc->EditSystem(1, -1, -1), -1);
    EXPECT_TRUE(run.ran());
    EXPECT_EQ(doc->items.size(), before);
    // Cancelling after a successful Next leaves neither a new item nor the modified mark, as the
    // sheet works on its own model.
    EXPECT_FALSE(doc->IsModified());
    EXPECT_EQ(Messages(),
              (std::vector<std::string>{"Please enter a name",
                                        "Maximum update rate: please enter a number between 0 and 86400."}));
}

TEST_F(DefinitionPageTest, OutputSystemFinishesOnTheDefinitionPage)
{
    ScriptedSheetRun run([](SheetHarness& h) {
        ASSERT_TRUE(h.selectData("type", 15));
        ASSERT_TRUE(h.selectData("driver", 150001));
        // With this driver the output type has no further settings page, so Finish replaces Next.
        EXPECT_EQ(h.buttons(), (WizardButtons{false, false, true}));
        EXPECT_TRUE(h.control("dataOutput")->isVisibleTo(h.page()));
        ASSERT_TRUE(h.selectData("dataOutput", 2));
        ASSERT_TRUE(h.selectData("port", 2));
        ASSERT_TRUE(h.setText("name", "Out 1"));
        EXPECT_TRUE(h.finish());
    });
    const std::size_t before = doc->items.size();
    const int index = doc->EditSystem(1, -1, -1);
    // A finished new system is appended, so its index equals the former number of items. A
    // cancelled run returns -1 instead.
    ASSERT_EQ(index, static_cast<int>(before));
    const sItemData& item = doc->items[static_cast<std::size_t>(index)];
    EXPECT_EQ(item.type, typeSystem);

    // The record is rebuilt by hand and compared as bytes, so a stray write to a field that no one
    // thought to check also fails the test. The 9600 8N1 line settings were not chosen in the
    // script; they come from the defaults.
    sSysEntry expected;
    expected.StampHeader();
    expected.SetSystemType(15);
    expected.SetDriverId(150001);
    expected.SetSystemId(41);
    expected.SetName("Out 1");
    expected.SetPort(2);
    expected.SetBaudRate(9600);
    expected.SetDataBits(8);
    expected.SetStopBits(0);
    expected.SetParity(0);
    expected.SetDataOutput(2);
    float one = 1.0f;  // type 15 gets an update rate of 1 s
    std::memcpy(expected.bytes.data() + sSysEntry::OffUpdateRate, &one, 4);
    EXPECT_EQ(item.sys.Bytes().size(), expected.Bytes().size());
    EXPECT_TRUE(std::equal(item.sys.bytes.begin(), item.sys.bytes.end(), expected.bytes.begin()))
        << "port " << item.sys.Port() << " baud " << item.sys.IoParam(0) << " bits " << item.sys.IoParam(1) << " rate "
        << item.sys.UpdateRate();
}

TEST_F(DefinitionPageTest, EditingAGyroShowsItsValuesAndTypeChangeEmptiesTheItems)
{
    sItemData gyro = SystemItem(5, 8, "Gyro 1", 50001, 4);
    gyro.sys.SetBaudRate(4800);
    gyro.sys.SetDataBits(7);
    gyro.sys.SetStopBits(2);
    gyro.sys.SetParity(1);
    doc->items.push_back(gyro);
    const int index = static_cast<int>(doc->items.size()) - 1;
    // A child is linked to its system through the index of the parent, so the index has to be
    // taken before this item is added.
    sItemData observation;
    observation.type = typeObservation;
    observation.parent = index;
    doc->items.push_back(observation);

    CSystemWizSheet sheet(3, *doc, index, -1);
    SheetHarness h(sheet);
    EXPECT_EQ(h.title(), "Edit System [Gyro 1]");
    EXPECT_EQ(h.text("name"), "Gyro 1");
    EXPECT_EQ(h.control<QComboBox>("driver")->currentData().toInt(), 50001);
    EXPECT_EQ(h.control<QComboBox>("port")->currentData().toInt(), 4);
    EXPECT_EQ(h.control<QComboBox>("baudRate")->currentData().toInt(), 4800);
    EXPECT_EQ(h.control<QComboBox>("dataBits")->currentData().toInt(), 7);
    // The sheet has loaded the one observation belonging to the gyro. This count is what the type
    // change must later bring down to zero.
    EXPECT_EQ(sheet.model().items.size(), 1u);
    ASSERT_TRUE(h.next());
    EXPECT_EQ(sheet.model().items.size(), 1u);  // same type: the items stay
    ASSERT_TRUE(h.back());
    // A type change says what goes with the old type and asks; No keeps everything.
    prompt->Clear();
    // The answer is queued before the selection, because the question comes up while the type is
    // being changed.
    prompt->Push(Zel::IDNO);
    // The result is not asserted here: after No the old type is put back, so the selection does
    // not hold.
    h.selectData("type", 12);
    ASSERT_EQ(prompt->Questions().size(), 1u);
    const std::string question = prompt->Questions()[0].text;
    // The question has to name what would be lost, both the current line settings and the items
    // that belong to the type. Only fragments are compared, which leaves the wording around them
    // free.
    for (const char* part :
         {"from \"", "(now: port COM4", "4800 baud", "nodes, object, standard deviations", "Change the type?"})
        EXPECT_NE(question.find(part), std::string::npos) << part << "\n" << question;
    EXPECT_EQ(h.control<QComboBox>("type")->currentData().toInt(), 5);
    EXPECT_EQ(h.control<QComboBox>("baudRate")->currentData().toInt(), 4800);
    EXPECT_EQ(h.control<QComboBox>("driver")->currentData().toInt(), 50001);
    prompt->Push(Zel::IDYES);
    ASSERT_TRUE(h.selectData("type", 12));
    ASSERT_TRUE(h.selectData("driver", 120005));
    ASSERT_TRUE(h.next());
    // The items go when the page is saved with the new type, and the user has agreed to that by
    // answering Yes.
    EXPECT_TRUE(sheet.model().items.empty());
    EXPECT_EQ(sheet.model().item.Record().sys.SystemType(), 12);
}

}  // namespace

namespace {
TEST_F(DefinitionPageTest, ChosenPortIsStoredForADriverWithoutDefaults)
{
    CSystemWizSheet sheet(1, *doc, -1, -1);
    SheetHarness h(sheet);
    ASSERT_TRUE(h.selectData("type", 12));
    ASSERT_TRUE(h.selectData("driver", 120005));
    // Driver 120005 has neither a port nor a rate in the catalogue, so nothing may overwrite the
    // port picked here, and the rate is filled with the usual 9600.
    ASSERT_TRUE(h.selectData("port", 1));
    ASSERT_TRUE(h.setText("name", "Nav"));
    ASSERT_TRUE(h.next());
    EXPECT_EQ(sheet.model().item.Record().sys.Port(), 1);
    EXPECT_EQ(sheet.model().item.Record().sys.IoParam(0), 9600);
}
}  // namespace

namespace {
// Every type the wizard offers can be created from the shipped catalogue: it
// lists a driver, and one that reads data (not only an output) for every
// type but the output system.
TEST(DefinitionRules, ShippedCatalogueOffersAnInputDriverForEveryType)
{
    Zel::TestSupport::DriverCatalogueFolders folders(false);
    // Copies the real catalogue into the working folder, so this test fails when a shipped driver
    // file is broken or a type loses its last driver. Load must come afterwards.
    std::filesystem::copy(std::string(TAMSORA_SOURCE_DIR) + "/systems/drivers/catalogue", folders.Working(),
                          std::filesystem::copy_options::recursive);
    CDriversIO catalogue;
    ASSERT_TRUE(catalogue.Load()) << ::testing::PrintToString(catalogue.Errors());
    CSystemRelations none;
    for (const SystemTypeEntry& entry : BuildSystemTypeList(none, true)) {
        if (entry.separator)
            continue;
        const ComboList drivers = catalogue.FillDriverCombo(entry.type);
        EXPECT_FALSE(drivers.empty()) << entry.text;
        if (entry.type == stOutput)
            continue;
        const bool input = std::any_of(drivers.begin(), drivers.end(), [&](const ComboItem& d) {
            // Entries for user-defined drivers have to be reduced to their base driver, since the
            // catalogue is queried by driver id and not by list entry.
            const std::int32_t id = BaseDriverId(d.data);
            return !catalogue.CanOutputData(id) &&
                   !(catalogue.IsNetworkDriver(id) && catalogue.GetWinsocketSwitch(id) == 2);
        });
        // One driver that reads data is enough. A type with drivers only for output, or only
        // network drivers with switch 2, could be created but would never receive anything.
        EXPECT_TRUE(input) << entry.text;
    }
}
}  // namespace

namespace {
// A serial driver shows its port and line rows with the first port of the
// computer (else the first usual port) and 8N1 at the driver's rate chosen; a
// port cleared by the user is asked about before the system is kept without one.
TEST_F(DefinitionPageTest, SerialRowsStartOnAPortAndAnUnsetPortIsAskedAbout)
{
    struct Case {
        std::vector<std::int32_t> ports;
        std::int32_t driver;
        std::int32_t port;  // selected at start
        std::int32_t baudRate;
        QString portText;
        bool clear;  // the user empties the port
    } cases[] = {
        {{0, 1, 2, 3, 4}, 120005, 1, 9600, "COM1 (/dev/ttyS0)", false},
        {{102, 5}, 120005, 5, 9600, "COM5 (/dev/ttyS4)", false},
        {{2, 3}, 50001, 3, 4800, "COM3 (/dev/ttyS2)", false},  // the catalogue's port and rate
        {{}, 120005, 1, 9600, "COM1 (/dev/ttyS0)", false},     // none found: the usual ports
        {{}, 120005, 1, 9600, "COM1 (/dev/ttyS0)", true},
    };
    for (const Case& c : cases) {
        // Replaced before the sheet is built, so that the page starts with the ports of this case.
        // In the second case the first port listed is 102 but 5 is selected, so the start value is
        // not simply the front of the list.
        CSystemPageDefinition::setComputerPortsForTesting(c.ports);
        prompt->Clear();
        CSystemWizSheet sheet(1, *doc, -1, -1);
        SheetHarness h(sheet);
        // Driver ids start with their system type: 120005 / 10000 = 12 and 50001 / 10000 = 5.
        ASSERT_TRUE(h.selectData("type", c.driver / 10000));
        ASSERT_TRUE(h.selectData("driver", c.driver));
        for (const char* row : {"port", "portLabel", "baudRate", "baudRateLabel", "dataBits", "stopBits", "parity"})
            EXPECT_TRUE(h.control(row)->isVisibleTo(h.page())) << row << " " << c.driver;
        auto* port = h.control<QComboBox>("port");
        // The count is compared with offeredPorts and not with the case's own list, because an
        // empty list is replaced by the usual ports.
        EXPECT_EQ(port->count(), static_cast<int>(CSystemPageDefinition::offeredPorts().size()));
        EXPECT_EQ(port->currentIndex() < 0 ? -1 : port->currentData().toInt(), c.port);
        EXPECT_EQ(port->currentText(), c.portText);
        EXPECT_EQ(h.control<QComboBox>("baudRate")->currentData().toInt(), c.baudRate);
        EXPECT_EQ(h.control<QComboBox>("dataBits")->currentData().toInt(), 8);
        EXPECT_EQ(h.control<QComboBox>("stopBits")->currentData().toInt(), 0);
        EXPECT_EQ(h.control<QComboBox>("parity")->currentData().toInt(), 0);
        ASSERT_TRUE(h.setText("name", "Nav"));
        std::int32_t stored = c.port;
        if (c.clear) {
            ASSERT_TRUE(h.setText("port", ""));
            // No keeps the user on the page with nothing saved. The Yes queued further down is
            // used by the Next after this block, which then stores the port as -1.
            prompt->Push(Zel::IDNO);
            EXPECT_FALSE(h.next());
            ASSERT_EQ(prompt->Questions().size(), 1u);
            // Searching backwards from position 0 can match only at the very start, so this tests
            // how the question begins.
            EXPECT_EQ(prompt->Questions()[0].text.rfind("Port is not set.", 0), 0u) << prompt->Questions()[0].text;
            // The style also carries bits for the icon and the default button; the mask leaves
            // just the set of buttons.
            EXPECT_EQ(prompt->Questions()[0].style & Zel::MB_TYPEMASK, static_cast<unsigned>(Zel::MB_YESNO));
            EXPECT_EQ(sheet.model().item.Record().sys.SystemType(), 0);  // nothing stored
            prompt->Push(Zel::IDYES);
            stored = -1;
        }
        ASSERT_TRUE(h.next()) << c.driver;
        const sSysEntry& record = sheet.model().item.Record().sys;
        EXPECT_EQ(record.Port(), stored);
        EXPECT_EQ(record.IoParam(0), c.baudRate);
        EXPECT_EQ(record.IoParam(1), 8);
        EXPECT_TRUE(h.cancel());
    }
}

// Every number the page refuses names its field.
TEST_F(DefinitionPageTest, RefusedNumbersNameTheirField)
{
    struct Case {
        std::int32_t driver;
        const char* control;
        const char* text;
        const char* message;
    } cases[] = {
        {50003, "ipPort", "56ab02", "Port number: please enter an integer between 1 and 65535."},  // network
        {50003, "ipPort", "", "Port number: please enter an integer between 1 and 65535."},
        {50003, "ipPort", "70000", "Port number: please enter an integer between 1 and 65535."},
        {50003, "ipPort", "0", "Port number: please enter an integer between 1 and 65535."},
        {50003, "updateRate", "0,5",
         "Maximum update rate: please enter a number between 0 and 86400, with \".\" as the decimal separator."},
        {50003, "updateRate", "-1", "Maximum update rate: please enter a number between 0 and 86400."},
        {50003, "updateRate", "1e400", "Maximum update rate: please enter a number between 0 and 86400."},
        {120005, "latency", "x", "Latency: please enter a number between -86400 and 86400."},  // serial
    };
    for (const Case& c : cases) {
        prompt->Clear();
        CSystemWizSheet sheet(1, *doc, -1, -1);
        SheetHarness h(sheet);
        ASSERT_TRUE(h.selectData("type", c.driver / 10000));
        ASSERT_TRUE(h.selectData("driver", c.driver));
        // A hidden field would not be checked on Next, and the case would then fail for the wrong
        // reason.
        ASSERT_TRUE(h.control(c.control)->isVisibleTo(h.page())) << c.control;
        ASSERT_TRUE(h.setText("name", "Gyro"));
        ASSERT_TRUE(h.setText(c.control, c.text));
        EXPECT_FALSE(h.next()) << c.control;
        EXPECT_EQ(Messages(), std::vector<std::string>{c.message}) << c.control;
        EXPECT_EQ(sheet.model().item.Record().sys.SystemType(), 0);  // nothing stored
        EXPECT_TRUE(h.cancel());
    }
}
}  // namespace

// The port field shows the whole text of every port it offers, the device path included, and so
// does its list.
TEST_F(DefinitionPageTest, ThePortFieldShowsTheWholePortText)
{
    // Mixes low numbers with 104 and 205, so that the list holds port texts of different lengths.
    CSystemPageDefinition::setComputerPortsForTesting({0, 1, 3, 104, 205});
    ScriptedSheetRun run([](SheetHarness& h) {
        ASSERT_TRUE(h.selectData("type", 5));
        ASSERT_TRUE(h.selectData("driver", 50001));
        auto* port = h.control<QComboBox>("port");
        ASSERT_NE(port, nullptr);
        ASSERT_GT(port->count(), 2);
        QCoreApplication::processEvents();
        // The font of the line edit is measured, as the text is drawn there and not by the combo
        // box itself.
        const QFontMetrics metrics(port->lineEdit()->font());
        int widest = 0;
        for (int i = 0; i < port->count(); ++i) {
            SCOPED_TRACE(port->itemText(i).toStdString());
            port->setCurrentIndex(i);
            // Lets pending layout work finish before the width is read; a width taken too early
            // would be the old one.
            QCoreApplication::processEvents();
            const int needed = metrics.horizontalAdvance(port->itemText(i));
            widest = std::max(widest, needed);
            // The 4 pixels leave some room beside the text, so that the widest entry does not just
            // touch the edge.
            EXPECT_GE(port->lineEdit()->width(), needed + 4) << "the field cuts the text";
        }
        EXPECT_TRUE(port->itemText(port->count() - 1).contains("/dev/")) << "the device path is part of the text";
        EXPECT_GE(port->view()->sizeHintForColumn(0), widest);
        EXPECT_TRUE(h.cancel());
    });
    EXPECT_EQ(doc->EditSystem(1, -1, -1), -1);
    EXPECT_TRUE(run.ran());
}

// Every driver of every system type: the rows its connection shows are laid out at once, each
// with its height and in sight, before the sheet was ever resized.
TEST_F(DefinitionPageTest, ShownRowsHaveRoomAsSoonAsTheTypeOrDriverIsChosen)
{
    ScriptedSheetRun run([](SheetHarness& h) {
        auto* type = h.control<QComboBox>("type");
        auto* driver = h.control<QComboBox>("driver");
        ASSERT_NE(type, nullptr);
        ASSERT_NE(driver, nullptr);
        std::vector<int> types;
        // The types are collected beforehand because the loop below changes the selection. Entries
        // without a positive type, such as the separator, cannot be chosen and are left out.
        for (int i = 0; i < type->count(); ++i)
            if (type->itemData(i).toInt() > 0)
                types.push_back(type->itemData(i).toInt());
        QWidget* page = h.page();
        auto* scroll = page->window()->findChild<QScrollArea*>("pageScroll");
        ASSERT_NE(scroll, nullptr);
        int serialShown = 0;
        auto expectRoom = [&] {
            // A layout request posted while one is handled waits for the next round of events: the
            // sheet has grown once its size no longer changes.
            for (int round = 0; round < 10; ++round) {
                const QSize before = page->window()->size();
                QCoreApplication::processEvents();
                // At least two rounds are needed: the first may only post the request that changes
                // the size in the second. Ten rounds are the upper limit, so a sheet that keeps
                // growing cannot hang the test.
                if (page->window()->size() == before && round > 0)
                    break;
            }
            for (const char* name : {"port", "baudRate", "dataBits", "stopBits", "parity", "byteFrame", "ipPort",
                                     "ipAddress", "endpoint", "system", "offset", "updateRate", "latency", "dataOutput",
                                     "controlledSystem", "eventDefinitions", "acquiredBy", "observationTime"}) {
                QWidget* control = h.control(name);
                ASSERT_NE(control, nullptr) << name;
                // Which rows are shown depends on the driver, so hidden ones are skipped rather
                // than counted as failures.
                if (!control->isVisibleTo(page))
                    continue;
                // Counts how often the port row was seen. Without the count, a page that never
                // showed a serial row would pass every check in this loop.
                serialShown += std::string(name) == "port";
                EXPECT_GE(control->height(), control->minimumSizeHint().height()) << name;
                // In sight: the sheet grew for it, nothing to scroll to.
                QWidget* viewport = scroll->viewport();
                // The position is converted to the coordinates of the viewport, because the
                // control lies inside the scrolled page and its own position says nothing about
                // what can be seen.
                const QRect at(control->mapTo(viewport, QPoint(0, 0)), control->size());
                EXPECT_TRUE(viewport->rect().contains(at)) << name << " out of sight";
            }
        };
        for (int t : types) {
            SCOPED_TRACE("type " + std::to_string(t));
            ASSERT_TRUE(h.selectData("type", t));
            expectRoom();
            // A type without a driver to choose leaves the box disabled, and its entries must not
            // be selected. Choosing a driver lays the rows out anew, so the room is checked after
            // each one.
            for (int d = 0; d < driver->count() && driver->isEnabled(); ++d) {
                SCOPED_TRACE("driver " + driver->itemText(d).toStdString());
                ASSERT_TRUE(h.selectIndex("driver", d));
                expectRoom();
            }
        }
        EXPECT_GT(serialShown, 3) << "serial rows shown after others were hidden";
        EXPECT_TRUE(h.cancel());
    });
    EXPECT_EQ(doc->EditSystem(1, -1, -1), -1);
    EXPECT_TRUE(run.ran());
}
