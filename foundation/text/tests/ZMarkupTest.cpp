/*
 * Checks the XML document class from building and walking a document to loading, editing and
 * saving it. The document keeps a current position: FindElem moves along one level, IntoElem and
 * OutOfElem change the level, and attributes, data and new elements refer to that position. Text
 * handed in or out is UTF-8, while files are converted from and to the encoding they declare.
 * Failures are reported through false and GetError, and for some files also through a prompt,
 * which the fixture replaces with a scripted one so that messages can be counted. Prompt and shell
 * opener are shared by the whole process and are reset after each test.
 */
#include "foundation/text/ZMarkup.h"

#include "platform/Prompt.h"
#include "tamsora/XmlInputs.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// The declaration a new document starts with. The encoding named here decides how such a document
// is saved later.
const std::string kNewDocument = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\r\n";

class ZMarkupTest : public testing::Test {
protected:
    void SetUp() override
    {
        // Process id and test name keep parallel runs apart. The folder is emptied first, in case
        // an earlier process with the same id left one behind.
        m_dir = fs::temp_directory_path() / ("zmarkup-" + std::to_string(getpid()) + "-" +
                                             testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(m_dir);
        fs::create_directories(m_dir);
        m_prompt = std::make_shared<Zel::ScriptedPrompt>();
        Zel::SetPrompt(m_prompt);
    }
    // The opener set by a test may hold references to that test's local variables, which are gone
    // by now, so it has to be taken out here.
    void TearDown() override
    {
        Zel::SetPrompt(nullptr);
        CZMarkup::SetShellOpener(nullptr);
        fs::remove_all(m_dir);
    }
    std::string PathOf(const std::string& name) const { return (m_dir / name).string(); }
    std::string Write(const std::string& name, const std::string& bytes) const
    {
        // The temporary stream is closed at the end of the statement, so the file is complete when
        // its path is returned.
        std::ofstream(PathOf(name), std::ios::binary) << bytes;
        return PathOf(name);
    }
    // Binary mode keeps line ends and zero bytes as they are, which the exact comparisons of saved
    // files rely on.
    static std::string ReadBytes(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream out;
        out << in.rdbuf();
        return out.str();
    }

    fs::path m_dir;
    std::shared_ptr<Zel::ScriptedPrompt> m_prompt;
};

}  // namespace

TEST_F(ZMarkupTest, NewDocumentAndBuildingOne)
{
    CZMarkup doc;
    EXPECT_EQ(doc.GetDoc(), kNewDocument);
    EXPECT_EQ(doc.GetPath(), "");
    EXPECT_EQ(doc.GetNumberFormat(), "%.2lf");
    // A declaration without a root element is not yet a document.
    EXPECT_FALSE(doc.IsWellFormed());

    ASSERT_TRUE(doc.AddElem("Rows"));
    // XML allows one root. Further elements can be added after stepping into it, as the next lines
    // do.
    EXPECT_FALSE(doc.AddElem("SecondRoot"));
    ASSERT_TRUE(doc.IntoElem());
    ASSERT_TRUE(doc.AddElem("Row", "a & b"));
    EXPECT_TRUE(doc.SetAttrib("Name", "x\"y"));
    // Numbers are written with the number format, two decimals by default, so this gives 10.05 and
    // the 3.0 below gives 3.00.
    EXPECT_TRUE(doc.SetAttrib("Width", 1.005e1));
    ASSERT_TRUE(doc.AddElem("Row"));
    EXPECT_TRUE(doc.SetAttrib("Width", 3.0));
    // Names that XML does not allow are refused and leave no trace, as the full text below shows.
    EXPECT_FALSE(doc.AddElem("bad name"));
    EXPECT_FALSE(doc.SetAttrib("1st", "v"));
    EXPECT_TRUE(doc.IsWellFormed());
    EXPECT_EQ(doc.GetDoc(), kNewDocument + "<Rows>\r\n"
                                           "<Row Name=\"x&quot;y\" Width=\"10.05\">a &amp; b</Row>\r\n"
                                           "<Row Width=\"3.00\"/>\r\n"
                                           "</Rows>\r\n");

    doc.Reset();
    EXPECT_EQ(doc.GetDoc(), kNewDocument);
}

TEST_F(ZMarkupTest, PositionModel)
{
    CZMarkup doc;
    // The comment holds a tag that must not be found as an element.
    ASSERT_TRUE(doc.SetDoc("<?xml version=\"1.0\"?>\n<!-- <Row> -->\n<Grid version=\"2\">\n"
                           "  <Row id=\"1\"><Name>first</Name></Row>\n"
                           "  <Other/>\n"
                           "  <Row id=\"2\"><Name><![CDATA[<raw> & text]]></Name><Empty/></Row>\n"
                           "</Grid>\n"));
    EXPECT_TRUE(doc.IsWellFormed());
    // After SetDoc the position is before the root: there is no current element, so there is
    // nothing to step into either.
    EXPECT_EQ(doc.GetTagName(), "");
    EXPECT_FALSE(doc.IntoElem());
    ASSERT_TRUE(doc.FindElem("Grid"));
    EXPECT_EQ(doc.GetAttrib("version"), "2");
    // A missing attribute reads as an empty text, the same as an empty one.
    EXPECT_EQ(doc.GetAttrib("missing"), "");
    EXPECT_EQ(doc.GetData(), "");
    ASSERT_TRUE(doc.IntoElem());

    std::vector<std::string> ids;
    // FindElem goes on from the current element to the next match on the same level and passes
    // over Other. After OutOfElem the Row just left is current again, so the loop moves forward
    // instead of finding the same Row twice.
    while (doc.FindElem("Row")) {
        ids.push_back(doc.GetAttrib("id"));
        ASSERT_TRUE(doc.IntoElem());
        ASSERT_TRUE(doc.FindElem("Name"));
        // The second name is a CDATA section and comes back as its plain characters.
        ids.push_back(doc.GetData());
        EXPECT_TRUE(doc.OutOfElem());
    }
    EXPECT_EQ(ids, (std::vector<std::string>{"1", "first", "2", "<raw> & text"}));
    // The search that ended the loop did not leave the level, so one more step out leads to Grid.
    // From there it goes no further.
    EXPECT_TRUE(doc.OutOfElem());
    EXPECT_EQ(doc.GetTagName(), "Grid");
    EXPECT_FALSE(doc.OutOfElem());
    EXPECT_FALSE(doc.FindElem());

    doc.ResetPos();
    ASSERT_TRUE(doc.FindElem());
    ASSERT_TRUE(doc.IntoElem());
    // Without a name any element matches, in document order.
    ASSERT_TRUE(doc.FindElem());
    EXPECT_EQ(doc.GetTagName(), "Row");
    ASSERT_TRUE(doc.FindElem());
    EXPECT_EQ(doc.GetTagName(), "Other");
}

TEST_F(ZMarkupTest, WalkingAWideLevelTakesLinearTime)
{
    // Every element visited as the table readers do: into it, out again, on to the
    // next. Searching the level for the current element at each step took
    // quadratic time (minutes for this document).
    const int count = 300000;
    std::string text = "<r>";
    for (int i = 0; i < count; ++i)
        text += "<e/>";
    text += "</r>";
    CZMarkup doc;
    ASSERT_TRUE(doc.SetDoc(text));
    // The clock starts after parsing, so just the walk is measured.
    const auto start = std::chrono::steady_clock::now();
    doc.ResetPos();
    ASSERT_TRUE(doc.FindElem());
    ASSERT_TRUE(doc.IntoElem());
    int seen = 0;
    while (doc.FindElem()) {
        ++seen;
        ASSERT_TRUE(doc.IntoElem());
        // The element is empty, so the search inside it fails. That must not disturb the way back
        // out.
        EXPECT_FALSE(doc.FindElem());
        ASSERT_TRUE(doc.OutOfElem());
    }
    EXPECT_EQ(seen, count);
    // A generous bound that tells linear from quadratic time even on a slow machine.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
}

TEST_F(ZMarkupTest, MalformedTextIsKeptAndRefused)
{
    CZMarkup doc;
    const std::string bad = "<a>\n<b></a>";
    EXPECT_FALSE(doc.SetDoc(bad));
    EXPECT_FALSE(doc.IsWellFormed());
    // The error gives the line of the closing tag that does not match, not of the start.
    EXPECT_NE(doc.GetError().find("line 2"), std::string::npos) << doc.GetError();
    EXPECT_EQ(doc.GetDoc(), bad);
    // There is no tree to edit, so changes are refused, but the text is kept and can be saved
    // unchanged below.
    EXPECT_FALSE(doc.AddElem("x"));
    EXPECT_FALSE(doc.RemoveElement("b"));
    EXPECT_TRUE(doc.Save(PathOf("bad.xml").c_str()));
    EXPECT_EQ(ReadBytes(PathOf("bad.xml")), bad);

    // 100000 levels would exhaust the stack of a recursive parser. The message has to name the
    // depth, not the missing end tags.
    std::string deep;
    for (int i = 0; i < 100000; ++i)
        deep += "<d>";
    EXPECT_FALSE(doc.SetDoc(deep));
    EXPECT_NE(doc.GetError().find("nested too deeply"), std::string::npos);

    // A chain of entities, each naming the one before, is expanded recursively by the
    // parser: past 1000 declarations the document is refused before its stack runs out.
    auto chain = [](int count) {
        std::string text = "<!DOCTYPE r [\n<!ENTITY e0 \"x\">\n";
        for (int i = 1; i < count; ++i)
            text += "<!ENTITY e" + std::to_string(i) + " \"&e" + std::to_string(i - 1) + ";\">\n";
        return text + "]>\n<r a=\"&e" + std::to_string(count - 1) + ";\">&e" + std::to_string(count - 1) + ";</r>";
    };
    // 1000 declarations are still accepted, and the whole chain resolves to the x of e0.
    EXPECT_TRUE(doc.SetDoc(chain(1000))) << doc.GetError();
    doc.ResetPos();
    ASSERT_TRUE(doc.FindElem());
    EXPECT_EQ(doc.GetData(), "x");
    EXPECT_EQ(doc.GetAttrib("a"), "x");
    EXPECT_FALSE(doc.SetDoc(chain(200000)));
    EXPECT_NE(doc.GetError().find("too many entity declarations"), std::string::npos) << doc.GetError();

    // Entities that would expand a few hundred bytes to 10 MB.
    EXPECT_FALSE(doc.SetDoc(TamsoraTest::EntityMultiplyingDocument()));
    EXPECT_NE(doc.GetError().find("entities expand the text more than 100 times"), std::string::npos) << doc.GetError();

    // Refused as well: no content, text without an element, two roots, and a byte that is not
    // UTF-8.
    for (const char* text : {"", "plain text", "<a/><b/>", "<a>\xFF</a>"}) {
        EXPECT_FALSE(doc.SetDoc(text)) << text;
        EXPECT_FALSE(doc.GetError().empty());
    }
    EXPECT_TRUE(doc.SetDoc("<a/>"));
    // A successful parse clears the error of the one before.
    EXPECT_EQ(doc.GetError(), "");

    // Text XML cannot hold is refused rather than written.
    doc.ResetPos();
    ASSERT_TRUE(doc.FindElem());
    EXPECT_FALSE(doc.SetAttrib("v", std::string("a\x01b")));
    // The length is needed because the text contains a zero byte, at which a plain C string would
    // end.
    EXPECT_FALSE(doc.SetAttrib("v", std::string("a\0b", 3)));
    // The first byte of a two-byte UTF-8 sequence without its second.
    EXPECT_FALSE(doc.SetAttrib("v", std::string("\xC3")));
    ASSERT_TRUE(doc.IntoElem());
    EXPECT_FALSE(doc.AddElem("b", "\x1B"));
    // None of the refused calls changed the document, not even in part.
    EXPECT_EQ(doc.GetDoc(), "<a/>");

    // A file that does not load is written back byte for byte.
    for (const std::string& bytes : {std::string("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><a>\xFC</b>"),
                                     std::string("<?xml version=\"1.0\" encoding=\"EBCDIC\"?><a/>")}) {
        // One file has a mismatched end tag, the other an encoding that is not supported. Both
        // could be read, so saving is allowed and must return the original bytes, not a converted
        // text.
        std::string path = Write("unloadable.xml", bytes);
        CZMarkup file;
        EXPECT_FALSE(file.Load(path.c_str()));
        EXPECT_FALSE(file.GetError().empty());
        EXPECT_TRUE(file.Save());
        EXPECT_EQ(ReadBytes(path), bytes);
    }
}

TEST_F(ZMarkupTest, LoadDetectsMarksAndEncodings)
{
    struct Case {
        const char* name;
        std::string bytes;
        bool loads;
        std::string text;  // of the first child element
    };
    // Length given because of the zero bytes: two for the byte order mark and 16 characters of two
    // bytes each make 34.
    const std::string utf16("\xFF\xFE<\0r\0>\0<\0c\0>\0\xFC\0\xAC\x20<\0/\0c\0>\0<\0/\0r\0>\0", 34);
    // Byte 0x80 is the euro sign in Windows-1252 but a control character in ISO-8859-1; files
    // declared as the latter are read as the former. Without a declaration the text is taken as
    // UTF-8 if it is valid and as Windows-1252 if not. A declared UTF-8 gets no such second try,
    // and UTF-16 needs its mark.
    const Case cases[] = {
        {"utf8-bom", "\xEF\xBB\xBF<r><c>\xC3\xBC\xE2\x82\xAC</c></r>", true, "\xC3\xBC\xE2\x82\xAC"},
        {"utf8-declared", "<?xml version=\"1.0\" encoding=\"UTF-8\"?><r><c>\xC3\xBC</c></r>", true, "\xC3\xBC"},
        {"utf8-plain", "<r><c>\xC3\xBC</c></r>", true, "\xC3\xBC"},
        {"latin1", "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><r><c>\xFC\x80</c></r>", true,
         "\xC3\xBC\xE2\x82\xAC"},
        {"cp1252-undeclared", "<r><c>\xFC\x80</c></r>", true, "\xC3\xBC\xE2\x82\xAC"},
        {"utf16-bom", utf16, true, "\xC3\xBC\xE2\x82\xAC"},
        {"utf16-no-bom", utf16.substr(2), false, ""},
        {"utf8-declared-bad", "<?xml version=\"1.0\" encoding=\"UTF-8\"?><r><c>\xFC</c></r>", false, ""},
        {"unsupported", "<?xml version=\"1.0\" encoding=\"KOI8-R\"?><r><c>x</c></r>", false, ""},
        // An instruction whose target begins with "xml" declares nothing.
        {"xml-like-instruction", "<?xmlish encoding=\"KOI8-R\"?><r><c>\xC3\xBC</c></r>", true, "\xC3\xBC"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CZMarkup doc;
        std::string path = Write(c.name, c.bytes);
        ASSERT_EQ(doc.Load(path.c_str()), c.loads);
        // The path is kept even when loading fails.
        EXPECT_EQ(doc.GetPath(), path);
        if (c.loads) {
            // Loading leaves the position inside the root.
            ASSERT_TRUE(doc.FindElem("c"));
            EXPECT_EQ(doc.GetData(), c.text);
        }
    }
    CZMarkup missing;
    EXPECT_FALSE(missing.Load(PathOf("missing.xml").c_str()));
    // A missing file, or one that cannot be parsed, is reported by the result alone, without a
    // message to the user.
    EXPECT_TRUE(m_prompt->Questions().empty());
}

// A file that cannot be read is named in one message, and the document left
// behind is not saved over it.
TEST_F(ZMarkupTest, UnreadableFilesAreNamedAndNotOverwritten)
{
    struct Case {
        const char* name;
        // A function and not a finished path, so that each file is made when its case runs.
        std::function<std::string()> make;  // returns the path
        const char* cause;
    };
    const Case cases[] = {
        {"folder",
         [&] {
             fs::create_directories(m_dir / "folder.xml");
             return PathOf("folder.xml");
         },
         "is a folder"},
        {"too large", [&] { return Write("large.xml", "<r>" + std::string(CZMarkup::kMaxFileBytes, ' ') + "</r>"); },
         "more than the 4 MiB of an XML table file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        m_prompt->Clear();
        const std::string path = c.make();
        // A folder has no bytes to compare, so for it just its continued existence is checked.
        const bool folder = fs::is_directory(path);
        const std::string before = folder ? std::string() : ReadBytes(path);
        CZMarkup doc;
        EXPECT_FALSE(doc.Load(path.c_str()));
        EXPECT_NE(doc.GetError().find(path), std::string::npos) << doc.GetError();
        EXPECT_NE(doc.GetError().find(c.cause), std::string::npos) << doc.GetError();
        // One message for the failed load; the refused save below adds the second.
        ASSERT_EQ(m_prompt->Questions().size(), 1u);
        EXPECT_NE(m_prompt->Questions()[0].text.find(c.cause), std::string::npos);
        EXPECT_FALSE(doc.IsWellFormed());
        EXPECT_FALSE(doc.AddElem("r"));

        EXPECT_FALSE(doc.Save());
        EXPECT_EQ(m_prompt->Questions().size(), 2u);
        EXPECT_EQ(fs::is_directory(path), folder);
        if (!folder) {
            EXPECT_EQ(ReadBytes(path), before);
        }
        // Loading a readable file makes the document savable again.
        const std::string good = Write("good.xml", "<r/>");
        ASSERT_TRUE(doc.Load(good.c_str()));
        EXPECT_TRUE(doc.Save());
    }
}

TEST_F(ZMarkupTest, SaveWritesTheDeclaredEncoding)
{
    // One character for each way of writing: ü has a byte in ISO-8859-1, the others do not or
    // would be misread. NEL is byte 0x85, which is read back as Windows-1252 and would turn into
    // an ellipsis, so it is written as a reference.
    const std::string text = "\xC3\xBC \xE2\x82\xAC \xE6\x97\xA5 \xC2\x85";  // ü € 日 NEL
    CZMarkup latin;
    ASSERT_TRUE(latin.AddElem("r", text));
    EXPECT_TRUE(latin.SetAttrib("a", text));
    std::string path = PathOf("latin.xml");
    ASSERT_TRUE(latin.Save(path.c_str()));
    EXPECT_EQ(ReadBytes(path),
              kNewDocument + "<r a=\"\xFC &#8364; &#26085; &#133;\">\xFC &#8364; &#26085; &#133;</r>\r\n");
    CZMarkup back(path);
    EXPECT_EQ(back.GetPath(), path);
    // Loading leaves the position inside the root, so it has to go back before the root can be
    // found.
    back.ResetPos();
    ASSERT_TRUE(back.FindElem("r"));
    EXPECT_EQ(back.GetData(), text);
    EXPECT_EQ(back.GetAttrib("a"), text);

    CZMarkup utf8;
    ASSERT_TRUE(utf8.SetDoc("<?xml version=\"1.0\" encoding=\"utf-8\"?><r>" + text + "</r>"));
    ASSERT_TRUE(utf8.Save(path.c_str()));
    EXPECT_EQ(ReadBytes(path), "<?xml version=\"1.0\" encoding=\"utf-8\"?><r>" + text + "</r>");

    CZMarkup utf16;
    ASSERT_TRUE(utf16.SetDoc("<?xml version=\"1.0\" encoding=\"UTF-16\"?><r>\xC3\xBC</r>"));
    ASSERT_TRUE(utf16.Save(path.c_str()));
    std::string bytes = ReadBytes(path);
    EXPECT_EQ(bytes.substr(0, 4), std::string("\xFF\xFE<\0", 4));
    // Two bytes for the mark and two for each character; the point stands in for the ü, which is
    // one unit in UTF-16.
    EXPECT_EQ(bytes.size(), 2 + 2 * std::string("<?xml version=\"1.0\" encoding=\"UTF-16\"?><r>.</r>").size());
    CZMarkup reread(path);
    reread.ResetPos();
    ASSERT_TRUE(reread.FindElem("r"));
    EXPECT_EQ(reread.GetData(), "\xC3\xBC");
}

TEST_F(ZMarkupTest, SingleByteFilesKeepTheirMarkup)
{
    // Single-byte files are read as Windows-1252: what references cannot replace
    // (names, comments, instructions) goes back as the bytes it came from.
    struct Case {
        const char* name;
        std::string bytes;
        std::string saved;
    };
    // Byte 0x8C is Œ, number 338. ISO-8859-1 has no such letter, so in text and attribute values
    // it becomes a reference, while é keeps its byte. In US-ASCII é becomes &#233; too. Names,
    // comments and instructions cannot contain references and keep their bytes.
    const Case cases[] = {
        {"latin1",
         "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n<r\x8C a\x8C=\"\x8C\xE9\"><!-- \x8C\x80 --><?p\x8C "
         "\x8C?>\x8C</r\x8C>",
         "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n<r\x8C a\x8C=\"&#338;\xE9\"><!-- \x8C\x80 --><?p\x8C "
         "\x8C?>&#338;</r\x8C>"},
        {"ascii", "<?xml version=\"1.0\" encoding=\"US-ASCII\"?><r\xE9>\xE9</r\xE9>",
         "<?xml version=\"1.0\" encoding=\"US-ASCII\"?><r\xE9>&#233;</r\xE9>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string path = Write(c.name, c.bytes);
        CZMarkup doc;
        ASSERT_TRUE(doc.Load(path.c_str())) << doc.GetError();
        ASSERT_TRUE(doc.Save());
        EXPECT_EQ(ReadBytes(path), c.saved);
        // Loading the saved file again has to give the same document, so the change of notation
        // loses nothing.
        CZMarkup again;
        EXPECT_TRUE(again.Load(path.c_str())) << again.GetError();
        EXPECT_EQ(again.GetDoc(), doc.GetDoc());
    }

    // A name that Windows-1252 cannot hold is not written (as "?", the file would
    // no longer load); names that are no UTF-8 are refused from the start.
    CZMarkup doc;
    EXPECT_FALSE(doc.AddElem("r\xFF"));
    // A valid name in UTF-8, so adding it works; the trouble comes only with the encoding used for
    // saving.
    ASSERT_TRUE(doc.AddElem("r\xE6\x97\xA5"));
    const std::string path = Write("kept.xml", "old");
    EXPECT_FALSE(doc.Save(path.c_str()));
    EXPECT_EQ(doc.GetError(), "cannot write the name 'r\xE6\x97\xA5' in the encoding 'ISO-8859-1'");
    // The failure is found before the file is touched, so the old content is still there.
    EXPECT_EQ(ReadBytes(path), "old");
    ASSERT_EQ(m_prompt->Questions().size(), 1u);
}

TEST_F(ZMarkupTest, RoundTripKeepsTheDocument)
{
    const std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n"
                             "<!DOCTYPE r [\r\n<!ENTITY e \"entity\">\r\n]>\r\n"
                             "<!-- head -->\r\n"
                             "<?app setting=\"1\"?>\r\n"
                             "<r a=\"1&#10;2&#9;&lt;&amp;&quot;'\">\n"
                             "  <c><![CDATA[ <not/> an & element ]]></c>\n"
                             "  <d>&e; &gt; &#13;</d>\n"
                             "</r>\r\n"
                             "<!-- tail -->";
    CZMarkup doc;
    ASSERT_TRUE(doc.SetDoc(text));
    // Comments, instructions, CDATA and blanks survive. The entity is replaced by its text, while
    // its declaration stays. Line feed and tab in the attribute remain references, since a parser
    // would turn the bare characters into blanks.
    EXPECT_EQ(doc.GetDoc(), "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n"
                            "<!DOCTYPE r [\r\n<!ENTITY e \"entity\">\r\n]>\r\n"
                            "<!-- head -->\r\n"
                            "<?app setting=\"1\"?>\r\n"
                            "<r a=\"1&#10;2&#9;&lt;&amp;&quot;'\">\n"
                            "  <c><![CDATA[ <not/> an & element ]]></c>\n"
                            "  <d>entity &gt; \r</d>\n"
                            "</r>\r\n"
                            "<!-- tail -->");
    doc.ResetPos();
    ASSERT_TRUE(doc.FindElem());
    EXPECT_EQ(doc.GetAttrib("a"), "1\n2\t<&\"'");
}

TEST_F(ZMarkupTest, FailedSaveKeepsTheOldFile)
{
    CZMarkup doc;
    ASSERT_TRUE(doc.AddElem("r"));
    // Saving does not create missing folders.
    EXPECT_FALSE(doc.Save(PathOf("no-such-folder/file.xml").c_str()));
    ASSERT_EQ(m_prompt->Questions().size(), 1u);
    EXPECT_EQ(m_prompt->Questions()[0].style, Zel::MB_OK | Zel::MB_ICONERROR);

    // A folder in the way cannot be replaced; it stays as it was.
    fs::create_directories(m_dir / "taken" / "inner");
    EXPECT_FALSE(doc.Save(PathOf("taken").c_str()));
    EXPECT_TRUE(fs::is_directory(m_dir / "taken" / "inner"));
    // The folder "taken" is the sole entry left, so a failed save leaves no partly written file
    // behind.
    EXPECT_EQ(std::distance(fs::directory_iterator(m_dir), fs::directory_iterator()), 1);
}

TEST_F(ZMarkupTest, RemoveAndEmptyElementEditTheTree)
{
    // The name Item also appears in a comment, in an attribute value and in CDATA, where it is not
    // an element and must not be touched.
    const std::string text = "<root>\n"
                             "  <!-- <Item>in a comment</Item> -->\n"
                             "  <a note=\"&lt;Item&gt;\"><![CDATA[<Item>]]></a>\n"
                             "  <Item kind=\"x\"><Sub/></Item>\n"
                             "  <Item/>\n"
                             "  <Last>text</Last>\n"
                             "</root>";
    CZMarkup doc;
    ASSERT_TRUE(doc.SetDoc(text));
    // Removes the first element of that name with its children and the blanks that set it off, so
    // no empty line remains.
    ASSERT_TRUE(doc.RemoveElement("Item"));
    EXPECT_EQ(doc.GetDoc(), "<root>\n"
                            "  <!-- <Item>in a comment</Item> -->\n"
                            "  <a note=\"&lt;Item&gt;\"><![CDATA[<Item>]]></a>\n"
                            "  <Item/>\n"
                            "  <Last>text</Last>\n"
                            "</root>");
    // Inside the root again.
    ASSERT_TRUE(doc.FindElem("Last"));

    ASSERT_TRUE(doc.RemoveElement("Item"));
    EXPECT_EQ(doc.GetDoc().find("<Item"), doc.GetDoc().find("<Item>in a comment"));

    // Attributes and content both go, and the element itself stays.
    ASSERT_TRUE(doc.EmptyElement("a"));
    EXPECT_EQ(doc.GetDoc(), "<root>\n"
                            "  <!-- <Item>in a comment</Item> -->\n"
                            "  <a/>\n"
                            "<Last>text</Last>\n"
                            "</root>");

    const std::string before = doc.GetDoc();
    // Both Item elements are gone, and the one in the comment does not count. The root cannot be
    // removed, though it can be emptied below.
    EXPECT_FALSE(doc.RemoveElement("Item"));
    EXPECT_FALSE(doc.RemoveElement("root"));
    EXPECT_EQ(doc.GetDoc(), before);
    ASSERT_TRUE(doc.EmptyElement("root"));
    EXPECT_EQ(doc.GetDoc(), "<root/>\n");
}

TEST_F(ZMarkupTest, FileHasContent)
{
    CZMarkup doc;
    // Asks for the size, not for valid XML: a single "<" is enough. The path is taken over even
    // when the answer is no.
    EXPECT_FALSE(doc.FileHasContent(Write("empty.xml", "").c_str()));
    EXPECT_EQ(doc.GetPath(), PathOf("empty.xml"));
    EXPECT_TRUE(doc.FileHasContent(Write("one.xml", "<").c_str()));
    EXPECT_FALSE(doc.FileHasContent(PathOf("missing.xml").c_str()));
    // A folder has no content in this sense, and asking about one is no error.
    EXPECT_FALSE(doc.FileHasContent(m_dir.string().c_str()));
}

TEST_F(ZMarkupTest, OpenInShell)
{
    std::vector<std::string> opened;
    std::vector<std::string> contents;
    // The content is read during the call, which shows that the file is completely written before
    // the opener gets its path.
    CZMarkup::SetShellOpener([&](const std::string& path) {
        opened.push_back(path);
        contents.push_back(ReadBytes(path));
        return true;
    });
    std::string path = Write("doc.xml", "<r/>");
    CZMarkup doc(path);
    ASSERT_TRUE(doc.AddElem("c"));
    // With true a copy is opened that holds the unsaved changes. The document keeps its own path,
    // and its file on disk stays as it was.
    ASSERT_TRUE(doc.OpenInShell(true));
    EXPECT_EQ(doc.GetPath(), path);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_NE(opened[0], path);
    EXPECT_NE(opened[0].find("_untitled~"), std::string::npos);
    EXPECT_EQ(contents[0], "<r>\r\n<c/>\r\n</r>");
    EXPECT_EQ(ReadBytes(path), "<r/>");
    // The copy is still there after the call, because another program may be showing it, so the
    // test removes it.
    fs::remove(opened[0]);

    // With false the document's own file is opened, under its own path.
    ASSERT_TRUE(doc.OpenInShell(false));
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_EQ(opened[1], path);
}
