#pragma once
// The program's icons (SVG in Qt resources) for item images and commands.
#include <QIcon>

#include <cstdint>
#include <string>

namespace Zel::Views {

// The icon file name (without folder and extension) for an item type and image index.
std::string ItemIconName(std::int32_t itemType, int image);
// The icon name of an icon id of the command set; empty for none.
std::string ResourceIconName(std::int32_t iconId);
// The icon name of a toolbar or menu command (that of its icon id when the command set
// has it); empty for none.
std::string CommandIconName(int commandId);

// The resource file of an icon name.
std::string IconFile(const std::string& name);

// The icons are read from their files when first drawn; they draw as the files' own icons do.
// An empty name gives the null icon.
QIcon NamedIcon(const std::string& name);
QIcon ItemIcon(std::int32_t itemType, int image);
QIcon CommandIcon(int commandId);
QIcon ResourceIcon(std::int32_t iconId);

}  // namespace Zel::Views
