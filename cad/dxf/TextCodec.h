#pragma once
// Texts of DXF files: the code pages of releases before 2007, the \U+XXXX escapes, the
// %% control codes of drawing texts, and the encoding of texts written.
#include <string>
#include <string_view>

namespace Zel::cad::dxf {

// A text of a file as UTF-8. `utf8`: the file is of release 2007 or later (malformed UTF-8
// is then read as Windows-1252); otherwise the bytes are in `code_page` ($DWGCODEPAGE, e.g.
// "ANSI_1252"; empty or unknown: Windows-1252). \U+XXXX escapes become their characters.
std::string decode_file_text(std::string_view raw, bool utf8, std::string_view code_page);

// The control codes of drawing texts: %%d and %%D become the degree sign, %%p and %%P the
// plus-minus sign, %%c and %%C U+2205 (the diameter sign of drawings), in that order.
std::string decode_text(std::string_view utf8);

// A UTF-8 text for a file: as it is for UTF-8 files, otherwise every character outside
// ASCII as \U+XXXX (characters above U+FFFF as two escapes of their UTF-16 units). Line
// ends become blanks, so the value stays on its line.
std::string encode_file_text(std::string_view utf8, bool utf8_file);

}  // namespace Zel::cad::dxf
