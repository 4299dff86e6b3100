/*
 * Exercises JSON parsing, pointer lookup and schema enumerations, partly on inline text and partly
 * on files from the test data directory. Where only the text of an error matters, MessageOf turns
 * the expected exception into a string to compare. Tables of cases run in loops, with SCOPED_TRACE
 * naming the row that failed.
 */
#include "foundation/json/Json.h"

#include "foundation/text/FileOpenError.h"
#include "tamsora/TestPaths.h"

#include <gtest/gtest.h>

using namespace Zel::Json;

namespace {

const std::filesystem::path kData = std::filesystem::path(TAMSORA_TEST_DATA_DIR) / "foundation";

// Runs f and returns what() of an exception of type E or derived from it. Any other exception
// passes through and fails the calling test. When f returns normally the placeholder text comes
// back, so the comparison fails with a readable message.
template <typename E>
std::string MessageOf(const std::function<void()>& f)
{
    try {
        f();
    } catch (const E& e) {
        return e.what();
    }
    return "<no exception>";
}

}  // namespace

TEST(JsonParse, AcceptsCommentsAndRejectsBadText)
{
    ::Json::Value v = Parse("// lead\n{ \"a\": 1 /* inline */ } // trailing\n");
    EXPECT_EQ(v["a"].asInt(), 1);

    // One row each for a missing value, empty text, text after a complete value and an unclosed
    // array.
    for (const char* bad : {"{ \"a\": }", "", "{} extra", "[1, 2"}) {
        SCOPED_TRACE(bad);
        try {
            Parse(bad);
            FAIL();
        } catch (const Parse_error& e) {
            // rfind with position 0 can match only at the start, so a result of 0 means "begins
            // with". The rest of the message is left open.
            EXPECT_EQ(std::string(e.what()).rfind("could not parse JSON: ", 0), 0u);
            EXPECT_EQ(e.source(), bad);
        }
    }
}

TEST(JsonParse, DeepNestingIsAParseError)
{
    // Up to the reader's depth limit the value parses; beyond it the text is refused.
    struct Case {
        int depth;
        bool parses;
    };
    // The header puts the limit at 1000 levels: 900 is below it and 1001 just above. 100000 checks
    // that extreme depth still ends in an exception. Arrays and objects are both tried.
    for (Case c : {Case{900, true}, {1001, false}, {100000, false}}) {
        for (bool arrays : {true, false}) {
            SCOPED_TRACE(testing::Message() << c.depth << (arrays ? " arrays" : " objects"));
            // For a depth of 2 the text would be [[1]] or {"a":{"a":1}}.
            std::string text;
            for (int i = 0; i < c.depth; ++i)
                text += arrays ? "[" : "{\"a\":";
            text += "1";
            text += std::string(static_cast<std::size_t>(c.depth), arrays ? ']' : '}');
            if (c.parses) {
                EXPECT_NO_THROW(Parse(text));
                continue;
            }
            EXPECT_EQ(MessageOf<Parse_error>([&] { Parse(text); }).rfind("could not parse JSON: ", 0), 0u);
        }
    }
}

TEST(JsonParse, FileErrorsNameThePath)
{
    auto broken = kData / "broken.json";
    try {
        ParseFile(broken);
        FAIL();
    } catch (const Parse_error& e) {
        // The prefix is expected twice, and source() must be the path, whereas a direct Parse call
        // reports the text itself.
        EXPECT_EQ(std::string(e.what()).rfind("could not parse JSON: could not parse JSON: ", 0), 0u);
        EXPECT_EQ(e.source(), broken.string());
    }
    auto missing = kData / "missing.json";
    try {
        ParseFile(missing);
        FAIL();
    } catch (const Zel::file_open_error& e) {
        EXPECT_EQ(std::string(e.what()), "cannot open " + missing.string());
        EXPECT_EQ(e.path(), missing);
    }
    // A UTF-16 file with its mark parses like UTF-8 text.
    ::Json::Value v = ParseFile(kData / "utf16le.json");
    // The literal is split before the "e" because a hex escape takes every hex digit that follows;
    // unsplit, \x9Fe would be read as one escape.
    EXPECT_EQ(v["name"].asString(), "Gr\xC3\xBC\xC3\x9F"
                                    "e");
    EXPECT_EQ(v["list"].size(), 3u);
}

TEST(JsonPointer, SlashesAndEmptyPieces)
{
    ::Json::Value v = Parse(R"({"a": {"b": 42}})");
    for (const char* pointer : {"/a/b", "a/b", "/a/b/"}) {
        SCOPED_TRACE(pointer);
        EXPECT_EQ(ResolvePointer(v, pointer).asInt(), 42);
    }
    // Addresses are compared, so a pointer without pieces has to yield the very same object and
    // not an equal copy.
    EXPECT_EQ(&ResolvePointer(v, ""), &v);
    EXPECT_EQ(&ResolvePointer(v, "/"), &v);
    EXPECT_EQ(MessageOf<Pointer_error>([&] { ResolvePointer(v, "/a//b"); }),
              "Empty element found in JSON pointer /a//b");
    EXPECT_EQ(MessageOf<Not_found>([&] { ResolvePointer(v, "/a/c"); }), "element could not be found");
    // b holds the number 42, and stepping into a scalar counts as not found.
    EXPECT_THROW(ResolvePointer(v, "/a/b/c"), Not_found);
}

TEST(JsonPointer, ArrayIndices)
{
    ::Json::Value v = Parse("[10, 20, 30]");
    struct Case {
        const char* piece;
        int expected;  // -1: not found
    };
    // With three elements the valid range is -3 to 2: -1 is the last element and -3 the first,
    // while 3 and -4 lie one past either end.
    for (Case c : {Case{"0", 10}, {"-1", 30}, {"-3", 10}, {"2", 30}, {"3", -1}, {"-4", -1}}) {
        SCOPED_TRACE(c.piece);
        if (c.expected < 0)
            EXPECT_THROW(ResolvePointer(v, c.piece), Not_found);
        else
            EXPECT_EQ(ResolvePointer(v, c.piece).asInt(), c.expected);
    }
    // A piece must be a number as a whole, so "1x" is refused too. std::out_of_range is for a
    // number too large to convert; a readable index beyond the array gives Not_found, as above.
    EXPECT_THROW(ResolvePointer(v, "x"), std::invalid_argument);
    EXPECT_THROW(ResolvePointer(v, "1x"), std::invalid_argument);
    EXPECT_THROW(ResolvePointer(v, "99999999999"), std::out_of_range);
}

TEST(JsonPointer, ArraySelectorByMember)
{
    ::Json::Value v = Parse(R"({"list": [
        "not an object",
        {"name": "a", "id": 1},
        {"name": "b", "id": 2, "x": {"y": "deep"}},
        {"name": "b", "id": 3}
    ]})");
    // Two objects are named "b" and the first, with id 2, wins. The string at the front of the
    // list has no members and must be skipped without an error.
    EXPECT_EQ(ResolvePointer(v, R"(/list/name="b"/id)").asInt(), 2);
    EXPECT_EQ(ResolvePointer(v, R"(/list/name="b"/x/y)").asString(), "deep");
    EXPECT_EQ(ResolvePointer(v, "/list/id=3/name").asString(), "b");
    EXPECT_THROW(ResolvePointer(v, R"(/list/name="c")"), Not_found);
    // The comparison respects JSON types: the number 1 does not equal the string "1".
    EXPECT_THROW(ResolvePointer(v, "/list/id=\"1\""), Not_found);
    // The part after '=' is parsed as JSON, so a bare b without quotes is a parse error and not a
    // failed match.
    EXPECT_THROW(ResolvePointer(v, "/list/name=b"), Parse_error);
}

TEST(JsonEnumeration, FromSchema)
{
    ::Json::Value schema = ParseFile(kData / "schema.json");

    Enumeration parity = Enumeration::FromSchema(schema, "drivers/parity");
    EXPECT_EQ(parity.Name(), "drivers/parity");
    // The extra parentheses keep the commas inside the braces from splitting the macro's
    // arguments.
    EXPECT_EQ(parity.Entries(), (std::vector<Enumeration::Entry>{{"none", 0}, {"odd", 1}, {"even", 2}}));
    EXPECT_EQ(parity.ValueOf("even"), 2);
    EXPECT_EQ(MessageOf<Enum_error>([&] { parity.ValueOf("mark"); }), "'mark' is not a valid value for drivers/parity");

    // The same lookup with '.' as the separator.
    Enumeration kind = Enumeration::FromSchema(schema, "port.kind");
    EXPECT_EQ(kind.ValueOf("serial"), 1);
    EXPECT_EQ(kind.ValueOf("tcp"), 8);

    EXPECT_EQ(MessageOf<std::runtime_error>([&] { Enumeration::FromSchema(schema, "drivers/baud"); }),
              "Unknown enum 'drivers/baud'");
    EXPECT_EQ(MessageOf<std::runtime_error>([&] { Enumeration::FromSchema(schema, "drivers/bad"); }),
              "'enum' and 'enum_values' should have the same number of elements in drivers/bad");
    // std::invalid_argument does not derive from std::runtime_error, so this case needs its own
    // type for MessageOf to catch it.
    EXPECT_EQ(MessageOf<std::invalid_argument>([&] { Enumeration::FromSchema(schema, "drivers/noenum"); }),
              "No 'enum' field in enumeration definition drivers/noenum");
}

TEST(JsonEnumeration, EntriesOfTheWrongTypeAreRefused)
{
    struct Case {
        const char* node;
        const char* error;  // nullptr: accepted
    };
    // Scalars such as 2, true and null are accepted as names, arrays and objects are not. Values
    // may be written as 1.0, since that is integral, and may go down to -2147483648, the lowest
    // 32-bit integer; 1e20 is too large. Entry numbers in the messages count from 0.
    const Case cases[] = {
        {R"({"enum": ["a", 2, true, null]})", nullptr},
        {R"({"enum": ["a", "b"], "enum_values": [1.0, -2147483648]})", nullptr},
        {R"({"enum": ["a", {"b": 1}]})", "'enum' entry 1 is no name in e"},
        {R"({"enum": [["a"]], "enum_values": [1]})", "'enum' entry 0 is no name in e"},
        {R"({"enum": ["a"], "enum_values": ["1"]})", "'enum_values' entry 0 is no 32-bit integer in e"},
        {R"({"enum": ["a", "b"], "enum_values": [1, 1e20]})", "'enum_values' entry 1 is no 32-bit integer in e"},
        {R"({"enum": ["a"], "enum_values": [[1]]})", "'enum_values' entry 0 is no 32-bit integer in e"},
        {R"({"enum": "a"})", "'enum' is not an array in e"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.node);
        const ::Json::Value node = Parse(c.node);
        if (!c.error)
            EXPECT_NO_THROW(Enumeration("e", node));
        else
            EXPECT_EQ(MessageOf<std::runtime_error>([&] { Enumeration("e", node); }), c.error);
    }
}
