#include "controls/core/AboutBoxRules.h"

#include "foundation/settings/FileVersion.h"

namespace Zel::Controls {

namespace {
// A version without its trailing ".0" parts: "0.1.0.0" and "0.1.0" are the same version.
std::string Significant(std::string version)
{
    while (version.size() > 2 && version.compare(version.size() - 2, 2, ".0") == 0)
        version.erase(version.size() - 2);
    return version;
}
}  // namespace

AboutBoxTexts AboutBoxTextsFor(const std::string& programName, CFileVersion& version, const std::string& productVersion)
{
    AboutBoxTexts texts;
    texts.title = "About " + programName;
    texts.name = programName;
    const std::string product = productVersion.empty() ? version.GetProductVersion() : productVersion;
    const std::string build = version.GetFileVersion();
    // One version when the build is the product's own.
    if (!product.empty() && Significant(product) == Significant(build))
        texts.version = "Version " + product;
    else
        texts.version = "Version " + product + " (Build " + build + ")";
    const std::string special = version.GetSpecialBuild();
    if (!special.empty())
        texts.version += " (" + special + ")";
    texts.legal = version.GetLegalCopyright();
    return texts;
}

}  // namespace Zel::Controls
