// The serial ports listed from a tty class folder as sysfs shows it: one entry
// per device, with a "type" attribute for ttyS ports.
//
// Input: one entry per line, "name" or "name=text of its type attribute"; an
// entry with an attribute becomes a folder holding the file "type", one without
// a plain file. Names that cannot be file names are skipped.
#include "FuzzTarget.h"

#include "systems/drivers/ComPorts.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string_view>
#include <vector>

TAMSORA_FUZZ_TARGET(com_ports)
{
    namespace fs = std::filesystem;
    static const fs::path folder = fs::path(TamsoraFuzz::InputFile::Folder()) / "tty";
    fs::remove_all(folder);
    fs::create_directories(folder);

    std::string_view text = TamsoraFuzz::AsText(data, size);
    while (!text.empty()) {
        const auto end = text.find('\n');
        const std::string_view line = text.substr(0, end);
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        const auto equals = line.find('=');
        const std::string name(line.substr(0, equals));
        if (name.empty() || name == "." || name == ".." || name.size() > 255 ||
            name.find_first_of(std::string_view("/\0", 2)) != std::string::npos || fs::exists(folder / name))
            continue;
        if (equals == std::string_view::npos) {
            std::ofstream(folder / name).flush();
            continue;
        }
        fs::create_directory(folder / name);
        const std::string_view type = line.substr(equals + 1);
        std::ofstream(folder / name / "type", std::ios::binary)
            .write(type.data(), static_cast<std::streamsize>(type.size()));
    }

    std::vector<std::uint32_t> ports{1, 2};
    if (!EnumerateComPorts(ports, folder.string()))
        std::abort();  // the folder exists
    if (!std::is_sorted(ports.begin(), ports.end()))
        std::abort();
    // Every port listed opens a device the folder holds.
    for (std::uint32_t number : ports) {
        const std::string device = ComPortDevicePath(number);
        if (device.empty() || !fs::exists(folder / fs::path(device).filename()))
            std::abort();
    }
    return 0;
}
