#pragma once
// Serialised objects kept as blocks of their own (the ADCP settings in block
// 41, and the like): the block holds exactly the archive bytes of the object.
#include <cstdint>

#include "foundation/archive/Archive.h"

class CZELFile;

// Writes {id, byte count} and the object's archive bytes at the current
// position; false when the file is not open.
bool WriteSerializedBlock(CZELFile& file, std::int32_t blockId, const Zel::ISerializable& object);
// Finds block `blockId` and deserialises it into `object`. False when the file
// is not open, the block is missing, or it runs past the end of the file;
// archive errors (IArchiveException) reach the caller.
bool ReadSerializedBlock(CZELFile& file, std::int32_t blockId, Zel::ISerializable& object);
