/*
 * Keeps echosounder definitions in the current layout in memory and converts at the file boundary,
 * with the database version choosing the stored layout on both writing and reading. Repair is a
 * separate pass that needs the header list and brings out-of-range fields back to usable values.
 */
#include "database/lists/EsDtmDefList.h"

#include "database/codesets/Conversions.h"
#include "database/records/HdrList.h"

void CEsDtmDefList::WriteBlock(CZELFile& file, int databaseVersion)
{
    const std::uint64_t start = file.BeginBlock();
    for (auto& r : m_records) {
        if (databaseVersion >= kFirstCurrentVersion) {
            // Stamps the size into the record held in memory, not just into the written copy.
            EditFields(*r, [](EsDefFields& f) { f.size = static_cast<std::int32_t>(kEchosounderSize); });
            file.Write(r->bytes.data(), kEchosounderSize);
        } else {
            std::array<std::uint8_t, kEchosounderOldSize> old{};
            ConvertEchosounderToOld(std::span<const std::uint8_t, kEchosounderSize>(r->bytes), old);
            file.Write(old.data(), old.size());
        }
    }
    file.EndBlock(start, file.GetPosition() - start, blockEchosounderDefinitions);
}

bool CEsDtmDefList::ReadBlock(CZELFile& file, int databaseVersion)
{
    const bool current = databaseVersion >= kFirstCurrentVersion;
    const std::size_t stored = current ? kEchosounderSize : kEchosounderOldSize;
    return ReadRecords(file, stored, [this, current](std::span<const std::uint8_t> raw) {
               EsRecord r;
               if (current) {
                   // Starts from an initialised record, so bytes that the raw data does not cover
                   // keep their initial values.
                   r.bytes = InitEchosounderRecord();
                   std::copy(raw.begin(), raw.end(), r.bytes.begin());
               } else {
                   std::array<std::uint8_t, kEchosounderOldSize> old{};
                   std::copy(raw.begin(), raw.end(), old.begin());
                   // The repair works on the old layout and so has to come before the conversion.
                   Zel::Codecs::RepairOldEchosounderRecord(old);
                   r.bytes = ConvertEchosounderRecord(old);
               }
               Add(r);
               return true;
           }) != -1;
}

void CEsDtmDefList::Repair(const CHdrList& header)
{
    const bool hasSoundVelocity = header.FirstEntry(recSoundVelocity) != nullptr;
    for (auto& p : m_records) {
        EditFields(*p, [&](EsDefFields& f) {
            if (!hasSoundVelocity)
                f.flags &= ~Zel::Codecs::EchosounderDefinition::kFlagSoundVelocity;
            // One channel out of range resets the whole colour: 300, 10, 20 becomes 0, 0, 0.
            if (f.rgb[0] > 255 || f.rgb[1] > 255 || f.rgb[2] > 255)
                f.rgb.fill(0);
            // The range test is negated so that NaN, which fails every comparison, is replaced
            // too; 10000 is kept, while 0 becomes 1.
            if (!(f.factor > 0.0 && f.factor <= 10000.0))
                f.factor = 1.0;
            if (!(f.value > 0.0 && f.value <= 1000.0))
                f.value = 0.5;
        });
    }
}
