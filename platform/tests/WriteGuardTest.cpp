#include "platform/FileLock.h"
#include "platform/FileReplace.h"
#include "platform/Prompt.h"
#include "platform/WriteGuard.h"

#include "LockHolder.h"
#include "TestFolder.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

namespace Zel {
namespace write_guard_test {

namespace {

using TestSupport::TempFolder;

void PutText(const std::string& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

std::string TextOf(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// The ways a file is written: each must leave a guarded template as it was.
const struct {
    const char* name;
    std::function<void(const std::string&)> write;
} kWriters[] = {
    {"replacement", [](const std::string& p) { ReplaceFileContent(p, "export"); }},
    {"append", [](const std::string& p) { AppendFileContent(p, "log line\n"); }},
};

// Writes `target` by every writer and expects each refused with `holder` named
// and the template at `path` unchanged.
void ExpectEveryWriterRefused(const std::string& target, const std::string& path, const std::string& holder)
{
    for (const auto& w : kWriters) {
        SCOPED_TRACE(w.name);
        try {
            w.write(target);
            ADD_FAILURE() << "written";
        } catch (const FileException& e) {
            EXPECT_EQ(std::string(e.what()), "\"" + target + "\" is in use by " + holder + ": it is not replaced.");
        }
        EXPECT_EQ(TextOf(path), "template");
    }
}

TEST(WriteGuard, ATemplateOpenHereOrHeldElsewhereIsWrittenByNoWriterNorThroughALink)
{
    TempFolder dir;
    const std::string path = dir / "t.db";
    PutText(path, "template");
    const std::string symbolic = dir / "sym.db", hard = dir / "hard.db";
    std::filesystem::create_symlink(path, symbolic);
    std::filesystem::create_hard_link(path, hard);
    const std::string here = "this program, which has it open as a template";
    {
        OpenTemplateMark open;
        open.Set(path);
        for (const std::string& target : {path, symbolic, hard}) {
            SCOPED_TRACE(target);
            ExpectEveryWriterRefused(target, path, here);
        }
        // The template's own save, which asked the guard itself.
        EXPECT_EQ(WriteRefusal(path, &open, true), "");
        // A second document of this program on the same file still counts.
        OpenTemplateMark second;
        second.Set(hard);
        EXPECT_NE(WriteRefusal(path, &open, true), "");
    }
    {
        TestSupport::LockHolder other([&] {
            static FileLock lock;  // held by the other program until it is killed
            return lock.Take(path) == FileLockResult::taken;
        });
        ASSERT_TRUE(other.Locked());
        const FileHolder holder = HolderOf(path);
        ASSERT_EQ(holder.pid, other.Pid());
        for (const std::string& target : {path, symbolic, hard}) {
            SCOPED_TRACE(target);
            ExpectEveryWriterRefused(target, path, holder.Text());
        }
    }
    // A holder on another machine, named by its label alone.
    PutText(LockLabelPath(path), "surveyor\nremotebox\n4711\n2024-05-01 08:00:00\n");
    ExpectEveryWriterRefused(symbolic, path, "surveyor on remotebox (process 4711, since 2024-05-01 08:00:00 UTC)");
    std::filesystem::remove(LockLabelPath(path));

    // Nobody holds it any more: written as any file.
    ReplaceFileContent(symbolic, "export");
    EXPECT_EQ(TextOf(path), "export");
}

TEST(WriteGuard, TheRefusalIsSaidWithItsHolderAndNoFileWritten)
{
    TempFolder dir;
    const std::string path = dir / "t.db";
    PutText(path, "template");
    auto prompt = std::make_shared<ScriptedPrompt>();
    SetPrompt(prompt);
    OpenTemplateMark open;
    open.Set(path);
    EXPECT_FALSE(MayWriteChosenFile(path));
    EXPECT_TRUE(MayWriteChosenFile(dir / "new.csv")) << "a file that is no template";
    open.Clear();
    EXPECT_TRUE(MayWriteChosenFile(path));
    SetPrompt(nullptr);
    ASSERT_EQ(prompt->Questions().size(), 1u);
    EXPECT_EQ(prompt->Questions()[0].text, "\"" + path +
                                               "\" is in use by this program, which has it open as a template: it is "
                                               "not replaced.\nNo file was written.");
}

}  // namespace
}  // namespace write_guard_test

}  // namespace Zel
