#pragma once
// A scripted system wizard and related-system choice for the launcher tests,
// a document fixture that uses them, and builders of system items.
#include <gtest/gtest.h>

#include <cstring>
#include <deque>
#include <fstream>
#include <functional>
#include <utility>

#include "document/SystemEditors.h"
#include "document/tests/DocTestSupport.h"
#include "document/tests/ServicesFixture.h"

namespace sysscript {

// What one wizard run does.
struct WizardPlan {
    bool finish = true;
    // Applied to the wizard's item: a copy of the edited item, or a new system
    // item (type 37) built on the wizard's model.
    std::function<void(sItemData&)> edit;
    // Added to the wizard's copy of counter words 0 to 4, finished or not.
    std::array<std::int32_t, 5> counterSteps{};
    std::vector<sItemData> additional;
    std::int32_t objectId = -1;  // -1: the object id the wizard was given
};

inline WizardPlan Cancelled()
{
    WizardPlan plan;
    plan.finish = false;
    return plan;
}

// How a wizard was built.
struct WizardRun {
    int mode = 0;
    int index = 0;
    std::int32_t objectId = 0;
    bool hasModel = false;
    sSysEntry model;
};

class ScriptedSystemWizard : public Zel::Doc::ISystemWizard {
public:
    ScriptedSystemWizard(WizardPlan plan, int mode, const EditorContext& context, int index, std::int32_t objectId,
                         WizardRun& run)
        : m_plan(std::move(plan)), m_objectId(m_plan.objectId != -1 ? m_plan.objectId : objectId)
    {
        if (const std::uint8_t* counters = context.model.items.FindBlock(159, 1))
            std::memcpy(m_counters.data(), counters, sizeof m_counters);
        run.hasModel = context.launchers.TakeNewSystemModel(run.model);
        if (mode == 3) {
            m_item.AssignRecord(context.model.items[static_cast<std::size_t>(index)]);
        } else {
            m_item.Record().type = typeSystem;
            m_item.Record().sys.StampHeader();
            m_item.Record().sys.SetSystemType(run.model.SystemType());
            m_item.Record().sys.SetDriverId(run.model.DriverId());
        }
    }
    bool RunModal() override
    {
        for (std::size_t i = 0; i < m_counters.size(); ++i)
            m_counters[i] += m_plan.counterSteps[i];
        if (!m_plan.finish)
            return false;
        if (m_plan.edit)
            m_plan.edit(m_item.Record());
        for (const sItemData& a : m_plan.additional)
            m_additional.push_back(std::make_unique<CItemData>(a));
        return true;
    }
    CItemData& Item() override { return m_item; }
    std::array<std::int32_t, 5> IdCounters() const override { return m_counters; }
    std::int32_t ObjectId() const override { return m_objectId; }
    std::vector<std::unique_ptr<CItemData>>& AdditionalItems() override { return m_additional; }

private:
    WizardPlan m_plan;
    std::int32_t m_objectId;
    std::array<std::int32_t, 5> m_counters{};
    CItemData m_item;
    std::vector<std::unique_ptr<CItemData>> m_additional;
};

class ScriptedSystemEditors : public Zel::Doc::ISystemEditors {
public:
    std::deque<WizardPlan> plans;      // an empty script cancels
    std::deque<std::int32_t> choices;  // an empty script chooses nothing
    std::vector<WizardRun> runs;
    std::vector<std::vector<std::string>> offers;  // texts of each choice shown
    std::vector<std::vector<std::int32_t>> offeredValues;

    std::unique_ptr<Zel::Doc::ISystemWizard> CreateSystemWizard(int mode, const EditorContext& context, int index,
                                                                std::int32_t objectId) override
    {
        WizardPlan plan;
        plan.finish = false;
        if (!plans.empty()) {
            plan = std::move(plans.front());
            plans.pop_front();
        }
        runs.push_back(WizardRun{mode, index, objectId, false, {}});
        return std::make_unique<ScriptedSystemWizard>(std::move(plan), mode, context, index, objectId, runs.back());
    }
    std::int32_t ChooseRelatedSystem(const std::vector<std::string>& texts,
                                     const std::vector<std::int32_t>& values) override
    {
        offers.push_back(texts);
        offeredValues.push_back(values);
        if (choices.empty())
            return 0;
        const std::int32_t c = choices.front();
        choices.pop_front();
        return c;
    }
};

// A system item with the system record's type, id, driver, port and name.
inline sItemData SystemItem(std::int32_t systemType, std::int32_t systemId, std::int32_t driver, std::int32_t port,
                            const std::string& name, std::int32_t itemType = typeSystem)
{
    sItemData item = svc::SystemItem(systemType, systemId, name, driver, itemType);
    item.sys.SetPort(port);
    return item;
}

// An item holding one sub-block of `size` bytes whose first words are given.
inline sItemData BlockItem(std::int32_t itemType, ItemBlockType blockType, std::size_t size,
                           std::initializer_list<std::int32_t> words)
{
    sItemData item;
    item.type = itemType;
    const std::vector<std::uint8_t> data = doctest::Record(size, words);
    AddItemRecordBlock(&item, blockType, data.data(), static_cast<std::int32_t>(data.size()));
    return item;
}

// Geodesy services that record the chart datum's alternate-datum switch.
class RecordingGeodesy : public Zel::Doc::IGeodesyServices {
public:
    std::vector<bool> alternateDatum;
    std::uint32_t SetUseAlternateDatum(bool use) override
    {
        alternateDatum.push_back(use);
        return 0;
    }
};

// A document whose system editors are scripted, with the hints it sends and
// a small driver catalogue: one program serves positioning, motion and time
// synchronisation drivers; another program a multibeam driver.
class SystemDocTest : public doctest::DocTest {
protected:
    void SetUp() override
    {
        DocTest::SetUp();
        Zel::Doc::DocumentHost host = Host();
        host.systemEditors = editorsScript;
        host.geodesy = geodesy;
        doc = std::make_unique<CTamsoraDoc>(host);
        doc->onUpdateViews = [this](int hint, int index) { hints.emplace_back(hint, index); };
        const std::string catalogue = temp.File("drivers.io");
        std::ofstream(catalogue) << "120001,Nav,DrvNav.exe,00,0,1,,,\n"
                                    "30001,Motion,DrvNav.exe,00,0,1,,,\n"
                                    "180001,Time,DrvNav.exe,00,0,1,,,\n"
                                    "200001,Multibeam,DrvMb.exe,05,0,2,,,\n";
        doc->drivers.Load();
        ASSERT_TRUE(doc->drivers.LoadFile(catalogue));
        ASSERT_NE(doc->drivers.Find(30001), nullptr);
    }
    int Add(sItemData item)
    {
        doc->items.push_back(std::move(item));
        return static_cast<int>(doc->items.size()) - 1;
    }
    // The id counter record (block 159) with words 0 to 4.
    int AddCounters(std::initializer_list<std::int32_t> words)
    {
        return Add(BlockItem(typeLastIdentifiers, 159, 64, words));
    }
    std::int32_t Counter(int word) const
    {
        std::int32_t v;
        std::memcpy(&v, doc->items.FindBlock(159, 1) + 4 * word, 4);
        return v;
    }
    const sSysEntry& SystemAt(int index) const { return doc->items[static_cast<std::size_t>(index)].sys; }

    std::shared_ptr<ScriptedSystemEditors> editorsScript = std::make_shared<ScriptedSystemEditors>();
    std::shared_ptr<RecordingGeodesy> geodesy = std::make_shared<RecordingGeodesy>();
    std::unique_ptr<CTamsoraDoc> doc;
    std::vector<std::pair<int, int>> hints;
};

}  // namespace sysscript
