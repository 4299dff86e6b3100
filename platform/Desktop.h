#pragma once
// Handing a file or an address to the desktop, which opens it in the program the
// user has chosen for its kind.
#include <string>

namespace Zel {

// Starts the desktop's opener ("xdg-open", found in PATH) on a file path or a URL,
// from an argument vector, never through a shell. True when the opener started; it
// runs on by itself, in a session of its own, and is reaped when it ends.
bool OpenWithDesktop(const std::string& pathOrUrl);

}  // namespace Zel
