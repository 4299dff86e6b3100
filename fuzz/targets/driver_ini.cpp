// A generic driver definition (INI) file: found in the working folder's
// definitions as the program finds it, read section by section with its items,
// event classes and events, written back (which makes the copy in the public
// folder), read again and reset.
#include "FuzzTarget.h"

#include "systems/drivers/GenericEvent.h"
#include "systems/drivers/GenericItem.h"
#include "systems/drivers/ProfileFile.h"
#include "systems/drivers/ZelIniFile.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace {

// Writing rewrites the whole file per section, so only the first few items,
// classes and events are written back.
constexpr std::int32_t kWrittenBack = 16;

struct Definition {
    std::int32_t revision = 0;
    std::string version, description, name, type, executable, slots, endpoint;
    std::string startChars;
    std::int32_t termination = 0, separation = 0, minFlag = 0, maxFlag = 0, minLength = 0, maxLength = 0;
    std::int32_t items = 0;
    std::int32_t enable = 0, method = 0, startAt = 0, stopAt = 0, position = 0, length = 0, encoding = 0;
    std::int32_t gps2utc = 0, systemDate = 0;
    CGenericItemList itemList;
    CGenericEventClassList classes;
    CGenericEventList events;
};

void Read(const CZELIniFile& file, Definition& d)
{
    file.ReadGeneral(d.revision, d.version, d.description, d.name, d.type, d.executable, d.slots, d.endpoint);
    file.ReadString(d.startChars, d.termination, d.separation, d.minFlag, d.maxFlag, d.minLength, d.maxLength, d.items);
    file.ReadChecksum(d.enable, d.method, d.startAt, d.stopAt, d.position, d.length, d.encoding);
    file.ReadTimeTag(d.gps2utc, d.systemDate);
    for (std::int32_t n = 1; n <= d.items; ++n)
        d.itemList.Add(file.ReadItem(n));
    file.ReadEvents(d.classes, d.events);
}

}  // namespace

TAMSORA_FUZZ_TARGET(driver_ini)
{
    namespace fs = std::filesystem;
    static const fs::path root = [] {
        const fs::path folder = TamsoraFuzz::InputFile::Folder();
        ::setenv("ZEL_INSTALL_PREFIX", (folder / "prefix").c_str(), 1);
        ::setenv("XDG_DATA_HOME", (folder / "data").c_str(), 1);
        return folder;
    }();
    const fs::path working = root / "prefix/share/ZEL/Velmo/Drivers/Definitions/Input/Fuzz.ini";
    const fs::path copy = root / "data/ZEL/Velmo/Drivers/Definitions/Input/Fuzz.ini";
    fs::create_directories(working.parent_path());
    {
        std::ofstream out(working, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    // A file rewritten within the clock's granularity may keep its time stamp.
    Zel::Profile::Forget(working);
    Zel::Profile::Forget(copy);

    CZELIniFile file("Fuzz.ini", true);
    Definition d;
    Read(file, d);
    file.GetRevision();
    d.itemList.AssignAllSlots();
    d.itemList.AutoLink();
    d.itemList.SyncLinkedSlots();
    std::int32_t badId = 0;
    d.events.ValidateLinks(badId);
    d.events.ApplyClassSequencing(d.classes);
    d.events.PruneLinks();
    d.events.HasAction();
    d.events.Renumber();

    // Saving the edited definition.
    file.WriteGeneral(d.version, d.description, d.name, d.type, d.executable, d.slots, d.endpoint);
    file.WriteString(d.startChars, d.termination, d.separation, d.minFlag, d.maxFlag, d.minLength, d.maxLength,
                     static_cast<std::int32_t>(d.itemList.GetCount()));
    file.WriteChecksum(d.enable, d.method, d.startAt, d.stopAt, d.position, d.length, d.encoding);
    for (std::size_t i = 0; i < d.itemList.GetCount() && i < kWrittenBack; ++i)
        file.WriteItem(*d.itemList.At(i));
    file.WriteEventInfo(static_cast<std::int32_t>(d.classes.GetCount()),
                        static_cast<std::int32_t>(d.events.GetCount()));
    for (std::size_t i = 0; i < d.classes.GetCount() && i < kWrittenBack; ++i)
        file.WriteClass(*d.classes.At(i));
    for (std::size_t i = 0; i < d.events.GetCount() && i < kWrittenBack; ++i)
        file.WriteEvent(*d.events.At(i));

    Definition again;
    Read(file, again);
    file.Reset();
    return 0;
}
