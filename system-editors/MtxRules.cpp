#include "system-editors/MtxRules.h"

#include <algorithm>
#include <span>

#include "database/file/LittleEndian.h"
#include "system-editors/SensorPageRules.h"

namespace Zel::SystemEditors {

std::vector<std::uint8_t> NewMtxBlock(std::int32_t systemId, double metresPerUnit)
{
    std::vector<std::uint8_t> b(kMtxSize, 0);
    Zel::le::SetI32(b, 0, 1);
    Zel::le::SetI32(b, 4, systemId);
    Zel::le::SetF64(b, 72, static_cast<double>(StartVelocity(metresPerUnit)));
    return b;
}

MtxValues ReadMtx(const std::uint8_t* block)
{
    const std::span<const std::uint8_t> b(block, kMtxSize);
    MtxValues v;
    v.objectId = Zel::le::I32(b, 8);
    v.pitchStab = Zel::le::I32(b, 56) != 0;
    v.rollStab = Zel::le::I32(b, 60) != 0;
    v.heave = Zel::le::I32(b, 64) != 0;
    v.svSource = Zel::le::I32(b, 68);
    v.velocity = Zel::le::F64(b, 72);
    v.draft = std::min(Zel::le::I32(b, 80), 1);
    return v;
}

void WriteMtx(std::uint8_t* block, const MtxValues& v)
{
    const std::span<std::uint8_t> b(block, kMtxSize);
    Zel::le::SetI32(b, 68, v.svSource);
    Zel::le::SetF64(b, 72, v.velocity);
    Zel::le::SetI32(b, 60, v.rollStab ? 1 : 0);
    Zel::le::SetI32(b, 56, v.pitchStab ? 1 : 0);
    Zel::le::SetI32(b, 64, v.heave ? 1 : 0);
    Zel::le::SetI32(b, 8, v.objectId);
    Zel::le::SetI32(b, 80, v.draft);
}

}  // namespace Zel::SystemEditors
