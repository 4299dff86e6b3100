/*
 * Keeps a gun array's parameters, guns and depth sensors as binary blocks of one CItemData and
 * turns them into list rows. Each access copies a block out into a record, or a record back over
 * its block, so the item holds the only lasting state. Guns and sensors are addressed by ordinals
 * from 1, and the lists end at the first missing one. Writing a gun or sensor only overwrites an
 * existing block, so the count has to be adjusted before new records are written.
 */
#include "object-editors/core/GunPages.h"

#include <algorithm>

#include "database/items/ItemData.h"
#include "foundation/text/StringFunctions.h"

namespace Zel::ObjectEditors {

using namespace Zel::Objects;

namespace {

// Overwrites the block in place and does nothing when it is missing. The record's size sets how
// much is copied, so the block must be at least that long.
void Put(CItemData& item, std::int32_t type, int ordinal, const std::vector<std::uint8_t>& bytes)
{
    if (std::uint8_t* b = item.GetBlock(type, ordinal))
        std::copy(bytes.begin(), bytes.end(), b);
}

void AdjustCount(CItemData& item, std::int32_t type, std::size_t size, int count)
{
    const int n = CountConsecutiveBlocks(item, type);
    if (count > n) {
        // New entries copy both ids from the array, so changed parameters have to be stored before
        // the count is raised.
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
        // Deletes from the top, so the ordinals still to be removed stay valid: going from 5 to 3
        // deletes 5, then 4. A negative count removes all entries and an equal one changes
        // nothing.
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
    // Put cannot create a block, so the load is called just for the one it adds; its result is not
    // needed.
    if (!item.GetBlock(BlockGunArrayParameters, 1))
        LoadGunParameters(item);
    Put(item, BlockGunArrayParameters, 1, parameters.Write());
}

void AdjustGunCount(CItemData& item, int count) { AdjustCount(item, BlockGunDefinition, sGunDefinition::kSize, count); }

void AdjustDepthSensorCount(CItemData& item, int count)
{
    AdjustCount(item, BlockDepthSensor, sDepthSensorDefinition::kSize, count);
}

GunListRow GunRow(const sGunDefinition& gun, int decimals)
{
    // The argument sets the precision: 1.5 with 3 decimals gives "1.500".
    const auto length = [decimals](float v) { return FormatString("%.*f", decimals, double(v)); };
    return {gun.gunNumber,
            {FormatString("%d", gun.gunNumber), length(gun.x), length(gun.y), length(gun.z),
             FormatString("%d", gun.volume)}};
}

GunListRow DepthSensorRow(const sDepthSensorDefinition& sensor, int decimals)
{
    const auto length = [decimals](float v) { return FormatString("%.*f", decimals, double(v)); };
    return {sensor.sensorNumber,
            {FormatString("%d", sensor.sensorNumber), sensor.serialNumber, length(sensor.x), length(sensor.y),
             length(sensor.depthCorrection)}};
}

std::vector<GunListRow> GunRows(const CItemData& item, int decimals)
{
    std::vector<GunListRow> rows;
    // The row carries the number stored in the record, not the ordinal i.
    for (int i = 1; const std::uint8_t* b = item.GetBlock(BlockGunDefinition, i); ++i)
        rows.push_back(GunRow(sGunDefinition::Read({b, sGunDefinition::kSize}), decimals));
    return rows;
}

std::vector<GunListRow> DepthSensorRows(const CItemData& item, int decimals)
{
    std::vector<GunListRow> rows;
    for (int i = 1; const std::uint8_t* b = item.GetBlock(BlockDepthSensor, i); ++i)
        rows.push_back(DepthSensorRow(sDepthSensorDefinition::Read({b, sDepthSensorDefinition::kSize}), decimals));
    return rows;
}

std::string LoweredCountQuestion(const char* things, int from, int to)
{
    if (to >= from)
        return {};
    // The lowest number to go. From 5 to 3 it is 4, giving "guns 4 to 5"; from 5 to 4 it equals
    // `from`, giving "gun 5" and the singular ending.
    const int first = std::max(to, 0) + 1;
    // Cuts the last letter, so `things` must not be empty and must form its plural with a plain s.
    const std::string plural = things, singular = plural.substr(0, plural.size() - 1);
    const std::string removed = first == from ? FormatString("%s %d", singular.c_str(), from)
                                              : FormatString("%s %d to %d", plural.c_str(), first, from);
    return FormatString("The number of %s goes down from %d to %d: %s and what was entered for %s removed.\nDo "
                        "you want to continue?",
                        things, from, std::max(to, 0), removed.c_str(), first == from ? "it is" : "them are");
}

// Leaves `gun` as it was when the result is false, so the caller's values survive a missing block.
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

// A number without a block is ignored without notice; no sensor is added.
void WriteDepthSensor(CItemData& item, int number, const sDepthSensorDefinition& sensor)
{
    if (number > 0)
        Put(item, BlockDepthSensor, number, sensor.Write());
}

}  // namespace Zel::ObjectEditors
