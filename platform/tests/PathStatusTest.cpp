/*
 * Runs StatPath over paths of every expected kind and checks both halves of its result, the kind
 * and the reason. A reason is expected only when a path could not be examined; a missing path is
 * an ordinary answer with an empty reason. The unreadable paths are built inside the temporary
 * folder and also feed PathProblemText.
 */
#include "platform/PathStatus.h"

#include <gtest/gtest.h>

#include <fstream>

#include "platform/tests/TestFolder.h"
#include "platform/tests/UnreadablePaths.h"

namespace Zel {
namespace {

TEST(PathStatus, KindsOfPathsAndReasonsWithoutThrowing)
{
    TestSupport::TempFolder folder;
    std::ofstream(folder / "file.db") << "x";
    const struct {
        std::string path;
        PathKind kind;
    } cases[] = {
        {"", PathKind::missing},
        {folder / "absent.db", PathKind::missing},
        {folder / "file.db/inner.db", PathKind::missing},  // through a file
        {folder / "file.db", PathKind::file},
        {folder.Path(), PathKind::directory},
        {"/dev/null", PathKind::other},
    };
    for (const auto& c : cases) {
        const PathStatus status = StatPath(c.path);
        EXPECT_EQ(status.kind, c.kind) << c.path;
        EXPECT_TRUE(status.reason.empty()) << c.path;
    }
    const auto unreadable = TestSupport::MakeUnreadablePaths(folder.Path());
    for (const auto& u : unreadable) {
        const PathStatus status = StatPath(u.path);
        EXPECT_EQ(status.kind, PathKind::unreadable) << u.label;
        EXPECT_FALSE(status.reason.empty()) << u.label;
        // The message shown to a user has to carry both the path and the reason.
        const std::string text = PathProblemText("database", u.path, status.reason);
        EXPECT_NE(text.find(u.path), std::string::npos) << u.label;
        EXPECT_NE(text.find(status.reason), std::string::npos) << u.label;
    }
    // Undone while the folder still exists, because its destructor deletes the tree at the end of
    // the test.
    TestSupport::RestoreUnreadablePaths(folder.Path());
}

}  // namespace
}  // namespace Zel
