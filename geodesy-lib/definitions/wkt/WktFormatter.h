#pragma once

// Lays WKT tokens out for people: one keyword per line, indented by its bracket depth, values
// kept on the keyword's line; nodes of the inline keywords stay whole on one line. Also the
// compact form of a text (its tokens without white space).

#include "geodesy-lib/definitions/wkt/WktScanner.h"

#include <string>
#include <vector>

namespace Zel::geo2::wkt {

class wkt_formatter {
public:
    // Layout settings; the defaults are those every caller uses.
    bool line_breaks = true;
    char indent_character = ' ';
    int indent_width = 4;
    bool space_before_comma = false;
    bool space_after_comma = false;
    bool break_before_open_bracket = false;
    bool break_before_close_bracket = false;
    bool values_inline = true;
    // 0 keeps the brackets as read, 1 writes [ ], 2 writes ( ).
    int bracket_style = 0;
    // Lower case; empty until initialize() or set_inline_keywords().
    std::vector<std::string> inline_keywords;

    // AUTHORITY, PRIMEM, PARAMETER, PROJECTION_NAME, PROJECTION, SPHEROID, UNIT and VERT_DATUM.
    void initialize();
    void set_inline_keywords(const std::vector<std::string>& keywords);

    // Malformed text is laid out token by token, never refused.
    std::string format(const std::string& text) const;
    std::string format_tokens(const std::vector<wkt_token>& tokens) const;

    // The text's tokens without white space, joined.
    static std::string compact(const std::string& text);
    static std::string join_tokens(const std::vector<wkt_token>& tokens);
};

}  // namespace Zel::geo2::wkt
