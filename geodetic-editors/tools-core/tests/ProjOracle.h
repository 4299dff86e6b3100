#pragma once
// PROJ as the oracle of the geodetic set-up tests: its objects by EPSG code (the conversion of a
// projected system, an EPSG operation with heights, areas of use, codes by name). PROJ serves the
// tests only.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <numbers>
#include <string>

#if !defined(TAMSORA_HAVE_PROJ) && __has_include(<proj.h>)
#define TAMSORA_HAVE_PROJ 1
#endif
#if TAMSORA_HAVE_PROJ
#include <proj.h>
#endif

namespace projoracle {

constexpr double kDegree = std::numbers::pi / 180.0;
constexpr double kTolerance = 1e-3;  // metres
constexpr double kMetresPerDegree = 6378137.0 * kDegree;
inline const char* const kProjGrids = "/usr/share/proj";

struct Area {
    double west = 0, south = 0, east = 0, north = 0;
    bool valid = false;
};

// The shared part of two areas; the first when the second is not valid.
inline Area Overlap(const Area& a, const Area& b)
{
    if (!b.valid)
        return a;
    Area o{std::max(a.west, b.west), std::max(a.south, b.south), std::min(a.east, b.east), std::min(a.north, b.north),
           a.valid};
    o.valid = o.valid && o.west < o.east && o.south < o.north;
    return o;
}

#if TAMSORA_HAVE_PROJ

// PROJ's objects by EPSG code, each made once.
class Proj {
public:
    Proj() : m_context(proj_context_create()) {}
    ~Proj()
    {
        for (auto& [code, p] : m_objects)
            proj_destroy(p);
        proj_context_destroy(m_context);
    }
    Proj(const Proj&) = delete;
    Proj& operator=(const Proj&) = delete;

    bool Ready() const
    {
        PJ* wgs84 = m_context ? proj_create(m_context, "EPSG:4326") : nullptr;
        proj_destroy(wgs84);
        return wgs84 != nullptr;
    }

    // The conversion of a projected system from its geographic system (lon, lat, h in degrees).
    PJ* Projection(int code)
    {
        return Cached("crs:" + std::to_string(code), [&] {
            PJ* crs = proj_create(m_context, ("EPSG:" + std::to_string(code)).c_str());
            PJ* geographic = crs ? proj_crs_get_geodetic_crs(m_context, crs) : nullptr;
            PJ* op =
                geographic ? proj_create_crs_to_crs_from_pj(m_context, geographic, crs, nullptr, nullptr) : nullptr;
            PJ* normal = op ? proj_normalize_for_visualization(m_context, op) : nullptr;
            for (PJ* p : {op, geographic, crs})
                proj_destroy(p);
            return normal;
        });
    }

    // The EPSG operation of a code, with heights: its own pipeline without the steps that keep
    // the height (lat, lon, h in degrees, from its source to its target).
    PJ* Operation(int code)
    {
        return Cached("op:" + std::to_string(code), [&]() -> PJ* {
            PJ* op = proj_create(m_context, ("urn:ogc:def:coordinateOperation:EPSG::" + std::to_string(code)).c_str());
            const char* text = op ? proj_as_proj_string(m_context, op, PJ_PROJ_5, nullptr) : nullptr;
            std::string pipeline = text ? text : "";
            proj_destroy(op);
            for (const std::string step : {" +step +proj=push +v_3", " +step +proj=pop +v_3"})
                for (std::size_t at; (at = pipeline.find(step)) != std::string::npos;)
                    pipeline.erase(at, step.size());
            if (pipeline.empty())
                return nullptr;
            return proj_create(m_context, pipeline.c_str());
        });
    }

    Area AreaOf(const std::string& urn)
    {
        Area a;
        PJ* p = proj_create(m_context, urn.c_str());
        a.valid = p && proj_get_area_of_use(m_context, p, &a.west, &a.south, &a.east, &a.north, nullptr);
        proj_destroy(p);
        if (a.valid && a.east < a.west)
            a.east += 360.0;
        return a;
    }

    // The code of a projected EPSG system by its name; 0 when none or several.
    int CodeOfName(const std::string& name)
    {
        PJ_TYPE type = PJ_TYPE_PROJECTED_CRS;
        PJ_OBJ_LIST* found = proj_create_from_name(m_context, "EPSG", name.c_str(), &type, 1, 0, 0, nullptr);
        int code = 0;
        if (found) {
            const int count = proj_list_get_count(found);
            PJ* first = count == 1 ? proj_list_get(m_context, found, 0) : nullptr;
            const char* id = first ? proj_get_id_code(first, 0) : nullptr;
            code = id ? std::atoi(id) : 0;
            proj_destroy(first);
            proj_list_destroy(found);
        }
        return code;
    }

private:
    template <typename Make>
    PJ* Cached(const std::string& key, Make make)
    {
        auto it = m_objects.find(key);
        if (it == m_objects.end())
            it = m_objects.emplace(key, make()).first;
        return it->second;
    }

    PJ_CONTEXT* m_context = nullptr;
    std::map<std::string, PJ*> m_objects;
};

#endif

}  // namespace projoracle
