#pragma once
// Shared by the tool tests: the geodetic header records of the test template
// (ED50 with UTM zone 31 as the survey datum, WGS 84 joined to it by a
// seven-parameter shift) and a whole-file reader.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "foundation/bytes/LittleEndian.h"
#include "database/items/ItemData.h"
#include "database/records/ItemRecord.h"
#include "database/items/ItemSearch.h"
#include "database/records/HdrList.h"
#include "geodesy/ClassicRecords.h"
#include "geodesy/tests/RecordTestSupport.h"

namespace tooltest {

using Bytes = std::vector<std::uint8_t>;

inline Bytes Datum(std::int32_t number, const std::string& name, const std::string& ellipsoid, double a, double invf)
{
    return classictest::DatumRecord(number, name, ellipsoid, a, invf);
}

inline std::string ReadFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

inline Bytes Ed50(std::int32_t number) { return Datum(number, "ED50", "International 1924", 6378388.0, 297.0); }
inline Bytes Wgs84(std::int32_t number) { return Datum(number, "WGS 84", "WGS 84", 6378137.0, 298.257223563); }
inline Bytes Etrs89(std::int32_t number) { return Datum(number, "ETRS89", "GRS 1980", 6378137.0, 298.257222101); }

// The records in order: two datums, the shift, the projection and its parameters.
inline std::vector<std::pair<HeaderRecordId, Bytes>> TemplateRecords()
{
    namespace le = Zel::le;
    std::vector<std::pair<HeaderRecordId, Bytes>> records;
    records.emplace_back(13, Ed50(1));
    records.emplace_back(13, Wgs84(2));
    records.emplace_back(206, classictest::ShiftRecord(1, 2, 0, 0, {-87.0, -98.0, -121.0, 0.5, -0.3, 0.2, 1.5}));
    Bytes projection(ClassicRecord::Projection::kSize, 0);
    le::SetI32(projection, ClassicRecord::Projection::kType, 3);
    le::SetRawText(projection, ClassicRecord::Projection::kName, ClassicRecord::Projection::kNameCapacity,
                   "UTM Zone 31 (ED50)");
    records.emplace_back(16, projection);
    // Transverse Mercator on 3 E: origin 0 N 3 E, FN 0, FE 500000, k 0.9996.
    Bytes tm(64, 0);
    le::SetU8(tm, 4 + 12, 'N');
    le::SetI32(tm, 20, 3);
    le::SetU8(tm, 20 + 12, 'E');
    le::SetF64(tm, 48, 500000.0);
    le::SetF64(tm, 56, 0.9996);
    records.emplace_back(17, tm);
    return records;
}

inline void AddTemplate(CHdrList& header)
{
    for (const auto& [id, r] : TemplateRecords())
        header.AddEntry(id, static_cast<std::int32_t>(r.size()), r.data());
}

// The same records as the items of a document: one per datum, the shift, the projection.
inline void AddTemplate(CItemDataArray& items)
{
    const auto records = TemplateRecords();
    const auto add = [&](ItemType type, std::size_t first, std::size_t count) {
        CItemData item(type);
        for (std::size_t i = first; i < first + count; ++i)
            item.AddBlock(records[i].first, records[i].second.data(),
                          static_cast<std::int32_t>(records[i].second.size()));
        sItemData record;
        item.DetachRecord(record);
        items.push_back(std::move(record));
    };
    add(typeDatum, 0, 1);
    add(typeDatum, 1, 1);
    add(typeDatumShift, 2, 1);
    add(typeProjection, 3, 2);
}

}  // namespace tooltest
