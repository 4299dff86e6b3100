// From "shown" to "stored" on the fixed-node sheet in both coordinate forms and on the motion
// sensor's offsets in every unit its lists offer, in metres and in US survey feet: after save and
// reopen each value is in the pane (with the unit shown beside its field), the report and the
// window opened again.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>

#include <cstdio>
#include <string>
#include <vector>

#include "app/gui/tests/ProgramWalk.h"
#include "app/gui/tests/sweep/StoredValues.h"
#include "app/gui/tests/sweep/SweepFixture.h"
#include "views/core/ReportWriter.h"
#include "views/core/TemplateReport.h"

using namespace Zel::TestWalk;
using Zel::Sweep::StoredValues;

namespace {

// An angle of the geographic fields' own layout (degrees;minutes;seconds and hemisphere),
// distinct for each serial number.
QString AngleOf(QLineEdit& field, int serial)
{
    const QString name = field.objectName();
    if (name != "latitude" && name != "longitude")
        return {};
    return QStringLiteral("%1;%2;%3.%4%5")
        .arg(name == "latitude" ? 52 : 4)
        .arg(serial % 60, 2, 10, QChar('0'))
        .arg(serial % 60, 2, 10, QChar('0'))
        .arg(serial, 4, 10, QChar('0'))
        .arg(name == "latitude" ? "N" : "E");
}

// The motion sensor's rotation and heave units, as its lists name them.
struct MotionUnits {
    const char* name;
    const char* rotation;
    const char* heave;
};
const MotionUnits kMotionUnits[] = {
    {"Motion Deg", "Degrees", "Meters"},
    {"Motion Gon", "Grads", "Feet"},
    {"Motion Rad", "Radians", "Survey Unit"},
};

}  // namespace

class SweepStoredDialogs : public Sweep, public ::testing::WithParamInterface<const char*> {};

TEST_P(SweepStoredDialogs, WhatTheFixedNodeAndMotionSensorPagesTakeIsWhatTheTemplateKeeps)
{
    Zel::TestSupport::HangGuard guard("the dialogs' stored values", kSweepLimit);
    Zel::App::TamsoraApp app;
    StartInUnit(app, GetParam());
    ASSERT_FALSE(HasFatalFailure());
    StoredValues stored(*sweepPrompt);
    stored.valueOf = [](QLineEdit& field, int serial) {
        if (QString angle = AngleOf(field, serial); !angle.isEmpty())
            return angle;
        // The offsets of a motion sensor within their limits in every unit.
        if (field.objectName() == "rollOffset" || field.objectName() == "pitchOffset" ||
            field.objectName() == "heaveOffset")
            return QStringLiteral("0.%1").arg(serial, 3, 10, QChar('0'));
        return QString();
    };
    stored.unitsInPane = true;
    std::vector<StoredWalk> walks;

    // Fixed nodes by File > New > Fixed Node, in geographic and in grid coordinates.
    for (const bool grid : {false, true}) {
        const std::string name = grid ? "Fix Grid" : "Fix Geo";
        walks.push_back({name, [&, grid, name](const StoredHooks& hooks) {
                             ScriptedSheetRun run([&](SheetHarness& h) {
                                 Type(h.control<QLineEdit>("name"), QString::fromStdString(name));
                                 if (grid)
                                     QTest::mouseClick(h.control<QRadioButton>("grid"), Qt::LeftButton);
                                 hooks.first(*h.page());
                                 bool done = h.finish();
                                 while (!done && !h.closed() && hooks.second(*h.page()))
                                     done = h.finish();
                                 EXPECT_TRUE(done) << sweepPrompt->Since(0);
                                 if (!done)
                                     h.cancel();
                             });
                             EXPECT_TRUE(Menu(app, cmdNewFixedNode));
                             EXPECT_TRUE(run.ran());
                         },
                         {}});
    }

    // Motion sensors whose offsets are typed in each unit their lists offer.
    int port = 0;
    for (const MotionUnits& units : kMotionUnits) {
        const SensorStep motion{units.name, {3}, {}, port++, "9600", "", "", {}};
        walks.push_back({units.name, [&, motion, units](const StoredHooks& hooks) {
                             const auto [onPage, onRefused] = SheetHooks(hooks);
                             AddSystem(
                                 app, motion,
                                 [&, onPage = onPage](SheetHarness& h) {
                                     if (auto* rotation = Usable<QComboBox>(h, "rotationUnit")) {
                                         EXPECT_TRUE(Pick(rotation, units.rotation));
                                     }
                                     if (auto* heave = Usable<QComboBox>(h, "heaveUnit")) {
                                         EXPECT_TRUE(Pick(heave, units.heave));
                                     }
                                     onPage(h);
                                 },
                                 onRefused);
                         },
                         {}});
    }

    CreateStored(app, stored, walks);
    ASSERT_FALSE(HasFatalFailure());
    SaveReopenAndCheck(app, stored, walks, "stored-dialogs.db");
    Finish(app);
}

INSTANTIATE_TEST_SUITE_P(Units, SweepStoredDialogs, ::testing::Values("Metres", "US Survey Feet"), UnitTestName);
