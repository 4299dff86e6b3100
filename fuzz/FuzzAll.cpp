// fuzz_all: every fuzz target in one libFuzzer program. TAMSORA_FUZZ_TARGET names the
// target that runs; the libFuzzer options and inputs are those of its own program.
#include "FuzzTarget.h"

#include <cstdio>
#include <cstdlib>
#include <map>

namespace {
TamsoraFuzz::Entry g_entry = nullptr;
}

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/)
{
    const auto& targets = TamsoraFuzz::Registry();
    const char* name = std::getenv("TAMSORA_FUZZ_TARGET");
    const auto found = name ? targets.find(name) : targets.end();
    if (found == targets.end()) {
        std::fprintf(stderr, "usage: TAMSORA_FUZZ_TARGET=<target> fuzz_all [libFuzzer options]\ntargets:");
        for (const auto& [target, entry] : targets)
            std::fprintf(stderr, " %s", target.c_str());
        std::fprintf(stderr, "\n");
        std::exit(2);
    }
    g_entry = found->second;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) { return g_entry(data, size); }
