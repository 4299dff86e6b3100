// The tree's commands reach the document's launchers; related systems in the
// context menu; the usage check before a deletion; the document commands that
// need no editor.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

#include "views/core/DocumentCommands.h"
#include "views/core/DocumentLaunchers.h"
#include "views/core/ItemTree.h"
#include "views/core/TreeCommands.h"
#include "views/core/tests/ViewsFixture.h"

namespace fs = std::filesystem;
using namespace Zel::Views;
using viewstest::AddItem;
using viewstest::AddSystem;

namespace {

// Replaces the program's current prompt with a scripted one for the length of a test and puts the
// earlier one back at the end. Tests push answers before the call that asks and read the recorded
// questions afterwards.
class PromptScope {
public:
    // Relies on the declaration order of the members: the prompt is declared first, so it exists
    // when it is handed to SetPrompt. With the order reversed, an empty pointer would be
    // installed.
    PromptScope() : prompt(std::make_shared<Zel::ScriptedPrompt>()), m_previous(Zel::SetPrompt(prompt)) {}
    ~PromptScope() { Zel::SetPrompt(m_previous); }
    // Joins the texts of all recorded questions, for searches that do not care which question held
    // the words and for failure output.
    std::string All() const
    {
        std::string all;
        for (const auto& q : prompt->Questions())
            all += q.text + "\n";
        return all;
    }
    std::shared_ptr<Zel::ScriptedPrompt> prompt;

private:
    std::shared_ptr<Zel::IPrompt> m_previous;
};

// One driver program that decodes a position, a miscellaneous and a dredging sensor system.
void LoadMultiDecoderCatalogue(CTamsoraDoc& doc, const fs::path& folder)
{
    const fs::path file = folder / "drivers.io.json";
    // The three drivers share one executable and differ in id, which is what makes their systems
    // related. The stream is a temporary that closes at the end of this statement, so the file is
    // complete before it is loaded.
    std::ofstream(file) << R"({"drivers": [
        {"id": 100777, "description": "Multi Position", "executable": "DrvMultiTest.exe", "driver_type": "serial"},
        {"id": 230777, "description": "Multi Misc", "executable": "DrvMultiTest.exe", "driver_type": "serial"},
        {"id": 360777, "description": "Multi Dredging", "executable": "DrvMultiTest.exe", "driver_type": "serial"}
    ]})";
    // Drops the drivers loaded so far, so that only the three above can produce related entries.
    doc.drivers.Clear();
    ASSERT_TRUE(doc.drivers.LoadFile(file.string()));
}

// Keeps only the entries for new and existing related systems, as pairs of command id and text.
// The menu's order is preserved, so the comparisons also check the sorting.
std::vector<std::pair<int, std::string>> Related(const std::vector<MenuEntry>& entries)
{
    std::vector<std::pair<int, std::string>> out;
    for (const auto& e : entries)
        if (e.id >= cmdNewRelatedFirst && e.id <= cmdEditRelatedLast)
            out.emplace_back(e.id, e.text);
    return out;
}

// A scratch folder that is removed with its contents at the end of the scope. The name depends on
// the process id alone, so two of these alive at once in one process would share a folder and the
// first to go would delete it for both.
class TempFolder {
public:
    TempFolder() : path(fs::temp_directory_path() / ("tamsora-views-" + std::to_string(::getpid())))
    {
        fs::create_directories(path);
    }
    ~TempFolder()
    {
        // Takes the error-code form of the removal because an exception leaving a destructor would
        // end the program.
        std::error_code ec;
        fs::remove_all(path, ec);
    }
    fs::path path;
};

}  // namespace

TEST(DocumentLaunchers, TreeCommandsRunTheDocumentsLaunchers)
{
    PromptScope scope;
    auto doc = viewstest::NewTemplate();
    ItemTree tree(*doc);
    // The tree has no nodes to dispatch on until it has been built from the document.
    tree.Rebuild();
    DocumentLaunchers launchers(*doc);
    const std::size_t before = doc->items.size();
    // The general sheet: the document's launcher runs it and nothing changes on Cancel.
    DispatchEditItem(*doc, tree, launchers, kModeEdit, doc->FindItemIndexByType(typeGeneral), false);
    // With no editor behind the general sheet, the launcher reports that through the prompt. The
    // message is the proof that the command got as far as the launcher.
    EXPECT_NE(scope.All().find("not available yet"), std::string::npos) << scope.All();
    EXPECT_EQ(doc->items.size(), before);
    // Copy is refused by the launchers of everything but nodes: nothing opens.
    scope.prompt->Clear();
    // Added after the tree was built; the dispatch is given the document index, not a tree handle.
    const int profile = AddItem(*doc, typeVelocityProfile, 193, {1}, "Profile");
    DispatchEditItem(*doc, tree, launchers, kModeCopy, profile, false);
    // No question recorded means that the copy was turned down silently, without even the message
    // seen above.
    EXPECT_TRUE(scope.prompt->Questions().empty()) << scope.All();
}

TEST(DocumentLaunchers, ObservationsAskTheTreeForTheirOwningSystem)
{
    auto doc = viewstest::NewTemplate();
    const int system = AddSystem(*doc, 4, 5, 50001, 1, "Gyro");
    AddItem(*doc, typeObservation, 65, {4, 0, 0, 0, 0, 0, 0, -1, 0, 0, 0, 4});
    ItemTree tree(*doc);
    tree.Rebuild();
    const int observation = doc->FindItemIndexByType(typeObservation);
    // Makes sure that the tree hangs the observation under the gyro. Without this the parent
    // lookup below would have no meaningful answer.
    ASSERT_EQ(tree.RecordOf(tree.Node(tree.HandleOf(observation))->parent), system) << tree.Dump();

    // Overrides one launcher and inherits the rest with the constructor, so the dispatch runs as
    // usual up to the recorded call.
    class OwnerProbe : public DocumentLaunchers {
    public:
        using DocumentLaunchers::DocumentLaunchers;
        // The callback turns the observation's index into that of its owner by asking the tree. It
        // is called at once, while the tree is alive and unchanged.
        void EditOwningSystem(int mode, int index, const std::function<int(int)>& parent) override
        {
            modes.push_back(mode);
            parents.push_back(parent(index));
        }
        std::vector<int> modes, parents;
    } probe(*doc);
    DispatchEditItem(*doc, tree, probe, kModeEdit, observation, false);
    EXPECT_EQ(probe.modes, std::vector<int>{kModeEdit});
    // Comparing whole lists checks the number of calls as well as their values: one call, with the
    // gyro's index.
    EXPECT_EQ(probe.parents, std::vector<int>{system});
}

TEST(DocumentLaunchers, RelatedSystemsInTheContextMenu)
{
    // Declared before the document, so it is destroyed after it and the catalogue file exists for
    // as long as the document does.
    TempFolder folder;
    auto doc = viewstest::NewTemplate();
    LoadMultiDecoderCatalogue(*doc, folder.path);
    // The position system uses the first of the three drivers; the other two are what the menu can
    // offer for it.
    const int position = AddSystem(*doc, 1, 10, 100777, 3, "Zeta position");
    ItemTree tree(*doc);
    tree.Rebuild();

    // Nothing related exists yet: two systems can still be added, sorted by system type name.
    EXPECT_EQ(Related(ContextMenuEntries(*doc, tree, position, false, false)),
              (std::vector<std::pair<int, std::string>>{
                  {cmdNewRelatedFirst + 1, "New Related - [Dredging Sensor] [Multi Dredging]"},
                  {cmdNewRelatedFirst, "New Related - [Miscellaneous System] [Multi Misc]"}}));

    // Both added: edit entries only, sorted by name, each keeping its relation's number.
    AddSystem(*doc, 2, 23, 230777, 3, "Misc");
    // Sorts before "Misc" by name although its relation number is 1 and that of "Misc" is 0. The
    // expected ids, first + 1 and then first, show that a command's number identifies the relation
    // and not the place in the menu.
    AddSystem(*doc, 3, 36, 360777, 3, "Alpha dredge");
    AddSystem(*doc, 4, 23, 230777, 4, "Other port");  // another connection: not related
    // The three systems were added behind the tree's back, so it has to be built again before the
    // menu is asked for.
    tree.Rebuild();
    const auto entries = ContextMenuEntries(*doc, tree, position, false, false);
    EXPECT_EQ(Related(entries), (std::vector<std::pair<int, std::string>>{
                                    {cmdEditRelatedFirst + 1, "Edit Related - Alpha dredge [Dredging Sensor]"},
                                    {cmdEditRelatedFirst, "Edit Related - Misc [Miscellaneous System]"}}));
    // Has to end the test on a short menu, because the next line indexes into it.
    ASSERT_GE(entries.size(), 5u);
    EXPECT_TRUE(entries[3].IsSeparator());
}

TEST(DocumentLaunchers, DeletionUsesTheDatabaseUsageCheck)
{
    auto doc = viewstest::NewTemplate();
    const int node = AddItem(*doc, typeVariableNode, 201, {7, 11}, "Mast", 8);
    // A sonar names the node in its record 171: a use the observations alone would not show.
    const int sonar = AddSystem(*doc, 8, 26, 260001, 1, "Sonar");
    // An otherwise empty record of 40 bytes with the node's id, 11, at offset 4. It matches the
    // second number given to the node above, and so counts as a use of that node.
    std::vector<std::uint8_t> channel(40, 0);
    const std::int32_t nodeId = 11;
    std::memcpy(channel.data() + 4, &nodeId, 4);
    AddItemRecordBlock(&doc->items[static_cast<std::size_t>(sonar)], 171, channel.data(),
                       static_cast<std::int32_t>(channel.size()));
    // The single use comes from the sonar's record; there is no observation in this document that
    // could account for it.
    const NodeUsage usage = CountNodeUses(*doc, node);
    EXPECT_EQ(usage.count, 1);
    EXPECT_EQ(usage.systemNames, std::vector<std::string>{"Sonar"});
    EXPECT_EQ(DeleteRefusalMessage(*doc, node),
              "The selected node is being used by system \"Sonar\"\n\nPlease disconnect the node first from this "
              "system before deleting");
    // An index outside the document throws instead of returning a count of zero, which a caller
    // could take as leave to delete.
    EXPECT_THROW(CountNodeUses(*doc, 100000), std::invalid_argument);
}

TEST(DocumentCommands, WktExportWritesTheGeodeticTextAndReports)
{
    PromptScope scope;
    TempFolder folder;
    auto doc = viewstest::NewTemplate();
    std::int32_t id = -1;
    const std::string wkt =
        R"(PROJCS["UTM 31N",GEOGCS["WGS 84",DATUM["WGS_1984",SPHEROID["WGS 84",6378137,298.257223563]]],UNIT["metre",1]])";
    doc->StoreGeodeticText(wkt, id, false);

    const std::string plain = (folder.path / "plain.wkt").string();
    ASSERT_TRUE(ExportWkt(*doc, plain));
    std::stringstream written;
    // Read in binary mode and compared as a whole, so an added line end or changed byte would
    // show.
    written << std::ifstream(plain, std::ios::binary).rdbuf();
    EXPECT_EQ(written.str(), wkt);
    EXPECT_EQ(scope.prompt->Questions().back().text, "Successfully exported WKT to:\n\n" + plain);

    // With the option on, each nested element starts a new line, indented four spaces per level:
    // GEOGCS 4, DATUM 8, SPHEROID 12, and UNIT back at 4. Plain values such as 6378137 stay on the
    // line of their element.
    doc->settings.options.exportWktFormatted = 1;
    EXPECT_EQ(WktExportText(*doc), "PROJCS[\"UTM 31N\",\n"
                                   "    GEOGCS[\"WGS 84\",\n"
                                   "        DATUM[\"WGS_1984\",\n"
                                   "            SPHEROID[\"WGS 84\",6378137,298.257223563]]],\n"
                                   "    UNIT[\"metre\",1]]");

    // A folder that does not exist: the failure is reported with the path.
    const std::string bad = (folder.path / "missing" / "x.wkt").string();
    EXPECT_FALSE(ExportWkt(*doc, bad));
    // With the reason the system gave.
    EXPECT_EQ(scope.prompt->Questions().back().text.rfind("Failed to export WKT to:\n\n" + bad + "\n\n", 0), 0u);
    // The reason is the system's own text for a missing folder, which follows the path after an
    // empty line.
    EXPECT_NE(scope.prompt->Questions().back().text.find("No such file or directory"), std::string::npos);
    // The mask isolates the icon bits, so the check does not depend on which buttons the message
    // has.
    EXPECT_EQ(scope.prompt->Questions().back().style & Zel::MB_ICONMASK, Zel::MB_ICONERROR);
}

// Takes the export's proposed target as the user's choice.
std::optional<std::string> TheProposedTarget(const std::string& proposed) { return proposed; }

TEST(DocumentCommands, ExportsAskForTheirTargetAndNeverWriteOverTheOpenTemplate)
{
    PromptScope scope;
    TempFolder folder;
    auto doc = viewstest::NewTemplate();
    std::int32_t id = -1;
    doc->StoreGeodeticText(R"(GEOGCS["WGS 84",DATUM["WGS_1984",SPHEROID["WGS 84",6378137,298.257223563]]])", id, false);
    const std::string db = (folder.path / "t.db").string();
    ASSERT_TRUE(doc->OnSaveDocument(db));
    // Set by hand after saving, since the exports compare their target with this path to recognise
    // the open template.
    doc->databasePath = db;
    // An unmodified document skips the question about saving, so every prompt recorded below comes
    // from the export itself.
    doc->state.modified = false;
    // The relative target is resolved from the link's own folder, so the link leads to the
    // template saved above.
    fs::create_symlink("t.db", folder.path / "link.db");
    const std::string notes = (folder.path / "t.xml").string();
    // Occupies the very name the XML export will propose, so that a write without the user's
    // choice would destroy visible content.
    std::ofstream(notes) << "my precious notes";
    const auto bytesOf = [](const std::string& p) {
        std::stringstream s;
        s << std::ifstream(p, std::ios::binary).rdbuf();
        return s.str();
    };
    const std::string before = bytesOf(db);

    // The XML export proposes "<template>.xml" and writes only what the user chose.
    std::string proposed;
    scope.prompt->Clear();
    // Stands in for the file dialog: it notes the proposed name and returns no value, as on
    // Cancel.
    EXPECT_FALSE(ExportXml(*doc, [&](const std::string& p) -> std::optional<std::string> {
        proposed = p;
        return std::nullopt;
    }));
    EXPECT_EQ(proposed, notes);
    EXPECT_EQ(bytesOf(notes), "my precious notes") << "Cancel writes nothing";
    EXPECT_TRUE(scope.prompt->Questions().empty());
    const std::string chosen = (folder.path / "chosen.xml").string();
    // The chosen name differs from the proposal, which shows that the export writes to the answer
    // and not to its own suggestion.
    EXPECT_TRUE(ExportXml(*doc, [&](const std::string&) -> std::optional<std::string> { return chosen; }));
    EXPECT_TRUE(fs::exists(chosen));
    EXPECT_EQ(bytesOf(notes), "my precious notes");

    // Onto the open template, by its name or through a link: refused, naming the file.
    for (const std::string& target : {db, (folder.path / "link.db").string()}) {
        SCOPED_TRACE(target);
        scope.prompt->Clear();
        EXPECT_FALSE(ExportWkt(*doc, target));
        // One question only: the refusal. The size is asserted because the next line reads the
        // first element.
        ASSERT_EQ(scope.prompt->Questions().size(), 1u);
        EXPECT_EQ(scope.prompt->Questions()[0].text.rfind("\"" + target + "\" is in use by this program", 0), 0u)
            << scope.prompt->Questions()[0].text;
        scope.prompt->Clear();
        EXPECT_FALSE(ExportXml(*doc, [&](const std::string&) -> std::optional<std::string> { return target; }));
        ASSERT_EQ(scope.prompt->Questions().size(), 1u);
        EXPECT_NE(scope.prompt->Questions()[0].text.find("is in use by this program"), std::string::npos);
        // The template must be the same byte for byte after both attempts.
        EXPECT_EQ(bytesOf(db), before);
        // The link must still be a link: an export that replaced its target by name would leave an
        // ordinary file here while the template stayed untouched.
        EXPECT_TRUE(fs::is_symlink(folder.path / "link.db"));
    }
}

TEST(DocumentCommands, XmlExportOfAModifiedTemplateAsksFirst)
{
    PromptScope scope;
    TempFolder folder;
    auto doc = viewstest::NewTemplate();
    doc->state.modified = true;
    doc->databasePath = (folder.path / "Harbour.db").string();
    const fs::path xml = folder.path / "Harbour.xml";

    // The answer has to be queued before the export asks for it.
    scope.prompt->Push(Zel::IDCANCEL);
    EXPECT_FALSE(ExportXml(*doc, TheProposedTarget));
    ASSERT_EQ(scope.prompt->Questions().size(), 1u);
    const auto ask = scope.prompt->Questions().front();
    EXPECT_EQ(ask.text, "Current settings have been changed\nDo you want to save the changes?");
    // 0xF00 covers the default-button bits of the message style. The third button is the default,
    // so pressing Enter by accident does not choose the first one.
    EXPECT_EQ(ask.style & 0xF00u, static_cast<unsigned>(Zel::MB_DEFBUTTON3));
    EXPECT_EQ(ask.style & Zel::MB_ICONMASK, Zel::MB_ICONWARNING);
    EXPECT_FALSE(fs::exists(xml));

    // No: the file as last saved is exported; here there is none, so the failure is reported.
    scope.prompt->Clear();
    scope.prompt->Push(Zel::IDNO);
    EXPECT_FALSE(ExportXml(*doc, TheProposedTarget));
    // Two prompts this time: the question about saving, answered with No, and then the report of
    // the failure.
    ASSERT_EQ(scope.prompt->Questions().size(), 2u);
    const auto failed = scope.prompt->Questions().back();
    // Only the beginning up to the bracket is compared; the reason that follows in it is left
    // open.
    EXPECT_EQ(failed.text.rfind("Could not export settings to XML file\n\n[", 0), 0u) << failed.text;
    EXPECT_EQ(failed.style & Zel::MB_ICONMASK, Zel::MB_ICONWARNING);
    EXPECT_FALSE(fs::exists(xml));
    // Answering No neither saves nor discards the changes, so the document still counts as
    // modified.
    EXPECT_TRUE(doc->IsModified());
}

TEST(DocumentCommands, ExportsSayWhatTheyWroteOrWhyTheyWroteNothing)
{
    PromptScope scope;
    TempFolder folder;
    auto doc = viewstest::NewTemplate();

    // No geodetic configuration: said, and no file written (not even an empty one).
    const fs::path wkt = folder.path / "none.wkt";
    EXPECT_FALSE(ExportWkt(*doc, wkt.string()));
    EXPECT_FALSE(fs::exists(wkt));
    ASSERT_EQ(scope.prompt->Questions().size(), 1u);
    EXPECT_EQ(scope.prompt->Questions().back().text,
              "The geodetic configuration is not defined: there is no WKT to export.\nNo file was written.");
    // The same condition can be asked beforehand, without a prompt or a file.
    EXPECT_FALSE(CanExportWkt(*doc));

    // A template never saved has nothing the XML export could read.
    scope.prompt->Clear();
    doc->state.modified = false;
    // An empty path marks a template that was never saved. The flag above is cleared first so that
    // the question about saving does not come before this message.
    doc->databasePath.clear();
    EXPECT_FALSE(ExportXml(*doc, TheProposedTarget));
    ASSERT_EQ(scope.prompt->Questions().size(), 1u);
    EXPECT_EQ(scope.prompt->Questions().back().text,
              "The template has not been saved yet: the XML export reads the saved template.\nNo file was written.");

    // A saved template: the export names the file it wrote.
    const std::string db = (folder.path / "Harbour.db").string();
    ASSERT_TRUE(doc->OnSaveDocument(db));
    doc->databasePath = db;
    doc->state.modified = false;
    scope.prompt->Clear();
    EXPECT_TRUE(ExportXml(*doc, TheProposedTarget));
    EXPECT_TRUE(fs::exists(folder.path / "Harbour.xml"));
    // A successful export is reported with exactly one message, which names the full path of the
    // file.
    ASSERT_EQ(scope.prompt->Questions().size(), 1u);
    EXPECT_EQ(scope.prompt->Questions().back().text,
              "Exported the template's settings to:\n\n" + (folder.path / "Harbour.xml").string());
}

TEST(DocumentCommands, DefaultWktExportPathUsesTheDatabaseName)
{
    auto doc = viewstest::NewTemplate();
    doc->databasePath = "/data/surveys/Harbour.db";
    // Only the extension changes; the folder and the name are kept. The path need not exist, as
    // nothing is written here.
    EXPECT_EQ(DefaultWktExportPath(*doc), "/data/surveys/Harbour.wkt");
}

TEST(DocumentCommands, RemovalsTellTheChartDatumWhetherAGnssSystemIsLeft)
{
    // Records each value the document passes on, so that both the order and the number of calls
    // can be checked.
    class RecordingGeodesy : public Zel::Doc::IGeodesyServices {
    public:
        std::uint32_t SetUseAlternateDatum(bool use) override
        {
            calls.push_back(use);
            return 0;
        }
        std::vector<bool> calls;
    };
    auto geodesy = std::make_shared<RecordingGeodesy>();
    Zel::Doc::DocumentHost host;
    // The services go into the host before the document is constructed from it.
    host.geodesy = geodesy;
    CTamsoraDoc doc(host);
    doc.state.buildDefaults = 1;
    doc.OnNewDocument();
    const int gnss = AddSystem(doc, 1, 11, 110001, 1, "GNSS");
    const int gyro = AddSystem(doc, 2, 5, 50001, 2, "Gyro");
    ASSERT_TRUE(doc.HasGnssSystem());
    ItemTree tree(doc);
    // Holds the document by reference. This works because the document is declared before the tree
    // and therefore outlives it.
    tree.chartDatumGnss = [&doc](bool hasGnss) { TellChartDatumGnss(doc, hasGnss); };
    tree.Rebuild();
    // Forgets the calls made while the document was set up, leaving only those caused by the
    // deletions.
    geodesy->calls.clear();
    // The gyro was added last, so removing it first leaves the GNSS system's index valid for the
    // second deletion.
    tree.DeleteItemSubtree(gyro, false);
    // Removing an unrelated system still reports once, with true, because a GNSS system remains.
    EXPECT_EQ(geodesy->calls, std::vector<bool>{true});
    EXPECT_TRUE(doc.useAlternateDatum);
    tree.DeleteItemSubtree(gnss, false);
    // The second deletion adds one call with false: the last GNSS system is gone, and the
    // document's own flag follows.
    EXPECT_EQ(geodesy->calls, (std::vector<bool>{true, false}));
    EXPECT_FALSE(doc.useAlternateDatum);
}
