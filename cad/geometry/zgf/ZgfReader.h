#pragma once
// The zgf reader: a zgf file (or the zgf data inside an SD container) into a CAD tree.
//
// Only hierarchical top-level 'grup' blocks are read, all merged into the target; afterwards
// duplicate ids are renumbered and every child of the target that is not a group is dropped.
// Damaged data throws the read errors of ZgfErrors.h ("file has an inconsistent internal
// structure" also for a fixed-width block shorter than its width, triangle indices beyond the
// vertices, geometry before an area's first edge, or groups nested deeper than 256 levels);
// the target keeps what was read up to the error.
#include "cad/geometry/model/Primitives.h"
#include "cad/geometry/model/Visitors.h"
#include "cad/geometry/zgf/FileIterator.h"

#include <cstdint>
#include <filesystem>
#include <istream>
#include <memory>
#include <string>
#include <unordered_set>

namespace Zel::zgf {

// Files below this size are read into memory at once.
inline constexpr std::int64_t in_memory_limit = 52428800;

// Throws file_open_error, file_read_error, the read errors, and the spline and vertex
// attribute errors of damaged geometry. A container without zgf data leaves the target alone.
void read_file(const std::filesystem::path& path, cad::group& target);
// The zgf data at [offset, offset + length) of a stream (length <= 0: to the end) into the
// target, with the same top-level rules.
void read_stream(std::istream& stream, std::int64_t offset, std::int64_t length, cad::group& target);
// The last primitive block of a whole zgf stream, with the property blocks that follow it;
// null when there is none.
std::unique_ptr<cad::primitive> read_primitive(std::istream& stream);

}  // namespace Zel::zgf

namespace Zel::cad {

class fix_duplicate_ids : public modifying_function_visitor {
public:
    // The file keeps the next free id as a signed 32-bit integer, so no id may lie above this.
    static constexpr std::uint32_t max_id = 0x7FFFFFFEu;
    std::unordered_set<std::uint32_t> seen;
    // Every id in range that the tree holds; a fresh id is none of them.
    std::unordered_set<std::uint32_t> taken;
    std::uint32_t counter = 0;
    std::int32_t repairs = 0;
    void call(primitive& p) override;

private:
    std::uint32_t fresh_id();
    std::uint32_t lowest_free = 1;
};

// Gives every repeated id (0 included) and every id above max_id a fresh one above the
// highest kept (the lowest unused one once that reaches max_id), sets the root's integer 1500 to the next free id and returns the number of ids
// changed.
std::int32_t repair_duplicate_ids(group& root);

// A group read from the zgf file at `path`.
group read_group(const std::filesystem::path& path);

}  // namespace Zel::cad

namespace Zel {

// Reads at most max_bytes of the file from its start into `out`; true when the file is at
// least max_bytes long. Throws file_open_error, file_read_error.
bool read_file_to_string(const std::filesystem::path& path, std::string& out, std::size_t max_bytes);

}  // namespace Zel
