#pragma once
// Writers' tests: one step of every file replacement or append fails while a
// WriteFault is in scope, and LeftTemporaries lists what a replacement left
// beside its targets in a folder.
#include "platform/FileReplace.h"

#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

namespace TamsoraTest {

class WriteFault {
public:
    // `step` as named in platform/FileReplace.h ("write", "rename", "append write", ...).
    explicit WriteFault(std::string step, int err = ENOSPC)
    {
        Zel::g_fileReplaceFault = [step = std::move(step), err](std::string_view s) { return s == step ? err : 0; };
    }
    ~WriteFault() { Zel::g_fileReplaceFault = nullptr; }
    WriteFault(const WriteFault&) = delete;
    WriteFault& operator=(const WriteFault&) = delete;
};

inline std::vector<std::string> LeftTemporaries(const std::filesystem::path& folder)
{
    std::vector<std::string> names;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        const std::string name = entry.path().filename().string();
        if (name.find(".tmp") != std::string::npos || name.find(".writing") != std::string::npos ||
            name.find(".building") != std::string::npos || name.find("-journal") != std::string::npos)
            names.push_back(name);
    }
    return names;
}

}  // namespace TamsoraTest
