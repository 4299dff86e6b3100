/*
 * Reads and writes the list of height definitions and converts the older blocks. A current record
 * is copied byte for byte, while an old one is reduced to its system id and value, and its
 * references move into the object that FindObjectOfSystem finds for the system. The observations,
 * nodes and objects must therefore be loaded before an old block is read, or only the height
 * records are gained.
 */
#include "database/lists/HeightDefList.h"

#include <algorithm>

#include "database/lists/NodeDefList.h"
#include "database/lists/ObjDefList.h"
#include "database/lists/ObsDefList.h"

std::size_t HeightRecordSizeOfBlock(std::int32_t blockId)
{
    switch (blockId) {
    case blockHeightDefinitions: return HeightDefFields::kSize;
    case blockHeightDefinitionsOld24: return 336;
    case blockHeightDefinitionsOld25: return 400;
    case blockHeightDefinitionsOld28: return 2368;
    case blockHeightDefinitionsOld30: return 3456;
    default: return 0;
    }
}

bool CHeightDefList::WriteBlock(CZELFile& file)
{
    WriteRecords(file, blockHeightDefinitions, [](HeightRecord& r) {
        EditFields(r, [](HeightDefFields& f) {
            f.size = static_cast<std::int32_t>(HeightDefFields::kSize);
            f.version = HeightDefFields::kVersion;
        });
    });
    return true;
}

bool CHeightDefList::ReadBlock(CZELFile& file, std::int32_t blockId, const CObsDefList* observations,
                               const CNodeDefList* nodes, CObjDefList* objects)
{
    const std::size_t stored = HeightRecordSizeOfBlock(blockId);
    // Size 0 marks an id that is no height block, so such an id is refused before the file is
    // searched.
    if (stored == 0 || !file.FindBlock(blockId))
        return false;
    ReadRecords(file, stored, [&](std::span<const std::uint8_t> raw) {
        HeightRecord r;
        if (blockId == blockHeightDefinitions) {
            std::copy(raw.begin(), raw.end(), r.bytes.begin());
            Add(r);
            return true;
        }
        const auto old = Zel::Codecs::OldHeightDefRecord::Read(raw, blockId == blockHeightDefinitionsOld30);
        EditFields(r, [&](HeightDefFields& f) {
            f.size = static_cast<std::int32_t>(HeightDefFields::kSize);
            f.version = HeightDefFields::kVersion;
            f.systemId = old.systemId;
            f.value = old.value;
        });
        // The record is kept even when no owning object is found below.
        Add(r);
        if (!observations || !nodes || !objects)
            return true;
        ObjRecord* object = objects->FindObjectOfSystem(old.systemId, *observations, *nodes);
        if (!object)
            return true;
        EditFields(*object, [&](ObjDefFields& f) {
            std::size_t next = 0;
            f.associatedIds[0] = 0;
            f.associatedIds[1] = 0;
            // The second reference takes the first slot. With both used, ids 5 (first) and 7
            // (second) give {7, 5}; with only the first used the result is {5, 0}.
            if (old.secondUsed != 0)
                f.associatedIds[next++] = old.secondId;
            if (old.firstUsed != 0)
                f.associatedIds[next] = old.firstId;
            if (blockId == blockHeightDefinitionsOld30) {
                // Further settings of the newest old form.
                f.tideStrategy = old.tideStrategy;
                // The leading old values fill the object's array, and the last old value goes to
                // value224.
                std::copy_n(old.values212.begin(), f.values212.size(), f.values212.begin());
                f.value224 = old.values212.back();
            }
        });
        return true;
    });
    return true;
}
