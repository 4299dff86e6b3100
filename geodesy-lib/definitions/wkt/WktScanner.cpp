/*
 * Cuts WKT text into classified tokens in one pass and afterwards explains in words what was wrong
 * with it. scan picks a branch by the first character of each token and sends every piece through
 * one local handler, which tracks bracket depth, drops skipped classes and promotes identifiers to
 * keywords. Problems do not stop the scan: they are noted in the scanner's public fields, which
 * the next scan resets. describe_scan_problem therefore has to be called with the same scanner
 * before it is used again, together with the tokens of that scan.
 */
#include "geodesy-lib/definitions/wkt/WktScanner.h"

namespace Zel::geo2::wkt {

namespace {

// Spelled out by hand, as are the next two tests, so the result does not depend on the C locale
// and bytes above 127 match none of them.
bool is_space(unsigned char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }
bool is_digit(unsigned char c) { return c >= '0' && c <= '9'; }
bool is_letter(unsigned char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
// A character that starts a token of its own class (everything but unclassified text).
bool starts_token(unsigned char c)
{
    return is_space(c) || c == '"' || c == '[' || c == ']' || c == '(' || c == ')' || c == ',' || is_digit(c) ||
           c == '+' || c == '-' || is_letter(c) || c == '_';
}

// Returns the position after the number that starts at `i` and sets its class. The first
// character, a digit or a sign, is accepted by the caller. The class moves on as characters
// arrive: "1.5e-3" goes from integer to decimal to exponent. The text is not validated beyond
// that.
std::size_t number_end(const std::string& text, std::size_t i, int& kind)
{
    const std::size_t n = text.size();
    std::size_t j = i + 1;
    kind = token_integer;
    while (j < n) {
        const unsigned char c = static_cast<unsigned char>(text[j]);
        if (kind == token_integer) {
            if (is_digit(c)) {
            } else if (c == '-' && j - i == 4) {
                kind = token_date_time;
            } else if (c == '.') {
                kind = token_decimal;
            } else if (c == 'e' || c == 'E') {
                kind = token_exponent;
            } else {
                break;
            }
        } else if (kind == token_decimal) {
            if (c == 'e' || c == 'E')
                kind = token_exponent;
            else if (!is_digit(c))
                break;
        } else if (kind == token_exponent) {
            if (!is_digit(c) && c != '-' && c != '+')
                break;
        } else {  // date-time
            if (!is_digit(c) && c != '+' && c != '-' && c != '.' && c != ':' && c != 'T' && c != 'Z')
                break;
        }
        ++j;
    }
    return j;
}

std::string position_text(std::size_t p) { return "position " + std::to_string(p); }

}  // namespace

// `skip` has 13 entries for the classes 0 to 12, so values outside that range are ignored instead
// of being written past the array. token_none is 13 and cannot be skipped.
wkt_scanner::wkt_scanner(std::initializer_list<int> skip_classes)
{
    for (const int c : skip_classes)
        if (c >= 0 && c < token_none)
            skip[c] = true;
}

std::vector<wkt_token> wkt_scanner::scan(const std::string& text, int& max_depth_out)
{
    std::vector<wkt_token> tokens = scan(text);
    max_depth_out = max_depth;
    return tokens;
}

// Tokens point at `text` itself, so pass a string that outlives them, not a temporary.
std::vector<wkt_token> wkt_scanner::scan(const std::string& text)
{
    // Everything a previous scan left is reset first, which lets one scanner be used for several
    // texts. The skip set stays.
    status = scan_ok;
    keyword_count = 0;
    max_depth = 0;
    status_position = unterminated_quote = first_unclassified = too_deep = std::string::npos;

    std::vector<wkt_token> tokens;
    std::vector<std::size_t> open_brackets;
    int depth = 0;

    // Every token passes through here in text order. The bracket bookkeeping comes before the skip
    // test, so depth and status are right even when brackets are not kept. `depth` equals the size
    // of `open_brackets` at all times.
    auto handle = [&](std::size_t start, std::size_t length, int kind) {
        if (kind == token_open_bracket) {
            ++depth;
            open_brackets.push_back(start);
            if (depth > max_depth)
                max_depth = depth;
            // Just the first bracket beyond the limit is remembered; the scan itself goes on.
            if (depth > max_wkt_depth && too_deep == std::string::npos)
                too_deep = start;
        } else if (kind == token_close_bracket) {
            if (depth > 0) {
                --depth;
                open_brackets.pop_back();
            } else {
                // Depth stays at 0 here, so a stray closing bracket does not cancel a later
                // opening one. A later problem overwrites this status and position.
                status = scan_unmatched_close;
                status_position = start;
            }
        }
        // token_none has to be tested first, since 13 would index past the end of `skip`.
        const bool appended = kind == token_none || !skip[kind];
        if (appended)
            tokens.push_back(wkt_token{&text, start, length, kind});
        if (kind != token_open_bracket)
            return;
        // The identifier before the bracket is its keyword; white space between them is passed over.
        std::size_t last = tokens.size() - (appended ? 1 : 0);
        while (last > 0 && tokens[last - 1].kind == token_white_space)
            --last;
        if (last > 0 && tokens[last - 1].kind == token_identifier) {
            tokens[last - 1].kind = token_keyword;
            ++keyword_count;
        } else {
            status = scan_bracket_no_keyword;
            status_position = start;
        }
    };

    const std::size_t n = text.size();
    std::size_t i = 0;
    while (i < n) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (is_space(c)) {
            std::size_t j = i + 1;
            while (j < n && is_space(static_cast<unsigned char>(text[j])))
                ++j;
            handle(i, j - i, token_white_space);
            i = j;
            continue;
        }
        switch (c) {
        // Produces an opening quote, the text and a closing quote. The text token comes even for
        // "" and then has length 0.
        case '"': {
            handle(i, 1, token_open_quote);
            const std::size_t s = i + 1;
            std::size_t j = s;
            bool closed = false;
            while (j < n) {
                if (text[j] == '"') {
                    // A doubled quote stands for a quote inside the text. In "a""b" the scan jumps
                    // over the pair, and the token holds a""b with both quotes still in it;
                    // undoubling is left to the reader of the token.
                    if (j + 1 < n && text[j + 1] == '"') {
                        j += 2;
                        continue;
                    }
                    closed = true;
                    break;
                }
                ++j;
            }
            if (j > n)
                j = n;
            handle(s, j - s, token_quoted_text);
            if (closed) {
                handle(j, 1, token_close_quote);
                i = j + 1;
            } else {
                // Without a closing quote the text token takes all that remains, brackets and
                // commas included, and the scan ends.
                if (unterminated_quote == std::string::npos)
                    unterminated_quote = i;
                i = n;
            }
            continue;
        }
        case '[':
        case '(':
            handle(i, 1, token_open_bracket);
            ++i;
            continue;
        case ']':
        case ')':
            handle(i, 1, token_close_bracket);
            ++i;
            continue;
        case ',':
            handle(i, 1, token_comma);
            ++i;
            continue;
        default: break;
        }
        if (is_digit(c) || c == '+' || c == '-') {
            int kind = token_integer;
            const std::size_t j = number_end(text, i, kind);
            handle(i, j - i, kind);
            i = j;
        } else if (is_letter(c) || c == '_') {
            std::size_t j = i + 1;
            while (j < n && (is_letter(static_cast<unsigned char>(text[j])) ||
                             is_digit(static_cast<unsigned char>(text[j])) || text[j] == '_'))
                ++j;
            handle(i, j - i, token_identifier);
            i = j;
        } else {
            // Recorded in both cases below, so text folded into white space is still reported by
            // describe_scan_problem.
            if (first_unclassified == std::string::npos)
                first_unclassified = i;
            std::size_t j = i + 1;
            while (j < n && !starts_token(static_cast<unsigned char>(text[j])))
                ++j;
            if (j < n && is_space(static_cast<unsigned char>(text[j]))) {
                // Unclassified characters followed by white space become part of the white space.
                while (j < n && is_space(static_cast<unsigned char>(text[j])))
                    ++j;
                handle(i, j - i, token_white_space);
            } else {
                handle(i, j - i, token_none);
            }
            i = j;
        }
    }
    // This overrides an earlier status, because an unclosed bracket is found last. `open_brackets`
    // cannot be empty when depth is not 0, so front() is valid and gives the outermost one.
    if (depth != 0) {
        status = scan_open_brackets;
        status_position = open_brackets.front();
    }
    return tokens;
}

// Reports one problem, the first in a fixed order. Unterminated quotes come before the bracket
// status because such a quote swallows the closing brackets after it, and the unclosed bracket
// would be a mere consequence.
std::string describe_scan_problem(const wkt_scanner& scanner, const std::vector<wkt_token>& tokens)
{
    if (scanner.unterminated_quote != std::string::npos)
        return "unterminated quoted text: the quote at " + position_text(scanner.unterminated_quote) + " is not closed";
    if (scanner.too_deep != std::string::npos)
        return "nesting deeper than " + std::to_string(max_wkt_depth) + " levels at " + position_text(scanner.too_deep);
    switch (scanner.status) {
    case scan_open_brackets:
        return "unbalanced brackets: the bracket at " + position_text(scanner.status_position) + " is not closed";
    case scan_unmatched_close:
        return "unbalanced brackets: the closing bracket at " + position_text(scanner.status_position) +
               " has no opening bracket";
    case scan_bracket_no_keyword:
        return "the opening bracket at " + position_text(scanner.status_position) + " follows no keyword";
    default: break;
    }
    if (scanner.first_unclassified != std::string::npos)
        return "unexpected character at " + position_text(scanner.first_unclassified);
    // Two values (or objects) in a row without a comma between them.
    const wkt_token* previous = nullptr;
    for (const wkt_token& t : tokens) {
        if (t.kind == token_white_space)
            continue;
        // The range from token_integer to token_date_time also takes in token_identifier (11), so
        // bare words count as values here and below. The numbering of token_class must keep these
        // classes together.
        const bool starts_value = t.kind == token_keyword || t.kind == token_open_quote ||
                                  (t.kind >= token_integer && t.kind <= token_date_time);
        if (starts_value && previous) {
            const int p = previous->kind;
            const bool ends_value =
                p == token_close_quote || p == token_close_bracket || (p >= token_integer && p <= token_date_time);
            if (ends_value) {
                // Compared by position, so it works although white space tokens may have been
                // skipped. "12abc" touches and gives "number followed by junk at position 0"; "12
                // 13" does not and gives "missing comma before position 3".
                const bool glued = previous->start + previous->length == t.start;
                if (glued && p >= token_integer && p <= token_exponent)
                    return "number followed by junk at " + position_text(previous->start);
                return "missing comma before " + position_text(t.start);
            }
        }
        previous = &t;
    }
    return std::string();
}

}  // namespace Zel::geo2::wkt
