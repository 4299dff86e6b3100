/*
 * Checks a document's life around its editing: emptying it, running the follow-up editors, asking
 * before changes are lost and locking the file by path. The last test looks up registered classes
 * and needs no document, so it stands outside the fixture.
 */
#include "app/document/ModuleState.h"
#include "app/document/tests/DocTestSupport.h"

using namespace doctest;

TEST_F(DocTest, DeleteContentsEmptiesEverything)
{
    TemplateWriter w;
    w.header.SetVersion(700, 18);
    w.after.push_back({39, {1, 2, 3}});
    w.Write(temp.File("k.db"));
    CTamsoraDoc doc(Host());
    ASSERT_TRUE(doc.OnOpenDocument(temp.File("k.db")));
    // Makes the later check mean something: without a block kept from the file, keptBlocks would
    // be empty anyway.
    ASSERT_FALSE(doc.keptBlocks.empty());
    doc.DeleteContents();
    EXPECT_TRUE(doc.items.empty());
    EXPECT_TRUE(doc.keptBlocks.empty());
    EXPECT_TRUE(doc.header.IsEmpty());
    EXPECT_EQ(doc.sysDefs.GetCount(), 0u);
    EXPECT_EQ(doc.keptBlocksPresent, (std::array<std::int32_t, 2>{0, 0}));
}

TEST_F(DocTest, FollowUpEditorsRunOutsideOpen)
{
    auto doc = NewDocument();
    EXPECT_TRUE(editors->calls.empty()) << "new and open run no editor themselves";
    doc->legacyGeodeticWizard = 1;
    doc->RunFollowUpEditors();
    // The comparison covers order as well: geodetic before object, and no system editor.
    EXPECT_EQ(editors->calls, (std::vector<std::string>{"geodetic", "object"}));
}

TEST_F(DocTest, SaveModifiedAsksOnlyForChanges)
{
    auto doc = NewDocument();
    // Cleared by hand so that the first check does not depend on the state a new document starts
    // in.
    doc->SetModifiedFlag(false);
    EXPECT_TRUE(doc->SaveModified());
    EXPECT_TRUE(prompt->Questions().empty());
    doc->SetModifiedFlag();
    // Each answer is queued before the call that asks for it. Cancel makes SaveModified return
    // false, while No returns true without saving.
    prompt->Push(Zel::IDCANCEL);
    EXPECT_FALSE(doc->SaveModified());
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
    // The same file reached through another folder must give the same lock path.
    EXPECT_EQ(Zel::Doc::FileDatabaseLock::LockFilePath(one),
              Zel::Doc::FileDatabaseLock::LockFilePath(temp.File("b/../a/same.db")));
    Zel::Doc::FileDatabaseLock first, second, third;
    EXPECT_TRUE(first.TryLock(one));
    EXPECT_TRUE(second.TryLock(two)) << "same file name in another folder";
    // A separate lock object is refused while the first holds the path, and the same object
    // succeeds once it is released.
    EXPECT_FALSE(third.TryLock(one));
    first.Release();
    EXPECT_TRUE(third.TryLock(one));
}

TEST(ModuleStateTest, RegisteredClassesCarryTheirSchemaNumbers)
{
    ASSERT_EQ(RegisteredClasses().size(), 5u);
    // Stops the test on null, since the next line dereferences the result.
    ASSERT_NE(FindRuntimeClass("CProjectSettings"), nullptr);
    EXPECT_EQ(FindRuntimeClass("CProjectSettings")->schema, 11);
    EXPECT_EQ(FindRuntimeClass("CDIB")->schema, 0);
    EXPECT_EQ(FindRuntimeClass("CSnippetSettingsArray")->schema, 1);
    EXPECT_EQ(FindRuntimeClass("CUnknown"), nullptr);
    EXPECT_EQ(g_shellPlatform, 8);
}
