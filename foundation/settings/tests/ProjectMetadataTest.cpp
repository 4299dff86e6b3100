/*
 * Checks that a project metadata file is read, changed and saved without losing what it held. The
 * tests write a file as raw text, open it through ProjectMetadata, set values, and then compare
 * the bytes on disk. Saving happens on request or in the destructor, so the object usually lives
 * in an inner scope that must close before the file is read back. A file that could not be read
 * must stay as it was, even after a value is set.
 */
#include "foundation/settings/ProjectMetadata.h"
#include "foundation/text/Log.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

class ProjectMetadataTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The test name keeps the tests out of each other's folders. The same path can come up
        // again in a later run, so whatever an interrupted run left there is removed first.
        m_dir = fs::temp_directory_path() /
                ("zelproject-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(m_dir);
        fs::create_directories(m_dir);
        m_file = m_dir / "zel.project";
    }
    void TearDown() override { fs::remove_all(m_dir); }

    // Binary mode keeps line ends as given, so texts can be compared byte for byte. The temporary
    // stream closes at the end of the statement, which completes the file before anything reads
    // it.
    void Write(const std::string& text) { std::ofstream(m_file, std::ios::binary) << text; }
    std::string Read() const
    {
        std::ifstream in(m_file, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

    fs::path m_dir;
    fs::path m_file;
};

TEST_F(ProjectMetadataTest, NewFileHasFieldsInOrderAndVersion100)
{
    {
        ProjectMetadata meta(m_file);
        EXPECT_FALSE(meta.GetUser());
        meta.SetDescription("Harbour survey");
        meta.SetUser("A & B");
        meta.SetSurveyType("Multibeam");
        // An empty value is not the same as an unset one: it is written as an empty element and
        // read back as present, whereas a field never set has no value at all.
        meta.SetCrsWkt("");
        meta.SetJobNumber("J-17");
        ASSERT_TRUE(meta.Save());
    }
    const std::string text = Read();
    EXPECT_EQ(text, "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
                    "<description>Harbour survey</description>\n"
                    "<user>A &amp; B</user>\n"
                    "<survey_type>Multibeam</survey_type>\n"
                    "<crs_wkt/>\n"
                    "<job_number>J-17</job_number>\n"
                    "<version>100</version>\n");
    ProjectMetadata again(m_file);
    EXPECT_EQ(again.GetUser().value_or("?"), "A & B");
    EXPECT_EQ(again.GetCrsWkt().value_or("?"), "");
    EXPECT_EQ(again.Version(), 100);
}

TEST_F(ProjectMetadataTest, VersionKeptWhenAbove100AndRaisedOtherwise)
{
    // The version written is the larger of the stored one and 100: 250 stays, while 7 or a missing
    // version becomes 100.
    struct Case {
        const char* stored;
        const char* written;
    } cases[] = {
        {"<version>250</version>", "<version>250</version>"},
        {"<version>7</version>", "<version>100</version>"},
        {"", "<version>100</version>"},
    };
    for (const auto& c : cases) {
        Write(std::string("<?xml version=\"1.0\"?>\n<user>u</user>\n") + c.stored + "\n");
        ProjectMetadata meta(m_file);
        // The new value must differ from the stored "u", because setting an equal value causes no
        // write and the version would stay as it was.
        meta.SetUser("v");
        ASSERT_TRUE(meta.Save());
        EXPECT_NE(Read().find(c.written), std::string::npos) << c.stored << "\n" << Read();
    }
}

TEST_F(ProjectMetadataTest, ForeignElementsSurviveInPlace)
{
    // Only the user changes here. The other elements must keep their text and place, including a
    // time that is not a valid number.
    Write("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<creation_app>Other</creation_app>\n<user>old</user>\n"
          "<extra>keep me</extra>\n<creation_date_time>12.5x</creation_date_time>\n<version>101</version>\n");
    {
        ProjectMetadata meta(m_file);
        meta.SetUser("new");
    }  // the destructor saves
    const std::string text = Read();
    const auto app = text.find("<creation_app>Other</creation_app>");
    const auto user = text.find("<user>new</user>");
    const auto extra = text.find("<extra>keep me</extra>");
    const auto time = text.find("<creation_date_time>12.5x</creation_date_time>");
    ASSERT_NE(app, std::string::npos) << text;
    ASSERT_NE(user, std::string::npos) << text;
    ASSERT_NE(extra, std::string::npos) << text;
    ASSERT_NE(time, std::string::npos) << text;
    EXPECT_LT(app, user);
    EXPECT_LT(user, extra);
    EXPECT_LT(extra, time);
}

TEST_F(ProjectMetadataTest, UnchangedValueWritesNothing)
{
    Write("<user>same</user>");
    const auto before = fs::last_write_time(m_file);
    {
        ProjectMetadata meta(m_file);
        meta.SetUser("same");
    }
    // The file has no version element, and a save would have added one, so the unchanged text
    // shows that nothing was written.
    EXPECT_EQ(Read(), "<user>same</user>");
    EXPECT_EQ(fs::last_write_time(m_file), before);
}

TEST_F(ProjectMetadataTest, MultiLineWktReadsAsOneLine)
{
    // A line break and the indentation after it shrink to one blank, so the reader gets the text
    // on a single line.
    Write("<crs_wkt>GEOGCS[\"WGS 84\",\n    DATUM[\"WGS_1984\"],\n   UNIT[\"degree\",0.0174532925199433]]</crs_wkt>");
    ProjectMetadata meta(m_file);
    EXPECT_EQ(meta.GetCrsWkt().value_or(""),
              "GEOGCS[\"WGS 84\", DATUM[\"WGS_1984\"], UNIT[\"degree\",0.0174532925199433]]");
}

TEST_F(ProjectMetadataTest, UnreadableFileIsNeverOverwritten)
{
    const std::string broken = "<user>unclosed";
    Write(broken);
    {
        ProjectMetadata meta(m_file);
        // After a failed read the fields look unset, and setting one is still accepted. The
        // refusal comes at Save, and the destructor must not write either.
        EXPECT_FALSE(meta.GetUser());
        meta.SetUser("x");
        EXPECT_FALSE(meta.Save());
    }
    EXPECT_EQ(Read(), broken);
}

TEST_F(ProjectMetadataTest, AChangeThatCannotBeSavedOnDestructionIsLogged)
{
    const std::string broken = "<user>unclosed";
    Write(broken);
    std::vector<std::string> lines;
    const std::int32_t level = ZLog::SetLevel(2);
    // The sink holds a reference to the local vector, so the former sink must be back before the
    // test returns. An ASSERT in between would leave early and skip that, which is why the checks
    // up to there use EXPECT or come later.
    auto sink = ZLog::SetDebugOutput([&](const std::string& line) { lines.push_back(line); });
    {
        // Save is not called here, so the log line can come only from the destructor. The scope
        // must therefore close while the sink is still in place.
        ProjectMetadata meta(m_file);
        meta.SetUser("x");
    }
    ZLog::SetDebugOutput(std::move(sink));
    ZLog::SetLevel(level);
    EXPECT_EQ(Read(), broken);
    const bool logged = std::any_of(lines.begin(), lines.end(), [&](const std::string& l) {
        return l.find(m_file.string()) != std::string::npos && l.find("not saved") != std::string::npos;
    });
    EXPECT_TRUE(logged) << (lines.empty() ? std::string("nothing logged") : lines.back());
}

// A file past the size of any metadata file is refused before it is read, logged with its
// name, and never overwritten.
TEST_F(ProjectMetadataTest, OversizedFileIsRefusedLoggedAndKept)
{
    Write("<user>u</user>");
    // The file grows to 16 * 1048576 + 1 = 16777217 bytes, one more than the limit. It begins with
    // a valid element, so the size alone causes the refusal.
    fs::resize_file(m_file, (std::uintmax_t{16} << 20) + 1);
    std::vector<std::string> lines;
    const std::int32_t level = ZLog::SetLevel(2);
    auto sink = ZLog::SetDebugOutput([&](const std::string& line) { lines.push_back(line); });
    {
        ProjectMetadata meta(m_file);
        EXPECT_FALSE(meta.GetUser());
        meta.SetUser("x");
        EXPECT_FALSE(meta.Save());
    }
    ZLog::SetDebugOutput(std::move(sink));
    ZLog::SetLevel(level);
    EXPECT_EQ(fs::file_size(m_file), (std::uintmax_t{16} << 20) + 1);
    const std::string expected =
        m_file.string() + " holds 16777217 bytes, more than the 16 MiB of a project metadata file";
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [&](const std::string& l) {
        return l.find(expected) != std::string::npos;
    })) << (lines.empty() ? std::string("nothing logged") : lines.front());
}

// Elements nested deeper than 256 levels make the file unreadable (the XML
// reader recursed once per level and a deep file overflowed the stack); markup
// inside comments, CDATA and attribute values does not count as nesting.
TEST_F(ProjectMetadataTest, DeeplyNestedFilesAreUnreadableAndKept)
{
    // Builds one chain of elements: a depth of 2 gives two opening tags followed by two closing
    // ones. Another start tag can be passed to add attributes.
    auto nested = [](int depth, const std::string& start = "<extra>") {
        std::string open, close;
        for (int i = 0; i < depth; ++i) {
            open += start;
            close += "</extra>";
        }
        return open + close;
    };
    // The markup is 1000 opening tags without an end, far past the limit if they were counted. The
    // siblings are 2000 elements that never go deeper than one level.
    std::string markup, siblings;
    for (int i = 0; i < 1000; ++i) {
        markup += "<a>";
        siblings += "<extra/><extra></extra>";
    }
    // The first two rows stand on either side of the limit. An opening tag has 7 characters, so
    // cutting the text at 700000 keeps exactly the 100000 openings. In the attribute row, a count
    // that took the quoted "/>" for the end of an element would never see the depth grow.
    struct Case {
        const char* name;
        std::string text;
        bool readable;
    } cases[] = {
        {"256 levels", "<user>u</user>" + nested(256), true},
        {"257 levels", "<user>u</user>" + nested(257), false},
        {"100000 levels", "<user>u</user>" + nested(100000), false},
        {"100000 levels never closed", "<user>u</user>" + nested(100000).substr(0, 700000), false},
        {"markup in a comment", "<user>u</user><!--" + markup + "-->", true},
        {"markup in CDATA", "<user>u</user><extra><![CDATA[" + markup + "]]></extra>", true},
        {"257 levels behind values that look like ends", "<user>u</user>" + nested(257, "<extra a='/>' b=\"/>\">"),
         false},
        {"elements side by side", "<user>u</user>" + siblings, true},
    };
    for (const Case& c : cases) {
        Write(c.text);
        {
            ProjectMetadata meta(m_file);
            EXPECT_EQ(meta.ReadFailed(), !c.readable) << c.name;
            EXPECT_EQ(meta.GetUser().has_value(), c.readable) << c.name;
            // The value differs from the stored "u", so a readable file really has something to
            // save.
            meta.SetUser("x");
            EXPECT_EQ(meta.Save(), c.readable) << c.name;
        }
        // This runs after the object is gone, so it also covers a write attempted by the
        // destructor.
        if (!c.readable) {
            EXPECT_EQ(Read(), c.text) << c.name;
        }
    }
}

}  // namespace
