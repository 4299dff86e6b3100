/*
 * Checks version strings from three sources: the running program, a file named by path, and a
 * table handed to the constructor. A lookup can change the object it is made on, so the order of
 * the expectations is part of the test.
 */
#include "foundation/settings/FileVersion.h"

#include "platform/Folders.h"
#include "tamsora/Version.h"

#include <gtest/gtest.h>

namespace {

TEST(FileVersion, TheProgramsOwnStringsComeFromTheBuild)
{
    CFileVersion version;
    EXPECT_EQ(version.GetProductVersion(), TAMSORA_PRODUCT_VERSION);
    EXPECT_EQ(version.GetFileVersion(), TAMSORA_FILE_VERSION);
    EXPECT_EQ(version.GetCompanyName(), "ZEL");
    EXPECT_EQ(version.GetProductName(), TAMSORA_PRODUCT_NAME);
    EXPECT_EQ(version.GetSpecialBuild(), "");
    EXPECT_EQ(version.TranslationCount(), 2);

    CFileVersion byPath(Zel::ExecutablePath().c_str(), "040904B0", "040904E4");
    EXPECT_EQ(byPath.GetFileVersion(), TAMSORA_FILE_VERSION);
    CFileVersion other("/bin/sh", "040904B0", "040904E4");
    EXPECT_EQ(other.GetFileVersion(), "");
}

TEST(FileVersion, AFieldFoundUnderTheSecondTranslationMakesItTheOnlyOne)
{
    // FileVersion stands only under the second translation and Comments only under the first, so
    // each answer shows which translation was searched.
    VersionStringTable table;
    table["040904E4"]["FileVersion"] = "2.1.0.7";
    table["040904B0"]["Comments"] = "first only";
    CFileVersion version(table, "040904B0", "040904E4");
    EXPECT_EQ(version.GetComments(), "first only");
    EXPECT_EQ(version.TranslationCount(), 2);
    EXPECT_EQ(version.GetFileVersion(), "2.1.0.7");
    EXPECT_EQ(version.TranslationCount(), 1);
    EXPECT_EQ(version.GetComments(), "");  // the first translation is no longer tried
    EXPECT_EQ(version.GetFileVersion(), "2.1.0.7");
}

TEST(FileVersion, ReaderFallsBackToTheRunningProgram)
{
    VersionInfoReader reader;
    std::string value = "old";
    // Before any Load the lookup fails and also empties the caller's string, so an old value
    // cannot pass for a result.
    EXPECT_FALSE(reader.GetString("FileVersion", value));
    EXPECT_EQ(value, "");
    EXPECT_TRUE(reader.Load("/no/such/file.dll"));
    EXPECT_TRUE(reader.GetString("ProductVersion", value));
    EXPECT_EQ(value, TAMSORA_PRODUCT_VERSION);
    EXPECT_FALSE(reader.GetString("PrivateBuild", value));
    // A file that exists but yields no version strings fails to load, and nothing from the earlier
    // load stays readable afterwards.
    EXPECT_FALSE(reader.Load("/bin/sh"));
    EXPECT_FALSE(reader.GetString("ProductVersion", value));

    EXPECT_EQ(GetProgramName(false), "foundation_settings_tests");
}

}  // namespace
