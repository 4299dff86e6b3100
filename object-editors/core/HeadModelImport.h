#pragma once
// The head model import from a mapping file, free of Qt: a closed box of four
// sections on the file marks the head's position and outline; each cell of
// the model gets the surface height below it. The mapping file is read
// through IMappingFile (surfaces, boxes, sections, heights).
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "object-editors/core/Progress.h"
#include "objects/dredging/HeadModel.h"

namespace Zel::ObjectEditors {

struct MapPoint {
    double e = 0, n = 0, h = 0;
};
struct LineSection {
    int polylineId = 0;
    MapPoint start, end;
};

class IMappingFile {
public:
    virtual ~IMappingFile() = default;
    // Surfaces (layers) by name with their ids.
    virtual std::vector<std::pair<std::string, int>> Layers() const = 0;
    // Named closed polylines of five points on the layer, with their ids.
    virtual std::vector<std::pair<std::string, int>> Boxes(int layerId) const = 0;
    virtual std::vector<LineSection> Sections(int polylineId) const = 0;
    // The surface height at a position; none outside the surface.
    virtual std::optional<double> ElevationAt(int layerId, double e, double n) const = 0;
};

// Degrees clockwise from grid north, 0 to 360, from the start to the end.
double SectionBearing(const LineSection& section);
// "%6.2lf" of each section's bearing.
std::vector<std::string> BearingTexts(const std::vector<LineSection>& sections);

struct ReferenceGeometry {
    int section = 0;   // the reference side the box lies right of
    int adjacent = 0;  // the side across it
    MapPoint corner;
    double bearing = 0;
};
// The box must have four sections and `reference` be 0 to 3.
std::optional<ReferenceGeometry> GetReferenceGeometry(const std::vector<LineSection>& box, int reference);

struct HeadImportOptions {
    double referenceHeight = 0;
    double fillPercentage = 100;
    bool excludeAbove = false;
};

// The model keeps its row and column counts and takes the box's size; every
// cell's height is sampled. False for a bad box or a cancel (the cells not
// visited stay included at 0).
bool ImportHeadModel(Zel::Dredging::CDredgeHeadModel& model, const IMappingFile& file, int layerId,
                     const std::vector<LineSection>& box, int reference, const HeadImportOptions& options,
                     IProgress* progress);

}  // namespace Zel::ObjectEditors
