// One template among several instances: viewers lock nobody out, a holder on
// another machine is heeded by its label, and a save sees every change made
// to the file since it was read.
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>

#include "document/tests/DocTestSupport.h"
#include "platform/FileLock.h"
#include "platform/tests/LockHolder.h"

using namespace doctest;

namespace {

std::string ThisUser()
{
    const passwd* pw = ::getpwuid(::geteuid());
    return pw && pw->pw_name ? pw->pw_name : std::to_string(::geteuid());
}

// Another instance viewing `path` read-only, as its read-only open does.
class Viewer : public Zel::TestSupport::LockHolder {
public:
    explicit Viewer(const std::string& path)
        : LockHolder([&] {
              static Zel::Doc::FileDatabaseLock lock;  // kept by the child until it is killed
              lock.Watch(path);
              return true;
          })
    {
    }
};

class SharingTest : public DocTest {
protected:
    std::string SavedTemplate(const std::string& name)
    {
        const std::string path = temp.File(name);
        EXPECT_TRUE(NewDocument()->OnSaveDocument(path));
        return path;
    }
    const std::string foreignLabel = "surveyor\nremotebox\n4711\n2024-05-01 08:00:00\n";
    const std::string foreignHolder = "surveyor on remotebox (process 4711, since 2024-05-01 08:00:00 UTC)";
};

TEST_F(SharingTest, AReadOnlyOpenLocksNobodyOutAndItsOwnerIsToldWhoReadsIt)
{
    const std::string path = SavedTemplate("owner.db");
    ::chmod(path.c_str(), 0444);
    prompt->Clear();
    {
        CTamsoraDoc viewer(Host());
        ASSERT_TRUE(viewer.OnOpenDocument(path));
        EXPECT_EQ(viewer.state.readOnly, 1);
        ASSERT_EQ(QuestionTexts().size(), 1u);
        EXPECT_NE(QuestionTexts()[0].find("\"" + path + "\" is read-only."), std::string::npos) << QuestionTexts()[0];
        EXPECT_FALSE(Zel::IsFileLocked(path)) << "the viewer takes no lock";
        EXPECT_FALSE(fs::exists(Zel::LockLabelPath(path))) << "nor writes a label";
    }
    // A second viewer of the read-only file, while another views it: told read-only, not in use.
    {
        Viewer first(path);
        prompt->Clear();
        CTamsoraDoc second(Host());
        ASSERT_TRUE(second.OnOpenDocument(path));
        ASSERT_EQ(QuestionTexts().size(), 1u);
        EXPECT_NE(QuestionTexts()[0].find("is read-only."), std::string::npos) << QuestionTexts()[0];
        EXPECT_EQ(QuestionTexts()[0].find("is in use by"), std::string::npos) << QuestionTexts()[0];
    }
    // The owner, who may write the file, opens it for editing while a viewer reads it.
    ::chmod(path.c_str(), 0644);
    Viewer reader(path);
    prompt->Clear();
    CTamsoraDoc owner(Host());
    ASSERT_TRUE(owner.OnOpenDocument(path));
    EXPECT_EQ(owner.state.readOnly, 0);
    EXPECT_TRUE(Zel::IsFileLocked(path));
    ASSERT_EQ(QuestionTexts().size(), 1u);
    EXPECT_NE(QuestionTexts()[0].find("is open read-only by " + ThisUser() + " (process " +
                                      std::to_string(reader.Pid()) + ")"),
              std::string::npos)
        << QuestionTexts()[0];
    owner.SetModifiedFlag();
    EXPECT_TRUE(owner.OnSaveDocument(path));
}

TEST_F(SharingTest, ALabelOfAnotherMachineIsHeededWithoutALock)
{
    const std::string path = SavedTemplate("t.db");
    const std::string link = temp.File("link.db");
    fs::create_symlink(path, link);
    const std::vector<std::uint8_t> before = ReadBytes(path);
    std::ofstream(Zel::LockLabelPath(path)) << foreignLabel;

    // Yes: read-only, the label and the file left as they are.
    prompt->Clear();
    prompt->Push(Zel::IDYES);
    {
        CTamsoraDoc doc(Host());
        ASSERT_TRUE(doc.OnOpenDocument(link));
        ASSERT_EQ(QuestionTexts().size(), 1u);
        EXPECT_NE(QuestionTexts()[0].find("\"" + link + "\" is marked in use by " + foreignHolder), std::string::npos)
            << QuestionTexts()[0];
        EXPECT_EQ(doc.state.readOnly, 1);
        EXPECT_FALSE(Zel::IsFileLocked(path));
    }
    EXPECT_EQ(ReadBytes(path), before);
    // Every writer refuses the file the label names, naming the holder.
    EXPECT_NE(Zel::WriteRefusal(link).find(foreignHolder), std::string::npos) << Zel::WriteRefusal(link);
    EXPECT_EQ(Zel::HolderOf(path).Text(), foreignHolder);

    // No: taken over after it was said whose it is; the label is ours, beside the real file.
    prompt->Clear();
    prompt->Push(Zel::IDNO);
    CTamsoraDoc doc(Host());
    ASSERT_TRUE(doc.OnOpenDocument(link));
    EXPECT_EQ(doc.state.readOnly, 0);
    EXPECT_EQ(Zel::HolderOf(path).pid, static_cast<long>(::getpid()));
    EXPECT_FALSE(fs::exists(temp.File(".~lock.link.db#")));
}

TEST_F(SharingTest, ASaveAsksAboutAnEditThatKeptSizeAndTimeAndAboutADeletedFile)
{
    const std::string path = SavedTemplate("t.db");
    CTamsoraDoc doc(Host());
    ASSERT_TRUE(doc.OnOpenDocument(path));
    doc.SetModifiedFlag();
    prompt->Clear();

    // One byte changed in place, the modification time put back: the first, one in the middle and
    // the last (the file's end, past its last whole stride of words, counts too).
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    const timespec times[2] = {st.st_atim, st.st_mtim};
    const std::vector<std::uint8_t> ours = ReadBytes(path);
    ASSERT_NE(ours.size() % 32, 0u) << "the last byte lies in a whole stride";
    const auto putByte = [&path, &times](std::size_t at, std::uint8_t value) {
        {
            std::fstream f(path, std::ios::in | std::ios::out | std::ios::binary);
            f.seekp(static_cast<std::streamoff>(at));
            f.put(static_cast<char>(value));
        }
        ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
    };
    for (const std::size_t at : {std::size_t{0}, ours.size() / 2, ours.size() - 1}) {
        SCOPED_TRACE(at);
        std::vector<std::uint8_t> theirs = ours;
        theirs[at] ^= 0x20;
        putByte(at, theirs[at]);
        prompt->Clear();
        prompt->Push(Zel::IDNO);
        EXPECT_FALSE(doc.Save());
        ASSERT_EQ(QuestionTexts().size(), 1u);
        EXPECT_NE(QuestionTexts()[0].find("was changed on disk"), std::string::npos) << QuestionTexts()[0];
        EXPECT_EQ(ReadBytes(path), theirs);
        putByte(at, ours[at]);
    }

    // Deleted under the program: said before it is written again.
    fs::remove(path);
    prompt->Clear();
    prompt->Push(Zel::IDNO);
    EXPECT_FALSE(doc.Save());
    ASSERT_EQ(QuestionTexts().size(), 1u);
    EXPECT_NE(QuestionTexts()[0].find("\"" + path + "\" was deleted from disk"), std::string::npos)
        << QuestionTexts()[0];
    EXPECT_FALSE(fs::exists(path));
    prompt->Push(Zel::IDYES);
    EXPECT_TRUE(doc.Save());
    EXPECT_TRUE(fs::exists(path));
    // The file written again is held as the one deleted was: another instance opens it read-only.
    EXPECT_TRUE(Zel::IsFileLocked(path));
    EXPECT_EQ(Zel::HolderOf(path).pid, static_cast<long>(::getpid()));
    const std::string otherRuntime = temp.File("other-runtime");
    fs::create_directories(otherRuntime);
    Zel::TestSupport::LockHolder other([&] {
        ::setenv("XDG_RUNTIME_DIR", otherRuntime.c_str(), 1);  // another session: only the file's own lock tells
        static Zel::Doc::FileDatabaseLock lock;
        return lock.TryLock(path);
    });
    EXPECT_FALSE(other.Locked());
}

TEST_F(SharingTest, SaveAsOntoATemplateAnotherDocumentHasOpenIsRefused)
{
    const std::string path = SavedTemplate("t.db");
    const std::vector<std::uint8_t> before = ReadBytes(path);
    CTamsoraDoc first(Host());
    ASSERT_TRUE(first.OnOpenDocument(path));
    const std::string hard = temp.File("hard.db");
    fs::create_hard_link(path, hard);
    auto second = NewDocument();
    prompt->Clear();
    EXPECT_FALSE(second->OnSaveDocument(hard));
    ASSERT_EQ(QuestionTexts().size(), 1u);
    EXPECT_EQ(QuestionTexts()[0], "\"" + hard +
                                      "\" is in use by this program, which has it open as a template: it is not "
                                      "replaced.\nNo file was written.");
    EXPECT_EQ(ReadBytes(path), before);
    // Its own file the first saves as ever.
    first.SetModifiedFlag();
    EXPECT_TRUE(first.OnSaveDocument(path));
}

}  // namespace
