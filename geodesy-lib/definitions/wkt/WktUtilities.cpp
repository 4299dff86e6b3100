/*
 * Rewrites names in WKT trees, compacts WKT text, and derives identifiers and fingerprints from
 * it. The three name routines share one recursive walk and change the tree in place, touching a
 * node's first value when it is quoted. tree_fingerprint chains the pieces: it copies the tree,
 * clears the names, writes the compact text and hashes that. add_child_from_text goes the other
 * way, from text through minify_wkt and the parser into a tree. Apart from write_text_file,
 * nothing here reaches outside its arguments.
 */
#include "geodesy-lib/definitions/wkt/WktUtilities.h"

#include "foundation/misc/Md5.h"
#include "platform/FileReplace.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <exception>

namespace Zel::geo2::wkt {

namespace {

// The length test comes first; without it the subtraction would wrap around for a text shorter
// than the suffix.
bool text_ends_with(const std::string& text, const char* suffix)
{
    const std::size_t n = std::strlen(suffix);
    return text.size() >= n && text.compare(text.size() - n, n, suffix) == 0;
}

// Value 0 when it exists and is quoted.
std::string* quoted_name(wkt_object& node)
{
    if (node.values.empty() || node.values[0].kind != wkt_quoted)
        return nullptr;
    return &node.values[0].text;
}

// Visits a node before its children. The visitor may change values, but must not add or remove
// children of a node whose children are being walked.
template <typename Visit>
void walk(wkt_object& node, Visit visit)
{
    visit(node);
    for (wkt_object& child : node.children)
        walk(child, visit);
}

bool is_wkt_space(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

}  // namespace

// AUTHORITY nodes normally keep their own name and code, so a tree still says which definition it
// refers to after its descriptive names are gone. "GEOGCS" and "PROJCS" are matched by the "CS"
// ending.
void clear_names(wkt_object& tree)
{
    walk(tree, [](wkt_object& node) {
        const bool authorised = std::any_of(node.children.begin(), node.children.end(),
                                            [](const wkt_object& c) { return c.keyword == "AUTHORITY"; });
        if (authorised || text_ends_with(node.keyword, "CS") || text_ends_with(node.keyword, "TRANSFORM"))
            if (std::string* name = quoted_name(node))
                name->clear();
    });
}

void names_underscores_to_spaces(wkt_object& tree)
{
    walk(tree, [](wkt_object& node) {
        if (node.keyword == "PARAMETER" || node.keyword == "PARAM_MT" || node.keyword == "TRANSFORM")
            return;
        if (std::string* name = quoted_name(node))
            std::replace(name->begin(), name->end(), '_', ' ');
    });
}

// Not an exact inverse of names_underscores_to_spaces: this one also changes parameter and
// TRANSFORM names, and a name that mixed both characters comes out with underscores throughout.
void names_spaces_to_underscores(wkt_object& tree)
{
    walk(tree, [](wkt_object& node) {
        if (std::string* name = quoted_name(node))
            std::replace(name->begin(), name->end(), ' ', '_');
    });
}

// The parsed root's own keyword is replaced by `keyword`, whatever it was. The tree is changed
// after parsing has succeeded, so refused text leaves it as it was.
void add_child_from_text(wkt_object& tree, const std::string& keyword, const std::string& text)
{
    const std::string compact = minify_wkt(text);
    if (compact.empty())
        return;
    wkt_object node;
    if (!node.parse(compact))
        return;
    node.keyword = keyword;
    tree.add_child(node);
}

// Each kind of quote is literal inside the other, so the apostrophe in "Côte d'Or" does not open a
// quoted part. A doubled quote switches the state off and on again and needs no special case.
// After an unclosed quote all white space is kept.
std::string minify_wkt(const std::string& text)
{
    std::string out;
    out.reserve(text.size());
    bool in_double = false, in_single = false;
    for (const char c : text) {
        // Bytes of multi-byte UTF-8 characters are kept: names such as "Réseau" stay whole.
        if (c == '"' && !in_single)
            in_double = !in_double;
        else if (c == '\'' && !in_double)
            in_single = !in_single;
        else if (!in_double && !in_single && is_wkt_space(c))
            continue;
        out.push_back(c);
    }
    return out;
}

// `run` says the last character was kept, `pending` that a separator is due before the next kept
// one. From "NAD 83","a-b" this makes NAD_83_a_b. Since the separator is written late, there is
// none at the start or end, and several dropped characters in a row give one.
std::string quoted_identifier(const std::string& text)
{
    std::string out;
    bool inside = false, pending = false, run = false;
    for (const char c : text) {
        if (c == '"' || c == '\'') {
            if (inside && run)
                pending = true;
            inside = !inside;
            run = false;
            continue;
        }
        if (!inside)
            continue;
        const unsigned char u = static_cast<unsigned char>(c);
        // The range test comes first so that bytes of multi-byte characters act as separators
        // whatever the locale says: "Réseau" gives R_seau.
        if (u < 0x80 && std::isalnum(u)) {
            if (pending && !out.empty())
                out.push_back('_');
            pending = false;
            out.push_back(c);
            run = true;
        } else {
            if (run)
                pending = true;
            run = false;
        }
    }
    return out;
}

// std::from_chars accepts neither leading white space nor a plus sign, so both are stepped over
// first. Text after the number is ignored: " +12abc" gives 12. A result of 0 can therefore mean
// zero or failure.
int to_int(const std::string& text)
{
    std::size_t i = 0;
    while (i < text.size() && is_wkt_space(text[i]))
        ++i;
    if (i < text.size() && text[i] == '+')
        ++i;
    int value = 0;
    const auto [end, ec] = std::from_chars(text.data() + i, text.data() + text.size(), value);
    (void)end;
    return ec == std::errc() ? value : 0;
}

// Full 64-byte blocks are hashed straight from the text; the remainder goes into `tail` with the
// padding. An empty text has no full block and is hashed from the padding alone.
std::string text_fingerprint(const std::string& text)
{
    crypto::md5_state state = crypto::md5_initial_state;
    const std::uint64_t bits = static_cast<std::uint64_t>(text.size()) * 8u;
    std::size_t offset = 0;
    std::uint8_t block[64];
    while (text.size() - offset >= 64) {
        std::memcpy(block, text.data() + offset, 64);
        state = crypto::md5_block(state, block);
        offset += 64;
    }
    // Padding: 0x80, zeros, then the bit length little-endian in the last eight bytes.
    std::uint8_t tail[128] = {};
    const std::size_t rest = text.size() - offset;
    std::memcpy(tail, text.data() + offset, rest);
    tail[rest] = 0x80;
    // The marker byte and the length need 9 bytes: a remainder of 55 just fits one block (64),
    // while 56 needs 65 bytes and so a second block.
    const std::size_t total = rest + 1 + 8 <= 64 ? 64 : 128;
    for (int i = 0; i < 8; ++i)
        tail[total - 8 + i] = static_cast<std::uint8_t>(bits >> (8 * i));
    for (std::size_t at = 0; at < total; at += 64) {
        std::memcpy(block, tail + at, 64);
        state = crypto::md5_block(state, block);
    }
    static const char digits[] = "0123456789abcdef";
    std::string out;
    out.reserve(32);
    // Each word is written lowest byte first, as MD5 prescribes: 0x67452301 comes out as 01234567.
    for (const std::uint32_t word : state)
        for (int i = 0; i < 4; ++i) {
            const std::uint8_t byte = static_cast<std::uint8_t>(word >> (8 * i));
            out.push_back(digits[byte >> 4]);
            out.push_back(digits[byte & 15]);
        }
    return out;
}

// Trees that differ just in the names clear_names empties get the same fingerprint. The copy is
// needed because clearing works in place.
std::string tree_fingerprint(const wkt_object& tree)
{
    wkt_object copy(tree);
    clear_names(copy);
    return text_fingerprint(copy.to_text(false));
}

// FileException is turned into a false result; other exceptions, such as std::bad_alloc, pass
// through to the caller.
bool write_text_file(const std::string& text, const std::string& path, std::string* error)
{
    try {
        ReplaceFileContent(path, text);
        return true;
    } catch (const FileException& e) {
        if (error)
            *error = e.what();
        return false;
    }
}

}  // namespace Zel::geo2::wkt
