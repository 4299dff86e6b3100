#include "foundation/settings/SettingsProvider.h"

namespace {

void Put32(std::vector<uint8_t>& out, int32_t value)
{
    const auto v = static_cast<uint32_t>(value);
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

int32_t Get32(const uint8_t* bytes)
{
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i)
        v |= static_cast<uint32_t>(bytes[i]) << (8 * i);
    return static_cast<int32_t>(v);
}

void PutPlacement(std::vector<uint8_t>& out, const WindowPlacementRecord& r)
{
    for (int32_t v : {r.length, r.flags, r.showCmd, r.minX, r.minY, r.maxX, r.maxY, r.left, r.top, r.right, r.bottom})
        Put32(out, v);
}

}  // namespace

std::vector<uint8_t> EncodeWindowPlacement(const WindowPlacementRecord& record)
{
    std::vector<uint8_t> out;
    out.reserve(kWindowPlacementSize);
    PutPlacement(out, record);
    return out;
}

WindowPlacementRecord DecodeWindowPlacement(const uint8_t* bytes)
{
    WindowPlacementRecord r;
    int32_t* fields[] = {&r.length, &r.flags, &r.showCmd, &r.minX, &r.minY, &r.maxX,
                         &r.maxY,   &r.left,  &r.top,     &r.right, &r.bottom};
    for (int32_t* field : fields) {
        *field = Get32(bytes);
        bytes += 4;
    }
    return r;
}

std::vector<uint8_t> EncodeDisplaySettings(const DisplaySettingsRecord& record)
{
    std::vector<uint8_t> out;
    out.reserve(kDisplaySettingsSize);
    PutPlacement(out, record.placement);
    for (int32_t v : record.values)
        Put32(out, v);
    return out;
}

DisplaySettingsRecord DecodeDisplaySettings(const uint8_t* bytes)
{
    DisplaySettingsRecord r;
    r.placement = DecodeWindowPlacement(bytes);
    for (int i = 0; i < 5; ++i)
        r.values[i] = Get32(bytes + kWindowPlacementSize + 4 * i);
    return r;
}
