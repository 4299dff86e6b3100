// The progress of a slow open: shown once the open has taken half a second, never for a
// quick one, gone when the open ends. The clock is moved by hand (the program's slow open
// and its start hook: app/gui/tests/EndToEndTest.cpp).
#include <gtest/gtest.h>

#include <QProgressDialog>
#include <QWidget>

#include <chrono>

#include "views/qt/OpenProgress.h"

using namespace Zel::Views;
using namespace std::chrono_literals;

namespace {

TEST(OpenProgress, ShowsOnlyOnceTheOpenHasTakenHalfASecond)
{
    auto now = std::chrono::steady_clock::time_point{} + 100s;
    QWidget frame;
    OpenProgress progress([&now] { return now; });
    progress.SetParent(&frame);

    // Steps before Begin (a new template's passes) show nothing.
    progress.Step(1, 4);
    EXPECT_EQ(progress.Window(), nullptr);

    // A quick open: 0.49 s at its last step.
    progress.Begin();
    for (int n = 1; n <= 4; ++n) {
        now += 120ms;
        progress.Step(n, 4);
        EXPECT_EQ(progress.Window(), nullptr) << n;
    }
    progress.End();
    EXPECT_EQ(progress.TimesShown(), 0);

    // A slow one: from the step at half a second on, the window shows how far it has come.
    progress.Begin();
    now += 300ms;
    progress.Step(1, 4);
    EXPECT_EQ(progress.Window(), nullptr);
    now += 200ms;
    progress.Step(2, 4);
    QProgressDialog* window = progress.Window();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->objectName(), "openProgress");
    EXPECT_EQ(window->parentWidget(), &frame);
    EXPECT_EQ(window->value(), 2);
    EXPECT_EQ(window->maximum(), 4);
    progress.Step(3, 4);
    EXPECT_EQ(progress.Window(), window);
    EXPECT_EQ(window->value(), 3);
    progress.End();
    EXPECT_EQ(progress.Window(), nullptr);
    EXPECT_EQ(progress.TimesShown(), 1);
}

}  // namespace
