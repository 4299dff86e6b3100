/*
 * Holds an XML document as a node tree with a cursor on it, and loads, edits and saves it. Load
 * decodes the file's bytes to UTF-8, parses them and places the cursor inside the root; Save runs
 * the tree through Writer and encodes the result as the declaration asks. The cursor is a parent
 * node plus a current child, which FindElem, IntoElem and OutOfElem move and the other element
 * methods use. Input that fails to load is kept apart from the tree, and two flags decide whether
 * Save may write it back.
 */
#include "foundation/text/ZMarkup.h"

#include "foundation/charset/Charset.h"
#include "foundation/text/StringFunctions.h"
#include "foundation/text/WholeFile.h"
#include "platform/Desktop.h"
#include "platform/FileReplace.h"
#include "platform/Prompt.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string_view>
#include <unistd.h>

using Node = Zel::xml::tree_node;

namespace {

// Reset parses this, so a document built from scratch is saved in the single-byte encoding it
// names unless its text is replaced.
const char kDeclaration[] = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\r\n";
const char kNumberFormat[] = "%.2lf";
const char kCaption[] = "XML";

// ---------------------------------------------------------------------------
// Writing

// Characters at or above `limit` (0 for none) in text and attribute values
// become character references; elsewhere the encoder replaces them.
struct Writer {
    // Save sets 0x100 for Latin-1, 0x80 for ASCII and leaves 0 for the Unicode encodings.
    char32_t limit = 0;
    std::string out;
    std::string unwritable;  // the first name a single-byte encoding cannot hold

    // Names cannot hold character references: a single-byte file holds the
    // names of Windows-1252 characters only (the encoder writes them as its bytes).
    void Name(const std::string& name)
    {
        // A "?" cannot belong to an XML name, so one in the converted text means a character had
        // no Windows-1252 byte. Only the first such name is kept, for Save's message.
        if (limit != 0 && unwritable.empty() &&
            std::any_of(name.begin(), name.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; }) &&
            Utf8ToCp1252(name).find('?') != std::string::npos)
            unwritable = name;
        out += name;
    }

    // Expects UTF-8. Bytes of a multi-byte character are 0x80 or higher, so the tests for markup
    // characters cannot hit the middle of one.
    void Escaped(const std::string& text, bool attribute)
    {
        for (std::size_t i = 0; i < text.size();) {
            auto c = static_cast<unsigned char>(text[i]);
            if (c < 0x80) {
                switch (c) {
                case '&': out += "&amp;"; break;
                case '<': out += "&lt;"; break;
                // Escaped in text too, because "]]>" may not appear there literally.
                case '>': out += "&gt;"; break;
                case '"': out += attribute ? "&quot;" : "\""; break;
                // A parser turns literal tabs and line breaks in attribute values into spaces; as
                // references they survive the next load.
                case '\t': out += attribute ? "&#9;" : "\t"; break;
                case '\n': out += attribute ? "&#10;" : "\n"; break;
                case '\r': out += attribute ? "&#13;" : "\r"; break;
                default: out += static_cast<char>(c);
                }
                ++i;
                continue;
            }
            // The lead byte tells the length, and the cut to the remaining size keeps a truncated
            // last character from being read past the end.
            std::size_t length = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : 2;
            length = std::min(length, text.size() - i);
            if (limit == 0) {
                out.append(text, i, length);
            } else {
                // The lead byte gives its low bits and each following byte six more. For C3 A9: 3,
                // then 3 * 64 + 0x29 = 233, which is written as it stands at limit 0x100 and as
                // "&#233;" at 0x80.
                char32_t cp = c & (length == 2 ? 0x1F : length == 3 ? 0x0F : 0x07);
                for (std::size_t k = 1; k < length; ++k)
                    cp = (cp << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
                // 0x80 to 0x9F become references even in Latin-1 files, because those are read
                // back as Windows-1252, where these bytes mean other characters.
                if (cp < limit && cp >= 0xA0)
                    out.append(text, i, length);
                else
                    out += FormatString("&#%u;", static_cast<unsigned>(cp));
            }
            i += length;
        }
    }

    // Walks the subtree recursively and appends to `out`, so the nesting of calls follows that of
    // the elements.
    void Write(const Node& node)
    {
        switch (node.kind) {
        case Node::document:
            for (const auto& child : node.children)
                Write(*child);
            break;
        case Node::element:
            out += '<';
            Name(node.name);
            for (const auto& [key, value] : node.attributes) {
                out += ' ';
                Name(key);
                out += "=\"";
                Escaped(value, true);
                out += '"';
            }
            // An element without children takes the short form, so "<a></a>" and "<a/>" are both
            // saved as "<a/>".
            if (node.children.empty()) {
                out += "/>";
                break;
            }
            out += '>';
            for (const auto& child : node.children)
                Write(*child);
            out += "</";
            Name(node.name);
            out += '>';
            break;
        case Node::text:
            if (node.parent && node.parent->kind == Node::document)
                out += node.value;  // white space outside the root
            else
                Escaped(node.value, false);
            break;
        case Node::cdata: out += "<![CDATA[" + node.value + "]]>"; break;
        case Node::comment: out += "<!--" + node.value + "-->"; break;
        case Node::instruction:
            out += "<?";
            Name(node.name);
            if (!node.value.empty())
                out += " " + node.value;
            out += "?>";
            break;
        case Node::declaration:
            out += "<?xml";
            for (const auto& [key, value] : node.attributes)
                out += " " + key + "=\"" + value + "\"";
            out += "?>";
            break;
        case Node::doctype: out += node.value; break;
        }
    }
};

// Changes ASCII letters only and does not depend on the locale.
std::string Lower(std::string text)
{
    for (char& c : text)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return text;
}

// Latin1 and Ascii are both decoded as Windows-1252; they differ in the limit that Save gives the
// writer.
enum class FileEncoding { Utf8, Utf16LE, Latin1, Ascii, Unsupported };

// Shared by loading and saving, so a name accepted on load is also known on save. An empty name
// means UTF-8, and one such as "utf-16be" is Unsupported.
FileEncoding EncodingByName(const std::string& declared)
{
    std::string name = Lower(declared);
    if (name.empty() || name == "utf-8" || name == "utf8")
        return FileEncoding::Utf8;
    if (name == "utf-16" || name == "utf-16le")
        return FileEncoding::Utf16LE;
    if (name == "iso-8859-1" || name == "iso_8859-1" || name == "latin1" || name == "l1" || name == "windows-1252" ||
        name == "cp1252")
        return FileEncoding::Latin1;
    if (name == "us-ascii" || name == "ascii")
        return FileEncoding::Ascii;
    return FileEncoding::Unsupported;
}

// The encoding named in an XML declaration at the start of `bytes`; an
// instruction whose target merely begins with "xml" is no declaration.
std::string DeclaredEncoding(const std::string& bytes)
{
    // The byte after "<?xml" has to be white space, which rules out "<?xml-stylesheet".
    if (bytes.size() < 6 || bytes.compare(0, 5, "<?xml") != 0 ||
        std::string_view(" \t\r\n").find(bytes[5]) == std::string_view::npos)
        return {};
    auto end = bytes.find("?>");
    if (end == std::string::npos)
        return {};
    // Each position found is compared with the end of the declaration, so an "encoding" further
    // down in the document is not picked up.
    auto key = bytes.find("encoding", 5);
    if (key == std::string::npos || key > end)
        return {};
    auto quote = bytes.find_first_of("\"'", key);
    if (quote == std::string::npos || quote > end)
        return {};
    // The value ends at the same kind of quote that opened it, as XML allows both.
    auto close = bytes.find(bytes[quote], quote + 1);
    if (close == std::string::npos || close > end)
        return {};
    return bytes.substr(quote + 1, close - quote - 1);
}

// File bytes to UTF-8 text: by byte-order mark, else by the declared encoding.
bool DecodeFile(const std::string& bytes, std::string& text, std::string& error)
{
    // Has to come before the NUL test below, since UTF-16 text normally holds zero bytes. The low
    // byte comes first: 41 00 becomes 0x0041.
    if (bytes.size() >= 2 && bytes[0] == '\xFF' && bytes[1] == '\xFE') {
        std::u16string units((bytes.size() - 2) / 2, u'\0');
        for (std::size_t i = 0; i < units.size(); ++i)
            units[i] = static_cast<char16_t>(static_cast<unsigned char>(bytes[2 + 2 * i]) |
                                             (static_cast<unsigned char>(bytes[3 + 2 * i]) << 8));
        try {
            text = WideToUtf8(units);
            return true;
        } catch (const std::runtime_error& e) {
            error = std::string("invalid UTF-16 text: ") + e.what();
            return false;
        }
    }
    // The mark takes precedence over a declared encoding. It is dropped from the text, and Save
    // does not write one for UTF-8.
    if (bytes.size() > 2 && bytes.compare(0, 3, "\xEF\xBB\xBF") == 0) {
        text = bytes.substr(3);
        return true;
    }
    if (bytes.find('\0') != std::string::npos) {
        error = "the file holds NUL characters (UTF-16 without byte-order mark?)";
        return false;
    }
    std::string declared = DeclaredEncoding(bytes);
    switch (EncodingByName(declared)) {
    case FileEncoding::Utf8:
        // Without a declaration, text that is not UTF-8 is taken as Windows-1252.
        text = declared.empty() && !IsUtf8(bytes) ? Cp1252ToUtf8(bytes) : bytes;
        return true;
    case FileEncoding::Latin1:
    case FileEncoding::Ascii:
        // Files declared ISO-8859-1 often hold Windows-1252 text.
        text = Cp1252ToUtf8(bytes);
        return true;
    case FileEncoding::Utf16LE: error = "UTF-16 text without byte-order mark"; return false;
    default: error = "unsupported encoding '" + declared + "'"; return false;
    }
}

// UTF-8 that XML can hold: no control characters besides tab and line breaks.
bool IsXmlText(const std::string& text)
{
    // Bytes of multi-byte characters are 0x80 or higher, so looking at single bytes finds the
    // control characters.
    for (char ch : text) {
        auto c = static_cast<unsigned char>(ch);
        if (c < 0x20 && c != '\t' && c != '\n' && c != '\r')
            return false;
    }
    return IsUtf8(text);
}

bool IsNameStart(unsigned char c)
{
    // Any non-ASCII byte passes, so accented letters are allowed without a check of which
    // character it is; IsXmlName makes sure that the bytes form valid UTF-8.
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || c == ':' || c >= 0x80;
}

bool IsXmlName(const std::string& name)
{
    // Digits, "-" and "." may follow but not lead: "a-1" is a name, "1a" is not.
    if (name.empty() || !IsNameStart(static_cast<unsigned char>(name[0])) || !IsUtf8(name))
        return false;
    return std::all_of(name.begin(), name.end(), [](char ch) {
        auto c = static_cast<unsigned char>(ch);
        return IsNameStart(c) || (c >= '0' && c <= '9') || c == '-' || c == '.';
    });
}

// Replaces the file at `path` with `bytes`; false with the reason in `error`.
bool WriteFileAtomically(const std::string& path, const std::string& bytes, std::string& error)
{
    try {
        Zel::ReplaceFileContent(path, bytes);
        return true;
    } catch (const Zel::FileException& e) {
        error = e.what();
        return false;
    }
}

bool DefaultShellOpener(const std::string& path) { return Zel::OpenWithDesktop(path); }

// Guards g_opener, which all documents share; an empty opener stands for the desktop default.
std::mutex g_openerMutex;
CZMarkup::ShellOpener g_opener;

}  // namespace

// ---------------------------------------------------------------------------

CZMarkup::CZMarkup() { Reset(); }

// The default constructor runs first, so a valid empty document exists even when the file is
// missing. The result of Load is dropped; IsWellFormed tells whether a root element is there.
CZMarkup::CZMarkup(const std::string& path) : CZMarkup() { Load(path.c_str()); }

CZMarkup::~CZMarkup() = default;

void CZMarkup::Reset()
{
    m_path.clear();
    m_numberFormat = kNumberFormat;
    std::string error;
    // Parse also clears the failure flags, the kept text and the position, so nothing of an
    // earlier document remains.
    Parse(kDeclaration, error);
}

bool CZMarkup::Parse(const std::string& utf8, std::string& error)
{
    try {
        // On a parse error the throw comes before the assignment, so the old tree and flags stay
        // until the caller deals with the failure.
        m_document = Zel::xml::parse_tree(utf8);
    } catch (const Zel::xml::reader::parse_error& e) {
        error = e.line() > 0 ? FormatString("%s (line %lld, column %lld)", e.reason().c_str(),
                                            static_cast<long long>(e.line()), static_cast<long long>(e.column()))
                             : e.reason();
        return false;
    }
    m_parseFailed = false;
    m_readFailed = false;
    m_unparsedText.clear();
    m_unparsedBytes.clear();
    m_error.clear();
    // The cursor points into the tree just replaced, so it must be reset before anything uses it.
    ResetPos();
    return true;
}

bool CZMarkup::SetDoc(const std::string& text)
{
    std::string error;
    if (Parse(text, error))
        return true;
    // The text serves as both the readable form and the bytes to save, so Save writes back exactly
    // what was given here.
    KeepUnparsed(text, text, error);
    return false;
}

void CZMarkup::KeepUnparsed(const std::string& text, const std::string& bytes, const std::string& error)
{
    m_readFailed = false;
    // An empty tree replaces the old one, so the cursor methods stay usable and simply find
    // nothing. m_readFailed is cleared here; Load sets it after this call.
    m_document = Node::make(Node::document);
    m_parseFailed = true;
    m_unparsedText = text;
    m_unparsedBytes = bytes;
    m_error = error;
    ResetPos();
}

std::string CZMarkup::GetDoc() const
{
    if (m_parseFailed)
        return m_unparsedText;
    // The writer's limit stays 0, so the text is UTF-8 whatever encoding the declaration names.
    Writer writer;
    writer.Write(*m_document);
    return writer.out;
}

bool CZMarkup::IsWellFormed() const
{
    if (m_parseFailed)
        return false;
    // A document holding just a declaration or comments does not count; AddElem uses this to see
    // whether a root exists.
    return std::any_of(m_document->children.begin(), m_document->children.end(),
                       [](const auto& child) { return child->kind == Node::element; });
}

bool CZMarkup::Editable() const { return !m_parseFailed; }

void CZMarkup::EnterFirstElement()
{
    // Afterwards the root is the parent and there is no current element, so the next FindElem
    // gives the root's first child. Without a root both calls fail and the position stays at the
    // top.
    ResetPos();
    FindElem();
    IntoElem();
}

bool CZMarkup::Load(const char* path)
{
    // The path is remembered even when loading fails, and a null path uses the one from before.
    if (path)
        m_path = path;
    std::error_code ec;
    // A missing file is no error to show: there is no message and the document in memory stays as
    // it was.
    if (!std::filesystem::exists(m_path, ec))
        return false;
    std::string bytes;
    try {
        bytes = Zel::ReadLimitedFile(m_path, kMaxFileBytes, "an XML table file");
    } catch (const Zel::whole_file_error& e) {
        // Nothing of the file is held, so a save must not replace it.
        KeepUnparsed({}, {}, e.what());
        // Set after KeepUnparsed, which clears it. It makes Save refuse, where m_parseFailed alone
        // would let it write the empty bytes over the file.
        m_readFailed = true;
        Zel::ShowMessage(std::string(e.what()) + ".", kCaption, Zel::MB_OK | Zel::MB_ICONERROR);
        return false;
    }
    std::string text;
    std::string error;
    bool decoded = DecodeFile(bytes, text, error);
    // When decoding fails, Parse is not run and `error` keeps the decoder's reason.
    if (decoded && Parse(text, error)) {
        EnterFirstElement();
        return true;
    }
    // A file that did not load is saved back byte for byte.
    KeepUnparsed(decoded ? text : bytes, bytes, error);
    return false;
}

bool CZMarkup::Save(const char* path)
{
    if (path)
        m_path = path;
    std::string bytes;
    // Tested before m_parseFailed, because both flags are set after a failed read.
    if (m_readFailed) {
        Zel::ShowMessage("Cannot save " + m_path + ": the document was not read (" + m_error + ").", kCaption,
                         Zel::MB_OK | Zel::MB_ICONERROR);
        return false;
    }
    if (m_parseFailed) {
        bytes = m_unparsedBytes;  // a text that did not parse is written as it was given
    } else {
        // UTF-8 applies when there is no declaration or it names no encoding.
        FileEncoding encoding = FileEncoding::Utf8;
        std::string declared;
        for (const auto& child : m_document->children) {
            if (child->kind == Node::declaration) {
                const std::string* name = child->attribute("encoding");
                declared = name ? *name : std::string();
                encoding = EncodingByName(declared);
                if (encoding == FileEncoding::Unsupported) {
                    m_error = "cannot write the encoding '" + declared + "'";
                    Zel::ShowMessage("Cannot save " + m_path + ": " + m_error + ".", kCaption,
                                     Zel::MB_OK | Zel::MB_ICONERROR);
                    return false;
                }
            }
        }
        Writer writer;
        writer.limit = encoding == FileEncoding::Latin1 ? 0x100 : encoding == FileEncoding::Ascii ? 0x80 : 0;
        writer.Write(*m_document);
        // Known only after the whole tree is written, because the writer notes the name on its
        // way. Nothing has reached the disk yet, so the old file is intact.
        if (!writer.unwritable.empty()) {
            m_error = "cannot write the name '" + writer.unwritable + "' in the encoding '" + declared + "'";
            Zel::ShowMessage("Cannot save " + m_path + ": " + m_error + ".", kCaption, Zel::MB_OK | Zel::MB_ICONERROR);
            return false;
        }
        if (encoding == FileEncoding::Utf16LE) {
            std::u16string units = Utf8ToWide(writer.out);
            // DecodeFile accepts UTF-16 only with this mark. Units go low byte first: 0x20AC
            // becomes AC 20.
            bytes = "\xFF\xFE";
            for (char16_t unit : units) {
                bytes += static_cast<char>(unit & 0xFF);
                bytes += static_cast<char>(unit >> 8);
            }
        } else if (writer.limit != 0) {
            // Single-byte files are read as Windows-1252, so its characters
            // outside the references (in names, comments, instructions and
            // CDATA) are written as its bytes; others become "?".
            bytes = Utf8ToCp1252(writer.out);
        } else {
            bytes = std::move(writer.out);
        }
    }
    std::string error;
    if (!WriteFileAtomically(m_path, bytes, error)) {
        Zel::ShowMessage("Cannot save " + m_path + ": " + error + ".", kCaption, Zel::MB_OK | Zel::MB_ICONERROR);
        return false;
    }
    return true;
}

bool CZMarkup::FileHasContent(const char* path)
{
    // Like Load and Save, this makes the given path the document's own.
    if (path)
        m_path = path;
    std::ifstream file(m_path, std::ios::binary);
    char byte = 0;
    // One byte is enough to count as content; a file that is empty or cannot be opened gives
    // false.
    return file && file.read(&byte, 1) && file.gcount() == 1;
}

// ---------------------------------------------------------------------------
// Position model

void CZMarkup::ResetPos()
{
    // With no current element, the position is before the first child of m_parent.
    m_parent = m_document.get();
    m_current = nullptr;
    m_currentIndex = 0;
    m_parentIndices.clear();
}

bool CZMarkup::FindElem(const std::string& name)
{
    auto& children = m_parent->children;
    // The search starts behind the current element, or at the first child when there is none. With
    // children text, A, text, B and A current, it starts at 2 and finds B at 3.
    std::size_t start = m_current ? m_parent->index_of(m_current, m_currentIndex) + 1 : 0;
    for (std::size_t i = start; i < children.size(); ++i) {
        Node* child = children[i].get();
        if (child->kind == Node::element && (name.empty() || child->name == name)) {
            m_current = child;
            m_currentIndex = i;
            return true;
        }
    }
    // A failed search leaves the position alone, so the same element stays current.
    return false;
}

bool CZMarkup::IntoElem()
{
    if (!m_current)
        return false;
    // Remembers where the element sits among its siblings, so that OutOfElem can restore the
    // index. An element without children can be entered too.
    m_parentIndices.push_back(m_currentIndex);
    m_parent = m_current;
    m_current = nullptr;
    m_currentIndex = 0;
    return true;
}

bool CZMarkup::OutOfElem()
{
    if (m_parent->kind == Node::document)
        return false;
    // The element just left becomes current again, so FindElem goes on with its next sibling.
    m_current = m_parent;
    m_parent = m_parent->parent;
    m_currentIndex = m_parentIndices.empty() ? 0 : m_parentIndices.back();
    if (!m_parentIndices.empty())
        m_parentIndices.pop_back();
    return true;
}

std::string CZMarkup::GetTagName() const { return m_current ? m_current->name : std::string(); }

std::string CZMarkup::GetData() const
{
    if (!m_current)
        return {};
    std::string data;
    for (const auto& child : m_current->children) {
        // One child element makes the result empty, even if there is text beside it. Comments and
        // instructions are passed over: "12<!--x-->34" gives "1234".
        if (child->kind == Node::element)
            return {};
        if (child->kind == Node::text || child->kind == Node::cdata)
            data += child->value;
    }
    return data;
}

std::string CZMarkup::GetAttrib(const std::string& name) const
{
    const std::string* value = m_current ? m_current->attribute(name) : nullptr;
    // A missing attribute and an empty one look the same to the caller.
    return value ? *value : std::string();
}

bool CZMarkup::SetAttrib(const std::string& name, const std::string& value)
{
    // Needs no test for a failed parse, because the tree is then empty and no element can be
    // current.
    if (!m_current || !IsXmlName(name) || !IsXmlText(value))
        return false;
    m_current->set_attribute(name, value);
    return true;
}

bool CZMarkup::SetAttrib(const std::string& name, double value)
{
    // The format has to take exactly one double; the default turns 2.5 into "2.50".
    return SetAttrib(name, FormatString(m_numberFormat.c_str(), value));
}

bool CZMarkup::AddElem(const std::string& name, const std::string& data)
{
    // The refusals come before any change, so a false result leaves the tree as it was.
    if (!Editable() || !IsXmlName(name) || !IsXmlText(data))
        return false;
    Node* parent = m_parent;
    bool atTop = parent->kind == Node::document;
    if (atTop && IsWellFormed())
        return false;  // one root only

    auto element = Node::make(Node::element, name);
    if (!data.empty())
        element->append(Node::make(Node::text, {}, data));
    // Line breaks around new elements, unless the level holds text of its own.
    bool format = std::none_of(parent->children.begin(), parent->children.end(), [](const auto& child) {
        // Added white space would become part of such text, so new elements then go in without
        // line breaks.
        return (child->kind == Node::text && !child->is_blank()) || child->kind == Node::cdata;
    });
    auto lineBreak = [] { return Node::make(Node::text, {}, "\r\n"); };
    std::size_t index = 0;
    if (m_current) {
        // The new element goes right behind the current one. With break, A, break and A current, a
        // break goes in at 2 and the element at 3, ahead of the old closing break.
        index = parent->index_of(m_current, m_currentIndex) + 1;
        if (format)
            parent->insert(index++, lineBreak());
    } else {
        // Without a current element it goes last, not first. An empty parent ends up with break,
        // element, break; at the very start of the document the leading break is left out.
        index = parent->children.size();
        if (format) {
            bool afterBreak = index > 0 && parent->children.back()->is_blank();
            if (!afterBreak && !(atTop && index == 0))
                parent->insert(index++, lineBreak());
            parent->insert(index, lineBreak());
        }
    }
    // Inserting at `index` pushes the break just added behind the element. The new element becomes
    // current, so repeated calls add siblings in call order.
    m_current = parent->insert(index, std::move(element));
    m_currentIndex = index;
    return true;
}

// ---------------------------------------------------------------------------
// Edits by element name

bool CZMarkup::ReplaceElement(const std::string& name, bool keepEmpty)
{
    if (!Editable())
        return false;
    // The first element of the name in document order.
    Node* found = nullptr;
    std::vector<Node*> stack{m_document.get()};
    while (!stack.empty() && !found) {
        Node* node = stack.back();
        stack.pop_back();
        if (node->kind == Node::element && node->name == name) {
            found = node;
            break;
        }
        // Pushed in reverse, so the first child is taken next and its whole subtree is searched
        // before its sibling.
        for (auto it = node->children.rbegin(); it != node->children.rend(); ++it)
            stack.push_back(it->get());
    }
    if (!found)
        return false;
    Node* parent = found->parent;
    // The root cannot be removed, though it can be replaced by an empty one.
    if (!keepEmpty && parent->kind == Node::document)
        return false;  // the root stays

    std::size_t index = parent->index_of(found);
    std::size_t count = 1;
    // The white space behind the element goes with it, so that no blank line is left.
    if (index + 1 < parent->children.size() && parent->children[index + 1]->is_blank())
        count = 2;
    auto first = parent->children.begin() + static_cast<std::ptrdiff_t>(index);
    parent->children.erase(first, first + static_cast<std::ptrdiff_t>(count));
    if (keepEmpty) {
        // The replacement is a new node, so the old attributes are lost along with the content.
        parent->insert(index, Node::make(Node::element, name));
        parent->insert(index + 1, Node::make(Node::text, {}, "\n"));
    }
    // The cursor may point to a node just destroyed, so it is placed anew inside the root; callers
    // lose their position.
    EnterFirstElement();
    return true;
}

bool CZMarkup::RemoveElement(const std::string& name) { return ReplaceElement(name, false); }

bool CZMarkup::EmptyElement(const std::string& name) { return ReplaceElement(name, true); }

// ---------------------------------------------------------------------------

void CZMarkup::SetShellOpener(ShellOpener opener)
{
    // The opener applies to all documents of the process, and passing an empty one brings back the
    // desktop default.
    std::lock_guard<std::mutex> lock(g_openerMutex);
    g_opener = std::move(opener);
}

bool CZMarkup::OpenInShell(bool temporary)
{
    ShellOpener opener;
    {
        // The opener is copied under the lock but called outside it, so it may call SetShellOpener
        // itself without a deadlock.
        std::lock_guard<std::mutex> lock(g_openerMutex);
        opener = g_opener ? g_opener : ShellOpener(&DefaultShellOpener);
    }
    // This opens the file on disk, so changes not yet saved do not show.
    if (!temporary)
        return opener(m_path);

    // A fresh file of our own in the temporary folder, never a fixed name.
    std::error_code ec;
    std::filesystem::path folder = std::filesystem::temp_directory_path(ec);
    if (ec)
        folder = "/tmp";  // a TMPDIR that names no folder
    std::string pattern = (folder / "_untitled~XXXXXX.xml").string();
    // mkstemps writes the chosen name into its argument, which therefore has to be a writable,
    // NUL-terminated buffer. The 4 is the length of ".xml", and the six X must stand right before
    // it.
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    int fd = mkstemps(name.data(), 4);
    if (fd < 0)
        return false;
    close(fd);
    // Save makes its argument the document's path, so the real one is kept and put back
    // afterwards. If saving fails, the opener is not called.
    std::string stored = m_path;
    bool ok = Save(name.data()) && opener(name.data());
    m_path = stored;
    return ok;
}
