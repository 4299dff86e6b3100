// The label beside a locked template that names its holder: user, host,
// process and start, one a line.
//
// Input: the label's bytes, written beside a file this process holds locked.
#include "FuzzTarget.h"

#include "platform/FileLock.h"

#include <filesystem>
#include <fstream>
#include <string>

TAMSORA_FUZZ_TARGET(lock_label)
{
    namespace fs = std::filesystem;
    static const std::string file = (fs::path(TamsoraFuzz::InputFile::Folder()) / "t.db").string();
    std::ofstream(file, std::ios::binary).flush();
    Zel::FileLock lock;
    if (lock.Take(file) != Zel::FileLockResult::taken)
        return 0;
    {
        std::ofstream label(Zel::LockLabelPath(file), std::ios::binary | std::ios::trunc);
        label.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    const Zel::FileHolder holder = Zel::HolderOf(file);
    (void)holder.Text();
    lock.Release();
    std::error_code ec;
    fs::remove(Zel::LockLabelPath(file), ec);
    return 0;
}
