// The serial ports of a system as the definition page offers them: those of
// this computer and those an acquisition computer usually has, a port typed by
// its number or device, and a question before one port runs two settings.
#include <gtest/gtest.h>

#include <QComboBox>

#include <functional>
#include <string>

#include "system-editors/core/PortRules.h"
#include "system-editors/definition/SystemPageDefinition.h"
#include "system-editors/sheet/SystemWizSheet.h"
#include "system-editors/tests/PageTestSupport.h"

using namespace pagetest::names;
using Zel::SystemEditors::CSystemPageDefinition;
using Zel::SystemEditors::LineParameters;

namespace {

// A gyro and another position system on one executable, and a tide gauge on another.
constexpr const char* kSerialDrivers = R"json({"drivers": [
 {"id": 50001, "description": "Serial Gyro", "executable": "DrvGyro.exe", "driver_type": "serial"},
 {"id": 120005, "description": "Other Nav", "executable": "DrvGyro.exe", "driver_type": "serial"},
 {"id": 220000, "description": "Tide Gauge (serial)", "executable": "DrvNmea.exe",
  "executable_arguments": ["-tide"], "driver_type": "serial"}
]})json";

class SerialPorts : public pagetest::SheetFixture {
protected:
    void SetUp() override
    {
        // This computer has COM1 only; the gyro runs on it at 4800 baud, 8N1.
        Start(kSerialDrivers, {"DrvGyro.exe", "DrvNmea.exe"}, {1});
        sItemData gyro = pagetest::SystemRecord(5, 50001, 31, "Gyro");
        gyro.type = typeSystem;
        for (auto [at, value] : {std::pair{8, 4800}, {12, 8}, {16, 0}, {20, 0}})
            gyro.sys.SetInt32(static_cast<std::size_t>(at), value);
        doc->items.push_back(gyro);
    }
    void TearDown() override
    {
        CSystemPageDefinition::setComputerPortsForTesting({});
        pagetest::SheetFixture::TearDown();
    }
    std::string Asked() const
    {
        std::string all;
        for (const auto& q : prompt->Questions())
            all += q.text + "\n";
        return all;
    }
    // A new system of `driver` on the definition page; `script` runs there.
    void NewSystem(std::int32_t driver, const std::function<void(SheetHarness&)>& script)
    {
        ScriptedSheetRun run([&](SheetHarness& h) {
            ASSERT_TRUE(h.selectData("type", driver / 10000));
            ASSERT_TRUE(h.selectData("driver", driver));
            ASSERT_TRUE(h.setText("name", "Probe"));
            script(h);
        });
        pagetest::DeclineRelatedSystems decline;
        doc->EditSystem(1, -1, -1);
        EXPECT_TRUE(run.ran());
    }
};

// The serial tide gauge, on another executable than the gyro on COM1, gets the
// usual ports of an acquisition computer and starts on the first free one.
TEST_F(SerialPorts, ATideGaugeIsOfferedTheUsualPortsBesidesThoseFound)
{
    NewSystem(220000, [&](SheetHarness& h) {
        auto* port = h.control<QComboBox>("port");
        ASSERT_TRUE(port && port->isVisibleTo(h.page()));
        QStringList offered;
        for (int i = 0; i < port->count(); ++i)
            offered << port->itemText(i);
        EXPECT_EQ(offered, (QStringList{"COM2 (/dev/ttyS1)", "COM3 (/dev/ttyS2)", "COM4 (/dev/ttyS3)",
                                        "COM101 (/dev/ttyUSB0)", "COM102 (/dev/ttyUSB1)", "COM103 (/dev/ttyUSB2)",
                                        "COM104 (/dev/ttyUSB3)", "COM201 (/dev/ttyACM0)", "COM202 (/dev/ttyACM1)"}));
        EXPECT_EQ(port->currentData().toInt(), 2);
        EXPECT_TRUE(h.next());
        EXPECT_EQ(Asked().find("Port is not set"), std::string::npos) << Asked();
    });
}

// A port typed into the list: by number or device it is stored by its number;
// a text that names no port is refused with its reason and nothing is stored.
TEST_F(SerialPorts, ATypedPortIsStoredByItsNumberOrRefused)
{
    const struct {
        const char* text;
        std::int32_t stored;  // 0: refused
    } cases[] = {
        {"/dev/ttyUSB7", 108}, {"ttyACM3", 204}, {"COM12", 12}, {"com2", 2}, {"/dev/serial/by-id/usb-FTDI-if00", 0},
        {"COM0", 0},           {"tty5", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        prompt->Clear();
        NewSystem(220000, [&](SheetHarness& h) {
            ASSERT_TRUE(h.setText("port", c.text));
            const bool moved = h.next();
            EXPECT_EQ(moved, c.stored != 0) << Asked();
            auto& model = static_cast<Zel::SystemEditors::CSystemWizSheet&>(h.sheet()).model();
            if (c.stored) {
                EXPECT_EQ(model.item.Record().sys.Port(), c.stored);
                EXPECT_TRUE(Asked().empty()) << Asked();
            } else {
                EXPECT_EQ(model.item.Record().sys.SystemType(), 0);
                EXPECT_NE(Asked().find("names no serial port"), std::string::npos) << Asked();
                EXPECT_EQ(h.sheet().focusWidget(), h.control("port"));
            }
        });
    }
}

// COM1 typed for the tide gauge, whose driver is another program than the gyro's on
// COM1: asked about by name; No keeps the page, Yes stores it.
TEST_F(SerialPorts, APortHeldByAnotherDriverProgramIsAskedAbout)
{
    NewSystem(220000, [&](SheetHarness& h) {
        ASSERT_TRUE(h.setText("port", "COM1"));
        prompt->Push(Zel::IDNO);
        EXPECT_FALSE(h.next());
        ASSERT_EQ(prompt->Questions().size(), 1u) << Asked();
        EXPECT_EQ(prompt->Questions()[0].text,
                  "COM1 (/dev/ttyS0) is used by \"Gyro\", whose driver is another program; one port serves one "
                  "driver program.\n\nSave the system anyway?");
        prompt->Clear();
        prompt->Push(Zel::IDYES);
        EXPECT_TRUE(h.next());
        EXPECT_EQ(prompt->Questions().size(), 1u) << Asked();  // no second question about its settings
        EXPECT_EQ(static_cast<Zel::SystemEditors::CSystemWizSheet&>(h.sheet()).model().item.Record().sys.Port(), 1);
    });
}

// A second system of the gyro's executable may share COM1, but not at other
// settings unasked: the question names the gyro and both settings; No keeps the page.
TEST_F(SerialPorts, ASharedPortAtOtherSettingsIsAskedAbout)
{
    NewSystem(120005, [&](SheetHarness& h) {
        // A port no other system uses comes first.
        EXPECT_EQ(h.control<QComboBox>("port")->currentData().toInt(), 2);
        ASSERT_TRUE(h.selectData("port", 1));
        ASSERT_TRUE(h.selectData("baudRate", 9600));
        prompt->Push(Zel::IDNO);
        EXPECT_FALSE(h.next());
        ASSERT_EQ(prompt->Questions().size(), 1u);
        const std::string question = prompt->Questions()[0].text;
        EXPECT_EQ(question, "COM1 (/dev/ttyS0) is used by other systems at other settings:\n\n"
                            "\"Gyro\": 4800 baud, 8 data bits, no parity, 1 stop bit\n\n"
                            "This system: 9600 baud, 8 data bits, no parity, 1 stop bit.\n"
                            "A port runs at one setting for all its systems.\n\nSave the system anyway?");
        EXPECT_EQ(prompt->Questions()[0].style & Zel::MB_TYPEMASK, static_cast<unsigned>(Zel::MB_YESNO));
        EXPECT_EQ(h.sheet().focusWidget(), h.control("port"));
        // At the gyro's settings the port is shared without a question.
        prompt->Clear();
        ASSERT_TRUE(h.selectData("baudRate", 4800));
        EXPECT_TRUE(h.next()) << Asked();
        EXPECT_TRUE(Asked().empty()) << Asked();
    });
}

TEST(PortRules, LineParametersAreNamedAsTheUserReadsThem)
{
    EXPECT_EQ(Zel::SystemEditors::LineParametersText({19200, 7, 1, 2}),
              "19200 baud, 7 data bits, even parity, 1.5 stop bits");
    EXPECT_EQ(Zel::SystemEditors::LineParametersText({-1, 8, -1, 4}), "8 data bits, space parity");
    EXPECT_EQ(Zel::SystemEditors::LineParametersText({}), "no settings");
}

}  // namespace
