#pragma once
// Multi-line text as single lines: the formatting codes removed, the paragraphs split at \P,
// the lines placed by the attachment point and turned by the rotation. Each line is anchored
// on its base line where the attachment's column puts it (its left end, centre or right end,
// all above one another at the attachment point's offset along the text), so that a line
// drawn with that alignment lands where CAD programs draw it whatever the font's widths.
#include "cad/dxf/Document.h"

#include <string>
#include <vector>

namespace Zel::cad::dxf {

struct text_line {
    std::string text;
    point position;  // the anchor on the base line
    int column = 0;  // 0: the line's left end, 1: its centre, 2: its right end
};

// The plain text of a multi-line text: formatting codes and braces removed, \P as a line end.
std::vector<std::string> mtext_lines(std::string_view text);

// The lines of a multi-line text at `insert` with the text height, the line-spacing factor,
// the attachment point (1-9: top, middle, bottom rows of left, centre, right) and the
// rotation in radians; a line steps 5/3 of the height times the factor (the "3-on-5" spacing
// of DXF), the first base line one height below the top. Empty lines give no part.
std::vector<text_line> explode_mtext(std::string_view text, const point& insert, double height, double spacing,
                                     int attachment, double rotation);

}  // namespace Zel::cad::dxf
