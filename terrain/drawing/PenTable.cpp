#include "terrain/drawing/PenTable.h"

#include "foundation/text/WholeFile.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <vector>

namespace Zel::terrain {

namespace {

constexpr std::uint32_t Rgb(std::uint32_t r, std::uint32_t g, std::uint32_t b) { return r | (g << 8) | (b << 16); }

constexpr std::array<std::uint32_t, 16> kEga{
    Rgb(0, 0, 0),     Rgb(0, 0, 170),     Rgb(0, 170, 0),    Rgb(0, 170, 170),  Rgb(170, 0, 0),   Rgb(170, 0, 170),
    Rgb(170, 85, 0),  Rgb(170, 170, 170), Rgb(85, 85, 85),   Rgb(85, 85, 255),  Rgb(85, 255, 85), Rgb(85, 255, 255),
    Rgb(255, 85, 85), Rgb(255, 85, 255),  Rgb(255, 255, 85), Rgb(255, 255, 255)};

std::string Trim(const std::string& s)
{
    const auto b = s.find_first_not_of(" \t\r\n");
    if (b == std::string::npos)
        return {};
    const auto e = s.find_last_not_of(" \t\r\n");
    return s.substr(b, e - b + 1);
}

bool SameText(const std::string& a, const std::string& b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

// A whole decimal integer of the text, or false.
bool ToInt(const std::string& text, long& value)
{
    const std::string t = Trim(text);
    if (t.empty() || t.size() > 9)
        return false;
    std::size_t i = t[0] == '-' || t[0] == '+' ? 1 : 0;
    if (i == t.size())
        return false;
    for (std::size_t k = i; k < t.size(); ++k)
        if (!std::isdigit(static_cast<unsigned char>(t[k])))
            return false;
    value = std::stol(t);
    return true;
}

}  // namespace

std::uint32_t EgaColour(std::int32_t index)
{
    if (index < 0)
        return 0;
    return kEga[static_cast<std::size_t>(index % 16)];
}

PenTable::PenTable()
{
    for (int i = 0; i < kPenCount; ++i)
        m_colours[static_cast<std::size_t>(i)] = kEga[static_cast<std::size_t>(i % 16)];
}

std::uint32_t PenTable::Colour(std::int32_t index) const
{
    const auto i = std::min<std::uint32_t>(static_cast<std::uint16_t>(index), kPenCount - 1);
    return m_colours[i];
}

bool ReadIniValue(const std::string& text, const std::string& section, const std::string& key, std::string& value)
{
    std::istringstream in(text);
    std::string line;
    bool inSection = false;
    while (std::getline(in, line)) {
        line = Trim(line);
        if (line.empty() || line[0] == ';')
            continue;
        if (line.front() == '[') {
            const auto close = line.find(']');
            inSection = close != std::string::npos && SameText(Trim(line.substr(1, close - 1)), section);
            continue;
        }
        if (!inSection)
            continue;
        const auto eq = line.find('=');
        if (eq != std::string::npos && SameText(Trim(line.substr(0, eq)), key)) {
            value = Trim(line.substr(eq + 1)).substr(0, 259);
            return true;
        }
    }
    value.clear();
    return false;
}

bool PenTable::ApplyColourMap(const std::string& ini)
{
    std::string map, palette, text;
    ReadIniValue(ini, "Colormaps", "CurrentColormap", map);
    ReadIniValue(ini, "Palettes", "CurrentPalette", palette);
    long n = 0, k = 0;
    ReadIniValue(ini, "Colormap." + map, "ColormapSize", text);
    if (!ToInt(text, n) || n <= 0)
        return false;
    n = std::min<long>(n, 4096);
    std::vector<long> entries(static_cast<std::size_t>(n), -1);
    for (long i = 0; i < n; ++i) {
        long v = -1;
        if (ReadIniValue(ini, "Colormap." + map, std::to_string(i), text) && ToInt(text, v))
            entries[static_cast<std::size_t>(i)] = v;
    }
    ReadIniValue(ini, "Palette." + palette, "PaletteSize", text);
    if (!ToInt(text, k) || k <= 0)
        return false;
    k = std::min<long>(k, kPenCount);
    std::vector<std::uint32_t> colours(static_cast<std::size_t>(k), Rgb(255, 255, 255));
    for (long i = 0; i < k; ++i) {
        if (!ReadIniValue(ini, "Palette." + palette, std::to_string(i), text))
            continue;
        std::istringstream parts(text);
        std::string r, g, b;
        long rv = 0, gv = 0, bv = 0;
        if (std::getline(parts, r, ' ') && std::getline(parts, g, ' ') && std::getline(parts, b) && ToInt(r, rv) &&
            ToInt(g, gv) && ToInt(b, bv)) {
            rv = std::clamp(rv, 0L, 255L);
            gv = std::clamp(gv, 0L, 255L);
            bv = std::clamp(bv, 0L, 255L);
            colours[static_cast<std::size_t>(i)] =
                rv == 0 && gv == 0 && bv == 0 ? Rgb(255, 255, 255)
                                              : Rgb(static_cast<std::uint32_t>(rv), static_cast<std::uint32_t>(gv),
                                                    static_cast<std::uint32_t>(bv));
        }
    }
    for (long i = 0; i < k; ++i) {
        const long entry = entries[static_cast<std::size_t>(i % n)];
        if (entry >= 0 && entry < k)
            m_colours[static_cast<std::size_t>(i)] = colours[static_cast<std::size_t>(entry)];
    }
    return true;
}

std::string ReadColourMapFile(const std::string& path)
{
    std::error_code ec;
    if (!std::filesystem::exists(path, ec))
        return std::string();
    return ReadLimitedFile(path, kMaxColourMapFileBytes, "a colour map file");
}

bool PenTable::LoadColourMap(const std::string& folder)
{
    m_error.clear();
    try {
        return ApplyColourMap(ReadColourMapFile(folder + "/" + kColourMapFileName));
    } catch (const whole_file_error& e) {
        m_error = e.what();
        return false;
    }
}

}  // namespace Zel::terrain
