/*
 * Turns a file or stream into UTF-8 text. ReadTextFile checks that the path opens, loads the bytes
 * under the size limit and hands them to ReadTextStream through a string stream, so both entry
 * points share one decoder. The decoder gathers all remaining bytes, matches their start against
 * the mark table, strips the mark, then converts, refuses or returns the rest.
 */
#include "foundation/json/TextFile.h"

#include "foundation/charset/Charset.h"
#include "foundation/text/FileOpenError.h"
#include "foundation/text/WholeFile.h"
#include "platform/PathStatus.h"

#include <unistd.h>

#include <filesystem>
#include <sstream>
#include <stdexcept>
#include <string_view>

namespace Zel {

namespace {

struct ByteOrderMark {
    TextEncoding encoding;
    std::string_view bytes;
};

// Tried in this order; the empty mark always matches.
constexpr ByteOrderMark kMarks[] = {
    {TextEncoding::Utf8, std::string_view("\xEF\xBB\xBF", 3)},
    {TextEncoding::Utf32BE, std::string_view("\x00\x00\xFE\xFF", 4)},
    {TextEncoding::Utf32LE, std::string_view("\xFF\xFE\x00\x00", 4)},
    {TextEncoding::Utf16BE, std::string_view("\xFE\xFF", 2)},
    {TextEncoding::Utf16LE, std::string_view("\xFF\xFE", 2)},
    {TextEncoding::None, std::string_view()},
};

}  // namespace

std::string ReadTextFile(const std::string& name)
{
    const std::filesystem::path path(name);
    std::string problem;
    // The descriptor only serves to turn an unopenable path into file_open_error; the content is
    // read by path afterwards.
    const int fd = OpenRegularFileForReading(path.string(), problem);
    if (fd < 0)
        throw file_open_error(path);
    ::close(fd);
    std::istringstream content(ReadLimitedFile(path, kTextFileLimit, "a text file"));
    return ReadTextStream(content);
}

std::string ReadTextStream(std::istream& input)
{
    if (input.fail())
        throw std::runtime_error("cannot read text from stream");

    // Read in chunks: the stream's own length is not trusted for allocation.
    std::string bytes;
    char chunk[65536];
    // A short last chunk makes read() fail although gcount() is positive, so the second test keeps
    // those bytes.
    while (input.read(chunk, sizeof chunk) || input.gcount() > 0)
        bytes.append(chunk, static_cast<std::size_t>(input.gcount()));
    // A normal end also sets failbit, so only bad() tells a real read error apart.
    if (input.bad())
        throw std::runtime_error("cannot read text from stream");

    std::string_view head(bytes.data(), std::min<std::size_t>(bytes.size(), 4));
    TextEncoding encoding = TextEncoding::None;
    std::size_t markLength = 0;
    // Order matters: FF FE 00 00 also starts with the UTF-16LE mark, so the longer mark has to be
    // tried first.
    for (const auto& mark : kMarks) {
        if (head.substr(0, mark.bytes.size()) == mark.bytes) {
            encoding = mark.encoding;
            markLength = mark.bytes.size();
            break;
        }
    }
    // Returning before the switch means that a bare UTF-32 mark gives empty text, not an error.
    if (bytes.size() == markLength)
        return {};
    bytes.erase(0, markLength);

    switch (encoding) {
    case TextEncoding::Utf32BE:
    case TextEncoding::Utf32LE: throw std::runtime_error("UTF32 is not supported yet");
    case TextEncoding::Utf16BE:
    case TextEncoding::Utf16LE: {
        std::u16string units(bytes.size() / 2, u'\0');
        for (std::size_t i = 0; i < units.size(); ++i) {
            auto first = static_cast<unsigned char>(bytes[2 * i]);
            auto second = static_cast<unsigned char>(bytes[2 * i + 1]);
            units[i] = encoding == TextEncoding::Utf16LE ? static_cast<char16_t>(first | (second << 8))
                                                         : static_cast<char16_t>((first << 8) | second);
        }
        return WideToUtf8(units);
    }
    default: return bytes;
    }
}

}  // namespace Zel
