// Terrain-model project files: the SQLite project read with every value checked, then the
// project walked the way the project class and the PRO reader walk it (layers, records,
// line segments, terrain models linked and asked for elevations).
#include "FuzzTarget.h"

#include "terrain/engine/Engine.h"

#include <array>

using namespace Zel::terrain;

TAMSORA_FUZZ_TARGET(terrain_project)
{
    const TamsoraFuzz::InputFile file(data, size, ".pro");
    Engine engine;
    int lock = 0;
    if (engine.ReadProject(file.Path(), lock) != kOk)
        return 0;
    for (int layer = 0; layer < engine.LayerCount() && layer < 16; ++layer) {
        int linked = 0, start = 0;
        engine.CheckDtm(layer, linked, start);
        int slot = 0;
        if (engine.DtmLink(layer, slot) == kOk) {
            std::array<int, 3> corners{};
            int found = 0;
            double z = 0;
            engine.DtmElevation(slot, 0, 0, corners, found, z);
            int count = 0, other = 0;
            if (engine.NumLinksAtPnt(slot, count) == kOk && count > 0)
                engine.LinkPnt(slot, 1, other);
        }
    }
    for (int r = 1; r <= engine.ObjectCount() && r <= 10000; ++r) {
        RecordValues values;
        if (engine.GetRecordValues(r, values) != kOk)
            continue;
        Polyseg p;
        if (engine.ComputePolyseg(r, p) == kOk) {
            (void)Engine::PolysegArea(p);
            (void)Engine::PolysegLength(p);
        }
    }
    return 0;
}
