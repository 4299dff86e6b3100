/*
 * Turns Expat's callbacks into a pull interface by suspending the parser after each node. read()
 * resumes the parser, or feeds it the next block once the last is used up, and the handlers leave
 * the node's type, names, value and attributes in the reader's fields. Those fields hold one node
 * at a time, so callers take what they need before the next read. The navigation helpers are loops
 * over read() that turn a parse error into a logged end of input.
 */
#include "foundation/xml/XmlReader.h"

#include "foundation/xml/ExpatSetup.h"
#include "platform/Error.h"

namespace Zel::xml {

namespace {

XML_Parser P(void* parser) { return static_cast<XML_Parser>(parser); }

bool IsWhiteSpace(const XML_Char* s, int len)
{
    for (int i = 0; i < len; ++i) {
        char c = s[i];
        if (c != '\t' && c != '\n' && c != '\r' && c != ' ')
            return false;
    }
    return true;
}

}  // namespace

struct reader::handlers {
    static reader& R(void* userData) { return *static_cast<reader*>(userData); }

    // XML_TRUE makes the stop resumable; read() picks up from here through XML_ResumeParser.
    static void Suspend(reader& r) { XML_StopParser(P(r.m_parser), XML_TRUE); }

    // "uri|local" from the parser into namespace URI and local name.
    static void SetNames(reader& r, const XML_Char* name)
    {
        // "urn:x|item" splits into "urn:x" and "item"; a name in no namespace has no bar and
        // clears the URI left by the previous node.
        std::string full(name);
        auto bar = full.find('|');
        if (bar == std::string::npos) {
            r.m_namespaceUri.clear();
            r.m_localName = std::move(full);
        } else {
            r.m_namespaceUri = full.substr(0, bar);
            r.m_localName = full.substr(bar + 1);
        }
    }

    static void StartElement(void* userData, const XML_Char* name, const XML_Char** atts)
    {
        reader& r = R(userData);
        SetNames(r, name);
        // The parser reuses its attribute storage once the handler returns,
        // so the pairs are copied.
        r.m_attributes.clear();
        for (const XML_Char** a = atts; a && a[0]; a += 2)
            r.m_attributes.emplace_back(a[0], a[1] ? a[1] : "");
        // True for a start tag even without attributes, so the flag marks a current start tag and
        // not a non-empty list.
        r.m_hasAttributes = true;
        r.m_currentAttribute = -1;
        r.m_nodeType = element;
        r.m_value.clear();
        ++r.m_depth;
        Suspend(r);
        // Read by EndElement, which Expat calls for an empty element such as <a/> even though the
        // parser has just been suspended.
        r.m_startPending = true;
    }

    static void EndElement(void* userData, const XML_Char* name)
    {
        reader& r = R(userData);
        r.m_endSeen = true;
        // The start tag has not been handed out yet, so its fields must survive. Only m_endSeen
        // records the end, and the next read() reports it.
        if (r.m_startPending)
            return;
        SetNames(r, name);
        // Lowered before the caller sees the node, so an end tag carries its parent's depth: in
        // <a><b/></a> the depths are 1, 2, 1, 0.
        --r.m_depth;
        r.m_nodeType = end_element;
        r.m_hasAttributes = false;
        r.m_attributes.clear();
        r.m_currentAttribute = -1;
        r.m_value.clear();
        Suspend(r);
    }

    static void CharacterData(void* userData, const XML_Char* s, int len)
    {
        reader& r = R(userData);
        r.clear_node();
        r.m_value.assign(s, static_cast<std::size_t>(len));
        // Each call from Expat becomes a node of its own, and one run of text can take several
        // calls, so callers that want the whole run must join the pieces.
        r.m_nodeType = IsWhiteSpace(s, len) ? whitespace : text;
        Suspend(r);
    }

    static void Comment(void* userData, const XML_Char* data)
    {
        reader& r = R(userData);
        r.clear_node();
        r.m_value = data ? data : "";
        r.m_nodeType = comment;
        Suspend(r);
    }

    static void ProcessingInstruction(void* userData, const XML_Char* target, const XML_Char* data)
    {
        reader& r = R(userData);
        r.clear_node();
        r.m_localName = target ? target : "";
        r.m_value = data ? data : "";
        r.m_nodeType = processing_instruction;
        Suspend(r);
    }

    static void XmlDecl(void* userData, const XML_Char* version, const XML_Char* encoding, int standalone)
    {
        reader& r = R(userData);
        r.clear_node();
        r.m_declVersion = version ? version : "";
        r.m_declEncoding = encoding ? encoding : "";
        r.m_standalone = standalone;
        r.m_localName = "xml";
        // The value is rebuilt in the form version="1.0" encoding="UTF-8", with absent parts left
        // out; standalone is kept only in its own field.
        if (version)
            r.m_value = std::string("version=\"") + version + "\"";
        if (encoding) {
            if (!r.m_value.empty())
                r.m_value += ' ';
            r.m_value += std::string("encoding=\"") + encoding + "\"";
        }
        r.m_nodeType = xml_declaration;
        Suspend(r);
    }

    static void StartNamespace(void* userData, const XML_Char* prefix, const XML_Char* uri)
    {
        reader& r = R(userData);
        r.m_declaredPrefix = prefix ? prefix : "";
        r.m_declaredUri = uri ? uri : "";
        // Expat reports a declaration before the start tag that carries it. Entries stay after
        // their scope ends, and a later declaration of the same prefix replaces the URI.
        r.m_prefixes[r.m_declaredPrefix] = r.m_declaredUri;
    }

    static void EntityDecl(void* userData, const XML_Char*, int, const XML_Char*, int, const XML_Char*, const XML_Char*,
                           const XML_Char*, const XML_Char*)
    {
        reader& r = R(userData);
        expat::count_entity_declaration(P(r.m_parser), r.m_entityDeclarations, r.m_refusal);
    }

    static void EndNamespace(void* userData, const XML_Char*)
    {
        reader& r = R(userData);
        r.m_declaredPrefix.clear();
        r.m_declaredUri.clear();
    }
};

reader::reader(std::istream& input) : m_input(input)
{
    // The bar is the separator that SetNames looks for, so the two must change together.
    XML_Parser parser = XML_ParserCreateNS(nullptr, '|');
    if (!parser)
        throw std::bad_alloc();
    m_parser = parser;
    XML_SetUserData(parser, this);
    XML_SetElementHandler(parser, &handlers::StartElement, &handlers::EndElement);
    XML_SetCharacterDataHandler(parser, &handlers::CharacterData);
    XML_SetCommentHandler(parser, &handlers::Comment);
    XML_SetProcessingInstructionHandler(parser, &handlers::ProcessingInstruction);
    XML_SetXmlDeclHandler(parser, &handlers::XmlDecl);
    XML_SetNamespaceDeclHandler(parser, &handlers::StartNamespace, &handlers::EndNamespace);
    XML_SetEntityDeclHandler(parser, &handlers::EntityDecl);
    expat::apply_limits(parser);
    // The namespace standard predefines these two prefixes, so a document need not declare them.
    m_prefixes["xml"] = "http://www.w3.org/XML/1998/namespace";
    m_prefixes["xmlns"] = "http://www.w3.org/2000/xmlns/";
}

reader::~reader() { XML_ParserFree(P(m_parser)); }

// Resets what describes the current node but neither its type nor the depth; handlers set the type
// themselves, after calling this.
void reader::clear_node()
{
    m_localName.clear();
    m_namespaceUri.clear();
    m_hasAttributes = false;
    m_attributes.clear();
    m_currentAttribute = -1;
    m_value.clear();
}

void reader::throw_parse_error() const
{
    XML_Parser parser = P(m_parser);
    throw parse_error(XML_GetCurrentLineNumber(parser), XML_GetCurrentColumnNumber(parser),
                      expat::failure_reason(parser, m_refusal));
}

bool reader::read()
{
    XML_Parser parser = P(m_parser);
    // An empty element: its end arrived together with its start.
    if (m_startPending && m_endSeen) {
        // The end tag is made up here without touching the parser, which stays suspended until the
        // following read. The local name and namespace URI are still those of the start tag, as an
        // end tag needs.
        m_startPending = false;
        m_endSeen = false;
        m_nodeType = end_element;
        --m_depth;
        m_hasAttributes = false;
        m_attributes.clear();
        m_currentAttribute = -1;
        m_value.clear();
        return true;
    }
    // Must be cleared before the parser resumes; otherwise the end tag of an element with content
    // would be taken for that of an empty one.
    m_startPending = false;
    m_endSeen = false;

    XML_ParsingStatus status;
    XML_GetParsingStatus(parser, &status);
    if (status.parsing == XML_FINISHED)
        return false;
    if (status.parsing == XML_SUSPENDED) {
        // Handlers that complete no node, such as those for namespaces and entities, leave this
        // value in place, which is how the code below tells whether a node arrived.
        m_nodeType = none;
        if (XML_ResumeParser(parser) == XML_STATUS_ERROR)
            throw_parse_error();
        if (m_nodeType != none)
            return true;
        // The rest of the block held no node. Expat takes new input only when it is not suspended,
        // so the next block is fed only after this point.
        XML_GetParsingStatus(parser, &status);
        if (status.parsing == XML_FINISHED)
            return false;
    }

    if (m_input.eof() || m_input.bad())
        return false;
    m_input.read(m_block, sizeof m_block);
    auto count = static_cast<int>(m_input.gcount());
    // A short block marks the end of input. When the length is an exact multiple of 1024, one more
    // read yields 0 bytes and closes the document.
    bool final = count < static_cast<int>(sizeof m_block);
    m_nodeType = none;
    if (XML_Parse(parser, m_block, count, final ? XML_TRUE : XML_FALSE) == XML_STATUS_ERROR)
        throw_parse_error();
    return true;
}

std::string reader::local_name() const
{
    if (m_nodeType == attribute && m_currentAttribute >= 0)
        return m_attributes[static_cast<std::size_t>(m_currentAttribute)].first;
    return m_localName;
}

std::string reader::name() const
{
    if (m_nodeType == attribute)
        return local_name();
    if ((m_nodeType == element || m_nodeType == end_element) && !m_namespaceUri.empty())
        return m_namespaceUri + ":" + m_localName;
    return m_localName;
}

std::string reader::value() const
{
    if (m_nodeType == attribute && m_currentAttribute >= 0)
        return m_attributes[static_cast<std::size_t>(m_currentAttribute)].second;
    return m_value;
}

// Changes only the node type and index. The element's own name and value stay stored, but
// local_name(), name() and value() answer for the attribute until the next read.
bool reader::move_to_attribute(int index)
{
    if (!m_hasAttributes || index < 0 || index >= attribute_count())
        return false;
    m_currentAttribute = index;
    m_nodeType = attribute;
    return true;
}

std::string reader::get_attribute(const std::string& name) const
{
    for (const auto& [key, val] : m_attributes)
        if (key == name)
            return val;
    throw attribute_out_of_range();
}

namespace {

// A parse error that ends a navigation helper.
void log_navigation_error(const reader::parse_error& e)
{
    LogHandledError(LogLevel::warning, "XML input ends in an error at line " + std::to_string(e.line()) + ", column " +
                                           std::to_string(e.column()) + ": " + e.reason());
}

}  // namespace

bool reader::find_element(const std::string& localName)
{
    try {
        // Compares the field directly, so a namespace is ignored; nodes passed on the way are gone
        // for good.
        while (read())
            if (m_nodeType == element && m_localName == localName)
                return true;
    } catch (const parse_error& e) {
        log_navigation_error(e);
    }
    return false;
}

bool reader::next_element(int minimumDepth)
{
    try {
        while (read()) {
            // The depth is tested before the type, so the end tag that leaves the wanted level is
            // consumed and ends the search.
            if (m_depth < minimumDepth)
                return false;
            if (m_nodeType == element)
                return true;
        }
    } catch (const parse_error& e) {
        log_navigation_error(e);
    }
    return false;
}

bool reader::try_get_attribute(const std::string& name, std::string& value) const
{
    value.clear();
    if (!m_hasAttributes)
        return false;
    for (const auto& [key, val] : m_attributes) {
        if (key == name) {
            value = val;
            break;
        }
    }
    // An attribute that is present but empty counts as missing, unlike in get_attribute, which
    // returns the empty text.
    return !value.empty();
}

std::string reader::read_text()
{
    std::string result;
    try {
        // Comments and processing instructions are passed over and the text on both sides is
        // joined. The tag that ends the loop is already consumed, so after a nested start tag
        // next_element moves on to the tag behind it.
        while (read()) {
            if (m_nodeType == text)
                result += m_value;
            else if (m_nodeType == end_element || m_nodeType == element)
                break;
        }
    } catch (const parse_error& e) {
        log_navigation_error(e);
    }
    return result;
}

}  // namespace Zel::xml
