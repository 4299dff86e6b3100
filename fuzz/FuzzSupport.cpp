// Shared by every fuzz target: the registry of fuzz_replay and the input files.
#include "FuzzTarget.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <stdexcept>
#include <unistd.h>

namespace TamsoraFuzz {

std::map<std::string, Entry>& Registry()
{
    static std::map<std::string, Entry> targets;
    return targets;
}

bool Register(const char* name, Entry entry)
{
    Registry()[name] = entry;
    return true;
}

namespace {
// The folder of this process's input files, removed at exit.
struct InputFolder {
    InputFolder()
    {
        const char* tmp = std::getenv("TMPDIR");
        std::filesystem::path base = tmp && *tmp ? tmp : "/tmp";
        base /= "tamsora-fuzz-" + std::to_string(::getpid());
        std::filesystem::create_directories(base);
        path = base.string();
    }
    ~InputFolder()
    {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    std::string path;
};
}  // namespace

const std::string& InputFile::Folder()
{
    static const InputFolder folder;
    return folder.path;
}

InputFile::InputFile(const std::uint8_t* data, std::size_t size, std::string_view suffix)
{
    static std::atomic<unsigned> counter{0};
    m_path = Folder() + "/input" + std::to_string(counter++) + std::string(suffix);
    std::ofstream out(m_path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    if (!out)
        throw std::runtime_error("cannot write the fuzz input to " + m_path);
}

InputFile::~InputFile() { std::remove(m_path.c_str()); }

}  // namespace TamsoraFuzz
