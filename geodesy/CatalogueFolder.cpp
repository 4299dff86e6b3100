/*
 * Picks the catalogue folder anew on each call and joins file names to it, without checking that
 * the file exists.
 */
#include "geodesy/CatalogueFolder.h"

#include <filesystem>

#include "platform/Folders.h"

namespace fs = std::filesystem;

std::string ClassicCatalogueFolder()
{
    std::error_code ec;
    const std::string program = Zel::ExecutablePath();
    if (!program.empty()) {
        const fs::path beside = fs::path(program).parent_path() / "Geodesy";
        // With the error code, a folder that can't be queried counts as absent instead of
        // throwing.
        if (fs::is_directory(beside, ec))
            return beside.string();
    }
    return (fs::path(Zel::InstallPrefix()) / "share" / Zel::kMakerFolder / "Geodesy").string();
}

std::string ClassicCatalogueFilePath(std::string_view fileName)
{
    return (fs::path(ClassicCatalogueFolder()) / fs::path(std::string(fileName))).string();
}
