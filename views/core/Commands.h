#pragma once
// The program's commands: ids, the main menu with its texts and shortcuts,
// the rules that enable and check them, the trimming of the menu at start-up,
// the toolbar command set and layouts.
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "controls/core/ToolbarDefinition.h"

class ISettingsProvider;

namespace Zel::Views {

enum CommandId : int {
    cmdFileNew = 57600,
    cmdFileOpen = 57601,
    cmdFileSave = 57603,
    cmdFileSaveAs = 57604,
    cmdPrintSetup = 57606,
    cmdPrint = 57607,
    cmdPrintDirect = 57608,
    cmdPrintPreview = 57609,
    cmdAppExit = 57665,
    cmdAbout = 57664,
    cmdHelpIndex = 57667,
    cmdHelpFinder = 57671,
    cmdHelp = 57670,
    cmdContextHelp = 57669,

    cmdNewObject = 32777,
    cmdNewSystemMenu = 32778,
    cmdNewSystem = 32779,
    cmdDelete = 32780,
    cmdCopy = 32781,
    cmdNewObjectContext = 32782,
    cmdNewNode = 32783,
    cmdNewReferenceStation = 32785,
    cmdNewUsblTarget = 32786,
    cmdUtcToGps = 32787,
    cmdGeodeticConfiguration = 32788,
    cmdEditGeodeticParameters = 32789,
    cmdEdit = 32791,
    cmdNewVariableNode = 32792,
    cmdNewVelocityProfileContext = 32793,
    cmdNewVelocityProfile = 32794,
    cmdToolbarWizards = 32798,
    cmdToolbarHelp = 32799,
    cmdTestGeodetic = 32801,
    cmdRotationAngles = 32802,
    cmdReferenceEpoch = 32803,
    cmdIoParameters = 32805,
    cmdIoPorts = 32806,
    cmdResolution = 32808,
    cmdToolbarTools = 32810,
    cmdGeneralInformation = 32811,
    cmdEditGeneralContext = 32813,
    cmdContextMenuKey = 32814,
    cmdExpandTree = 32815,
    cmdSortNodes = 32817,
    cmdSortSystems = 32818,
    cmdSortAuxiliary = 32819,
    cmdNewFixedNode = 32833,
    cmdDriversManual = 32834,
    cmdNewLinkContext = 32837,
    cmdNewLink = 32838,
    cmdExportXml = 32841,
    cmdExportWkt = 32842,
    cmdNewRelatedFirst = 32851,
    cmdNewRelatedLast = 32860,
    cmdEditRelatedFirst = 32861,
    cmdEditRelatedLast = 32870,
    cmdNewAttStation = 32878,
    cmdButtonSmall = 32881,
    cmdButtonMedium = 32882,
    cmdButtonLarge = 32883,
    cmdButtonExtraLarge = 32884,
    cmdDtmHeightLevel = 32904,
    cmdMeanWaterLevel = 32905,
    cmdChartDatum = 32906,
};

// A menu entry: a command, a separator (id 0, no text, no children) or a submenu (id 0, children).
struct MenuEntry {
    int id = 0;
    std::string text;      // with '&' mnemonics
    std::string shortcut;  // key sequence text, e.g. "Ctrl+S"
    std::vector<MenuEntry> children;

    bool IsSeparator() const { return id == 0 && text.empty() && children.empty(); }
    bool IsSubmenu() const { return id == 0 && !text.empty(); }
    bool operator==(const MenuEntry&) const = default;
};

// The full main menu before start-up trims it.
std::vector<MenuEntry> BuildMainMenu();
// The main menu as shown: File New and Open removed; in the document's
// geodetic editing mode (GeodesySession::IsGeodeticEditMode) the advanced
// settings submenu goes, outside it the geodetic configuration entry.
// Shortcuts go with their entries.
void TrimMainMenu(std::vector<MenuEntry>& menu, bool geodeticEditMode);
// Every command id in a menu tree.
std::set<int> MenuCommandIds(const std::vector<MenuEntry>& menu);
// The shortcut of a command in a menu tree; empty when it has none or is absent.
std::string MenuShortcut(const std::vector<MenuEntry>& menu, int id);

// What the enable and check rules look at.
struct CommandState {
    bool geodesyValid = false;
    bool geodeticEditMode = false;  // the document's geodetic editing mode
    bool modified = false;
    bool newDocument = false;
    bool hasVelocityProfile = false;  // a record 193 among the items
    bool hasSystemDefinitions = false;
    bool chartDatumHasHeightState = false;  // chart datum state has any of the bits 0xfff0
    std::int32_t treeFlags = 0xFFF7;
};

bool IsCommandEnabled(int id, const CommandState& state);
// The check mark of a command; nullopt for commands without one.
std::optional<bool> IsCommandChecked(int id, const CommandState& state);
// The tree flags after a View > Expand or Sort command: a mask with all its
// bits set is cleared, otherwise all its bits are set.
std::int32_t ToggleTreeFlag(std::int32_t flags, std::int32_t mask);

// ---- Toolbars -------------------------------------------------------------------------

// The commands that may appear on a toolbar: each a plain button with its tool tip as name.
class CommandSet : public Zel::Controls::CommandSetBase {
public:
    CommandSet();
};
// The program's command set, built once.
const CommandSet& ProgramCommands();
const Zel::Controls::CommandEntry* FindCommand(int id);

enum ToolbarId : int { kToolbarHelp = 128, kToolbarWizards = 131, kToolbarTools = 134 };
struct ToolbarDefinition {
    int id = 0;
    std::string title;
    std::vector<int> commands;  // -1 for a separator
};
// The three toolbars with their default layouts, in creation order.
std::vector<ToolbarDefinition> DefaultToolbars();
// A stored layout: 32-bit little-endian ids ending with a 0 entry (at most
// 4096 bytes read). nullopt when it names a command outside the command set.
std::optional<std::vector<int>> DecodeToolbarLayout(const std::vector<std::uint8_t>& bytes);
std::vector<std::uint8_t> EncodeToolbarLayout(const std::vector<int>& commands);
// The ids of a stored layout up to its first 0 entry, whatever they name.
Zel::Controls::ToolbarLayout ReadToolbarLayout(const std::vector<std::uint8_t>& bytes);

// The definitions of the three toolbars: each toolbar's stored layout ("Toolbar_<id>" in
// `settings`) when every command in it is known, else its default.
class ToolbarDefinitions : public Zel::Controls::ToolbarDefinitionBase {
public:
    ToolbarDefinitions(const Zel::Controls::CommandSetBase& commands, ISettingsProvider& settings);
    bool LoadLayout(int toolbarId, Zel::Controls::ToolbarLayout& layout) override;
    bool SaveLayout(int toolbarId, const Zel::Controls::ToolbarLayout& layout) override;

private:
    ISettingsProvider& m_settings;
};

// The icon style for the project's style value.
int IconStyleForProjectStyle(int projectStyle);
// Button and image edge in pixels for button sizes 0 to 3.
struct ButtonGeometry {
    int buttonWidth, buttonHeight, imageWidth, imageHeight;
};
ButtonGeometry ToolbarButtonGeometry(int buttonSize);

}  // namespace Zel::Views
