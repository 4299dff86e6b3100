/*
 * Holds WKT as a tree in which each node has a keyword, a list of values and child nodes, and
 * offers building, editing, searching, comparing and writing. Text is scanned into tokens, and a
 * recursive builder turns these into children of an object that itself has no keyword, so one text
 * may hold several top-level objects. Writing goes the other way, from tree to tokens to text.
 * Nodes are stored by value in vectors, so adding or removing children can invalidate pointers and
 * references obtained earlier.
 */
#include "geodesy-lib/definitions/wkt/WktObject.h"

#include "geodesy-lib/definitions/TextHelpers.h"
#include "geodesy-lib/definitions/wkt/WktFormatter.h"
#include "geodesy-lib/definitions/wkt/WktNumber.h"
#include "geodesy-lib/operations/GeoErrors.h"

#include <cmath>

namespace Zel::geo2::wkt {

namespace {

// Punctuation tokens point into these strings, here with the square pair at offsets 2 and 3, so
// the strings must outlive the tokens.
const std::string wkt_brackets = "()[]";
const std::string wkt_comma_quote = ",\"";
const std::string empty_text;

wkt_token open_bracket_token() { return {&wkt_brackets, 2, 1, token_open_bracket}; }
wkt_token close_bracket_token() { return {&wkt_brackets, 3, 1, token_close_bracket}; }
wkt_token comma_token() { return {&wkt_comma_quote, 0, 1, token_comma}; }
wkt_token quote_token(int kind) { return {&wkt_comma_quote, 1, 1, kind}; }

bool ends_with(const std::string& text, const char* suffix)
{
    const std::string_view s(suffix);
    return text.size() >= s.size() && std::string_view(text).substr(text.size() - s.size()) == s;
}

// Fills a node from the tokens after its keyword and shares the position i with its callers. It
// returns true once it has consumed the node's closing bracket and false when the tokens run out
// first. UNIT["m",1] gives the node a quoted value m and an unquoted value 1.
bool build_object(wkt_object& node, const std::vector<wkt_token>& tokens, std::size_t& i)
{
    while (i < tokens.size()) {
        const wkt_token& t = tokens[i];
        switch (t.kind) {
        case token_keyword: {
            // The reference stays valid during the recursion because that adds to the child's own
            // list, not to this one.
            wkt_object& child = node.children.emplace_back();
            child.keyword = t.text();
            ++i;
            if (!build_object(child, tokens, i))
                return false;
            break;
        }
        case token_close_bracket: ++i; return true;
        case token_quoted_text:
            node.add_quoted(t.text());
            ++i;
            break;
        case token_integer:
        case token_decimal:
        case token_exponent:
        case token_identifier:
            node.add_unquoted(t.text());
            ++i;
            break;
        // The opening bracket and any remaining punctuation carry no content and are stepped over.
        default: ++i; break;
        }
    }
    return false;
}

}  // namespace

// Text that cannot be parsed gives an empty object rather than an exception; clear() discards what
// was built before the failure.
wkt_object::wkt_object(const std::string& text)
{
    if (!parse(text))
        clear();
}

wkt_object& wkt_object::operator=(const wkt_object& other)
{
    if (this != &other) {
        // A copy first: `other` may live inside this tree.
        wkt_object copy(other);
        *this = std::move(copy);
    }
    return *this;
}

// The strict counterpart of the text constructor: scan problems, an unclosed object or the absence
// of an object throw geo_error. The result is a container whose children are the objects of the
// text.
wkt_object wkt_object::read(const std::string& text)
{
    wkt_scanner scanner({token_white_space});
    std::vector<wkt_token> tokens = scanner.scan(text);
    const std::string problem = describe_scan_problem(scanner, tokens);
    if (!problem.empty())
        throw geo_error("geo2::error: malformed WKT: " + problem);
    // The scan check above sees the commas and quotes; the tree needs just keywords, values and
    // brackets.
    std::erase_if(tokens, [](const wkt_token& t) {
        return t.kind == token_comma || t.kind == token_open_quote || t.kind == token_close_quote;
    });
    wkt_object result;
    if (!result.build(tokens))
        throw geo_error("geo2::error: malformed WKT: an object is not closed");
    // Text without a keyword, a lone number for instance, builds without failure and is caught
    // here.
    if (result.children.empty())
        throw geo_error("geo2::error: malformed WKT: no object in the text");
    return result;
}

void wkt_object::clear()
{
    keyword.clear();
    values.clear();
    children.clear();
}

// An empty unquoted text would leave nothing between two commas, so it is dropped; add_quoted
// keeps an empty text because its quotes still mark a value.
void wkt_object::add_unquoted(const std::string& text)
{
    if (!text.empty())
        values.push_back(wkt_value{wkt_unquoted, text});
}

void wkt_object::add_quoted(const std::string& text) { values.push_back(wkt_value{wkt_quoted, text}); }

void wkt_object::add_number(double x) { values.push_back(wkt_value{wkt_unquoted, text::fixed(x, 15)}); }

// The pointer must give access to three doubles.
void wkt_object::add_numbers3(const double* xyz)
{
    for (int i = 0; i < 3; ++i)
        add_number(xyz[i]);
}

// Replaces an existing quoted value only; a bad index or an unquoted value returns false and
// changes nothing.
bool wkt_object::set_quoted_value(int index, const std::string& text)
{
    if (index < 0 || index >= value_count() || values[static_cast<std::size_t>(index)].kind != wkt_quoted)
        return false;
    values[static_cast<std::size_t>(index)].text = text;
    return true;
}

// A bad index or a quoted value is ignored without notice. The text follows the balanced precision
// policy, unlike the 15 decimals requested in add_number.
void wkt_object::set_number(int index, double x)
{
    if (index < 0 || index >= value_count() || values[static_cast<std::size_t>(index)].kind != wkt_unquoted)
        return;
    values[static_cast<std::size_t>(index)].text = number_text(x);
}

// Returns the node as stored in this tree, or the last one added when a container is unpacked. A
// container with A and an inner container of B and C adds A, B and C and returns C. The pointer
// holds until the child list next changes.
wkt_object* wkt_object::add_child(const wkt_object& node)
{
    if (!node.keyword.empty() || !node.values.empty() || node.children.empty()) {
        children.push_back(node);
        return &children.back();
    }
    // A container: its children are added, so nested containers are flattened. A copy keeps
    // them when the container is part of this tree.
    const std::vector<wkt_object> added = node.children;
    wkt_object* last = nullptr;
    for (const wkt_object& c : added)
        last = add_child(c);
    return last;
}

// Finds the child by address, not by content, searching the whole tree below this node. After a
// removal the pointer passed in no longer refers to that node.
bool wkt_object::remove_child(const wkt_object* child)
{
    if (!child)
        return false;
    for (std::size_t i = 0; i < children.size(); ++i) {
        if (&children[i] == child) {
            children.erase(children.begin() + static_cast<std::ptrdiff_t>(i));
            return true;
        }
        if (children[i].remove_child(child))
            return true;
    }
    return false;
}

void wkt_object::remove_child_at(int index)
{
    if (index >= 0 && index < child_count())
        children.erase(children.begin() + index);
}

// Removes matching nodes at every level below this one, together with their subtrees; this node's
// own keyword is not tested.
bool wkt_object::remove_all(const std::string& key)
{
    bool removed = false;
    for (std::size_t i = 0; i < children.size();) {
        if (children[i].keyword == key) {
            // The next sibling moves into position i, so i advances only when nothing was erased.
            children.erase(children.begin() + static_cast<std::ptrdiff_t>(i));
            removed = true;
        } else {
            // The recursive call stands first because || would skip it once something had been
            // removed.
            removed = children[i].remove_all(key) || removed;
            ++i;
        }
    }
    return removed;
}

bool wkt_object::remove_all_with_value(const std::string& key, const std::string& text)
{
    bool removed = false;
    for (std::size_t i = 0; i < children.size();) {
        // The text may match a value in any position, quoted or not.
        if (children[i].keyword == key && children[i].has_value(text)) {
            children.erase(children.begin() + static_cast<std::ptrdiff_t>(i));
            removed = true;
        } else {
            removed = children[i].remove_all_with_value(key, text) || removed;
            ++i;
        }
    }
    return removed;
}

bool wkt_object::remove_all_bare(const std::string& key)
{
    bool removed = false;
    for (std::size_t i = 0; i < children.size();) {
        const wkt_object& c = children[i];
        // Bare means no children and a single quoted value: UNIT["metre"] is removed, while
        // UNIT["metre",1] stays.
        if (c.keyword == key && c.children.empty() && c.values.size() == 1 && c.values[0].kind == wkt_quoted) {
            children.erase(children.begin() + static_cast<std::ptrdiff_t>(i));
            removed = true;
        } else {
            removed = children[i].remove_all_bare(key) || removed;
            ++i;
        }
    }
    return removed;
}

// Covers this node and everything below it, but changes only a quoted first value that equals the
// old name.
void wkt_object::rename(const std::string& key, const std::string& old_name, const std::string& new_name)
{
    if (keyword == key && !values.empty() && values[0].kind == wkt_quoted && values[0].text == old_name)
        values[0].text = new_name;
    for (wkt_object& c : children)
        c.rename(key, old_name, new_name);
}

// The first value counts as the name whether quoted or not. Without values the reference goes to a
// shared empty string, so it does not dangle.
const std::string& wkt_object::name() const { return values.empty() ? empty_text : values[0].text; }

const wkt_object* wkt_object::child_at(int index) const
{
    return index >= 0 && index < child_count() ? &children[static_cast<std::size_t>(index)] : nullptr;
}

wkt_object* wkt_object::child_at(int index)
{
    return index >= 0 && index < child_count() ? &children[static_cast<std::size_t>(index)] : nullptr;
}

// Includes this node itself, whereas collect() starts with the children.
int wkt_object::count(const std::string& key) const
{
    int n = keyword == key ? 1 : 0;
    for (const wkt_object& c : children)
        n += c.count(key);
    return n;
}

// Appends copies to out without clearing it, parents before their descendants. A match inside
// another match appears twice: within the outer copy and as an entry of its own.
void wkt_object::collect(const std::string& key, std::vector<wkt_object>& out) const
{
    for (const wkt_object& c : children) {
        if (c.keyword == key)
            out.push_back(c);
        c.collect(key, out);
    }
}

void wkt_object::collect_with_value(const std::string& key, const std::string& text, std::vector<wkt_object>& out) const
{
    for (const wkt_object& c : children) {
        if (c.keyword == key && c.has_value(text))
            out.push_back(c);
        c.collect_with_value(key, text, out);
    }
}

bool wkt_object::operator==(const wkt_object& other) const
{
    return keyword == other.keyword && values.size() == other.values.size() &&
           std::equal(values.begin(), values.end(), other.values.begin()) && children == other.children;
}

// Looser than ==: children are looked up in any order and numbers may differ slightly, but
// keywords and the counts of values and children must agree.
bool wkt_object::is_equivalent(const wkt_object& other, bool names_matter) const
{
    if (keyword != other.keyword || values.size() != other.values.size() || children.size() != other.children.size())
        return false;
    std::size_t first = 0;
    // The first value of such nodes is their name, so the comparison starts after it. The suffix
    // test covers GEOGCS, VERT_CS and VERT_DATUM alike.
    if (!names_matter && (ends_with(keyword, "CS") || ends_with(keyword, "DATUM") || ends_with(keyword, "SPHEROID") ||
                          ends_with(keyword, "TRANSFORM")))
        first = 1;
    for (std::size_t i = first; i < values.size(); ++i) {
        const wkt_value& a = values[i];
        const wkt_value& b = other.values[i];
        if (a.kind != b.kind)
            return false;
        if (a.kind == wkt_unquoted) {
            // The tolerance is absolute: 298.257223563 and 298.2572236 differ by about 4e-8 and
            // count as equal. The negated form makes a NaN count as different.
            if (!(std::fabs(leading_double(a.text) - leading_double(b.text)) < 1e-6))
                return false;
        } else if (a.text != b.text) {
            return false;
        }
    }
    for (const wkt_object& c : children) {
        bool matched = false;
        for (const wkt_object& d : other.children)
            if (c.is_equivalent(d, names_matter)) {
                matched = true;
                break;
            }
        if (!matched)
            return false;
    }
    return true;
}

// Adds to the existing children, and may leave some behind when it returns false.
bool wkt_object::parse(const std::string& text)
{
    wkt_scanner scanner({token_white_space, token_comma, token_open_quote, token_close_quote});
    const std::vector<wkt_token> tokens = scanner.scan(text);
    // The depth limit is checked before build() because building recurses once per nesting level.
    if (scanner.status == scan_open_brackets || scanner.max_depth > max_wkt_depth)
        return false;
    return build(tokens);
}

// Tokens before or between top-level objects that are not keywords are skipped.
bool wkt_object::build(const std::vector<wkt_token>& tokens)
{
    std::size_t i = 0;
    while (i < tokens.size()) {
        if (tokens[i].kind != token_keyword) {
            ++i;
            continue;
        }
        wkt_object& child = children.emplace_back();
        child.keyword = tokens[i].text();
        ++i;
        if (!build_object(child, tokens, i))
            return false;
    }
    return true;
}

// The tokens point into the keyword and value strings of this tree, so the tree must stay
// unchanged until they have been joined. A container writes just its children, separated by
// commas; other nodes without a keyword write nothing.
void wkt_object::to_tokens(std::vector<wkt_token>& out) const
{
    if (keyword.empty()) {
        if (values.empty() && !children.empty()) {
            for (const wkt_object& c : children) {
                c.to_tokens(out);
                out.push_back(comma_token());
            }
            // Removes the comma after the last child; the branch requires a child, so there is one
            // to remove.
            out.pop_back();
        }
        return;
    }
    out.push_back(wkt_token{&keyword, 0, keyword.size(), token_keyword});
    out.push_back(open_bracket_token());
    for (const wkt_value& v : values) {
        if (v.kind == wkt_unquoted) {
            // All unquoted values are marked as integers, whatever they hold; the formatter lays
            // out the unquoted kinds alike.
            out.push_back(wkt_token{&v.text, 0, v.text.size(), token_integer});
        } else {
            out.push_back(quote_token(token_open_quote));
            out.push_back(wkt_token{&v.text, 0, v.text.size(), token_quoted_text});
            out.push_back(quote_token(token_close_quote));
        }
        out.push_back(comma_token());
    }
    for (const wkt_object& c : children) {
        c.to_tokens(out);
        out.push_back(comma_token());
    }
    // A node without values or children ends in its opening bracket here and keeps it, giving
    // KEY[].
    if (out.back().kind == token_comma)
        out.pop_back();
    out.push_back(close_bracket_token());
}

std::string wkt_object::to_text(bool pretty) const
{
    std::vector<wkt_token> tokens;
    to_tokens(tokens);
    // The formatter is used without initialize(), so no keyword is inline and nodes such as
    // AUTHORITY get lines of their own.
    return pretty ? wkt_formatter().format_tokens(tokens) : wkt_formatter::join_tokens(tokens);
}

std::string wkt_object::get_name() const { return name(); }

// Tests whether the text, after leading white space, starts with this keyword, so "UNIT[" and
// "UNITS" both match UNIT. A node without a keyword matches blank text alone.
bool wkt_object::is_keyword(const std::string& text) const
{
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r')))
        ++i;
    const std::string_view stripped = std::string_view(text).substr(i);
    if (keyword.empty())
        return stripped.empty();
    return stripped.substr(0, keyword.size()) == keyword;
}

bool wkt_object::is_container() const { return keyword.empty() && values.empty() && !children.empty(); }

bool wkt_object::has_value(const std::string& text) const
{
    for (const wkt_value& v : values)
        if (v.text == text)
            return true;
    return false;
}

// A result of 0 can mean a missing value, text without a number or a real zero.
int wkt_object::get_int(int index) const
{
    return index >= 0 && index < value_count() ? leading_int(values[static_cast<std::size_t>(index)].text) : 0;
}

double wkt_object::get_double(int index) const
{
    return index >= 0 && index < value_count() ? leading_double(values[static_cast<std::size_t>(index)].text) : 0.0;
}

std::string wkt_object::get_string(int index) const
{
    return index >= 0 && index < value_count() ? values[static_cast<std::size_t>(index)].text : std::string();
}

// Null when there are no children.
const const_wkt_object_interface* wkt_object::first_child() const
{
    return children.empty() ? nullptr : &children.front();
}

// Depth first, starting with this node, so a match deep in an earlier child wins over a later
// direct child. find_child() looks at direct children only.
const wkt_object* wkt_object::find(const std::string& key) const
{
    if (keyword == key)
        return this;
    for (const wkt_object& c : children)
        if (const wkt_object* hit = c.find(key))
            return hit;
    return nullptr;
}

// The name is the first value; a node without values matches an empty wanted name.
const wkt_object* wkt_object::find_named(const std::string& key, const std::string& wanted) const
{
    if (keyword == key && name() == wanted)
        return this;
    for (const wkt_object& c : children)
        if (const wkt_object* hit = c.find_named(key, wanted))
            return hit;
    return nullptr;
}

const wkt_object* wkt_object::find_child(const std::string& key) const
{
    for (const wkt_object& c : children)
        if (c.keyword == key)
            return &c;
    return nullptr;
}

// Unlike find_named(), this accepts the text in any value position and does not descend.
const wkt_object* wkt_object::find_child_with_value(const std::string& key, const std::string& text) const
{
    for (const wkt_object& c : children)
        if (c.keyword == key && c.has_value(text))
            return &c;
    return nullptr;
}

}  // namespace Zel::geo2::wkt
