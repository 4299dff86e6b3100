#pragma once
// One driver of the driver catalogue: its number, name, executable and
// command line, the kind of I/O it needs, and its capability flags and
// defaults. Entries come from a line of "drivers.io" (EntryLegacy) or an
// object of "drivers.io.json" (EntryJson, both in DriversIOEntry.h) and
// never change once built.
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace DriversIO {

struct ChannelConfiguration {
    std::int32_t orientation = 0;
    std::int32_t slotId = 0;
    std::int32_t beams = 1;
    std::int32_t frequency = 100;
    double horizontalBeamWidth = 1.0;
    double verticalBeamWidth = 40.0;
    double verticalTiltAngle = 10.0;

    bool operator==(const ChannelConfiguration&) const = default;
};

using DepthUnitSet = std::set<std::int32_t>;

class Entry {
public:
    virtual ~Entry() = default;

    virtual std::int32_t GetId() const = 0;
    // 0 manual, 1 serial, 2 network, other values none of these.
    virtual std::int32_t GetDriverType() const = 0;
    // Bit 1 deprecated, bit 2 no longer supported.
    virtual std::int32_t GetDeprecationStatus() const = 0;
    virtual std::string GetExecutableAndArguments() const = 0;
    virtual std::string GetDescription() const = 0;
    virtual std::int32_t GetNumberOfSlots() const = 0;
    virtual std::int32_t GetWinsocketSwitch() const = 0;
    // Empties `values`, then adds the slot names, each cut to `maximumLength`
    // characters when that is above 0.
    virtual bool GetPossibleSlotValues(std::vector<std::string>& values, std::int32_t maximumLength) const = 0;
    virtual bool CanOutputData() const = 0;
    virtual bool IsSuppressedInController() const = 0;
    virtual std::int32_t GetRotationSequence() const = 0;
    virtual std::int32_t ReadRotationSequence() const = 0;
    virtual std::int32_t GetRollConvention() const = 0;
    virtual std::int32_t GetPitchConvention() const = 0;
    virtual std::int32_t GetHeaveConvention() const = 0;
    virtual bool IsWaterColumnDataSupported() const = 0;
    virtual bool IsSnippetDataSupported() const = 0;
    virtual bool IsBeamAndTiltCmoEnabled() const = 0;
    virtual bool IsStabilisationOptionEnabled() const = 0;
    virtual bool IsManualSvpDisallowed() const = 0;
    virtual bool HasNoUserInterface() const = 0;
    virtual bool IsRawSamplesSupported() const = 0;
    virtual bool IsQualityFlagAvailable() const = 0;
    virtual bool IsBrightnessFlagAvailable() const = 0;
    virtual bool IsColinearityFlagAvailable() const = 0;
    virtual bool AreAdditionalSoundingsSupported() const = 0;
    virtual bool IsBeamMergingSupported() const = 0;
    virtual std::int32_t GetHead() const = 0;
    virtual std::int32_t GetMaximumNumberOfBeams() const = 0;
    virtual bool IsSoundVelocityCorrectionAllowed() const = 0;
    virtual std::int32_t GetNumberOfAvailablePorts() const = 0;
    virtual std::int32_t GetSidescanType() const = 0;
    virtual std::int32_t GetUsblType() const = 0;
    virtual bool IsWindowsClockSyncAllowed() const = 0;
    // Bit 1 time of arrival, 2 time from message, 4 third-party time tag.
    virtual std::int32_t GetTimeTagSupportFlags() const = 0;
    virtual std::int32_t GetSearchGateMode() const = 0;
    virtual std::string GetDriverSpecificSettings() const = 0;
    virtual std::string GetDriverSpecificPresets() const = 0;
    virtual std::int32_t GetDeviceControl() const = 0;
    virtual bool GetShowUdpLatencyInput() const = 0;
    virtual std::optional<std::string> GetIpAddress() const = 0;
    virtual std::optional<std::int32_t> GetPortNumber() const = 0;
    virtual std::optional<std::int32_t> GetBaudRate() const = 0;
    virtual std::optional<double> GetMaximumUpdateRate() const = 0;
    virtual std::optional<std::string> GetEndpoint() const = 0;
    virtual std::optional<std::vector<ChannelConfiguration>> GetChannelConfiguration() const = 0;
    virtual std::optional<double> GetSdRollOffset() const = 0;
    virtual std::optional<double> GetSdPitchOffset() const = 0;
    virtual std::optional<double> GetSdHeadingOffset() const = 0;
    virtual std::optional<double> GetSdHeading() const = 0;
    virtual std::optional<double> GetSdRollStabilisation() const = 0;
    virtual std::optional<double> GetSdPitchStabilisation() const = 0;
    virtual std::optional<double> GetSdHeaveCompensation() const = 0;
    virtual std::optional<double> GetSdHeaveOffset() const = 0;
    virtual std::optional<double> GetSdRollPitch() const = 0;
    virtual std::optional<double> GetSdHeaveFixed() const = 0;
    virtual std::optional<std::int32_t> GetSdHeaveVariable() const = 0;
    virtual std::optional<double> GetSdHorizontal() const = 0;
    virtual std::optional<double> GetSdVertical() const = 0;
    virtual std::optional<DepthUnitSet> GetSupportedDepthUnits() const = 0;
    virtual std::optional<bool> GetShowDraftCorrectionUi() const = 0;
    virtual std::optional<std::int32_t> GetHeaveCorrected() const = 0;
    virtual std::optional<bool> GetSoundVelocityInData() const = 0;
    virtual std::optional<double> GetSdAngle() const = 0;
    virtual std::optional<double> GetSdRange() const = 0;
    virtual std::optional<std::int32_t> GetSdType() const = 0;
    // The add-on the driver needs ("required_addon"), absent when none is named.
    virtual std::optional<std::string> GetRequiredAddon() const = 0;

    bool IsDriverTypeZero() const { return GetDriverType() == 0; }
    bool IsSerialDriver() const { return GetDriverType() == 1; }
    bool IsNetworkDriver() const { return GetDriverType() == 2; }
    // The executable text before its first '.'; empty without a '.' or when
    // the text begins with one.
    std::string GetExecutableName() const;
    // The driver-specific settings begin with "CUSTOM".
    bool HasCustomDriverSpecificSettings() const;
};

}  // namespace DriversIO
