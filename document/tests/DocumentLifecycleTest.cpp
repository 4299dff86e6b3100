/*
 * Checks what a document does at the edges of its life: being emptied, running wizards, asking
 * before changes are lost, locking its file and telling the project about a save. The DocTest
 * cases share a temporary folder, a prompt that records questions and hands out queued answers,
 * and an editors object that records which wizards ran. Answers are pushed before the call that
 * asks, because the question is put and answered inside that call. Where a project or geodesy
 * service is needed, it goes into the host before the document is built from it.
 */
#include "document/DocumentHost.h"
#include "document/ModuleState.h"
#include "foundation/settings/OsUtils.h"
#include "document/tests/DocTestSupport.h"

using namespace doctest;

TEST_F(DocTest, DeleteContentsEmptiesEverything)
{
    TemplateWriter w;
    w.header.SetVersion(700, 18);
    w.after.push_back({39, {1, 2, 3}});
    w.Write(temp.File("k.db"));
    CTamsoraDoc doc(Host());
    ASSERT_TRUE(doc.OnOpenDocument(temp.File("k.db")));
    // Without a kept block to start with, the emptiness after DeleteContents would prove nothing;
    // block 39 supplies it.
    ASSERT_FALSE(doc.kept.blocks.empty());
    doc.DeleteContents();
    EXPECT_TRUE(doc.items.empty());
    EXPECT_TRUE(doc.kept.blocks.empty());
    EXPECT_TRUE(doc.header.IsEmpty());
    EXPECT_EQ(doc.sysDefs.GetCount(), 0u);
    EXPECT_EQ(doc.kept.present, (std::array<std::int32_t, 2>{0, 0}));
}

// The object wizard (and the system wizard after it) needs the geodesy: without a valid one
// (the geodetic wizard cancelled) it does not open. A new template is not modified.
TEST_F(DocTest, FollowUpEditorsRunOutsideOpenAndOnlyOnAValidGeodesy)
{
    auto doc = NewDocument();
    EXPECT_TRUE(editors->calls.empty()) << "new and open run no editor themselves";
    EXPECT_FALSE(doc->IsModified()) << "an untouched new template";
    doc->settings.options.legacyGeodeticWizard = 1;
    doc->geodesyState.valid = 0;
    doc->RunFollowUpEditors();
    EXPECT_TRUE(editors->calls.empty()) << "no object wizard before the geodesy";
    doc->geodesyState.valid = 1;
    doc->RunFollowUpEditors();
    // The list ends at "object": once that wizard is cancelled, the system wizard is not called.
    EXPECT_EQ(editors->Names(), (std::vector<std::string>{"object"}));
    EXPECT_FALSE(doc->IsModified()) << "a cancelled wizard changes nothing";
}

TEST_F(DocTest, SaveModifiedAsksOnlyForChanges)
{
    auto doc = NewDocument();
    doc->SetModifiedFlag(false);
    EXPECT_TRUE(doc->SaveModified());
    EXPECT_TRUE(prompt->Questions().empty());
    doc->SetModifiedFlag();
    prompt->Push(Zel::IDCANCEL);
    EXPECT_FALSE(doc->SaveModified());
    // No lets the caller go on but leaves the document modified, which is why the Yes case after
    // it still asks.
    prompt->Push(Zel::IDNO);
    EXPECT_TRUE(doc->SaveModified());
    // A new document saves through Save As; without a chosen file nothing is saved.
    prompt->Push(Zel::IDYES);
    EXPECT_FALSE(doc->SaveModified());
}

TEST_F(DocTest, LockFileIsKeyedByTheCanonicalPath)
{
    fs::create_directories(temp.path / "a");
    fs::create_directories(temp.path / "b");
    const std::string one = temp.File("a/same.db"), two = temp.File("b/same.db");
    EXPECT_NE(Zel::Doc::FileDatabaseLock::LockFilePath(one), Zel::Doc::FileDatabaseLock::LockFilePath(two));
    // The detour through b/../a names the same file as one, so both spellings must give one lock
    // file; otherwise two documents could each lock the same database.
    EXPECT_EQ(Zel::Doc::FileDatabaseLock::LockFilePath(one),
              Zel::Doc::FileDatabaseLock::LockFilePath(temp.File("b/../a/same.db")));
    Zel::Doc::FileDatabaseLock first, second, third;
    EXPECT_TRUE(first.TryLock(one));
    EXPECT_TRUE(second.TryLock(two)) << "same file name in another folder";
    // The lock holds between objects of one process too, not just between processes. No database
    // is written at either path, so locking does not depend on the file existing.
    EXPECT_FALSE(third.TryLock(one));
    first.Release();
    EXPECT_TRUE(third.TryLock(one));
}

TEST(ModuleStateTest, RegisteredClassesCarryTheirSchemaNumbers)
{
    ASSERT_EQ(RegisteredClasses().size(), 5u);
    ASSERT_NE(FindRuntimeClass("CProjectSettings"), nullptr);
    EXPECT_EQ(FindRuntimeClass("CProjectSettings")->schema, 11);
    EXPECT_EQ(FindRuntimeClass("CDIB")->schema, 0);
    EXPECT_EQ(FindRuntimeClass("CSnippetSettingsArray")->schema, 1);
    // An unregistered name gives a null pointer, so a caller has to test the result before reading
    // the schema.
    EXPECT_EQ(FindRuntimeClass("CUnknown"), nullptr);
    EXPECT_EQ(g_shellPlatform, 8);
}

TEST_F(DocTest, EmptyFileTakesTheProjectCoordinateSystemAndAsksAboutTheWaterLevelModel)
{
    auto project = std::make_shared<FixedProject>();
    project->wkt = "GEOGCRS[\"WGS 84\"]";
    auto host = Host();
    host.project = project;
    host.geodesy = std::make_shared<CrsTakingGeodesy>();
    const std::string path = temp.File("empty.db");
    // Four zero bytes are a block count of 0, which opens as a new template.
    WriteBytes(path, {0, 0, 0, 0});
    CTamsoraDoc doc(host);
    prompt->Push(Zel::IDYES);
    ASSERT_TRUE(doc.OnOpenDocument(path));
    ASSERT_EQ(prompt->Questions().size(), 1u);
    EXPECT_NE(prompt->Questions()[0].text.find("Harbour"), std::string::npos);
    EXPECT_NE(prompt->Questions()[0].text.find("empty"), std::string::npos);
    EXPECT_TRUE(doc.IsModified());
    EXPECT_EQ(doc.geodesyState.settingsText, project->wkt);
    const std::uint8_t* r228 = doc.items.FindBlock(228, 1);
    ASSERT_NE(r228, nullptr);
    EXPECT_EQ(r228[592], 1) << "Yes copies the vertical datum over the water-level model";

    // With the legacy wizard on, the project's text is not taken over.
    WriteBytes(temp.File("empty2.db"), {0, 0, 0, 0});
    CTamsoraDoc legacy(host);
    // Set before the open, because the open reads this option when it decides whether to take over
    // the project's text.
    legacy.settings.options.legacyGeodeticWizard = 1;
    prompt->Clear();
    ASSERT_TRUE(legacy.OnOpenDocument(temp.File("empty2.db")));
    EXPECT_TRUE(prompt->Questions().empty());
    EXPECT_TRUE(legacy.geodesyState.settingsText.empty());
    EXPECT_FALSE(legacy.IsModified());
}

// A broadcast needs two things: the saved path is the project's current database, and the geodesy
// belongs to the template, through the legacy option or an empty project text. Traced: option off
// gives none, option on gives {3}, other.db adds nothing, and an empty text with the option off
// again gives {3, 3}.
TEST_F(DocTest, SavingTheProjectDatabaseBroadcastsInTheGeodeticEditingMode)
{
    auto project = std::make_shared<FixedProject>();
    const std::string path = temp.File("project.db");
    project->current = path;
    project->wkt = "GEOGCRS[\"WGS 84\"]";
    auto host = Host();
    host.project = project;
    CTamsoraDoc doc(host);
    doc.state.buildDefaults = 1;
    doc.OnNewDocument();
    // The project supplies the coordinate system: the template's geodesy is not the suite's to reload.
    ASSERT_TRUE(doc.OnSaveDocument(path));
    EXPECT_TRUE(project->broadcasts.empty());
    doc.settings.options.legacyGeodeticWizard = 1;
    ASSERT_TRUE(doc.OnSaveDocument(path));
    EXPECT_EQ(project->broadcasts, std::vector<std::uint32_t>{3});
    ASSERT_TRUE(doc.OnSaveDocument(temp.File("other.db")));
    EXPECT_EQ(project->broadcasts.size(), 1u);
    // A project without a coordinate system leaves the geodesy to the template whatever the setting.
    doc.settings.options.legacyGeodeticWizard = 0;
    project->wkt.clear();
    ASSERT_TRUE(doc.OnSaveDocument(path));
    EXPECT_EQ(project->broadcasts, (std::vector<std::uint32_t>{3, 3}));
}

TEST(BuildHostFactsTest, TheProgramRecordCarriesTheSameSystemRecordAsTheDatabaseStamp)
{
    const auto record = Zel::Doc::BuildHostFacts().OsVersionRecord();
    const OsVersionInfo info = DecodeOsVersionInfo(record.data());
    OsVersionInfo running;
    GetOsVersionInfo(running);
    EXPECT_EQ(info.size, kOsVersionInfoSize);
    EXPECT_EQ(info.platformId, kPlatformIdLinux);
    EXPECT_EQ(info.majorVersion, running.majorVersion);
    // Comparing the encoded forms covers every encoded field at once, beyond the few checked one
    // by one above.
    EXPECT_EQ(EncodeOsVersionInfo(info), EncodeOsVersionInfo(running));
}
