// The document's geodetic editing mode as the menu, the command states and the tree
// show it: with no project, or a project without a coordinate system, the geodesy is
// edited in the program whatever the legacy wizard setting says; with a project that
// supplies one, the setting decides.
#include <gtest/gtest.h>

#include "views/core/Commands.h"
#include "views/core/ItemTree.h"
#include "views/core/TreeCommands.h"
#include "views/core/tests/ViewsFixture.h"

using namespace Zel::Views;

namespace {

class Project : public Zel::Doc::IProject {
public:
    explicit Project(std::string wkt) : m_wkt(std::move(wkt)) {}
    std::string Name() const override { return "Harbour"; }
    std::string CrsWkt() const override { return m_wkt; }

private:
    std::string m_wkt;
};

// Records the launchers the tree's double-click on a geodetic item reaches.
class GeodeticLaunchers : public IItemLaunchers {
public:
    std::vector<std::string> calls;
    void EditGeneral() override {}
    bool EditGeodeticConfiguration(int, int) override
    {
        calls.push_back("geodetic wizard");
        return false;
    }
    bool EditGeodeticConfigurationChecked(int, int) override { return false; }
    bool EditHeightSettings(int, int, std::int32_t) override
    {
        calls.push_back("height wizard");
        return false;
    }
    void EditUtcToGpsCorrection(int, int) override {}
    int EditVelocityProfile(int, int) override { return -1; }
    int EditObject(int, int) override { return -1; }
    int EditSystem(int, int, std::int32_t) override { return -1; }
    void EditOwningSystem(int, int, const std::function<int(int)>&) override {}
    int EditNodeItem(std::int32_t, int, int) override { return -1; }
    int EditLink(int, int) override { return -1; }
    int EditReferenceStation(int, int) override { return -1; }
    int EditRelatedSystem(int, int, int, std::int32_t) override { return -1; }
};

bool Has(const std::vector<MenuEntry>& entries, int id)
{
    for (const auto& e : entries)
        if (e.id == id || Has(e.children, id))
            return true;
    return false;
}

}  // namespace

TEST(GeodeticEditMode, MenuCommandsAndTreeWithAndWithoutAProject)
{
    enum class Setup { NoProject, ProjectWithoutCrs, ProjectWithCrs };
    const struct Case {
        Setup project;
        int legacySetting;
        bool editMode;
    } cases[] = {
        {Setup::NoProject, 0, true},         {Setup::NoProject, 1, true},       {Setup::ProjectWithoutCrs, 0, true},
        {Setup::ProjectWithoutCrs, 1, true}, {Setup::ProjectWithCrs, 0, false}, {Setup::ProjectWithCrs, 1, true},
    };
    for (const Case& c : cases) {
        const std::string name =
            "project " + std::to_string(static_cast<int>(c.project)) + ", setting " + std::to_string(c.legacySetting);
        Zel::Doc::DocumentHost host = viewstest::TestHost();
        if (c.project != Setup::NoProject)
            host.project = std::make_shared<Project>(c.project == Setup::ProjectWithCrs ? "GEOGCRS[\"WGS 84\"]" : "");
        CTamsoraDoc doc(host);
        doc.state.buildDefaults = 1;
        ASSERT_TRUE(doc.OnNewDocument()) << name;
        doc.settings.options.legacyGeodeticWizard = c.legacySetting;
        const bool mode = doc.IsGeodeticEditMode();
        EXPECT_EQ(mode, c.editMode) << name;

        // Edit menu: "Geodetic Configuration" in the editing mode, the height settings outside it.
        auto menu = BuildMainMenu();
        TrimMainMenu(menu, mode);
        EXPECT_EQ(Has(menu, cmdGeodeticConfiguration), c.editMode) << name;
        EXPECT_EQ(Has(menu, cmdDtmHeightLevel), !c.editMode) << name;
        CommandState state;
        state.geodeticEditMode = mode;
        EXPECT_EQ(IsCommandEnabled(cmdGeodeticConfiguration, state), c.editMode) << name;
        EXPECT_EQ(IsCommandEnabled(cmdEditGeodeticParameters, state), c.editMode) << name;
        EXPECT_EQ(IsCommandEnabled(cmdChartDatum, state), !c.editMode) << name;

        // The tree: a double-click on a datum opens the geodetic wizard only in the mode.
        ItemTree tree(doc);
        tree.Rebuild();
        GeodeticLaunchers launchers;
        const int datums = doc.FindItemIndexByType(typeDatumParent);
        ASSERT_GE(datums, 0) << name;
        DispatchEditItem(doc, tree, launchers, kModeEdit, datums, mode);
        EXPECT_EQ(launchers.calls,
                  c.editMode ? std::vector<std::string>{"geodetic wizard"} : std::vector<std::string>{})
            << name;
        EXPECT_EQ(Has(ContextMenuEntries(doc, tree, datums, mode, false), cmdEdit), c.editMode) << name;
    }
}
