#pragma once
// The triangulated terrain models of a project's layers, with the link and contour settings
// they are made and contoured with.
#include "terrain/engine/EngineTypes.h"

#include <map>
#include <memory>
#include <utility>
#include <vector>

namespace Zel::terrain {

class TerrainModels {
public:
    TerrainModels();

    const LinkSettings& Link() const { return m_link; }
    int SetLink(const LinkSettings& s);
    const ContourSettings& Contour() const { return m_contour; }
    int SetContour(const ContourSettings& s);
    void AssignSettings(const LinkSettings& link, const ContourSettings& contour);

    // Triangulates a layer's points within an outline (empty: their hull) and along its
    // breaklines. `slot` in: the outline's first point, out: a point of the network.
    int Build(int layer, std::vector<DtmPoint> points, const std::vector<Vertex3>& outline,
              const std::vector<std::pair<int, int>>& breaklines, int& slot);
    const Dtm* Of(int layer) const;
    const std::map<int, std::unique_ptr<Dtm>>& All() const { return m_models; }
    // The outline start a layer was linked with (0 none).
    int OutlineStart(int layer) const;

    void Erase(int layer) { m_models.erase(layer); }
    // Drops a removed layer's model and moves those of later layers down one.
    void EraseLayer(int layer);
    // Drops the models; the outline starts they were linked with stay.
    void DropModels() { m_models.clear(); }
    void Clear();

private:
    LinkSettings m_link;
    ContourSettings m_contour;
    std::map<int, std::unique_ptr<Dtm>> m_models;  // by layer
    std::map<int, int> m_outlineStarts;            // by layer
};

}  // namespace Zel::terrain
