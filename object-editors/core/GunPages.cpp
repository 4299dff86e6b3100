#include "object-editors/core/GunPages.h"

#include <algorithm>

#include "database/items/ItemData.h"
#include "foundation/text/StringFunctions.h"

namespace Zel::ObjectEditors {

using namespace Zel::Objects;

namespace {

void Put(CItemData& item, std::int32_t type, int ordinal, const std::vector<std::uint8_t>& bytes)
{
    if (std::uint8_t* b = item.GetBlock(type, ordinal))
        std::copy(bytes.begin(), bytes.end(), b);
}

void AdjustCount(CItemData& item, std::int32_t type, std::size_t size, int count)
{
    const int n = CountConsecutiveBlocks(item, type);
    if (count > n) {
        const sGunArrayParameters array = LoadGunParameters(item);
        for (int number = n + 1; number <= count; ++number) {
            std::vector<std::uint8_t> bytes(size, 0);
            if (type == BlockGunDefinition) {
                sGunDefinition gun;
                gun.towingObjectId = array.towingObjectId;
                gun.arrayId = array.arrayId;
                gun.gunNumber = number;
                bytes = gun.Write();
            } else {
                sDepthSensorDefinition sensor;
                sensor.towingObjectId = array.towingObjectId;
                sensor.arrayId = array.arrayId;
                sensor.sensorNumber = number;
                bytes = sensor.Write();
            }
            item.AddBlock(type, bytes.data(), static_cast<std::int32_t>(bytes.size()));
        }
    } else {
        for (int index = n; index > std::max(count, 0); --index)
            item.DeleteBlock(type, index);
    }
}

}  // namespace

sGunArrayParameters LoadGunParameters(CItemData& item)
{
    if (const std::uint8_t* b = item.GetBlock(BlockGunArrayParameters, 1))
        return sGunArrayParameters::Read({b, sGunArrayParameters::kSize});
    const std::vector<std::uint8_t> zeros(sGunArrayParameters::kSize, 0);
    item.AddBlock(BlockGunArrayParameters, zeros.data(), static_cast<std::int32_t>(zeros.size()));
    return {};
}

void StoreGunParameters(CItemData& item, const sGunArrayParameters& parameters)
{
    if (!item.GetBlock(BlockGunArrayParameters, 1))
        LoadGunParameters(item);
    Put(item, BlockGunArrayParameters, 1, parameters.Write());
}

void AdjustGunCount(CItemData& item, int count) { AdjustCount(item, BlockGunDefinition, sGunDefinition::kSize, count); }

void AdjustDepthSensorCount(CItemData& item, int count)
{
    AdjustCount(item, BlockDepthSensor, sDepthSensorDefinition::kSize, count);
}

GunListRow GunRow(const sGunDefinition& gun)
{
    return {gun.gunNumber,
            {FormatString("%d", gun.gunNumber), FormatString("%7.1f", double(gun.x)),
             FormatString("%7.1f", double(gun.y)), FormatString("%7.1f", double(gun.z)),
             FormatString("%6d", gun.volume)}};
}

GunListRow DepthSensorRow(const sDepthSensorDefinition& sensor)
{
    return {sensor.sensorNumber,
            {FormatString("%3d", sensor.sensorNumber), sensor.serialNumber, FormatString("%7.1f", double(sensor.x)),
             FormatString("%7.1f", double(sensor.y)), FormatString("%6.1f", double(sensor.depthCorrection))}};
}

std::vector<GunListRow> GunRows(const CItemData& item)
{
    std::vector<GunListRow> rows;
    for (int i = 1; const std::uint8_t* b = item.GetBlock(BlockGunDefinition, i); ++i)
        rows.push_back(GunRow(sGunDefinition::Read({b, sGunDefinition::kSize})));
    return rows;
}

std::vector<GunListRow> DepthSensorRows(const CItemData& item)
{
    std::vector<GunListRow> rows;
    for (int i = 1; const std::uint8_t* b = item.GetBlock(BlockDepthSensor, i); ++i)
        rows.push_back(DepthSensorRow(sDepthSensorDefinition::Read({b, sDepthSensorDefinition::kSize})));
    return rows;
}

bool ReadGun(const CItemData& item, int number, sGunDefinition& gun)
{
    const std::uint8_t* b = number > 0 ? item.GetBlock(BlockGunDefinition, number) : nullptr;
    if (b)
        gun = sGunDefinition::Read({b, sGunDefinition::kSize});
    return b != nullptr;
}

void WriteGun(CItemData& item, int number, const sGunDefinition& gun)
{
    if (number > 0)
        Put(item, BlockGunDefinition, number, gun.Write());
}

bool ReadDepthSensor(const CItemData& item, int number, sDepthSensorDefinition& sensor)
{
    const std::uint8_t* b = number > 0 ? item.GetBlock(BlockDepthSensor, number) : nullptr;
    if (b)
        sensor = sDepthSensorDefinition::Read({b, sDepthSensorDefinition::kSize});
    return b != nullptr;
}

void WriteDepthSensor(CItemData& item, int number, const sDepthSensorDefinition& sensor)
{
    if (number > 0)
        Put(item, BlockDepthSensor, number, sensor.Write());
}

}  // namespace Zel::ObjectEditors
