#pragma once
// Building an ASCII DXF file: tags written in order into memory, and the handles of the
// objects it holds.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace Zel::cad::dxf {

class tag_writer {
public:
    explicit tag_writer(bool utf8) : m_utf8(utf8) {}

    // A text value in the file's encoding (UTF-8, or \U+XXXX escapes before 2007).
    void text(int code, std::string_view utf8);
    // A value written as it is (names of the format, handles).
    void raw(int code, std::string_view value);
    void real(int code, double value);
    void integer(int code, std::int64_t value);
    void handle(int code, std::uint64_t value);
    void point(int code, double x, double y, double z);
    void point(int code, double x, double y);

    // A new handle.
    std::uint64_t next_handle() { return m_next++; }
    std::uint64_t handle_seed() const { return m_next; }
    void set_handle_seed(std::uint64_t next) { m_next = next; }
    // Only handles are handed out; no text is written (to learn how many handles a part of
    // a drawing takes).
    void count_handles_only() { m_count_only = true; }
    // The tags left out since then.
    std::size_t tags_counted() const { return m_tags_counted; }
    static std::string hex(std::uint64_t value);

    std::string& data()
    {
        flush();
        return m_out;
    }
    bool utf8() const { return m_utf8; }

private:
    void code(int c);
    void bytes(std::string_view value);
    // Room for `n` more bytes in the stage.
    char* room(std::size_t n)
    {
        if (sizeof m_stage - m_staged < n)
            flush();
        return m_stage + m_staged;
    }
    void flush()
    {
        m_out.append(m_stage, m_staged);
        m_staged = 0;
    }
    std::string m_out;
    // Tags are formatted here and appended to the text in blocks.
    char m_stage[8192];
    std::size_t m_staged = 0;
    std::uint64_t m_next = 0x30;
    bool m_utf8;
    bool m_count_only = false;
    std::size_t m_tags_counted = 0;
};

}  // namespace Zel::cad::dxf
