#pragma once
// Upgrades of old records met by the definition lists: system type codes and
// driver ids of system records, and the old 568-byte echosounder layout.
#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "database/codecs/EchosounderRecords.h"
#include "database/codecs/SystemRecord.h"

constexpr std::size_t kEchosounderSize = Zel::Codecs::EchosounderDefinition::kSize;
constexpr std::size_t kEchosounderOldSize = Zel::Codecs::EchosounderDefinition::kOldSize;
using Zel::Codecs::EchosounderRecord;

// Maps the driver id of a record of version 0 to the current driver id and
// system type; true (and nothing changes) for records of version 1 or more.
// A driver id whose mapped value would not fit an int32 is kept as stored.
bool UpgradeSystemTypeCode(sSysEntry& system);
// Replaces retired driver ids; true when any record changed.
bool ReplaceRetiredTypeCodes(std::span<sSysEntry> systems);
bool ReplaceRetiredTypeCodes(std::vector<sSysEntry*>& systems);
// The ASCII logger system record (CSysDefList::AddAsciiLoggerSystem adds it).
constexpr std::int32_t kAsciiLoggerDriverId = 150133;
sSysEntry MakeAsciiLoggerSystem(std::int32_t systemId);

// The current record from an old 568-byte record, and the default current record.
using Zel::Codecs::ConvertEchosounderRecord;
using Zel::Codecs::InitEchosounderRecord;
