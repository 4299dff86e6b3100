/*
 * Checks the texts of the about box against tables of version strings. Each case builds a
 * CFileVersion from its own table with the same two translations, asks for the texts and compares
 * all four at once.
 */
#include "controls/core/AboutBoxRules.h"

#include "foundation/settings/FileVersion.h"

#include <gtest/gtest.h>

using namespace Zel::Controls;

namespace Zel::Controls {
// GoogleTest finds this by argument-dependent lookup, so it has to be in the namespace of
// AboutBoxTexts; a failed comparison then prints the fields in readable form.
void PrintTo(const AboutBoxTexts& t, std::ostream* os)
{
    *os << "{" << t.title << " | " << t.name << " | " << t.version << " | " << t.legal << "}";
}
}  // namespace Zel::Controls

TEST(AboutBoxRules, LinesFromTheVersionStrings)
{
    const std::map<std::string, std::string> full{
        {"ProductVersion", "1.2"}, {"FileVersion", "1.2.3.4"}, {"SpecialBuild", "test"}, {"LegalCopyright", "(c) ZEL"}};
    struct Case {
        const char* label;
        VersionStringTable table;
        std::string productOverride;
        AboutBoxTexts want;
    } cases[] = {
        {"special build",
         {{"040904B0", full}},
         "",
         {"About Tamsora", "Tamsora", "Version 1.2 (Build 1.2.3.4) (test)", "(c) ZEL"}},
        {"only the second translation",
         {{"040904E4", full}},
         "",
         {"About Tamsora", "Tamsora", "Version 1.2 (Build 1.2.3.4) (test)", "(c) ZEL"}},
        {"fields missing under the first translation",
         {{"040904B0", {{"ProductVersion", "9"}}}, {"040904E4", full}},
         "",
         {"About Tamsora", "Tamsora", "Version 9 (Build 1.2.3.4) (test)", "(c) ZEL"}},
        {"no special build",
         {{"040904B0", {{"ProductVersion", "8.0"}, {"FileVersion", "8.0.1.0"}}}},
         "",
         {"About Tamsora", "Tamsora", "Version 8.0 (Build 8.0.1.0)", ""}},
        {"product version given",
         {{"040904B0", full}},
         "7.5",
         {"About Tamsora", "Tamsora", "Version 7.5 (Build 1.2.3.4) (test)", "(c) ZEL"}},
        {"the build's own version given",
         {{"040904B0", {{"ProductVersion", "8.0"}, {"FileVersion", "0.1.0.0"}}}},
         "0.1.0",
         {"About Tamsora", "Tamsora", "Version 0.1.0", ""}},
        {"same version in both strings",
         {{"040904B0", {{"ProductVersion", "2.1"}, {"FileVersion", "2.1.0.0"}}}},
         "",
         {"About Tamsora", "Tamsora", "Version 2.1", ""}},
        {"no version strings", {}, "", {"About Tamsora", "Tamsora", "Version  (Build )", ""}},
        {"another translation only", {{"040704B0", full}}, "", {"About Tamsora", "Tamsora", "Version  (Build )", ""}},
    };
    for (auto& c : cases) {
        // The first translation is preferred and the second fills in field by field: version 9
        // comes from 040904B0 while its build comes from 040904E4. A table holding just 040704B0
        // matches neither, so the texts stay empty.
        CFileVersion version(c.table, "040904B0", "040904E4");
        EXPECT_EQ(AboutBoxTextsFor("Tamsora", version, c.productOverride), c.want) << c.label;
    }
}
