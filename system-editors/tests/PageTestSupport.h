#pragma once
// Test support of the system page tests: a document whose driver catalogue
// holds the shared synthetic catalogue plus a few drivers of the test's own,
// and little-endian reads of record bytes.
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <memory>
#include <string>

#include "document/TamsoraDoc.h"
#include "system-editors/QtSystemEditors.h"
#include "systems/drivers/tests/DriverCatalogueFolders.h"

namespace pagetest {

// A document with the system editors of the program; its catalogue is loaded
// from `folders` with the drivers of `json` ({"drivers": [...]}) added and
// the `executables` installed. Null when the extra drivers cannot be read.
inline std::unique_ptr<CTamsoraDoc> DocumentWithDrivers(const Zel::TestSupport::DriverCatalogueFolders& folders,
                                                        const std::string& json,
                                                        std::initializer_list<const char*> executables)
{
    for (const char* exe : executables)
        std::ofstream(folders.Working() + "/" + exe) << "";
    std::filesystem::create_directories(folders.Working() + "/extra");
    const std::string extra = folders.Working() + "/extra/drivers.io.json";
    std::ofstream(extra) << json;
    Zel::Doc::DocumentHost host;
    host.systemEditors = std::make_shared<Zel::SystemEditors::QtSystemEditors>();
    auto doc = std::make_unique<CTamsoraDoc>(host);
    doc->drivers.Load();
    if (!doc->drivers.LoadFile(extra))
        return nullptr;
    return doc;
}

template <typename T>
T Read(const std::uint8_t* bytes, std::size_t at)
{
    T v;
    std::memcpy(&v, bytes + at, sizeof v);
    return v;
}
inline std::int32_t I32(const std::uint8_t* b, std::size_t at) { return Read<std::int32_t>(b, at); }
inline float F32(const std::uint8_t* b, std::size_t at) { return Read<float>(b, at); }
inline double F64(const std::uint8_t* b, std::size_t at) { return Read<double>(b, at); }

}  // namespace pagetest
