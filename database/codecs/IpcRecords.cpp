/*
 * Moves header entry images and output definitions between shared bytes and structs, one offset
 * table for both directions.
 */
#include "database/codecs/IpcRecords.h"

#include "foundation/bytes/FieldTable.h"

namespace Zel::Codecs {

namespace {

using IpcEntry = IpcHeaderEntry;
// The table starts at 4, so WriteTo never touches the pointer word at 0. The flag is a single byte
// at 24; bytes 25 to 27 up to kSize have no entry.
const auto kIpcEntryFields = std::tuple{
    Fields::Number{4, &IpcEntry::recordId},      Fields::Number{8, &IpcEntry::size},
    Fields::Number{12, &IpcEntry::link},         Fields::Number{16, &IpcEntry::secondLink},
    Fields::Number{20, &IpcEntry::filePosition}, Fields::Number{24, &IpcEntry::flag},
};

using IpcOutput = IpcOutputDefinition;
const auto kIpcOutputFields = std::tuple{Fields::Array{0, &IpcOutput::values}};

}  // namespace

IpcEntry IpcEntry::Read(std::span<const std::uint8_t> b) { return Fields::Read<IpcEntry>(b, kIpcEntryFields); }
void IpcEntry::WriteTo(std::span<std::uint8_t> b) const { Fields::Write(*this, b, kIpcEntryFields); }

IpcOutput IpcOutput::Read(std::span<const std::uint8_t> b) { return Fields::Read<IpcOutput>(b, kIpcOutputFields); }
void IpcOutput::WriteTo(std::span<std::uint8_t> b) const { Fields::Write(*this, b, kIpcOutputFields); }

}  // namespace Zel::Codecs
