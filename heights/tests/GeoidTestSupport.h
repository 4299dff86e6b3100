/*
 * Turns hand-written values into files and catalogue entries: Bytes collects the content,
 * WriteBytes stores it in a NewFolder directory, and CatalogueScope serves entries made by Model.
 * The catalogue source is global, so scopes should not overlap: the end of either one clears it
 * for both.
 */
#pragma once
// Fixtures of the geoid tests: a private folder per test and a catalogue source of
// hand-made library entries.
#include "heights/geoid/GeoidFiles.h"
#include "heights/geoid/GeoidInfo.h"

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace GeoidTest {

inline std::filesystem::path NewFolder(const std::string& name)
{
    // The process id keeps test processes that run at the same time apart; remains of an earlier
    // run are deleted first.
    const auto folder = std::filesystem::temp_directory_path() / ("heights_" + name + "_" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    return folder;
}

inline void WriteBytes(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes)
{
    // The temporary stream closes at the end of this statement, so the file is complete on return.
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Little-endian (or big-endian) byte writer.
struct Bytes {
    std::vector<std::uint8_t> data;
    bool big = false;
    template <typename T>
    Bytes& put(T value)
    {
        std::uint8_t raw[sizeof(T)];
        std::memcpy(raw, &value, sizeof(T));
        // Reversal gives big-endian on a little-endian host: i32(1) becomes 00 00 00 01.
        if (big)
            for (std::size_t i = sizeof(T); i-- > 0;)
                data.push_back(raw[i]);
        else
            data.insert(data.end(), raw, raw + sizeof(T));
        return *this;
    }
    Bytes& f32(float v) { return put(v); }
    Bytes& f64(double v) { return put(v); }
    Bytes& i32(std::int32_t v) { return put(v); }
    Bytes& i16(std::int16_t v) { return put(v); }
    Bytes& u16(std::uint16_t v) { return put(v); }
    Bytes& text(const char* s)
    {
        // Written without terminator or length, and not reversed.
        data.insert(data.end(), s, s + std::strlen(s));
        return *this;
    }
};

// Installs a catalogue source for the life of the object.
struct CatalogueScope {
    explicit CatalogueScope(std::vector<GeoidModelParameters> entries)
    {
        // The source keeps its own copy of the entries.
        SetGeoidModelSource([entries](bool) { return entries; });
    }
    ~CatalogueScope() { SetGeoidModelSource({}); }
};

inline GeoidModelParameters Model(int code, const std::string& file, int format = 9, int interpolation = 0)
{
    GeoidModelParameters p;
    p.code = code;
    p.name = "Model " + std::to_string(code);
    p.modelFile = file;
    p.formatCode = format;
    p.interpolationCode = interpolation;
    p.unitCode = 1;
    return p;
}

}  // namespace GeoidTest
