#pragma once
// The driver catalogue of the open template: every driver the suite offers,
// keyed by driver number, loaded from the catalogue files of the data
// folders. It answers the pages, dialogs and the document by driver number
// and fills the driver lists of the system definition page, where the
// generic I/O drivers stand for one entry per generic driver definition.
//
// Folders: the working folder (data root 1, the program's own data), its
// "Drivers" folder and the "Drivers" folder of the public data root, later
// ones taking precedence, and within one folder "drivers.io.json" over
// "drivers.io".
//
// Driver executables: a driver counts as installed when the working folder
// holds its executable file, named as the catalogue names it ("DrvX.exe") or
// without the ".exe" ending ("DrvX"), compared without regard to case. A
// name may lead through sub-folders ("/" or "\\"), never out of the folder:
// an absolute name or one with "." or ".." parts never counts.
#include "systems/drivers/ComboList.h"
#include "systems/drivers/DriverEntry.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

struct sSysEntry;

namespace DriversIO {
class FileReader;
}

class CDriversIO {
public:
    CDriversIO();
    ~CDriversIO();
    CDriversIO(const CDriversIO&) = delete;
    CDriversIO& operator=(const CDriversIO&) = delete;

    // Reads every catalogue file afresh. False when no catalogue file exists
    // or a file cannot be read; the files that can be read are loaded all
    // the same, and Errors() names each file that failed.
    bool Load();
    // Hands one file to every reader and adds the entries of numbers not yet
    // held. False (with the error recorded) when a reader fails.
    bool LoadFile(const std::string& path);
    // The errors of the last Load, one text per failed file.
    const std::vector<std::string>& Errors() const { return m_errors; }
    // Generic driver definitions (.ini) the driver lists left out, one text per file with
    // what it lacks; the caller takes them (each file once per catalogue).
    std::vector<std::string> TakeDefinitionProblems()
    {
        std::vector<std::string> out;
        for (std::size_t i = m_definitionProblemsTaken; i < m_definitionProblems.size(); ++i)
            out.push_back(m_definitionProblems[i]);
        m_definitionProblemsTaken = m_definitionProblems.size();
        return out;
    }
    void Clear();

    // The drivers of a family for the definition page, generic I/O drivers
    // expanded into their generic drivers; rebuilds the generic-definition map.
    ComboList FillDriverCombo(std::int32_t family);
    // The drivers of the list that belong to the family and are installed.
    ComboList FillDriverComboFromList(std::int32_t family, const std::vector<std::int32_t>& numbers);
    // The eventing definition files and the generic driver definitions with
    // event classes, by file name.
    std::vector<std::string> FillEventDefinitionCombo() const;
    // The definition file name of a generic driver number; empty when unknown.
    std::string LookupMappedText(std::int32_t genericNumber) const;
    // Every generic driver number whose definition file is `fileName`.
    std::vector<std::int32_t> FindGenericDriversOfDefinition(const std::string& fileName) const;
    // The drivers of other families that run the same executable with the same arguments.
    std::vector<std::int32_t> FindDriversWithSameExecutable(std::int32_t number) const;
    // The serial port of a serial system and, for a time synchronisation
    // system, the pulse-per-second channel (1 to `maximumChannel`) given as
    // an argument of its command line.
    bool GetSerialPortAndPpsChannel(const sSysEntry& record, std::int32_t maximumChannel, std::int32_t& port,
                                    std::int32_t& channel) const;
    static std::int32_t GetIntegratedPpsMode(std::int32_t number);
    static std::int32_t GetReplacementDriverId(std::int32_t number);
    // The I/O kind of a generic I/O executable; false (kind -1) for another name.
    static bool GetGenericIoKind(const std::string& executable, std::int32_t& kind);
    // Whether the working folder holds the executable (see above).
    static bool DriverExecutableExists(const std::string& executable);

    // The entry of a number; null when the catalogue does not hold it.
    const DriversIO::Entry* Find(std::int32_t number) const;
    std::size_t Count() const { return m_entries.size(); }
    const std::map<std::int32_t, std::shared_ptr<const DriversIO::Entry>>& Entries() const { return m_entries; }

    // Queries by driver number; a number not held gives the value noted.
    bool IsDriverTypeZero(std::int32_t number) const;          // false
    bool IsSerialDriver(std::int32_t number) const;            // false
    bool IsNetworkDriver(std::int32_t number) const;           // false
    std::int32_t GetDriverType(std::int32_t number) const;     // 3
    std::int32_t GetNumberOfSlots(std::int32_t number) const;  // 0
    bool GetPossibleSlotValues(std::int32_t number, std::vector<std::string>& values,
                               std::int32_t maximumLength) const;  // false, emptied
    std::string GetDescription(std::int32_t number) const;
    std::string GetExecutableAndArguments(std::int32_t number) const;
    std::string GetExecutableName(std::int32_t number) const;
    // 4 when not held or not installed, else the deprecation status.
    std::int32_t GetDriverStatus(std::int32_t number) const;
    // Always true for 150000 to 159999.
    bool CanOutputData(std::int32_t number) const;
    std::int32_t GetWinsocketSwitch(std::int32_t number) const;
    std::string GetDriverSpecificSettings(std::int32_t number) const;
    bool HasCustomDriverSpecificSettings(std::int32_t number) const;
    std::string GetDriverSpecificPresets(std::int32_t number) const;
    std::int32_t GetDeviceControl(std::int32_t number) const;
    bool GetShowUdpLatencyInput(std::int32_t number) const;
    std::int32_t GetTimeTagSupportFlags(std::int32_t number) const;
    std::int32_t GetMaximumNumberOfBeams(std::int32_t number) const;
    std::int32_t GetHead(std::int32_t number) const;
    bool IsWaterColumnDataSupported(std::int32_t number) const;
    bool IsSnippetDataSupported(std::int32_t number) const;
    bool IsStabilisationOptionEnabled(std::int32_t number) const;
    bool IsManualSvpDisallowed(std::int32_t number) const;
    bool IsBeamAndTiltCmoEnabled(std::int32_t number) const;
    bool IsSoundVelocityCorrectionAllowed(std::int32_t number) const;
    bool IsRawSamplesSupported(std::int32_t number) const;
    std::int32_t GetNumberOfAvailablePorts(std::int32_t number) const;
    std::int32_t GetSidescanType(std::int32_t number) const;
    std::int32_t GetUsblType(std::int32_t number) const;
    std::int32_t GetSearchGateMode(std::int32_t number) const;
    bool IsWindowsClockSyncAllowed(std::int32_t number) const;
    std::int32_t GetRotationSequence(std::int32_t number) const;
    std::int32_t GetRollConvention(std::int32_t number) const;
    std::int32_t GetPitchConvention(std::int32_t number) const;
    std::int32_t GetHeaveConvention(std::int32_t number) const;
    std::optional<std::string> GetIpAddress(std::int32_t number) const;
    std::optional<std::int32_t> GetPortNumber(std::int32_t number) const;
    std::optional<std::int32_t> GetBaudRate(std::int32_t number) const;
    std::optional<double> GetMaximumUpdateRate(std::int32_t number) const;
    std::optional<std::string> GetEndpoint(std::int32_t number) const;
    std::optional<std::vector<DriversIO::ChannelConfiguration>> GetChannelConfiguration(std::int32_t number) const;
    std::optional<double> GetSdRollOffset(std::int32_t number) const;
    std::optional<double> GetSdPitchOffset(std::int32_t number) const;
    std::optional<double> GetSdHeadingOffset(std::int32_t number) const;
    std::optional<double> GetSdAngle(std::int32_t number) const;
    std::optional<double> GetSdRange(std::int32_t number) const;
    std::optional<std::int32_t> GetSdType(std::int32_t number) const;
    std::optional<std::string> GetRequiredAddon(std::int32_t number) const;
    std::optional<double> GetSdHeading(std::int32_t number) const;
    std::optional<double> GetSdRollStabilisation(std::int32_t number) const;
    std::optional<double> GetSdPitchStabilisation(std::int32_t number) const;
    std::optional<double> GetSdHeaveCompensation(std::int32_t number) const;
    std::optional<double> GetSdRollPitch(std::int32_t number) const;
    std::optional<double> GetSdHeaveFixed(std::int32_t number) const;
    std::optional<std::int32_t> GetSdHeaveVariable(std::int32_t number) const;
    std::optional<double> GetSdHorizontal(std::int32_t number) const;
    std::optional<double> GetSdVertical(std::int32_t number) const;
    std::optional<DriversIO::DepthUnitSet> GetSupportedDepthUnits(std::int32_t number) const;
    std::optional<std::int32_t> GetHeaveCorrected(std::int32_t number) const;

private:
    template <typename R, typename F>
    R Ask(std::int32_t number, R missing, F ask) const
    {
        const DriversIO::Entry* entry = Find(number);
        return entry ? ask(*entry) : missing;
    }

    std::map<std::int32_t, std::shared_ptr<const DriversIO::Entry>> m_entries;
    std::vector<std::unique_ptr<DriversIO::FileReader>> m_readers;
    std::map<std::int32_t, std::string> m_genericMap;
    std::vector<std::string> m_errors;
    std::vector<std::string> m_definitionProblems;
    std::size_t m_definitionProblemsTaken = 0;
};
