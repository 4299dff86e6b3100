#pragma once
// Monitoring settings (the data of block 42): named monitors of two kinds,
// and the ADCP settings (the data of block 41): 80-byte records keyed by the
// int32 at their byte 20. Stored, compared and copied, never evaluated.
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "foundation/archive/Archive.h"

namespace Zel::Monitor {

enum MonitorType : std::int32_t { monitorDynamicMoonPool = 6, monitorSeabedCollision = 7 };

class CMonitorSettings : public ISerializable {
public:
    std::uint32_t id = 0;
    std::string name;

    void serialize_to(IArchive& archive) const override;
    void serialize_from(IArchive& archive) override;
    // Identifier 0, name empty, own fields to their defaults.
    virtual void reset();
    virtual std::int32_t get_type() const = 0;
    virtual std::int32_t get_flag() const { return 1; }
    virtual bool equals(const CMonitorSettings& other) const = 0;
    bool not_equals(const CMonitorSettings& other) const { return !equals(other); }
    // Resets, takes the other's name and identifier, and its own fields when
    // it is of the same class (then true).
    virtual bool assign(const CMonitorSettings& other) = 0;

protected:
    virtual void write_part(IArchive& archive) const = 0;
    virtual void read_part(IArchive& archive) = 0;
    bool base_equals(const CMonitorSettings& other) const
    {
        return id == other.id && name == other.name && get_type() == other.get_type();
    }
};

class CDynamicMoonPoolSettings final : public CMonitorSettings {
public:
    std::int32_t first_reference = -1;
    std::int32_t second_reference = -1;
    std::string file_path;  // backslash separators
    std::map<double, double> table;

    void reset() override;
    std::int32_t get_type() const override { return monitorDynamicMoonPool; }
    bool equals(const CMonitorSettings& other) const override;
    bool assign(const CMonitorSettings& other) override;
    // The part after the last backslash, cut before its first '.'; empty
    // without a backslash or without a '.' in that part.
    std::string get_file_title() const;

protected:
    void write_part(IArchive& archive) const override;
    void read_part(IArchive& archive) override;
};

class CSeabedCollisionSettings final : public CMonitorSettings {
public:
    std::int32_t first_reference = -1;
    double first_value = 60.0;
    std::string file_path;  // backslash separators
    std::int32_t second_reference = -1;
    std::uint16_t option = 2;
    std::int32_t third_reference = -1;

    void reset() override;
    std::int32_t get_type() const override { return monitorSeabedCollision; }
    bool equals(const CMonitorSettings& other) const override;
    bool assign(const CMonitorSettings& other) override;
    // The part after the last backslash; empty without a backslash.
    std::string get_file_name() const;

protected:
    void write_part(IArchive& archive) const override;
    void read_part(IArchive& archive) override;
};

// A new default monitor of type 6 or 7; null for any other code.
std::unique_ptr<CMonitorSettings> CreateMonitorSettings(std::int32_t type);

class CMonitorSettingsCollection : public ISerializable {
public:
    CMonitorSettingsCollection() = default;
    CMonitorSettingsCollection(const CMonitorSettingsCollection& other) { assign(other); }
    CMonitorSettingsCollection& operator=(const CMonitorSettingsCollection& other)
    {
        assign(other);
        return *this;
    }

    // A monitor with identifier 0 gets next_free_id; other identifiers stay, even when taken.
    CMonitorSettings* add(std::unique_ptr<CMonitorSettings> monitor);
    bool remove(std::uint32_t id);
    CMonitorSettings* find(std::uint32_t id) const;
    CMonitorSettings* at(std::size_t index) const;
    std::size_t size() const { return m_monitors.size(); }
    std::uint32_t next_free_id() const;
    // "New Monitor", or "New Monitor %d" with the smallest free n >= 1.
    std::string make_unique_name() const;
    void clear() { m_monitors.clear(); }
    bool equals(const CMonitorSettingsCollection& other) const;
    bool not_equals(const CMonitorSettingsCollection& other) const { return !equals(other); }
    void assign(const CMonitorSettingsCollection& other);

    void serialize_to(IArchive& archive) const override;
    // Monitors read before a fault stay.
    void serialize_from(IArchive& archive) override;

private:
    std::vector<std::unique_ptr<CMonitorSettings>> m_monitors;
};

// Block functions: false on an archive error (the collection keeps what was read).
bool SaveMonitorSettings(const CMonitorSettingsCollection& collection, std::vector<std::uint8_t>& bytes);
bool LoadMonitorSettings(const std::vector<std::uint8_t>& bytes, CMonitorSettingsCollection& collection);

}  // namespace Zel::Monitor

namespace Zel::Adcp {

using AdcpRecord = std::array<std::uint8_t, 80>;
using AdcpSettingsMap = std::map<std::int32_t, AdcpRecord>;

// The key of a record: the int32 at byte 20.
std::int32_t AdcpRecordKey(const AdcpRecord& record);

class CAdcpSettingsSerializer {
public:
    void serialize_to(IArchive& archive, const AdcpSettingsMap& settings) const;
    // Empties the map, then inserts every record under its key (a later record replaces an earlier one).
    void serialize_from(IArchive& archive, AdcpSettingsMap& settings) const;
};

bool SaveAdcpSettings(const AdcpSettingsMap& settings, std::vector<std::uint8_t>& bytes);
bool LoadAdcpSettings(const std::vector<std::uint8_t>& bytes, AdcpSettingsMap& settings);

// Four flag words.
class AdcpFlags {
public:
    AdcpFlags() = default;
    AdcpFlags(std::uint32_t w0, std::uint32_t w1, std::uint32_t w2, std::uint32_t w3) : m_words{w0, w1, w2, w3} {}
    std::uint32_t word(int i) const { return m_words[static_cast<std::size_t>(i)]; }
    AdcpFlags with_word3(std::uint32_t v) const { return {m_words[0], m_words[1], m_words[2], v}; }
    void set_word0_bit2(bool on) { set_bit(0, 2, on); }
    void set_word2_bit1(bool on) { set_bit(2, 1, on); }
    bool word0_bit0() const { return (m_words[0] & 1u) != 0; }
    bool word0_bit1() const { return (m_words[0] & 2u) != 0; }
    bool word0_bit2() const { return (m_words[0] & 4u) != 0; }
    bool word2_bit1() const { return (m_words[2] & 2u) != 0; }
    bool word0_has_all(std::uint32_t mask) const { return (m_words[0] & mask) == mask; }
    bool word1_has_all(std::uint32_t mask) const { return (m_words[1] & mask) == mask; }
    bool operator==(const AdcpFlags&) const = default;

private:
    void set_bit(int word, int bit, bool on)
    {
        if (on)
            m_words[static_cast<std::size_t>(word)] |= (1u << bit);
        else
            m_words[static_cast<std::size_t>(word)] &= ~(1u << bit);
    }
    std::array<std::uint32_t, 4> m_words{};
};

}  // namespace Zel::Adcp
