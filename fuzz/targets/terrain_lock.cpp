// Lock files beside a terrain project: the lock read when a project is created, saved and
// read again, which must refuse a save only under a foreign or write lock.
#include "FuzzTarget.h"

#include "terrain/engine/Engine.h"
#include "terrain/engine/LockFile.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

using namespace Zel::terrain;

TAMSORA_FUZZ_TARGET(terrain_lock)
{
    const TamsoraFuzz::InputFile project(nullptr, 0, ".pro");
    std::remove(project.Path().c_str());
    const std::string lock = LockFilePath(project.Path());
    std::ofstream(lock, std::ios::binary)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    const int probed = ProbeLock(project.Path());
    Engine engine;
    int status = 0;
    engine.NewProject(project.Path(), status);
    if (status != probed)
        std::abort();
    const int written = engine.WriteProject(0, project.Path(), status);
    if ((probed == kNotLocked || probed == kLockedForRead) != (written == kOk))
        std::abort();
    if (written == kOk) {
        Engine again;
        (void)again.ReadProject(project.Path(), status);
    }
    std::remove(lock.c_str());
    return 0;
}
