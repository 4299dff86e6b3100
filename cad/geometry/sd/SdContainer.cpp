/*
 * Reads and writes a file made of a text header followed by tagged records. Open sets the stream
 * and its mode, ReadHeader takes the text part and finds where the records start, and NextRecord
 * and SkipRecord then step through them in turn. These methods share one stream position and the
 * fields of the current record, so their order matters. Free helpers for byte order, temporary
 * files and text comparison follow at the end.
 */
#include "cad/geometry/sd/SdContainer.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <strings.h>
#include <unistd.h>

namespace Zel {

namespace {

constexpr std::size_t kLineKeep = 126;
constexpr int kMaxValidatedRecords = 1000;

struct tag_name {
    std::int32_t tag;
    const char* name;
};

constexpr tag_name kTagNames[] = {
    {SdContainer::SD_GEOMODEL_DATA, "SD_GEOMODEL_DATA"}, {SdContainer::SD_CLOSING_A, "SD_CLOSING_A"},
    {SdContainer::SD_CLOSING_B, "SD_CLOSING_B"},         {SdContainer::SD_CLOSING_C, "SD_CLOSING_C"},
    {SdContainer::SD_GEOMODEL, "SD_GEOMODEL"},           {SdContainer::SD_END, "SD_END"},
};

// Assembles the value byte by byte, so the result does not depend on the byte order of the
// machine. The bytes 01 02 give 258 as big endian and 513 as little endian.
template <typename T>
T Number(const unsigned char* p, bool little_endian)
{
    using U = std::make_unsigned_t<T>;
    U v = 0;
    for (std::size_t i = 0; i < sizeof(T); ++i) {
        const std::size_t at = little_endian ? sizeof(T) - 1 - i : i;
        v = static_cast<U>((v << 8) | p[at]);
    }
    return static_cast<T>(v);
}

}  // namespace

SdContainer::SdContainer(bool strict, std::int64_t size_limit) : m_strict(strict), m_size_limit(size_limit) {}

// Close also does the header rewrite for large files, so that happens on destruction too.
SdContainer::~SdContainer() { Close(); }

// Letters are searched anywhere in the mode, with r ahead of w ahead of a. Returns 0 on success,
// -1 when the file cannot be examined or opened and -2 when a file to be read exceeds the size
// limit.
int SdContainer::Open(const std::string& path, const std::string& mode)
{
    const bool read = mode.find_first_of("rR") != std::string::npos;
    const bool write = mode.find_first_of("wW") != std::string::npos;
    const bool plus = mode.find('+') != std::string::npos;
    const bool append = mode.find_first_of("aA") != std::string::npos;
    using std::ios;
    ios::openmode flags = ios::binary;
    if (!plus && read) {
        flags |= ios::in;
    } else if (!plus && write) {
        flags |= ios::out | ios::trunc;
    } else if (plus && read) {
        flags |= ios::in | ios::out;
    } else if (plus && write) {
        // Opening for both input and output requires an existing file, so an empty one is made
        // first.
        std::ofstream(path, ios::out | ios::trunc | ios::binary);
        flags |= ios::in | ios::out;
    } else if (append) {
        if (!std::ifstream(path, ios::in | ios::binary))
            std::ofstream(path, ios::out | ios::trunc | ios::binary);
        flags |= ios::out | ios::app;
    }
    if (flags & ios::in) {
        std::error_code ec;
        const auto size = std::filesystem::file_size(path, ec);
        if (ec)
            return -1;
        if (static_cast<std::int64_t>(size) > m_size_limit)
            return -2;
    }
    // Closing the previous file waits until the size checks have passed, so a refused file leaves
    // the earlier one open. It still needs the old m_mode and m_writing, which are therefore set
    // further down.
    Close();
    m_stream.open(path, flags);
    if (!m_stream.is_open())
        return -1;
    m_mode = flags;
    m_writing = (flags & ios::out) || !(flags & ios::in);
    return 0;
}

std::string SdContainer::ReadLine()
{
    std::string line;
    for (;;) {
        const int c = m_stream.get();
        if (c == std::char_traits<char>::eof())
            return line;
        line.push_back(static_cast<char>(c));
        if (c == '\n')
            return line;
        // A longer line is returned in pieces, and the next call continues after the dropped
        // character. A piece cut here carries no newline.
        if (line.size() == kLineKeep) {
            m_stream.get();  // the 127th character is dropped
            return line;
        }
    }
}

int SdContainer::ReadHeader(bool validate_off, bool restore_position)
{
    // A stream left at end of file would report no position, so its state is cleared before the
    // position is remembered.
    m_stream.clear();
    const std::streampos remembered = m_stream.tellg();
    m_stream.seekg(0);
    m_header_lines.clear();
    m_status = 0;

    const std::string first = ReadLine();
    if (first.compare(0, 2, "%%") != 0) {
        m_status = 1;
        if (m_strict) {
            m_stream.clear();
            m_stream.seekg(remembered);
            return m_status;
        }
    }
    char words[3][10] = {};
    // The doubled percent signs match the two literal ones, and each word is limited to 9
    // characters plus the terminator. Words that are absent leave the matching members unchanged.
    const int parsed = std::sscanf(first.c_str(), "%%%%%9s %9s %9s", words[0], words[1], words[2]);
    if (parsed >= 1)
        m_signature = words[0];
    if (parsed >= 2)
        m_version = words[1];
    if (parsed >= 3)
        m_binary = strcasecmp(words[2], "ASCII") != 0;
    // Only the first character of the version counts: 2.1 passes, 3.0 gives status 2. A status of
    // 1 is not overwritten.
    if (m_status == 0 && (m_version.empty() || m_version[0] != '2'))
        m_status = 2;

    for (;;) {
        const std::string line = ReadLine();
        // ReadLine returns an empty string only at end of file, as a blank line still holds its
        // newline. A header without a closing line therefore ends there.
        if (line.empty() || line.compare(0, 2, "%%") == 0)
            break;
        if (m_header_lines.size() == m_header_lines.capacity())
            m_header_lines.reserve(m_header_lines.size() + 10);
        m_header_lines.push_back(line);
    }
    m_stream.clear();
    m_records_offset = m_stream.tellg();
    if (m_records_offset < 0)
        m_records_offset = 0;

    // Walks the records until a closing one turns up. Running out of records, or reaching the cap
    // without one, gives status 3.
    if (!validate_off) {
        m_stream.seekg(m_records_offset);
        bool closed = false;
        for (int k = 0; k < kMaxValidatedRecords && !closed; ++k) {
            std::int64_t size = 0;
            const std::int32_t tag = NextRecord(&size);
            if (tag == kNoRecord)
                break;
            closed = tag == SD_END || ((tag == SD_CLOSING_A || tag == SD_CLOSING_B) && size == 0) ||
                     (tag == SD_CLOSING_C && size == 77);
            if (!closed)
                SkipRecord(0);
        }
        m_stream.clear();
        m_stream.seekg(m_records_offset);
        // A file already found not to be a container, or of another version, keeps that verdict.
        if (!closed && m_status == 0)
            m_status = 3;
    }
    m_stream.clear();
    m_stream.seekg(restore_position ? remembered : std::streampos(m_records_offset));
    return m_status;
}

// Reads one 32-byte record header and leaves the stream at the start of the data, where SkipRecord
// expects it. A short read yields kNoRecord with size 0 and clears the stream, so it can still be
// positioned.
std::int32_t SdContainer::NextRecord(std::int64_t* size)
{
    if (m_binary) {
        unsigned char h[32];
        m_stream.read(reinterpret_cast<char*>(h), sizeof h);
        if (m_stream.gcount() != static_cast<std::streamsize>(sizeof h)) {
            m_stream.clear();
            m_tag = kNoRecord;
            m_size = 0;
        } else {
            const bool extended = h[10] != 0;
            // Byte order has to be settled before any number is decoded. Only the extended layout
            // carries a flag for it; the plain one is big endian.
            m_little_endian = extended && h[12] != 0;
            m_tag = Number<std::int32_t>(h, m_little_endian);
            m_size32 = Number<std::int32_t>(h + 4, m_little_endian);
            m_field = Number<std::uint16_t>(h + 8, m_little_endian);
            m_format = h[11];
            if (extended) {
                m_value = Number<std::uint16_t>(h + 13, m_little_endian);
                const std::int64_t size64 = Number<std::int64_t>(h + 15, m_little_endian);
                m_record_name.assign(reinterpret_cast<const char*>(h + 23), 9);
                // A negative 32-bit size hands over to the 64-bit one: -1 with 5000000000 beside
                // it gives 5000000000.
                m_size = m_size32 < 0 ? size64 : m_size32;
            } else {
                m_value = 0;
                m_record_name.assign(reinterpret_cast<const char*>(h + 15), 9);
                m_size = m_size32;
            }
            // A negative size (or a negative size in the plain layout, which has no 64-bit one)
            // would move readers backwards: such a record has no data.
            if (m_size < 0)
                m_size = 0;
            m_data_offset = m_stream.tellg();
        }
    }
    if (size)
        *size = m_size;
    return m_tag;
}

// A size of 0 stands for the whole data of the current record. The seek is relative, so after
// reading 100 of 400 bytes the caller must pass 300, not 0.
void SdContainer::SkipRecord(std::int64_t size)
{
    m_stream.clear();
    m_stream.seekg(size == 0 ? m_size : size, std::ios::cur);
}

std::int32_t SdContainer::TagName(std::int32_t tag, std::string& name)
{
    for (const tag_name& t : kTagNames)
        if (t.tag == tag) {
            name = t.name;
            return tag;
        }
    name = "UNKNOWN TAG ID: " + std::to_string(tag);
    // Taking the smaller length means the text is cut when too long and never padded.
    name.resize(std::min(name.size(), kTagNameLength));
    return kUnknownTag;
}

void SdContainer::Write(const char* data, std::size_t size)
{
    m_stream.write(data, static_cast<std::streamsize>(size));
}

int SdContainer::Close()
{
    if (!m_stream.is_open())
        return -1;
    m_stream.clear();
    m_stream.flush();
    m_stream.seekg(0, std::ios::end);
    const std::int64_t size = m_stream.tellg();
    // Rewrites the header in place once the file has outgrown the limit. Append mode is left out
    // because its writes land at the end whatever seekp says. If the size cannot be read it is -1,
    // and the test fails.
    if (m_writing && size > m_size_limit && (m_mode & std::ios::in) && !(m_mode & std::ios::app)) {
        m_version = "3.0";
        std::string header = "%% " + m_signature + " " + m_version + " " + (m_binary ? "Binary" : "Ascii") + "\n";
        for (const std::string& line : m_header_lines)
            header += line;
        header += "%%\f\n";
        m_stream.clear();
        m_stream.seekp(0);
        m_stream.write(header.data(), static_cast<std::streamsize>(header.size()));
    }
    m_stream.close();
    return 0;
}

// Reverses each of count adjacent elements in place: with size 2, the bytes 01 02 03 04 become 02
// 01 04 03. Sizes up to 1 or above 64 leave the data untouched.
void ReverseBytes(void* data, std::size_t size, std::size_t count)
{
    if (size <= 1 || size > 64)
        return;
    auto* p = static_cast<unsigned char*>(data);
    for (std::size_t i = 0; i < count; ++i)
        std::reverse(p + i * size, p + (i + 1) * size);
}

// Returns the name of the first variable that is set, not its value. One that is set but empty
// still wins over the later ones.
std::optional<std::string> TempFolderVariable()
{
    for (const char* name : {"ZEL_TMP", "TMP", "TEMP", "TMPDIR"})
        if (std::getenv(name))
            return std::string(name);
    return std::nullopt;
}

// Creates the file as well as naming it, so the caller has to remove it. An empty string means
// that creation failed.
std::string TempFileName(const std::string& prefix)
{
    std::string folder;
    if (const auto variable = TempFolderVariable())
        folder = std::getenv(variable->c_str());
    // Reached with no variable set, or with one whose value is empty.
    if (folder.empty()) {
        std::error_code ec;
        folder = std::filesystem::temp_directory_path(ec).string();
        if (ec)
            folder = "/tmp";  // a TMPDIR that names no folder
    }
    // The prefix is a name part only: no folder separators from the caller.
    std::string safe = prefix;
    // A prefix starting with a slash would otherwise replace the folder when the two paths are
    // joined.
    std::replace(safe.begin(), safe.end(), '/', '_');
    std::string pattern = (std::filesystem::path(folder) / (safe + "XXXXXX")).string();
    // mkstemp replaces the six X characters in the buffer itself, so pattern holds the final name
    // afterwards.
    const int fd = mkstemp(pattern.data());
    if (fd < 0)
        return {};
    ::close(fd);
    return pattern;
}

int CompareNoCase(const char* a, const char* b)
{
    // The null checks come first because strcasecmp needs two real strings; a null sorts before
    // any text.
    if (!a)
        return -1;
    if (!b)
        return 1;
    return strcasecmp(a, b);
}

}  // namespace Zel
