#pragma once
// The built pages of the system wizard, registered with the sheet.

namespace Zel::SystemEditors {

// Registers the maker of every built page; later calls do nothing.
void RegisterBuiltSystemPages();

}  // namespace Zel::SystemEditors
