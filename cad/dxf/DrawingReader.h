#pragma once
// Reading a DXF drawing into the CAD model: one group per drawing layer under the caller's
// root ("idnr" the layer's index in the layer table, "name", "lcol" from the colour index),
// filled with the primitives of the layer's model-space entities. Also the drawing's units
// and an optional progress log beside the drawing.
//
// A DWG file is refused with kDwgNotSupported. Broken files throw std::runtime_error
// "DXF error: " followed by the reason.
#include "cad/dxf/EntityConversion.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace Zel::cad::dxf {

using layer_filter = std::function<bool(int)>;

// How a read ended: the whole drawing read, or stopped by its progress hook (then nothing of
// it was added).
enum class read_outcome { complete, cancelled };

// The name of a units code in messages ("Millimeters"); "Undefined (not supported)" for 0
// and unknown codes; empty for metres (6).
std::string units_name(int code);
// The scale to metres the import applies: 0.001 for millimetres, 0.01 for centimetres,
// else 1.
double units_scale(int code);

class drawing_reader {
public:
    bool log_enabled = false;
    // Told how far read_layers and read_drawing have come (the file's parse, then its
    // conversion); false stops the read, which then returns read_outcome::cancelled.
    read_progress progress;

    drawing_reader() = default;

    // Reports the drawing's units in `message` ("Unit scaling is set to ..."); true only
    // for metres (then the message is empty).
    bool check_units(const std::filesystem::path& path, std::string& message);
    // Appends one group per accepted layer to `root`.
    read_outcome read_layers(const std::filesystem::path& path, group& root, bool fill_ids, const layer_filter& filter);
    // Appends the accepted layers with their model-space entities. Coordinates are moved by
    // the negated base point ($INSBASE), scaled to metres unless `ignore_units`, then given
    // to `transform`. A cancelled read leaves `root` and the messages as they were.
    read_outcome read_drawing(const std::filesystem::path& path, group& root, const vertex_transform& transform,
                              bool fill_ids, const layer_filter& filter, bool ignore_units);
    // What the last read_drawing left out: one line per entity type not read, with its
    // count ("2 RAY entities not read: ...").
    const std::vector<std::string>& messages() const { return m_messages; }
    // Writes a line to the standard output and to "<drawing>.log" when the log is enabled.
    void log(const std::string& message);

private:
    std::filesystem::path m_path;
    std::ofstream m_log;
    std::vector<std::string> m_messages;
};

// Appends the groups of the accepted layers to `root`; maps their decoded names to indices.
std::unordered_map<std::string, int> read_layer_groups(const document& doc, group& root, const layer_filter& filter);

// The conversion of `read_drawing` on a drawing in memory (no ids filled; dxf_error passes).
void convert_document(const document& doc, group& root, const vertex_transform& transform, const layer_filter& filter,
                      bool ignore_units);

// The same, counting the entity types read as nothing into `skipped`.
void convert_document(const document& doc, group& root, const vertex_transform& transform, const layer_filter& filter,
                      bool ignore_units, std::map<std::string, std::size_t>& skipped);
namespace detail {
// The same, checking `monitor` (null: none) as it goes; a cancelled conversion throws
// read_cancelled and leaves `root` as it was.
void convert_document(const document& doc, group& root, const vertex_transform& transform, const layer_filter& filter,
                      bool ignore_units, std::map<std::string, std::size_t>& skipped, progress_monitor* monitor);
}  // namespace detail

// The messages naming the skipped entity types with their counts.
std::vector<std::string> skipped_messages(const std::map<std::string, std::size_t>& skipped);

// Numbers every primitive of id 0 under `root` above the highest id present.
void fill_missing_ids(group& root);

}  // namespace Zel::cad::dxf
