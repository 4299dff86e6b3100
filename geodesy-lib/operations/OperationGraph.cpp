/*
 * Turns datum pairs into shortest step lists, then turns those lists into chains of operation
 * pointers. find_datum_paths works on indices alone; build_datum_transformations resolves them, so
 * its two vectors must be ordered like the datums and the definitions given to the search. The
 * chains borrow the operations, which therefore have to outlive the map.
 */
#include "geodesy-lib/operations/OperationGraph.h"

#include <cstdint>
#include <deque>

namespace Zel::geo2 {

namespace {

enum class colour : std::uint8_t { white, grey, black };

// The search asks about pairs that a usable definition joins, so it does not meet the -1 result.
int first_definition(const std::vector<std::pair<int, int>>& definitions, const std::vector<bool>& usable, int u, int w)
{
    for (std::size_t i = 0; i < definitions.size(); ++i) {
        const auto [s, t] = definitions[i];
        if (usable[i] && ((s == u && t == w) || (s == w && t == u)))
            return static_cast<int>(i);
    }
    return -1;
}

}  // namespace

datum_paths find_datum_paths(int datum_count, const std::vector<std::pair<int, int>>& definitions)
{
    datum_paths result;
    // A negative count becomes zero vertices instead of wrapping to a huge size; every definition
    // is then skipped.
    const std::size_t n = datum_count > 0 ? static_cast<std::size_t>(datum_count) : 0;
    std::vector<std::vector<std::pair<int, int>>> neighbours(n);  // (other datum, definition)
    std::vector<bool> usable(definitions.size(), false);
    for (std::size_t i = 0; i < definitions.size(); ++i) {
        const auto [s, t] = definitions[i];
        if (s < 0 || t < 0 || s >= datum_count || t >= datum_count) {
            // The entry keeps its place in `definitions`, so later definition numbers still match
            // the operation vector.
            result.skipped.push_back(static_cast<int>(i));
            continue;
        }
        usable[i] = true;
        neighbours[static_cast<std::size_t>(s)].emplace_back(t, static_cast<int>(i));
        neighbours[static_cast<std::size_t>(t)].emplace_back(s, static_cast<int>(i));
    }
    for (std::size_t s = 0; s < n; ++s) {
        std::vector<datum_path> path(n);
        std::vector<colour> state(n, colour::white);
        std::deque<std::size_t> queue{s};
        state[s] = colour::grey;
        while (!queue.empty()) {
            const std::size_t u = queue.front();
            queue.pop_front();
            for (const auto& [other, edge] : neighbours[u]) {
                const std::size_t w = static_cast<std::size_t>(other);
                // A datum is marked when queued, so its first path stays. With definitions (0,1),
                // (1,2), (0,2) and source 0, datum 2 gets the single step through definition 2,
                // and the later edge from 1 is ignored.
                if (state[w] != colour::white)
                    continue;
                if (w != u)
                    path[w] = path[u];
                const int ui = static_cast<int>(u), wi = static_cast<int>(w);
                path[w].push_back(path_step{ui, wi, first_definition(definitions, usable, ui, wi)});
                state[w] = colour::grey;
                queue.push_back(w);
            }
            state[u] = colour::black;
        }
        result.paths.emplace(static_cast<int>(s), std::move(path));
    }
    return result;
}

transformation_map build_datum_transformations(const datum_paths& found,
                                               const std::vector<operation*>& datum_operations,
                                               const std::vector<operation*>& transformation_operations)
{
    auto at = [](const std::vector<operation*>& v, int i) -> operation* {
        return i >= 0 && static_cast<std::size_t>(i) < v.size() ? v[static_cast<std::size_t>(i)] : nullptr;
    };
    transformation_map map;
    for (const auto& [s, paths] : found.paths) {
        for (const datum_path& path : paths) {
            // An empty path leaves source and target both s, for s itself as for an unreached
            // datum.
            datum_transformation sequence(s, s);
            if (operation* start = at(datum_operations, s))
                sequence.add(start);
            for (const path_step& step : path) {
                operation* shift = at(transformation_operations, step.definition);
                operation* end = at(datum_operations, step.to);
                // Both operations are checked before either is added, so a chain never ends on a
                // shift without its datum operation. If datum 2 has none, the path 0-1-2 yields a
                // chain with target 1.
                if (!shift || !end)
                    break;
                sequence.add(shift);
                sequence.add(end);
                sequence.target_index = step.to;
            }
            add_transformation(map, s, sequence);
        }
    }
    return map;
}

}  // namespace Zel::geo2
