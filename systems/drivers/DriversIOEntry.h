/*
 * Presents a driver through the one Entry interface, whichever catalogue form it came from.
 * EntryLegacy keeps the fields of a text line and decodes its option characters only when a query
 * asks for them, so a short option string still answers. EntryJson does its reading in the
 * constructor and answers from stored members, with enumerated names turned into numbers through
 * schemas shared between entries. Values that a text line does not carry are std::optional, and
 * EntryLegacy answers those with nothing. Refusal comes before the construction of an EntryLegacy,
 * which is the order the text reader follows.
 */
#pragma once
// The two kinds of driver catalogue entry (DriverEntry.h) and the schemas of
// the JSON catalogue; only the catalogue readers build them.
#include "systems/drivers/DriverEntry.h"

#include <json/value.h>

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Zel::Json {

// One schema document of the driver catalogue. Only its enumerations are
// used: they turn the names of enumerated values into numbers.
class schema_wrapper {
public:
    schema_wrapper(::Json::Value document, std::string path);

    // Document, Path, Title and Description return references into the wrapper, so they hold only
    // while some SchemaList or entry still shares it.
    const ::Json::Value& Document() const { return m_document; }
    const std::string& Path() const { return m_path; }
    // The members "title" and "description", else "unknown".
    const std::string& Title() const { return m_title; }
    const std::string& Description() const { return m_description; }

    // The number of `name` in the enumeration `path`; nothing when the
    // document has no such enumeration, the enumeration is malformed or does
    // not list the name. Enumerations are looked up once per path.
    std::optional<std::int32_t> Resolve(const std::string& path, const std::string& name) const;

private:
    ::Json::Value m_document;
    std::string m_path;
    // Title and description are strings of their own rather than lookups in the document, so that
    // the accessors can return a reference even when the fallback "unknown" applies.
    std::string m_title;
    std::string m_description;
    // Per path: name -> number, or nothing for a missing or malformed enumeration.
    mutable std::map<std::string, std::optional<std::map<std::string, std::int32_t>>> m_cache;
};

using SchemaList = std::vector<std::shared_ptr<schema_wrapper>>;

}  // namespace Zel::Json

namespace DriversIO {

// A driver from one line of "drivers.io".
class EntryLegacy final : public Entry {
public:
    // Expects a line for which Refusal returned an empty string; FileReaderLegacy::Read checks
    // that first and builds no entry otherwise. Being explicit, it keeps a plain string from
    // turning into an entry unnoticed.
    explicit EntryLegacy(std::string line);
    // Why a catalogue line is no driver: its driver number, slot count or driver
    // type (fields 0, 4 and 5) is not a whole number, the number is below 0 or
    // the type is not 0 (manual), 1 (serial) or 2 (network). Empty fields count
    // as 0. Empty for a line that is a driver.
    static std::string Refusal(const std::string& line);

    const std::string& Line() const { return m_line; }
    // The raw option characters. Digit, DecimalDigit and FiveDigitNumber give them meaning by
    // position, counted from 0.
    const std::string& OptionDigits() const { return m_options; }

    // The hexadecimal option digit at `position` (0 when missing or no hex digit).
    std::int32_t Digit(std::size_t position) const;
    // The option character at `position` as a decimal digit (0 otherwise).
    std::int32_t DecimalDigit(std::size_t position) const;
    // The five-character decimal number at positions 11 to 15.
    std::int32_t FiveDigitNumber() const;

    std::int32_t GetId() const override { return m_id; }
    std::int32_t GetDriverType() const override { return m_driverType; }
    // The digit is passed on undecoded, so the result lies between 0 and 15, and a line whose
    // options end before position 22 reports 0.
    std::int32_t GetDeprecationStatus() const override { return Digit(22); }
    std::string GetExecutableAndArguments() const override { return m_executable; }
    std::string GetDescription() const override { return m_description; }
    std::int32_t GetNumberOfSlots() const override { return m_slotCount; }
    std::int32_t GetWinsocketSwitch() const override { return Digit(1); }
    bool GetPossibleSlotValues(std::vector<std::string>& values, std::int32_t maximumLength) const override;
    // Position 2 holds one choice of several: 2 means output and 1, in IsSuppressedInController,
    // means suppressed. A legacy driver can therefore never be both, whereas EntryJson keeps two
    // separate flags.
    bool CanOutputData() const override { return Digit(2) == 2; }
    bool IsSuppressedInController() const override { return Digit(2) == 1; }
    std::int32_t GetRotationSequence() const override { return ReadRotationSequence(); }
    // Position 10 packs four conventions into one hexadecimal digit: bit 1 is rotation, 2 roll, 4
    // pitch and 8 heave. With the digit B, which is 11 = 8 + 2 + 1, rotation, roll and heave give
    // 1 and pitch gives 0. The result is brought down to 0 or 1, so heave never returns the bare
    // 8.
    std::int32_t ReadRotationSequence() const override { return Digit(10) & 1 ? 1 : 0; }
    std::int32_t GetRollConvention() const override { return Digit(10) & 2 ? 1 : 0; }
    std::int32_t GetPitchConvention() const override { return Digit(10) & 4 ? 1 : 0; }
    std::int32_t GetHeaveConvention() const override { return Digit(10) & 8 ? 1 : 0; }
    bool IsWaterColumnDataSupported() const override { return Digit(18) != 0; }
    // Only the digit 1 counts here, while water column data accepts every digit but 0: a 2 at
    // position 18 means supported, a 2 at position 19 does not.
    bool IsSnippetDataSupported() const override { return Digit(19) == 1; }
    // Tests the lowest bit alone, so the digit 3 enables the option and the digit 2 does not.
    bool IsBeamAndTiltCmoEnabled() const override { return (Digit(20) & 1) != 0; }
    // The sense is inverted: 0 means enabled. As a missing character reads as 0, a line with a
    // short option string has the option enabled, which agrees with the initial value of
    // m_stabilisation in EntryJson.
    bool IsStabilisationOptionEnabled() const override { return Digit(16) == 0; }
    bool IsManualSvpDisallowed() const override { return Digit(17) == 1; }
    bool HasNoUserInterface() const override { return Digit(0) == 1; }
    bool IsRawSamplesSupported() const override { return Digit(9) != 0; }
    // Position 5 carries three flags: 1 brightness, 2 colinearity and 4 quality. The digit 5 = 4 +
    // 1 gives quality and brightness without colinearity.
    bool IsQualityFlagAvailable() const override { return (Digit(5) & 4) != 0; }
    bool IsBrightnessFlagAvailable() const override { return (Digit(5) & 1) != 0; }
    bool IsColinearityFlagAvailable() const override { return (Digit(5) & 2) != 0; }
    bool AreAdditionalSoundingsSupported() const override { return Digit(21) != 0; }
    bool IsBeamMergingSupported() const override { return Digit(6) != 0; }
    std::int32_t GetHead() const override { return Digit(8); }
    // Shares its five characters with GetNumberOfAvailablePorts. Both queries return the same
    // number for a legacy driver, so the caller has to know which of the two meanings applies to
    // the driver at hand.
    std::int32_t GetMaximumNumberOfBeams() const override { return FiveDigitNumber(); }
    // Reads the same position as GetSearchGateMode: a digit of 2 there allows the correction and
    // is also reported as search gate mode 2. A change to the digit alters both answers.
    bool IsSoundVelocityCorrectionAllowed() const override { return Digit(4) > 0; }
    std::int32_t GetNumberOfAvailablePorts() const override { return FiveDigitNumber(); }
    // Position 3 is read in two ways. Here a letter counts as 0, while GetUsblType takes it as
    // hexadecimal: the character A gives sidescan type 0 and USBL type 10.
    std::int32_t GetSidescanType() const override { return DecimalDigit(3); }
    std::int32_t GetUsblType() const override { return Digit(3); }
    // Looks at the position that also holds the quality, brightness and colinearity flags. The
    // clock sync is allowed only when none of its bits is set, so a line without that character
    // allows it.
    bool IsWindowsClockSyncAllowed() const override { return Digit(5) == 0; }
    // Returned whole, as a set of flags for the caller to test; up to four bits fit in the one
    // digit.
    std::int32_t GetTimeTagSupportFlags() const override { return Digit(25); }
    std::int32_t GetSearchGateMode() const override { return Digit(4); }
    std::string GetDriverSpecificSettings() const override { return m_settings; }
    std::string GetDriverSpecificPresets() const override { return m_presets; }
    std::int32_t GetDeviceControl() const override { return Digit(7); }
    // Digit is never negative, so this is true for each digit but 0.
    bool GetShowUdpLatencyInput() const override { return Digit(24) > 0; }
    // From here on the queries concern values that a catalogue line does not supply. Nothing,
    // rather than 0 or an empty text, lets a caller tell "not stated" from a stated zero.
    std::optional<std::string> GetIpAddress() const override { return std::nullopt; }
    std::optional<std::int32_t> GetPortNumber() const override { return std::nullopt; }
    std::optional<std::int32_t> GetBaudRate() const override { return std::nullopt; }
    std::optional<double> GetMaximumUpdateRate() const override { return std::nullopt; }
    std::optional<std::string> GetEndpoint() const override { return std::nullopt; }
    std::optional<std::vector<ChannelConfiguration>> GetChannelConfiguration() const override { return std::nullopt; }
    std::optional<double> GetSdRollOffset() const override { return std::nullopt; }
    std::optional<double> GetSdPitchOffset() const override { return std::nullopt; }
    std::optional<double> GetSdHeadingOffset() const override { return std::nullopt; }
    std::optional<double> GetSdHeading() const override { return std::nullopt; }
    std::optional<double> GetSdRollStabilisation() const override { return std::nullopt; }
    std::optional<double> GetSdPitchStabilisation() const override { return std::nullopt; }
    std::optional<double> GetSdHeaveCompensation() const override { return std::nullopt; }
    std::optional<double> GetSdHeaveOffset() const override { return std::nullopt; }
    std::optional<double> GetSdRollPitch() const override { return std::nullopt; }
    std::optional<double> GetSdHeaveFixed() const override { return std::nullopt; }
    std::optional<std::int32_t> GetSdHeaveVariable() const override { return std::nullopt; }
    std::optional<double> GetSdHorizontal() const override { return std::nullopt; }
    std::optional<double> GetSdVertical() const override { return std::nullopt; }
    std::optional<DepthUnitSet> GetSupportedDepthUnits() const override { return std::nullopt; }
    std::optional<bool> GetShowDraftCorrectionUi() const override { return std::nullopt; }
    std::optional<std::int32_t> GetHeaveCorrected() const override { return std::nullopt; }
    std::optional<bool> GetSoundVelocityInData() const override { return std::nullopt; }
    std::optional<double> GetSdAngle() const override { return std::nullopt; }
    std::optional<double> GetSdRange() const override { return std::nullopt; }
    std::optional<std::int32_t> GetSdType() const override { return std::nullopt; }
    std::optional<std::string> GetRequiredAddon() const override { return std::nullopt; }

private:
    std::string m_line;
    // Not below 0 in an entry whose line passed Refusal.
    std::int32_t m_id = 0;
    // One of 0, 1 and 2 in an entry whose line passed Refusal.
    std::int32_t m_driverType = 0;
    std::string m_executable;
    std::string m_description;
    // Refusal asks only for a whole number here; unlike the driver number, it is not held to 0 or
    // more.
    std::int32_t m_slotCount = 0;
    // The queries above read positions 0 to 22, 24 and 25, with 11 to 15 taken together as one
    // number. Positions are fixed, so a character inserted in the middle would shift the meaning
    // of all that follow it.
    std::string m_options;
    std::string m_settings;
    std::string m_presets;
    std::string m_slotValues;
};

// A driver from one object of "drivers.io.json". Every value is read when
// the entry is built, so a value of the wrong kind (text where a number
// belongs, say) throws from the constructor, and the catalogue load that
// builds it fails, rather than from a later query.
class EntryJson final : public Entry {
public:
    // Takes its own copy of the list, but the schemas in it are shared, so they stay alive as long
    // as an entry that was built with them.
    EntryJson(const ::Json::Value& object, Zel::Json::SchemaList schemas);

    std::int32_t GetId() const override { return m_id; }
    std::int32_t GetDriverType() const override { return m_driverType; }
    std::int32_t GetDeprecationStatus() const override { return m_deprecation; }
    std::string GetExecutableAndArguments() const override { return m_executable; }
    std::string GetDescription() const override { return m_description; }
    std::int32_t GetNumberOfSlots() const override { return m_slotCount; }
    std::int32_t GetWinsocketSwitch() const override { return m_winsocket; }
    bool GetPossibleSlotValues(std::vector<std::string>& values, std::int32_t maximumLength) const override;
    bool CanOutputData() const override { return m_canOutput; }
    bool IsSuppressedInController() const override { return m_suppressed; }
    std::int32_t GetRotationSequence() const override { return m_rotationSequence; }
    // Same member as GetRotationSequence: the value is settled at construction and there is
    // nothing left to read.
    std::int32_t ReadRotationSequence() const override { return m_rotationSequence; }
    std::int32_t GetRollConvention() const override { return m_roll; }
    std::int32_t GetPitchConvention() const override { return m_pitch; }
    std::int32_t GetHeaveConvention() const override { return m_heave; }
    bool IsWaterColumnDataSupported() const override { return m_waterColumn; }
    bool IsSnippetDataSupported() const override { return m_snippet; }
    bool IsBeamAndTiltCmoEnabled() const override { return m_beamAndTilt; }
    bool IsStabilisationOptionEnabled() const override { return m_stabilisation; }
    bool IsManualSvpDisallowed() const override { return m_manualSvpDisallowed; }
    bool HasNoUserInterface() const override { return m_noUserInterface; }
    bool IsRawSamplesSupported() const override { return m_rawSamples; }
    bool IsQualityFlagAvailable() const override { return m_quality; }
    bool IsBrightnessFlagAvailable() const override { return m_brightness; }
    bool IsColinearityFlagAvailable() const override { return m_colinearity; }
    bool AreAdditionalSoundingsSupported() const override { return m_additionalSoundings; }
    bool IsBeamMergingSupported() const override { return m_beamMerging; }
    std::int32_t GetHead() const override { return m_head; }
    std::int32_t GetMaximumNumberOfBeams() const override { return m_maximumBeams; }
    bool IsSoundVelocityCorrectionAllowed() const override { return m_svCorrection; }
    std::int32_t GetNumberOfAvailablePorts() const override { return m_availablePorts; }
    std::int32_t GetSidescanType() const override { return m_sidescanType; }
    std::int32_t GetUsblType() const override { return m_usblType; }
    bool IsWindowsClockSyncAllowed() const override { return m_clockSync; }
    std::int32_t GetTimeTagSupportFlags() const override { return m_timeTagFlags; }
    std::int32_t GetSearchGateMode() const override { return m_searchGate; }
    std::string GetDriverSpecificSettings() const override { return m_settings; }
    std::string GetDriverSpecificPresets() const override { return m_presets; }
    std::int32_t GetDeviceControl() const override { return m_deviceControl; }
    bool GetShowUdpLatencyInput() const override { return m_udpLatency; }
    // The optional getters hand out copies, so a caller may keep or change the result without
    // touching the entry, which the catalogue cache may be sharing with others.
    std::optional<std::string> GetIpAddress() const override { return m_ipAddress; }
    std::optional<std::int32_t> GetPortNumber() const override { return m_portNumber; }
    std::optional<std::int32_t> GetBaudRate() const override { return m_baudRate; }
    std::optional<double> GetMaximumUpdateRate() const override { return m_maximumUpdateRate; }
    std::optional<std::string> GetEndpoint() const override { return m_endpoint; }
    std::optional<std::vector<ChannelConfiguration>> GetChannelConfiguration() const override { return m_channels; }
    // The floating-point Sd values sit in one array and are picked by index; m_sdHeaveVariable and
    // m_sdType are whole numbers and have members of their own.
    std::optional<double> GetSdRollOffset() const override { return Sd(kSdRollOffset); }
    std::optional<double> GetSdPitchOffset() const override { return Sd(kSdPitchOffset); }
    std::optional<double> GetSdHeadingOffset() const override { return Sd(kSdHeadingOffset); }
    std::optional<double> GetSdHeading() const override { return Sd(kSdHeading); }
    std::optional<double> GetSdRollStabilisation() const override { return Sd(kSdRollStabilisation); }
    std::optional<double> GetSdPitchStabilisation() const override { return Sd(kSdPitchStabilisation); }
    std::optional<double> GetSdHeaveCompensation() const override { return Sd(kSdHeaveCompensation); }
    std::optional<double> GetSdHeaveOffset() const override { return Sd(kSdHeaveOffset); }
    std::optional<double> GetSdRollPitch() const override { return Sd(kSdRollPitch); }
    std::optional<double> GetSdHeaveFixed() const override { return Sd(kSdHeaveFixed); }
    std::optional<std::int32_t> GetSdHeaveVariable() const override { return m_sdHeaveVariable; }
    std::optional<double> GetSdHorizontal() const override { return Sd(kSdHorizontal); }
    std::optional<double> GetSdVertical() const override { return Sd(kSdVertical); }
    std::optional<DepthUnitSet> GetSupportedDepthUnits() const override { return m_depthUnits; }
    std::optional<bool> GetShowDraftCorrectionUi() const override { return m_draftCorrectionUi; }
    std::optional<std::int32_t> GetHeaveCorrected() const override { return m_heaveCorrected; }
    std::optional<bool> GetSoundVelocityInData() const override { return m_svInData; }
    std::optional<double> GetSdAngle() const override { return Sd(kSdAngle); }
    std::optional<double> GetSdRange() const override { return Sd(kSdRange); }
    std::optional<std::int32_t> GetSdType() const override { return m_sdType; }
    std::optional<std::string> GetRequiredAddon() const override { return m_requiredAddon; }

private:
    // Indexes into m_sd, counted from 0. kSdCount comes last and so equals the number of values
    // before it, 14, which sizes the array; a new value has to go in front of it.
    enum SdIndex {
        kSdRollOffset,
        kSdPitchOffset,
        kSdHeadingOffset,
        kSdHeading,
        kSdRollStabilisation,
        kSdPitchStabilisation,
        kSdHeaveCompensation,
        kSdHeaveOffset,
        kSdRollPitch,
        kSdHeaveFixed,
        kSdHorizontal,
        kSdVertical,
        kSdAngle,
        kSdRange,
        kSdCount
    };
    // The index is not checked. It must be below kSdCount, which as an enumerator is itself a
    // possible but invalid argument.
    std::optional<double> Sd(SdIndex index) const { return m_sd[index]; }

    // The number of an enumerated name; nothing when no schema resolves it.
    std::optional<std::int32_t> ResolveEnum(const std::string& path, const std::string& name) const;
    // Always gives a number, which suits members such as m_roll that have no empty state.
    // OptionalEnumerated takes no fallback and can return nothing, for the members that are
    // optional.
    std::int32_t Enumerated(const ::Json::Value& object, const char* key, std::int32_t fallback) const;
    std::optional<std::int32_t> OptionalEnumerated(const ::Json::Value& object, const char* key) const;

    Zel::Json::SchemaList m_schemas;
    // The initial values are what a query reports if the constructor assigns nothing else. An id
    // of -1 cannot clash with a legacy driver, whose number is never below 0.
    std::int32_t m_id = -1;
    // Outside the types 0, 1 and 2 that a legacy line may have, so it cannot be mistaken for
    // manual, serial or network.
    std::int32_t m_driverType = 3;
    std::int32_t m_deprecation = 0;
    std::string m_executable;
    std::string m_description;
    // A negative count keeps "not set" apart from a driver with 0 slots.
    std::int32_t m_slotCount = -1;
    std::int32_t m_winsocket = 0;
    // Optional, so that an absent list differs from an empty one. EntryLegacy keeps its slot
    // values as a single string instead.
    std::optional<std::vector<std::string>> m_slotValues;
    bool m_canOutput = false;
    bool m_suppressed = false;
    std::int32_t m_rotationSequence = 0;
    std::int32_t m_roll = 0;
    std::int32_t m_pitch = 0;
    std::int32_t m_heave = 0;
    bool m_waterColumn = false;
    bool m_snippet = false;
    bool m_beamAndTilt = false;
    bool m_stabilisation = true;
    bool m_manualSvpDisallowed = false;
    // Starts as true, whereas a legacy line without option characters answers false to
    // HasNoUserInterface. The two forms differ in this default, so neither can be used to predict
    // the other.
    bool m_noUserInterface = true;
    bool m_rawSamples = false;
    bool m_quality = false;
    bool m_brightness = false;
    bool m_colinearity = false;
    bool m_additionalSoundings = false;
    bool m_beamMerging = false;
    std::int32_t m_head = 0;
    std::int32_t m_maximumBeams = 0;
    bool m_svCorrection = false;
    std::int32_t m_availablePorts = 0;
    std::int32_t m_sidescanType = 0;
    std::int32_t m_usblType = 0;
    bool m_clockSync = false;
    std::int32_t m_timeTagFlags = 0;
    std::int32_t m_searchGate = 0;
    std::string m_settings;
    std::string m_presets;
    std::int32_t m_deviceControl = 0;
    bool m_udpLatency = false;
    std::optional<std::string> m_ipAddress;
    std::optional<std::int32_t> m_portNumber;
    std::optional<std::int32_t> m_baudRate;
    std::optional<double> m_maximumUpdateRate;
    std::optional<std::string> m_endpoint;
    std::optional<std::vector<ChannelConfiguration>> m_channels;
    // Each element starts empty, and Sd returns it as it is, so a value that was not assigned
    // stays distinct from 0.0.
    std::optional<double> m_sd[kSdCount];
    std::optional<std::int32_t> m_sdHeaveVariable;
    std::optional<DepthUnitSet> m_depthUnits;
    std::optional<bool> m_draftCorrectionUi;
    std::optional<std::int32_t> m_heaveCorrected;
    std::optional<bool> m_svInData;
    std::optional<std::int32_t> m_sdType;
    std::optional<std::string> m_requiredAddon;
};

}  // namespace DriversIO
