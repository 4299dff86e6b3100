#pragma once
// The texts of the about box: its title, the program's name, the version line
// and the legal notice, from the version strings of the program file
// (CFileVersion, looked up under "040904B0", then "040904E4"). A file without
// version strings shows the line's words with empty values and no notice.
#include <string>

class CFileVersion;

namespace Zel::Controls {

struct AboutBoxTexts {
    std::string title;    // "About <program>"
    std::string name;     // the program's name
    std::string version;  // "Version <product> (Build <file>)" ("Version <product>" when both are the same
                          // version), then " (<special build>)" when there is one
    std::string legal;    // the legal copyright
    bool operator==(const AboutBoxTexts&) const = default;
};

// `productVersion` replaces the file's product version when it is not empty.
AboutBoxTexts AboutBoxTextsFor(const std::string& programName, CFileVersion& version,
                               const std::string& productVersion = {});

}  // namespace Zel::Controls
