#pragma once
// Side-scan sonar device tables: manufacturer, model and channel-side names,
// the lists the side-scan pages offer, and the in-memory holder of one
// side-scan device record.
#include "systems/drivers/ComboList.h"

#include <array>
#include <cstdint>
#include <span>
#include <string>

// "Invalid Brand" for an unknown code.
std::string SideScanManufacturerName(std::int32_t manufacturer);
// "Not Specified" for a pair not listed.
std::string SideScanModelName(std::int32_t manufacturer, std::int32_t model);
// "Port", "Starboard", "Forward", "Backward" (or "Prt", "Stb", "Fwd", "Bwd");
// empty for another side.
std::string SideScanSideName(std::int32_t side, bool abbreviated = false);
// Number of models of a manufacturer; 0 for an unknown code.
std::int32_t SideScanModelCount(std::int32_t manufacturer);

// Manufacturers 0 to 8 with their codes; nothing without a list.
void FillSideScanManufacturerCombo(ComboList* combo);
// The models of a manufacturer (0: one "Not Specified" entry with data -1;
// above 8: nothing). Returns the manufacturer.
std::int32_t FillSideScanModelCombo(ComboList* combo, std::int32_t manufacturer);
// The four sides with their codes.
void FillSideScanSideCombo(ComboList* combo);

// One side-scan device: its 40-byte record (sub-block 173) and its 52-byte
// channel records.
class C6041SideScanDevice {
public:
    static constexpr std::size_t kRecordSize = 40;
    static constexpr std::size_t kChannelSize = 52;
    using Record = std::array<std::uint8_t, kRecordSize>;
    using ChannelRecord = std::array<std::uint8_t, kChannelSize>;

    // Record offsets.
    enum : std::size_t {
        OffMountingNode = 4,
        OffSoundVelocitySource = 8,
        OffSoundVelocity = 12,
        OffManufacturer = 16,
        OffModel = 20,
        OffStandAlone = 24,
        OffMultibeamSystem = 28,
        OffChannelCount = 32,
        OffBeamCount = 36,
    };

    // Copies the record (which must hold 40 bytes; throws std::invalid_argument
    // otherwise), stores the index and clears the first further field.
    bool Init(std::span<const std::uint8_t> record, std::int32_t index);

    const Record& GetRecord() const { return m_record; }
    Record& GetRecord() { return m_record; }
    std::int32_t Index() const { return m_index; }
    std::int32_t Field1() const { return m_field1; }
    void SetField1(std::int32_t value) { m_field1 = value; }

    std::int32_t Manufacturer() const;
    std::int32_t Model() const;

private:
    Record m_record{};
    std::int32_t m_index = -1;
    std::int32_t m_field1 = 0;
};
