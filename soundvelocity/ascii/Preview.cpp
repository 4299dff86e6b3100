/*
 * Turns the start of a file into display text. LoadPreviewLines numbers the lines and gathers the
 * TAB count and the longest length, and PreviewDocument uses these to put the ruler and the notice
 * in front. The number and blank before each line take five characters, as does the start of the
 * ruler's digit row; change one and the columns no longer line up.
 */
#include "soundvelocity/ascii/Preview.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <sstream>

#include "platform/PathStatus.h"

namespace Zel::Format::ASCII {

PreviewText LoadPreviewLines(const std::string& path)
{
    PreviewText text;
    // A pipe or device is not previewed; of a file, its first kPreviewMaxBytes at most.
    std::string problem;
    const int fd = OpenRegularFileForReading(path, problem);
    if (fd < 0)
        return text;
    // Read in chunks: a small file costs its own size, not the whole limit.
    std::string head;
    char chunk[64 * 1024];
    while (head.size() < kPreviewMaxBytes) {
        // Asks for no more than what is left up to the limit, so head cannot grow past it.
        const ssize_t n = ::read(fd, chunk, std::min(sizeof chunk, kPreviewMaxBytes - head.size()));
        if (n < 0 && errno == EINTR)
            continue;
        // End of file and a read error both stop here, and the bytes read so far are still shown.
        if (n <= 0)
            break;
        head.append(chunk, static_cast<std::size_t>(n));
    }
    ::close(fd);
    std::istringstream in(head);
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        ++text.lineCount;
        if (line.find('\t') != std::string::npos) {
            ++text.tabLines;
            std::replace(line.begin(), line.end(), '\t', ' ');
        }
        char number[16];
        std::snprintf(number, sizeof number, "%-4d ", text.lineCount);
        text.lines += number + line + "\r\n";
        if (text.lineCount == kPreviewMaxLines) {
            text.lines += "\r\n--- ONLY FIRST 1000 LINES ARE PREVIEWED ---";
            break;
        }
        text.longest = std::max(text.longest, static_cast<int>(line.size()));
    }
    return text;
}

std::string PreviewRuler(int longest)
{
    // These 14 characters put the "1" of "10" above column 10, after the five of the line number.
    std::string ruler = "     Col      ";
    char piece[16];
    for (int n = 10; n <= longest; n += 10) {
        std::snprintf(piece, sizeof piece, "%2d        ", n % 100);
        ruler += piece;
    }
    ruler += "\r\nRow  ";
    for (int i = 1; i <= longest; ++i)
        ruler += static_cast<char>('0' + i % 10);
    ruler += "\r\n";
    return ruler;
}

std::string PreviewDocument(const PreviewText& text)
{
    std::string document = PreviewRuler(text.longest) + text.lines;
    if (text.tabLines > 0)
        document = "     TAB DELIMITED CHARACTERS FOUND\r\n\r\n" + document;
    return document;
}

std::string PreviewTitle(const std::string& path)
{
    const size_t slash = path.find_last_of("/\\");
    return "Preview of " + (slash == std::string::npos ? path : path.substr(slash + 1));
}

}  // namespace Zel::Format::ASCII
