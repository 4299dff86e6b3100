/*
 * Holds one triangulation per layer, together with the link and contour settings. Build reads the
 * current link settings, so changing them affects later builds and leaves existing models as they
 * are.
 */
#include "terrain/engine/TerrainModels.h"

#include <cmath>

namespace Zel::terrain {

TerrainModels::TerrainModels()
{
    m_link.d = {160.0 * M_PI / 180.0, 0.0, 0.0};
    m_contour.d = {1.0, 0.0, 0.0};
}

int TerrainModels::SetLink(const LinkSettings& s)
{
    if (!std::isfinite(s.d[0]) || !std::isfinite(s.d[1]) || s.d[0] < 0 || s.d[1] < 0)
        return kBadArgument;
    m_link = s;
    return kOk;
}

int TerrainModels::SetContour(const ContourSettings& s)
{
    // The negated comparison also rejects NaN, which a plain test for zero or less would let
    // through.
    if (!(s.d[0] > 0) || !std::isfinite(s.d[0]) || !std::isfinite(s.d[2]))
        return kBadArgument;
    m_contour = s;
    return kOk;
}

void TerrainModels::AssignSettings(const LinkSettings& link, const ContourSettings& contour)
{
    m_link = link;
    m_contour = contour;
}

int TerrainModels::Build(int layer, std::vector<DtmPoint> points, const std::vector<Vertex3>& outline,
                         const std::vector<std::pair<int, int>>& breaklines, int& slot)
{
    auto dtm = std::make_unique<Dtm>();
    // A maximum link angle above pi can only be meant in degrees.
    const double angle = m_link.d[0] > M_PI ? m_link.d[0] * M_PI / 180.0 : m_link.d[0];
    // A setting of 160 arrives here as about 2.79, while 3.0 is taken as radians unchanged.
    dtm->Build(std::move(points), angle, m_link.d[1], outline, breaklines);
    // Nothing has been stored yet, so the layer's previous model, its outline start and the slot
    // survive a failed link.
    if (dtm->Empty())
        return kNotLinked;
    // The incoming slot must be saved before the next line overwrites it.
    m_outlineStarts[layer] = slot;
    slot = dtm->StartPoint();
    m_models[layer] = std::move(dtm);
    return kOk;
}

const Dtm* TerrainModels::Of(int layer) const
{
    const auto it = m_models.find(layer);
    return it == m_models.end() ? nullptr : it->second.get();
}

int TerrainModels::OutlineStart(int layer) const
{
    const auto it = m_outlineStarts.find(layer);
    return it == m_outlineStarts.end() ? 0 : it->second;
}

void TerrainModels::EraseLayer(int layer)
{
    std::map<int, std::unique_ptr<Dtm>> models;
    // Map keys are fixed, so the map is rebuilt: erasing 2 from layers 1, 2 and 3 keeps 1 and
    // moves 3 to 2.
    for (auto& [index, dtm] : m_models)
        if (index != layer)
            models.emplace(index > layer ? index - 1 : index, std::move(dtm));
    m_models = std::move(models);
}

void TerrainModels::Clear()
{
    m_models.clear();
    m_outlineStarts.clear();
}

}  // namespace Zel::terrain
