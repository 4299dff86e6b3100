/*
 * Checks how the items of a driver definition file become observations of a system. A table test
 * covers the mapping from item kind, system type and item number to an observation type. The
 * fixture tests write an ini file into a temporary data folder, build a sheet model whose system
 * names that file, and call AddObservationsFromDriverDefinition. They then compare the return
 * value, the questions recorded by the scripted prompt, the raw bytes of the new items and the
 * observation counter. The environment and the prompt have to be in place before a model is used.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "database/codesets/ObservationTypes.h"
#include "foundation/bytes/LittleEndian.h"
#include "document/TamsoraDoc.h"
#include "platform/Prompt.h"
#include "platform/tests/TestFolder.h"
#include "system-editors/sheet/QtSystemEditors.h"
#include "system-editors/sheet/SystemPages.h"
#include "system-editors/sheet/SystemWizSheet.h"
#include "system-editors/core/SystemSheetModel.h"

using namespace Zel::SystemEditors;

namespace {

// One row of the mapping table: the first three fields are the arguments, in call order, and the
// last is the expected result.
struct MappingCase {
    std::int32_t kind;
    std::int32_t systemType;
    std::int32_t number;
    // 0 means that the item yields no observation.
    std::int32_t observationType;
};

TEST(ObservationTypeForDefinitionItem, EveryKindAndSystemType)
{
    // Position matters only for some system types, and those rows include a number past the known
    // positions to pin the fallback: for system type 30, item 5 gives 8 just as item 1 does. The
    // last group probes gaps and edges, such as 103 right after the mapped kinds 100 to 102, and a
    // negative kind.
    const MappingCase cases[] = {
        // Plain values by system type.
        {10, 10, 1, 1},
        {10, 22, 1, 59},
        {10, 24, 5, 97},
        {10, 31, 1, 51},
        {10, 36, 1, 82},
        {10, 23, 1, 61},
        {10, 12, 1, 61},
        // Speed log: by position.
        {10, 30, 1, 8},
        {10, 30, 2, 56},
        {10, 30, 3, 77},
        {10, 30, 4, 11},
        {10, 30, 5, 8},
        // Rotation angle sensor: by position.
        {10, 40, 1, 92},
        {10, 40, 2, 93},
        {10, 40, 3, 94},
        {10, 40, 4, 92},
        // Acceleration velocity sensor: by position.
        {10, 42, 1, 99},
        {10, 42, 2, 100},
        {10, 42, 5, 103},
        {10, 42, 9, 107},
        {10, 42, 10, 95},
        {10, 42, 11, 108},
        {10, 42, 12, 109},
        {10, 42, 13, 77},
        {10, 42, 14, 99},
        // Other kinds, whatever the system type and position.
        {12, 10, 3, 59},
        {13, 22, 1, 51},
        {14, 24, 1, 52},
        {16, 36, 1, 82},
        {17, 23, 1, 88},
        {18, 23, 2, 81},
        {19, 30, 1, 91},
        {100, 40, 3, 92},
        {101, 40, 1, 93},
        {102, 40, 1, 94},
        // Kinds without an observation.
        {0, 10, 1, 0},
        {11, 10, 1, 0},
        {15, 10, 1, 0},
        {20, 10, 1, 0},
        {103, 40, 1, 0},
        {-1, 10, 1, 0},
    };
    // EXPECT lets the remaining rows run after a mismatch, so the message has to identify the row.
    for (const MappingCase& c : cases)
        EXPECT_EQ(ObservationTypeForDefinitionItem(c.kind, c.systemType, c.number), c.observationType)
            << "kind " << c.kind << ", system type " << c.systemType << ", item " << c.number;
}

// One [Item n] section of a definition file.
struct DefinitionItem {
    // Goes into the section heading, so the list passed to WriteDefinition may leave gaps.
    int number;
    int systemId;
    const char* field;
    // May be null, in which case the ObsName line is left out; field has no such check and must be
    // set.
    const char* obsName;
    int slot;
};

// Gives each test its own data folder, prompt and document. A model is built on the document, so
// it should not outlive the test body.
class ObservationsFromDefinitionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Zel::SetPrompt(prompt);
        // These tests drive the sheet with the placeholder of the definition page.
        RegisterBuiltSystemPages();
        // Must follow RegisterBuiltSystemPages, so that the empty entry is the last one registered
        // for this page.
        RegisterSystemPage(Zel::Controls::SystemPage::Definition, {});
        Zel::Doc::DocumentHost host;
        host.systemEditors = std::make_shared<QtSystemEditors>();
        doc = std::make_unique<CTamsoraDoc>(host);
        sItemData counters;
        counters.type = typeLastIdentifiers;
        std::array<std::uint8_t, 20> words{};
        // Byte offset 8 is the third 32-bit word, which the model shows as counters.words[2]. It
        // holds the last identifier used, so the first new observation gets 301.
        Zel::le::SetI32(words, 8, 300);  // observations
        AddItemRecordBlock(&counters, 159, words.data(), 20);
        doc->items.push_back(std::move(counters));
        std::filesystem::create_directories(Folder());
    }
    void TearDown() override { Zel::SetPrompt(nullptr); }

    // Lies below the folder that the data member puts in XDG_DATA_HOME; the two paths have to
    // change together.
    std::string Folder() const { return root / "data/ZEL/Velmo/Drivers/Definitions/Input"; }

    // numberOfItems is written as given and not derived from the list, so a file can announce 8
    // items and contain 7.
    void WriteDefinition(const std::string& name, int numberOfItems, std::initializer_list<DefinitionItem> items)
    {
        std::ofstream out(Folder() + "/" + name);
        out << "[General]\nName=Test\n\n[String]\nNumberOfItems=" << numberOfItems << "\n";
        for (const DefinitionItem& item : items) {
            out << "\n[Item " << item.number << "]\nSystemId=" << item.systemId << "\nField=" << item.field
                << "\nSlotNumber=" << item.slot << "\n";
            if (item.obsName)
                out << "ObsName=" << item.obsName << "\n";
        }
    }

    std::unique_ptr<SystemSheetModel> Model(std::int32_t systemType, const std::string& definition)
    {
        auto model = std::make_unique<SystemSheetModel>(1, *doc, -1, -1);
        sSysEntry& sys = model->item.Record().sys;
        sys.SetSystemType(systemType);
        // The record carries the model's own id, which the new observations are later expected to
        // repeat at offset 44.
        sys.SetSystemId(model->systemId);
        sys.SetRawName("A system name longer than thirty characters");
        // The first text of the system holds the definition's file name, without a folder.
        sys.SetText1(definition);
        return model;
    }

    // The span is cut to end right after the value, so the block must hold at least offset + 4
    // bytes.
    static std::int32_t I32(const std::uint8_t* block, std::size_t offset)
    {
        return Zel::le::I32(std::span<const std::uint8_t>(block, offset + 4), offset);
    }
    static std::string Text(const std::uint8_t* block, std::size_t offset, std::size_t capacity)
    {
        return Zel::le::RawText(std::span<const std::uint8_t>(block, offset + capacity), offset, capacity);
    }

    // Members are constructed in this order and destroyed in reverse: root has to come first
    // because both environment values are built from its path.
    Zel::TestSupport::TempFolder root;
    Zel::TestSupport::ScopedEnv data{"XDG_DATA_HOME", root / "data"};
    Zel::TestSupport::ScopedEnv prefix{"ZEL_INSTALL_PREFIX", root / "prefix"};
    std::shared_ptr<Zel::ScriptedPrompt> prompt = std::make_shared<Zel::ScriptedPrompt>();
    std::unique_ptr<CTamsoraDoc> doc;
};

// The item number in the file selects the type, not the count of matching items. Item 3 is the
// second one of system type 30, yet it gets 77 (position 3) and not 56 (position 2). The gap at
// item 7 does not end the reading, as item 8 still gives an observation.
TEST_F(ObservationsFromDefinitionTest, SpeedLogItemsAreTypedByTheirPositionInTheFile)
{
    WriteDefinition("SpeedLog.ini", 8,
                    {
                        {1, 30, "Value", "Water angle of the log", 3},
                        {2, 22, "Value", "Tide of another", 1},  // another system type: counts for the position
                        {3, 30, "Value", "Vertical", 4},
                        {4, 30, "Value", nullptr, 5},
                        {5, 30, "Quality Indicator", "Quality", 6},  // no observation
                        {6, 30, "Value", "Fifth", 7},
                        // item 7 is missing
                        {8, 30, "Pressure", "Press", 9},
                    });
    auto model = Model(30, "SpeedLog.ini");
    ASSERT_TRUE(model->AddObservationsFromDriverDefinition(1));

    const auto questions = prompt->Questions();
    ASSERT_EQ(questions.size(), 1u);
    EXPECT_EQ(questions[0].text, "Observations (as defined in Drevalt) will be added for this system.\n"
                                 "Please select location and for each observation: Type, At Node, To Node.\n");
    // Only the icon bits are compared; other style bits may vary.
    EXPECT_EQ(questions[0].style & Zel::MB_ICONMASK, Zel::MB_ICONINFORMATION);

    struct Expected {
        std::int32_t type;
        const char* name;
        const char* slot;
    };
    // Items 1, 3, 4, 6 and 8 remain. Item 4 has no ObsName and takes its field text "Value" as
    // name, item 6 is past the known positions and falls back to 8, and the field "Pressure" gives
    // 91 whatever the position.
    const Expected expected[] = {
        {8, "Water angle of t", "3"}, {77, "Vertical", "4"}, {11, "Value", "5"}, {8, "Fifth", "7"}, {91, "Press", "9"},
    };
    // Has to stop the test on a mismatch, since the loop indexes expected by the model's item
    // count.
    ASSERT_EQ(model->items.size(), std::size(expected));
    for (std::size_t i = 0; i < model->items.size(); ++i) {
        SCOPED_TRACE(i);
        const CItemData& obs = *model->items[i];
        EXPECT_EQ(obs.Record().type, typeObservation);
        EXPECT_EQ(obs.CountBlocks(65), 1);
        EXPECT_EQ(obs.CountBlocks(68), 1);
        const std::uint8_t* def = obs.GetBlock(65, 1);
        const std::uint8_t* par = obs.GetBlock(68, 1);
        const std::int32_t id = 301 + static_cast<std::int32_t>(i);
        EXPECT_EQ(I32(def, 0), expected[i].type);
        EXPECT_EQ(I32(def, 4), id);
        EXPECT_EQ(Text(def, 8, 20), expected[i].name);  // 16 characters, zeros behind
        EXPECT_EQ(I32(def, 28), -1);
        EXPECT_EQ(I32(def, 32), -1);
        EXPECT_EQ(I32(def, 36), -1);
        EXPECT_EQ(I32(def, 40), 0);
        EXPECT_EQ(I32(def, 44), model->systemId);
        // The field is 31 bytes wide, and 30 characters of the longer system name arrive in it.
        EXPECT_EQ(Text(def, 48, 31), "A system name longer than thir");
        EXPECT_EQ(Text(def, 79, 25), expected[i].slot);
        // Block 68 repeats type and identifier from block 65, so the two must stay in step.
        EXPECT_EQ(I32(par, 0), expected[i].type);
        EXPECT_EQ(I32(par, 4), id);
        EXPECT_EQ(Zel::le::F64(std::span<const std::uint8_t>(par, 64), 32), 1.0);
        // The expected value comes from the same default function with the document's units, so
        // this checks that the default is stored, not its size.
        EXPECT_EQ(Zel::le::F32(std::span<const std::uint8_t>(par, 64), 56),
                  GetDefaultObservationSdInUnits(expected[i].type, 0, 0.0, doc->units));
    }
    // Five observations were added: 300 + 5.
    EXPECT_EQ(model->counters.words[2], 305);
    EXPECT_EQ(I32(doc->items.FindBlock(159, 1), 8), 300);  // the document's counters stay
}

// Both items carry a SlotNumber, so the empty text comes from the argument 0 and not from the
// file. The fields "Value" and "Tide Value" lead to the same type, 59.
TEST_F(ObservationsFromDefinitionTest, WithoutNumberTheSlotIsLeftEmpty)
{
    WriteDefinition("Gauge.ini", 2, {{1, 22, "Value", "Tide", 4}, {2, 22, "Tide Value", "Tide 2", 5}});
    auto model = Model(22, "Gauge.ini");
    ASSERT_TRUE(model->AddObservationsFromDriverDefinition(0));
    ASSERT_EQ(model->items.size(), 2u);
    for (const auto& obs : model->items) {
        EXPECT_EQ(I32(obs->GetBlock(65, 1), 0), 59);
        EXPECT_EQ(Text(obs->GetBlock(65, 1), 79, 25), "");
    }
    ASSERT_EQ(prompt->Questions().size(), 1u);
    EXPECT_EQ(prompt->Questions()[0].text, "Observations (as defined in Drevalt) will be added for this system");
}

// The box comes before the outcome is known: it appears even if no item matches the system type or
// the file does not exist.
TEST_F(ObservationsFromDefinitionTest, NothingAddedGivesFalseAfterTheBox)
{
    WriteDefinition("Other.ini", 1, {{1, 22, "Value", "Tide", 1}});
    auto model = Model(10, "Other.ini");
    EXPECT_FALSE(model->AddObservationsFromDriverDefinition(1));  // no item of type 10
    EXPECT_EQ(prompt->Questions().size(), 1u);
    EXPECT_TRUE(model->items.empty());
    EXPECT_EQ(model->counters.words[2], 300);

    auto missing = Model(24, "Missing.ini");
    EXPECT_FALSE(missing->AddObservationsFromDriverDefinition(1));
    // Both models share the fixture's prompt, so the count includes the first question.
    EXPECT_EQ(prompt->Questions().size(), 2u);
}

// The system type is decisive before the box is shown. Type 5 matches the SystemId of the item in
// the file and still gives no question and no observation.
TEST_F(ObservationsFromDefinitionTest, OtherSystemTypesAddNothingAndAskNothing)
{
    WriteDefinition("Gyro.ini", 1, {{1, 5, "Value", "Gyro", 1}});
    for (std::int32_t type : {0, 5, 11, 12, 20, 41}) {
        auto model = Model(type, "Gyro.ini");
        EXPECT_FALSE(model->AddObservationsFromDriverDefinition(1)) << type;
        EXPECT_TRUE(model->items.empty());
    }
    EXPECT_TRUE(prompt->Questions().empty());
}

}  // namespace
