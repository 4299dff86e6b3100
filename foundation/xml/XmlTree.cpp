/*
 * Builds an editable tree from a complete UTF-8 string, keeping comments, CDATA sections, the
 * declaration, the doctype and white space outside the root as nodes. parse_tree sets up an Expat
 * parser whose callbacks share one builder, and the builder's `open` pointer moves down at a start
 * tag and back up at an end tag. Parents own their children through unique_ptr, while `parent` is
 * a plain back pointer that append and insert set. Byte offsets from Expat are used to copy the
 * doctype straight from the input, so they must match that string.
 */
#include "foundation/xml/XmlTree.h"

#include "foundation/xml/ExpatSetup.h"

#include <limits>
#include <new>

namespace Zel::xml {

std::unique_ptr<tree_node> tree_node::make(kind_type kind, std::string name, std::string value)
{
    auto node = std::make_unique<tree_node>();
    node->kind = kind;
    node->name = std::move(name);
    node->value = std::move(value);
    return node;
}

tree_node* tree_node::append(std::unique_ptr<tree_node> child)
{
    child->parent = this;
    children.push_back(std::move(child));
    // The returned pointer does not own the node. It stays valid when `children` grows, since only
    // the unique_ptr objects move.
    return children.back().get();
}

tree_node* tree_node::insert(std::size_t index, std::unique_ptr<tree_node> child)
{
    child->parent = this;
    // The index must be at most children.size(), and nothing here checks it; an index equal to the
    // size appends.
    return children.insert(children.begin() + static_cast<std::ptrdiff_t>(index), std::move(child))->get();
}

std::size_t tree_node::index_of(const tree_node* child, std::size_t hint) const
{
    // A caller that remembers the last position avoids the scan; a stale or out-of-range hint only
    // costs the search below.
    if (hint < children.size() && children[hint].get() == child)
        return hint;
    return index_of(child);
}

std::size_t tree_node::index_of(const tree_node* child) const
{
    for (std::size_t i = 0; i < children.size(); ++i)
        if (children[i].get() == child)
            return i;
    // The size stands for "not found", so callers must compare before using the result as an
    // index.
    return children.size();
}

const std::string* tree_node::attribute(const std::string& key) const
{
    for (const auto& [k, v] : attributes)
        if (k == key)
            return &v;
    return nullptr;
}

void tree_node::set_attribute(const std::string& key, const std::string& text)
{
    for (auto& [k, v] : attributes) {
        if (k == key) {
            v = text;
            return;
        }
    }
    // New keys go to the end and existing ones keep their place, so attribute order survives
    // edits.
    attributes.emplace_back(key, text);
}

// Empty text counts as blank. CDATA does not, even when it holds only spaces, because its kind
// differs.
bool tree_node::is_blank() const { return kind == text && value.find_first_not_of(" \t\r\n") == std::string::npos; }

namespace {

using node = tree_node;

// State shared by the callbacks of one parse, reached through Expat's user data pointer. It
// borrows the parser, the input and the nodes, so all three must outlive the parse.
struct builder {
    XML_Parser parser = nullptr;
    int depth = 0;
    int entity_declarations = 0;
    std::string refusal;  // why a handler stopped the parser
    const std::string* input = nullptr;
    node* open = nullptr;  // innermost open element, or the document
    bool in_cdata = false;
    bool in_doctype = false;
    std::size_t prolog_end = 0;  // byte after the last document-level item

    std::size_t byte_after_event() const
    {
        // Expat counts bytes from the start of the input. The text is passed in one call, so the
        // sum is also an index into the input string.
        return static_cast<std::size_t>(XML_GetCurrentByteIndex(parser) + XML_GetCurrentByteCount(parser));
    }
    void mark_prolog_end()
    {
        // Events inside the root element are ignored; only items directly under the document move
        // the mark.
        if (open->kind == node::document)
            prolog_end = byte_after_event();
    }
    void add_text(const char* s, int len)
    {
        // Expat may split one run of text, for instance around a reference: "a&amp;b" arrives in
        // pieces and becomes the single node "a&b".
        if (!open->children.empty() && open->children.back()->kind == node::text)
            open->children.back()->value.append(s, static_cast<std::size_t>(len));
        else
            open->append(node::make(node::text, {}, std::string(s, static_cast<std::size_t>(len))));
    }

    static builder& b(void* data) { return *static_cast<builder*>(data); }

    static void start(void* data, const XML_Char* name, const XML_Char** atts)
    {
        builder& self = b(data);
        // Counted before the node is made, so exactly kMaxTreeDepth nested elements are accepted
        // and the next one ends the parse.
        if (++self.depth > kMaxTreeDepth) {
            self.refusal = "elements nested too deeply";
            XML_StopParser(self.parser, XML_FALSE);
            return;
        }
        auto e = node::make(node::element, name);
        for (const XML_Char** a = atts; a && a[0]; a += 2)
            e->attributes.emplace_back(a[0], a[1] ? a[1] : "");
        self.open = self.open->append(std::move(e));
    }
    static void end(void* data, const XML_Char*)
    {
        builder& self = b(data);
        --self.depth;
        self.open = self.open->parent;
        // Has to follow the move to the parent: only then does the end of the root element count
        // as a document-level event.
        self.mark_prolog_end();
    }
    static void characters(void* data, const XML_Char* s, int len)
    {
        builder& self = b(data);
        // Inside a section the last child is the node that start_cdata added, so the text goes
        // there and is not merged with ordinary text before it.
        if (self.in_cdata)
            self.open->children.back()->value.append(s, static_cast<std::size_t>(len));
        else
            self.add_text(s, len);
    }
    static void start_cdata(void* data)
    {
        builder& self = b(data);
        self.open->append(node::make(node::cdata));
        self.in_cdata = true;
    }
    static void end_cdata(void* data) { b(data).in_cdata = false; }
    static void comment(void* data, const XML_Char* text)
    {
        builder& self = b(data);
        self.open->append(node::make(node::comment, {}, text));
        self.mark_prolog_end();
    }
    static void instruction(void* data, const XML_Char* target, const XML_Char* text)
    {
        builder& self = b(data);
        self.open->append(node::make(node::instruction, target, text ? text : ""));
        self.mark_prolog_end();
    }
    static void declaration(void* data, const XML_Char* version, const XML_Char* encoding, int standalone)
    {
        builder& self = b(data);
        auto d = node::make(node::declaration);
        if (version)
            d->attributes.emplace_back("version", version);
        if (encoding)
            d->attributes.emplace_back("encoding", encoding);
        // Expat passes -1 when the declaration has no standalone part, and then no attribute is
        // added; 1 gives "yes" and 0 gives "no".
        if (standalone != -1)
            d->attributes.emplace_back("standalone", standalone ? "yes" : "no");
        self.open->append(std::move(d));
        self.mark_prolog_end();
    }
    static void start_doctype(void* data, const XML_Char*, const XML_Char*, const XML_Char*, int)
    {
        b(data).in_doctype = true;
    }
    // The declaration is kept as written, from "<!DOCTYPE" to its end.
    static void end_doctype(void* data)
    {
        builder& self = b(data);
        self.in_doctype = false;
        std::size_t end = self.byte_after_event();
        // The search starts at prolog_end so that the same characters inside an earlier comment
        // are not taken for the declaration.
        auto start = self.input->find("<!DOCTYPE", self.prolog_end);
        if (start != std::string::npos && start < end)
            self.open->append(node::make(node::doctype, {}, self.input->substr(start, end - start)));
        self.prolog_end = end;
    }
    static void entity_declaration(void* data, const XML_Char*, int, const XML_Char*, int, const XML_Char*,
                                   const XML_Char*, const XML_Char*, const XML_Char*)
    {
        builder& self = b(data);
        expat::count_entity_declaration(self.parser, self.entity_declarations, self.refusal);
    }
    // White space between the items outside the root element.
    static void other(void* data, const XML_Char* s, int len)
    {
        builder& self = b(data);
        // White space inside the doctype is left out here because the declaration is copied whole
        // from the input.
        if (self.in_doctype || self.open->kind != node::document)
            return;
        self.add_text(s, len);
        self.mark_prolog_end();
    }
};

// Frees the parser on every way out.
struct parser_owner {
    XML_Parser parser;
    ~parser_owner() { XML_ParserFree(parser); }
};

}  // namespace

std::unique_ptr<tree_node> parse_tree(const std::string& utf8)
{
    // Both checks run before a parser exists, so their errors carry position 0, 0. The size check
    // protects the cast to int that XML_Parse needs for its length.
    if (utf8.find('\0') != std::string::npos)
        throw reader::parse_error(0, 0, "NUL character in the document");
    if (utf8.size() > static_cast<std::size_t>(std::numeric_limits<int>::max()))
        throw reader::parse_error(0, 0, "document too large");
    auto document = node::make(node::document);
    // The name given here overrides the encoding in the document's declaration. The parser is not
    // namespace-aware, so names keep their prefix and xmlns attributes appear like other
    // attributes.
    XML_Parser parser = XML_ParserCreate("UTF-8");
    if (!parser)
        throw std::bad_alloc();
    parser_owner owner{parser};
    builder b;
    b.parser = parser;
    b.input = &utf8;
    b.open = document.get();
    XML_SetUserData(parser, &b);
    XML_SetElementHandler(parser, &builder::start, &builder::end);
    XML_SetCharacterDataHandler(parser, &builder::characters);
    XML_SetCdataSectionHandler(parser, &builder::start_cdata, &builder::end_cdata);
    XML_SetCommentHandler(parser, &builder::comment);
    XML_SetProcessingInstructionHandler(parser, &builder::instruction);
    XML_SetXmlDeclHandler(parser, &builder::declaration);
    XML_SetDoctypeDeclHandler(parser, &builder::start_doctype, &builder::end_doctype);
    // The Expand variant lets internal entities still be expanded; XML_SetDefaultHandler would
    // turn that off.
    XML_SetDefaultHandlerExpand(parser, &builder::other);
    XML_SetEntityDeclHandler(parser, &builder::entity_declaration);
    expat::apply_limits(parser);

    // The whole text goes in as the final block and no handler suspends the parser, so success
    // means a complete document.
    if (XML_Parse(parser, utf8.data(), static_cast<int>(utf8.size()), XML_TRUE) != XML_STATUS_ERROR)
        return document;

    // A document of only the declaration is a new, empty document: the declaration
    // and the white space after it are kept.
    if (XML_GetErrorCode(parser) == XML_ERROR_NO_ELEMENTS && utf8.compare(0, 5, "<?xml") == 0 &&
        !document->children.empty() && document->children[0]->kind == node::declaration) {
        auto end = utf8.find("?>");
        // With a 21-byte declaration followed by one line feed, "?>" is found at 19 and the search
        // from 21 meets only white space, so the document is accepted. Anything else after the
        // declaration leads to the error below.
        if (end != std::string::npos && utf8.find_first_not_of(" \t\r\n", end + 2) == std::string::npos) {
            // Drops white-space nodes the callbacks may have added already, so the text after the
            // declaration is stored once, as a single node.
            document->children.resize(1);
            if (end + 2 < utf8.size())
                document->append(node::make(node::text, {}, utf8.substr(end + 2)));
            return document;
        }
    }
    throw reader::parse_error(XML_GetCurrentLineNumber(parser), XML_GetCurrentColumnNumber(parser),
                              expat::failure_reason(parser, b.refusal));
}

}  // namespace Zel::xml
