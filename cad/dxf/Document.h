#pragma once
// A DXF drawing in memory: the file's tags, the header values the import uses, the layer
// table, the block definitions and the model-space entities, in file order. ASCII DXF of
// every release from R12 to 2018 and binary DXF are read. Texts stay as the file holds them
// until `text` decodes them (the header's code page before 2007, UTF-8 from 2007 on, and
// the \U+XXXX escapes of every release).
#include "cad/dxf/ReadProgress.h"
#include "cad/geometry/Vertex.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace Zel::cad::dxf {

using point = vertex3d<double, double>;

// A file that is not a DXF drawing, or one whose structure is broken.
class dxf_error : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A DWG file: refused with kDwgNotSupported.
class dwg_not_supported : public std::runtime_error {
public:
    dwg_not_supported();
};

// The message for a DWG file.
inline constexpr const char* kDwgNotSupported =
    "DWG drawings are not supported; save the drawing as DXF and read that file";

// A tag of an entity in eight bytes: its group code and where its value line begins in the
// drawing's text. The value is found again from there when it is read: the line without its
// end, and for the codes 0, 2 and 9 without surrounding blanks. Codes outside the 16-bit range
// are kept as kOtherCode, which no group code of DXF is.
struct tag {
    // The value as a std::string_view; it reads the tag it belongs to, so it is never copied
    // on its own.
    struct value_view {
        value_view() = default;
        value_view(const value_view&) = delete;
        value_view& operator=(const value_view&) = delete;
        operator std::string_view() const;
        std::string_view view() const { return *this; }
        friend bool operator==(const value_view& v, std::string_view s) { return v.view() == s; }
    };

    static constexpr int kOtherCode = -32768;

    [[no_unique_address]] value_view value;
    std::int64_t code : 16;
    std::uint64_t line : 48;  // the address of the value line

    tag() : code(0), line(0) {}
    // `line` is the value line as in the text (a line end follows it).
    tag(int group_code, const char* value_line);
    tag(const tag& other) : code(other.code), line(other.line) {}
    tag& operator=(const tag& other)
    {
        code = other.code;
        line = other.line;
        return *this;
    }
};

// Values of a tag's text; numbers that do not parse give the fallback.
double to_double(std::string_view value, double fallback = 0.0);
std::int64_t to_int(std::string_view value, std::int64_t fallback = 0);

// One entity: its type, its own tags (after the type) and, for POLYLINE and INSERT with
// attributes, the VERTEX or ATTRIB entities up to SEQEND.
using tag_span = std::span<const tag>;

struct entity {
    std::string_view type;
    tag_span tags;
    std::vector<entity> children;

    // The first tag of `code`, or null.
    const tag* find(int code) const;
    double real(int code, double fallback = 0.0) const;
    std::int64_t integer(int code, std::int64_t fallback = 0) const;
    std::string_view string(int code) const;
    // (code, code + 10, code + 20) of the first occurrence; missing values give the fallback.
    point point_at(int code, const point& fallback = {}) const;
    // The extrusion direction (210/220/230), default (0, 0, 1).
    point extrusion() const;
    // The handle (code 5) as a number; 0 when absent.
    std::uint64_t handle() const;
};

struct layer_record {
    std::string_view name;
    int colour = 7;                 // code 62 as a signed 16-bit value; negative: the layer is off
    std::int32_t true_colour = -1;  // code 420, -1 when absent
    int flags = 0;
};

struct block_definition {
    std::string_view name;
    point base;
    std::vector<entity> entities;
};

struct header_values {
    std::string version = "AC1009";  // $ACADVER
    std::string code_page;           // $DWGCODEPAGE, e.g. "ANSI_1252"
    int insertion_units = 0;         // $INSUNITS
    point base;                      // $INSBASE
};

class document;

namespace detail {
class parser;
// The reads of the public functions below, reporting to a monitor (null: none).
document read_file(const std::filesystem::path& path, progress_monitor* monitor, bool header_only = false);
document parse(std::string bytes, progress_monitor* monitor);
}  // namespace detail

class document {
public:
    header_values header;
    std::vector<layer_record> layers;                               // in table order
    std::unordered_map<std::string_view, block_definition> blocks;  // by name as in the file
    std::vector<entity> entities;  // the ENTITIES section in file order, paper space included

    document() = default;
    document(const document&) = delete;
    document& operator=(const document&) = delete;
    document(document&&) noexcept = default;
    document& operator=(document&&) noexcept = default;

    // True from release 2007 (AC1021) on: texts are UTF-8.
    bool utf8() const;
    // A text of the file as UTF-8: the code page decoded (before 2007) and \U+XXXX escapes
    // replaced.
    std::string text(std::string_view raw) const;
    // The block of a name, or null.
    const block_definition* block(std::string_view name) const;

private:
    friend document detail::parse(std::string bytes, detail::progress_monitor* monitor);
    friend document detail::read_file(const std::filesystem::path& path, detail::progress_monitor* monitor,
                                      bool header_only);
    friend class detail::parser;
    void parse_text(std::string_view text, detail::progress_monitor* monitor, bool header_only = false);
    // The drawing in `bytes`, which `memory` keeps.
    static document from_memory(std::string_view bytes, std::shared_ptr<void> memory, detail::progress_monitor* monitor,
                                bool header_only = false);
    std::string m_bytes;              // the file (binary DXF rewritten as ASCII) ...
    std::shared_ptr<void> m_mapping;  // ... or the file mapped or read into memory
    // The tags of all entities, in mappings that never move; only the pages used are taken.
    std::vector<std::shared_ptr<void>> m_tag_spaces;
    // The last line of a text that does not end in a line end, copied with one.
    std::vector<std::unique_ptr<char[]>> m_last_lines;
};

// Reads a drawing from its bytes. Throws dxf_error for a file that is not DXF (the message
// kDwgNotSupported for a DWG file) or whose sections are broken.
document parse(std::string bytes);
// Reads the file; a file that cannot be read throws dxf_error "cannot read <path>".
document read_file(const std::filesystem::path& path);
// The same, telling `progress` how far the read has come; a read it stops throws
// read_cancelled (no dxf_error).
document read_file(const std::filesystem::path& path, const read_progress& progress);
// The header values of a file (its HEADER section alone is read): the version, code page,
// units and base point. Throws as read_file does.
header_values read_header(const std::filesystem::path& path);

// Arbitrary-axis algorithm: the world coordinates of a point given in the object coordinate
// system of the extrusion direction `normal`.
point ocs_to_wcs(const point& p, const point& normal);

}  // namespace Zel::cad::dxf
