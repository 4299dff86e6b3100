#pragma once
// A temporary folder with catalogue files written by the tests.
#include <cstdlib>
#include "tamsora/TestPaths.h"
#include <filesystem>
#include <fstream>
#include <string>

namespace classictest {

class TempFolder {
public:
    TempFolder()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "tamsora-classic-XXXXXX").string();
        path = ::mkdtemp(pattern.data());
    }
    ~TempFolder() { std::filesystem::remove_all(path); }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    std::string Write(const std::string& name, const std::string& text) const
    {
        const std::string file = (path / name).string();
        std::ofstream(file, std::ios::binary) << text;
        return file;
    }
    std::filesystem::path path;
};

// The shipped catalogue file: the shift catalogue as the build generates it, when it does.
inline std::string ShippedFile(const std::string& name)
{
#ifdef TAMSORA_CRS_CATALOGUES
    if (name == "DATUMSHIFTS.DAT")
        return std::string(TAMSORA_CRS_CATALOGUES) + "/" + name;
#endif
    return std::string(TAMSORA_SOURCE_DIR) + "/resources/data/geodesy/" + name;
}

}  // namespace classictest
