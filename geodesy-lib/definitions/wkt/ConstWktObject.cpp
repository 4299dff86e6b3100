/*
 * Parses a WKT text once into a tree of nodes whose keywords and values are tokens pointing into
 * one owned string. The constructor scans the text, then build walks the token list recursively,
 * fills node_pool and links each node into its parent's list of children. Searches follow those
 * links and hand out pointers into the pool, valid while the owning object keeps its buffers. For
 * writing, append_tokens flattens a subtree into tokens again, which to_text joins or formats.
 */
#include "geodesy-lib/definitions/wkt/ConstWktObject.h"

#include "geodesy-lib/definitions/wkt/WktFormatter.h"
#include "geodesy-lib/definitions/wkt/WktNumber.h"

#include <utility>

namespace Zel::geo2::wkt {

namespace {
// append_tokens takes its punctuation from these strings by offset, such as offset 2 of brackets
// for the opening square bracket, so the characters must keep their places.
const std::string brackets = "()[]";
const std::string comma_quote = ",\"";

// Tokens of one source string are compared by position and length, those of different sources by
// their characters. The token kind takes no part.
bool tokens_equal(const wkt_token& a, const wkt_token& b)
{
    if (a.source == b.source)
        return a.start == b.start && a.length == b.length;
    return a.view() == b.view();
}
}  // namespace

std::string const_wkt_object_node::get_name() const
{
    return value_begin != value_end ? value_begin->text() : std::string();
}

bool const_wkt_object_node::is_keyword(const std::string& text) const { return keyword.equals(text); }

bool const_wkt_object_node::has_value(const std::string& text) const
{
    for (const wkt_token* t = value_begin; t != value_end; ++t)
        if (t->equals(text))
            return true;
    return false;
}

int const_wkt_object_node::get_int(int index) const
{
    return index >= 0 && index < value_count() ? leading_int(value_begin[index].view()) : 0;
}

double const_wkt_object_node::get_double(int index) const
{
    return index >= 0 && index < value_count() ? leading_double(value_begin[index].view()) : 0.0;
}

std::string const_wkt_object_node::get_string(int index) const
{
    return index >= 0 && index < value_count() ? value_begin[index].text() : std::string();
}

// Depth first with the node itself included, so an outer match wins over one nested below it.
const const_wkt_object_node* const_wkt_object_node::find(const std::string& key) const
{
    if (keyword.equals(key))
        return this;
    for (const const_wkt_object_node* c = first; c; c = c->next)
        if (const const_wkt_object_node* hit = c->find(key))
            return hit;
    return nullptr;
}

const const_wkt_object_node* const_wkt_object_node::find_named(const std::string& key, const std::string& name) const
{
    if (keyword.equals(key) && value_begin != value_end && value_begin->equals(name))
        return this;
    for (const const_wkt_object_node* c = first; c; c = c->next)
        if (const const_wkt_object_node* hit = c->find_named(key, name))
            return hit;
    return nullptr;
}

const const_wkt_object_node* const_wkt_object_node::find_child(const std::string& key) const
{
    for (const const_wkt_object_node* c = first; c; c = c->next)
        if (c->keyword.equals(key))
            return c;
    return nullptr;
}

const const_wkt_object_node* const_wkt_object_node::find_child_with_value(const std::string& key,
                                                                          const std::string& text) const
{
    for (const const_wkt_object_node* c = first; c; c = c->next)
        if (c->keyword.equals(key) && c->has_value(text))
            return c;
    return nullptr;
}

// The result owns copies of the strings and may outlive this object. Quoted and unquoted values
// are kept apart so that it can be written with the same quotes.
wkt_object const_wkt_object_node::to_wkt_object() const
{
    wkt_object result;
    result.keyword = keyword.text();
    for (const wkt_token* t = value_begin; t != value_end; ++t) {
        if (t->kind == token_quoted_text)
            result.add_quoted(t->text());
        else
            result.add_unquoted(t->text());
    }
    result.children.reserve(children);
    for (const const_wkt_object_node* c = first; c; c = c->next)
        result.add_child(c->to_wkt_object());
    return result;
}

void const_wkt_object_node::append_tokens(std::vector<wkt_token>& out) const
{
    const wkt_token comma{&comma_quote, 0, 1, token_comma};
    // The root of a text has no keyword, so its children are written side by side without brackets
    // around them.
    if (keyword.length == 0) {
        for (const const_wkt_object_node* c = first; c; c = c->next) {
            c->append_tokens(out);
            if (c->next)
                out.push_back(comma);
        }
        return;
    }
    out.push_back(wkt_token{keyword.source, keyword.start, keyword.length, token_keyword});
    out.push_back(wkt_token{&brackets, 2, 1, token_open_bracket});
    bool any = false;
    for (const wkt_token* t = value_begin; t != value_end; ++t) {
        if (t->kind == token_quoted_text) {
            out.push_back(wkt_token{&comma_quote, 1, 1, token_open_quote});
            out.push_back(*t);
            out.push_back(wkt_token{&comma_quote, 1, 1, token_close_quote});
        } else {
            out.push_back(*t);
        }
        out.push_back(comma);
        any = true;
    }
    for (const const_wkt_object_node* c = first; c; c = c->next) {
        c->append_tokens(out);
        out.push_back(comma);
        any = true;
    }
    // A comma was written after each value and child, so the last one is surplus. With neither,
    // any is false and the opening bracket stays.
    if (any)
        out.pop_back();
    out.push_back(wkt_token{&brackets, 3, 1, token_close_bracket});
}

// Keyword and value tokens still point into the owner's text, so the list must not outlive the
// owner.
std::vector<wkt_token> const_wkt_object_node::to_tokens() const
{
    std::vector<wkt_token> out;
    append_tokens(out);
    return out;
}

std::string const_wkt_object_node::to_text(bool pretty) const
{
    const std::vector<wkt_token> tokens = to_tokens();
    return pretty ? wkt_formatter().format_tokens(tokens) : wkt_formatter::join_tokens(tokens);
}

bool const_wkt_object_node::operator==(const const_wkt_object_node& other) const
{
    if (!tokens_equal(keyword, other.keyword) || value_count() != other.value_count() || children != other.children)
        return false;
    for (int i = 0; i < value_count(); ++i)
        if (!tokens_equal(value_begin[i], other.value_begin[i]))
            return false;
    const const_wkt_object_node* b = other.first;
    for (const const_wkt_object_node* a = first; a; a = a->next, b = b->next)
        if (!b || *a != *b)
            return false;
    return true;
}

const_wkt_object::const_wkt_object(const std::string& text)
    : scanner({token_white_space, token_open_bracket, token_comma, token_open_quote, token_close_quote}),
      source(std::make_unique<std::string>(text))
{
    // The scan must run on the owned copy, not on the parameter, because the tokens keep a pointer
    // to the string they were cut from.
    tokens = scanner.scan(*source);
    if (scanner.status == scan_open_brackets || scanner.max_depth > max_wkt_depth) {
        tokens.clear();
        return;
    }
    // Reserving one place per keyword keeps the pool from reallocating, which would break the
    // first, last and next pointers already set.
    node_pool.reserve(static_cast<std::size_t>(scanner.keyword_count));
    std::size_t cursor = 0;
    build(*this, cursor);
}

// Fills node from the tokens at cursor and stops on its closing bracket.
// UNIT["m",1,AUTHORITY["EPSG","9001"]] gives eight tokens: UNIT takes 1 and 2 as values, AUTHORITY
// takes 4 and 5, and tokens 6 and 7 are the closing brackets. The values are one contiguous range,
// so they end at the first nested keyword.
void const_wkt_object::build(const_wkt_object_node& node, std::size_t& cursor)
{
    const std::size_t n = tokens.size();
    std::size_t end = cursor;
    while (end < n && tokens[end].kind != token_keyword && tokens[end].kind != token_close_bracket)
        ++end;
    node.value_begin = tokens.data() + cursor;
    node.value_end = tokens.data() + end;
    cursor = end;
    while (cursor < n) {
        const wkt_token& t = tokens[cursor];
        if (t.kind == token_close_bracket)
            return;
        if (t.kind != token_keyword) {
            ++cursor;
            continue;
        }
        if (node_pool.size() == node_pool.capacity())
            return;  // cannot happen: one node per keyword
        const_wkt_object_node child;
        child.keyword = t;
        ++cursor;
        build(child, cursor);
        // The child is stored only after its own subtree is built, so the copy in the pool carries
        // its final values and links. Nested nodes therefore come before their parent in the pool.
        node_pool.push_back(child);
        const_wkt_object_node* stored = &node_pool.back();
        if (node.last)
            node.last->next = stored;
        else
            node.first = stored;
        node.last = stored;
        ++node.children;
        if (cursor >= n)
            return;
        // The recursive call left the cursor on the child's closing bracket; without this step the
        // loop would take it for the end of node.
        ++cursor;
    }
}

// The copied base pointers stay valid because moving the vectors and the unique_ptr hands over
// their buffers without relocating them. The other object is then reset to an empty root, so that
// it does not point into buffers it gave away.
const_wkt_object::const_wkt_object(const_wkt_object&& other) noexcept : const_wkt_object_node(other)
{
    scanner = other.scanner;
    source = std::move(other.source);
    tokens = std::move(other.tokens);
    node_pool = std::move(other.node_pool);
    other.value_begin = other.value_end = nullptr;
    other.first = other.last = nullptr;
    other.children = 0;
}

const_wkt_object& const_wkt_object::operator=(const_wkt_object&& other) noexcept
{
    if (this != &other)
        swap(other);
    return *this;
}

// Pointers and the buffers they point into must change hands together. The sibling link is left
// out, since build never gives a root one.
void const_wkt_object::swap(const_wkt_object& other) noexcept
{
    std::swap(keyword, other.keyword);
    std::swap(value_begin, other.value_begin);
    std::swap(value_end, other.value_end);
    std::swap(children, other.children);
    std::swap(first, other.first);
    std::swap(last, other.last);
    std::swap(scanner, other.scanner);
    std::swap(source, other.source);
    std::swap(tokens, other.tokens);
    std::swap(node_pool, other.node_pool);
}

}  // namespace Zel::geo2::wkt
