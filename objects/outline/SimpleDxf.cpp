/*
 * Turns ASCII DXF text into a Drawing and a Drawing back into DXF text, with file wrappers around
 * both directions. Reading cuts the text into code/value pairs, then walks them entity by entity,
 * collecting layers and scaled polylines. The pairs are views into the caller's text, so that text
 * must stay alive and unmoved until parsing ends. Writing builds the complete text in memory first
 * and only then touches the disk. Damaged input and failed file access both end in
 * std::runtime_error, so no partial Drawing is returned.
 */
#include "objects/outline/SimpleDxf.h"

#include <array>
#include <charconv>
#include <cstdlib>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>
#include <vector>

namespace Zel::Objects {

namespace {

// The value points into the parsed text and owns nothing.
struct Pair {
    int code = 0;
    std::string_view value;
};

// Group codes are often padded with leading blanks, and files read in binary keep the carriage
// return of each line; both must go before numbers and names are compared.
std::string_view Trim(std::string_view s)
{
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
        s.remove_suffix(1);
    return s;
}

std::vector<Pair> Tokenise(std::string_view text)
{
    std::vector<std::string_view> lines;
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t end = text.find('\n', at);
        if (end == std::string_view::npos)
            end = text.size();
        lines.push_back(Trim(text.substr(at, end - at)));
        at = end + 1;
    }
    // Blank lines at the end would upset the pairing of lines, so they go before the parity check.
    // Blank lines elsewhere stay, since an empty value is legal.
    while (!lines.empty() && lines.back().empty())
        lines.pop_back();
    if (lines.size() % 2 != 0)
        throw std::runtime_error("DXF: odd number of lines");
    std::vector<Pair> pairs;
    pairs.reserve(lines.size() / 2);
    for (std::size_t i = 0; i < lines.size(); i += 2) {
        Pair p;
        const std::string_view c = lines[i];
        const auto r = std::from_chars(c.data(), c.data() + c.size(), p.code);
        // The code must fill its whole line: "10" passes, while "10a" or an empty line throws.
        // This also catches text whose pairing has slipped by a line.
        if (r.ec != std::errc() || r.ptr != c.data() + c.size())
            throw std::runtime_error("DXF: bad group code");
        p.value = lines[i + 1];
        pairs.push_back(p);
    }
    return pairs;
}

// The complete text must be a number; an empty value or trailing characters throw.
double Number(std::string_view v)
{
    // strtod on a bounded copy: from_chars for doubles is not in every library we build with.
    const std::string s(v);
    char* end = nullptr;
    const double d = std::strtod(s.c_str(), &end);
    if (s.empty() || end != s.c_str() + s.size())
        throw std::runtime_error("DXF: bad number");
    return d;
}

// Stops at the first character that is no digit, so "8.0" gives 8. Text without a leading integer,
// or one too large for int, throws.
int Integer(std::string_view v)
{
    int i = 0;
    const auto r = std::from_chars(v.data(), v.data() + v.size(), i);
    if (r.ec != std::errc())
        throw std::runtime_error("DXF: bad integer");
    return i;
}

// DXF true colour holds red in the high byte, ColorRef in the low one. 16744448 (0xFF8000) has red
// 255, green 128, blue 0 and becomes 33023 (0x0080FF).
ColorRef FromTrueColour(int rgb)
{
    return Rgb(static_cast<unsigned>(rgb >> 16) & 0xFF, static_cast<unsigned>(rgb >> 8) & 0xFF,
               static_cast<unsigned>(rgb) & 0xFF);
}

std::string ReadFile(const std::string& path)
{
    std::error_code ec;
    const auto size = std::filesystem::file_size(path, ec);
    if (ec)
        throw std::runtime_error("DXF: cannot open " + path);
    // The size is checked before anything is loaded, so an oversized file costs no memory.
    if (size > kMaxDxfBytes)
        throw std::runtime_error("DXF: file too large");
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw std::runtime_error("DXF: cannot open " + path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace

// A header variable is a code 9 pair with its name, and its value is the pair right after it; the
// loop stops one short so that this next pair exists.
int ParseDxfUnits(std::string_view text)
{
    const std::vector<Pair> pairs = Tokenise(text);
    for (std::size_t i = 0; i + 1 < pairs.size(); ++i)
        if (pairs[i].code == 9 && pairs[i].value == "$INSUNITS" && pairs[i + 1].code == 70)
            return Integer(pairs[i + 1].value);
    return 0;
}

Drawing ParseDxf(std::string_view text, const std::function<bool(int)>& acceptLayer, bool ignoreScaling)
{
    const std::vector<Pair> pairs = Tokenise(text);
    double scale = 1.0;
    if (!ignoreScaling) {
        const int units = ParseDxfUnits(text);
        // Codes 4 and 5 are millimetres and centimetres: with 4, a coordinate of 12500 becomes
        // 12.5. Other codes, unset included, leave the coordinates as they are.
        scale = units == 4 ? 0.001 : units == 5 ? 0.01 : 1.0;
    }
    Drawing drawing;
    std::map<std::string, std::size_t> byName;
    // Finds a layer by name or appends it with the next id, so an id is also the index in
    // drawing.layers. The map keeps indices because the vector may move its elements as it grows;
    // for the same reason a returned reference holds only until the next new layer.
    auto layerOf = [&](const std::string& name) -> DrawingLayer& {
        auto it = byName.find(name);
        if (it == byName.end()) {
            DrawingLayer layer;
            layer.name = name;
            layer.id = static_cast<std::int32_t>(drawing.layers.size());
            it = byName.emplace(name, drawing.layers.size()).first;
            drawing.layers.push_back(std::move(layer));
        }
        return drawing.layers[it->second];
    };

    // Entities: one at a time, from its 0 group to the next.
    std::string section;
    std::size_t i = 0;
    while (i < pairs.size()) {
        const Pair& p = pairs[i];
        if (p.code != 0) {
            ++i;
            continue;
        }
        const std::string_view type = p.value;
        std::size_t end = i + 1;
        while (end < pairs.size() && pairs[end].code != 0)
            ++end;
        // First pair with this code inside the current entity, or null. It sees `end` by
        // reference, so it must be called before the POLYLINE branch moves `end` past the
        // vertices.
        auto field = [&](int code) -> const Pair* {
            for (std::size_t k = i + 1; k < end; ++k)
                if (pairs[k].code == code)
                    return &pairs[k];
            return nullptr;
        };
        if (type == "SECTION") {
            const Pair* name = field(2);
            section = name ? std::string(name->value) : std::string();
        } else if (type == "ENDSEC") {
            section.clear();
        } else if (type == "LAYER" && section == "TABLES") {
            if (const Pair* name = field(2))
                layerOf(std::string(name->value));
        } else if (section == "ENTITIES" && (type == "LWPOLYLINE" || type == "POLYLINE" || type == "LINE")) {
            // An entity without a layer belongs to layer "0", the DXF default. The layer is
            // registered even if its lines are then refused, which keeps the ids independent of
            // the filter.
            const Pair* layerName = field(8);
            DrawingLayer& layer = layerOf(layerName ? std::string(layerName->value) : std::string("0"));
            // An empty function accepts all layers.
            const bool accepted = !acceptLayer || acceptLayer(layer.id);
            DrawingLine line;
            if (const Pair* c = field(420))
                line.lineColour = FromTrueColour(Integer(c->value));
            bool closed = false;
            // Bit 1 of the flags marks a closed polyline.
            if (const Pair* flags = field(70))
                closed = (Integer(flags->value) & 1) != 0;
            if (type == "LWPOLYLINE") {
                const Pair* elevation = field(38);
                const double z = elevation ? Number(elevation->value) : 0.0;
                // Codes 10 and 20 repeat for each vertex, so field(), which finds only the first,
                // will not do. Code 10 opens a vertex and the following 20 fills in its y: 10/1,
                // 20/2, 10/3, 20/4 at elevation 5 gives (1, 2, 5) and (3, 4, 5).
                for (std::size_t k = i + 1; k < end; ++k) {
                    if (pairs[k].code == 10)
                        line.vertices.push_back({Number(pairs[k].value), 0.0, z});
                    else if (pairs[k].code == 20 && !line.vertices.empty())
                        line.vertices.back()[1] = Number(pairs[k].value);
                }
            } else if (type == "LINE") {
                auto value = [&](int code) {
                    const Pair* f = field(code);
                    return f ? Number(f->value) : 0.0;
                };
                line.vertices.push_back({value(10), value(20), value(30)});
                line.vertices.push_back({value(11), value(21), value(31)});
            } else {
                // POLYLINE: the VERTEX entities up to SEQEND.
                std::size_t k = end;
                // Vertices are entities of their own, so they start where the POLYLINE's pairs
                // end.
                while (k < pairs.size() && pairs[k].code == 0 && pairs[k].value == "VERTEX") {
                    std::size_t vEnd = k + 1;
                    std::array<double, 3> v{0, 0, 0};
                    for (; vEnd < pairs.size() && pairs[vEnd].code != 0; ++vEnd) {
                        const int c = pairs[vEnd].code;
                        if (c == 10 || c == 20 || c == 30)
                            v[static_cast<std::size_t>(c / 10 - 1)] = Number(pairs[vEnd].value);
                    }
                    line.vertices.push_back(v);
                    k = vEnd;
                }
                if (k < pairs.size() && pairs[k].code == 0 && pairs[k].value == "SEQEND")
                    ++k;
                // The main loop resumes at the entity after SEQEND, or at the first one that is no
                // VERTEX if SEQEND is absent.
                end = k;
                while (end < pairs.size() && pairs[end].code != 0)
                    ++end;
            }
            // Closure is stored as a repeated first vertex: a closed square of 4 vertices becomes
            // 5.
            if (closed && line.vertices.size() > 1)
                line.vertices.push_back(line.vertices.front());
            for (auto& v : line.vertices)
                for (double& c : v)
                    c *= scale;
            // Refused lines are dropped only here, after parsing, so a bad number in a refused
            // layer still throws.
            if (accepted && !line.vertices.empty())
                layer.lines.push_back(std::move(line));
        }
        i = end;
    }
    return drawing;
}

// Layers go into the table in drawing order, so ParseDxf gives distinct names the same ids again.
std::string FormatDxf(const Drawing& drawing)
{
    std::string out;
    auto put = [&](int code, const std::string& value) {
        out += std::to_string(code);
        out += '\n';
        out += value;
        out += '\n';
    };
    // Fixed notation with six decimals, which is a micrometre in metres.
    auto real = [](double v) {
        char buffer[64];
        std::snprintf(buffer, sizeof buffer, "%.6f", v);
        return std::string(buffer);
    };
    put(0, "SECTION");
    put(2, "HEADER");
    put(9, "$INSUNITS");
    // Code 6 is metres, which ParseDxf reads back at scale 1.
    put(70, "6");
    put(0, "ENDSEC");
    put(0, "SECTION");
    put(2, "TABLES");
    put(0, "TABLE");
    put(2, "LAYER");
    put(70, std::to_string(drawing.layers.size()));
    for (const DrawingLayer& layer : drawing.layers) {
        put(0, "LAYER");
        put(2, layer.name);
        put(70, "0");
        put(62, "7");
        put(6, "CONTINUOUS");
    }
    put(0, "ENDTAB");
    put(0, "ENDSEC");
    put(0, "SECTION");
    put(2, "ENTITIES");
    for (const DrawingLayer& layer : drawing.layers)
        for (const DrawingLine& line : layer.lines) {
            const ColorRef c = line.lineColour;
            // Reverse of FromTrueColour: red and blue change places, green stays, so 33023 becomes
            // 16744448 again.
            const int rgb = static_cast<int>(((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF));
            put(0, "POLYLINE");
            put(8, layer.name);
            put(420, std::to_string(rgb));
            put(66, "1");
            // Flag 8 means a 3-D polyline, matched by 32 on its vertices. The closed bit is not
            // set: a ring is closed by its repeated first vertex, and reading it back adds no
            // second one.
            put(70, "8");
            for (const auto& v : line.vertices) {
                put(0, "VERTEX");
                put(8, layer.name);
                put(10, real(v[0]));
                put(20, real(v[1]));
                put(30, real(v[2]));
                put(70, "32");
            }
            put(0, "SEQEND");
            put(8, layer.name);
        }
    put(0, "ENDSEC");
    put(0, "EOF");
    return out;
}

int SimpleDxfExchange::ReadUnits(const std::string& path) { return ParseDxfUnits(ReadFile(path)); }

Drawing SimpleDxfExchange::Read(const std::string& path, const std::function<bool(int)>& acceptLayer,
                                bool ignoreScaling)
{
    // The temporary text lives until ParseDxf returns, which covers the views into it.
    return ParseDxf(ReadFile(path), acceptLayer, ignoreScaling);
}

void SimpleDxfExchange::Write(const std::string& path, const Drawing& drawing)
{
    const std::string text = FormatDxf(drawing);
    // Same directory as the target, so the rename stays within one file system and an existing
    // target is kept until the new text is complete.
    const std::string temp = path + ".tmp";
    {
        // The inner block closes the stream before the rename, which some platforms refuse for an
        // open file.
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        if (!out)
            throw std::runtime_error("DXF: cannot create " + path);
        out << text;
        // Flushing brings buffered write errors, such as a full disk, out before the state is
        // tested.
        out.flush();
        if (!out) {
            out.close();
            std::remove(temp.c_str());
            throw std::runtime_error("DXF: cannot write " + path);
        }
    }
    std::error_code ec;
    std::filesystem::rename(temp, path, ec);
    if (ec) {
        std::remove(temp.c_str());
        throw std::runtime_error("DXF: cannot write " + path);
    }
}

} // namespace Zel::Objects
