#include "cad/dxf/Document.h"

#include "cad/dxf/ValueText.h"
#include "cad/dxf/GroupCodes.h"
#include "cad/dxf/Parallel.h"
#include "cad/dxf/TextCodec.h"
#include "cad/dxf/TextMemory.h"

#include <algorithm>
#include <bit>
#include <atomic>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <new>
#include <type_traits>

namespace Zel::cad::dxf {

using detail::trim;

namespace {

// A tag as the tokenizer reads it: the code, the value, and the value line as in the text.
struct token {
    int code = 0;
    std::string_view value;  // as in the file, without the line end
    const char* line = nullptr;
    bool line_ended = true;  // false for a last line without a line end
};

// The value of a tag from its value line without the line end: a carriage return dropped,
// and for the codes 0, 2 and 9 the blanks around it.
std::string_view value_of_line(std::string_view line, int code)
{
    if (!line.empty() && line.back() == '\r')
        line.remove_suffix(1);
    return code == 0 || code == 2 || code == 9 ? trim(line) : line;
}

// Tags of ASCII DXF, one code line and one value line each.
class tokenizer {
public:
    explicit tokenizer(std::string_view text) : m_text(text) {}

    // The next tag; false at the end of the text.
    bool next(token& t)
    {
        if (m_has_peeked) {
            m_has_peeked = false;
            t = m_peeked;
            m_tag_pos = m_peeked_pos;
            m_tag_line = m_peeked_line;
            return true;
        }
        m_tag_pos = m_pos;
        m_tag_line = m_line;
        int code = 0;
        if (!quick_code(code)) {
            std::string_view code_line;
            if (!read_line(code_line))
                return false;
            code_line = trim(code_line);
            const auto r = std::from_chars(code_line.data(), code_line.data() + code_line.size(), code);
            if (r.ec != std::errc() || r.ptr != code_line.data() + code_line.size())
                throw dxf_error("DXF: invalid group code in line " + std::to_string(m_line));
        }
        std::string_view value;
        if (!read_line(value))
            throw dxf_error("DXF: unexpected end of file after group code " + std::to_string(code));
        t.code = code;
        t.value = value_of_line(value, code);
        t.line = value.data();
        t.line_ended = value.data() + value.size() < m_text.data() + m_text.size();
        return true;
    }
    void push_back(const token& t)
    {
        m_peeked = t;
        m_peeked_pos = m_tag_pos;
        m_peeked_line = m_tag_line;
        m_has_peeked = true;
    }
    std::size_t line() const { return m_line; }
    std::string_view text() const { return m_text; }
    // The offset of the next line (no tag pushed back).
    std::size_t pos() const { return m_pos; }
    // Where the last tag read begins: its offset in the text and the lines before it.
    std::size_t tag_pos() const { return m_tag_pos; }
    std::size_t tag_line() const { return m_tag_line; }
    // Continues at the tag beginning at `pos`, after `line` lines.
    void seek(std::size_t pos, std::size_t line)
    {
        m_pos = pos;
        m_line = line;
        m_has_peeked = false;
    }

private:
    // The common code line: spaces, up to nine digits, the line end. False (nothing read)
    // for any other line, which the general path reads.
    bool quick_code(int& code)
    {
        const char* p = m_text.data() + m_pos;
        const char* const end = m_text.data() + m_text.size();
        while (p < end && *p == ' ')
            ++p;
        const char* const digits = p;
        int c = 0;
        while (p < end && p - digits < 9 && static_cast<unsigned>(*p - '0') < 10)
            c = c * 10 + (*p++ - '0');
        if (p == digits || p == end)
            return false;
        if (*p == '\r' && p + 1 < end)
            ++p;
        if (*p != '\n')
            return false;
        m_pos = static_cast<std::size_t>(p + 1 - m_text.data());
        ++m_line;
        code = c;
        return true;
    }

    bool read_line(std::string_view& out)
    {
        if (m_pos >= m_text.size())
            return false;
        const char* begin = m_text.data() + m_pos;
        const char* const end = m_text.data() + m_text.size();
        const char* nl = find_line_end(begin, end);
        const std::size_t len = static_cast<std::size_t>(nl - begin);
        out = std::string_view(begin, len);
        // Past the line end; a last line without one ends at the end of the text.
        m_pos += nl < end ? len + 1 : len;
        ++m_line;
        return true;
    }

    // The first '\n' from `p`, or `end`; eight bytes at a time, as lines are short.
    static const char* find_line_end(const char* p, const char* end)
    {
        constexpr std::uint64_t ones = 0x0101010101010101u;
        while (end - p >= 8) {
            std::uint64_t w;
            std::memcpy(&w, p, 8);
            if constexpr (std::endian::native == std::endian::little) {
                const std::uint64_t x = w ^ (ones * '\n');
                const std::uint64_t zero = (x - ones) & ~x & (ones * 0x80);
                if (zero)
                    return p + (std::countr_zero(zero) >> 3);
            } else if (std::memchr(p, '\n', 8)) {
                break;
            }
            p += 8;
        }
        while (p < end && *p != '\n')
            ++p;
        return p;
    }

    std::string_view m_text;
    std::size_t m_pos = 0;
    std::size_t m_line = 0;
    std::size_t m_tag_pos = 0;
    std::size_t m_tag_line = 0;
    token m_peeked;
    std::size_t m_peeked_pos = 0;
    std::size_t m_peeked_line = 0;
    bool m_has_peeked = false;
};

// A line of group code 0 (as the tokenizer reads codes).
bool is_code_zero(std::string_view line)
{
    line = trim(line);
    int code = -1;
    const auto r = std::from_chars(line.data(), line.data() + line.size(), code);
    return r.ec == std::errc() && r.ptr == line.data() + line.size() && code == 0;
}

// Whether a line cannot be a group code.
bool not_a_code(std::string_view line)
{
    line = trim(line);
    int code = 0;
    const auto r = std::from_chars(line.data(), line.data() + line.size(), code);
    return r.ec != std::errc() || r.ptr != line.data() + line.size();
}

// The line of `text` from `pos` (without its line end) and the offset of the next line.
std::string_view line_at(std::string_view text, std::size_t pos, std::size_t& next)
{
    const void* nl = std::memchr(text.data() + pos, '\n', text.size() - pos);
    const std::size_t end = nl ? static_cast<std::size_t>(static_cast<const char*>(nl) - text.data()) : text.size();
    next = nl ? end + 1 : text.size();
    return text.substr(pos, end - pos);
}

// The first entity start at or after `pos`: a code line 0 whose value line cannot be a code
// (so the 0 is no value of another tag), naming no part of a sequence; the end of the text
// when there is none.
std::size_t entity_start_after(std::string_view text, std::size_t pos)
{
    if (pos > 0 && pos < text.size() && text[pos - 1] != '\n') {
        std::size_t next;
        line_at(text, pos, next);
        pos = next;
    }
    while (pos < text.size()) {
        std::size_t value_pos;
        const std::string_view code = line_at(text, pos, value_pos);
        if (is_code_zero(code) && value_pos < text.size()) {
            std::size_t after;
            const std::string_view value = trim(line_at(text, value_pos, after));
            if (not_a_code(value) && value != "VERTEX" && value != "ATTRIB" && value != "SEQEND")
                return pos;
        }
        pos = value_pos;
    }
    return text.size();
}

// The most tags a text can hold: each takes two lines, the last one perhaps without its
// line end.
std::size_t most_tags(std::string_view text)
{
    // The line ends counted eight bytes at a time: a byte of `v` is zero where the text holds
    // '\n', and the high bit of each zero byte of `v` is set in `zero`.
    constexpr std::uint64_t ones = 0x0101010101010101u, low = 0x7F7F7F7F7F7F7F7Fu;
    std::size_t ends = 0, i = 0;
    for (; i + 8 <= text.size(); i += 8) {
        std::uint64_t v;
        std::memcpy(&v, text.data() + i, 8);
        v ^= ones * '\n';
        const std::uint64_t zero = ~(((v & low) + low) | v | low);
        ends += static_cast<std::size_t>(std::popcount(zero));
    }
    ends += static_cast<std::size_t>(std::count(text.begin() + static_cast<std::ptrdiff_t>(i), text.end(), '\n'));
    return ends / 2 + 2;
}

// Entities are reserved for, one per this many bytes of the text after the ENTITIES section's
// start (lines and polylines of a few vertices take some 300), so that the list seldom grows.
constexpr std::size_t kEntityBytes = 256;
constexpr std::size_t kSectionPartBytes = std::size_t{1} << 20;

}  // namespace

namespace detail {

class parser {
public:
    // Keeps the tags in a mapping of the document's own, sized for the most tags the text
    // can hold; only the pages used are ever touched, and in large pages where the system
    // has them.
    parser(document& doc, std::string_view text, progress_monitor* monitor = nullptr)
        : m_doc(doc), m_tokens(text), m_monitor(monitor && monitor->active() ? monitor : nullptr), m_main(true)
    {
        const std::size_t most = most_tags(text);
        auto space = std::make_shared<anonymous_space>(most * sizeof(tag));
        if (!space->data)
            throw std::bad_alloc();
        m_space = static_cast<tag*>(space->data);
        m_space_end = m_space + most;
        m_doc.m_tag_spaces.push_back(std::move(space));
    }

    // The sections in order; with `header_only` only the HEADER section (the first one when a
    // drawing has it) is read.
    void run(bool header_only = false)
    {
        token t;
        bool any_section = false;
        while (next_skipping_comments(t)) {
            if (t.code != 0)
                throw dxf_error("DXF: group code 0 expected in line " + std::to_string(m_tokens.line()));
            if (t.value == "EOF")
                break;
            if (t.value != "SECTION")
                throw dxf_error("DXF: SECTION expected in line " + std::to_string(m_tokens.line()));
            any_section = true;
            token name;
            if (!m_tokens.next(name) || name.code != 2)
                throw dxf_error("DXF: section name expected in line " + std::to_string(m_tokens.line()));
            if (name.value == "HEADER") {
                header();
                if (header_only)
                    return;
            } else if (header_only) {
                return;
            } else if (name.value == "TABLES") {
                tables();
            } else if (name.value == "BLOCKS") {
                blocks();
            } else if (name.value == "ENTITIES") {
                entities_in_parts();
                if (m_doc.entities.empty())
                    m_doc.entities.reserve((m_tokens.text().size() - std::min(m_tokens.pos(), m_tokens.text().size())) /
                                           kEntityBytes);
                read_entities(m_doc.entities, "ENDSEC");
            } else {
                skip_section();
            }
        }
        if (!any_section)
            throw dxf_error("DXF: the file holds no section");
    }

private:
    bool next_skipping_comments(token& t)
    {
        while (m_tokens.next(t))
            if (t.code != 999)
                return true;
        return false;
    }

    token require()
    {
        token t;
        if (!m_tokens.next(t))
            throw dxf_error("DXF: unexpected end of file (ENDSEC missing)");
        return t;
    }

    // The reading thread asks the progress hook now and then (every 256 entities or 4096 tags
    // skipped); any thread stops once the read is cancelled.
    void tick(unsigned step = 16)
    {
        if (!m_monitor)
            return;
        m_ticks += step;
        if (m_ticks < 4096)
            return;
        m_ticks = 0;
        if (m_main)
            m_monitor->set_done(m_tokens.pos());
        m_monitor->check();
    }

    void skip_section()
    {
        for (;;) {
            tick(1);
            const token t = require();
            if (t.code == 0 && t.value == "ENDSEC")
                return;
        }
    }

    void header()
    {
        std::string_view variable;
        for (;;) {
            const token t = require();
            if (t.code == 0) {
                if (t.value == "ENDSEC")
                    return;
                continue;
            }
            if (t.code == 9) {
                variable = t.value;
                continue;
            }
            auto& h = m_doc.header;
            if (variable == "$ACADVER" && t.code == 1)
                h.version = std::string(trim(t.value));
            else if (variable == "$DWGCODEPAGE" && t.code == 3)
                h.code_page = std::string(trim(t.value));
            else if (variable == "$INSUNITS" && t.code == 70)
                h.insertion_units = static_cast<int>(to_int(t.value));
            else if (variable == "$INSBASE") {
                if (t.code == 10)
                    h.base.x = to_double(t.value);
                else if (t.code == 20)
                    h.base.y = to_double(t.value);
                else if (t.code == 30)
                    h.base.z = to_double(t.value);
            }
        }
    }

    void tables()
    {
        bool in_layers = false;
        layer_record* current = nullptr;
        for (;;) {
            const token t = require();
            if (t.code == 0) {
                current = nullptr;
                if (t.value == "ENDSEC")
                    return;
                if (t.value == "TABLE") {
                    const token name = require();
                    in_layers = name.code == 2 && name.value == "LAYER";
                } else if (t.value == "ENDTAB") {
                    in_layers = false;
                } else if (in_layers && t.value == "LAYER") {
                    current = &m_doc.layers.emplace_back();
                }
                continue;
            }
            if (!current)
                continue;
            switch (t.code) {
            case 2: current->name = t.value; break;
            case 62: current->colour = static_cast<std::int16_t>(to_int(t.value, 7)); break;
            case 420: current->true_colour = static_cast<std::int32_t>(to_int(t.value, -1)); break;
            case 70: current->flags = static_cast<int>(to_int(t.value)); break;
            default: break;
            }
        }
    }

    void blocks()
    {
        for (;;) {
            const token t = require();
            if (t.code != 0)
                continue;
            if (t.value == "ENDSEC")
                return;
            if (t.value != "BLOCK")
                continue;
            block_definition block;
            token b;
            for (;;) {
                b = require();
                if (b.code == 0)
                    break;
                switch (b.code) {
                case 2: block.name = b.value; break;
                case 10: block.base.x = to_double(b.value); break;
                case 20: block.base.y = to_double(b.value); break;
                case 30: block.base.z = to_double(b.value); break;
                default: break;
                }
            }
            m_tokens.push_back(b);
            read_entities(block.entities, "ENDBLK");
            // The first definition of a name wins, as a lookup by name finds it.
            m_doc.blocks.try_emplace(block.name, std::move(block));
        }
    }

    // Hands the tags of an entity up to the next 0 tag (left unread) to `store`, comments
    // left out.
    template <typename Store>
    void each_entity_tag(const Store& store)
    {
        token t;
        while (m_tokens.next(t)) {
            if (t.code == 0) {
                m_tokens.push_back(t);
                return;
            }
            if (t.code != 999)
                store(t);
        }
    }

    // Reads one entity's tags after its type; leaves the next 0 tag unread.
    void entity_tags(entity& e)
    {
        tag* const first = m_space;
        each_entity_tag([this](const token& t) {
            if (m_space == m_space_end)
                throw dxf_error("DXF: too many tags");  // cannot happen: a tag takes two lines
            ::new (static_cast<void*>(m_space++)) tag(t.code, t.line_ended ? t.line : last_line(t));
        });
        e.tags = tag_span(first, static_cast<std::size_t>(m_space - first));
    }

    // A copy of the text's last line, which has no line end, with one.
    const char* last_line(const token& t)
    {
        const char* const end = m_tokens.text().data() + m_tokens.text().size();
        const auto size = static_cast<std::size_t>(end - t.line);
        auto copy = std::make_unique<char[]>(size + 1);
        std::memcpy(copy.get(), t.line, size);
        copy[size] = '\n';
        return m_doc.m_last_lines.emplace_back(std::move(copy)).get();
    }

    // Tags of an entity read only to be skipped.
    void skip_tags()
    {
        token t;
        while (m_tokens.next(t)) {
            if (t.code == 0) {
                m_tokens.push_back(t);
                return;
            }
        }
    }

    // Entities up to the 0 tag `end` (consumed with its own tags).
    void read_entities(std::vector<entity>& out, std::string_view end)
    {
        for (;;) {
            const token t = require();
            if (t.code != 0)
                continue;  // stray tags between entities
            if (t.value == end || t.value == "ENDSEC") {
                if (t.value != "ENDSEC" || end == "ENDSEC") {
                    skip_tags();
                    return;
                }
                m_tokens.push_back(t);  // a section ended inside a block: let blocks() see it
                return;
            }
            read_entity(out, t.value);
        }
    }

    // The entity of the 0 tag `type` just read, with its sequence.
    void read_entity(std::vector<entity>& out, std::string_view type)
    {
        tick();
        if (type == "SEQEND" || type == "VERTEX" || type == "ATTRIB") {
            skip_tags();  // outside a sequence: nothing to attach them to
            return;
        }
        entity e;
        e.type = type;
        entity_tags(e);
        const bool sequence = e.type == "POLYLINE" || (e.type == "INSERT" && e.integer(66) == 1);
        if (sequence)
            read_sequence(e);
        out.push_back(std::move(e));
    }

    // The entities of one part of the ENTITIES section, up to the end of the part or up to
    // the section's ENDSEC; true at the ENDSEC, whose offset and line in the part are kept.
    bool read_entity_part(std::size_t& end_pos, std::size_t& end_line)
    {
        token t;
        while (m_tokens.next(t)) {
            if (t.code != 0)
                continue;
            if (t.value == "ENDSEC") {
                end_pos = m_tokens.tag_pos();
                end_line = m_tokens.tag_line();
                return true;
            }
            read_entity(m_doc.entities, t.value);
        }
        return false;
    }

    // A large ENTITIES section read in parts on several threads, the parts split where an
    // entity begins. On success the entities are in the document and the tokens continue
    // at the section's ENDSEC; otherwise (a broken part, no ENDSEC) nothing has changed and
    // the section is read in one go, which reports the fault as usual. The parts are read on
    // worker threads only: their entity lists are freed once merged, and a large free in the
    // calling thread's heap lets the allocator hand that heap's free memory back to the system
    // (a model read before and since freed), which the conversion then faults in page by page.
    void entities_in_parts()
    {
        const std::string_view text = m_tokens.text();
        const std::size_t start = m_tokens.pos();
        if (start >= text.size() || text.size() - start < kParallelSectionBytes)
            return;
        const std::size_t threads = workers_for(text.size() - start, kBytesPerThread);
        if (threads < 2)
            return;
        std::vector<std::size_t> bounds{start};
        for (std::size_t pos = start + kSectionPartBytes; pos < text.size(); pos += kSectionPartBytes) {
            const std::size_t b = entity_start_after(text, std::max(pos, bounds.back()));
            if (b > bounds.back())
                bounds.push_back(b);
            if (b >= text.size())
                break;
        }
        if (bounds.back() < text.size())
            bounds.push_back(text.size());

        struct part {
            document doc;
            bool ended = false;
            std::size_t end_pos = 0, end_line = 0, lines = 0;
            std::size_t space = 0;  // the first tag of the part in the tag space
        };
        std::vector<part> parts(bounds.size() - 1);
        // The tags of all parts in one mapping, each part in a range of its own sized for
        // the most tags its text can hold, one after the other so that the pages used are
        // whole, and in large pages where the system has them.
        std::size_t tags = 0;
        for (std::size_t k = 0; k < parts.size(); ++k) {
            parts[k].space = tags;
            tags += most_tags(text.substr(bounds[k], bounds[k + 1] - bounds[k]));
        }
        const auto space = std::make_shared<anonymous_space>(tags * sizeof(tag));
        if (!space->data)
            return;
        tag* const tag_space = static_cast<tag*>(space->data);
        std::atomic<std::size_t> first_ended{parts.size()};
        const auto failures = detail::run_jobs(
            parts.size(),
            [&](std::size_t k) {
                if (k > first_ended.load())
                    return;  // after the section
                part& p = parts[k];
                p.doc.entities.reserve((bounds[k + 1] - bounds[k]) / kEntityBytes);
                parser sub(p.doc, text.substr(bounds[k], bounds[k + 1] - bounds[k]), tag_space + p.space,
                           tag_space + (k + 1 < parts.size() ? parts[k + 1].space : tags), m_monitor);
                p.ended = sub.read_entity_part(p.end_pos, p.end_line);
                p.lines = sub.m_tokens.line();
                if (m_monitor)
                    m_monitor->add_done(bounds[k + 1] - bounds[k]);
                if (p.ended) {
                    std::size_t seen = first_ended.load();
                    while (k < seen && !first_ended.compare_exchange_weak(seen, k)) {
                    }
                }
            },
            threads, detail::caller::waits, m_monitor);

        std::size_t line = m_tokens.line();
        std::size_t count = 0;
        std::size_t last = 0;
        for (;; ++last) {
            if (last == parts.size() || failures[last])
                return;
            count += parts[last].doc.entities.size();
            if (parts[last].ended)
                break;
            line += parts[last].lines;
        }
        auto& entities = m_doc.entities;
        entities.reserve(entities.size() + count);
        for (std::size_t k = 0; k <= last; ++k) {
            auto& p = parts[k].doc;
            std::move(p.entities.begin(), p.entities.end(), std::back_inserter(entities));
            std::move(p.m_last_lines.begin(), p.m_last_lines.end(), std::back_inserter(m_doc.m_last_lines));
        }
        m_doc.m_tag_spaces.push_back(space);
        m_tokens.seek(bounds[last] + parts[last].end_pos, line + parts[last].end_line);
    }

    // VERTEX or ATTRIB entities up to SEQEND.
    void read_sequence(entity& owner)
    {
        for (;;) {
            token t;
            if (!m_tokens.next(t))
                return;
            if (t.code != 0)
                continue;
            if (t.value == "VERTEX" || t.value == "ATTRIB") {
                tick();
                entity& child = owner.children.emplace_back();
                child.type = t.value;
                entity_tags(child);
                continue;
            }
            if (t.value == "SEQEND") {
                skip_tags();
            } else {
                m_tokens.push_back(t);  // a sequence without SEQEND
            }
            return;
        }
    }

    // A part of the ENTITIES section: its tags go to [first, end).
    parser(document& doc, std::string_view text, tag* first, tag* end, progress_monitor* monitor)
        : m_doc(doc), m_tokens(text), m_space(first), m_space_end(end), m_monitor(monitor), m_main(false)
    {
    }

    document& m_doc;
    tokenizer m_tokens;
    // Where the next tag goes, and the end of the space.
    tag* m_space = nullptr;
    tag* m_space_end = nullptr;
    // The progress of the read (null without a hook); the main parser reports its position,
    // the parts of the ENTITIES section their sizes when done.
    progress_monitor* m_monitor = nullptr;
    bool m_main = true;
    unsigned m_ticks = 0;
};

}  // namespace detail

tag::tag(int group_code, const char* value_line)
    : code(group_code >= -32768 && group_code <= 32767 ? group_code : kOtherCode),
      line(reinterpret_cast<std::uintptr_t>(value_line))
{
    static_assert(sizeof(tag) == 8 && std::is_standard_layout_v<tag>);
    if (reinterpret_cast<std::uintptr_t>(value_line) >> 48 != 0)
        throw std::length_error("DXF: text beyond the addresses a tag holds");
}

tag::value_view::operator std::string_view() const
{
    // The first member of the tag, at the tag's address.
    const tag& t = *reinterpret_cast<const tag*>(this);
    const auto* const begin = reinterpret_cast<const char*>(static_cast<std::uintptr_t>(t.line));
    if (!begin)
        return {};
    const char* end = begin;
    while (*end != '\n')
        ++end;
    return value_of_line(std::string_view(begin, static_cast<std::size_t>(end - begin)), static_cast<int>(t.code));
}

dwg_not_supported::dwg_not_supported() : std::runtime_error(kDwgNotSupported) {}

bool document::utf8() const
{
    // AC1021 and later; the version strings compare in release order.
    return header.version.size() >= 6 && header.version.compare(0, 2, "AC") == 0 && header.version >= "AC1021";
}

std::string document::text(std::string_view raw) const { return decode_file_text(raw, utf8(), header.code_page); }

const block_definition* document::block(std::string_view name) const
{
    const auto it = blocks.find(name);
    return it == blocks.end() ? nullptr : &it->second;
}

void document::parse_text(std::string_view text, detail::progress_monitor* monitor, bool header_only)
{
    // A UTF-8 byte-order mark before the first code.
    if (text.substr(0, 3) == "\xEF\xBB\xBF")
        text.remove_prefix(3);
    if (monitor) {
        monitor->set_total(text.size());
        monitor->check();
    }
    detail::parser p(*this, text, monitor);
    p.run(header_only);
    if (monitor)
        monitor->set_done(text.size());
}

}  // namespace Zel::cad::dxf
