/*
 * Drives the serial port and network address rules, and the dialogs built on them, against a
 * document held in memory. The fixture installs a scripted prompt and a catalogue of six drivers,
 * then each test adds systems by value and keeps their indices to read the records back after a
 * move or renumbering. Answers have to be pushed before a dialog is accepted, because the question
 * is asked inside accept(), and the prompt keeps the question texts for the checks that follow.
 * The last three tests need no drivers and stand outside the fixture.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>

#include <functional>

#include "controls/common/tests/StoredDialogRect.h"
#include "document/TamsoraDoc.h"
#include "document/tests/ServicesFixture.h"
#include "platform/Prompt.h"
#include "system-editors/items/PortDialogs.h"
#include "system-editors/core/PortRules.h"
#include "system-editors/sheet/PageWidgets.h"
#include "system-editors/sheet/SystemOverview.h"
#include "system-editors/tests/PageTestSupport.h"

namespace port_dialogs_test {

using namespace Zel::SystemEditors;

namespace {

// The drivers differ in type and socket switch because the overview turns that pair into its
// connection text, such as "Network - SDK" for 50003. The id links a system record to its driver,
// so an id absent from this list, such as 99999, gives a system without a known driver.
const char* kDrivers = R"({"drivers": [
 {"id": 50001, "description": "Serial Gyro", "executable": "DrvGyro.exe", "driver_type": "serial"},
 {"id": 50002, "description": "Net Gyro", "executable": "DrvGyroNet.exe", "driver_type": "network"},
 {"id": 50003, "description": "Sdk Gyro", "executable": "DrvAGyro.exe", "driver_type": "network",
  "winsocket_switch": "sdk", "executable_arguments": ["-a", "1"]},
 {"id": 50004, "description": "Ip Gyro", "executable": "DrvGyroIp.exe", "driver_type": "network",
  "winsocket_switch": "address_and_port"},
 {"id": 50005, "description": "Hand Gyro", "executable": "DrvGyroHand.exe", "driver_type": "manual"},
 {"id": 50006, "description": "Nameless", "executable": "NoName.exe", "driver_type": "manual"}
]})";

// A serial system record with settings that all differ from the defaults 9600, 8, 0, 0, so a test
// can tell kept settings from replaced ones. Stop bits and parity are stored as codes: the move
// question prints the codes 1 and 2 used here as "1.5 stop bits" and "even parity".
sSysEntry Serial(std::int32_t id, std::int32_t port, std::int32_t baud = 4800)
{
    // The name follows from the id, so id 3 is "S3" in the questions and overview rows.
    sItemData item = svc::SystemItem(5, id, "S" + std::to_string(id), 50001);
    item.sys.SetBaudRate(baud);
    item.sys.SetDataBits(7);
    item.sys.SetStopBits(1);
    item.sys.SetParity(2);
    item.sys.SetPort(port);
    return item.sys;
}

// Holds the document and the scripted prompt. Systems are referred to by item index rather than by
// reference, since adding an item can reallocate the item list.
class Ports : public ::testing::Test {
protected:
    void SetUp() override
    {
        Zel::SetPrompt(prompt);
        // Every executable of the catalogue is installed as an empty file. The result is null when
        // the drivers cannot be read, and the assertion then ends the test before its body uses
        // the document.
        doc = pagetest::DocumentWithDrivers(
            folders, kDrivers,
            {"DrvGyro.exe", "DrvGyroNet.exe", "DrvAGyro.exe", "DrvGyroIp.exe", "DrvGyroHand.exe", "NoName.exe"});
        ASSERT_NE(doc, nullptr);
    }
    // The prompt is set for the whole process, so it is taken out again before the next test
    // starts.
    void TearDown() override { Zel::SetPrompt(nullptr); }
    // A system item with its own record and further entries.
    int AddSystem(const sSysEntry& own, std::vector<sSysEntry> entries = {})
    {
        // The name "x" is a placeholder: the next line replaces the whole record, name included,
        // with the caller's.
        sItemData item = svc::SystemItem(5, own.SystemId(), "x", own.DriverId());
        item.sys = own;
        // Without further entries the item's entry list is not set here, so Entry() may be used
        // only on items added with entries.
        if (!entries.empty())
            item.sysEntries = std::make_shared<SysEntryArray>(std::move(entries));
        doc->items.push_back(std::move(item));
        return static_cast<int>(doc->items.size()) - 1;
    }
    // A system of the plain network driver 50002. The address lies in the record as four bytes
    // from offset 8 in reading order, so {10, 0, 0, 7} is shown as 10.0.0.7.
    int AddNetwork(std::int32_t id, std::array<std::uint8_t, 4> address)
    {
        sItemData item = svc::SystemItem(5, id, "n", 50002);
        std::copy(address.begin(), address.end(), item.sys.Bytes().data() + 8);
        doc->items.push_back(std::move(item));
        return static_cast<int>(doc->items.size()) - 1;
    }
    // The reference is good only until the next item is added to the document.
    const sSysEntry& Own(int index) { return doc->items[static_cast<std::size_t>(index)].sys; }
    const sSysEntry& Entry(int index, std::size_t n)
    {
        return doc->items[static_cast<std::size_t>(index)].sysEntries->at(n);
    }
    std::array<std::uint8_t, 4> Address(int index)
    {
        std::array<std::uint8_t, 4> a{};
        std::copy_n(Own(index).Bytes().data() + 8, 4, a.begin());
        return a;
    }

    Zel::TestSupport::DriverCatalogueFolders folders;
    std::shared_ptr<Zel::ScriptedPrompt> prompt = std::make_shared<Zel::ScriptedPrompt>();
    std::unique_ptr<CTamsoraDoc> doc;
};

TEST_F(Ports, MoveOnePortToAnother)
{
    // Port 3 is used by S1, by its entry S2 and by S4, an entry of the item whose own record S3 is
    // on port 5. The network system adds no serial port, and each port is listed once although
    // port 3 has three users.
    const int a = AddSystem(Serial(1, 3), {Serial(2, 3, 19200)});
    const int b = AddSystem(Serial(3, 5, 38400), {Serial(4, 3)});
    AddNetwork(6, {10, 0, 0, 1});
    EXPECT_EQ(UsedSerialPorts(*doc), (std::vector<std::int32_t>{3, 5}));

    // The first item with the port gives the parameters; its own record wins over its entries.
    LineParameters p;
    // S1 and its entry S2 share port 3 at 4800 and 19200 baud; 4800 comes back, from the item's
    // own record.
    ASSERT_TRUE(FindPortParameters(*doc, 3, p));
    EXPECT_EQ(p, (LineParameters{4800, 7, 1, 2}));
    EXPECT_FALSE(FindPortParameters(*doc, 9, p));
    LineParameters empty;
    FillDefaultParameters(empty);
    EXPECT_EQ(empty, (LineParameters{9600, 8, 0, 0}));

    // Three records move: S1, S2 and S4. With -1 for the parameters the moved records end up at
    // the default 9600 baud, while S3, on port 5 from the start, keeps 38400.
    EXPECT_EQ(MovePort(*doc, 3, 5, {-1, -1, -1, -1}), 3);
    EXPECT_EQ(Own(a).Port(), 5);
    EXPECT_EQ(Entry(a, 0).Port(), 5);
    EXPECT_EQ(Entry(b, 0).Port(), 5);  // an entry moves even when its item's record uses another port
    EXPECT_EQ(Own(b).Port(), 5);
    EXPECT_EQ(Own(b).BaudRate(), 38400);
    EXPECT_EQ(Own(a).BaudRate(), 9600);
    // A port without users gives a count of 0 and is not an error.
    EXPECT_EQ(MovePort(*doc, 7, 5, empty), 0);

    // The dialog preselects the parameters of the port's first user; OK on the
    // same port gives them to every user and reports only the records it changed.
    ChangeIoDialog dialog(*doc, std::vector<std::uint32_t>{8, 5});
    auto* newPort = dialog.findChild<QComboBox*>("newPort");
    EXPECT_EQ(newPort->currentText(), "COM5 (/dev/ttyS4)");
    EXPECT_EQ(dialog.findChild<QComboBox*>("oldPort")->currentText(), "COM5 (/dev/ttyS4)");
    // S1 is the first item on port 5 and took 9600 baud in the move above, so 9600 is preselected
    // and not the 38400 of S3.
    EXPECT_EQ(dialog.findChild<QComboBox*>("new_baud")->currentData().toInt(), 9600);
    // The answer is queued first, as accept() asks at once and takes it from the queue.
    prompt->Push(Zel::IDYES);
    dialog.accept();
    ASSERT_EQ(prompt->Questions().size(), 1u) << "the settings change is said";
    EXPECT_NE(prompt->Questions()[0].text.find("\"S3\": 38400 baud, 7 data bits"), std::string::npos)
        << prompt->Questions()[0].text;
    // Four records use port 5, but S1, S2 and S4 have the chosen settings already, so the count is
    // 1, for S3.
    EXPECT_EQ(dialog.changed(), 1);
    EXPECT_EQ(Own(b).BaudRate(), 9600);
    // By now all users of port 5 agree. No answer is queued for this run, and the number of
    // questions has to stay at 1.
    ChangeIoDialog again(*doc, std::vector<std::uint32_t>{5});
    again.accept();
    EXPECT_EQ(again.changed(), 0);
    EXPECT_EQ(prompt->Questions().size(), 1u) << "nothing changes: nothing asked";
}

// A system moved onto a port another system uses takes that port's settings when they are
// preselected: the question names both, with the settings before and after; No changes nothing.
TEST_F(Ports, AMoveOntoAUsedPortSaysWhatItChangesAndAsks)
{
    sSysEntry gnss = Serial(1, 2, 38400);
    gnss.SetName("GNSS2");
    sSysEntry gyro = Serial(2, 3, 4800);
    gyro.SetName("Gyro");
    const int a = AddSystem(gnss);
    const int b = AddSystem(gyro);
    ChangeIoDialog dialog(*doc, std::vector<std::uint32_t>{2, 3});
    auto* oldPort = dialog.findChild<QComboBox*>("oldPort");
    // Setting the index from code does not emit activated(), which Qt keeps for a choice by the
    // user. The signal is emitted by hand so that the dialog reacts as it would to a click.
    oldPort->setCurrentIndex(oldPort->findData(2));
    emit oldPort->activated(oldPort->currentIndex());
    auto* newPort = dialog.findChild<QComboBox*>("newPort");
    newPort->setCurrentIndex(newPort->findData(3));
    emit newPort->activated(newPort->currentIndex());
    EXPECT_EQ(dialog.findChild<QComboBox*>("new_baud")->currentData().toInt(), 4800) << "the gyro's settings";
    prompt->Push(Zel::IDNO);
    dialog.accept();
    ASSERT_EQ(prompt->Questions().size(), 1u);
    // The question is checked in parts, so the wording between them may change without breaking
    // the test. The settings before and after stand in one line per system, here 38400 baud ->
    // 4800 baud for "GNSS2".
    const std::string q = prompt->Questions()[0].text;
    for (const char* part :
         {"move to COM3", "\"GNSS2\": 38400 baud, 7 data bits, even parity, 1.5 stop bits -> 4800 baud",
          "used by other systems already", "\"Gyro\": 4800 baud", "Move the systems anyway?"})
        EXPECT_NE(q.find(part), std::string::npos) << part << "\n" << q;
    // The dialog was not shown, so the result decides here: after No it must not be Accepted.
    EXPECT_TRUE(dialog.isVisible() || dialog.result() != QDialog::Accepted);
    EXPECT_EQ(Own(a).Port(), 2);
    EXPECT_EQ(Own(a).BaudRate(), 38400);
    EXPECT_EQ(Own(b).Port(), 3);
    // Port 2 to port 2 with the settings GNSS2 has already leaves nothing to tell, and the empty
    // text stands for no question.
    EXPECT_EQ(PortMoveQuestion(*doc, 2, 2, {38400, 7, 1, 2}), "") << "nothing changes";
}

// The new port may be any port of the acquisition computer, not only one of this
// computer; moving onto a port whose systems run other settings is asked about.
TEST_F(Ports, TheNewPortIsAnyUsualPortAndASharedSettingIsAskedAbout)
{
    const int a = AddSystem(Serial(1, 3));
    const int b = AddSystem(Serial(2, 101, 38400));
    // The dialog is given port 1 only, yet the new port list below also holds COM101 and COM201,
    // so that list does not come from this argument.
    ChangeIoDialog dialog(*doc, std::vector<std::uint32_t>{1});
    auto* newPort = dialog.findChild<QComboBox*>("newPort");
    QStringList offered;
    for (int i = 0; i < newPort->count(); ++i)
        offered << newPort->itemText(i);
    // The numbers map to device names by range: COM1 is ttyS0, COM101 is ttyUSB0 and COM201 is
    // ttyACM0, each counting up from there.
    EXPECT_EQ(offered, (QStringList{"COM1 (/dev/ttyS0)", "COM2 (/dev/ttyS1)", "COM3 (/dev/ttyS2)", "COM4 (/dev/ttyS3)",
                                    "COM101 (/dev/ttyUSB0)", "COM102 (/dev/ttyUSB1)", "COM103 (/dev/ttyUSB2)",
                                    "COM104 (/dev/ttyUSB3)", "COM201 (/dev/ttyACM0)", "COM202 (/dev/ttyACM1)"}));
    EXPECT_EQ(ComboData(newPort), 3);  // the old port, not the first of the list
    // COM3 onto COM101 at 9600 baud, where "S2" runs at 38400.
    newPort->setCurrentIndex(newPort->findData(101));
    emit newPort->activated(newPort->currentIndex());
    auto* baud = dialog.findChild<QComboBox*>("new_baud");
    // The baud rate is set after the port, because choosing a port in use preselects that port's
    // settings. Picking 9600 afterwards makes the choice differ from the 38400 of S2.
    baud->setCurrentIndex(baud->findData(9600));
    prompt->Push(Zel::IDNO);
    dialog.accept();
    ASSERT_EQ(prompt->Questions().size(), 1u);
    EXPECT_NE(prompt->Questions()[0].text.find("\"S2\": 38400 baud"), std::string::npos) << prompt->Questions()[0].text;
    EXPECT_NE(prompt->Questions()[0].text.find("Move the systems anyway?"), std::string::npos);
    EXPECT_EQ(dialog.changed(), 0);
    EXPECT_EQ(Own(a).Port(), 3);
    // The same dialog is accepted a second time: after No it still holds the choice, and each
    // accept takes one queued answer.
    prompt->Push(Zel::IDYES);
    dialog.accept();
    EXPECT_EQ(dialog.changed(), 1);
    EXPECT_EQ(Own(a).Port(), 101);
    // Yes moves S1 alone. S2 was on COM101 before, so it keeps 38400 baud even though S1 now runs
    // at 9600 on the same port.
    EXPECT_EQ(Own(b).BaudRate(), 38400);
}

TEST_F(Ports, RenumberGivesEachItemItsOwnPort)
{
    // Ports 3, 4 and 9 become 100, 110 and 120, in item order with a step of 10. The system
    // without a port uses up no number, otherwise the one on port 4 would get 120.
    const int a = AddSystem(Serial(1, 3), {Serial(2, 3)});
    const int b = AddSystem(Serial(3, 0));  // no port: left unset
    const int c = AddSystem(Serial(4, 4));
    const int d = AddSystem(Serial(5, 9));
    const int net = AddNetwork(6, {10, 0, 0, 1});
    const int any = AddNetwork(7, {0, 0, 0, 0});
    const int broadcast = AddNetwork(8, {255, 255, 255, 255});

    RenumberChoice choice;
    choice.start = "100";
    choice.increment = "10";
    choice.address = "192.168.1.20";
    // CheckRenumber returns the refusal, so false means that the choice is accepted. The choice
    // leaves its switches alone: ports and addresses are changed by default, line parameters are
    // not.
    EXPECT_FALSE(CheckRenumber(choice));
    EXPECT_GT(Renumber(*doc, choice), 0);
    EXPECT_EQ(Own(a).Port(), 100);
    EXPECT_EQ(Entry(a, 0).Port(), 100);
    EXPECT_EQ(Own(b).Port(), 0);
    EXPECT_EQ(Own(c).Port(), 110);
    EXPECT_EQ(Own(d).Port(), 120);
    EXPECT_EQ(Own(c).BaudRate(), 4800);  // parameters kept unless asked
    EXPECT_EQ(Address(net), (std::array<std::uint8_t, 4>{192, 168, 1, 20}));
    EXPECT_EQ(Address(any), (std::array<std::uint8_t, 4>{0, 0, 0, 0}));
    EXPECT_EQ(Address(broadcast), (std::array<std::uint8_t, 4>{255, 255, 255, 255}));

    // The opposite choice: ports and addresses stay, and the line parameters change. No parameter
    // values are set, so the 115200 baud and 8 data bits expected below are the defaults of
    // RenumberChoice.
    RenumberChoice parameters;
    parameters.renumber = false;
    parameters.changeParameters = true;
    parameters.changeAddresses = false;
    parameters.increment = "junk";  // not used without renumbering
    EXPECT_FALSE(CheckRenumber(parameters));
    Renumber(*doc, parameters);
    EXPECT_EQ(Own(c).Port(), 110);
    EXPECT_EQ(Own(c).BaudRate(), 115200);
    EXPECT_EQ(Own(c).DataBits(), 8);
}

TEST_F(Ports, RenumberRefusesWhatWouldOverwriteEverything)
{
    struct Case {
        const char* start;
        const char* increment;
        const char* address;
        RenumberField field;
    } cases[] = {
        {"0", "1", "10.0.0.1", RenumberField::Start},       {"5001", "1", "10.0.0.1", RenumberField::Start},
        {"100", "x", "10.0.0.1", RenumberField::Increment}, {"100", "0", "10.0.0.1", RenumberField::Increment},
        {"100", "1", "", RenumberField::Address},           {"100", "1", "0.0.0.0", RenumberField::Address},
        {"100", "1", "10.0.0", RenumberField::Address},     {"100", "1", "10.0.0.256", RenumberField::Address},
    };
    for (const Case& c : cases) {
        RenumberChoice choice;
        choice.start = c.start;
        choice.increment = c.increment;
        choice.address = c.address;
        const auto refused = CheckRenumber(choice);
        ASSERT_TRUE(refused) << c.start << " " << c.increment << " " << c.address;
        EXPECT_EQ(refused->field, c.field);
    }
    // The first number goes to the highest byte: 10, 1, 2, 3 become 0A, 01, 02, 03.
    EXPECT_EQ(ParseDottedAddress("10.1.2.3"), 0x0A010203u);

    const int a = AddSystem(Serial(1, 3));
    // With an empty adapter list there is no local address to offer, so the address stays empty
    // and the first accept is refused.
    RenumberPortsDialog dialog(*doc, std::vector<NetworkAdapterInfo>{});
    EXPECT_EQ(dialog.findChild<QComboBox*>("increment")->itemText(1), "10");
    EXPECT_FALSE(dialog.findChild<QComboBox*>("baud")->isEnabled());
    dialog.accept();  // no address to give the network systems
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    // A dialog's result is Rejected from the start, so it is this message that shows the refusal
    // took place.
    EXPECT_EQ(prompt->Questions().back().text, "Please enter a valid IP address.");
    // Without the address change the empty address no longer matters and the same dialog goes
    // through, with its preset start of 100.
    dialog.findChild<QCheckBox*>("changeAddresses")->setChecked(false);
    dialog.accept();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.changed(), 1);
    EXPECT_EQ(Own(a).Port(), 100);
}

TEST_F(Ports, OverviewRows)
{
    // Six systems, one for each kind of row: serial, SDK, address and port, manual, one whose
    // driver is not in the catalogue, and one that is left out.
    AddSystem(Serial(1, 4));
    sItemData sdk = svc::SystemItem(5, 2, "Sdk", 50003);
    doc->items.push_back(std::move(sdk));
    const int ip = AddNetwork(3, {10, 0, 0, 7});
    doc->items[static_cast<std::size_t>(ip)].sys.SetDriverId(50004);
    doc->items[static_cast<std::size_t>(ip)].sys.SetPort(5000);
    doc->items.push_back(svc::SystemItem(5, 4, "Hand", 50005));
    doc->items.push_back(svc::SystemItem(5, 5, "Gone", 99999));
    doc->items.push_back(svc::SystemItem(5, 6, "Nameless", 50006));

    const std::vector<OverviewRow> rows = BuildOverviewRows(*doc);
    ASSERT_EQ(rows.size(), 5u);  // NoName.exe is not listed
    // Sorted by executable; the numbers keep item order.
    EXPECT_EQ(rows[0][5], "");
    // The system with the unknown driver 99999 has no executable, so it sorts first and its type
    // is "?". It still has number 5, its place among the items.
    EXPECT_EQ(rows[0][7], "?");
    EXPECT_EQ(rows[0][0], "5");
    // DrvAGyro, DrvGyro, DrvGyroHand, DrvGyroIp: the plain name comes before the longer ones
    // because the dot of ".exe" sorts before letters.
    EXPECT_EQ(rows[1][5], "DrvAGyro.exe");
    EXPECT_EQ(rows[1][6], "-a 1 ");  // the blank appended before the cut stays
    EXPECT_EQ(rows[1][7], "Network - SDK");
    EXPECT_EQ(rows[1][8], "");
    EXPECT_EQ(rows[2][5], "DrvGyro.exe");
    EXPECT_EQ(rows[2][7], "Serial");
    EXPECT_EQ(rows[2][8], "COM4");
    EXPECT_EQ(rows[2][3], "S1");
    EXPECT_EQ(rows[3][7], "Manual");
    EXPECT_EQ(rows[3][4], "Hand Gyro");
    EXPECT_EQ(rows[4][8], "10.0.0.7:5000");

    SystemOverviewDialog dialog(*doc);
    EXPECT_EQ(dialog.windowTitle(), "Overview Systems");
}

TEST(LocalAddresses, FirstAddressOfEachAdapterSortedAsText)
{
    std::vector<NetworkAdapterInfo> adapters(3);
    adapters[0].ipAddresses = {"192.168.0.5", "10.9.9.9"};
    adapters[1].ipAddresses = {"0.0.0.0"};
    adapters[2].ipAddresses = {"10.0.0.2"};
    EXPECT_EQ(LocalAddresses(adapters), (std::vector<std::string>{"10.0.0.2", "192.168.0.5"}));
}

TEST(RelatedSystemDialog, SingularTextAndChoice)
{
    RelatedSystemDialog one({"Gyro of the GNSS"}, {50});
    EXPECT_TRUE(one.findChild<QLabel*>("text")->text().contains("following related system:"));
    // Nothing is selected by hand, so the first system must be preselected for its id 50 to be
    // returned.
    one.accept();
    EXPECT_EQ(one.chosen(), 50);

    RelatedSystemDialog two({"A", "B"}, {1, 2});
    EXPECT_TRUE(two.findChild<QLabel*>("text")->text().contains("related systems:"));
    auto* list = two.findChild<QListWidget*>("systems");
    // Texts and ids are matched by position: row 1 is "B" with id 2.
    list->setCurrentRow(1);
    two.accept();
    EXPECT_EQ(two.chosen(), 2);
    // With no row selected chosen() gives 0, which stands for no system; the earlier choice 2 must
    // not remain.
    list->clearSelection();
    two.accept();
    EXPECT_EQ(two.chosen(), 0);
}

// The related-system and overview dialogs have a size grip and store their rectangle when closed;
// with no section of their own they keep it under the application's key.
TEST(ResizableSystemDialogs, SizeGripAndRectangleStoredAtClose)
{
    CTamsoraDoc doc;
    // The dialogs are made by functions so that each is created in its own pass of the loop and
    // destroyed before the next one.
    struct Case {
        const char* name;
        std::function<std::unique_ptr<ResizableDialog>()> make;
    } cases[] = {
        {"related system",
         [] {
             return std::make_unique<RelatedSystemDialog>(std::vector<std::string>{"Gyro"},
                                                          std::vector<std::int32_t>{50});
         }},
        {"overview", [&] { return std::make_unique<SystemOverviewDialog>(doc); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The width depends on the case, 600 for the first and 610 for the second, so a rectangle
        // left over from the first dialog cannot satisfy the second.
        const QRect placed(140, 100, 600 + 10 * static_cast<int>(&c - cases), 420);
        const auto dialog = c.make();
        EXPECT_TRUE(dialog->isSizeGripEnabled());
        dialog->show();
        dialog->setGeometry(placed);
        // Closing by reject() must store the rectangle too, not only an accepted dialog.
        dialog->reject();
        EXPECT_EQ(StoredDialogRect(std::string(), 0, 0), placed);
    }
}

}  // namespace

}  // namespace port_dialogs_test
