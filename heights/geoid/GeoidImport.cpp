#include "heights/geoid/GeoidImport.h"

#include "heights/geoid/GeoidVocabulary.h"
#include "heights/geoid/GridFileHeaders.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace {

constexpr char kNotLittleEndian[] = "Binary format not little-endian";
constexpr char kReadError[] = "Unable to read from file:";

float SampleAsFloat(const std::uint8_t* raw, int type, bool swap)
{
    switch (type) {
    case 1: return static_cast<float>(GeoidSample<double>(raw, swap));
    case 2: return static_cast<float>(GeoidSample<std::int32_t>(raw, swap));
    case 3: return static_cast<float>(GeoidSample<std::int16_t>(raw, swap));
    default: return GeoidSample<float>(raw, swap);
    }
}

int SampleSize(int type) { return type == 1 ? 8 : type == 3 ? 2 : 4; }

bool Blank(const std::string& line)
{
    return std::all_of(line.begin(), line.end(), [](char c) { return std::isspace(static_cast<unsigned char>(c)); });
}

std::string DataError(double a, double b)
{
    char buffer[160];
    std::snprintf(buffer, sizeof buffer,
                  "Geoid height data error at\n( %.6lf ; %.6lf ).\nPlease fix the geoid data file.", a, b);
    return buffer;
}

// Minimum, maximum and spacing of the coordinates of one axis of a point list.
struct AxisEstimate {
    bool started = false;
    double minimum = 0.0, maximum = 0.0, previous = 0.0, spacing = 0.0, tolerance = 1.0 / 3600000.0, sum = 0.0;
    int count = 0;

    void Add(double v)
    {
        if (!started) {
            started = true;
            minimum = maximum = previous = v;
            return;
        }
        minimum = std::min(minimum, v);
        maximum = std::max(maximum, v);
        const double d = std::abs(v - previous);
        previous = v;
        if (d > tolerance && (spacing == 0.0 || d < spacing)) {
            spacing = d;
            tolerance = d / 10.0;
        } else if (spacing > 0.0 && d >= spacing && d < 2.0 * spacing) {
            sum += d;
            ++count;
        }
    }
    void Refine()
    {
        if (count > 1 && sum > tolerance) {
            const double mean = sum / count;
            if (std::abs(spacing / mean - 1.0) < 0.1)
                spacing = mean;
        }
    }
};

void SetNatural(CGeoidGrid& g, const AxisEstimate& a, const AxisEstimate& b, int unit)
{
    const double v[6] = {a.minimum, a.maximum, a.spacing, b.minimum, b.maximum, b.spacing};
    for (int i = 0; i < 6; ++i)
        g.SetHeaderValue(i, v[i], unit);
}

// A row of an OSTN02/OSGM02 file: the columns after the point number.
bool OstnRowStarted(const std::string& line) { return !line.empty() && line[0] == '1'; }

// The point-list first pass (formats 14 and 22).
bool PointListHeader(CGeoidGrid& g, const CGeoidInfo& info, GeoidImportLayout& layout,
                     const GeoidImportContext* context)
{
    layout.valueColumn = std::max(2, info.DataField - 1);
    AxisEstimate a, b;
    std::string line;
    bool first = true;
    g.Rewind();
    while (g.ReadLine(line)) {
        if (Blank(line))
            continue;
        const std::vector<double> n = ParseGeoidNumbers(line);
        if (first && !n.empty()) {
            layout.swapColumns = g.format == GeoidCodes::kFormatLlh && !CGeoidData::IsLatitude(n[0]);
            first = false;
        }
        if (n.size() < 3) {
            const std::string text = DataError(a.previous, b.previous);
            if (context && context->confirm && context->confirm(text))
                continue;
            return false;
        }
        a.Add(layout.swapColumns ? n[1] : n[0]);
        b.Add(layout.swapColumns ? n[0] : n[1]);
    }
    a.Refine();
    b.Refine();
    SetNatural(g, a, b, info.DataUnit);
    return true;
}

bool RecordsHeader(CGeoidGrid& g, const CGeoidInfo& info, const GeoidImportContext* context)
{
    AxisEstimate a, b;
    std::string line;
    g.Rewind();
    bool started = false;
    while (g.ReadLine(line)) {
        if (g.format == GeoidCodes::kFormatAusGeoid) {
            AusGeoidRecord r;
            if (ParseAusGeoidLine(line, r)) {
                a.Add(r.latitude);
                b.Add(r.longitude);
            }
            continue;
        }
        started = started || OstnRowStarted(line);
        if (!started || Blank(line))
            continue;
        const std::vector<double> n = ParseGeoidNumbers(line);
        if (n.size() < (g.format == GeoidCodes::kFormatOstn02 ? 7u : 5u)) {
            if (context && context->confirm && context->confirm(DataError(a.previous, b.previous)))
                continue;
            return false;
        }
        a.Add(n[1]);
        b.Add(n[2]);
    }
    SetNatural(g, a, b, info.DataUnit);
    return true;
}

}  // namespace

std::vector<double> ParseGeoidNumbers(const std::string& line)
{
    std::vector<double> out;
    const char* p = line.c_str();
    while (true) {
        char* end = nullptr;
        const double v = std::strtod(p, &end);
        if (end == p)
            break;
        out.push_back(v);
        p = end;
        if (*p == ',')
            ++p;
    }
    return out;
}

bool ParseAusGeoidLine(const std::string& line, AusGeoidRecord& record)
{
    if (line.size() < 40 || line.compare(0, 3, "GEO") != 0)
        return false;
    const std::size_t s = line.find('S', 3), e = line.find('E', 3);
    if (s == std::string::npos || e == std::string::npos || s < 4 || e < s + 2)
        return false;
    const std::vector<double> height = ParseGeoidNumbers(line.substr(3, s - 4));
    if (height.empty())
        return false;
    const std::string lat = line.substr(s + 1, e - s - 2);
    const std::string lon = line.substr(e + 1, std::min(line.size() - e - 1, e - s - 1));
    if (lat.size() < 5 || lon.size() < 6)
        return false;
    auto number = [](const std::string& text) { return std::strtod(text.c_str(), nullptr); };
    record.height = height[0];
    record.latitude = -(number(lat.substr(0, 2)) + number(lat.substr(2, 3)) / 60.0 + number(lat.substr(5)) / 3600.0);
    record.longitude = number(lon.substr(0, 3)) + number(lon.substr(3, 3)) / 60.0 + number(lon.substr(6)) / 3600.0;
    return true;
}

bool ReadGeoidImportHeader(CGeoidGrid& g, const CGeoidInfo& info, GeoidImportLayout& layout, std::string& error,
                           const GeoidImportContext* context)
{
    error.clear();
    std::uint8_t b[80] = {};
    const std::int64_t got = g.ReadAt(0, b, sizeof b);
    using namespace Zel::Heights;
    const HeaderBytes header(b);
    auto shortRead = [&](std::int64_t n) {
        if (got >= n)
            return false;
        error = kReadError;
        return true;
    };
    switch (g.format) {
    case 10:
    case 11:
    case 20:
    case 21:
    case 25:
    case 26: {
        g.Rewind();
        std::string line;
        int n = 0;
        while (n < 6 && g.ReadLine(line))
            for (double v : ParseGeoidNumbers(line))
                if (n < 6)
                    g.SetHeaderValue(n++, v, info.DataUnit);
        if (n < 6) {
            error = kReadError;
            return false;
        }
        return true;
    }
    case 12: {
        if (shortRead(72))
            return false;
        const IfeHeader h = IfeHeader::Read(header);
        for (int i = 0; i < 6; ++i)
            g.SetHeaderValue(i, h.angles[static_cast<std::size_t>(i)].Degrees(), 0);
        layout.dataOffset = 72, layout.sampleType = 2;
        return true;
    }
    case 13: {
        if (shortRead(44))
            return false;
        const NgsHeader h = NgsHeader::Read(header);
        g.limits = {h.south, 0.0, h.latitudeStep, h.west, 0.0, h.longitudeStep};
        g.limits[1] = g.limits[0] + static_cast<double>(h.rows - 1LL) * g.limits[2];
        g.limits[4] = g.limits[3] + static_cast<double>(h.columns - 1LL) * g.limits[5];
        if (h.byteOrder != 1) {
            g.byteOrder = -1;
            error = kNotLittleEndian;
            return false;
        }
        layout.dataOffset = 44, layout.storageOrder = 1;
        return true;
    }
    case 14:
    case 22: return PointListHeader(g, info, layout, context);
    case 15:
    case 23:
    case 24: return RecordsHeader(g, info, context);
    case 16: {
        if (shortRead(4))
            return false;
        const std::int32_t c = NgaHeader::Read(header).recordLength / 4;
        if (c != 8640 && c != 21600) {
            g.byteOrder = -1;
            error = kNotLittleEndian;
            return false;
        }
        g.limits = {-90.0, 90.0, 360.0 / c, 0.0, 360.0, 360.0 / c};
        return true;
    }
    case 17: {
        if (shortRead(80))
            return false;
        const NrcanHeader h = NrcanHeader::Read(header);
        g.limits = {h.south / 3600.0, h.north / 3600.0, h.latitudeStep / 3600.0,
                    h.west / 3600.0,  h.east / 3600.0,  h.longitudeStep / 3600.0};
        if (h.valueBytes != 4) {
            error = "Binary data size not 4 bytes";
            return false;
        }
        const double fileFactor = h.valuesPerMetre == 0.0 ? 1.0 : h.valuesPerMetre;
        g.scale = 1.0 / fileFactor;
        layout.dataOffset = 80, layout.sampleType = 2;
        layout.hasNoValue = true, layout.noValue = fileFactor * 9999.0;
        return true;
    }
    case 18: {
        g.Rewind();
        std::string line;
        std::vector<double> n;
        while (n.empty() && g.ReadLine(line))
            n = ParseGeoidNumbers(line);
        if (n.size() < 11 || n[7] != 0.0 || n[8] != 1.0 || n[9] != 1.0) {
            error = kReadError;
            return false;
        }
        for (int i = 0; i < 6; ++i)
            g.SetHeaderValue(i, n[static_cast<std::size_t>(i)], info.DataUnit);
        static constexpr int kOrders[5] = {-1, 3, 0, 2, 1};
        const int code = static_cast<int>(n[6]);
        if (code >= 1 && code <= 4)
            layout.storageOrder = kOrders[code];
        g.offset = n[10];
        return true;
    }
    case 19: {
        if (shortRead(56))
            return false;
        const SurferHeader h = SurferHeader::Read(header);
        const std::int16_t nx = h.columns, ny = h.rows;
        if (nx < 2 || ny < 2) {
            error = "Number of grid lines invalid";
            return false;
        }
        g.limits = {h.yMin, h.yMax, (h.yMax - h.yMin) / (ny - 1), h.xMin, h.xMax, (h.xMax - h.xMin) / (nx - 1)};
        layout.dataOffset = 56, layout.storageOrder = 1;
        return true;
    }
    case 27: error = "Grid file format not yet supported"; return false;
    case 28: {
        if (shortRead(40))
            return false;
        bool bigEndian = false;
        const GtxHeader h = GtxHeader::Read(header, bigEndian);
        if (bigEndian)
            layout.byteOrder = -1;
        g.limits = {h.south, 0.0, h.latitudeStep, h.west, 0.0, h.longitudeStep};
        g.limits[1] = g.limits[0] + static_cast<double>(h.rows - 1U) * g.limits[2];
        g.limits[4] = g.limits[3] + static_cast<double>(h.columns - 1U) * g.limits[5];
        layout.dataOffset = 40, layout.storageOrder = 1;
        return true;
    }
    default: error = kReadError; return false;
    }
}

bool ReadGeoidImportValues(CGeoidGrid& g, const CGeoidInfo& info, const GeoidImportLayout& layout,
                           const GeoidImportContext& context, std::vector<float>& eastShift,
                           std::vector<float>& northShift)
{
    const std::int64_t total = g.nodeCount;
    const std::int64_t step = std::max<std::int64_t>(1, total / 100);
    std::int64_t index = 0;
    auto store = [&](std::int64_t at, double raw) {
        g.StoreValue(at, static_cast<float>(raw));
        ++index;
        if (context.progress && index % step == 0)
            context.progress(static_cast<int>(std::min<std::int64_t>(100, index / step)));
    };
    std::string line;
    switch (g.format) {
    case 10:
    case 11:
    case 20:
    case 21:
    case 25:
    case 26:
        while (index < total && g.ReadLine(line))
            for (double v : ParseGeoidNumbers(line))
                if (index < total)
                    store(index, v);
        return true;
    case 18:
        if (g.ReadLine(line)) {
            const std::vector<double> n = ParseGeoidNumbers(line);
            for (std::size_t k = 0; k < n.size() && index < total; k += 2)
                store(index, n[k]);
        }
        return true;
    case 14:
    case 22: {
        g.Rewind();
        while (g.ReadLine(line)) {
            const std::vector<double> n = ParseGeoidNumbers(line);
            if (n.size() < 3 || static_cast<std::size_t>(layout.valueColumn) >= n.size())
                continue;
            const double a = layout.swapColumns ? n[1] : n[0], b = layout.swapColumns ? n[0] : n[1];
            store(g.NodeIndexAt(a, b), n[static_cast<std::size_t>(layout.valueColumn)]);
        }
        return true;
    }
    case 15: {
        g.Rewind();
        AusGeoidRecord r;
        while (g.ReadLine(line))
            if (ParseAusGeoidLine(line, r))
                store(g.NodeIndexAt(r.latitude, r.longitude), r.height);
        return true;
    }
    case 23:
    case 24: {
        const bool ostn = g.format == GeoidCodes::kFormatOstn02;
        if (ostn) {
            eastShift.assign(g.values.size(), -999.0f);
            northShift.assign(g.values.size(), -999.0f);
        }
        g.Rewind();
        bool started = false;
        while (g.ReadLine(line)) {
            started = started || OstnRowStarted(line);
            const std::vector<double> n = ParseGeoidNumbers(line);
            if (!started || n.size() < (ostn ? 7u : 5u))
                continue;
            const std::int64_t at = g.NodeIndexAt(n[1], n[2]);
            if (ostn) {
                g.StoreValueInto(eastShift, at, static_cast<float>(n[3]), false);
                g.StoreValueInto(northShift, at, static_cast<float>(n[4]), false);
                store(at, n[5]);
            } else {
                store(at, n[3]);
            }
        }
        return true;
    }
    case 16: {
        // Rows of c values between record markers; the closing column repeats the first.
        const std::int64_t c = g.nodes2 - 1;
        std::vector<float> row(static_cast<std::size_t>(c + 2));
        for (std::int64_t r = 0; r < g.nodes1; ++r) {
            const std::int64_t bytes = (c + 2) * 4;
            if (g.ReadAt(r * bytes, row.data(), static_cast<std::size_t>(bytes)) != bytes)
                break;
            for (std::int64_t k = 0; k < c; ++k)
                store(index, GeoidSample<float>(
                                 reinterpret_cast<const std::uint8_t*>(&row[static_cast<std::size_t>(k + 1)]), false));
            store(index, GeoidSample<float>(reinterpret_cast<const std::uint8_t*>(&row[1]), false));
        }
        return true;
    }
    default: {
        // Binary layouts: samples in reading order from the data offset.
        const int size = SampleSize(layout.sampleType);
        std::vector<std::uint8_t> chunk(static_cast<std::size_t>(size) * 65536);
        std::int64_t position = layout.dataOffset;
        while (index < total) {
            const std::int64_t want = std::min<std::int64_t>(65536, total - index) * size;
            const std::int64_t got = g.ReadAt(position, chunk.data(), static_cast<std::size_t>(want));
            if (got <= 0)
                break;
            for (std::int64_t k = 0; k + size <= got; k += size)
                store(index, SampleAsFloat(chunk.data() + k, layout.sampleType, layout.byteOrder == -1));
            position += got;
            if (got < want)
                break;
        }
        (void)info;
        return true;
    }
    }
}
