/*
 * Converts the motion sensor record between its raw block and two value structs, one for the
 * parameters page and one for the settings page. The read functions decode the record and pick out
 * one page's share; the write functions assign just that share through Rewrite, so both pages can
 * save to the same block in either order. The functions in between settle conversion factors, a
 * free sensor number and default deviations. ReadMotionSd and WriteMotionSd neither fill in
 * defaults nor check values, so callers run ApplyMotionSdDefaults and CheckMotionSd themselves.
 */
#include "system-editors/core/MotionSensorRules.h"

#include <cmath>
#include <span>

#include "controls/core/SheetFields.h"
#include "database/codesets/ObservationTypes.h"
#include "database/codesets/Units.h"
#include "database/codecs/MotionRecords.h"
#include "database/items/ItemSearch.h"
#include "document/BlockRecords.h"
#include "foundation/charset/Charset.h"
#include "system-editors/core/RecordFields.h"
#include "system-editors/core/RecordText.h"
#include "platform/units/SurveyUnits.h"

namespace Zel::SystemEditors {

namespace {

using Zel::Codecs::MotionSensorRecord;

// ReadMotionSd falls back to the same 20 and MotionSdValues starts with it, so the three have to
// change together.
constexpr float kNewHeaveFilterLength = 20.0f;  // seconds

}  // namespace

std::vector<std::uint8_t> NewMotionSensorBlock()
{
    MotionSensorRecord r;
    r.created = 1;
    r.heaveFilterLength = kNewHeaveFilterLength;
    std::vector<std::uint8_t> block = subblockfields::NewRecord(r, kMotionSensorSize);
    return block;
}

std::span<std::uint8_t> MotionSensorBlock(const CItemData& item)
{
    // The span views the item's own bytes: writing through it changes the item, and it must not
    // outlive the block. Test it for empty before calling ReadMotionSensor, which needs the full
    // record.
    return BlockImage(GetItemRecordBlockEntry(item.Record(), kMotionSensorBlock, 1), kMotionSensorSize);
}

MotionSensorValues ReadMotionSensor(std::span<const std::uint8_t> block)
{
    const auto r = MotionSensorRecord::Read(block);
    MotionSensorValues v;
    v.objectId = r.objectId;
    v.number = r.number;
    v.nodeId = r.nodeId;
    v.pitchConvention = r.pitchConvention;
    v.rollConvention = r.rollConvention;
    v.heaveSign = r.heaveSign;
    v.rotationSequence = r.rotationSequence;
    v.rotationUnit = r.rotationUnit;
    v.heaveUnit = r.heaveUnit;
    v.rotationFactor = r.rotationFactor;
    v.heaveFactor = r.heaveFactor;
    v.pitchOffset = r.pitchOffset;
    v.rollOffset = r.rollOffset;
    v.heaveOffset = r.heaveOffset;
    v.headingOffset = r.headingOffset;
    v.slot = AnsiToUtf8(r.slot);
    return v;
}

void WriteMotionSensor(std::span<std::uint8_t> b, const MotionSensorValues& v, const std::string& systemName)
{
    subblockfields::Rewrite<MotionSensorRecord>(b, [&](MotionSensorRecord& r) {
        r.objectId = v.objectId;
        r.number = v.number;
        r.nodeId = v.nodeId;
        r.pitchConvention = v.pitchConvention;
        r.rollConvention = v.rollConvention;
        r.rotationSequence = v.rotationSequence;
        r.rotationUnit = v.rotationUnit;
        r.heaveSign = v.heaveSign;
        r.heaveUnit = v.heaveUnit;
        // A factor of 0 is not stored; the record keeps the one it had.
        if (v.rotationFactor != 0.0)
            r.rotationFactor = v.rotationFactor;
        if (v.heaveFactor != 0.0)
            r.heaveFactor = v.heaveFactor;
        r.pitchOffset = v.pitchOffset;
        r.rollOffset = v.rollOffset;
        r.heaveOffset = v.heaveOffset;
        r.headingOffset = v.headingOffset;
        // One byte less than the capacity, so the longest text still leaves a byte free in its
        // field. The system name is written here but is not among the values ReadMotionSensor
        // returns.
        r.systemName = LegacyText(systemName, MotionSensorRecord::kSystemNameCapacity - 1);
        r.slot = LegacyText(v.slot, MotionSensorRecord::kSlotCapacity - 1);
    });
}

double RotationFactor(std::int32_t unit, double entered, double current)
{
    // New blocks start with factor 0, so without this a unit of 9 with nothing entered would
    // return 0.
    if (current == 0.0)
        current = 1.0;
    if (unit == 3 || unit == 4 || unit == 5)
        return AngleToDegrees(1.0, unit);
    if (unit == 9)
        return entered != 0.0 ? entered : current;
    return current;
}

double HeaveFactor(std::int32_t unit, double entered, double current, const Zel::SurveyUnits& units)
{
    if (current == 0.0)
        current = 1.0;
    switch (unit) {
    case 0: return 1.0;
    case 1: return 0.3048;
    case 25: return units.GetConvToMeters();
    case 9: return entered != 0.0 ? entered : current;
    default: return current;
    }
}

std::int32_t FreeMotionSensorNumber(const CItemDataArray& items, std::int32_t objectId)
{
    // Counts up until the lookup by object and number fails, so gaps are filled first: with 1, 2
    // and 4 taken the result is 3.
    std::int32_t n = 1;
    while (items.FindBlockByKeys(kMotionSensorBlock, objectId, n, -1))
        ++n;
    return n;
}

MotionSdValues ReadMotionSd(std::span<const std::uint8_t> block)
{
    const auto r = MotionSensorRecord::Read(block);
    MotionSdValues v;
    v.delay = r.heaveDelay;
    const float filter = r.heaveFilterLength;
    // The range test precedes the cast because converting a float beyond the integer's range is
    // undefined. NaN fails the comparisons and also gives 20. The cast truncates, so 12.9 becomes
    // 12.
    v.filterLength = filter > 0.0f && filter < 1e9f ? static_cast<std::int32_t>(filter) : 20;
    // Catches fractions below one: 0.5 passes the test above but truncates to 0.
    if (v.filterLength <= 0)
        v.filterLength = 20;
    v.rollPitch = r.sdRollPitch;
    v.heaveFixed = r.sdHeaveFixed;
    v.heaveVariable = HeaveVariablePercent(r.sdHeaveVariable);
    v.rollOffset = r.sdRollOffset;
    v.pitchOffset = r.sdPitchOffset;
    v.heaveOffset = r.sdHeaveOffset;
    v.qualityRollPitch = r.qualityRollPitch;
    v.qualityHeave = r.qualityHeave;
    v.description = AnsiToUtf8(r.description);
    return v;
}

void ApplyMotionSdDefaults(MotionSdValues& v, std::int32_t rotationUnit, std::int32_t heaveUnit,
                           const Zel::SurveyUnits& units)
{
    const float rotation47 = GetDefaultObservationSdInUnits(47, rotationUnit, 0.0, units);
    const float rotation46 = GetDefaultObservationSdInUnits(46, rotationUnit, 0.0, units);
    const float heave48 = GetDefaultObservationSdInUnits(48, heaveUnit, 0.0, units);
    // The negated comparison also replaces NaN, which a test for 0 or below would let through.
    if (!(v.rollPitch > 0.0f))
        v.rollPitch = rotation47;
    if (!(v.rollOffset > 0.0f))
        v.rollOffset = rotation47;
    if (!(v.pitchOffset > 0.0f))
        v.pitchOffset = rotation46;
    if (!(v.heaveFixed > 0.0f))
        v.heaveFixed = heave48;
    if (!(v.heaveOffset > 0.0f))
        v.heaveOffset = heave48;
    // A percentage has no unit, so it is taken from the unconverted type 48 default, read as a
    // fraction: 0.05 would give 5.
    if (v.heaveVariable <= 0)
        v.heaveVariable = HeaveVariablePercent(GetDefaultObservationSd(48));
}

std::int32_t HeaveVariablePercent(float fraction)
{
    const double percent = static_cast<double>(fraction) * 100.0;
    // Bounds the value so that the rounded result fits 32 bits. Infinity and NaN give 0, which
    // ApplyMotionSdDefaults treats as not given.
    if (!std::isfinite(percent) || percent > 1e6 || percent < -1e6)
        return 0;
    // Rounding absorbs float error: 29 percent is stored as a float slightly below 0.29, the
    // product is about 28.999999, and truncation would show 28.
    return static_cast<std::int32_t>(std::lround(percent));
}

std::optional<MotionSdFailure> CheckMotionSd(const MotionSdValues& v)
{
    const std::string positive = "Standard Deviation should be positive number";
    if (!(v.rollPitch > 0.0f))
        return MotionSdFailure{positive, "sdRollPitch"};
    if (!(v.heaveFixed > 0.0f))
        return MotionSdFailure{positive, "sdHeaveFixed"};
    // 0 is the record's "not given", which reads back as the default: refused, never kept as 5.
    if (v.heaveVariable <= 0 || v.heaveVariable > 100)
        return MotionSdFailure{"Percentage should be a number greater than 0 and at most 100", "sdHeaveVariable"};
    if (!(v.pitchOffset > 0.0f))
        return MotionSdFailure{positive, "sdPitchOffset"};
    if (!(v.rollOffset > 0.0f))
        return MotionSdFailure{positive, "sdRollOffset"};
    if (!(v.heaveOffset > 0.0f))
        return MotionSdFailure{positive, "sdHeaveOffset"};
    return std::nullopt;
}

void WriteMotionSd(std::span<std::uint8_t> b, const MotionSdValues& v)
{
    subblockfields::Rewrite<MotionSensorRecord>(b, [&](MotionSensorRecord& r) {
        r.heaveDelay = v.delay;
        r.heaveFilterLength = static_cast<float>(v.filterLength);
        // ReadMotionSd takes its value from sdRollPitch alone, so the copy has to be kept equal
        // here.
        r.sdRollPitch = r.sdRollPitchCopy = v.rollPitch;
        r.sdHeaveFixed = v.heaveFixed;
        // The divisor is 100.0 because integer division would store 0 for every percentage below
        // 100.
        r.sdHeaveVariable = static_cast<float>(v.heaveVariable / 100.0);
        r.sdRollOffset = v.rollOffset;
        r.sdPitchOffset = v.pitchOffset;
        r.sdHeaveOffset = v.heaveOffset;
        r.qualityRollPitch = v.qualityRollPitch;
        r.qualityHeave = v.qualityHeave;
        r.description = LegacyText(v.description, MotionSensorRecord::kDescriptionCapacity - 1);
    });
}

}  // namespace Zel::SystemEditors
