/*
 * Checks the annotation readers on JSON assembled from small text helpers, so that a single faulty
 * entry can be placed among valid ones. The in-memory parser covers the content rules, and one
 * temporary file covers the route from an object's attribute through the path to the list.
 */
#include "survey/annotations/Annotations.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using namespace Zel::Annotations;
namespace fs = std::filesystem;

namespace {

// `id` is pasted in unquoted, so the caller picks its JSON type: 3 makes a number, "\"42\"" a
// string. `extra` has to bring its own leading comma.
std::string Annotation(const std::string& id, const std::string& extra = "")
{
    return "{\"ID\": " + id + ", \"Name\": \"n\", \"Description\": \"d\"" + extra + "}";
}

std::string Document(const std::vector<std::string>& annotations)
{
    std::string list;
    for (const auto& a : annotations)
        list += (list.empty() ? "" : ",") + a;
    return "{\"Annotations\": [" + list + "]}";
}

}  // namespace

TEST(AnnotationsTest, ReadsAnnotationsInFileOrder)
{
    // The IDs 3, 42, 1 are deliberately unsorted, so a reader that sorted them would fail. The
    // unknown member "Other" has to be ignored.
    const auto list = ParseAnnotations(Document({
        Annotation("3", ", \"LinkedFiles\": [\"a.pdf\", \"b/c.jpg\"], \"Other\": 1"),
        Annotation("\"42\""),
        Annotation("1", ", \"LinkedFiles\": []"),
    }));
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0].id, 3);
    EXPECT_EQ(list[0].name, "n");
    EXPECT_EQ(list[0].description, "d");
    EXPECT_EQ(list[0].linked_files, (std::vector<std::string>{"a.pdf", "b/c.jpg"}));
    EXPECT_EQ(list[1].id, 42);  // a string of digits is a number
    EXPECT_TRUE(list[1].linked_files.empty());
    EXPECT_TRUE(list[2].linked_files.empty());
}

TEST(AnnotationsTest, AnyFaultEmptiesTheWholeResult)
{
    std::vector<std::string> valid;
    for (int i = 0; i < 10; ++i)
        valid.push_back(Annotation(std::to_string(i)));
    EXPECT_EQ(ParseAnnotations(Document(valid)).size(), 10u);

    const std::string faulty[] = {
        "{\"ID\": 5, \"Name\": \"x\"}",               // no Description
        "{\"Name\": \"x\", \"Description\": \"d\"}",  // no ID
        "{\"ID\": 5, \"Description\": \"d\"}",        // no Name
        Annotation("\"abc\""),                        // ID not a number
        Annotation("\"12x\""),
        Annotation("1.5"),
        Annotation("4294967296"),  // beyond int32
        "7",                       // not an object
    };
    for (const auto& bad : faulty) {
        SCOPED_TRACE(bad);
        auto withBad = valid;
        // With five valid entries on either side, a reader that stopped at the fault or skipped it
        // would return 5 or 10 entries instead of none.
        withBad.insert(withBad.begin() + 5, bad);
        EXPECT_TRUE(ParseAnnotations(Document(withBad)).empty());
    }
    // An empty list is valid input; the three texts after it are faults. The result is the same.
    EXPECT_TRUE(ParseAnnotations("{\"Annotations\": []}").empty());
    EXPECT_TRUE(ParseAnnotations("{\"Other\": []}").empty());
    EXPECT_TRUE(ParseAnnotations("{\"Annotations\": [").empty());
    EXPECT_TRUE(ParseAnnotations("").empty());
}

TEST(AnnotationsTest, ObjectsNameTheirFileByTheInfoAttribute)
{
    EXPECT_EQ(kInfoTag, (std::uint32_t('i') << 24) | ('n' << 16) | ('f' << 8) | 'o');
    const fs::path file = fs::temp_directory_path() / "annotations-test.json";
    // The temporary stream closes at the end of this statement, so the text is on disk before it
    // is read.
    std::ofstream(file) << Document({Annotation("9")});
    ObjectAttributes attributes{{kInfoTag, file.string()}, {1, "other"}};
    const auto list = ReadObjectAnnotations(attributes);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].id, 9);
    EXPECT_EQ(ReadAnnotations(file.string()), list);
    fs::remove(file);

    EXPECT_TRUE(ReadObjectAnnotations({}).empty());
    EXPECT_TRUE(ReadObjectAnnotations({{kInfoTag, ""}}).empty());
    // The same path gave one annotation above; now that the file is removed it gives none.
    EXPECT_TRUE(ReadAnnotations(file.string()).empty());  // missing file
    EXPECT_TRUE(ReadAnnotations("").empty());
}
