/*
 * Checks the rules behind the file and folder dialogs without opening a window. The free functions
 * that parse filters, add extensions and judge a chosen name run on tables, some with lambdas
 * standing in for the disk. FileDialog is set up, its Request is read back, and DoModal is then
 * called with a ScriptedFileChooser that replays pushed answers in order. FileDialogTest supplies
 * a project on disk, from whose settings the dialog takes its folders. Tests that replace the
 * shared chooser or prompt put the former one back afterwards.
 */
#include "controls/core/FileDialogRules.h"

#include "foundation/settings/ProjectSettings.h"
#include "platform/Prompt.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include <unistd.h>

namespace fs = std::filesystem;
using namespace Zel::Controls;

TEST(FileDialogRules, FiltersAsNameFilters)
{
    // A filter is a row of label and pattern pairs split by bars. ParseFileFilter finds the pairs,
    // and NameFilterText writes one as its label with the patterns in brackets, separated by
    // spaces: commas and semicolons in the label's own list both disappear.
    struct Case {
        const char* filter;
        std::vector<std::string> want;  // name filters
    } cases[] = {
        {"ZEL Databases (*.db)|*.db|", {"ZEL Databases (*.db)"}},
        {"Support Files (*.lsf; *.shp; *.par; *.asc; *.zplot)|*.lsf; *.shp; *.par; *.asc; *.zplot|All Files (*.*)|*.*|",
         {"Support Files (*.lsf *.shp *.par *.asc *.zplot)", "All Files (*.*)"}},
        {"Image files (*.DIB, *.BMP)|*.DIB;*.BMP|All files (*.*)|*.*||",
         {"Image files (*.DIB *.BMP)", "All files (*.*)"}},
        {"Log Files (*.log)|*.log", {"Log Files (*.log)"}},  // no final bar
        {"Plain|*.txt|", {"Plain (*.txt)"}},                 // a label without its own list
        {"Broken|", {}},                                     // a label without patterns
        {"A (*.a)|*.a|B|;;|C|*.c|", {"A (*.a)"}},            // an empty list ends the filter
        {"", {}},
    };
    for (const auto& c : cases) {
        std::vector<std::string> got;
        for (const auto& entry : ParseFileFilter(c.filter))
            got.push_back(NameFilterText(entry));
        EXPECT_EQ(got, c.want) << c.filter;
    }
}

TEST(FileDialogRules, DefaultExtensionAndFolderMembership)
{
    const std::set<std::string> existing{"/p/README", "/p/notes"};
    // Stands in for the disk, so the results depend on these two names alone.
    const auto exists = [&](const std::string& path) { return existing.count(path) != 0; };
    // Existence matters for opening but not for saving: README exists, so opening keeps it as
    // named, while saving still turns it into README.db. Survey does not exist and gets the
    // extension in both modes.
    struct Ext {
        const char* path;
        const char* extension;
        bool open;
        const char* want;
    } exts[] = {
        {"/p/Survey", "db", false, "/p/Survey.db"},
        {"/p/Survey.db", "db", false, "/p/Survey.db"},
        {"/p/Survey.old", "db", false, "/p/Survey.old"},  // any extension is kept
        {"/p.d/Survey", "db", false, "/p.d/Survey.db"},   // a dot in the folder does not count
        {"/p/Survey", "", false, "/p/Survey"},
        {"/p/README", "db", false, "/p/README.db"},  // save: the typed name without extension
        {"/p/README", "db", true, "/p/README"},      // open: an existing file as named
        {"/p/Survey", "db", true, "/p/Survey.db"},
    };
    for (const auto& c : exts)
        EXPECT_EQ(WithDefaultExtension(c.path, c.extension, c.open, exists), c.want) << c.path << " " << c.open;

    // A file is in the folder when its parent, with . and .. worked out, equals that folder. So
    // sub/../a.db counts as inside and ../a.db does not. The path under /p/Databases shows that
    // matching the leading text is not enough, and an empty folder name contains nothing.
    struct In {
        const char* path;
        const char* folder;
        bool want;
    } ins[] = {
        {"/p/Database/a.db", "/p/Database", true},
        {"/p/Database/a.db", "/p/Database/", true},
        {"/p/Database/sub/a.db", "/p/Database", false},
        {"/p/Database/../a.db", "/p/Database", false},
        {"/p/Database/./a.db", "/p/Database", true},
        {"/p/Database/sub/../a.db", "/p/Database", true},
        {"/p/Database", "/p/Database", false},
        {"/p/Databases/a.db", "/p/Database", false},
        {"a.db", "/p/Database", false},  // relative names are resolved by the caller
        {"/p/Database/a.db", "", false},
    };
    for (const auto& c : ins)
        EXPECT_EQ(IsDirectlyInFolder(c.path, c.folder), c.want) << c.path << " in " << c.folder;
}

namespace {
// Gives a test its own folder with a project file Survey.zcn and a Database folder beside it. The
// dialogs receive a plain pointer to settings, which the fixture owns for longer than the dialogs
// inside a test live.
struct FileDialogTest : ::testing::Test {
    fs::path dir;
    std::unique_ptr<CProjectSettings> settings;
    void SetUp() override
    {
        dir = fs::temp_directory_path() / ("filedialog-" + std::to_string(::getpid()));
        // Creates the folders above Old as well. Old itself serves as the sub-folder a confined
        // dialog must refuse.
        fs::create_directories(dir / "Proj" / "Database" / "Old");
        settings = std::make_unique<CProjectSettings>(0, 0);
        const std::string zcn = (dir / "Proj" / "Survey.zcn").string();
        settings->Store(zcn);
        // The project file has to be stored before it can be loaded, and the folders expected
        // later lie beside it. If this ASSERT fails, the test body is skipped and TearDown still
        // removes the folder.
        ASSERT_EQ(settings->Load(zcn.c_str()), 1);
    }
    void TearDown() override { fs::remove_all(dir); }
    // Built from the test's own path and not asked from the settings, so it checks their answer
    // independently.
    std::string DatabaseFolder() const { return (dir / "Proj" / "Database").string(); }
};
}  // namespace

TEST_F(FileDialogTest, SaveAsTakesTheDatabaseKind)
{
    // The starting path lies outside the project on purpose: its folder must give way to the
    // project's, and just its file name remains.
    FileDialog dialog(false, "", "/somewhere/else/Harbour.db");
    dialog.SetProjectSettings(settings.get());
    // The second argument sets free navigation, the third lets the kind's filter replace the
    // dialog's own. The settings have to be set before this call, or the starting name and the
    // filter stay as they were.
    dialog.ApplyFileKind(kFileKindDatabase, false, true);
    const FileDialogRequest& r = dialog.Request();
    EXPECT_EQ(r.folder, DatabaseFolder());
    EXPECT_EQ(r.fileName, "Harbour.db");
    EXPECT_EQ(r.defaultExtension, "db");
    EXPECT_EQ(r.filter, "ZEL Databases (*.db)|*.db|");  // no "All Files"
    EXPECT_FALSE(r.freeNavigation);
    EXPECT_EQ(r.fileKind, kFileKindDatabase);
    EXPECT_EQ(r.Caption(), "Save As");

    ScriptedFileChooser chooser;
    chooser.PushFile(DatabaseFolder() + "/Survey");         // typed without extension
    chooser.PushFile(DatabaseFolder() + "/Old/Survey.db");  // in a sub-folder: refused
    chooser.PushFile(DatabaseFolder() + "/../Survey.db");   // above the folder: refused
    chooser.PushCancel();
    // One DoModal takes one answer. Survey gets the default extension before it is returned, so
    // the result is Survey.db in the Database folder.
    EXPECT_EQ(dialog.DoModal(&chooser), Zel::IDOK);
    EXPECT_EQ(dialog.GetPathName(), DatabaseFolder() + "/Survey.db");
    EXPECT_EQ(dialog.GetFileName(), "Survey.db");
    EXPECT_EQ(dialog.GetFileExt(), "db");
    EXPECT_EQ(dialog.DoModal(&chooser), Zel::IDCANCEL);
    // The path accepted by the first call must not survive a refusal, or a caller could go on
    // using the old name.
    EXPECT_EQ(dialog.GetPathName(), "");
    EXPECT_EQ(dialog.DoModal(&chooser), Zel::IDCANCEL);
    EXPECT_EQ(dialog.DoModal(&chooser), Zel::IDCANCEL);
    // Four calls made four requests: a refused answer ends the call with IDCANCEL instead of
    // asking again.
    ASSERT_EQ(chooser.FileRequests().size(), 4u);
    EXPECT_EQ(chooser.FileRequests()[0].folder, DatabaseFolder());
}

TEST_F(FileDialogTest, OtherKindsAndFolders)
{
    struct Case {
        std::uint32_t kind;
        const char* folder;
        const char* extension;
        const char* filter;
    } cases[] = {
        {kFileKindSupport, "Support", "",
         "Support Files (*.lsf; *.shp; *.par; *.asc; *.zplot)|*.lsf; *.shp; *.par; *.asc; *.zplot|All Files "
         "(*.*)|*.*|"},
        {kFileKindLog, "LogFiles", "log", "Log Files (*.log)|*.log|All Files (*.*)|*.*|"},
    };
    for (const auto& c : cases) {
        // The starting path uses backslashes, which must be split here as well, so name.log
        // remains. The own filter is there to be replaced by that of the kind.
        FileDialog dialog(true, "", "C:\\old\\name.log", OFN_FILEMUSTEXIST, "Own|*.own|");
        dialog.SetProjectSettings(settings.get());
        dialog.ApplyFileKind(c.kind, false, true);
        EXPECT_EQ(dialog.Request().folder, (dir / "Proj" / c.folder).string());
        EXPECT_EQ(dialog.Request().defaultExtension, c.extension);
        EXPECT_EQ(dialog.Request().filter, c.filter);
        EXPECT_EQ(dialog.Request().fileName, "name.log");  // either separator
    }

    // Without settings only the kind and the flag are kept; without the filter flag the own filter stays.
    FileDialog plain(true, "txt", "/a/b.txt", 0, "Own|*.own|");
    plain.ApplyFileKind(kFileKindLog, false, true);
    EXPECT_EQ(plain.Request().fileKind, kFileKindLog);
    EXPECT_FALSE(plain.Request().freeNavigation);
    EXPECT_EQ(plain.Request().fileName, "/a/b.txt");
    EXPECT_EQ(plain.Request().filter, "Own|*.own|");
    plain.SetProjectSettings(settings.get());
    // With settings present the extension changes from txt to log. Free navigation leaves the
    // starting path whole, and the false keeps the own filter.
    plain.ApplyFileKind(kFileKindLog, true, false);
    EXPECT_EQ(plain.Request().fileName, "/a/b.txt");  // free navigation keeps the path
    EXPECT_EQ(plain.Request().filter, "Own|*.own|");
    EXPECT_EQ(plain.Request().defaultExtension, "log");

    // A folder of the caller's own.
    FileDialog wkt(false, "wkt", "/x/y/out.wkt");
    // The second argument decides about the starting path: true keeps /x/y/out.wkt, false cuts it
    // to out.wkt. The folder is set either way, and the file kind stays 0.
    wkt.ApplyFileKindKeepPath("/data/export", true);
    EXPECT_EQ(wkt.Request().folder, "/data/export");
    EXPECT_EQ(wkt.Request().fileName, "/x/y/out.wkt");
    EXPECT_EQ(wkt.Request().fileKind, 0u);
    wkt.ApplyFileKindKeepPath("/data/export", false);
    EXPECT_EQ(wkt.Request().fileName, "out.wkt");
    // A file name longer than the field is cut on a character boundary.
    FileDialog longName(false, "", "/x/" + std::string(258, 'a') + "\xC3\xA9\xC3\xA9");
    longName.ApplyFileKindKeepPath("/data", false);
    EXPECT_EQ(longName.Request().fileName, std::string(258, 'a') + "\xC3\xA9");
}

TEST_F(FileDialogTest, MultipleSelectionAndRelativeAnswers)
{
    FileDialog many(true, "", "", OFN_ALLOWMULTISELECT | OFN_FILEMUSTEXIST);
    many.ApplyFileKindKeepPath(DatabaseFolder(), true);
    std::vector<std::string> names;
    // A name has at least 39 bytes after the folder, so the list exceeds 15,600 bytes even without
    // the folder part.
    for (int i = 0; i < 400; ++i)  // far beyond the 9999 bytes a fixed buffer held
        names.push_back(DatabaseFolder() + "/file" + std::to_string(i) + std::string(30, 'x') + ".db");
    ScriptedFileChooser chooser;
    chooser.PushFiles(names);
    chooser.PushFiles({"one.db", "two.db"});
    EXPECT_EQ(many.DoModal(&chooser), Zel::IDOK);
    EXPECT_EQ(many.GetPathNames(), names);
    EXPECT_EQ(many.DoModal(&chooser), Zel::IDOK);  // names relative to the starting folder
    EXPECT_EQ(many.GetPathNames(),
              (std::vector<std::string>{DatabaseFolder() + "/one.db", DatabaseFolder() + "/two.db"}));

    // Without OFN_ALLOWMULTISELECT a chooser's answer of two files is cut to the first.
    FileDialog one(true);
    chooser.PushFiles({"/a/1.txt", "/a/2.txt"});
    EXPECT_EQ(one.DoModal(&chooser), Zel::IDOK);
    EXPECT_EQ(one.GetPathNames(), std::vector<std::string>{"/a/1.txt"});

    // The chooser in use answers when none is given; by default it cancels.
    auto scripted = std::make_shared<ScriptedFileChooser>();
    scripted->PushFile("/a/3.txt");
    // SetFileChooser replaces the shared chooser and returns the former one, which goes back in at
    // the end. Passing nullptr brings in the default that cancels.
    auto previous = SetFileChooser(scripted);
    EXPECT_EQ(one.DoModal(), Zel::IDOK);
    EXPECT_EQ(one.GetPathName(), "/a/3.txt");
    SetFileChooser(nullptr);
    EXPECT_EQ(one.DoModal(), Zel::IDCANCEL);
    SetFileChooser(previous);
}

TEST(FileDialogRules, BrowseForFolder)
{
    ScriptedFileChooser chooser;
    chooser.PushFolderCancel();
    chooser.PushFolder("/data/new");
    // The string is both the starting folder and the result. It changes on acceptance alone, so
    // after the cancel it still reads /data/old.
    std::string folder = "/data/old";
    EXPECT_FALSE(BrowseForFolder(folder, "Pick", false, &chooser));
    EXPECT_EQ(folder, "/data/old");
    EXPECT_TRUE(BrowseForFolder(folder, "Pick", true, &chooser));
    EXPECT_EQ(folder, "/data/new");
    ASSERT_EQ(chooser.FolderRequests().size(), 2u);
    EXPECT_EQ(chooser.FolderRequests()[0].folder, "/data/old");
    EXPECT_EQ(chooser.FolderRequests()[0].title, "Pick");
    // The third argument of BrowseForFolder arrives here unchanged: false in the first call, true
    // in the second.
    EXPECT_FALSE(chooser.FolderRequests()[0].newFolderButton);
    EXPECT_TRUE(chooser.FolderRequests()[1].newFolderButton);
}

TEST(FileDialogRules, WhatAConfirmedNameDoes)
{
    // These two sets act as the disk for the table below. exists also says yes for folders, so
    // isFolder has to tell the two apart.
    const std::set<std::string> files{"/d/a.db", "/d/README", "/x/b.db"};
    const std::set<std::string> folders{"/d", "/d/Old", "/x"};
    const auto exists = [&](const std::string& p) { return files.count(p) || folders.count(p); };
    const auto isFolder = [&](const std::string& p) { return folders.count(p) != 0; };
    FileDialogRequest save;
    save.open = false;
    save.folder = "/d";
    save.defaultExtension = "db";
    save.flags = OFN_OVERWRITEPROMPT;
    FileDialogRequest saveConfined = save;
    saveConfined.freeNavigation = false;
    FileDialogRequest open;
    open.folder = "/d";
    open.flags = OFN_FILEMUSTEXIST;
    // Differs from open by having no flags, so a missing file is accepted instead of reported as
    // not found.
    FileDialogRequest openAny = open;
    openAny.flags = 0;

    using A = ChoiceAction;
    // DecideChoice joins a relative name to the folder and adds the extension before looking for
    // the file: a becomes /d/a.db, which exists, so AskReplace. Old is a folder as typed, so it
    // gets no extension and is entered, unless the request is confined. The path is filled in for
    // a refusal too and keeps its .. as typed; for empty input it is empty.
    struct Case {
        const char* label;
        const FileDialogRequest* request;
        const char* path;
        A action;
        const char* want;
    } cases[] = {
        {"new name", &save, "new", A::Accept, "/d/new.db"},
        {"existing", &save, "a", A::AskReplace, "/d/a.db"},
        {"other folder", &save, "/x/b.db", A::AskReplace, "/x/b.db"},
        {"folder", &save, "Old", A::EnterFolder, "/d/Old"},
        {"confined folder", &saveConfined, "Old", A::Refuse, "/d/Old"},
        {"confined above", &saveConfined, "../x/b.db", A::Refuse, "/d/../x/b.db"},
        {"confined inside", &saveConfined, "/d/c", A::Accept, "/d/c.db"},
        {"open missing", &open, "c.db", A::NotFound, "/d/c.db"},
        {"open present", &open, "/d/README", A::Accept, "/d/README"},
        {"open missing allowed", &openAny, "c.db", A::Accept, "/d/c.db"},
        {"empty", &save, "", A::Refuse, ""},
    };
    for (const auto& c : cases) {
        const ChoiceDecision d = DecideChoice(*c.request, c.path, exists, isFolder);
        EXPECT_EQ(d.action, c.action) << c.label;
        EXPECT_EQ(d.path, c.want) << c.label;
    }
    EXPECT_EQ(ReplaceQuestion("/d/a.db"), "a.db already exists.\nDo you want to replace it?");
    // What the file system holds that is no file: refused by every dialog, also from a chooser's answer.
    FileDialogRequest saveAny = save;
    // With the db extension the save request would look at /dev/null.db and miss the device.
    saveAny.defaultExtension.clear();
    for (const FileDialogRequest* request : {&saveAny, &openAny}) {
        // Neither lambda knows /dev/null, so NotRegular has to come from the file system itself.
        // openAny is used here because OFN_FILEMUSTEXIST could answer NotFound first.
        const ChoiceDecision d = DecideChoice(*request, "/dev/null", exists, isFolder);
        EXPECT_EQ(d.action, A::NotRegular);
        ScriptedFileChooser chooser;
        chooser.PushFile("/dev/null");
        // A new prompt in each pass keeps the expected count at one question.
        auto prompt = std::make_shared<Zel::ScriptedPrompt>();
        auto previous = Zel::SetPrompt(prompt);
        FileDialog dialog(request->open, request->defaultExtension);
        // DoModal applies the same rule to what the chooser returns: one message, then IDCANCEL.
        EXPECT_EQ(dialog.DoModal(&chooser), Zel::IDCANCEL);
        Zel::SetPrompt(previous);
        ASSERT_EQ(prompt->Questions().size(), 1u);
        EXPECT_EQ(prompt->Questions()[0].text, NotRegularFileMessage("/dev/null"));
    }
    EXPECT_EQ(FileNotFoundMessage("/d/c.db"), "c.db\nFile not found.\nCheck the file name and try again.");
}
