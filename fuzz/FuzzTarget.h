#pragma once
// One fuzz target: a function that reads one input the way the program reads a
// file. TAMSORA_FUZZ_TARGET(name) { ... } defines it; the same source becomes a
// libFuzzer program (built with TAMSORA_LIBFUZZER, see scripts/fuzz) and a part of
// fuzz_replay, which feeds every file of the target's corpus to it as a test, and of
// fuzz_all, the libFuzzer program of every target.
//
// A target must not leak, must catch the exceptions that the reader documents for
// bad input (anything else escapes and is a finding), and returns 0.
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>

namespace TamsoraFuzz {

using Entry = int (*)(const std::uint8_t* data, std::size_t size);

// Registers `entry` under `name` for fuzz_replay and fuzz_all; returns true.
bool Register(const char* name, Entry entry);

// The registered targets by name.
std::map<std::string, Entry>& Registry();

// The input as text.
inline std::string_view AsText(const std::uint8_t* data, std::size_t size)
{
    return {reinterpret_cast<const char*>(data), size};
}

// A file holding the input, for readers that take a path. The file lives in a
// folder of this process and is removed with the object.
class InputFile {
public:
    InputFile(const std::uint8_t* data, std::size_t size, std::string_view suffix = {});
    ~InputFile();
    InputFile(const InputFile&) = delete;
    InputFile& operator=(const InputFile&) = delete;

    const std::string& Path() const { return m_path; }
    // The folder of the file, private to this process: for readers that look for
    // further files beside it.
    static const std::string& Folder();

private:
    std::string m_path;
};

// Points HOME, the XDG folders and the machine settings file into the input folder,
// once; returns the home folder.
const std::string& UsePrivateHome();

}  // namespace TamsoraFuzz

#define TAMSORA_FUZZ_CONCAT2(a, b) a##b
#define TAMSORA_FUZZ_CONCAT(a, b) TAMSORA_FUZZ_CONCAT2(a, b)

// Every target runs in the private home of UsePrivateHome: no reader touches the user's files.
#ifdef TAMSORA_LIBFUZZER
#define TAMSORA_FUZZ_TARGET(name)                                                                                      \
    static int TamsoraFuzz_##name(const std::uint8_t* data, std::size_t size);                                         \
    extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)                                  \
    {                                                                                                                  \
        ::TamsoraFuzz::UsePrivateHome();                                                                               \
        return TamsoraFuzz_##name(data, size);                                                                         \
    }                                                                                                                  \
    static int TamsoraFuzz_##name(const std::uint8_t* data, std::size_t size)
#else
#define TAMSORA_FUZZ_TARGET(name)                                                                                      \
    static int TamsoraFuzz_##name(const std::uint8_t* data, std::size_t size);                                         \
    static int TamsoraFuzzInHome_##name(const std::uint8_t* data, std::size_t size)                                    \
    {                                                                                                                  \
        ::TamsoraFuzz::UsePrivateHome();                                                                               \
        return TamsoraFuzz_##name(data, size);                                                                         \
    }                                                                                                                  \
    [[maybe_unused]] static const bool TamsoraFuzzRegistered_##name =                                                  \
        ::TamsoraFuzz::Register(#name, &TamsoraFuzzInHome_##name);                                                     \
    static int TamsoraFuzz_##name(const std::uint8_t* data, std::size_t size)
#endif
