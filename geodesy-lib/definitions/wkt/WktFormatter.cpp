/*
 * Turns a token sequence into a second one with line breaks, indentation and mapped brackets
 * inserted, then joins it into text. Tokens are slices that point into strings owned elsewhere, so
 * the inserted ones point into constants or into an indentation string that lives until the join.
 * Scanning drops the existing white space first, so earlier layout has no influence. Inline
 * keywords have to be set before formatting if their nodes are to stay on one line.
 */
#include "geodesy-lib/definitions/wkt/WktFormatter.h"

#include "geodesy-lib/definitions/TextHelpers.h"

#include <algorithm>

namespace Zel::geo2::wkt {

namespace {

// Inserted tokens point into these strings by offset: a newline at 0 and a space at 1, then the
// square and the round pair. They need static storage because the tokens outlive the helpers that
// make them.
const std::string layout_text = "\n ";
const std::string bracket_text = "[]()";

wkt_token layout(std::size_t start) { return wkt_token{&layout_text, start, 1, token_white_space}; }

wkt_token mapped_bracket(const wkt_token& t, int style, bool open)
{
    if (style == 1)
        return wkt_token{&bracket_text, open ? 0u : 1u, 1, t.kind};
    if (style == 2)
        return wkt_token{&bracket_text, open ? 2u : 3u, 1, t.kind};
    return t;
}

}  // namespace

void wkt_formatter::initialize()
{
    set_inline_keywords(
        {"AUTHORITY", "PRIMEM", "PARAMETER", "PROJECTION_NAME", "PROJECTION", "SPHEROID", "UNIT", "VERT_DATUM"});
}

void wkt_formatter::set_inline_keywords(const std::vector<std::string>& keywords)
{
    inline_keywords.clear();
    // Stored in lower case because format_tokens lowers the scanned keyword before comparing.
    for (const std::string& k : keywords)
        inline_keywords.push_back(text::lower_ascii(k));
}

std::string wkt_formatter::format(const std::string& text) const
{
    wkt_scanner scanner({token_white_space});
    return format_tokens(scanner.scan(text));
}

// Two counters steer the layout: depth counts brackets outside inline nodes, and inline_depth is
// -1 outside such a node, 0 between its keyword and bracket, and positive inside. With default
// settings and SPHEROID inline, GEOGCS["x",DATUM["d",SPHEROID["s",1,2]]] puts DATUM on a new line
// after 4 spaces and SPHEROID after 8, with its values beside it.
std::string wkt_formatter::format_tokens(const std::vector<wkt_token>& tokens) const
{
    std::size_t opening = 0;
    for (const wkt_token& t : tokens)
        if (t.kind == token_open_bracket)
            ++opening;
    const std::size_t width = indent_width > 0 ? static_cast<std::size_t>(indent_width) : 0;
    // Long enough for the case where every opening bracket nests in the one before, so indent()
    // can slice any depth from it.
    const std::string indentation(opening * width, indent_character);

    std::vector<wkt_token> out;
    out.reserve(tokens.size() * 2);
    int depth = 0;
    int inline_depth = -1;
    const auto indent = [&] {
        const std::size_t n = std::min(static_cast<std::size_t>(depth) * width, indentation.size());
        if (n > 0)
            out.push_back(wkt_token{&indentation, 0, n, token_white_space});
    };
    const auto line_break = [&] { out.push_back(layout(0)); };
    const auto space = [&] { out.push_back(layout(1)); };

    for (const wkt_token& t : tokens) {
        switch (t.kind) {
        case token_white_space: break;
        case token_keyword: {
            // The break belongs to the next keyword rather than to the comma, which keeps plain
            // values on their keyword's line. The first keyword gets none, so the text does not
            // start with an empty line.
            if (line_breaks && values_inline && inline_depth < 0 && !out.empty())
                line_break();
            if (!inline_keywords.empty() && inline_depth < 0 &&
                std::find(inline_keywords.begin(), inline_keywords.end(), text::lower_ascii(t.text())) !=
                    inline_keywords.end())
                inline_depth = 0;
            // At 0 the inline keyword itself is being written; it still starts a line and needs
            // its indentation.
            if (line_breaks && inline_depth <= 0)
                indent();
            out.push_back(t);
            break;
        }
        case token_open_bracket: {
            if (break_before_open_bracket && inline_depth < 0) {
                line_break();
                indent();
            }
            out.push_back(mapped_bracket(t, bracket_style, true));
            if (inline_depth < 0)
                ++depth;
            else
                ++inline_depth;
            if (line_breaks && inline_depth < 0 && !values_inline)
                line_break();
            break;
        }
        case token_close_bracket: {
            // Surplus closing brackets leave depth at 0; a negative depth would become a huge size
            // in indent().
            if (inline_depth > 0)
                --inline_depth;
            else if (depth > 0)
                --depth;
            if (break_before_close_bracket && inline_depth < 0) {
                line_break();
                indent();
            } else {
                // Layout already inserted between two closing brackets is taken back so that they
                // stand together.
                std::size_t end = out.size();
                while (end > 0 && out[end - 1].kind == token_white_space)
                    --end;
                if (end < out.size() && end > 0 && out[end - 1].kind == token_close_bracket)
                    out.resize(end);
            }
            out.push_back(mapped_bracket(t, bracket_style, false));
            // The inline node's own bracket has just closed, so normal layout resumes.
            if (inline_depth == 0)
                inline_depth = -1;
            break;
        }
        case token_comma: {
            if (space_before_comma)
                space();
            out.push_back(t);
            if (!line_breaks || inline_depth > 0 || values_inline) {
                if (space_after_comma)
                    space();
            } else {
                line_break();
            }
            break;
        }
        case token_quoted_text:
        case token_close_quote: out.push_back(t); break;
        default:
            // An opening quote lands here and takes the indentation for the whole quoted value;
            // its text and closing quote are appended bare above.
            if (!values_inline && line_breaks && inline_depth < 0)
                indent();
            out.push_back(t);
            break;
        }
    }
    return join_tokens(out);
}

std::string wkt_formatter::compact(const std::string& text)
{
    wkt_scanner scanner({token_white_space});
    return join_tokens(scanner.scan(text));
}

std::string wkt_formatter::join_tokens(const std::vector<wkt_token>& tokens)
{
    std::size_t size = 0;
    for (const wkt_token& t : tokens)
        size += t.length;
    std::string text;
    text.reserve(size);
    for (const wkt_token& t : tokens)
        text += t.view();
    return text;
}

}  // namespace Zel::geo2::wkt
