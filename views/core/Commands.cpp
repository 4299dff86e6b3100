/*
 * Builds the main menu as a tree of entries, trims it for the document's mode, and answers from a
 * CommandState whether a command is enabled or checked. Toolbars rest on one command table: it
 * supplies the buttons, and decoding a stored layout looks ids up in it. Layouts travel between
 * settings and toolbar definitions as 32-bit little-endian ids, with -1 for a separator and 0 as
 * the end. Menu trimming depends on the order and texts that the menu builder gives, so the two
 * must change together.
 */
#include "views/core/Commands.h"

#include <algorithm>
#include <cstring>

#include "foundation/bytes/LittleEndian.h"
#include "foundation/settings/SettingsProvider.h"
#include "foundation/text/StringFunctions.h"

namespace Zel::Views {

namespace {

MenuEntry Cmd(int id, std::string text, std::string shortcut = {})
{
    return MenuEntry{id, std::move(text), std::move(shortcut), {}};
}
MenuEntry Sep() { return MenuEntry{}; }
MenuEntry Sub(std::string text, std::vector<MenuEntry> children)
{
    return MenuEntry{0, std::move(text), {}, std::move(children)};
}

// Erases the matches at each level of the tree, not just the first one. Meant for real command
// ids: 0 would match separators and submenus alike. A submenu stays even when its last command
// goes.
bool RemoveCommand(std::vector<MenuEntry>& entries, int id)
{
    bool removed = false;
    for (auto it = entries.begin(); it != entries.end();) {
        if (it->id == id) {
            // erase returns the entry after the removed one, so the loop must not advance again or
            // it would skip that entry.
            it = entries.erase(it);
            removed = true;
            continue;
        }
        // The recursive call stands before `|| removed`; the other way round, an earlier hit would
        // short-circuit it and leave matches in later submenus.
        if (it->IsSubmenu())
            removed = RemoveCommand(it->children, id) || removed;
        ++it;
    }
    return removed;
}

// Separators and submenus have id 0 and are left out, but the walk still goes into their children.
// The set merges repeats such as cmdFileNew, which stands twice under File.
void CollectIds(const std::vector<MenuEntry>& menu, std::set<int>& ids)
{
    for (const auto& e : menu) {
        if (e.id)
            ids.insert(e.id);
        CollectIds(e.children, ids);
    }
}

}  // namespace

// TrimMainMenu relies on this shape: File first, Edit second, and the exact text of the advanced
// settings submenu. cmdFileNew appears twice, and only the entry outside the New submenu carries
// the shortcut.
std::vector<MenuEntry> BuildMainMenu()
{
    return {
        Sub("&File", {Sub("&New", {Cmd(cmdFileNew, "&Database"), Sep(), Cmd(cmdNewObject, "&Object"),
                                   Cmd(cmdNewSystemMenu, "&System"), Cmd(cmdNewVariableNode, "&Variable Node"),
                                   Cmd(cmdNewFixedNode, "&Fixed Node"), Cmd(cmdNewLink, "&Link"),
                                   Cmd(cmdNewVelocityProfile, "Velocity &Profile")}),
                      Cmd(cmdFileNew, "&New Database...", "Ctrl+N"), Cmd(cmdFileOpen, "&Open...", "Ctrl+O"),
                      Cmd(cmdFileSave, "&Save", "Ctrl+S"), Cmd(cmdFileSaveAs, "Save &As..."), Sep(),
                      Sub("&Export", {Cmd(cmdExportXml, "&XML..."), Cmd(cmdExportWkt, "&WKT...")}), Sep(),
                      Cmd(cmdPrint, "&Print...", "Ctrl+P"), Cmd(cmdPrintPreview, "Print Pre&view"),
                      Cmd(cmdPrintSetup, "P&rint Setup..."), Sep(), Cmd(cmdAppExit, "E&xit")}),
        Sub("&Edit",
            {Cmd(cmdGeneralInformation, "General &Information..."),
             Cmd(cmdGeodeticConfiguration, "&Geodetic Configuration..."), Cmd(cmdUtcToGps, "&UTC to GPS Correction..."),
             Sub("&Advanced Settings", {Cmd(cmdDtmHeightLevel, "&DTM Height Level Settings..."),
                                        Cmd(cmdMeanWaterLevel, "&Mean Water Level Model..."),
                                        Cmd(cmdChartDatum, "&Chart Datum / Vertical Datum...")})}),
        Sub("&Options", {Cmd(cmdTestGeodetic, "&Test Geodetic Parameters..."),
                         Cmd(cmdRotationAngles, "Convert &Rotation Angles..."),
                         Cmd(cmdReferenceEpoch, "Convert Reference &Epoch..."), Sep(),
                         Cmd(cmdIoParameters, "Change Port I/O &Parameters..."),
                         Cmd(cmdIoPorts, "Re&number I/O Ports..."), Sep(), Cmd(cmdResolution, "Set Re&solution...")}),
        Sub("&View",
            {Sub("&Toolbars",
                 {Cmd(cmdToolbarWizards, "&Wizards"), Cmd(cmdToolbarTools, "&Tools"), Cmd(cmdToolbarHelp, "&Help")}),
             Sub("Toolbars &Button Size", {Cmd(cmdButtonSmall, "&Small"), Cmd(cmdButtonMedium, "&Medium"),
                                           Cmd(cmdButtonLarge, "&Large"), Cmd(cmdButtonExtraLarge, "&Extra Large")}),
             Sep(), Cmd(cmdExpandTree, "&Expand Tree"),
             Sub("&Sort Tree", {Cmd(cmdSortNodes, "&Nodes"), Cmd(cmdSortSystems, "&Systems"),
                                Cmd(cmdSortAuxiliary, "&Auxiliary Systems")})}),
        Sub("&Help", {Cmd(cmdHelpFinder, "&Help Topics", "F1"), Cmd(cmdDriversManual, "&Drivers and Interfacing"),
                      Sep(), Cmd(cmdAbout, "&About Tamsora...")}),
    };
}

// Edits the menu in place and needs at least two top-level entries, in the order BuildMainMenu
// gives them. Looking up Ctrl+N or Ctrl+O with MenuShortcut must happen before this call, as it
// finds nothing afterwards.
void TrimMainMenu(std::vector<MenuEntry>& menu, bool geodeticEditMode)
{
    // File: New and Open go, shortcuts included.
    RemoveCommand(menu[0].children, cmdFileNew);
    RemoveCommand(menu[0].children, cmdFileOpen);
    auto& edit = menu[1].children;
    if (geodeticEditMode) {
        // Submenus share id 0 with separators, so this one can be found only by its text, '&'
        // included. A changed text in BuildMainMenu has to be changed here too.
        edit.erase(
            std::remove_if(edit.begin(), edit.end(), [](const MenuEntry& e) { return e.text == "&Advanced Settings"; }),
            edit.end());
    } else {
        RemoveCommand(edit, cmdGeodeticConfiguration);
    }
}

std::set<int> MenuCommandIds(const std::vector<MenuEntry>& menu)
{
    std::set<int> ids;
    CollectIds(menu, ids);
    return ids;
}

// Searches depth first and passes over a match without a shortcut. For cmdFileNew in the full menu
// it meets the bare "&Database" entry first, goes on, and returns "Ctrl+N" from "&New
// Database...".
std::string MenuShortcut(const std::vector<MenuEntry>& menu, int id)
{
    for (const auto& e : menu) {
        if (e.id == id && !e.shortcut.empty())
            return e.shortcut;
        const std::string inner = MenuShortcut(e.children, id);
        if (!inner.empty())
            return inner;
    }
    return {};
}

// Commands without a rule here, unknown ids included, count as enabled, so a new command that
// depends on the document's state needs its own case.
bool IsCommandEnabled(int id, const CommandState& s)
{
    switch (id) {
    // A new document can be saved even when nothing in it has been changed.
    case cmdFileSave: return s.modified || s.newDocument;
    case cmdExportXml:
    case cmdNewObject:
    case cmdNewSystemMenu:
    case cmdNewSystem:
    case cmdNewObjectContext:
    case cmdNewNode:
    case cmdNewUsblTarget:
    case cmdEdit:
    case cmdNewVariableNode:
    case cmdNewVelocityProfileContext:
    case cmdTestGeodetic:
    case cmdNewFixedNode:
    case cmdNewLinkContext:
    case cmdNewLink: return s.geodesyValid;
    case cmdGeodeticConfiguration:
    case cmdEditGeodeticParameters: return s.geodeticEditMode;
    case cmdDtmHeightLevel:
    case cmdMeanWaterLevel:
    case cmdChartDatum: return !s.geodeticEditMode;
    case cmdNewVelocityProfile: return !s.hasVelocityProfile;
    case cmdIoParameters:
    case cmdIoPorts: return s.hasSystemDefinitions;
    case cmdSortNodes:
    case cmdSortSystems:
    case cmdSortAuxiliary: return false;  // they show the tree's sort setting; the setting chooses it
    default: return true;
    }
}

// An empty result means the command has no check mark at all, while false means an unset one. With
// the default flags 0xFFF7 only bit 8 is clear, so Expand, Nodes and Systems are checked and
// Auxiliary Systems is not.
std::optional<bool> IsCommandChecked(int id, const CommandState& s)
{
    switch (id) {
    case cmdExpandTree: return (s.treeFlags & 1) != 0;
    case cmdSortNodes: return (s.treeFlags & 2) != 0;
    case cmdSortSystems: return (s.treeFlags & 4) != 0;
    case cmdSortAuxiliary: return (s.treeFlags & 8) != 0;
    default: return std::nullopt;
    }
}

// With mask 2, flags 5 become 7 and 7 becomes 5 again. A mask of several bits that is only partly
// set is filled first: flags 2 with mask 6 give 6. A mask of 0 changes nothing.
std::int32_t ToggleTreeFlag(std::int32_t flags, std::int32_t mask)
{
    return (flags & mask) == mask ? (flags & ~mask) : (flags | mask);
}

// ---- Toolbars -------------------------------------------------------------------------

CommandSet::CommandSet()
{
    // An id missing from this table makes DecodeToolbarLayout refuse any layout that names it, so
    // removing a row also invalidates stored layouts. The ids used in DefaultToolbars have to be
    // listed here as well.
    static const struct {
        int id;
        const char* name;
        int iconId;
    } kCommands[] = {
        {cmdGeneralInformation, "General Information", 7138},
        {cmdGeodeticConfiguration, "Geodetic Configuration", 7095},
        {cmdUtcToGps, "UTC to GPS Correction", 7061},
        {cmdNewObject, "New object", 4007},
        {cmdNewSystemMenu, "New system", 7137},
        {cmdNewFixedNode, "New fixed node", 7135},
        {cmdNewVariableNode, "New Variable Node", 7136},
        {cmdNewLink, "New link", 8202},
        {cmdExportXml, "Export to XML", 1002},
        {cmdTestGeodetic, "Test Geodetic Parameters", 7134},
        {cmdRotationAngles, "Rotation Angles", 12026},
        {cmdReferenceEpoch, "Reference Epoch", 7061},
        {cmdIoParameters, "I/O Parameters", 7073},
        {cmdIoPorts, "I/O Ports", 7074},
        {cmdResolution, "Resolution", 4010},
        {cmdPrintDirect, "Print", 5000},
        {cmdPrintPreview, "Print Preview", 5003},
        {cmdPrintSetup, "Print Setup", 5002},
        {cmdDriversManual, "Drivers and interfacing", 7036},
        {cmdAbout, "About", 7027},
        {cmdHelpIndex, "Help Topics", 6001},
    };
    for (const auto& c : kCommands)
        AddCommand(c.id, c.name, c.iconId, 1, 0);
}

const CommandSet& ProgramCommands()
{
    // Built on the first call and kept until the program ends, so pointers from FindCommand into
    // the set can be held.
    static const CommandSet set;
    return set;
}

const Zel::Controls::CommandEntry* FindCommand(int id) { return ProgramCommands().Find(id); }

// The lists carry no end mark; ToolbarDefinitions appends the 0 when it hands them on. An id of 0
// inside a list would therefore cut the toolbar short.
std::vector<ToolbarDefinition> DefaultToolbars()
{
    return {
        {kToolbarWizards,
         "Wizards",
         {cmdGeneralInformation, cmdGeodeticConfiguration, -1, cmdNewObject, cmdNewSystemMenu, cmdNewFixedNode,
          cmdNewVariableNode, cmdNewLink}},
        {kToolbarTools, "Tools", {cmdTestGeodetic, -1, cmdIoParameters, -1, cmdResolution}},
        {kToolbarHelp, "Help", {cmdPrintPreview, -1, cmdDriversManual, -1, cmdAbout, cmdHelpIndex}},
    };
}

// The bytes of one command id in a stored layout.
constexpr std::size_t kLayoutWord = 4;

// Tolerates damaged input: a missing end mark, an empty value and a cut-off last word all just end
// the list. Of 10 bytes, the words at 0 and 4 are read and the last two bytes are ignored. The
// 4096-byte limit allows at most 1024 ids.
Zel::Controls::ToolbarLayout ReadToolbarLayout(const std::vector<std::uint8_t>& bytes)
{
    Zel::Controls::ToolbarLayout out;
    const std::size_t limit = std::min<std::size_t>(bytes.size(), 4096);
    for (std::size_t at = 0; at + kLayoutWord <= limit; at += kLayoutWord) {
        const std::uint32_t id = le::U32(bytes, at);
        if (id == 0)
            break;
        out.push_back(id);
    }
    return out;
}

// One unknown id rejects the whole layout instead of being dropped. Empty bytes give an empty
// list, which is a valid layout and not a failure.
std::optional<std::vector<int>> DecodeToolbarLayout(const std::vector<std::uint8_t>& bytes)
{
    std::vector<int> out;
    for (std::uint32_t entry : ReadToolbarLayout(bytes)) {
        // A stored separator is 0xFFFFFFFF and becomes -1 through this cast, so it has to come
        // before the comparison.
        const int id = static_cast<int>(entry);
        if (id != -1 && !FindCommand(id))
            return std::nullopt;
        out.push_back(id);
    }
    return out;
}

// The commands -1 and 57664 become 12 bytes: FF FF FF FF, 40 E1 00 00 and four zero bytes. No
// command may be 0, since reading would stop there.
std::vector<std::uint8_t> EncodeToolbarLayout(const std::vector<int>& commands)
{
    // The commands and the terminating 0.
    std::vector<std::uint8_t> out((commands.size() + 1) * kLayoutWord, 0);
    for (std::size_t i = 0; i < commands.size(); ++i)
        le::SetI32(out, i * kLayoutWord, commands[i]);
    return out;
}

// Keeps a reference to the settings, which must outlive this object.
ToolbarDefinitions::ToolbarDefinitions(const Zel::Controls::CommandSetBase& commands, ISettingsProvider& settings)
    : ToolbarDefinitionBase(commands), m_settings(settings)
{
    for (const ToolbarDefinition& bar : DefaultToolbars()) {
        // The conversion to unsigned turns the separator -1 into 0xFFFFFFFF, the same value a
        // stored layout holds.
        std::vector<std::uint32_t> defaults(bar.commands.begin(), bar.commands.end());
        defaults.push_back(0);
        DefineToolbar(bar.id, defaults);
    }
}

// Returns false and leaves `layout` untouched when nothing can be read. Ids are passed on
// unchecked, because ReadToolbarLayout, unlike DecodeToolbarLayout, does not look them up.
bool ToolbarDefinitions::LoadLayout(int toolbarId, Zel::Controls::ToolbarLayout& layout)
{
    std::vector<std::uint8_t> stored;
    if (!m_settings.Read(FormatString("Toolbar_%d", toolbarId), stored))
        return false;
    layout = ReadToolbarLayout(stored);
    return true;
}

// Must use the same setting name as LoadLayout, for example "Toolbar_131" for the Wizards bar.
// Separators turn back into -1 on the way to the encoder, which adds the end mark.
bool ToolbarDefinitions::SaveLayout(int toolbarId, const Zel::Controls::ToolbarLayout& layout)
{
    const std::vector<int> commands(layout.begin(), layout.end());
    return m_settings.Write(FormatString("Toolbar_%d", toolbarId), EncodeToolbarLayout(commands));
}

// The numbering differs on the two sides: 2 becomes 1 and 0 becomes 2, while 3 stays. Style 1 and
// unknown values give 0.
int IconStyleForProjectStyle(int v)
{
    switch (v) {
    case 0: return 2;
    case 2: return 1;
    case 3: return 3;
    default: return 0;
    }
}

ButtonGeometry ToolbarButtonGeometry(int size)
{
    // The toolbars' size classes 0 to 3; anything else is medium.
    const Zel::Controls::ToolbarSizes s = Zel::Controls::ToolbarSizesFor(size >= 0 && size <= 3 ? size : 1);
    // Filled by position, and all four are plain ints, so reordering the fields of ButtonGeometry
    // would swap sizes without a compile error.
    return {s.buttonWidth, s.buttonHeight, s.imageWidth, s.imageHeight};
}

}  // namespace Zel::Views
