/*
 * Runs the XML export on database files in a temporary directory and inspects the result on disk.
 * The success test compares the XML with header records read straight from the same image. The
 * failure tests put something at the target path first and check that it survives, that an error
 * code and text are reported and that no temporary file is left.
 */
#include "database/export/TemplateXmlExport.h"
#include "database/codecs/ZelFile.h"
#include "database/records/HdrList.h"
#include "database/tests/FixtureBuilder.h"
#include "foundation/xml/XmlDom.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace {

// The directory carries the name of the running test, so two different tests never work on the
// same files.
class TemplateXmlExportTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_dir = fs::temp_directory_path() /
                ("xmlexport-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        // Remains of an aborted run are cleared first. The ampersand in the folder name forces the
        // export to escape the database path when it becomes an XML attribute.
        fs::remove_all(m_dir);
        fs::create_directories(m_dir / "a&b");
    }
    void TearDown() override { fs::remove_all(m_dir); }

    std::string WriteFile(const fixture::Bytes& bytes)
    {
        const fs::path path = m_dir / "a&b" / "survey.tpl";
        // The stream is closed on return, so the bytes have reached the file before the export
        // opens it.
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        return path.string();
    }

    static std::string ReadText(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }

    // Whether a temporary file of the export is left beside the target.
    bool TemporaryLeft() const
    {
        // The name is searched for ".tmp" at any position, so a temporary name with something
        // after that part is found too.
        for (const auto& entry : fs::directory_iterator(m_dir / "a&b"))
            if (entry.path().filename().string().find(".tmp") != std::string::npos)
                return true;
        return false;
    }

    fs::path m_dir;
};

TEST_F(TemplateXmlExportTest, WritesEveryHeaderRecordAsWellFormedXml)
{
    const fixture::Bytes image = fixture::CurrentTemplate();
    const std::string database = WriteFile(image);
    CHdrList expected;
    {
        CZELFile f;
        f.OpenMemory(image);
        ASSERT_TRUE(expected.Read(f));
    }
    // An empty list would let the later count comparison pass without proving anything, and
    // front() below needs an entry.
    ASSERT_GT(expected.GetCount(), 0u);

    Zel::TemplateXml::ExportParameters p;
    p.database = database;
    ASSERT_TRUE(Zel::TemplateXml::Export(p)) << p.errorText;
    EXPECT_EQ(p.errorCode, 0);
    EXPECT_TRUE(p.errorText.empty());

    const std::string xmlPath = (m_dir / "a&b" / "survey.xml").string();
    EXPECT_EQ(Zel::TemplateXml::XmlPathFor(database), xmlPath);
    std::ifstream in(xmlPath, std::ios::binary);
    ASSERT_TRUE(in);
    Zel::xml::reader reader(in);
    const Zel::xml::dom doc(reader);
    // std::get throws when the root node is not an element, which also fails the test.
    const auto& root = std::get<Zel::xml::dom::element>(doc.at(doc.root()).value);
    EXPECT_EQ(root.local_name, "template");
    EXPECT_EQ(root.attributes.at("database"), database);  // the "&" came through escaped

    // Child nodes that are not elements, such as text between records, are passed over, so the
    // count compares records only.
    std::vector<const Zel::xml::dom::element*> records;
    for (const std::size_t child : doc.at(doc.root()).children)
        if (const auto* e = std::get_if<Zel::xml::dom::element>(&doc.at(child).value))
            records.push_back(e);
    ASSERT_EQ(records.size(), expected.GetCount());
    const auto& first = *expected.Entries().front();
    EXPECT_EQ(records.front()->attributes.at("id"), std::to_string(first.recordId));
    EXPECT_EQ(records.front()->attributes.at("size"), std::to_string(first.Size()));
    EXPECT_TRUE(fs::exists(database));
    EXPECT_FALSE(TemporaryLeft());
}

TEST_F(TemplateXmlExportTest, DamagedOrMissingDatabaseFailsAndKeepsTheOldXml)
{
    fixture::Bytes truncated = fixture::CurrentTemplate();
    truncated.resize(12);  // inside the first block header
    const struct {
        const char* name;
        fixture::Bytes bytes;
        bool write;
    } cases[] = {
        {"truncated", truncated, true},
        {"short", fixture::Bytes{1, 0}, true},
        {"negative count", fixture::Bytes{0xFF, 0xFF, 0xFF, 0xFF}, true},
        {"missing", {}, false},
    };
    for (const auto& c : cases) {
        // The path is the same for each case, so without this the "missing" case would find the
        // database of the case before it.
        fs::remove(m_dir / "a&b" / "survey.tpl");
        const std::string database = c.write ? WriteFile(c.bytes) : (m_dir / "a&b" / "survey.tpl").string();
        const std::string xmlPath = Zel::TemplateXml::XmlPathFor(database);
        {
            // The inner scope closes the stream, so the old text is on disk before the export
            // runs.
            std::ofstream old(xmlPath, std::ios::binary);
            old << "previous";
        }
        Zel::TemplateXml::ExportParameters p;
        p.database = database;
        EXPECT_FALSE(Zel::TemplateXml::Export(p)) << c.name;
        EXPECT_NE(p.errorCode, 0) << c.name;
        EXPECT_FALSE(p.errorText.empty()) << c.name;
        EXPECT_EQ(ReadText(xmlPath), "previous") << c.name;
        EXPECT_FALSE(TemporaryLeft()) << c.name;
    }
}

TEST_F(TemplateXmlExportTest, ATargetThatCannotBeReplacedIsReportedAndKept)
{
    const std::string database = WriteFile(fixture::CurrentTemplate());
    const std::string xmlPath = Zel::TemplateXml::XmlPathFor(database);
    // A directory with content stands where the XML file should go. The new file can then be
    // prepared but not renamed over it, so the error text must name both the target and the rename
    // step.
    fs::create_directories(fs::path(xmlPath) / "inner");
    Zel::TemplateXml::ExportParameters p;
    p.database = database;
    EXPECT_FALSE(Zel::TemplateXml::Export(p));
    EXPECT_EQ(p.errorCode, Zel::TemplateXml::exportCannotWrite);
    EXPECT_NE(p.errorText.find(xmlPath), std::string::npos) << p.errorText;
    EXPECT_NE(p.errorText.find("rename"), std::string::npos) << p.errorText;
    EXPECT_TRUE(fs::is_directory(fs::path(xmlPath) / "inner"));
    EXPECT_FALSE(TemporaryLeft());
}

}  // namespace
