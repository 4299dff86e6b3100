/*
 * Pins down what the streaming reader delivers node by node, how it refuses bad input and how the
 * dom is built from it. Most tests wrap a string in a stream and either step with read() or first
 * position the reader with find_element. The reader only moves forward, so each call starts where
 * the last one stopped. Parse errors escape from read() and from the dom constructor, whereas the
 * navigation calls end quietly and log the reason.
 */
#include "foundation/xml/XmlDom.h"
#include "foundation/xml/XmlReader.h"

#include "tamsora/HandledErrors.h"

#include <gtest/gtest.h>

#include "tamsora/XmlInputs.h"

#include <sstream>
#include <streambuf>
#include <vector>

using Zel::xml::dom;
using Zel::xml::reader;

namespace {

// A copy of what the reader shows at one node, so that a whole sequence can be compared after the
// reader has moved on.
struct Node {
    int type;
    int depth;
    std::string name;
    std::string value;
};

// Every node the reader delivers, skipping reads that completed none.
std::vector<Node> ReadAll(const std::string& text)
{
    // A parse error escapes from here, so this helper suits well-formed text only.
    std::istringstream in(text);
    reader r(in);
    std::vector<Node> nodes;
    while (r.read())
        if (r.node_type() != reader::none)
            nodes.push_back({r.node_type(), r.depth(), r.name(), r.value()});
    return nodes;
}

// A stream buffer that records the size of every block read from it.
class CountingBuf : public std::streambuf {
public:
    explicit CountingBuf(std::string data) : m_data(std::move(data)) {}
    std::vector<std::streamsize> reads;

protected:
    // A block read on the stream arrives here, so each entry in reads is one request. The count is
    // cut to what is left, and at the end of the data a 0 is recorded.
    std::streamsize xsgetn(char* s, std::streamsize n) override
    {
        std::streamsize count = std::min<std::streamsize>(n, static_cast<std::streamsize>(m_data.size() - m_pos));
        std::copy_n(m_data.data() + m_pos, count, s);
        m_pos += static_cast<std::size_t>(count);
        reads.push_back(count);
        return count;
    }
    // Shows the next character without moving on or adding to reads, so a peek leaves the recorded
    // sizes alone.
    int_type underflow() override
    {
        return m_pos < m_data.size() ? traits_type::to_int_type(m_data[m_pos]) : traits_type::eof();
    }

private:
    std::string m_data;
    std::size_t m_pos = 0;
};

}  // namespace

TEST(XmlReader, DeliversEveryKindOfNodeInOrder)
{
    const std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                             "<!-- head -->"
                             "<root a=\"1\">"
                             "<?proc some data?>"
                             "<empty/>"
                             "<x:item xmlns:x=\"urn:t\">v</x:item>"
                             "</root>";
    // A start tag counts itself in the depth and an end tag does not: root opens at 1 and closes
    // at 0. The empty element still gives both a start and an end. Names in a namespace carry the
    // URI instead of the prefix, and the line break after the declaration is not delivered.
    std::vector<Node> expected = {
        {reader::xml_declaration, 0, "xml", "version=\"1.0\" encoding=\"UTF-8\""},
        {reader::comment, 0, "", " head "},
        {reader::element, 1, "root", ""},
        {reader::processing_instruction, 1, "proc", "some data"},
        {reader::element, 2, "empty", ""},
        {reader::end_element, 1, "empty", ""},
        {reader::element, 2, "urn:t:item", ""},
        {reader::text, 2, "", "v"},
        {reader::end_element, 1, "urn:t:item", ""},
        {reader::end_element, 0, "root", ""},
    };
    auto nodes = ReadAll(text);
    ASSERT_EQ(nodes.size(), expected.size());
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        // Adds the index of the node to a failure message, as the four checks look alike for every
        // node.
        SCOPED_TRACE(i);
        EXPECT_EQ(nodes[i].type, expected[i].type);
        EXPECT_EQ(nodes[i].depth, expected[i].depth);
        EXPECT_EQ(nodes[i].name, expected[i].name);
        EXPECT_EQ(nodes[i].value, expected[i].value);
    }
}

TEST(XmlReader, NamespacedElementReportsUriAndLocalName)
{
    std::istringstream in("<r xmlns=\"urn:a\" xmlns:p=\"urn:b\"><p:e p:k=\"v\"/></r>");
    reader r(in);
    // The search goes by local name, so the prefix p does not matter here.
    ASSERT_TRUE(r.find_element("e"));
    EXPECT_EQ(r.namespace_uri(), "urn:b");
    EXPECT_EQ(r.local_name(), "e");
    EXPECT_EQ(r.name(), "urn:b:e");
    // Attribute keys join URI and local name with a bar, while name() joins them with a colon.
    EXPECT_EQ(r.get_attribute("urn:b|k"), "v");
    EXPECT_EQ(r.prefixes().at("p"), "urn:b");
    // The default namespace is kept under the empty prefix; xml is bound without being declared.
    EXPECT_EQ(r.prefixes().at(""), "urn:a");
    EXPECT_EQ(r.prefixes().at("xml"), "http://www.w3.org/XML/1998/namespace");
}

TEST(XmlReader, TextSplitAtLineBreaks)
{
    auto nodes = ReadAll("<e>a\nb</e>");
    // Start tag, "a", the line break, "b" and end tag make five nodes; the break comes as
    // whitespace, not text.
    ASSERT_EQ(nodes.size(), 5u);
    EXPECT_EQ(nodes[1].type, reader::text);
    EXPECT_EQ(nodes[1].value, "a");
    EXPECT_EQ(nodes[2].type, reader::whitespace);
    EXPECT_EQ(nodes[2].value, "\n");
    EXPECT_EQ(nodes[3].type, reader::text);
    EXPECT_EQ(nodes[3].value, "b");

    std::istringstream in("<r><e>a\nb</e><f>c</f></r>");
    reader r(in);
    ASSERT_TRUE(r.find_element("e"));
    // The line break between the two pieces is left out of the joined text.
    EXPECT_EQ(r.read_text(), "ab");
    // The reader rests on the end of e, so the element f is still ahead.
    EXPECT_EQ(r.node_type(), reader::end_element);
}

TEST(XmlReader, ReadTextStopsAtChildElement)
{
    std::istringstream in("<r>one<c>two</c>three</r>");
    reader r(in);
    ASSERT_TRUE(r.find_element("r"));
    EXPECT_EQ(r.read_text(), "one");
    // The reader is left on the start of c, so the caller can go on from there; "three" has not
    // been read.
    EXPECT_EQ(r.node_type(), reader::element);
    EXPECT_EQ(r.local_name(), "c");
}

TEST(XmlReader, AttributesByIndexAndName)
{
    std::istringstream in("<r first=\"1\" second=\"two\"/>");
    reader r(in);
    ASSERT_TRUE(r.find_element("r"));
    EXPECT_TRUE(r.has_attributes());
    ASSERT_EQ(r.attribute_count(), 2);
    EXPECT_EQ(r.get_attribute("second"), "two");
    EXPECT_THROW(r.get_attribute("third"), reader::attribute_out_of_range);
    try {
        // Lookup is case-sensitive. The message speaks of an index although the attribute was
        // asked for by name.
        r.get_attribute("Second");
        FAIL();
    } catch (const std::exception& e) {
        EXPECT_STREQ(e.what(), "xml::reader::get_attribute: index out of range");
    }
    // Filled beforehand to show that a failed lookup clears the output instead of leaving the old
    // value.
    std::string value = "stale";
    EXPECT_FALSE(r.try_get_attribute("third", value));
    EXPECT_EQ(value, "");
    EXPECT_TRUE(r.try_get_attribute("first", value));
    EXPECT_EQ(value, "1");

    // Valid indexes run from 0 to the count less one, so with two attributes both 2 and -1 are
    // refused.
    EXPECT_FALSE(r.move_to_attribute(2));
    EXPECT_FALSE(r.move_to_attribute(-1));
    ASSERT_TRUE(r.move_to_attribute(1));
    // From here type, name and value describe the attribute and no longer the element, until the
    // next read().
    EXPECT_EQ(r.node_type(), reader::attribute);
    EXPECT_EQ(r.local_name(), "second");
    EXPECT_EQ(r.value(), "two");

    // The end of the empty element follows, without attributes.
    ASSERT_TRUE(r.read());
    EXPECT_EQ(r.node_type(), reader::end_element);
    EXPECT_EQ(r.depth(), 0);
    EXPECT_FALSE(r.has_attributes());
    EXPECT_FALSE(r.try_get_attribute("first", value));
}

TEST(XmlReader, ReadsTheStreamInBlocksOf1024)
{
    // The tags take 3 + 4 = 7 characters, so 2041 letters fill exactly two blocks of 1024.
    std::string text = "<r>" + std::string(2048 - 7, 'x') + "</r>";
    ASSERT_EQ(text.size(), 2048u);
    CountingBuf buf(text);
    std::istream in(&buf);
    reader r(in);
    // Text may arrive in several nodes when it crosses a block, so the pieces are gathered before
    // comparing.
    std::string all;
    while (r.read())
        if (r.node_type() == reader::text)
            all += r.value();
    EXPECT_EQ(all, std::string(2041, 'x'));
    // The second block is full, so it does not show that the input is over; a third read,
    // returning 0, does.
    EXPECT_EQ(buf.reads, (std::vector<std::streamsize>{1024, 1024, 0}));
}

TEST(XmlReader, MalformedInputThrowsWithPosition)
{
    // In order: a wrong closing tag, elements left open, an attribute value without quotes, and no
    // input at all.
    for (const char* text : {"<r><a></r>", "<r><a>", "<r attr=1/>", ""}) {
        SCOPED_TRACE(text);
        std::istringstream in(text);
        reader r(in);
        bool thrown = false;
        try {
            while (r.read()) {
            }
        } catch (const reader::parse_error& e) {
            thrown = true;
            // The message is fixed; what went wrong and where is in reason(), line() and column().
            EXPECT_STREQ(e.what(), "xml parse error");
            EXPECT_EQ(e.line(), 1);
            EXPECT_FALSE(e.reason().empty());
        }
        EXPECT_TRUE(thrown);
    }
    std::istringstream in("<r>\n  <a>\n</r>");
    reader r(in);
    try {
        while (r.read()) {
        }
        FAIL();
    } catch (const reader::parse_error& e) {
        // The mismatch shows only at the closing tag on the third line, where a is still open; the
        // column lies inside that tag.
        EXPECT_EQ(e.line(), 3);
        EXPECT_EQ(e.column(), 2);
    }
}

TEST(XmlReader, LongEntityChainIsRefused)
{
    // Each entity names the one before; the parser expands such chains recursively,
    // so past 1000 declarations the document is refused before its stack runs out.
    auto chain = [](int count) {
        // Builds count entities, e0 to e(count-1), one to a line. Only e0 holds text, so resolving
        // the last one walks the whole chain, once for the attribute and once for the element
        // text.
        std::string text = "<!DOCTYPE r [\n<!ENTITY e0 \"x\">\n";
        for (int i = 1; i < count; ++i)
            text += "<!ENTITY e" + std::to_string(i) + " \"&e" + std::to_string(i - 1) + ";\">\n";
        return text + "]>\n<r a=\"&e" + std::to_string(count - 1) + ";\">&e" + std::to_string(count - 1) + ";</r>";
    };
    {
        // Exactly the permitted number must still work; the limit refuses only what goes beyond
        // it.
        std::istringstream in(chain(reader::kMaxEntityDeclarations));
        reader r(in);
        ASSERT_TRUE(r.find_element("r"));
        EXPECT_EQ(r.get_attribute("a"), "x");
        EXPECT_EQ(r.read_text(), "x");
    }
    std::istringstream in(chain(200000));
    reader r(in);
    try {
        while (r.read()) {
        }
        FAIL();
    } catch (const reader::parse_error& e) {
        EXPECT_EQ(e.reason(), "too many entity declarations");
        EXPECT_EQ(e.line(), reader::kMaxEntityDeclarations + 2);
    }
}

TEST(XmlReader, EntitiesThatMultiplyTheTextAreRefused)
{
    std::istringstream in(TamsoraTest::EntityMultiplyingDocument());
    reader r(in);
    try {
        while (r.read()) {
        }
        FAIL();
    } catch (const reader::parse_error& e) {
        // The reason is compared whole, factor included, so a change to its wording shows up here.
        EXPECT_EQ(e.reason(), "entities expand the text more than 100 times");
    }
}

TEST(XmlReader, NavigationEndsAtParseErrorsWithTheReasonLogged)
{
    // Collects the errors of both readers below, so the count goes from 1 to 2.
    TamsoraTest::HandledErrors handled;
    std::istringstream in("<r><a>text");
    reader r(in);
    EXPECT_FALSE(r.find_element("missing"));
    ASSERT_EQ(handled.Texts().size(), 1u);
    // Searching backwards from position 0 tests for a prefix; the column is left open.
    EXPECT_EQ(handled.Texts()[0].rfind("XML input ends in an error at line 1, column ", 0), 0u) << handled.Joined();
    EXPECT_NE(handled.Texts()[0].find("no element found"), std::string::npos) << handled.Joined();

    std::istringstream in2("<r><a>text");
    reader r2(in2);
    ASSERT_TRUE(r2.find_element("a"));
    EXPECT_EQ(r2.read_text(), "text");
    // Navigation after the error just returns false and adds no further entry for this reader.
    EXPECT_FALSE(r2.next_element(0));
    EXPECT_EQ(handled.Texts().size(), 2u) << handled.Joined();  // the text broke off; nothing more is read
}

TEST(XmlReader, NextElementStaysInsideTheElement)
{
    std::istringstream in("<r><rec><a/><b><c/></b></rec><after/></r>");
    reader r(in);
    ASSERT_TRUE(r.find_element("rec"));
    // Taken before the walk, because depth() changes with every node read.
    int depth = r.depth();
    std::vector<std::string> seen;
    while (r.next_element(depth))
        seen.push_back(r.local_name());
    // The walk covers descendants at every level in document order, not just direct children, and
    // ends with rec.
    EXPECT_EQ(seen, (std::vector<std::string>{"a", "b", "c"}));
    // Depth 1 is that of r, so the walk now covers the rest of r and reaches the sibling of rec.
    ASSERT_TRUE(r.next_element(1));
    EXPECT_EQ(r.local_name(), "after");
}

TEST(XmlDom, BuildsTreeWithPayloads)
{
    std::istringstream in("<?xml version=\"1.0\"?><!-- outside --><root k=\"1\" k2=\"2\">"
                          "<!-- in --><?pi data?><child>a\nb</child>  <child n=\"x\"/>text</root>");
    reader r(in);
    dom d(r);
    // Nodes are addressed by index, and children hold indexes to pass to at(). The comment ahead
    // of the root takes no place, so the root is 0.
    ASSERT_EQ(d.root(), 0u);
    const auto& root = std::get<dom::element>(d.at(0).value);
    EXPECT_EQ(root.local_name, "root");
    EXPECT_EQ(root.attributes, (std::map<std::string, std::string>{{"k", "1"}, {"k2", "2"}}));
    // Comment, instruction, two child elements and the text; the two spaces between the child
    // elements are not kept.
    ASSERT_EQ(d.at(0).children.size(), 5u);
    EXPECT_EQ(std::get<dom::comment>(d.at(d.at(0).children[0]).value).text, " in ");
    EXPECT_EQ(std::get<dom::processing_instruction>(d.at(d.at(0).children[1]).value).data, "data");
    EXPECT_EQ(std::get<dom::text>(d.at(d.at(0).children[4]).value).characters, "text");

    auto child = d.find_child(0, "child");
    ASSERT_TRUE(child);
    // Two children bear this name, at positions 2 and 3; the first one is returned.
    EXPECT_EQ(*child, d.at(0).children[2]);
    const auto& texts = d.at(*child).children;
    // The line break is dropped but still separates the text, so "a" and "b" stay two nodes.
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(std::get<dom::text>(d.at(texts[0]).value).characters, "a");
    EXPECT_EQ(std::get<dom::text>(d.at(texts[1]).value).characters, "b");
    EXPECT_FALSE(d.find_child(0, "missing"));
    EXPECT_FALSE(d.find_child(*child, "child"));
}

TEST(XmlDom, JoinsTextSplitOverBlocks)
{
    // Longer than two blocks of 1024, so the text crosses block boundaries; the dom must still
    // hold it as one node.
    std::string long_text(3000, 'z');
    std::istringstream in("<r>" + long_text + "</r>");
    reader r(in);
    dom d(r);
    ASSERT_EQ(d.at(0).children.size(), 1u);
    EXPECT_EQ(std::get<dom::text>(d.at(d.at(0).children[0]).value).characters, long_text);
}

TEST(XmlDom, FailsOnMalformedInputAndExtraClosingTags)
{
    std::istringstream bad("<r><a></r>");
    reader r1(bad);
    EXPECT_THROW(dom{r1}, reader::parse_error);

    std::istringstream in("<outer><inner>x</inner></outer>");
    reader r2(in);
    // This consumes the start tag of outer, so the dom takes inner as its root and then meets the
    // end of outer, for which it saw no start.
    ASSERT_TRUE(r2.find_element("outer"));
    try {
        dom d(r2);
        FAIL();
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "xml::dom: too many tags closed");
    }
}
