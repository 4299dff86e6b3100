#include "database/records/HeaderEntryQueries.h"

#include <algorithm>
#include <iterator>

#include "database/codecs/DefinitionRecords.h"
#include "database/codecs/ObservationRecords.h"
#include "database/codecs/TemplateRecords.h"
#include "database/codesets/HeaderRecordIds.h"
#include "database/codesets/ObservationTypes.h"
#include "database/codesets/RecordIds.h"
#include "database/lists/SysDefList.h"
#include "database/records/HdrList.h"

namespace {

// The header records whose first int32 chooses the form of their recorded data.
constexpr HeaderRecordId kRecordsChoosingDataForm[] = {
    recObservation,  recObservationParameters, recSingleBeam,  recMultibeam, recMultiTransducer,
    recMotionSensor, recRawDataZ9001,          recWaterColumn, recSnippets,  recEventing,
    recSubBottomOld, recPositioning,           recUsbl,        recAdcp,      recSubBottom,
};

}  // namespace

std::map<std::int32_t, std::vector<std::span<const std::uint8_t>>> GroupGeodeticHeaderRecords(const CHdrList& list)
{
    std::map<std::int32_t, std::vector<std::span<const std::uint8_t>>> groups;
    for (const auto& entry : list.Entries())
        if (entry && IsGeodeticHeaderRecordId(entry->recordId))
            groups[entry->recordId].push_back(entry->data);
    return groups;
}

std::int32_t GetDataRecordIdOfEntry(const sHdrEntry& entry)
{
    std::int32_t value = 0;
    if (std::ranges::find(kRecordsChoosingDataForm, entry.recordId) != std::end(kRecordsChoosingDataForm) &&
        entry.data.size() >= 4)
        value = Zel::Codecs::RecordHead::ReadFirst(entry.data);
    return GetDataRecordId(entry.recordId, value);
}

const sHdrEntry* FindHeaderEntryOfObservation(std::span<const std::uint8_t> observation, const CHdrList& header,
                                              const CSysDefList* systems)
{
    if (observation.size() < Zel::Codecs::ObservationDefRecord::kSize)
        return nullptr;
    const ObservationKeys keys = GetObservationKeys(observation);
    const std::int32_t type = keys.type, id = keys.id, systemId = keys.systemId;
    const std::int32_t headerId = GetObservationHeaderRecordId(type);
    if (type == 0 || id < 0 || headerId == 0)
        return nullptr;
    const auto find = [&](std::int32_t recordId) -> const sHdrEntry* {
        for (const auto& entry : header.Entries()) {
            if (!entry || entry->recordId != recordId)
                continue;
            if (recordId == recObservation) {
                if (entry->data.size() >= 8 && Zel::Codecs::ObservationDefinitionRecord::ReadId(entry->data) == id)
                    return entry.get();
            } else if (systems && systems->GetSystemIdOfEntry(entry.get()) == systemId) {
                return entry.get();
            }
        }
        return nullptr;
    };
    const sHdrEntry* entry = find(headerId);
    if (!entry && headerId == recPositioning)
        entry = find(recPositioningOld);
    return entry;
}
