#pragma once
// Test support of the system page tests: a document whose driver catalogue
// holds the shared synthetic catalogue plus a few drivers of the test's own,
// and little-endian reads of record bytes.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QTimer>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "document/TamsoraDoc.h"
#include "document/tests/ServicesFixture.h"
#include "platform/Prompt.h"
#include "system-editors/sheet/QtSystemEditors.h"
#include "system-editors/definition/SystemPageDefinition.h"
#include "system-editors/sheet/SystemPages.h"
#include "controls/core/SystemWizardPages.h"
#include "controls/wizard/SheetHarness.h"
#include "controls/wizard/WizardSheet.h"
#include "systems/drivers/tests/DriverCatalogueFolders.h"

namespace pagetest {

// A document with the system editors of the program; its catalogue is loaded
// from `folders` with the drivers of `json` ({"drivers": [...]}) added and
// the `executables` installed. Null when the extra drivers cannot be read.
inline std::unique_ptr<CTamsoraDoc> DocumentWithDrivers(const Zel::TestSupport::DriverCatalogueFolders& folders,
                                                        const std::string& json,
                                                        std::initializer_list<const char*> executables)
{
    for (const char* exe : executables)
        std::ofstream(folders.Working() + "/" + exe) << "";
    std::filesystem::create_directories(folders.Working() + "/extra");
    const std::string extra = folders.Working() + "/extra/drivers.io.json";
    std::ofstream(extra) << json;
    Zel::Doc::DocumentHost host;
    host.systemEditors = std::make_shared<Zel::SystemEditors::QtSystemEditors>();
    auto doc = std::make_unique<CTamsoraDoc>(host);
    doc->drivers.Load();
    if (!doc->drivers.LoadFile(extra))
        return nullptr;
    return doc;
}

// A sheet test: the built pages, a scripted prompt and a document.
class SheetFixture : public ::testing::Test {
protected:
    // The document gets the drivers of `json`, the identifier counters
    // (10, 20, 30, 40, 50) and the ship: object 7 with its reference node 70 "Ref".
    void Start(const std::string& json, std::initializer_list<const char*> executables,
               std::vector<std::int32_t> ports = {1})
    {
        Zel::SetPrompt(prompt);
        Zel::SystemEditors::RestoreBuiltSystemPages();
        Zel::SystemEditors::CSystemPageDefinition::setComputerPortsForTesting(std::move(ports));
        doc = DocumentWithDrivers(folders, json, executables);
        ASSERT_NE(doc, nullptr);
        using svc::Blk;
        doc->items.push_back(
            svc::Item(typeLastIdentifiers, {Blk(159, 20).W(0, 10).W(1, 20).W(2, 30).W(3, 40).W(4, 50)}));
        doc->items.push_back(svc::Item(typeObject, {Blk(166).W(10, 7).T(4, "Ship"), Blk(197).W(0, 7).W(1, 0)}));
        doc->items.push_back(svc::Item(typeVariableNode, {svc::VariableNode(70, 7, "Ref")}));
    }
    void TearDown() override { Zel::SetPrompt(nullptr); }
    // Runs the wizard for a new system (declining the related systems it
    // offers); the stored system item, null when none was stored.
    const sItemData* CreateSystem();

    Zel::TestSupport::DriverCatalogueFolders folders;
    std::shared_ptr<Zel::ScriptedPrompt> prompt = std::make_shared<Zel::ScriptedPrompt>();
    std::unique_ptr<CTamsoraDoc> doc;
};

// Declines the offer of related systems that follows a new system.
class DeclineRelatedSystems {
public:
    DeclineRelatedSystems()
    {
        QObject::connect(&m_timer, &QTimer::timeout, [] {
            QWidget* w = QApplication::activeModalWidget();
            if (auto* d = qobject_cast<QDialog*>(w); d && !dynamic_cast<Zel::Controls::WizardSheet*>(w))
                d->reject();
        });
        m_timer.start(20);
    }

private:
    QTimer m_timer;
};

template <typename T>
T Read(const std::uint8_t* bytes, std::size_t at)
{
    T v;
    std::memcpy(&v, bytes + at, sizeof v);
    return v;
}
inline std::int32_t I32(const std::uint8_t* b, std::size_t at) { return Read<std::int32_t>(b, at); }
inline float F32(const std::uint8_t* b, std::size_t at) { return Read<float>(b, at); }
inline double F64(const std::uint8_t* b, std::size_t at) { return Read<double>(b, at); }

inline const sItemData* SheetFixture::CreateSystem()
{
    DeclineRelatedSystems decline;
    const int index = doc->EditSystem(1, -1, -1);
    if (index < 0)
        return nullptr;
    const sItemData* item = &doc->items[static_cast<std::size_t>(index)];
    EXPECT_EQ(item->type, typeObjectSystem);
    return item;
}

// A system item on a port: header stamped, type, driver, id and name set.
inline sItemData SystemRecord(std::int32_t systemType, std::int32_t driverId, std::int32_t systemId,
                              const std::string& name)
{
    sItemData s;
    s.type = typeObjectSystem;
    s.sys.StampHeader();
    s.sys.SetSystemType(systemType);
    s.sys.SetDriverId(driverId);
    s.sys.SetSystemId(systemId);
    s.sys.SetName(name);
    s.sys.SetPort(1);
    return s;
}

}  // namespace pagetest

// The names the page tests use ("using namespace pagetest::names;").
namespace pagetest::names {
using pagetest::F32;
using pagetest::F64;
using pagetest::I32;
using svc::Blk;
using svc::Item;
using Zel::Controls::ScriptedSheetRun;
using Zel::Controls::SheetHarness;
using Zel::Controls::SystemPage;
}  // namespace pagetest::names
