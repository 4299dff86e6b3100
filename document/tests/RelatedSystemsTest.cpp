/*
 * Checks how systems that share a program and a port are treated as related when one of them is
 * added or edited. Scripted wizards (`plans`) and answers to the offer of further systems
 * (`choices`) drive `EditSystem` and `EditRelatedSystem`, and the script records each wizard run
 * and offer for the checks. Adding a system leads to an offer of families still missing on its
 * port, and the chosen one opens the next wizard. Editing one passes certain changes on to its
 * related systems, after a question or with a warning. The list of related systems is temporary
 * and must be empty again after these operations.
 */
#include <gtest/gtest.h>

#include "document/tests/SystemEditorsScript.h"

using namespace sysscript;

namespace {

// A positioning system and a motion sensor that share one program and port,
// and a motion sensor of the same program on another port.
class RelatedSystemsTest : public SystemDocTest {
protected:
    // The three systems take indexes 0 to 2, so the first one a test adds is expected at index 3.
    // Nav and Motion share port 3; the third differs from Motion in its port, which is enough to
    // make it unrelated.
    void SetUp() override
    {
        SystemDocTest::SetUp();
        nav = Add(SystemItem(12, 1, 120001, 3, "Nav"));
        motion = Add(SystemItem(3, 2, 30001, 3, "Motion"));
        other = Add(SystemItem(3, 3, 30001, 4, "Other port"));
    }
    // Edits the positioning system with `change`; returns what the related ones hold afterwards.
    void EditNav(std::function<void(sSysEntry&)> change)
    {
        // The plan keeps its own copy of `change` and applies it to the wizard's system. No
        // changes reach the related systems before `EditSystem` has taken the result.
        WizardPlan plan;
        plan.edit = [change](sItemData& r) { change(r.sys); };
        editorsScript->plans.push_back(plan);
        ASSERT_EQ(doc->EditSystem(3, nav, -1), nav);
    }

    int nav = 0, motion = 0, other = 0;
};

TEST_F(RelatedSystemsTest, NewSystemOffersAddableRelatedSystemsOneAfterTheOther)
{
    // Port 7 is used by none of the fixture's systems, so nothing there is related yet and both
    // other families can be offered.
    WizardPlan first;
    first.edit = [](sItemData& r) {
        r.sys.SetSystemType(12);
        r.sys.SetDriverId(120001);
        r.sys.SetSystemId(10);
        r.sys.SetPort(7);
    };
    first.objectId = 4;
    WizardPlan second;  // keeps the model it was given
    second.edit = [](sItemData& r) {
        r.sys.SetSystemId(11);
        r.sys.SetPort(7);
    };
    // Two wizards finish and the third is cancelled, while the choices 3 and 18 answer the two
    // offers in turn.
    editorsScript->plans = {first, second, Cancelled()};
    editorsScript->choices = {3, 18};

    // The result is the index of the system first added, not of the last one in the chain.
    EXPECT_EQ(doc->EditSystem(1, -1, -1), 3);

    // The first offer: both families the program decodes on port 7, sorted by text.
    ASSERT_EQ(editorsScript->offers.size(), 2u);
    EXPECT_EQ(editorsScript->offers[0],
              (std::vector<std::string>{"Pitch Roll Heave Sensor", "Time Synchronization System"}));
    // The values run parallel to the texts, so a choice is made by system type: 3 for the first
    // text, 18 for the second.
    EXPECT_EQ(editorsScript->offeredValues[0], (std::vector<std::int32_t>{3, 18}));
    // The second: only what the motion sensor's program still can add.
    EXPECT_EQ(editorsScript->offeredValues[1], (std::vector<std::int32_t>{18}));

    // Each chosen system opens a wizard for a new system on the first wizard's object,
    // preset with the chosen type and its driver; the third is cancelled and ends the chain.
    ASSERT_EQ(editorsScript->runs.size(), 3u);
    EXPECT_EQ(editorsScript->runs[1].mode, 1);
    // The object 4 chosen in the first wizard is carried over to the next one.
    EXPECT_EQ(editorsScript->runs[1].objectId, 4);
    EXPECT_EQ(editorsScript->runs[1].model.SystemType(), 3);
    EXPECT_EQ(editorsScript->runs[1].model.DriverId(), 30001);
    EXPECT_EQ(editorsScript->runs[2].model.SystemType(), 18);
    EXPECT_EQ(editorsScript->runs[2].model.DriverId(), 180001);
    // Three systems from the fixture plus two finished wizards; the cancelled one leaves no item.
    ASSERT_EQ(doc->items.size(), 5u);
    EXPECT_EQ(SystemAt(4).SystemType(), 3);
    EXPECT_EQ(SystemAt(4).DriverId(), 30001);
    // The pending choice and the related list must both be cleared, even though the chain ended in
    // a cancel.
    EXPECT_EQ(doc->relatedChoice.pending, 0);
    EXPECT_TRUE(doc->systemRelations.related.empty());
}

TEST_F(RelatedSystemsTest, ClosingTheOfferAddsNothing)
{
    WizardPlan plan;
    plan.edit = [](sItemData& r) {
        r.sys.SetDriverId(30001);
        r.sys.SetSystemId(10);
        r.sys.SetPort(3);
    };
    // No choice is scripted, which closes the offer without a pick. The system already added
    // stays, so the count goes from 3 to 4.
    editorsScript->plans.push_back(plan);
    EXPECT_EQ(doc->EditSystem(1, -1, -1), 3);
    // Port 3 already has the positioning system; only time synchronisation is left.
    ASSERT_EQ(editorsScript->offers.size(), 1u);
    EXPECT_EQ(editorsScript->offeredValues[0], (std::vector<std::int32_t>{18}));
    EXPECT_EQ(editorsScript->runs.size(), 1u);
    EXPECT_EQ(doc->items.size(), 4u);
}

TEST_F(RelatedSystemsTest, AddRelatedSystemPresetsTheChosenAddableSystem)
{
    // In mode 1 the position counts through the systems that can still be added, not through those
    // already present.
    EXPECT_EQ(doc->EditRelatedSystem(1, nav, 0, 6), -1);  // the wizard is cancelled
    ASSERT_EQ(editorsScript->runs.size(), 1u);
    EXPECT_EQ(editorsScript->runs[0].mode, 1);
    EXPECT_EQ(editorsScript->runs[0].index, -1);
    EXPECT_EQ(editorsScript->runs[0].objectId, 6);
    ASSERT_TRUE(editorsScript->runs[0].hasModel);
    EXPECT_EQ(editorsScript->runs[0].model.SystemType(), 18);  // the motion family is there already
    EXPECT_EQ(editorsScript->runs[0].model.DriverId(), 180001);
    EXPECT_TRUE(doc->systemRelations.related.empty());

    // On port 4 both other families are addable; the second becomes the model.
    EXPECT_EQ(doc->EditRelatedSystem(1, other, 1, -1), -1);
    // Position 1 gives the driver 180001 and position 0, tried next, gives 120001, so the order of
    // the addable list matters to callers.
    ASSERT_EQ(editorsScript->runs.size(), 2u);
    EXPECT_EQ(editorsScript->runs[1].model.DriverId(), 180001);
    EXPECT_EQ(doc->EditRelatedSystem(1, other, 0, -1), -1);
    EXPECT_EQ(editorsScript->runs[2].model.DriverId(), 120001);
}

TEST_F(RelatedSystemsTest, EditRelatedSystemOpensTheExistingRelatedSystem)
{
    // An untouched plan finishes the wizard without changing anything, so the call returns the
    // related system's index rather than -1.
    editorsScript->plans.push_back(WizardPlan{});
    EXPECT_EQ(doc->EditRelatedSystem(3, nav, 0, 6), motion);
    ASSERT_EQ(editorsScript->runs.size(), 1u);
    EXPECT_EQ(editorsScript->runs[0].mode, 3);
    EXPECT_EQ(editorsScript->runs[0].index, motion);
    // The object 6 in the call is not handed on when an existing system is edited, and no preset
    // model is either; both serve new systems.
    EXPECT_EQ(editorsScript->runs[0].objectId, -1);
    EXPECT_FALSE(editorsScript->runs[0].hasModel);
}

TEST_F(RelatedSystemsTest, PositionsAndIndexesWithoutARelatedSystemOpenNothing)
{
    struct Case {
        int mode, index, position;
    };
    // Nav has one related system and one addable family, so position 1 is already past the end in
    // both modes. `other` is alone on port 4, index 3 lies behind the last item, and modes 5 and 0
    // are neither add nor edit.
    for (const Case c : {Case{3, nav, 1}, Case{3, nav, 2}, Case{3, nav, -1}, Case{1, nav, 1}, Case{3, other, 0},
                         Case{3, -1, 0}, Case{1, 3, 0}, Case{5, nav, 0}, Case{0, nav, 0}}) {
        EXPECT_EQ(doc->EditRelatedSystem(c.mode, c.index, c.position, -1), -1)
            << c.mode << " " << c.index << " " << c.position;
        // The related list must be emptied on these early exits too, or the next call would start
        // with leftovers.
        EXPECT_TRUE(doc->systemRelations.related.empty());
    }
    EXPECT_TRUE(editorsScript->runs.empty());
}

TEST_F(RelatedSystemsTest, ChangesThatAreNotPassedOnAskNothing)
{
    const sSysEntry navBefore = SystemAt(nav), before = SystemAt(motion);
    // A rename is not passed on. Nor is a new port or update rate when the driver, the system type
    // or a system key changes in the same edit.
    const std::function<void(sSysEntry&)> changes[] = {
        [](sSysEntry& s) { s.SetName("Renamed"); },
        [](sSysEntry& s) {
            s.SetDriverId(120002);
            s.SetPort(9);
        },
        [](sSysEntry& s) {
            s.SetSystemType(10);
            s.SetPort(9);
        },
        [](sSysEntry& s) {
            s.SetSystemKey(0, 5);
            s.SetInt32(sSysEntry::OffUpdateRate, 0x40000000);
        },
    };
    for (const auto& change : changes) {
        // Each change starts from the original Nav; otherwise the port 9 of one case would already
        // separate it from Motion in the next.
        doc->items[static_cast<std::size_t>(nav)].sys = navBefore;
        EditNav(change);
    }
    EXPECT_TRUE(prompt->Questions().empty());
    EXPECT_EQ(SystemAt(motion), before);
}

TEST_F(RelatedSystemsTest, PortChangeAsksWithThePortLabelAndCopiesTheIoParametersOnYes)
{
    // After a no, Nav itself keeps port 5 and Motion stays on 3.
    prompt->Push(Zel::IDNO);
    EditNav([](sSysEntry& s) { s.SetPort(5); });
    EXPECT_EQ(SystemAt(motion).Port(), 3);

    // Puts Nav back on Motion's port, since the two are related only while they share it.
    doc->items[static_cast<std::size_t>(nav)].sys.SetPort(3);
    prompt->Push(Zel::IDYES);
    EditNav([](sSysEntry& s) {
        s.SetPort(5);
        s.SetInt32(sSysEntry::OffIoParams, 9600);
        s.SetInt32(sSysEntry::OffLatency, 0x3f800000);  // 1.0 is not asked about
    });
    ASSERT_EQ(prompt->Questions().size(), 2u);
    // Index 1, because the declined edit above asked the first question.
    const Zel::ScriptedPrompt::Question q = prompt->Questions()[1];
    EXPECT_EQ(q.text, "Modifications [Port Number] were made to the system.\n\nDo you want to apply the changes to the "
                      "related systems?\n\nRelated systems are:\nMotion [Motion]\n");
    EXPECT_EQ(q.style, Zel::MB_YESNO | Zel::MB_ICONQUESTION);
    // One yes carries over the port, the I/O parameter and the latency together, though the text
    // names the port number alone.
    EXPECT_EQ(SystemAt(motion).Port(), 5);
    EXPECT_EQ(SystemAt(motion).IoParam(0), 9600);
    EXPECT_EQ(SystemAt(motion).Latency(), 1.0f);
    EXPECT_EQ(SystemAt(other).Port(), 4);
    EXPECT_EQ(SystemAt(motion).Name(), "Motion");
}

TEST_F(RelatedSystemsTest, OtherChangesAreAnnouncedAndPassedOn)
{
    struct Case {
        std::function<void(sSysEntry&)> change;
        std::string label;
        unsigned style;
        bool answerNo;  // only a question can be declined
        bool passedOn;
    };
    // Floats are written as bit patterns: 0x40000000 is 2.0 and 0x3f000000 is 0.5.
    auto rateAndLatency = [](sSysEntry& s) {
        s.SetInt32(sSysEntry::OffUpdateRate, 0x40000000);
        s.SetInt32(sSysEntry::OffLatency, 0x3f000000);
    };
    // Offset plus 4 is the second I/O parameter. The label lists I/O parameters first although the
    // time tag is set first here, so its order doesn't follow the edits.
    auto timeTagAndIo = [](sSysEntry& s) {
        s.SetObservationTime(2);
        s.SetInt32(sSysEntry::OffIoParams + 4, 8);
    };
    auto filter = [](sSysEntry& s) { s.bytes[sSysEntry::OffFilterSourceIp] = 1; };
    auto word173 = [](sSysEntry& s) { s.SetDataOutput(4); };
    // With an OK button alone there is nothing to decline: the first case scripts a no and the
    // change is still passed on.
    const unsigned warning = Zel::MB_OK | Zel::MB_ICONWARNING;
    const unsigned question = Zel::MB_YESNO | Zel::MB_ICONQUESTION;
    const Case cases[] = {
        {rateAndLatency, "Update Rate, Latency", warning, true, true},
        {timeTagAndIo, "I/O Parameters, 3rd Party Time tag", warning, false, true},
        {filter, "Filter on source IP", question, true, false},
        {filter, "Filter on source IP", question, false, true},
        {word173, "", warning, false, true},
    };
    const sSysEntry navBefore = SystemAt(nav), motionBefore = SystemAt(motion);
    for (const Case& c : cases) {
        // Both systems are restored, because a value passed on in one case would otherwise blur
        // the comparison in the next.
        doc->items[static_cast<std::size_t>(nav)].sys = navBefore;
        doc->items[static_cast<std::size_t>(motion)].sys = motionBefore;
        prompt->Clear();
        prompt->Push(c.answerNo ? Zel::IDNO : Zel::IDYES);
        EditNav(c.change);
        ASSERT_EQ(prompt->Questions().size(), 1u) << c.label;
        const std::string text = prompt->Questions()[0].text;
        // Compares up to the first closing bracket, which is the label part; a change without a
        // label leaves the brackets empty.
        EXPECT_EQ(text.substr(0, text.find(']') + 1), "Modifications [" + c.label + "]");
        EXPECT_EQ(prompt->Questions()[0].style, c.style) << c.label;
        // The expected entry is Motion's earlier state with the same change applied, so comparing
        // whole entries also shows that nothing else of Nav was copied.
        sSysEntry expected = motionBefore;
        if (c.passedOn)
            c.change(expected);
        EXPECT_TRUE(SystemAt(motion) == expected) << c.label;
        EXPECT_EQ(SystemAt(motion).Name(), "Motion");
    }
}

}  // namespace
