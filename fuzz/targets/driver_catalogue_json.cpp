// The driver catalogue in JSON with its schema documents, loaded from the data
// folders as the program loads it, then asked what the pages ask.
//
// Input: the catalogue text, optionally followed by schema documents, each after
// a line "@@@": the catalogue becomes <working folder>/drivers.io.json, the
// documents <working folder>/Drivers/Schema/1.json, 2.json, ...
#include "DriverCatalogueFuzz.h"

#include <filesystem>
#include <string_view>

TAMSORA_FUZZ_TARGET(driver_catalogue_json)
{
    namespace fs = std::filesystem;
    const auto& folders = DriverCatalogueFuzz::DataFolders();
    const fs::path schemaFolder = folders.working / "Drivers/Schema";
    fs::remove_all(schemaFolder);
    fs::create_directories(schemaFolder);

    constexpr std::string_view separator = "\n@@@\n";
    constexpr int kMaximumDocuments = 4;
    std::string_view text = TamsoraFuzz::AsText(data, size);
    for (int part = 0;; ++part) {
        const auto end = part < kMaximumDocuments ? text.find(separator) : std::string_view::npos;
        const std::string_view piece = text.substr(0, end);
        if (part == 0)
            DriverCatalogueFuzz::WriteFile(folders.working / "drivers.io.json", piece);
        else
            DriverCatalogueFuzz::WriteFile(schemaFolder / (std::to_string(part) + ".json"), piece);
        if (end == std::string_view::npos)
            break;
        text.remove_prefix(end + separator.size());
    }

    CDriversIO catalogue;
    catalogue.Load();
    DriverCatalogueFuzz::RunLookUps(catalogue);
    return 0;
}
