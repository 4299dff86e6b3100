#pragma once
// The text of the ASCII file preview: the first lines of a file, numbered, under
// a column ruler.
#include <cstddef>
#include <string>

namespace Zel::Format::ASCII {

inline constexpr int kPreviewMaxLines = 1000;
// The most of a file the preview reads.
inline constexpr std::size_t kPreviewMaxBytes = 4u << 20;

struct PreviewText {
    std::string lines;  // numbered lines, "\r\n" after each
    int lineCount = 0;
    int tabLines = 0;
    int longest = 0;
};

// Reads the first lines of a file; TABs become blanks. An unreadable file
// gives an empty text.
PreviewText LoadPreviewLines(const std::string& path);
// The two ruler lines for lines of `longest` characters.
std::string PreviewRuler(int longest);
// Ruler, lines and, when a line held a TAB, the notice in front.
std::string PreviewDocument(const PreviewText& text);
// "Preview of <file name>".
std::string PreviewTitle(const std::string& path);

}  // namespace Zel::Format::ASCII
