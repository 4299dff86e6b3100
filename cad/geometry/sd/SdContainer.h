#pragma once
// SD containers: tagged container files in which a scene is stored as typed records, one of
// which may carry a zgf model byte for byte. The file starts with a text header ("%% TDR 2.1
// Binary", free lines, an end line beginning "%%"), then records: a 32-byte header (big-endian
// unless an extended header says little-endian) followed by the record's data.
//
// Status codes of ReadHeader: 0 a valid container, 1 not a container, 2 a container of another
// major version, 3 a container without a closing record (validation stops after 1000 records).
#include <cstdint>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace Zel {

class SdContainer {
public:
    // Record tags the zgf reader acts on.
    static constexpr std::int32_t SD_GEOMODEL = 10640;
    static constexpr std::int32_t SD_GEOMODEL_DATA = 1600;
    static constexpr std::int32_t SD_CLOSING_A = 10572;
    static constexpr std::int32_t SD_CLOSING_B = 10592;
    static constexpr std::int32_t SD_CLOSING_C = 10625;
    static constexpr std::int32_t SD_END = 999999999;
    static constexpr std::int32_t kUnknownTag = 3;
    static constexpr std::int32_t kNoRecord = -1;  // NextRecord at the end of the file
    static constexpr std::int64_t kSizeLimit = 2042626048;
    static constexpr std::size_t kTagNameLength = 50;

    // `strict`: ReadHeader stops at once on a file that is not a container. `size_limit` is
    // kSizeLimit except in tests.
    explicit SdContainer(bool strict, std::int64_t size_limit = kSizeLimit);
    ~SdContainer();
    SdContainer(const SdContainer&) = delete;
    SdContainer& operator=(const SdContainer&) = delete;

    // Opens `path` with a mode text of r, w, a and "+"; 0, -1 when it cannot be opened or its
    // size read, -2 when opened for reading and larger than the size limit.
    int Open(const std::string& path, const std::string& mode);
    int ReadHeader(bool validate_off, bool restore_position);
    // Reads the next record header and returns its tag (kNoRecord at the end of the file); the
    // stream then stands at the record's data. In ASCII mode nothing is read.
    std::int32_t NextRecord(std::int64_t* size = nullptr);
    // Moves past `size` bytes, or past the current record's data when size is 0.
    void SkipRecord(std::int64_t size = 0);
    // The tag's name (at most 50 characters) and the tag, or "UNKNOWN TAG ID: <tag>" and 3.
    static std::int32_t TagName(std::int32_t tag, std::string& name);
    // Writes bytes where the stream stands (a file opened for writing).
    void Write(const char* data, std::size_t size);
    // Rewrites the header with version "3.0" when the file has grown past the size limit, then
    // closes; -1 when no file is open.
    int Close();

    std::int64_t DataOffset() const { return m_data_offset; }
    std::int64_t DataSize() const { return m_size; }
    std::int64_t RecordsOffset() const { return m_records_offset; }
    const std::string& Signature() const { return m_signature; }
    const std::string& Version() const { return m_version; }
    bool IsBinary() const { return m_binary; }
    const std::vector<std::string>& HeaderLines() const { return m_header_lines; }
    const std::string& RecordName() const { return m_record_name; }
    int Status() const { return m_status; }

private:
    std::string ReadLine();

    bool m_strict;
    std::int64_t m_size_limit;
    std::fstream m_stream;
    std::ios::openmode m_mode{};
    bool m_writing = false;
    std::string m_signature = "TDR";
    std::string m_version = "2.1";
    bool m_binary = true;
    std::vector<std::string> m_header_lines;
    std::int64_t m_records_offset = 0;
    std::int32_t m_tag = kNoRecord;
    std::int32_t m_size32 = 0;
    std::int64_t m_size = 0;
    std::uint16_t m_field = 0;
    std::uint16_t m_value = 0;
    std::uint8_t m_format = 0;
    bool m_little_endian = false;
    std::string m_record_name;
    std::int64_t m_data_offset = 0;
    int m_status = 0;
};

// Reverses in place each of `count` items of `size` bytes; items of 1 byte, or of more than
// 64 bytes, are left alone.
void ReverseBytes(void* data, std::size_t size, std::size_t count);

// The name of the first set variable of "ZEL_TMP", "TMP", "TEMP" and "TMPDIR".
std::optional<std::string> TempFolderVariable();
// A new, empty, uniquely named file in the temporary folder (the value of that variable when not
// empty, else the system's), its name starting with `prefix`; created atomically (mkstemp), so
// no other process can take the name between choosing and opening it. Empty on failure.
std::string TempFileName(const std::string& prefix);
// Case-insensitive comparison; a missing first text sorts below, a missing second above all.
int CompareNoCase(const char* a, const char* b);

}  // namespace Zel
