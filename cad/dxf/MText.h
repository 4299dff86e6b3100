#pragma once
// Multi-line text as single lines: the formatting codes removed, the paragraphs split at \P,
// the lines placed by the attachment point and turned by the rotation. Widths are estimated
// (0.6 of the height per character), so centred and right-aligned lines are approximate.
#include "cad/dxf/Document.h"

#include <string>
#include <vector>

namespace Zel::cad::dxf {

struct text_line {
    std::string text;
    point position;  // start of the base line
};

// The plain text of a multi-line text: formatting codes and braces removed, \P as a line end.
std::vector<std::string> mtext_lines(std::string_view text);

// The lines of a multi-line text at `insert` with the text height, the line-spacing factor,
// the attachment point (1-9: top, middle, bottom rows of left, centre, right) and the
// rotation in radians; a line steps 5/3 of the height times the factor. Empty lines give no
// part.
std::vector<text_line> explode_mtext(std::string_view text, const point& insert, double height, double spacing,
                                     int attachment, double rotation);

}  // namespace Zel::cad::dxf
