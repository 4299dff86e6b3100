#include "controls/core/AboutBoxRules.h"

#include "foundation/settings/FileVersion.h"

namespace Zel::Controls {

AboutBoxTexts AboutBoxTextsFor(const std::string& programName, CFileVersion& version,
                               const std::string& productVersion)
{
    AboutBoxTexts texts;
    texts.title = "About " + programName;
    texts.name = programName;
    const std::string product = productVersion.empty() ? version.GetProductVersion() : productVersion;
    texts.version = "Version " + product + " (Build " + version.GetFileVersion() + ")";
    const std::string special = version.GetSpecialBuild();
    if (!special.empty())
        texts.version += " (" + special + ")";
    texts.legal = version.GetLegalCopyright();
    return texts;
}

}  // namespace Zel::Controls
