/*
 * Drives the document's system launcher with scripted wizards and checks what reaches the items,
 * the id counters, the view hints and the alternate-datum switch. A test queues a WizardPlan,
 * calls EditSystem or EditOwningSystem, and compares the items and the recorded hints with the
 * expected result. Hint order matters as much as content, because a view may delete items while
 * handling a hint and so shift the index of the system being edited. An empty plan queue makes the
 * wizard cancel.
 */
#include <gtest/gtest.h>

#include <map>
#include <span>

#include "database/codecs/ObservationRecords.h"
#include "document/tests/SystemEditorsScript.h"

using namespace sysscript;

namespace {

using Hints = std::vector<std::pair<int, int>>;

using Zel::Codecs::ObservationDefinitionRecord;

// An observation record (block 65) of the owning system, with its name.
sItemData Observation(std::int32_t observationId, std::int32_t systemId, const std::string& systemName)
{
    // The id goes into word 1; the remaining fields are filled by decoding the record, changing it
    // and encoding it back.
    sItemData item = BlockItem(typeObservation, ObservationDefinitionRecord::kId, 200, {0, observationId});
    // The span views the item's own block, so WriteTo changes the item in place. Its length must
    // match the 200 bytes allocated above.
    const std::span<std::uint8_t> bytes(GetItemRecordBlock(item, ObservationDefinitionRecord::kId, 1), 200);
    auto r = ObservationDefinitionRecord::Read(bytes);
    r.systemId = systemId;
    r.systemName = systemName;
    r.WriteTo(bytes);
    return item;
}

std::string ObservationSystemName(const sItemData& item)
{
    return ObservationDefinitionRecord::Read({GetItemRecordBlock(item, ObservationDefinitionRecord::kId, 1), 200})
        .systemName;
}

using SystemLauncherTest = SystemDocTest;

TEST_F(SystemLauncherTest, RefusesModesOtherThanNewAndEditAndIndexesOutsideTheItems)
{
    const int system = Add(SystemItem(12, 1, 120001, 3, "Nav"));
    // Modes 1 and 3 are the ones accepted elsewhere in these tests; the others return -1 before a
    // wizard is created.
    for (const int mode : {0, 2, 4, 5, 6})
        EXPECT_EQ(doc->EditSystem(mode, system, -1), -1) << "mode " << mode;
    EXPECT_THROW(doc->EditSystem(3, -1, -1), std::invalid_argument);
    // With one item stored, index 1 is the first one past the end.
    EXPECT_THROW(doc->EditSystem(3, 1, -1), std::invalid_argument);
    EXPECT_TRUE(editorsScript->runs.empty());
    EXPECT_TRUE(hints.empty());
    EXPECT_FALSE(doc->IsModified());
}

TEST_F(SystemLauncherTest, NewSystemIsAppendedWithItsItemsCountersAndHints)
{
    // The counter record takes index 0, so the new system is expected at index 1.
    AddCounters({10, 20, 30, 40, 50});
    WizardPlan plan;
    plan.edit = [](sItemData& r) {
        r.sys.SetSystemType(5);
        r.sys.SetSystemId(41);
        r.sys.SetName("Gyro");
    };
    // The wizard steps its own copy of the counters to 11, 21, 32, 41 and 51; the document takes
    // over only the last three.
    plan.counterSteps = {1, 1, 2, 1, 1};
    plan.additional = {Observation(31, 41, "Gyro"), Observation(32, 41, "Gyro")};
    editorsScript->plans.push_back(plan);

    const int index = doc->EditSystem(1, -1, 7);

    ASSERT_EQ(index, 1);
    ASSERT_EQ(editorsScript->runs.size(), 1u);
    EXPECT_EQ(editorsScript->runs[0].mode, 1);
    EXPECT_EQ(editorsScript->runs[0].index, -1);
    EXPECT_EQ(editorsScript->runs[0].objectId, 7);
    // No model for a new system was handed over beforehand, so the wizard finds none to take.
    EXPECT_FALSE(editorsScript->runs[0].hasModel);
    ASSERT_EQ(doc->items.size(), 4u);
    EXPECT_EQ(SystemAt(1).SystemId(), 41);
    EXPECT_EQ(doc->items[2].type, typeObservation);
    EXPECT_EQ(doc->items[3].type, typeObservation);
    // Words 0 and 1 (objects, nodes) stay; 2 to 4 come from the wizard.
    EXPECT_EQ(Counter(0), 10);
    EXPECT_EQ(Counter(1), 20);
    EXPECT_EQ(Counter(2), 32);
    EXPECT_EQ(Counter(3), 41);
    EXPECT_EQ(Counter(4), 51);
    EXPECT_TRUE(doc->IsModified());
    // The system is announced before its observations, and the selection comes last, when the
    // items it refers to are in place.
    EXPECT_EQ(hints, (Hints{{hintInsertItem, 1}, {hintInsertItem, 2}, {hintInsertItem, 3}, {hintSelectItem, 1}}));
    EXPECT_EQ(doc->systemRelations.related.size(), 0u);
}

TEST_F(SystemLauncherTest, CancelChangesNothingButSelectsNone)
{
    AddCounters({10, 20, 30, 40, 50});
    const int system = Add(SystemItem(12, 1, 120001, 3, "Nav"));
    for (const int mode : {1, 3}) {
        hints.clear();
        WizardPlan plan;
        plan.finish = false;
        // The scripted wizard steps its counters even when cancelled, so unchanged counter words
        // show that the launcher discards them.
        plan.counterSteps = {1, 1, 1, 1, 1};
        editorsScript->plans.push_back(plan);
        EXPECT_EQ(doc->EditSystem(mode, mode == 1 ? -1 : system, -1), -1);
        // A cancelled run still sends one selection hint, with -1 for no item.
        EXPECT_EQ(hints, (Hints{{hintSelectItem, -1}}));
    }
    EXPECT_EQ(editorsScript->runs.size(), 2u);
    EXPECT_EQ(doc->items.size(), 2u);
    for (int word = 0; word < 5; ++word)
        EXPECT_EQ(Counter(word), 10 * (word + 1));
    EXPECT_FALSE(doc->IsModified());
}

TEST_F(SystemLauncherTest, EditReplacesTheSystemAndRenamesItsNewObservations)
{
    AddCounters({1, 2, 3, 4, 5});
    sItemData old = SystemItem(12, 9, 120001, 3, "Nav");
    // These two fields tie the item to the tree. The plan below overwrites them in the wizard's
    // copy, and the launcher must put the stored values back.
    old.treeItem = 77;
    old.parent = 0;
    const int system = Add(old);
    // This has 35 characters. The system keeps them all, while an observation record holds the
    // first 30, "Positioning system with a long".
    const std::string longName = "Positioning system with a long name";
    WizardPlan plan;
    plan.edit = [&](sItemData& r) {
        r.treeItem = 0;
        r.parent = -1;
        r.sys.SetName(longName);
    };
    // They arrive with the old name "Nav", so the new name found in them later must come from the
    // launcher.
    plan.additional = {Observation(5, 9, "Nav"), Observation(6, 9, "Nav")};
    editorsScript->plans.push_back(plan);

    EXPECT_EQ(doc->EditSystem(3, system, 4), system);

    ASSERT_EQ(editorsScript->runs.size(), 1u);
    EXPECT_EQ(editorsScript->runs[0].index, system);
    const sItemData& edited = doc->items[static_cast<std::size_t>(system)];
    EXPECT_EQ(edited.sys.Name(), longName);
    EXPECT_EQ(edited.treeItem, 77);
    EXPECT_EQ(edited.parent, 0);
    ASSERT_EQ(doc->items.size(), 4u);
    EXPECT_EQ(ObservationSystemName(doc->items[2]), longName.substr(0, 30));
    EXPECT_EQ(ObservationSystemName(doc->items[3]), longName.substr(0, 30));
    // The subtree is deleted before the new observations are inserted; in the other order, a view
    // that removes the system's observations would take the new ones too.
    EXPECT_EQ(hints, (Hints{{hintRefreshItem, 1},
                            {hintDeleteSubtree, 1},
                            {hintInsertItem, 2},
                            {hintInsertItem, 3},
                            {hintSelectItem, 1}}));
}

// The tree deletes the edited system's old observations from the items; one stored before the
// system moves it up, and the system is still the item selected and returned, not the one after it.
TEST_F(SystemLauncherTest, EditSelectsTheSystemAfterItsOldObservationsWentAway)
{
    AddCounters({1, 2, 3, 4, 5});
    Add(Observation(4, 9, "Gyro"));
    // The system is stored at index 2, behind the counters and its old observation, with "MRU" at
    // 3. Once the observation is gone they move to 1 and 2, so a stale index would pick "MRU".
    const int system = Add(SystemItem(5, 9, 50001, 3, "Gyro"));
    Add(SystemItem(5, 10, 50001, 4, "MRU"));
    // Replaces the fixture's callback, so it has to record the hints itself before acting as the
    // tree.
    doc->onUpdateViews = [this](int hint, int index) {
        hints.emplace_back(hint, index);
        if (hint != hintDeleteSubtree)
            return;
        // The id is copied out first, because erasing moves the items and the index may then name
        // another one.
        const std::int32_t id = doc->items[static_cast<std::size_t>(index)].sys.SystemId();
        std::erase_if(doc->items, [id](const sItemData& it) {
            return it.type == typeObservation &&
                   ObservationDefinitionRecord::Read({GetItemRecordBlock(it, ObservationDefinitionRecord::kId, 1), 200})
                           .systemId == id;
        });
    };
    WizardPlan plan;
    plan.additional = {Observation(6, 9, "Gyro")};
    editorsScript->plans.push_back(plan);

    const int edited = doc->EditSystem(3, system, 4);

    // One observation left and one was added, so the count is again 4: counters, "Gyro", "MRU" and
    // the new observation.
    ASSERT_EQ(doc->items.size(), 4u);
    EXPECT_EQ(doc->items[1].sys.Name(), "Gyro");
    EXPECT_EQ(edited, 1);
    EXPECT_EQ(hints.back(), (std::pair{static_cast<int>(hintSelectItem), 1}));
}

// An edit appends the system's new observations after every stored item, whether its old
// ones stood before or after it; the system's index follows the items the tree took out.
TEST_F(SystemLauncherTest, EditAppendsTheNewObservations)
{
    for (const bool observationsFirst : {true, false}) {
        SCOPED_TRACE(observationsFirst ? "observations before the system" : "observations after it");
        // Both passes use the same document, and leftovers would shift the indexes computed below.
        doc->items.clear();
        hints.clear();
        AddCounters({1, 2, 3, 4, 5});
        // With the counters at 0, two observations in front put the system at 3; otherwise it
        // directly follows the counters at 1.
        const int system = observationsFirst ? 3 : 1;
        auto old = [&](std::int32_t id) {
            sItemData item = Observation(id, 9, "Gyro");
            // The parent is the system's index at the time of the edit, set even before the system
            // is added. The callback below finds the old observations by it.
            item.parent = system;
            return item;
        };
        if (observationsFirst) {
            Add(old(4));
            Add(old(5));
        }
        Add(SystemItem(5, 9, 50001, 3, "Gyro"));
        if (!observationsFirst) {
            Add(old(4));
            Add(old(5));
        }
        // Belongs to another system and must survive. It also shows that new observations go
        // behind it, not directly behind the edited system.
        Add(Observation(7, 10, "TG"));
        doc->onUpdateViews = [this](int hint, int index) {
            hints.emplace_back(hint, index);
            if (hint != hintDeleteSubtree)
                return;
            std::erase_if(doc->items, [index](const sItemData& it) { return it.parent == index; });
        };
        WizardPlan plan;
        plan.additional = {Observation(8, 9, "Gyro"), Observation(9, 9, "Gyro")};
        editorsScript->plans.push_back(plan);

        const int edited = doc->EditSystem(3, system, -1);

        ASSERT_EQ(doc->items.size(), 5u);
        // Both layouts end alike: counters 0, system 1, the foreign observation 2 and the new ones
        // at 3 and 4. In the first pass the system moved from 3 to 1.
        ASSERT_EQ(edited, 1);
        EXPECT_EQ(doc->items[static_cast<std::size_t>(edited)].sys.Name(), "Gyro");
        std::vector<std::int32_t> ids;
        for (const sItemData& item : doc->items)
            if (item.type == typeObservation)
                ids.push_back(ObservationDefinitionRecord::ReadId(
                    {GetItemRecordBlock(item, ObservationDefinitionRecord::kId, 1), 200}));
        // The old ids 4 and 5 are gone, the survivor 7 stays first, and 8 and 9 follow in the
        // wizard's order.
        EXPECT_EQ(ids, (std::vector<std::int32_t>{7, 8, 9}));
        EXPECT_EQ(hints.back(), (std::pair{static_cast<int>(hintSelectItem), edited}));
    }
}

TEST_F(SystemLauncherTest, SatelliteNavigationSystemSwitchesTheChartDatumToTheAlternateDatum)
{
    EXPECT_FALSE(doc->useAlternateDatum);
    WizardPlan gnss;
    gnss.edit = [](sItemData& r) {
        // Type 11 is what turns the switch on here; changing the same system to type 5 later turns
        // it off.
        r.sys.SetSystemType(11);
        r.sys.SetSystemId(3);
    };
    editorsScript->plans.push_back(gnss);
    const int index = doc->EditSystem(1, -1, -1);
    ASSERT_NE(index, -1);
    EXPECT_TRUE(doc->useAlternateDatum);

    // Cancel leaves the switch; a finished edit that removes the last one clears it.
    editorsScript->plans.push_back(Cancelled());
    doc->EditSystem(3, index, -1);
    EXPECT_TRUE(doc->useAlternateDatum);
    WizardPlan gyro;
    gyro.edit = [](sItemData& r) { r.sys.SetSystemType(5); };
    editorsScript->plans.push_back(gyro);
    doc->EditSystem(3, index, -1);
    EXPECT_FALSE(doc->useAlternateDatum);
    // Two entries for three launcher calls: the cancelled edit did not call the geodesy service.
    EXPECT_EQ(geodesy->alternateDatum, (std::vector<bool>{true, false}));
}

TEST_F(SystemLauncherTest, OwningSystemIsTheFirstSystemAmongTheAncestors)
{
    // Uses typeObjectSystem instead of typeSystem, so the search has to accept that item type as a
    // system too.
    const int system = Add(SystemItem(12, 1, 120001, 3, "Nav", typeObjectSystem));
    const int parent = Add(sItemData{});  // a grouping node below the system
    const int observation = Add(BlockItem(typeObservation, 65, 200, {0, 1}));
    const int loose = Add(BlockItem(typeObservation, 65, 200, {0, 2}));
    // Maps a child to its parent, with -1 at a root. The observation reaches the system only
    // through the grouping node, and the loose one has no ancestor at all.
    const std::map<int, int> tree{{observation, parent}, {parent, system}, {system, -1}, {loose, -1}};
    auto parentOf = [&](int i) { return tree.count(i) ? tree.at(i) : -1; };

    // No plan is queued, so the wizard cancels; the recorded run is enough to show which system
    // was opened.
    doc->EditOwningSystem(3, observation, parentOf);
    ASSERT_EQ(editorsScript->runs.size(), 1u);
    EXPECT_EQ(editorsScript->runs[0].mode, 3);
    EXPECT_EQ(editorsScript->runs[0].index, system);
    EXPECT_EQ(editorsScript->runs[0].objectId, -1);

    // Neither call may add a run: the first finds no system above the item, and the second uses a
    // mode that is not accepted.
    doc->EditOwningSystem(3, loose, parentOf);
    doc->EditOwningSystem(5, observation, parentOf);
    // A parent chain that loops ends without opening anything.
    doc->EditOwningSystem(3, observation, [&](int i) { return i == observation ? parent : observation; });
    EXPECT_EQ(editorsScript->runs.size(), 1u);
}

}  // namespace
