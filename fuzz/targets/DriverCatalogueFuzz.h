#pragma once
// Shared by the driver catalogue targets: the program's data folders inside the
// fuzz input folder, and the look-ups the program makes on a loaded catalogue.
//
// The working data folder (<install prefix>/share/ZEL/Velmo) and the public one
// ($XDG_DATA_HOME/ZEL/Velmo) live below TamsoraFuzz::InputFile::Folder(). The
// working folder holds placeholder driver executables and two generic driver
// definitions, so that the installed-driver look-ups and the expansion of the
// generic I/O drivers have something to find.
#include "FuzzTarget.h"

#include "database/codesets/TypeCodes.h"
#include "database/records/ItemRecord.h"
#include "systems/drivers/DriversIO.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace DriverCatalogueFuzz {

inline void WriteFile(const std::filesystem::path& path, std::string_view text)
{
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
}

struct Folders {
    std::filesystem::path working;
    std::filesystem::path publicFolder;
};

// Made once per process: the environment points the program's folders here.
inline const Folders& DataFolders()
{
    static const Folders folders = [] {
        namespace fs = std::filesystem;
        const fs::path root = TamsoraFuzz::InputFile::Folder();
        ::setenv("ZEL_INSTALL_PREFIX", (root / "prefix").c_str(), 1);
        ::setenv("XDG_DATA_HOME", (root / "data").c_str(), 1);
        Folders f{root / "prefix/share/ZEL/Velmo", root / "data/ZEL/Velmo"};
        fs::create_directories(f.working);
        fs::create_directories(f.publicFolder);
        for (const char* name :
             {"DrvBeam.exe",         "DrvBeam7k.exe",       "DrvBundle.exe",      "DrvCloner.exe",
              "DrvClosure.exe",      "DrvDredge.exe",       "DrvEcho.exe",        "DrvFull.exe",
              "DrvInputSerial.exe",  "DrvInputUDP.exe",     "drvinputsocket.exe", "DrvInputOpcUAClient",
              "DrvMinimal.exe",      "DrvMisc.exe",         "DrvMulti.exe",       "DrvOutput.exe",
              "DrvOutputSerial.exe", "DrvOutputSocket.exe", "DrvPosA.exe",        "DrvPosB.exe",
              "DrvPosOut.exe",       "DrvPseudo.exe",       "DrvSbp.exe",         "DrvSonar.exe",
              "DrvTideTable.exe",    "DrvTime.exe",         "DrvTimeSync",        "DrvNmea",
              "Sub/DrvSub.exe"})
            WriteFile(f.working / name, "");
        WriteFile(f.working / "Drivers/Definitions/Input/Serial.ini",
                  "[General]\nRevision=3\nDescription=Serial sensor\nType=22,10\nExecutable=DrvInputSerial.exe\n"
                  "[EventInfo]\nNumberOfClasses=1\n");
        WriteFile(f.working / "Ini Files/Udp.ini",
                  "[General]\nDescription=UDP sensor\nType=23\nExecutable=DrvInputUDP.exe\n");
        WriteFile(f.working / "XML/Eventing/Cycle.XML", "<Eventing/>\n");
        return f;
    }();
    return folders;
}

// The look-ups of the pages and dialogs on every driver the catalogue holds.
inline void RunLookUps(CDriversIO& catalogue)
{
    std::map<std::int32_t, std::vector<std::int32_t>> families;  // family -> its numbers
    std::vector<std::int32_t> numbers;
    for (const auto& [number, entry] : catalogue.Entries()) {
        numbers.push_back(number);
        families[SystemTypeOfDriver(number)].push_back(number);
        std::vector<std::string> slots;
        catalogue.GetPossibleSlotValues(number, slots, 12);
        catalogue.GetDescription(number);
        catalogue.GetExecutableName(number);
        catalogue.GetDriverStatus(number);
        catalogue.CanOutputData(number);
        catalogue.GetNumberOfSlots(number);
        catalogue.GetDriverType(number);
        catalogue.GetWinsocketSwitch(number);
        catalogue.HasCustomDriverSpecificSettings(number);
        catalogue.GetDriverSpecificPresets(number);
        catalogue.GetMaximumNumberOfBeams(number);
        catalogue.GetSidescanType(number);
        catalogue.GetTimeTagSupportFlags(number);
        catalogue.GetChannelConfiguration(number);
        catalogue.GetSupportedDepthUnits(number);
        catalogue.GetBaudRate(number);
        catalogue.GetIpAddress(number);
        catalogue.GetSdType(number);
        catalogue.GetHeaveCorrected(number);
        entry->IsSuppressedInController();
        entry->GetShowDraftCorrectionUi();
        entry->GetSoundVelocityInData();
        std::int32_t kind = -1;
        CDriversIO::GetGenericIoKind(entry->GetExecutableName() + ".exe", kind);
    }
    // The program asks these for the one driver of a system; a few drivers do.
    for (std::size_t i = 0; i < numbers.size() && i < 8; ++i) {
        catalogue.FindDriversWithSameExecutable(numbers[i]);
        for (std::int32_t type : {stTimeSynchronization, stSurfaceNavigation}) {
            sSysEntry record;
            record.StampHeader();
            record.SetInt32(sSysEntry::OffDriverId, numbers[i]);
            record.SetInt32(sSysEntry::OffSystemType, type);
            record.SetPort(3);
            std::int32_t port = 0;
            std::int32_t channel = 0;
            catalogue.GetSerialPortAndPpsChannel(record, 4, port, channel);
        }
    }
    for (const auto& [family, members] : families) {
        for (const auto& choice : catalogue.FillDriverCombo(family))
            catalogue.LookupMappedText(choice.data);
        catalogue.FillDriverComboFromList(family, members);
    }
    catalogue.FindGenericDriversOfDefinition("Serial.ini");
    catalogue.FillEventDefinitionCombo();
}

}  // namespace DriverCatalogueFuzz
