#pragma once
// The project file: an SQLite database with a version table. A project is written whole, in
// one transaction, into a new file beside the target that then replaces it, so that a write
// that stops half-way leaves the previous project as it was. Reading opens the file
// read-only and checks every value before it is used.
#include "terrain/engine/Engine.h"

#include <string>

namespace Zel::terrain {

inline constexpr int kProjectSchemaVersion = 1;

class ProjectStore {
public:
    static int Read(const std::string& path, Engine::Content& content);
    static int Write(const std::string& path, const Engine::Content& content);
    // Database version and the application version pair stored by the last write.
    static int ReadHeader(const std::string& path, int& version, std::int32_t& appMajor, std::int32_t& appMinor);
};

}  // namespace Zel::terrain
