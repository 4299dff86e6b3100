/*
 * Checks the text helpers around the WKT tree: fingerprints, minifying, identifiers, integer
 * reading, name clean-up and file writing. The name functions change a tree in place, so the tests
 * work on copies and compare them with the original. A tree's fingerprint is built on the text
 * fingerprint after names are disregarded, which lets differently named but otherwise equal
 * systems match.
 */
#include "geodesy-lib/definitions/wkt/WktUtilities.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

using namespace Zel::geo2::wkt;

TEST(WktUtilities, FingerprintsAreRfc1321Digests)
{
    struct row {
        std::string text;
        const char* digest;
    };
    // The longer rows cross MD5's 64-byte block: 62 characters leave no room for the padding and
    // the length, and 80 characters already fill more than one block.
    const row rows[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", "d174ab98d277d9f5a5611c2c9f419d9f"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57edf4a22be3c955ac49da2e2107b67a"},
    };
    for (const row& c : rows)
        EXPECT_EQ(text_fingerprint(c.text), c.digest) << c.text;
}

TEST(WktUtilities, MinifyKeepsQuotedSpacesAndUtf8)
{
    // White space goes only outside quotes, tabs and line ends included.
    EXPECT_EQ(minify_wkt(" UNIT [ \"US survey foot\" ,\t0.3048006096012192 ]\n"),
              "UNIT[\"US survey foot\",0.3048006096012192]");
    // Single quotes delimit text too. A doubled quote stays inside it, and a quote of the other
    // sort does not end it.
    EXPECT_EQ(minify_wkt("A[ 'it''s x' , \"a ' b\" ]"), "A['it''s x',\"a ' b\"]");
    // Multi-byte names are kept whole.
    EXPECT_EQ(minify_wkt("DATUM[\"R\xc3\xa9seau\"]"), "DATUM[\"R\xc3\xa9seau\"]");
}

TEST(WktUtilities, QuotedIdentifierJoinsRunsWithOneUnderscore)
{
    // Each run of other characters becomes one underscore, so the blank, slash and blank after
    // NAD83 give just one. Separate quoted texts are joined the same way.
    EXPECT_EQ(quoted_identifier("PROJCS[\"NAD83 / UTM zone 10N\",GEOGCS[\"NAD83\",DATUM[]]]"),
              "NAD83_UTM_zone_10N_NAD83");
    // The x lies between two quoted texts and is ignored; separators at the ends of a text leave
    // no underscore.
    EXPECT_EQ(quoted_identifier("\" -a- \"x\"b\""), "a_b");
    EXPECT_EQ(quoted_identifier("no quotes"), "");
}

TEST(WktUtilities, ToIntReadsALeadingNumber)
{
    EXPECT_EQ(to_int("  42abc"), 42);
    EXPECT_EQ(to_int("-7"), -7);
    EXPECT_EQ(to_int("+7"), 7);
    EXPECT_EQ(to_int("abc"), 0);
    // A number too large for an int gives 0, not the nearest limit.
    EXPECT_EQ(to_int("99999999999999"), 0);
}

TEST(WktUtilities, NamesAreNormalisedAndIgnoredByTreeFingerprints)
{
    wkt_object tree;
    ASSERT_TRUE(tree.parse("GEOGCS[\"WGS_84\",DATUM[\"WGS_1984\",SPHEROID[\"WGS 84\",6378137,298.257223563,"
                           "AUTHORITY[\"EPSG\",\"7030\"]]],PARAMETER[\"false_easting\",0]]"));
    wkt_object spaced(tree);
    names_underscores_to_spaces(spaced);
    EXPECT_EQ(spaced.find("GEOGCS")->name(), "WGS 84");
    EXPECT_EQ(spaced.find("DATUM")->name(), "WGS 1984");
    // Parameter names are identifiers that contain underscores by convention, so they are left
    // alone.
    EXPECT_EQ(spaced.find("PARAMETER")->name(), "false_easting");
    names_spaces_to_underscores(spaced);
    EXPECT_EQ(spaced.find("SPHEROID")->name(), "WGS_84");

    wkt_object cleared(tree);
    clear_names(cleared);
    EXPECT_EQ(cleared.find("GEOGCS")->name(), "");
    EXPECT_EQ(cleared.find("SPHEROID")->name(), "");
    // The datum keeps its name, so it still takes part in a comparison of cleared trees.
    EXPECT_EQ(cleared.find("DATUM")->name(), "WGS_1984");

    wkt_object renamed;
    ASSERT_TRUE(renamed.parse("GEOGCS[\"Other\",DATUM[\"WGS_1984\",SPHEROID[\"X\",6378137,298.257223563,"
                              "AUTHORITY[\"EPSG\",\"7030\"]]],PARAMETER[\"false_easting\",0]]"));
    // The two trees differ only in the names of the GEOGCS and the spheroid, which do not count.
    EXPECT_EQ(tree_fingerprint(tree), tree_fingerprint(renamed));
    EXPECT_NE(tree_fingerprint(tree), tree_fingerprint(wkt_object()));
    EXPECT_EQ(tree_fingerprint(wkt_object()), text_fingerprint(wkt_object().to_text(false)));

    wkt_object holder;
    add_child_from_text(holder, "EXTENSION", " UNIT [ \"metre\" , 1 ] ");
    ASSERT_EQ(holder.child_count(), 1);
    // The given keyword replaces the one in the text, so the parsed UNIT is stored as EXTENSION.
    EXPECT_EQ(holder.child_at(0)->keyword, "EXTENSION");
    add_child_from_text(holder, "EXTENSION", "   ");
    add_child_from_text(holder, "EXTENSION", "UNIT[\"metre\"");
    // Blank text and text with an open bracket add nothing, and the holder keeps its one child.
    EXPECT_EQ(holder.child_count(), 1);
}

TEST(WktUtilities, WriteTextFileReplacesOrReportsFailure)
{
    // mkdtemp writes the generated name over the X characters, so this must be a writable array
    // and not a string literal.
    char folder[] = "/tmp/wktutilXXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    const std::string path = std::string(folder) + "/out.wkt";
    EXPECT_TRUE(write_text_file("GEOGCS[\"a\"]", path));
    EXPECT_TRUE(write_text_file("GEOGCS[\"b\"]", path));
    std::ifstream in(path);
    std::stringstream read;
    read << in.rdbuf();
    EXPECT_EQ(read.str(), "GEOGCS[\"b\"]");
    // A missing folder is not created; the write returns false, with or without an error string to
    // fill.
    EXPECT_FALSE(write_text_file("x", std::string(folder) + "/missing/out.wkt"));
    std::string error;
    EXPECT_FALSE(write_text_file("x", std::string(folder) + "/missing/out.wkt", &error));
    EXPECT_NE(error.find(std::string(folder) + "/missing/out.wkt"), std::string::npos) << error;
    // The message carries the system's reason next to the path.
    EXPECT_NE(error.find(std::strerror(ENOENT)), std::string::npos) << error;
    // rmdir removes only an empty folder, so the file has to go first.
    std::remove(path.c_str());
    rmdir(folder);
}
