#pragma once
// The project file: an SQLite database with a version table. A project is written whole, in
// one transaction, into the temporary file of a Zel::FileReplacement that then replaces the
// target, so that a write that stops half-way leaves the previous project as it was. Reading
// opens the file read-only and checks every value before it is used. A failed read or write
// returns its status and, when `reason` is given, the file and the cause.
#include "terrain/engine/EngineTypes.h"

#include <string>

namespace Zel::terrain {

inline constexpr int kProjectSchemaVersion = 1;

class ProjectStore {
public:
    static int Read(const std::string& path, ProjectContent& content, std::string* reason = nullptr);
    static int Write(const std::string& path, const ProjectContent& content, std::string* reason = nullptr);
    // Database version and the application version pair stored by the last write.
    static int ReadHeader(const std::string& path, int& version, std::int32_t& appMajor, std::int32_t& appMinor);
};

}  // namespace Zel::terrain
