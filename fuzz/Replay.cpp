// fuzz_replay <target> <file or folder>...: feeds every file to the fuzz target
// `target`, as the libFuzzer program would, and reports what it ran. A crash or a
// sanitizer report ends the program with a failure; an exception escaping the
// target is reported with the file that raised it.
#include "FuzzTarget.h"

#include <algorithm>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <vector>

namespace fs = std::filesystem;

int main(int argc, char** argv)
{
    const auto& targets = TamsoraFuzz::Registry();
    if (argc < 3 || !targets.count(argv[1])) {
        std::fprintf(stderr, "usage: fuzz_replay <target> <file or folder>...\ntargets:");
        for (const auto& [name, entry] : targets)
            std::fprintf(stderr, " %s", name.c_str());
        std::fprintf(stderr, "\n");
        return 2;
    }
    const TamsoraFuzz::Entry entry = targets.at(argv[1]);
    std::vector<fs::path> files;
    for (int i = 2; i < argc; ++i) {
        const fs::path p = argv[i];
        if (fs::is_directory(p)) {
            for (const auto& e : fs::recursive_directory_iterator(p))
                if (e.is_regular_file())
                    files.push_back(e.path());
        } else if (fs::is_regular_file(p)) {
            files.push_back(p);
        } else {
            std::fprintf(stderr, "fuzz_replay: %s is neither a file nor a folder\n", p.c_str());
            return 2;
        }
    }
    std::sort(files.begin(), files.end());
    if (files.empty()) {
        std::fprintf(stderr, "fuzz_replay: no input files\n");
        return 2;
    }
    int failures = 0;
    for (const fs::path& file : files) {
        std::ifstream in(file, std::ios::binary);
        std::vector<std::uint8_t> data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        try {
            entry(data.data(), data.size());
        } catch (const std::exception& e) {
            std::fprintf(stderr, "%s: exception escaped the target: %s\n", file.c_str(), e.what());
            ++failures;
        } catch (...) {
            // Process boundary: whatever a target throws is a finding, counted here.
            std::fprintf(stderr, "%s: exception escaped the target\n", file.c_str());
            ++failures;
        }
    }
    std::printf("%s: %zu inputs, %d failures\n", argv[1], files.size(), failures);
    return failures ? 1 : 0;
}
