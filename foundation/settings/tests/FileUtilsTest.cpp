/*
 * Pins down how the path text helpers and the folder search helpers behave. The PathText tests
 * work on strings alone and mix Windows and POSIX separators, while the FileTree tests run on a
 * small real folder tree that SetUp builds and TearDown removes. Many expectations fix what
 * happens at the edges: empty input, a missing folder, letter case, and whether an output list is
 * replaced or extended.
 */
#include "foundation/settings/FileUtils.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

TEST(PathText, NamesFoldersAndExtensions)
{
    // The dot belongs to the folder "a.b", so there is no extension to strip: a dot counts only
    // after the last separator.
    EXPECT_EQ(ExtractFileName("D:\\a.b\\c", true), "c");
    EXPECT_EQ(ExtractFileName("D:\\a\\c.txt", true), "c");
    EXPECT_EQ(ExtractFileName("D:\\a\\c.txt", false), "c.txt");
    // Only the last extension goes, which leaves "c.tar".
    EXPECT_EQ(ExtractFileName("/home/u/c.tar.gz", true), "c.tar");
    EXPECT_EQ(ExtractFileName("plain.ext", true), "plain");
    EXPECT_EQ(ExtractFileName("D:\\a\\", false), "");

    // The flag drops the trailing separator; without it the folder text can be joined directly to
    // a file name.
    EXPECT_EQ(GetFolderOfPath("D:\\a\\b.txt", false), "D:\\a\\");
    EXPECT_EQ(GetFolderOfPath("D:\\a\\b.txt", true), "D:\\a");
    EXPECT_EQ(GetFolderOfPath("/a/b", true), "/a");
    EXPECT_EQ(GetFolderOfPath("b.txt", false), "");

    EXPECT_EQ(RemoveFileExtension("D:\\a.b\\c"), "D:\\a.b\\c");
    EXPECT_EQ(RemoveFileExtension("D:\\a\\c.txt"), "D:\\a\\c");
    EXPECT_EQ(RemoveFileExtension("a/b.c/d"), "a/b.c/d");
    // Here the flag decides whether the dot is part of the result.
    EXPECT_EQ(ExtractFileExtension("D:\\a\\c.txt", true), ".txt");
    EXPECT_EQ(ExtractFileExtension("D:\\a\\c.txt", false), "txt");
    EXPECT_EQ(ExtractFileExtension("D:\\a\\c", true), "");
    EXPECT_EQ(ExtractFileExtension("D:\\a.b\\c", false), "");
}

TEST(PathText, ReplaceFileExtensionTouchesOnlyTheFileName)
{
    struct Case {
        const char* path;
        const char* oldExtension;
        const char* newExtension;
        const char* expected;
        bool replaced;
    };
    // Both extension arguments work with or without a leading dot. An all-capitals extension in
    // the path matches "txt" and the replacement is capitalised too, giving "FILE.CSV", but the
    // mixed-case "file.Txt" does not match. Folders named "x.txt" or "a.db" must come through
    // untouched.
    const Case cases[] = {
        {"D:\\data\\file.txt", "txt", "csv", "D:\\data\\file.csv", true},
        {"D:\\DATA\\FILE.TXT", "txt", ".csv", "D:\\DATA\\FILE.CSV", true},
        {"D:\\x.txt\\file.txt", ".TXT", "bak", "D:\\x.txt\\file.bak", true},
        {"D:\\x.txt\\file.dat", "txt", "bak", "D:\\x.txt\\file.dat", false},
        {"/a.db/b.db", "db", "db_backup", "/a.db/b.db_backup", true},
        {"file.Txt", "txt", "csv", "file.Txt", false},
    };
    for (const Case& c : cases) {
        std::string path = c.path;
        EXPECT_EQ(ReplaceFileExtension(path, c.oldExtension, c.newExtension), c.replaced) << c.path;
        // Checked for the failing cases too: when nothing is replaced, the path must be left as it
        // was.
        EXPECT_EQ(path, c.expected);
    }
}

TEST(PathText, SplitPath)
{
    std::string drive, folder, name, extension;
    // The drive keeps its colon, the folder both its separators and the extension its dot, so
    // joining the four parts gives the input back.
    SplitPath("D:\\a\\b\\name.tar.gz", drive, folder, name, extension);
    EXPECT_EQ(drive, "D:");
    EXPECT_EQ(folder, "\\a\\b\\");
    EXPECT_EQ(name, "name.tar");
    EXPECT_EQ(extension, ".gz");
    // The same four strings are reused, so parts absent from this path must be overwritten with
    // empty text; a leftover "D:" or ".gz" would fail here.
    SplitPath("/x/y", drive, folder, name, extension);
    EXPECT_EQ(drive, "");
    EXPECT_EQ(folder, "/x/");
    EXPECT_EQ(name, "y");
    EXPECT_EQ(extension, "");
    // A drive followed directly by a name has no folder part, not even a separator.
    SplitPath("C:file.txt", drive, folder, name, extension);
    EXPECT_EQ(drive, "C:");
    EXPECT_EQ(folder, "");
    EXPECT_EQ(name, "file");
    EXPECT_EQ(extension, ".txt");
}

TEST(PathText, FileNamesAndCombining)
{
    // With the flag set, ten different characters each become the replacement; without it they are
    // dropped and the replacement goes unused.
    EXPECT_EQ(SanitizeFileName("a\\b?c*d/e&f:g>h<i\"j|k", true, '_'), "a_b_c_d_e_f_g_h_i_j_k");
    EXPECT_EQ(SanitizeFileName("a:b|c", false, '_'), "abc");
    EXPECT_TRUE(IsValidFileName("Survey 2024-01.db"));
    // The ampersand is refused here although common file systems accept it, in line with its
    // replacement above.
    EXPECT_FALSE(IsValidFileName("Tom & Jerry"));
    EXPECT_FALSE(IsValidFileName(""));
    EXPECT_FALSE(IsValidFileName("a/b"));

    // Exactly one separator ends up at the joint, whether both sides, one side or neither brings
    // it. When one has to be added it follows the style of the folder, and an empty part adds
    // none.
    EXPECT_EQ(CombinePath("D:\\x\\", "\\y"), "D:\\x\\y");
    EXPECT_EQ(CombinePath("D:\\x", "y"), "D:\\x\\y");
    EXPECT_EQ(CombinePath("D:\\x\\", "y"), "D:\\x\\y");
    EXPECT_EQ(CombinePath("D:\\x", "\\y"), "D:\\x\\y");
    EXPECT_EQ(CombinePath("/home/u", "y"), "/home/u/y");
    EXPECT_EQ(CombinePath("/home/u/", "/y"), "/home/u/y");
    EXPECT_EQ(CombinePath("", "y"), "y");
    EXPECT_EQ(CombinePath("x", ""), "x");
}

// One pixel per character.
class CharacterMetrics : public IPathTextMetrics {
public:
    int TextWidth(const std::string& text) const override { return static_cast<int>(text.size()); }
    // Wider than the 28-character sample path, yet the case with width -1 expects the 26-character
    // form, so a negative width does not simply mean that 30 characters are available.
    int ClientWidth() const override { return 30; }
};

TEST(PathText, CompactPathForWidth)
{
    const CharacterMetrics metrics;
    const std::string path = "D:\\alpha\\beta\\gamma\\file.txt";      // 28 characters
    const std::string withoutOne = "D:\\...\\beta\\gamma\\file.txt";  // 26
    const std::string withoutTwo = "D:\\...\\gamma\\file.txt";        // 21
    const std::string shortest = "D:\\...\\file.txt";                 // 15
    // A width equal to the text length still fits, so 26 keeps the 26-character form and 25 drops
    // one more folder. At 14 even the shortest form of 15 is too long, and the full path comes
    // back instead of a cut one.
    const std::pair<int, std::string> cases[] = {{28, path},       {27, withoutOne}, {26, withoutOne},
                                                 {-1, withoutOne}, {25, withoutTwo}, {21, withoutTwo},
                                                 {20, shortest},   {15, shortest},   {14, path}};
    for (const auto& [width, expected] : cases)
        EXPECT_EQ(CompactPathForWidth(path, metrics, width), expected) << width;
    // There is no folder to drop, so the name is returned whole despite the width.
    EXPECT_EQ(CompactPathForWidth("averyveryverylongname.txt", metrics, 5), "averyveryverylongname.txt");
    // Replacing only "/srv" with "/..." would still give 22 characters, so "data" goes as well,
    // which leaves 17 of the 18 allowed.
    EXPECT_EQ(CompactPathForWidth("/srv/data/set/file.txt", metrics, 18), "/.../set/file.txt");
}

// A fresh folder tree for each test:
//   a.txt  B.TXT  c.dat  sub/d.txt  sub/deeper/e.txt  sub2/
class FileTree : public ::testing::Test {
protected:
    void SetUp() override
    {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // The process id and test name keep test processes running at the same time out of each
        // other's tree; remove_all then clears what an earlier run with the same id may have left.
        m_root = fs::temp_directory_path() / ("tamsora-fileutils-" + std::to_string(::getpid()) + "-" + info->name());
        fs::remove_all(m_root);
        // The folders must exist before the files are written, since an ofstream does not create
        // them.
        fs::create_directories(m_root / "sub" / "deeper");
        fs::create_directories(m_root / "sub2");
        for (const char* file : {"a.txt", "B.TXT", "c.dat", "sub/d.txt", "sub/deeper/e.txt"})
            std::ofstream(m_root / file) << "x";
        m_cwd = fs::current_path();
    }
    void TearDown() override
    {
        // The search helpers must not change the process-wide current folder. A failed EXPECT does
        // not stop the function, so the tree is still removed.
        EXPECT_EQ(fs::current_path(), m_cwd) << "the current folder changed";
        fs::remove_all(m_root);
    }
    std::string Root() const { return m_root.string(); }
    // The root written with Windows separators.
    std::string BackslashRoot() const
    {
        std::string root = Root();
        std::replace(root.begin(), root.end(), '/', '\\');
        return root;
    }
    // Gives search results a fixed order for comparison. The order is by byte value, which puts
    // "B.TXT" before "a.txt".
    static std::vector<std::string> Sorted(std::vector<std::string> values)
    {
        std::sort(values.begin(), values.end());
        return values;
    }

    fs::path m_root;
    fs::path m_cwd;
};

TEST_F(FileTree, FindFileInFolder)
{
    FileFinder finder;
    EXPECT_TRUE(FindFileInFolder("*.txt", Root(), &finder));
    // ASSERT rather than EXPECT, because the next lines index the second entry.
    ASSERT_EQ(finder.Entries().size(), 2u);        // case does not matter
    EXPECT_EQ(finder.Entries()[1].name, "a.txt");  // in byte order of the names
    EXPECT_EQ(finder.Entries()[1].path, Root() + "/a.txt");
    // A null finder asks only whether something matches.
    EXPECT_TRUE(FindFileInFolder("c.DAT", BackslashRoot(), nullptr));
    EXPECT_FALSE(FindFileInFolder("none.*", Root(), nullptr));
    EXPECT_TRUE(FindFileInFolder("", Root(), &finder));  // any entry
    // Folders count here: three files plus "sub" and "sub2", with nothing from below them.
    EXPECT_EQ(finder.Entries().size(), 5u);
    EXPECT_FALSE(FindFileInFolder("", "", nullptr));
    // A full path given as the pattern with an empty folder succeeds only when no finder is
    // passed.
    EXPECT_FALSE(FindFileInFolder(Root() + "/a.txt", "", &finder));
    EXPECT_TRUE(FindFileInFolder(Root() + "/a.txt", "", nullptr));
    EXPECT_TRUE(IsDirectory(BackslashRoot() + "\\sub"));
    EXPECT_FALSE(IsDirectory(Root() + "/a.txt"));
    EXPECT_FALSE(IsDirectory(Root() + "/missing"));
}

TEST_F(FileTree, FindFilesInFolderAndCollectFolderEntries)
{
    // The old entry must disappear: this function replaces the list, unlike FindFiles, which
    // appends to it.
    std::vector<std::string> out{"stale"};
    EXPECT_TRUE(FindFilesInFolder(out, Root(), "*.txt", false, false));
    EXPECT_EQ(Sorted(out), (std::vector<std::string>{"B.TXT", "a.txt"}));
    // The first flag searches subfolders, the second returns full paths instead of bare names.
    EXPECT_TRUE(FindFilesInFolder(out, BackslashRoot(), "*.txt", true, false));
    EXPECT_EQ(Sorted(out), (std::vector<std::string>{"B.TXT", "a.txt", "d.txt", "e.txt"}));
    EXPECT_TRUE(FindFilesInFolder(out, Root(), "e.txt", true, true));
    EXPECT_EQ(out, (std::vector<std::string>{Root() + "/sub/deeper/e.txt"}));
    EXPECT_FALSE(FindFilesInFolder(out, Root(), "*.xyz", true, true));
    EXPECT_TRUE(out.empty());

    // Only folders are collected, and "*.*" also matches names without a dot.
    EXPECT_TRUE(CollectFolderEntries(out, Root(), "*.*", true, false));
    EXPECT_EQ(Sorted(out), (std::vector<std::string>{"deeper", "sub", "sub2"}));
    // The question mark stands for exactly one character, so "sub" itself does not match.
    EXPECT_TRUE(CollectFolderEntries(out, Root(), "sub?", false, true));
    EXPECT_EQ(out, (std::vector<std::string>{Root() + "/sub2"}));
}

TEST_F(FileTree, FindFiles)
{
    // This entry must survive, as FindFiles adds to the list; hence the clear() calls between the
    // searches below.
    std::vector<std::string> out{"kept"};
    EXPECT_TRUE(FindFiles(out, Root(), "*.txt", false, false));
    EXPECT_EQ(Sorted(out), (std::vector<std::string>{"B.TXT", "a.txt", "kept"}));
    out.clear();
    EXPECT_TRUE(FindFiles(out, Root(), "*.TXT", true, true));
    EXPECT_EQ(out.size(), 4u);
    EXPECT_TRUE(std::find(out.begin(), out.end(), Root() + "/sub/deeper/e.txt") != out.end());
    out.clear();
    // A pattern for a name anywhere, written with a Windows separator.
    EXPECT_TRUE(FindFiles(out, Root(), "*\\d.txt", true, false));
    EXPECT_EQ(out, (std::vector<std::string>{"d.txt"}));
    out.clear();
    EXPECT_TRUE(FindFiles(out, Root(), "", false, false));  // empty pattern: everything
    // Only the three files of the top folder; unlike the finder's results, folders are left out.
    EXPECT_EQ(out.size(), 3u);

    out = {"kept"};
    // A missing folder fails without touching the list.
    EXPECT_FALSE(FindFiles(out, Root() + "/missing", "*", true, true));
    EXPECT_EQ(out, (std::vector<std::string>{"kept"}));

    out.clear();
    // The last flag stops at the first folder with a match: "sub2" has none, "sub" gives "d.txt",
    // and the root is not searched.
    EXPECT_TRUE(FindFilesInFolders(out, {Root() + "/sub2", Root() + "/sub", Root()}, "*.txt", false, false, true));
    EXPECT_EQ(out, (std::vector<std::string>{"d.txt"}));
    out.clear();
    EXPECT_TRUE(FindFilesInFolders(out, {Root() + "/sub", Root()}, "*.txt", false, false, false));
    // Without that flag the results add up: one file from "sub" and two from the root.
    EXPECT_EQ(out.size(), 3u);
    EXPECT_FALSE(FindFilesInFolders(out, {}, "*", false, false, false));
}

TEST_F(FileTree, FilesystemHelpers)
{
    EXPECT_TRUE(PathIsDirectory(Root()));
    EXPECT_TRUE(PathExists(BackslashRoot() + "\\c.dat"));
    EXPECT_FALSE(PathExists(Root() + "/nothing"));
    EXPECT_FALSE(PathExists(""));
    EXPECT_EQ(GetPathFileName("D:\\data\\set.db"), "set.db");
    // Both separator styles are understood, and the parent comes back without a trailing one.
    EXPECT_EQ(GetPathParentFolder("/a/b/c.txt"), "/a/b");
    EXPECT_EQ(GetPathParentFolder("a\\b"), "a");
    EXPECT_EQ(GetPathWithoutExtension("/a/b.c/d.txt"), "/a/b.c/d");

    EXPECT_TRUE(CreateFolders(Root() + "/new/deep"));
    EXPECT_TRUE(PathIsDirectory(Root() + "/new/deep"));
    // The result tells whether something was created, so a caller cannot take false to mean that
    // the folder is missing.
    EXPECT_FALSE(CreateFolders(Root() + "/new/deep"));  // nothing left to create
    EXPECT_FALSE(CreateFolders(Root() + "/a.txt/x"));   // a file is in the way
}

TEST_F(FileTree, GetSpecialFolder)
{
    const char* previous = std::getenv("XDG_DATA_HOME");
    // Copied because setenv may invalidate the text getenv returned; afterwards the pointer is
    // used only to tell a set variable from an unset one.
    const std::string saved = previous ? previous : "";
    ::setenv("XDG_DATA_HOME", Root().c_str(), 1);
    std::string path;
    // With the variable pointing at the test tree, the common documents folder resolves to its
    // root, so the folders created below stay inside the tree.
    EXPECT_TRUE(GetSpecialFolder(kFolderCommonDocuments, "sub", path, false));
    EXPECT_EQ(path, Root() + "/sub");
    // Without the create flag a missing folder is a failure; with it, both levels are created and
    // the Windows separator becomes a real folder boundary.
    EXPECT_FALSE(GetSpecialFolder(kFolderCommonDocuments, "ZEL\\Velmo", path, false));
    EXPECT_TRUE(GetSpecialFolder(kFolderCommonDocuments, "ZEL\\Velmo", path, true));
    EXPECT_EQ(path, Root() + "/ZEL/Velmo");
    EXPECT_TRUE(PathIsDirectory(Root() + "/ZEL/Velmo"));
    // An unrecognised folder number fails even when creation is allowed.
    EXPECT_FALSE(GetSpecialFolder(0x7777, "", path, true));
    // A variable that was unset is removed again rather than left empty, so later tests in the
    // process see the original environment.
    if (previous)
        ::setenv("XDG_DATA_HOME", saved.c_str(), 1);
    else
        ::unsetenv("XDG_DATA_HOME");
}

}  // namespace
