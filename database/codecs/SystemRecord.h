#pragma once
// The system record, the inline part of an item record and the records of block 43.
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "database/codecs/KeyWords.h"

// System record: 776 bytes, little-endian, the same image in memory and in
// block 43. Fields as named below; other bytes belong to the system editors.
struct sSysEntry {
    static constexpr std::size_t kSize = 776;
    static constexpr std::int16_t kVersion = 2;

    enum Offset : std::size_t {
        OffSize = 0,
        OffVersion = 4,
        OffIoParams = 8,  // four int32
        OffPort = 24,
        OffSystemType = 28,
        OffDriverId = 32,
        OffCarried = 36,     // single, kept as read
        OffUpdateRate = 40,  // single
        OffLatency = 44,     // single
        OffSlotCount = 48,   // the driver's number of slots
        OffSystemId = 64,
        OffSystemKeys = 68,  // three int32
        OffName = 80,
        OffText1 = 156,
        OffText2 = 417,
        OffValue680 = 680,
        OffTimeTag = 684,  // two int32
        OffValue692 = 692,
        OffFilterSourceIp = 696,  // uint8
    };
    static constexpr std::size_t kNameCapacity = 76;   // 75 characters and the terminator
    static constexpr std::size_t kTextCapacity = 261;  // 260 characters and the terminator

    std::array<std::uint8_t, kSize> bytes{};

    // The record in the first kSize bytes of `b` (checked by the caller).
    static sSysEntry Read(std::span<const std::uint8_t> b);
    void WriteTo(std::span<std::uint8_t> b) const;

    // Spans built from pointer and size: the array conversion costs every includer a template
    // instantiation of its own.
    std::span<std::uint8_t> Bytes() { return {bytes.data(), kSize}; }
    std::span<const std::uint8_t> Bytes() const { return {bytes.data(), kSize}; }

    // Inline: the passes over every system of a template read their words through these.
    std::int32_t GetInt32(std::size_t offset) const { return Zel::Codecs::ReadKeyWord(Bytes(), offset); }
    void SetInt32(std::size_t offset, std::int32_t value) { Zel::Codecs::SetKeyWord(Bytes(), offset, value); }

    std::int32_t Size() const { return GetInt32(OffSize); }
    std::int16_t Version() const;
    // Size 776 and version 2, as every writer stores them.
    void StampHeader();
    void SetVersion(std::int16_t version);

    std::int32_t IoParam(int index) const { return GetInt32(OffIoParams + 4 * static_cast<std::size_t>(index)); }
    void SetIoParam(int index, std::int32_t v) { SetInt32(OffIoParams + 4 * static_cast<std::size_t>(index), v); }
    // A serial driver's settings in the four I/O words.
    std::int32_t BaudRate() const { return IoParam(0); }
    void SetBaudRate(std::int32_t v) { SetIoParam(0, v); }
    std::int32_t DataBits() const { return IoParam(1); }
    void SetDataBits(std::int32_t v) { SetIoParam(1, v); }
    std::int32_t StopBits() const { return IoParam(2); }
    void SetStopBits(std::int32_t v) { SetIoParam(2, v); }
    std::int32_t Parity() const { return IoParam(3); }
    void SetParity(std::int32_t v) { SetIoParam(3, v); }
    // A network driver's source system and offset observation in the last two.
    void SetSourceSystem(std::int32_t v) { SetIoParam(2, v); }
    void SetOffsetObservation(std::int32_t v) { SetIoParam(3, v); }
    std::int32_t Port() const { return GetInt32(OffPort); }
    void SetPort(std::int32_t v) { SetInt32(OffPort, v); }
    std::int32_t SlotCount() const { return GetInt32(OffSlotCount); }
    void SetSlotCount(std::int32_t v) { SetInt32(OffSlotCount, v); }
    std::int32_t ControlledSystem() const { return GetInt32(OffValue680); }
    void SetControlledSystem(std::int32_t v) { SetInt32(OffValue680, v); }
    // Where the observation time comes from and who acquires the data.
    std::int32_t ObservationTime() const { return GetInt32(OffTimeTag); }
    void SetObservationTime(std::int32_t v) { SetInt32(OffTimeTag, v); }
    std::int32_t AcquiredBy() const { return GetInt32(OffTimeTag + 4); }
    void SetAcquiredBy(std::int32_t v) { SetInt32(OffTimeTag + 4, v); }
    std::int32_t DataOutput() const { return GetInt32(OffValue692); }
    void SetDataOutput(std::int32_t v) { SetInt32(OffValue692, v); }
    std::int32_t SystemType() const { return GetInt32(OffSystemType); }
    void SetSystemType(std::int32_t v) { SetInt32(OffSystemType, v); }
    std::int32_t DriverId() const { return GetInt32(OffDriverId); }
    void SetDriverId(std::int32_t v) { SetInt32(OffDriverId, v); }
    std::int32_t SystemId() const { return GetInt32(OffSystemId); }
    void SetSystemId(std::int32_t v) { SetInt32(OffSystemId, v); }
    std::int32_t SystemKey(int index) const { return GetInt32(OffSystemKeys + 4 * static_cast<std::size_t>(index)); }
    void SetSystemKey(int index, std::int32_t v) { SetInt32(OffSystemKeys + 4 * static_cast<std::size_t>(index), v); }
    float UpdateRate() const;
    void SetUpdateRate(float v);
    float Latency() const;
    void SetLatency(float v);
    float Carried() const;
    void SetCarried(float v);

    // The name in the legacy code page, and as UTF-8 (converted at this boundary).
    std::string RawName() const;
    void SetRawName(std::string_view legacyText);
    // The first kShortNameCapacity bytes of the name field alone: at most 29 bytes, zero-filled
    // behind them; the rest of the field is kept.
    static constexpr std::size_t kShortNameCapacity = 30;
    void SetShortRawName(std::string_view legacyText);
    std::string Name() const;
    void SetName(const std::string& utf8);
    std::string Text1() const;
    void SetText1(const std::string& utf8);
    std::string Text2() const;
    void SetText2(const std::string& utf8);

    bool operator==(const sSysEntry&) const = default;
};
static_assert(sizeof(sSysEntry) == sSysEntry::kSize);
