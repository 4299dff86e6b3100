#pragma once

// Times a PROJ pipeline over a set of points, for the geodesy benchmarks that compare with it.

#ifdef TAMSORA_HAVE_PROJ

#include "geodesy-lib/operations/Point3d.h"

#include <benchmark/benchmark.h>
#include <proj.h>

#include <cstring>
#include <vector>

inline void time_proj_pipeline(benchmark::State& state, const char* definition,
                               const std::vector<Zel::geo2::point3d>& points)
{
    PJ_CONTEXT* context = proj_context_create();
    proj_context_set_enable_network(context, 0);
    PJ* p = proj_create(context, definition);
    if (!p) {
        state.SkipWithError("proj_create failed");
        proj_context_destroy(context);
        return;
    }
    const std::size_t count = points.size();
    std::vector<Zel::geo2::point3d> buffer(count);
    const std::size_t stride = sizeof(Zel::geo2::point3d);
    for (auto _ : state) {
        state.PauseTiming();
        std::memcpy(buffer.data(), points.data(), count * sizeof(Zel::geo2::point3d));
        state.ResumeTiming();
        proj_trans_generic(p, PJ_FWD, &buffer[0].x, stride, count, &buffer[0].y, stride, count, &buffer[0].z, stride,
                           count, nullptr, 0, 0);
        benchmark::DoNotOptimize(buffer.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * count));
    proj_destroy(p);
    proj_context_destroy(context);
}

#endif
