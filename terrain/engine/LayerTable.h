#pragma once
// The layers of a terrain project: names unique without regard to case, the current layer
// and the isolation of one layer in the drawing.
#include "terrain/engine/EngineTypes.h"

#include <string>
#include <vector>

namespace Zel::terrain {

class LayerTable {
public:
    int Count() const { return static_cast<int>(m_layers.size()); }
    bool Valid(int index) const { return index >= 0 && index < Count(); }
    const Layer& operator[](int index) const { return m_layers[static_cast<std::size_t>(index)]; }
    Layer& operator[](int index) { return m_layers[static_cast<std::size_t>(index)]; }
    const std::vector<Layer>& All() const { return m_layers; }

    // The layer of that name, case-blind; -1 when none.
    int Find(const std::string& name) const;
    bool NameIs(int index, const std::string& name) const;
    // Adds a layer named by the first kLayerNameLength characters of its name, up to `limit`
    // layers; kBadArgument for an empty or taken name.
    int Add(Layer layer, int limit, int& index);
    int Rename(int index, const std::string& name);
    // Removes a layer; the current and isolated layers follow.
    void Erase(int index);

    int Current() const { return m_current; }
    int SetCurrent(const std::string& name);
    int Isolate(int on, int index);
    bool Isolated() const { return m_isolated; }
    int IsolatedLayer() const { return m_isolatedLayer; }
    // On, and not hidden by the isolation of another layer.
    bool Shown(int index) const;

    void Clear();
    void Assign(std::vector<Layer> layers, int current, bool isolated, int isolatedLayer);

private:
    std::vector<Layer> m_layers;
    int m_current = 0;
    bool m_isolated = false;
    int m_isolatedLayer = 0;
};

}  // namespace Zel::terrain
