/*
 * Holds monitor settings and ADCP settings records and moves both to and from archives. A
 * collection owns its monitors and stores each as a type number followed by the object; on
 * loading, CreateMonitorSettings picks the class from that number. The base class handles name and
 * id and hands the rest to write_part and read_part, whose field orders must match. Reads work in
 * place and clear the target first, so a failed load does not bring the old contents back. The
 * Save and Load functions turn archive exceptions into a false result.
 */
#include "survey/monitor/MonitorSettings.h"

#include <algorithm>
#include <cstring>

#include "foundation/bytes/LittleEndian.h"

namespace Zel::Monitor {

namespace {

void Unsupported(IArchive& a, const char* where)
{
    a.raise_error(kArchiveErrorRead, std::string("Unsupported version in ") + where);
}

// The base part, the derived part and the collection each carry their own version, so one can
// change format without the others.
void CheckVersion(IArchive& a, const char* where)
{
    std::int32_t version = 0;
    a.read_int32(version);
    if (version != 1)
        Unsupported(a, where);
}

// A stored count larger than the bytes left could hold.
void CheckCount(IArchive& a, std::uint32_t count, std::size_t bytesEach)
{
    // The check applies to byte vectors, which know how much is left; other archives pass through.
    // The cast keeps the product in 64 bits: 0x10000000 entries of 16 bytes make 2^32, which would
    // wrap to 0 in 32 bits.
    if (auto* bytes = dynamic_cast<ByteVectorArchive*>(&a))
        if (static_cast<std::uint64_t>(count) * bytesEach > bytes->Remaining())
            a.raise_error(kArchiveErrorRead, "Tried to serialize outside block");
}

// found tells apart two empty results: a path that ends in a backslash and a path that has none.
std::string AfterLastBackslash(const std::string& path, bool& found)
{
    const auto slash = path.rfind('\\');
    found = slash != std::string::npos;
    return found ? path.substr(slash + 1) : std::string();
}

}  // namespace

void CMonitorSettings::reset()
{
    id = 0;
    name.clear();
}

// Version, name and id come first, then the derived fields, in the same order as serialize_from
// reads them.
void CMonitorSettings::serialize_to(IArchive& a) const
{
    a.write_int32(1).write_string(name).write_uint32(id);
    write_part(a);
}

// The old values are dropped before the version is checked, so an unsupported version leaves the
// object reset.
void CMonitorSettings::serialize_from(IArchive& a)
{
    reset();
    CheckVersion(a, "Zel::Monitor::CMonitorSettings::serialize_from");
    a.read_string(name).read_uint32(id);
    read_part(a);
}

// --- dynamic moon pool ---

void CDynamicMoonPoolSettings::reset()
{
    CMonitorSettings::reset();
    first_reference = second_reference = -1;
    file_path.clear();
    table.clear();
}

bool CDynamicMoonPoolSettings::equals(const CMonitorSettings& other) const
{
    const auto* o = dynamic_cast<const CDynamicMoonPoolSettings*>(&other);
    if (!o || !base_equals(other))
        return false;
    if (first_reference != o->first_reference || second_reference != o->second_reference || file_path != o->file_path ||
        table.size() != o->table.size())
        return false;
    // This form of std::equal takes as many entries from the second table as the first one has, so
    // the size comparison above has to come first. Keys and values must match exactly, with no
    // tolerance.
    return std::equal(table.begin(), table.end(), o->table.begin(),
                      [](const auto& a, const auto& b) { return a.first == b.first && a.second == b.second; });
}

// With a different type the name and id are still taken over, the other fields keep their reset
// values and the result is false.
bool CDynamicMoonPoolSettings::assign(const CMonitorSettings& other)
{
    // Without this test, reset would wipe the source before it is copied.
    if (&other == this)
        return true;
    reset();
    name = other.name;
    id = other.id;
    const auto* o = dynamic_cast<const CDynamicMoonPoolSettings*>(&other);
    if (!o)
        return false;
    first_reference = o->first_reference;
    second_reference = o->second_reference;
    file_path = o->file_path;
    table = o->table;
    return true;
}

// The title ends at the first dot: "C:\data\plan.v2.txt" gives "plan". A path without a backslash,
// or a name without a dot, gives an empty string.
std::string CDynamicMoonPoolSettings::get_file_title() const
{
    bool found = false;
    const std::string last = AfterLastBackslash(file_path, found);
    const auto dot = last.find('.');
    return found && dot != std::string::npos ? last.substr(0, dot) : std::string();
}

void CDynamicMoonPoolSettings::write_part(IArchive& a) const
{
    a.write_int32(1).write_int32(first_reference).write_int32(second_reference).write_string(file_path);
    a.write_uint32(static_cast<std::uint32_t>(table.size()));
    for (const auto& [key, value] : table)
        a.write_double(key).write_double(value);
}

void CDynamicMoonPoolSettings::read_part(IArchive& a)
{
    CheckVersion(a, "Zel::Monitor::CDynamicMoonPoolSettings::serialize_from");
    a.read_int32(first_reference).read_int32(second_reference).read_string(file_path);
    std::uint32_t count = 0;
    a.read_uint32(count);
    // Each entry takes 16 bytes, two doubles, so an impossible count is refused before the loop
    // starts.
    CheckCount(a, count, 16);
    for (std::uint32_t i = 0; i < count; ++i) {
        double key = 0.0, value = 0.0;
        a.read_double(key).read_double(value);
        // When a key occurs twice the later value wins, so the table can end up smaller than the
        // stored count.
        table[key] = value;
    }
}

// --- seabed collision ---

void CSeabedCollisionSettings::reset()
{
    CMonitorSettings::reset();
    first_reference = second_reference = third_reference = -1;
    first_value = 60.0;
    file_path.clear();
    option = 2;
}

// The cast comes first in the chain, so a monitor of another type compares unequal before its
// fields are touched.
bool CSeabedCollisionSettings::equals(const CMonitorSettings& other) const
{
    const auto* o = dynamic_cast<const CSeabedCollisionSettings*>(&other);
    return o && base_equals(other) && first_reference == o->first_reference && first_value == o->first_value &&
           file_path == o->file_path && second_reference == o->second_reference && option == o->option &&
           third_reference == o->third_reference;
}

// Follows the same rules as the moon pool version: self-assignment changes nothing, and a
// different type passes on name and id but returns false.
bool CSeabedCollisionSettings::assign(const CMonitorSettings& other)
{
    if (&other == this)
        return true;
    reset();
    name = other.name;
    id = other.id;
    const auto* o = dynamic_cast<const CSeabedCollisionSettings*>(&other);
    if (!o)
        return false;
    first_reference = o->first_reference;
    first_value = o->first_value;
    file_path = o->file_path;
    second_reference = o->second_reference;
    option = o->option;
    third_reference = o->third_reference;
    return true;
}

// Keeps the extension, unlike get_file_title. A path without a backslash gives an empty string.
std::string CSeabedCollisionSettings::get_file_name() const
{
    bool found = false;
    return AfterLastBackslash(file_path, found);
}

// option takes two bytes, between two four-byte references; read_part has to use the same widths
// and order.
void CSeabedCollisionSettings::write_part(IArchive& a) const
{
    a.write_int32(1).write_int32(first_reference).write_double(first_value).write_string(file_path);
    a.write_int32(second_reference).write_uint16(option).write_int32(third_reference);
}

void CSeabedCollisionSettings::read_part(IArchive& a)
{
    CheckVersion(a, "Zel::Monitor::CSeabedCollisionSettings::serialize_from");
    a.read_int32(first_reference).read_double(first_value).read_string(file_path);
    a.read_int32(second_reference).read_uint16(option).read_int32(third_reference);
}

// Returns null for an unknown type and leaves the reaction to the caller: assign skips such a
// monitor, serialize_from raises an error. A new settings class has to be added here to be copied
// or loaded.
std::unique_ptr<CMonitorSettings> CreateMonitorSettings(std::int32_t type)
{
    if (type == monitorDynamicMoonPool)
        return std::make_unique<CDynamicMoonPoolSettings>();
    if (type == monitorSeabedCollision)
        return std::make_unique<CSeabedCollisionSettings>();
    return nullptr;
}

// --- collection ---

CMonitorSettings* CMonitorSettingsCollection::add(std::unique_ptr<CMonitorSettings> monitor)
{
    if (!monitor)
        return nullptr;
    // An id of 0 means not yet assigned. Other ids are kept as given, even if one is already in
    // use.
    if (monitor->id == 0)
        monitor->id = next_free_id();
    m_monitors.push_back(std::move(monitor));
    // The vector holds pointers, so this address stays valid when the vector grows, until the
    // monitor is removed or the collection cleared.
    return m_monitors.back().get();
}

// Removes the first monitor with this id and destroys it, so pointers obtained from add, find or
// at are no longer valid for it.
bool CMonitorSettingsCollection::remove(std::uint32_t id)
{
    auto it = std::find_if(m_monitors.begin(), m_monitors.end(), [id](const auto& m) { return m->id == id; });
    if (it == m_monitors.end())
        return false;
    m_monitors.erase(it);
    return true;
}

CMonitorSettings* CMonitorSettingsCollection::find(std::uint32_t id) const
{
    for (const auto& m : m_monitors)
        if (m->id == id)
            return m.get();
    return nullptr;
}

CMonitorSettings* CMonitorSettingsCollection::at(std::size_t index) const
{
    return index < m_monitors.size() ? m_monitors[index].get() : nullptr;
}

// Finds the smallest free id from 1 up: with 1, 2 and 4 in use it returns 3. Ids of removed
// monitors are therefore used again.
std::uint32_t CMonitorSettingsCollection::next_free_id() const
{
    std::uint32_t id = 1;
    while (find(id))
        ++id;
    return id;
}

// The plain name is tried first, then numbers from 1: with "New Monitor" and "New Monitor 1"
// taken, the result is "New Monitor 2".
std::string CMonitorSettingsCollection::make_unique_name() const
{
    auto taken = [this](const std::string& name) {
        return std::any_of(m_monitors.begin(), m_monitors.end(), [&](const auto& m) { return m->name == name; });
    };
    const std::string base = "New Monitor";
    if (!taken(base))
        return base;
    for (std::size_t n = 1;; ++n) {
        const std::string name = base + " " + std::to_string(n);
        if (!taken(name))
            return name;
    }
}

// Monitors are compared by position, so the same set in another order is unequal.
bool CMonitorSettingsCollection::equals(const CMonitorSettingsCollection& other) const
{
    if (m_monitors.size() != other.m_monitors.size())
        return false;
    for (std::size_t i = 0; i < m_monitors.size(); ++i)
        if (!m_monitors[i]->equals(*other.m_monitors[i]))
            return false;
    return true;
}

void CMonitorSettingsCollection::assign(const CMonitorSettingsCollection& other)
{
    if (&other == this)
        return;
    // The self check has to come before this, or the source would be emptied as well.
    clear();
    for (const auto& m : other.m_monitors) {
        auto copy = CreateMonitorSettings(m->get_type());
        if (!copy)
            continue;
        copy->assign(*m);
        // The copy is stored directly and not through add, which would give a monitor with id 0 a
        // new id and make the collections differ.
        m_monitors.push_back(std::move(copy));
    }
}

void CMonitorSettingsCollection::serialize_to(IArchive& a) const
{
    a.write_int32(1).write_uint32(static_cast<std::uint32_t>(m_monitors.size()));
    for (const auto& m : m_monitors) {
        // The type goes before the object because the reader must know which class to create
        // before it can read the fields.
        a.write_int32(m->get_type());
        m->serialize_to(a);
    }
}

void CMonitorSettingsCollection::serialize_from(IArchive& a)
{
    clear();
    CheckVersion(a, "Zel::Monitor::CMonitorSettingsCollection::serialize_from");
    std::uint32_t count = 0;
    // The count just drives the loop; no space is set aside from it, and monitors are added one by
    // one as they are read.
    a.read_uint32(count);
    for (std::uint32_t i = 0; i < count; ++i) {
        std::int32_t type = 0;
        a.read_int32(type);
        auto monitor = CreateMonitorSettings(type);
        // A block carries no length, so an unknown type cannot be skipped and the load ends here.
        // The next statement uses monitor and relies on raise_error throwing.
        if (!monitor)
            a.raise_error(kArchiveErrorRead,
                          "Unsupported object type in Zel::Monitor::CMonitorSettingsCollection::serialize_from");
        monitor->serialize_from(a);
        m_monitors.push_back(std::move(monitor));
    }
}

// Archive errors become false; other exceptions, such as running out of memory, still reach the
// caller.
bool SaveMonitorSettings(const CMonitorSettingsCollection& collection, std::vector<std::uint8_t>& bytes)
{
    try {
        ByteVectorArchive archive(bytes);
        collection.serialize_to(archive);
        return true;
    } catch (const IArchiveException&) {
        return false;
    }
}

// On false the collection has lost its former contents and may hold the monitors read before the
// error. Load into a temporary collection if the old settings must survive.
bool LoadMonitorSettings(const std::vector<std::uint8_t>& bytes, CMonitorSettingsCollection& collection)
{
    std::vector<std::uint8_t> copy = bytes;
    try {
        ByteVectorArchive archive(copy);
        collection.serialize_from(archive);
        return true;
    } catch (const IArchiveException&) {
        return false;
    }
}

}  // namespace Zel::Monitor

namespace Zel::Adcp {

namespace {
// The settings record's key: the little-endian int32 at byte 20.
constexpr std::size_t kAdcpKeyAt = 20;
}  // namespace

// Takes bytes 20 to 23, lowest first: 05 01 00 00 gives 5 + 256 = 261.
std::int32_t AdcpRecordKey(const AdcpRecord& record) { return le::I32(record, kAdcpKeyAt); }

// The map key is not written, because it is already part of the record. Records have a fixed size,
// so no length is needed either.
void CAdcpSettingsSerializer::serialize_to(IArchive& a, const AdcpSettingsMap& settings) const
{
    a.write_int32(1).write_uint32(static_cast<std::uint32_t>(settings.size()));
    for (const auto& [key, record] : settings)
        a.write_bytes(record.data(), record.size());
}

void CAdcpSettingsSerializer::serialize_from(IArchive& a, AdcpSettingsMap& settings) const
{
    settings.clear();
    std::int32_t version = 0;
    a.read_int32(version);
    if (version != 1)
        a.raise_error(kArchiveErrorRead, "Unsupported version in Zel::Adcp::CAdcpSettingsSerializer::serialize_from");
    std::uint32_t count = 0;
    a.read_uint32(count);
    for (std::uint32_t i = 0; i < count; ++i) {
        AdcpRecord record{};
        a.read_bytes(record.data(), record.size());
        // The key is taken from the record's own bytes. Of two records with the same key the later
        // one stays, and an entry that was filed under a different key comes back under the one in
        // its bytes.
        settings[AdcpRecordKey(record)] = record;
    }
}

bool SaveAdcpSettings(const AdcpSettingsMap& settings, std::vector<std::uint8_t>& bytes)
{
    try {
        ByteVectorArchive archive(bytes);
        CAdcpSettingsSerializer().serialize_to(archive, settings);
        return true;
    } catch (const IArchiveException&) {
        return false;
    }
}

// As with the monitor settings, the map is cleared before reading, so after a false result it may
// be empty or partly filled.
bool LoadAdcpSettings(const std::vector<std::uint8_t>& bytes, AdcpSettingsMap& settings)
{
    // The input is const, so the archive is given a copy to work on.
    std::vector<std::uint8_t> copy = bytes;
    try {
        ByteVectorArchive archive(copy);
        CAdcpSettingsSerializer().serialize_from(archive, settings);
        return true;
    } catch (const IArchiveException&) {
        return false;
    }
}

}  // namespace Zel::Adcp
