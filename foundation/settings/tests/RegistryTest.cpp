/*
 * Checks the settings registry on two file-backed stores, one for the user under XDG_CONFIG_HOME
 * and one for the machine named by ZEL_MACHINE_SETTINGS. A key path is built from product,
 * component, section and sub-section; a CZELRegistry opens that key and moves typed values to and
 * from the store that SettingsStoreFor returns. Persistence is shown by writing through one
 * provider and reading through another. Providers refuse to write machine values, so the fixture
 * plants those through a store of its own. The environment variables have to be set before a
 * provider is opened.
 */
#include "foundation/settings/Registry.h"

#include "foundation/settings/FileVersion.h"
#include "platform/Prompt.h"
#include "platform/tests/TestFolder.h"
#include "tamsora/Version.h"

#include <filesystem>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using Zel::TestSupport::ScopedEnv;
using Zel::TestSupport::TempFolder;

class RegistryTest : public ::testing::Test {
protected:
    // Declared first because the two members below build their paths from it, and members are
    // initialised in order of declaration. They are destroyed in reverse, so the folder outlives
    // both.
    TempFolder dir;
    ScopedEnv config{"XDG_CONFIG_HOME", dir / "config"};
    ScopedEnv machine{"ZEL_MACHINE_SETTINGS", dir / "machine.txt"};

    // Writes machine-wide values the way an installer would.
    void SetMachineValue(const std::string& key, const std::string& name, const Zel::SettingsValue& value)
    {
        // Goes straight to the file, since a provider on HKEY_LOCAL_MACHINE rejects writes. A
        // failed ASSERT here ends this helper, not the calling test.
        Zel::SettingsStore installer(dir / "machine.txt", false);
        ASSERT_TRUE(installer.CreateKey(key));
        ASSERT_TRUE(installer.SetValue(key, name, value));
    }
};

// Pure string building, so no fixture or store is needed. A null or empty section also drops the
// sub-section, and products 0 and 10 stop at the common root. For example, App, Tool, product 2
// and component 5 give Velmo\8.0, then Utilities, then App\Tool. Components 0 and 9 add no folder.
TEST(RegistryKeys, PathsFollowProductComponentSectionAndSubSection)
{
    struct Case {
        const char* section;
        const char* sub;
        int32_t product, component;
        const char* path;
    } cases[] = {
        {"Import Svp Dialog", nullptr, 2, 1, "Software\\ZEL\\Velmo\\8.0\\Core\\Import Svp Dialog"},
        {nullptr, nullptr, 2, 1, "Software\\ZEL\\Velmo\\8.0\\Core"},
        {"App", "Tool", 2, 5, "Software\\ZEL\\Velmo\\8.0\\Utilities\\App\\Tool"},
        {"", "Tool", 2, 1, "Software\\ZEL\\Velmo\\8.0\\Core"},
        {nullptr, "Tool", 2, 1, "Software\\ZEL\\Velmo\\8.0\\Core"},
        {"Project", nullptr, 3, 0, "Software\\ZEL\\Melvar\\2.0\\Project"},
        {nullptr, nullptr, 0, 0, "Software\\ZEL"},
        {nullptr, nullptr, 10, 0, "Software\\ZEL"},
        {nullptr, nullptr, 4, 8, "Software\\ZEL\\Farvik\\1.1\\Export"},
        {nullptr, nullptr, 1, 2, "Software\\ZEL\\Velmo\\7.0\\Displays"},
        {nullptr, nullptr, 11, 9, "Software\\ZEL\\Velmo\\9.0"},
        {nullptr, nullptr, 9, 3, "Software\\ZEL\\Dovlin\\2.0\\Drivers"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(BuildSettingsKeyPath(c.section, c.sub, c.product, c.component), c.path) << c.path;
    // The same path as above without the leading Software folder.
    EXPECT_EQ(BuildRegistryKeyName(2, 1), "ZEL\\Velmo\\8.0\\Core");
    // The folder names carry their own leading backslash, so they can be appended to a path
    // directly.
    const std::pair<int, const char*> products[] = {
        {5, "\\Tendrel"}, {6, "\\SIVEN"}, {7, "\\Utilities"}, {8, "\\Parsk"}, {3, "\\Melvar"}};
    for (const auto& [type, folder] : products)
        EXPECT_EQ(GetProductFolderName(type), folder);
    EXPECT_EQ(GetComponentFolderName(4), "\\Processing");
    EXPECT_EQ(GetComponentFolderName(6), "\\Calibration");
    EXPECT_EQ(GetComponentFolderName(7), "\\Import");
}

TEST_F(RegistryTest, ASectionOpensItsSettingsKeyEvenWhenEmpty)
{
    // Passing a section, even an empty one, opens a Settings key below it. GetSectionName leaves
    // that last part out.
    CZELRegistry empty(std::string(), 2, 1);
    EXPECT_TRUE(empty.IsOpen());
    EXPECT_EQ(empty.OpenKey(), "Software\\ZEL\\Velmo\\8.0\\Core\\Settings");
    EXPECT_EQ(empty.GetSectionName(), "Software\\ZEL\\Velmo\\8.0\\Core");

    // Without a section argument the component key itself is opened, with no Settings below it.
    CZELRegistry none(2, 1);
    EXPECT_EQ(none.OpenKey(), "Software\\ZEL\\Velmo\\8.0\\Core");

    CZELRegistry sub("tamsora", "Toolbars", 2, 1);
    EXPECT_EQ(sub.OpenKey(), "Software\\ZEL\\Velmo\\8.0\\Core\\tamsora\\Toolbars\\Settings");
    EXPECT_EQ(sub.GetSectionName(), "Software\\ZEL\\Velmo\\8.0\\Core\\tamsora\\Toolbars");
}

// Opening is free of side effects: a provider on a missing user key reports itself open, yet
// neither the key nor the file exists until the first successful Write.
TEST_F(RegistryTest, OpeningAMissingKeyWritesNothingUntilAValueIs)
{
    const std::filesystem::path file = dir / "config/ZEL/registry.txt";
    auto& store = Zel::SettingsStoreFor(HKEY_CURRENT_USER);
    {
        CZELRegistry app("tamsora", 2, 1);
        ASSERT_TRUE(app.IsOpen());
        int32_t size = 0;
        // The return value tells whether the value was stored; the default is assigned although
        // the result is false.
        EXPECT_FALSE(app.ReadOrDefault("Button Size", size, 1));
        EXPECT_EQ(size, 1);
        EXPECT_FALSE(app.DeleteValue("Button Size"));
        EXPECT_FALSE(std::filesystem::exists(file));
        EXPECT_FALSE(store.KeyExists(app.OpenKey()));

        // The first value makes the key, in the same write; the next go into it.
        ASSERT_TRUE(app.Write("Button Size", int32_t{2}));
        EXPECT_TRUE(store.KeyExists(app.OpenKey()));
        ASSERT_TRUE(app.Write("Pane 0", int32_t{300}));
    }
    CZELRegistry again("tamsora", 2, 1);
    int32_t size = 0, pane = 0;
    EXPECT_TRUE(again.Read("Button Size", size));
    EXPECT_TRUE(again.Read("Pane 0", pane));
    EXPECT_EQ(size, 2);
    // Both values survive, so the second write went into the key made by the first and did not
    // replace it.
    EXPECT_EQ(pane, 300);

    // Written by another provider meanwhile: the value joins it.
    CZELRegistry late("Later", 2, 1);
    {
        CZELRegistry other("Later", 2, 1);
        ASSERT_TRUE(other.Write("a", int32_t{1}));
    }
    ASSERT_TRUE(late.Write("b", int32_t{2}));
    CZELRegistry both("Later", 2, 1);
    int32_t a = 0, b = 0;
    EXPECT_TRUE(both.Read("a", a));
    EXPECT_TRUE(both.Read("b", b));
}

TEST_F(RegistryTest, ValuesPersistAcrossProviders)
{
    {
        // The inner scope ends this provider before the next one opens, so the reads below depend
        // on what was stored and not on state held in the object.
        CZELRegistry reg("Import Svp Dialog", 2, 1);
        EXPECT_TRUE(reg.Write("Depth Interval", 0.25));
        EXPECT_TRUE(reg.Write("Use Depth Interval", int32_t{1}));
        EXPECT_TRUE(reg.Write("Name", "Svp \xC3\xA6"));
        EXPECT_TRUE(reg.Write("Flag", true));
        EXPECT_TRUE(reg.Write("Short", int16_t{-2}));
        EXPECT_TRUE(reg.Write("Float", 1.5f));
        EXPECT_TRUE(reg.Write("Unsigned", uint32_t{0xFFFFFFFF}));
        EXPECT_TRUE(reg.Write("Byte", uint8_t{200}));
        EXPECT_TRUE(reg.Write("Signed Byte", int8_t{-3}));
        EXPECT_TRUE(reg.WriteBinaryInt32("Bin", -7));
        EXPECT_TRUE(reg.WriteBinaryUInt32("UBin", 7u));
    }
    CZELRegistry reg("Import Svp Dialog", 2, 1);
    double d = 0;
    int32_t i = 0;
    std::string s;
    bool b = false;
    int16_t sh = 0;
    float f = 0;
    uint32_t u = 0;
    uint8_t by = 0;
    int8_t sb = 0;
    int32_t bin = 0;
    uint32_t ubin = 0;
    EXPECT_TRUE(reg.Read("Depth Interval", d));
    EXPECT_EQ(d, 0.25);
    // Value names are matched without regard to case: this one was written as Use Depth Interval.
    EXPECT_TRUE(reg.Read("use depth interval", i));
    EXPECT_EQ(i, 1);
    EXPECT_TRUE(reg.Read("Name", s));
    EXPECT_EQ(s, "Svp \xC3\xA6");
    EXPECT_TRUE(reg.Read("Flag", b));
    EXPECT_TRUE(b);
    EXPECT_TRUE(reg.Read("Short", sh));
    EXPECT_EQ(sh, -2);
    EXPECT_TRUE(reg.Read("Float", f));
    EXPECT_EQ(f, 1.5f);
    EXPECT_TRUE(reg.Read("Unsigned", u));
    EXPECT_EQ(u, 0xFFFFFFFFu);
    EXPECT_TRUE(reg.Read("Byte", by));
    EXPECT_EQ(by, 200);
    EXPECT_TRUE(reg.Read("Signed Byte", sb));
    EXPECT_EQ(sb, -3);
    EXPECT_TRUE(reg.ReadBinaryInt32("Bin", bin));
    EXPECT_EQ(bin, -7);
    EXPECT_TRUE(reg.ReadBinaryUInt32("UBin", ubin));
    EXPECT_EQ(ubin, 7u);

    // Dwords and binaries keep their storage forms.
    auto& store = Zel::SettingsStoreFor(HKEY_CURRENT_USER);
    EXPECT_EQ(store.GetValue(reg.OpenKey(), "Use Depth Interval")->type, Zel::SettingsType::Dword);
    EXPECT_EQ(store.GetValue(reg.OpenKey(), "Depth Interval")->type, Zel::SettingsType::Binary);
    EXPECT_EQ(store.GetValue(reg.OpenKey(), "Name")->type, Zel::SettingsType::String);
    // An int16_t is stored in its own two bytes, not widened to a four-byte value.
    EXPECT_EQ(store.GetValue(reg.OpenKey(), "Short")->data.size(), 2u);
}

// The size of the target sets the limit: a longer stored value is refused and the target kept,
// while a shorter one is accepted and overwrites just its own bytes. Callers therefore need to
// initialise the target.
TEST_F(RegistryTest, ReadsAskForExactlyTheirWidth)
{
    CZELRegistry reg("Widths", 2, 1);
    ASSERT_TRUE(reg.Write("Dword", int32_t{0x01020304}));
    ASSERT_TRUE(reg.Write("Byte", uint8_t{0xAB}));

    uint8_t byte = 0x11;
    EXPECT_FALSE(reg.Read("Dword", byte));  // more data than asked
    EXPECT_EQ(byte, 0x11);

    int32_t wide = 0x55667788;
    EXPECT_TRUE(reg.Read("Byte", wide));  // fills only its own, lowest byte
    // The single byte AB replaces the lowest byte, 88, and the upper three stay, which relies on
    // little-endian order.
    EXPECT_EQ(wide, 0x556677AB);

    double d = 3.0;
    EXPECT_FALSE(reg.Read("Missing", d));
    EXPECT_EQ(d, 3.0);
    // Unlike Read, which left 3.0 in place, this call puts the default into the target when the
    // value is missing.
    EXPECT_FALSE(reg.ReadOrDefault("Missing", d, 9.5));
    EXPECT_EQ(d, 9.5);
    EXPECT_TRUE(reg.ReadOrDefault("Dword", wide, 0));
    EXPECT_EQ(wide, 0x01020304);

    char buffer[4] = {'x', 'x', 'x', 'x'};
    EXPECT_TRUE(reg.Read("Byte", buffer, sizeof buffer));
    EXPECT_EQ(buffer[0], static_cast<char>(0xAB));
    // One byte was stored, so the rest of the four-byte buffer is left as it was.
    EXPECT_EQ(buffer[1], 'x');
}

// A string of 260 characters is stored without complaint but cannot be read back, and the target
// keeps its old text. The limit applies on reading, not on writing.
TEST_F(RegistryTest, StringsReadUpTo259Characters)
{
    CZELRegistry reg("Strings", 2, 1);
    const std::string ok(259, 'a');
    std::string umlauts;
    for (int i = 0; i < 259; ++i)
        umlauts += "\xC3\xA4";
    // The umlaut string has 259 characters in 518 bytes of UTF-8, which tells a character limit
    // from a byte limit.
    ASSERT_TRUE(reg.Write("Ok", ok));
    ASSERT_TRUE(reg.Write("Long", ok + "b"));
    ASSERT_TRUE(reg.Write("Umlauts", umlauts));
    // The cast selects the const char* overload. A null pointer is stored as an empty string, so a
    // later Read succeeds and clears the target.
    ASSERT_TRUE(reg.Write("Null", static_cast<const char*>(nullptr)));

    std::string s = "keep";
    EXPECT_FALSE(reg.Read("Long", s));
    EXPECT_EQ(s, "keep");
    EXPECT_FALSE(reg.Read("Missing", s));
    EXPECT_EQ(s, "keep");
    EXPECT_TRUE(reg.Read("Ok", s));
    EXPECT_EQ(s, ok);
    EXPECT_TRUE(reg.Read("Umlauts", s));  // characters count, not bytes
    EXPECT_EQ(s, umlauts);
    EXPECT_TRUE(reg.Read("Null", s));
    EXPECT_EQ(s, "");
    EXPECT_FALSE(reg.ReadOrDefault("Missing", s, "fallback"));
    EXPECT_EQ(s, "fallback");
}

// Writing a vector stores two values: the block under its name and the length under the same name
// with "-size of bytearray" added. Reading needs both. Unlike a failed scalar or string read, a
// failed array read empties the target.
TEST_F(RegistryTest, ByteArraysNeedTheirCompanionCount)
{
    CZELRegistry reg("Arrays", 2, 1);
    const std::vector<uint8_t> bytes{1, 2, 3, 4, 5};
    ASSERT_TRUE(reg.Write("Toolbar_1", bytes));
    std::vector<uint8_t> read;
    EXPECT_TRUE(reg.Read("Toolbar_1", read));
    EXPECT_EQ(read, bytes);
    uint32_t count = 0;
    EXPECT_TRUE(reg.Read("Toolbar_1-size of bytearray", count));
    EXPECT_EQ(count, 5u);

    // The block alone is not enough.
    ASSERT_TRUE(reg.Write("Block Only", bytes.data(), 5));
    // Filled before the call so that the check for an empty vector proves the failed read cleared
    // it.
    read = {9};
    EXPECT_FALSE(reg.Read("Block Only", read));
    EXPECT_TRUE(read.empty());

    // A count that does not fit the stored block is refused before allocating.
    ASSERT_TRUE(reg.Write("Block Only-size of bytearray", uint32_t{0xFFFFFFF0}));
    read = {9};
    EXPECT_FALSE(reg.Read("Block Only", read));
    EXPECT_TRUE(read.empty());

    // An empty array is a valid stored value: the read succeeds with no bytes, which differs from
    // a missing one.
    ASSERT_TRUE(reg.Write("Empty", std::vector<uint8_t>{}));
    read = {9};
    EXPECT_TRUE(reg.Read("Empty", read));
    EXPECT_TRUE(read.empty());
}

TEST_F(RegistryTest, WindowRecordsCarryTheirLength)
{
    CZELRegistry reg("tamsora", 2, 1);
    WindowPlacementRecord placement;
    // A wrong length on purpose: the write has to put 44, the size of the record, into the
    // caller's object as well as into the store.
    placement.length = 0;
    placement.showCmd = 3;
    placement.left = -10;
    placement.bottom = 700;
    ASSERT_TRUE(reg.WriteWindowPlacement(placement));
    EXPECT_EQ(placement.length, 44);
    EXPECT_EQ(Zel::SettingsStoreFor(HKEY_CURRENT_USER).GetValue(reg.OpenKey(), "Window")->data.size(), 44u);

    WindowPlacementRecord back;
    back.length = 0;
    ASSERT_TRUE(reg.ReadWindowPlacement(back));
    EXPECT_EQ(back.length, 44);
    EXPECT_EQ(back.showCmd, 3);
    EXPECT_EQ(back.left, -10);
    EXPECT_EQ(back.bottom, 700);

    DisplaySettingsRecord display;
    // Again a wrong length, this time in the nested placement; the record read back must carry 44.
    display.placement.length = 7;
    display.values[4] = 99;
    ASSERT_TRUE(reg.WriteDisplaySettings(display));
    DisplaySettingsRecord displayBack;
    ASSERT_TRUE(reg.ReadDisplaySettings(displayBack));
    EXPECT_EQ(displayBack.placement.length, 44);
    EXPECT_EQ(displayBack.values[4], 99);

    CZELRegistry other("Nothing Saved", 2, 1);
    WindowPlacementRecord untouched;
    untouched.length = 0;
    untouched.top = 5;
    EXPECT_FALSE(other.ReadWindowPlacement(untouched));
    // The length is set even when nothing was found, while the other fields keep the caller's
    // values.
    EXPECT_EQ(untouched.length, 44);
    EXPECT_EQ(untouched.top, 5);
}

// Stands in for the window that owns the toolbars, so the tests can supply a layout and choose
// whether restoring it succeeds.
class FakeFrame : public IDockStateFrame {
public:
    MOCK_METHOD(std::vector<uint8_t>, SaveDockState, (), (override));
    MOCK_METHOD(bool, RestoreDockState, (const std::vector<uint8_t>&), (override));
};

TEST_F(RegistryTest, BarStateIsSavedUnderTheKeyPath)
{
    CZELRegistry reg("tamsora", 2, 1);
    FakeFrame frame;
    EXPECT_CALL(frame, RestoreDockState(testing::_)).Times(0);
    EXPECT_TRUE(reg.LoadBarState(frame, ""));  // nothing saved: verifies and loads nothing
    // Checks the Times(0) expectation at this point and removes it, so that it does not affect the
    // RestoreDockState call expected further down.
    testing::Mock::VerifyAndClearExpectations(&frame);

    EXPECT_CALL(frame, SaveDockState()).WillOnce(testing::Return(std::vector<uint8_t>{7, 8}));
    EXPECT_TRUE(reg.SaveBarState(frame, ""));
    // BarState lies directly below the section, beside its Settings key and not inside it.
    EXPECT_TRUE(
        Zel::SettingsStoreFor(HKEY_CURRENT_USER).KeyExists("Software\\ZEL\\Velmo\\8.0\\Core\\tamsora\\BarState"));

    EXPECT_CALL(frame, RestoreDockState(std::vector<uint8_t>{7, 8})).WillOnce(testing::Return(false));
    EXPECT_FALSE(reg.LoadBarState(frame, ""));  // a layout that does not fit is refused
}

// Covers three ways to name a tree: by section and sub-section, by a path below the component key,
// and by a full path. An empty path is refused instead of being taken as the root.
TEST_F(RegistryTest, KeyTreesAreDeletedWhole)
{
    {
        CZELRegistry fix("Fix", "Definition", 2, 1);
        ASSERT_TRUE(fix.Write("a", int32_t{1}));
        CZELRegistry app("tamsora", 2, 1);
        ASSERT_TRUE(app.Write("b", int32_t{2}));
    }
    auto& store = Zel::SettingsStoreFor(HKEY_CURRENT_USER);
    EXPECT_EQ(DeleteRegistryKeyTree(HKEY_CURRENT_USER, ""), kSettingsErrorBadKey);
    EXPECT_EQ(DeleteRegistryKeyTree(HKEY_CURRENT_USER, "Software\\Nope"), kSettingsErrorNotFound);
    // Removes Definition together with the Settings key below it that holds the value a; the
    // parent Fix stays.
    EXPECT_EQ(DeleteSettingsKeyTree("Fix", "Definition", 2, 1), kSettingsErrorSuccess);
    EXPECT_FALSE(store.KeyExists("Software\\ZEL\\Velmo\\8.0\\Core\\Fix\\Definition"));
    EXPECT_TRUE(store.KeyExists("Software\\ZEL\\Velmo\\8.0\\Core\\Fix"));
    EXPECT_EQ(DeleteProductSettingsKey("tamsora\\Settings", 2, 1), kSettingsErrorSuccess);
    EXPECT_FALSE(store.KeyExists("Software\\ZEL\\Velmo\\8.0\\Core\\tamsora\\Settings"));
    EXPECT_TRUE(store.KeyExists("Software\\ZEL\\Velmo\\8.0\\Core\\tamsora"));

    // The Core key still exists here because Fix and tamsora are below it, so this provider opens
    // an existing key. That matters for the last check: a key missing at opening is made by the
    // first Write, but one deleted after opening is not made again.
    CZELRegistry reg(2, 1);
    EXPECT_TRUE(reg.DeleteKeyTree("Software\\ZEL\\Velmo"));
    EXPECT_FALSE(store.KeyExists("Software\\ZEL\\Velmo"));
    EXPECT_FALSE(reg.DeleteKeyTree(""));
    // The provider's own key went with the tree: writes through it now fail.
    EXPECT_FALSE(reg.Write("late", int32_t{1}));
}

TEST_F(RegistryTest, MachineSettingsAreReadOnly)
{
    // A missing machine key leaves the provider closed, whereas a missing user key still counts as
    // open. Reads and writes then fail, but ReadOrDefault still delivers its default.
    CZELRegistry missing(9, 0, HKEY_LOCAL_MACHINE);
    EXPECT_FALSE(missing.IsOpen());
    std::string s = "keep";
    EXPECT_FALSE(missing.Read("ZEL_DOVLIN2_DATA", s));
    EXPECT_FALSE(missing.Write("x", int32_t{1}));
    EXPECT_FALSE(missing.ReadOrDefault("x", s, "default"));
    EXPECT_EQ(s, "default");

    std::string path = "/data/dovlin";
    SetMachineValue("Software\\ZEL\\Dovlin\\2.0", "ZEL_DOVLIN2_DATA",
                    {Zel::SettingsType::String, std::vector<uint8_t>(path.begin(), path.end())});
    // A new provider is opened because the first one was created before the key existed.
    CZELRegistry present(9, 0, HKEY_LOCAL_MACHINE);
    EXPECT_TRUE(present.IsOpen());
    EXPECT_TRUE(present.Read("ZEL_DOVLIN2_DATA", s));
    EXPECT_EQ(s, path);
    EXPECT_FALSE(present.Write("ZEL_DOVLIN2_DATA", "/other"));
    EXPECT_FALSE(present.DeleteValue("ZEL_DOVLIN2_DATA"));
    // The refusal also covers deletion of a whole tree, and is reported as access denied, not as a
    // missing key.
    EXPECT_EQ(DeleteRegistryKeyTree(HKEY_LOCAL_MACHINE, "Software\\ZEL\\Dovlin"), kSettingsErrorAccessDenied);
}

TEST_F(RegistryTest, ReleaseVersionComesFromTheMachineKeyElseFromTheProgram)
{
    // Records message boxes instead of showing them; the previous prompt is put back at the end
    // for the tests that follow.
    auto prompt = std::make_shared<Zel::ScriptedPrompt>();
    auto previous = Zel::SetPrompt(prompt);

    CZELRegistry reg(2, 1);
    std::string text;
    // No machine key exists yet, so the text is put together from the program's own product and
    // file versions, joined by a dot.
    EXPECT_TRUE(reg.GetReleaseVersion("Velmo", TAMSORA_PRODUCT_VERSION, &text, false));
    EXPECT_EQ(text, std::string(TAMSORA_PRODUCT_VERSION) + "." + TAMSORA_FILE_VERSION);

    const std::string release = "8.0.2024.3";
    SetMachineValue("Software\\ZEL\\Velmo\\8.0", "Release Version",
                    {Zel::SettingsType::String, std::vector<uint8_t>(release.begin(), release.end())});
    // Opened on the user's settings; the lookup of the release version then switches it to the
    // machine key.
    CZELRegistry again(2, 1);
    EXPECT_TRUE(again.GetReleaseVersion("Velmo", "8.0", &text, true));
    EXPECT_EQ(text, release);
    // One question in total: the first call passed false and stayed silent, the second passed true
    // and showed the text.
    ASSERT_EQ(prompt->Questions().size(), 1u);
    EXPECT_EQ(prompt->Questions()[0].text, "Product: Velmo\nVersion: 8.0\nProduct Release Version: 8.0.2024.3");
    // The mask isolates the icon bits, so the button choice in the same style value does not
    // matter.
    EXPECT_EQ(prompt->Questions()[0].style & Zel::MB_ICONMASK, Zel::MB_ICONINFORMATION);
    // The machine key replaced the provider's key.
    EXPECT_FALSE(again.Write("x", int32_t{1}));
    Zel::SetPrompt(previous);
}

}  // namespace
