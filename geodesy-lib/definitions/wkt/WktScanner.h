#pragma once

// The WKT 1 scanner: cuts a text into tokens that refer into it, checks the bracket structure,
// marks keywords, counts them and measures the nesting depth.

#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace Zel::geo2::wkt {

enum token_class : int {
    token_white_space = 0,
    token_keyword = 1,
    token_open_bracket = 2,
    token_close_bracket = 3,
    token_comma = 4,
    token_open_quote = 5,
    token_close_quote = 6,
    token_quoted_text = 7,
    token_integer = 8,
    token_decimal = 9,
    token_exponent = 10,
    token_identifier = 11,
    token_date_time = 12,
    token_none = 13,
};

// Deeper nesting than this is refused by the trees (no WKT object nests anywhere near it).
inline constexpr int max_wkt_depth = 128;

// A range of a source string with its class; the source must outlive the token.
struct wkt_token {
    const std::string* source = nullptr;
    std::size_t start = 0;
    std::size_t length = 0;
    int kind = token_none;

    std::string_view view() const
    {
        return source ? std::string_view(*source).substr(start, length) : std::string_view();
    }
    std::string text() const { return std::string(view()); }
    bool equals(std::string_view s) const { return view() == s; }
};

enum scan_status : int {
    scan_ok = 0,
    scan_open_brackets = 1,       // brackets left open at the end
    scan_unmatched_close = 2,     // a closing bracket without an open one
    scan_bracket_no_keyword = 3,  // an opening bracket not preceded by an identifier
};

class wkt_scanner {
public:
    explicit wkt_scanner(std::initializer_list<int> skip_classes = {});

    std::vector<wkt_token> scan(const std::string& text);
    std::vector<wkt_token> scan(const std::string& text, int& max_depth_out);

    int status = scan_ok;
    int keyword_count = 0;
    int max_depth = 0;
    bool skip[13] = {};

    // Where the text first went wrong (std::string::npos when it did not): the bracket behind
    // status 2 or 3, the outermost bracket left open for status 1, the opening quote of a
    // quoted text without its closing quote, the first character that fits no class, the
    // bracket that first went deeper than max_wkt_depth.
    std::size_t status_position = std::string::npos;
    std::size_t unterminated_quote = std::string::npos;
    std::size_t first_unclassified = std::string::npos;
    std::size_t too_deep = std::string::npos;
};

// A sentence naming what is wrong with a scanned text and where ("unbalanced brackets: '['
// at position 12 is not closed"), checking the status, unterminated quotes, unclassified
// characters, the depth limit and, over the tokens of a scan that kept commas and quotes
// (skip set {0}), two values that follow each other without a comma ("number followed by
// junk"). Empty when the text is sound.
std::string describe_scan_problem(const wkt_scanner& scanner, const std::vector<wkt_token>& tokens_with_commas);

}  // namespace Zel::geo2::wkt
