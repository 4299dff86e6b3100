#pragma once
// Handing a file or an address to the desktop, which opens it in the program the
// user has chosen for its kind.
#include <string>

namespace Zel {

// Starts the desktop's opener ("xdg-open", found in PATH) on a file path or a URL,
// from an argument vector, never through a shell. True when the opener started; it
// runs on by itself, in a session of its own, and is reaped when it ends.
bool OpenWithDesktop(const std::string& pathOrUrl);

// Whether the desktop has a web browser to show a page in: $BROWSER names
// one, or "xdg-mime query default text/html" names the program for web pages.
// False on a plain desktop, where the opener would start and show nothing.
bool DesktopHasBrowser();

}  // namespace Zel
