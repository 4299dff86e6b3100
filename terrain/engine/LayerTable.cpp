/*
 * Keeps the layer list of a project along with the current layer and the isolated one, both held
 * as positions in the list. Names are cut to kLayerNameLength and compared on lowered copies, so
 * Find, NameIs, Add and Rename agree on what counts as the same name. Erase, Shown and operator[]
 * do not test their index; callers check it with Valid first.
 */
#include "terrain/engine/LayerTable.h"

#include "terrain/engine/NameText.h"

#include <algorithm>

namespace Zel::terrain {

int LayerTable::Find(const std::string& name) const
{
    const std::string lower = LowerAscii(name);
    for (int i = 0; i < Count(); ++i)
        if (LowerAscii((*this)[i].name) == lower)
            return i;
    return -1;
}

bool LayerTable::NameIs(int index, const std::string& name) const
{
    return Valid(index) && LowerAscii((*this)[index].name) == LowerAscii(name);
}

int LayerTable::Add(Layer layer, int limit, int& index)
{
    // The cut comes before the duplicate test, so two long names that share their first 16
    // characters collide.
    layer.name = layer.name.substr(0, kLayerNameLength);
    if (layer.name.empty() || Find(layer.name) >= 0)
        return kBadArgument;
    if (Count() >= limit)
        return kLimitReached;
    m_layers.push_back(std::move(layer));
    index = Count() - 1;
    return kOk;
}

int LayerTable::Rename(int index, const std::string& name)
{
    if (!Valid(index))
        return kBadLayer;
    const std::string cut = name.substr(0, kLayerNameLength);
    if (cut.empty())
        return kBadArgument;
    // The layer itself is left out of the comparison, so a change of case alone, such as Road to
    // ROAD, is accepted.
    for (int i = 0; i < Count(); ++i)
        if (i != index && NameIs(i, cut))
            return kBadArgument;
    (*this)[index].name = cut;
    return kOk;
}

void LayerTable::Erase(int index)
{
    m_layers.erase(m_layers.begin() + index);
    if (m_current >= Count())
        m_current = Count() - 1;
    if (m_isolated && m_isolatedLayer == index)
        m_isolated = false;
}

int LayerTable::SetCurrent(const std::string& name)
{
    const int index = Find(name);
    if (index < 0)
        return kBadLayer;
    m_current = index;
    return kOk;
}

int LayerTable::Isolate(int on, int index)
{
    if (on && !Valid(index))
        return kBadLayer;
    m_isolated = on != 0;
    m_isolatedLayer = on ? index : 0;
    return kOk;
}

bool LayerTable::Shown(int index) const
{
    return (*this)[index].settings.v[LayerSettings::kOn] == 1 && !(m_isolated && index != m_isolatedLayer);
}

void LayerTable::Clear()
{
    m_layers.clear();
    m_current = 0;
    m_isolated = false;
    m_isolatedLayer = 0;
}

void LayerTable::Assign(std::vector<Layer> layers, int current, bool isolated, int isolatedLayer)
{
    m_layers = std::move(layers);
    // The inner max keeps the upper bound at 0 for an empty list; clamp requires that it is not
    // below the lower one.
    m_current = std::clamp(current, 0, std::max(0, Count() - 1));
    m_isolated = isolated;
    m_isolatedLayer = isolatedLayer;
}

}  // namespace Zel::terrain
