// The main window's settings kept from one session to the next.
#include <gtest/gtest.h>

#include <QApplication>

#include "foundation/settings/Registry.h"
#include "views/core/tests/SurveyTemplateFixture.h"
#include "views/qt/MainFrame.h"

using namespace Zel::Views;

TEST(MainFrameSettings, ThePaneWidthKeptComesBackAsItWasSessionAfterSession)
{
    DeleteProductSettingsKey("Tamsora", 2, 1);
    std::vector<std::int32_t> kept;
    for (int session = 0; session < 4; ++session) {
        viewstest::SurveyTemplate t = viewstest::NewSurveyTemplate();
        MainFrame frame(*t.doc);
        if (session == 1) {
            CZELRegistry settings("Tamsora", 2, 1);
            ASSERT_TRUE(settings.Write("Pane 0", std::int32_t{300}));
        }
        frame.LoadSettings();
        frame.show();
        QApplication::processEvents();
        frame.SaveSettings();
        std::int32_t pane = 0;
        ASSERT_TRUE(CZELRegistry("Tamsora", 2, 1).Read("Pane 0", pane));
        kept.push_back(pane);
    }
    EXPECT_GT(kept[0], 10);
    EXPECT_EQ(kept[1], 300);
    EXPECT_EQ(kept[2], 300);
    EXPECT_EQ(kept[3], 300);
    DeleteProductSettingsKey("Tamsora", 2, 1);
}
