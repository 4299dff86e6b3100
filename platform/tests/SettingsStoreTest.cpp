/*
 * Drives the settings store through its text file: values are written by one store object and read
 * back by another, so that the file and not just memory is tested. Further tests damage the file,
 * block its folder, nest keys to the limit and let several processes write at once. Serialize and
 * Parse are also tested alone on trees built in memory. Tests of the per-user and machine roots
 * point environment variables at a temporary folder first, so real settings stay untouched.
 */
#include "platform/SettingsStore.h"

#include "platform/tests/Deadline.h"
#include "platform/tests/TestFolder.h"

#include <array>
#include <fstream>
#include <random>
#include <sstream>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace Zel {
namespace settings_store_test {

namespace {

std::string ReadText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

void WriteText(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

SettingsValue Dword(std::uint32_t v)
{
    // Least significant byte first, whatever the machine's byte order: 0xA1B2C3D4 becomes D4 C3 B2
    // A1.
    return {SettingsType::Dword, {std::uint8_t(v), std::uint8_t(v >> 8), std::uint8_t(v >> 16), std::uint8_t(v >> 24)}};
}

TEST(SettingsStore, ValuesOfEveryTypeSurviveAReload)
{
    TestSupport::TempFolder dir;
    // The folder "sub" does not exist yet, so the first write has to create it.
    const std::string file = dir / "sub/registry.txt";
    std::string awkward = "100% \"quoted\" [x]\ttab\nline";
    // Appended as a single char, because a NUL inside a literal would end the string there.
    awkward += '\0';
    awkward += "after nul \xC3\xA6";
    const std::vector<std::uint8_t> awkwardBytes(awkward.begin(), awkward.end());
    {
        // The second argument is the read-only flag. The inner scope destroys this store before
        // the file is opened again below.
        SettingsStore store(file, false);
        ASSERT_TRUE(store.CreateKey("Software\\ZEL\\Velmo\\8.0\\Core"));
        ASSERT_TRUE(store.SetValue("Software\\ZEL\\Velmo\\8.0\\Core", "Suppress Message Boxes", Dword(0xA1B2C3D4)));
        // The same key in other letter case: the value has to land beside the others and not in a
        // second key.
        ASSERT_TRUE(store.SetValue("software\\zel\\velmo\\8.0\\core", "Block", {SettingsType::Binary, {0, 1, 0xff}}));
        ASSERT_TRUE(store.SetValue("Software\\ZEL\\Velmo\\8.0\\Core", "Empty", {SettingsType::Binary, {}}));
        ASSERT_TRUE(
            store.SetValue("Software\\ZEL\\Velmo\\8.0\\Core", "Text [1]", {SettingsType::String, awkwardBytes}));
        // A key with neither values nor sub-keys must still leave a trace in the file, or it would
        // be gone after the reload.
        ASSERT_TRUE(store.CreateKey("Software\\ZEL\\Empty Key"));
    }
    SettingsStore again(file, true);
    EXPECT_EQ(again.GetValue("SOFTWARE\\ZEL\\VELMO\\8.0\\CORE", "suppress message boxes"), Dword(0xA1B2C3D4));
    EXPECT_EQ(again.GetValue("Software\\ZEL\\Velmo\\8.0\\Core", "Block")->data,
              (std::vector<std::uint8_t>{0, 1, 0xff}));
    EXPECT_TRUE(again.GetValue("Software\\ZEL\\Velmo\\8.0\\Core", "Empty")->data.empty());
    auto text = again.GetValue("Software\\ZEL\\Velmo\\8.0\\Core", "Text [1]");
    ASSERT_TRUE(text);
    EXPECT_EQ(text->type, SettingsType::String);
    auto withNul = awkwardBytes;
    // The string was stored without a final NUL and comes back with one added; the NUL in the
    // middle is kept as data.
    withNul.push_back(0);
    EXPECT_EQ(text->data, withNul);
    EXPECT_TRUE(again.KeyExists("Software\\ZEL\\Empty Key"));
    // Names come back sorted and not in order of creation: Velmo was created first.
    EXPECT_EQ(again.SubKeyNames("Software\\ZEL"), (std::vector<std::string>{"Empty Key", "Velmo"}));
    // Names keep the case they were first written with.
    EXPECT_EQ(again.ValueNames("Software\\ZEL\\Velmo\\8.0\\Core"),
              (std::vector<std::string>{"Block", "Empty", "Suppress Message Boxes", "Text [1]"}));
    EXPECT_FALSE(again.WasDamaged());
}

TEST(SettingsStore, ChangesNeedAnExistingKeyAndAWritableStore)
{
    TestSupport::TempFolder dir;
    SettingsStore store(dir / "registry.txt", false);
    // SetValue does not create keys; CreateKey has to come first.
    EXPECT_FALSE(store.SetValue("Missing", "v", Dword(1)));
    EXPECT_FALSE(store.SetValue("", "v", {SettingsType::Dword, {1, 2}}));  // a dword has four bytes
    // One call creates the whole chain, so A and A\B exist as well, as the next lines rely on.
    ASSERT_TRUE(store.CreateKey("A\\B\\C"));
    EXPECT_TRUE(store.SetValue("A\\B", "v", Dword(7)));
    EXPECT_TRUE(store.DeleteValue("A\\B", "V"));
    EXPECT_FALSE(store.DeleteValue("A\\B", "v"));
    // Deleting a key takes its sub-keys along but leaves its parent, so A\B\C goes and A stays.
    EXPECT_TRUE(store.DeleteKey("a\\b"));
    EXPECT_FALSE(store.KeyExists("A\\B\\C"));
    EXPECT_TRUE(store.KeyExists("A"));
    EXPECT_FALSE(store.DeleteKey("A\\B"));

    // Opens the file the first store has just written, while that store is still alive.
    SettingsStore readOnly(dir / "registry.txt", true);
    EXPECT_TRUE(readOnly.KeyExists("A"));
    EXPECT_FALSE(readOnly.CreateKey("X"));
    EXPECT_FALSE(readOnly.SetValue("A", "v", Dword(1)));
    EXPECT_NE(readOnly.LastError().find("read-only"), std::string::npos);
}

// Settings whose folder is a file, cannot be made, or whose file is a folder: every change
// fails, and the failure is told once per store with the place and the reason.
TEST(SettingsStore, AChangeThatCannotBeWrittenIsToldOnce)
{
    TestSupport::TempFolder dir;
    std::ofstream(dir / "plain") << "x";
    std::filesystem::create_directories(dir / "registry-folder.txt");
    std::vector<std::string> told;
    // Write failures are reported through this global hook; here it collects the messages so they
    // can be counted.
    g_settingsWriteProblem = [&](const std::string& text) { told.push_back(text); };
    const struct {
        const char* label;
        std::string file;
        const char* named;
    } cases[] = {
        {"folder is a file", dir / "plain/registry.txt", "plain"},
        {"folder below a file", dir / "plain/below/registry.txt", "plain/below"},
        {"file is a folder", dir / "registry-folder.txt", "registry-folder.txt"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        told.clear();
        SettingsStore store(c.file, false);
        // Two failing changes on one store, yet one message is expected. Each case makes a new
        // store, so each may report once again.
        EXPECT_FALSE(store.CreateKey("A"));
        EXPECT_FALSE(store.CreateKey("B"));
        ASSERT_EQ(told.size(), 1u);
        EXPECT_NE(told[0].find(c.named), std::string::npos) << told[0];
    }
    g_settingsWriteProblem = nullptr;
}

// Every write puts a new file in place: its inode tells whether one was made.
std::uint64_t Inode(const std::string& path)
{
    // The word struct is needed, because the function stat has the same name and hides the type.
    struct stat st {};
    // Zero stands for a file that cannot be examined, which is why the caller checks the first
    // inode against 0 before comparing with it.
    return ::stat(path.c_str(), &st) == 0 ? static_cast<std::uint64_t>(st.st_ino) : 0;
}

TEST(SettingsStore, AChangeThatLeavesTheTextAsItIsWritesNothing)
{
    TestSupport::TempFolder dir;
    const std::string file = dir / "registry.txt";
    SettingsStore store(file, false);
    ASSERT_TRUE(store.CreateKey("A\\B"));
    ASSERT_TRUE(store.SetValue("A\\B", "v", Dword(1)));
    ASSERT_TRUE(store.SetValue("A\\B", "w", {SettingsType::String, {'x'}}));
    const std::string text = ReadText(file);
    const std::uint64_t first = Inode(file);
    ASSERT_NE(first, 0u);

    // Other letter case with an equal value is no change: the names keep their first spelling, so
    // the text would come out the same.
    EXPECT_TRUE(store.SetValue("a\\b", "V", Dword(1)));
    EXPECT_TRUE(store.CreateKey("A\\B"));
    // Emptied and written again whole in one batch, as the main window keeps its settings.
    ASSERT_TRUE(store.BeginBatch());
    EXPECT_TRUE(store.DeleteKey("A"));
    EXPECT_TRUE(store.CreateKey("A\\B"));
    EXPECT_TRUE(store.SetValue("A\\B", "v", Dword(1)));
    // Written with its NUL this time. The earlier {'x'} was given one by the store, so both forms
    // yield the same line.
    EXPECT_TRUE(store.SetValue("A\\B", "w", {SettingsType::String, {'x', 0}}));
    EXPECT_TRUE(store.EndBatch());
    EXPECT_EQ(Inode(file), first);
    EXPECT_EQ(ReadText(file), text);

    // A value that differs is written, and read back by another store.
    EXPECT_TRUE(store.SetValue("A\\B", "v", Dword(2)));
    // The new file is made while the old one still exists, so the two cannot share an inode
    // number.
    EXPECT_NE(Inode(file), first);
    EXPECT_EQ(SettingsStore(file, true).GetValue("A\\B", "v"), Dword(2));
}

TEST(SettingsStore, SeesChangesMadeThroughAnotherStoreObject)
{
    TestSupport::TempFolder dir;
    SettingsStore a(dir / "registry.txt", false);
    SettingsStore b(dir / "registry.txt", false);
    ASSERT_TRUE(a.CreateKey("K"));
    ASSERT_TRUE(a.SetValue("K", "x", Dword(1)));
    // This read fills b's cache with 1. The read after a's next write must notice that the file
    // has changed and return 2.
    EXPECT_EQ(b.GetValue("K", "x"), Dword(1));  // b caches now
    ASSERT_TRUE(a.SetValue("K", "x", Dword(2)));
    EXPECT_EQ(b.GetValue("K", "x"), Dword(2));
    // b has to write on top of the file's current state. Writing out an older copy would lose what
    // a has stored.
    ASSERT_TRUE(b.SetValue("K", "y", Dword(3)));
    EXPECT_EQ(a.GetValue("K", "x"), Dword(2));
    EXPECT_EQ(a.GetValue("K", "y"), Dword(3));
}

TEST(SettingsStore, DamagedFileIsReadAsFarAsPossibleAndKeptBeforeTheFirstChange)
{
    TestSupport::TempFolder dir;
    const std::string file = dir / "registry.txt";
    // Good and bad lines alternate, to show that a bad line costs only itself, except that a bad
    // key line also leaves the values below it without a key.
    const std::string damaged = "ZEL settings 1\n"
                                "[Good]\n"
                                "\"a\"=dword:00000005\n"
                                "\"b\"=dword:5\n"  // too short
                                "\"c\"=hex:0g\n"   // bad digit
                                "garbage line\n"
                                "[Unclosed\n"
                                "\"d\"=sz:\"x\"\n"  // no key open after the bad key line
                                "[Other]\n"
                                "\"e\"=sz:\"ok%25\"\n";
    WriteText(file, damaged);
    SettingsStore store(file, false);
    EXPECT_EQ(store.GetValue("Good", "a"), Dword(5));
    EXPECT_FALSE(store.GetValue("Good", "b"));
    EXPECT_FALSE(store.GetValue("Good", "c"));
    // %25 is the escape for the percent sign itself, and the string gains its final NUL, which
    // makes four bytes.
    EXPECT_EQ(store.GetValue("Other", "e")->data, (std::vector<std::uint8_t>{'o', 'k', '%', 0}));
    EXPECT_TRUE(store.WasDamaged());
    // Damage is reported through LastError although the readable values were still returned.
    EXPECT_NE(store.LastError().find("damaged"), std::string::npos);

    // The first change rewrites the file from what could be read, which drops the bad lines. The
    // damaged original is therefore copied aside first, byte for byte.
    ASSERT_TRUE(store.SetValue("Good", "f", Dword(6)));
    EXPECT_EQ(ReadText(file + ".damaged-1"), damaged);
    // The rewritten file holds only well-formed lines, so the damage mark goes away, here and for
    // a store that opens the file afresh.
    EXPECT_FALSE(store.WasDamaged());
    SettingsStore again(file, true);
    EXPECT_EQ(again.GetValue("Good", "a"), Dword(5));
    EXPECT_EQ(again.GetValue("Good", "f"), Dword(6));
    EXPECT_FALSE(again.WasDamaged());
}

TEST(SettingsStore, FileWithoutHeaderOrBinaryJunkCountsAsDamaged)
{
    // The length is given for the second text because it begins with a NUL; without it the string
    // would be empty.
    for (const std::string& text : {std::string("not a settings file"), std::string("\0\xff\x01", 3)}) {
        TestSupport::TempFolder dir;
        WriteText(dir / "registry.txt", text);
        SettingsStore store(dir / "registry.txt", true);
        EXPECT_FALSE(store.KeyExists("A"));
        EXPECT_TRUE(store.WasDamaged());
    }
}

TEST(SettingsStore, AnyTreeSurvivesItsTextFormAndAnyTextParses)
{
    // A fixed seed makes each run of a build use the same trees, so a failing round can be
    // repeated.
    std::mt19937 random(12345);
    // Gives a string of 0 to max bytes, each between lowest and 255. With lowest 0 that includes
    // NUL, quotes, line breaks and percent signs, which the text form has to escape.
    auto bytes = [&](std::size_t max, int lowest) {
        std::string s;
        const std::size_t n = random() % (max + 1);
        for (std::size_t i = 0; i < n; ++i)
            s += static_cast<char>(lowest + static_cast<int>(random() % static_cast<unsigned>(256 - lowest)));
        return s;
    };
    for (int round = 0; round < 50; ++round) {
        SettingsKey root;
        for (int k = 0; k < 8; ++k) {
            std::string path;
            for (int depth = 1 + static_cast<int>(random() % 3); depth > 0; --depth) {
                std::string name = bytes(6, 0);
                // A backslash separates key names, so one inside a name would add a level. A name
                // left empty by this becomes "k".
                std::erase(name, '\\');
                if (!path.empty())
                    path += '\\';
                path += name.empty() ? std::string("k") : name;
            }
            // Random paths may repeat or extend one another, so a round can end with fewer than
            // eight separate branches.
            SettingsKey& key = root.Create(path);
            for (int v = 0; v < 3; ++v) {
                const auto type =
                    std::array{SettingsType::Dword, SettingsType::Binary, SettingsType::String}[random() % 3];
                // A dword needs exactly four bytes, here one random byte repeated four times.
                // bytes(0, 0) is always empty, but it still draws a number from the generator.
                std::string data = type == SettingsType::Dword
                                       ? bytes(0, 0) + std::string(4, static_cast<char>(random()))
                                       : bytes(20, 0);
                // Parsing ends strings with a NUL, so the tree starts out with one too and both
                // sides can be compared.
                if (type == SettingsType::String)
                    data += '\0';
                key.values[bytes(8, 0)] = {type, std::vector<std::uint8_t>(data.begin(), data.end())};
            }
        }
        std::vector<std::string> errors;
        const SettingsKey back = SettingsStore::Parse(SettingsStore::Serialize(root), &errors);
        // The message is evaluated only when the expectation fails, so front() is not called on an
        // empty list.
        EXPECT_TRUE(errors.empty()) << errors.front();
        // Trees are compared by their text, which covers names, types, data and order at once.
        EXPECT_EQ(SettingsStore::Serialize(back), SettingsStore::Serialize(root));

        // Arbitrary text never throws; it reads as far as it can.
        std::vector<std::string> junkErrors;
        // The valid header is put in front so that the random bytes are tried as key and value
        // lines and not turned away at the first line. Whatever comes back is ignored, as only an
        // exception or a crash would fail here.
        SettingsStore::Parse("ZEL settings 1\n" + bytes(400, 0), &junkErrors);
    }
}

// A key line nested deeper than the registry allows (512 names) is damage, read
// past like any other bad line: before, a file of one long key line built a tree
// so deep that writing or freeing it overflowed the stack.
TEST(SettingsStore, KeyLinesNestedTooDeepAreDamage)
{
    // Builds a path of depth names: chain(3) is k\k\k. At least one name is always there, even for
    // a depth of 0.
    auto chain = [](std::size_t depth) {
        std::string path = "k";
        for (std::size_t i = 1; i < depth; ++i)
            path += "\\k";
        return path;
    };
    struct Case {
        const char* name;
        std::string keyLine;
        bool accepted;
    } cases[] = {
        {"512 names", "[" + chain(512) + "]", true},
        {"513 names", "[" + chain(513) + "]", false},
        {"513 names, escaped separator", "[" + chain(512) + "%5ck]", false},
        {"100000 names", "[" + chain(100000) + "]", false},
    };
    for (const Case& c : cases) {
        std::vector<std::string> errors;
        const SettingsKey root = SettingsStore::Parse(
            "ZEL settings 1\n[Before]\n" + c.keyLine + "\n\"v\"=dword:00000001\n[After]\n", &errors);
        EXPECT_NE(root.Find("Before"), nullptr) << c.name;
        // Parsing has to pick up again at the next good key line, also after a rejected one.
        EXPECT_NE(root.Find("After"), nullptr) << c.name;
        EXPECT_EQ(root.Find(chain(512)) != nullptr, c.accepted) << c.name;
        EXPECT_EQ(errors.empty(), c.accepted) << c.name;
        if (!c.accepted) {
            ASSERT_EQ(errors.size(), 2u) << c.name;
            EXPECT_EQ(errors[0], "line 3: key nested too deep");
            EXPECT_EQ(errors[1], "line 4: value outside a key");
        }
    }

    TestSupport::TempFolder dir;
    SettingsStore store(dir / "registry.txt", false);
    // CreateKey has to keep the same limit as Parse, or a store could write a file that it would
    // later read as damaged.
    EXPECT_TRUE(store.CreateKey(chain(512)));
    EXPECT_FALSE(store.CreateKey(chain(513)));
    EXPECT_NE(store.LastError().find("nested too deep"), std::string::npos);
}

// A key gets a line only when it holds values or no sub-keys: the text of a
// chain of keys is one line, not one line per parent repeating the whole path.
TEST(SettingsStore, ParentKeysComeWithTheLinesOfTheirSubKeys)
{
    SettingsKey root;
    root.Create("A\\B\\C");
    root.Create("A\\B").values["v"] = {SettingsType::Dword, {1, 0, 0, 0}};
    root.Create("A\\D");
    root.Create("E");
    // Values can sit on the root itself. They go under the empty key line "[]", which comes first
    // although this value was added last.
    root.values["top"] = {SettingsType::Binary, {}};
    // A has no line of its own because it holds no values and its sub-keys name it. A\B has a
    // sub-key too, but gets a line for its value.
    EXPECT_EQ(SettingsStore::Serialize(root), "ZEL settings 1\n"
                                              "[]\n\"top\"=hex:\n"
                                              "[A\\B]\n\"v\"=dword:00000001\n"
                                              "[A\\B\\C]\n"
                                              "[A\\D]\n"
                                              "[E]\n");

    SettingsKey chain;
    std::string path = "k";
    for (int i = 1; i < 512; ++i)
        path += "\\k";
    chain.Create(path);
    const std::string text = SettingsStore::Serialize(chain);
    EXPECT_EQ(text, "ZEL settings 1\n[" + path + "]\n");
    std::vector<std::string> errors;
    // Reading the single line must rebuild all 512 levels, and writing them must give the same
    // single line again.
    EXPECT_EQ(SettingsStore::Serialize(SettingsStore::Parse(text, &errors)), text);
    EXPECT_TRUE(errors.empty());
}

TEST(SettingsStore, TwoProcessesWritingAtOnceLoseNothing)
{
    TestSupport::TempFolder dir;
    const std::string file = dir / "registry.txt";
    {
        SettingsStore store(file, false);
        // The key is made before the children start, because their SetValue calls fail on a
        // missing key.
        ASSERT_TRUE(store.CreateKey("Shared"));
    }
    constexpr int kWriters = 3;
    constexpr int kValues = 40;
    std::vector<pid_t> children;
    for (int w = 0; w < kWriters; ++w) {
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            // The child opens its own store after the fork, so it shares no cached state with the
            // other writers, only the file.
            SettingsStore store(file, false);
            bool ok = true;
            // SetValue stands left of && so that every value is still tried after one has failed.
            for (int i = 0; i < kValues; ++i)
                ok = store.SetValue("Shared", "w" + std::to_string(w) + "-" + std::to_string(i), Dword(i)) && ok;
            ::_exit(ok ? 0 : 1);
        }
        children.push_back(pid);
    }
    for (pid_t pid : children) {
        int status = 0;
        ASSERT_TRUE(TestSupport::WaitForChild(pid, &status)) << "a writer has not ended";
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    SettingsStore store(file, true);
    // Each name holds the writer and the index, so none collide: 3 * 40 = 120 names. Fewer would
    // mean that one writer had overwritten another's changes.
    EXPECT_EQ(store.ValueNames("Shared").size(), static_cast<std::size_t>(kWriters * kValues));
    EXPECT_FALSE(store.WasDamaged());
    // No temporary files are left behind.
    int files = 0;
    // Adds 1 only for names that contain ".tmp-", so the settings file itself is not counted.
    for (const auto& entry : std::filesystem::directory_iterator(dir.Path()))
        files += entry.path().filename().string().find(".tmp-") == std::string::npos ? 0 : 1;
    EXPECT_EQ(files, 0);
}

TEST(SettingsStore, ABatchWritesOnceAndKeepsOtherProcessesWaiting)
{
    TestSupport::TempFolder dir;
    // Set before the path is asked for and before the fork, so that parent and child work on the
    // same temporary file.
    TestSupport::ScopedEnv config("XDG_CONFIG_HOME", dir.Path());
    const std::string file = SettingsFilePath(SettingsRoot::CurrentUser);
    SettingsStore observer(file, true);
    // The child starts before the batch (a child forked during one would
    // inherit its lock) and writes once the batch is under way.
    int go[2];
    // The pipe is the start signal: the child blocks on its read until the parent has changed
    // something inside the batch.
    ASSERT_EQ(::pipe(go), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        char byte = 0;
        ::close(go[1]);
        // Exit code 2 means that no signal came, 1 that writing failed, so the two can be told
        // apart.
        if (!TestSupport::ReadByteWithin(go[0], byte))
            ::_exit(2);
        SettingsStore other(file, false);
        ::_exit(other.CreateKey("Batch") && other.SetValue("Batch", "from child", Dword(7)) ? 0 : 1);
    }
    ::close(go[0]);
    {
        // The batch covers the shared per-user store fetched in the next line, not a store object
        // of the test's own.
        SettingsBatch batch;
        SettingsStore& store = SettingsStoreFor(SettingsRoot::CurrentUser);
        ASSERT_TRUE(store.CreateKey("Batch"));
        // Sent after the first change, so the child tries to write while the batch still has fifty
        // values to go.
        ASSERT_EQ(::write(go[1], "x", 1), 1);
        for (int i = 0; i < 50; ++i)
            ASSERT_TRUE(store.SetValue("Batch", "v" + std::to_string(i), Dword(i)));
        EXPECT_EQ(store.GetValue("Batch", "v49"), Dword(49));  // the batch sees its own changes
        EXPECT_FALSE(observer.KeyExists("Batch"));             // the file does not yet
        EXPECT_TRUE(batch.Commit());
    }
    ::close(go[1]);
    // The wait comes after the batch's scope has ended. Inside it the child would be waiting for
    // the batch and the parent for the child.
    int status = 0;
    ASSERT_TRUE(TestSupport::WaitForChild(child, &status)) << "the writing child has not ended";
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    // 50 values from the batch and one from the child: neither side may replace the file with a
    // state that lacks the other's values.
    EXPECT_EQ(observer.ValueNames("Batch").size(), 51u);
    EXPECT_EQ(observer.GetValue("Batch", "from child"), Dword(7));
}

TEST(SettingsStore, RootsFollowTheEnvironment)
{
    TestSupport::TempFolder dir;
    TestSupport::ScopedEnv config("XDG_CONFIG_HOME", dir / "config");
    TestSupport::ScopedEnv machine("ZEL_MACHINE_SETTINGS", dir / "machine.txt");
    // The store adds its own folder and file name below the configuration folder, while the
    // machine variable names the file itself.
    EXPECT_EQ(SettingsFilePath(SettingsRoot::CurrentUser), dir / "config/ZEL/registry.txt");
    EXPECT_EQ(SettingsFilePath(SettingsRoot::LocalMachine), dir / "machine.txt");
    EXPECT_TRUE(SettingsStoreFor(SettingsRoot::LocalMachine).IsReadOnly());
    SettingsStore& user = SettingsStoreFor(SettingsRoot::CurrentUser);
    EXPECT_FALSE(user.IsReadOnly());
    EXPECT_TRUE(user.CreateKey("X"));
    // The folders config and ZEL did not exist either; the first change made them.
    EXPECT_TRUE(std::filesystem::exists(dir / "config/ZEL/registry.txt"));
    {
        // A relative configuration folder is ignored, since it would depend on the current
        // directory. The inner object puts the former value back at the end of its scope.
        TestSupport::ScopedEnv relative("XDG_CONFIG_HOME", "relative/path");
        // rfind with position 0 can match only at the very start, so this checks that the path is
        // absolute.
        EXPECT_NE(SettingsFilePath(SettingsRoot::CurrentUser).rfind("/", 0), std::string::npos);
        EXPECT_EQ(SettingsFilePath(SettingsRoot::CurrentUser).find("relative"), std::string::npos);
    }
}

}  // namespace
}  // namespace settings_store_test

}  // namespace Zel
