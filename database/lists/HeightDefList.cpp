#include "database/lists/HeightDefList.h"

#include "database/lists/NodeDefList.h"
#include "database/lists/ObjDefList.h"
#include "database/lists/ObsDefList.h"

namespace le = Zel::le;

std::size_t HeightRecordSizeOfBlock(std::int32_t blockId)
{
    switch (blockId) {
    case blockHeightDefinitions: return 16;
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
        le::SetI32(r.bytes, 0, 16);
        r.bytes[4] = 1;
    });
    return true;
}

bool CHeightDefList::ReadBlock(CZELFile& file, std::int32_t blockId, const CObsDefList* observations,
                               const CNodeDefList* nodes, CObjDefList* objects)
{
    const std::size_t stored = HeightRecordSizeOfBlock(blockId);
    if (stored == 0 || !file.FindBlock(blockId))
        return false;
    ReadRecords(file, stored, [&](std::span<const std::uint8_t> raw) {
        HeightRecord r;
        if (blockId == blockHeightDefinitions) {
            std::copy(raw.begin(), raw.end(), r.bytes.begin());
            Add(r);
            return true;
        }
        le::SetI32(r.bytes, 0, 16);
        r.bytes[4] = 1;
        const std::int32_t systemId = le::I32(raw, 0);
        le::SetI32(r.bytes, 8, systemId);
        le::SetI32(r.bytes, 12, le::I32(raw, 4));
        Add(r);
        if (!observations || !nodes || !objects)
            return true;
        ObjRecord* object = objects->FindObjectOfSystem(systemId, *observations, *nodes);
        if (!object)
            return true;
        std::size_t next = ObjField::AssociatedIds;
        le::SetI32(object->bytes, next, 0);
        le::SetI32(object->bytes, next + 4, 0);
        if (le::I32(raw, 328) != 0) {
            le::SetI32(object->bytes, next, le::I32(raw, 24));
            next += 4;
        }
        if (le::I32(raw, 320) != 0)
            le::SetI32(object->bytes, next, le::I32(raw, 16));
        if (blockId == blockHeightDefinitionsOld30) {
            // Further settings of the newest old form.
            le::Copy(object->bytes, 172, raw, 336, 4);
            le::Copy(object->bytes, ObjField::Field212, raw, 340, 16);
        }
        return true;
    });
    return true;
}
