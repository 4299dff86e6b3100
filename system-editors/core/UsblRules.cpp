#include "system-editors/core/UsblRules.h"

#include <array>
#include <cmath>
#include <span>

#include "controls/core/SheetFields.h"
#include "database/codecs/UsblRecords.h"
#include "database/codesets/ObservationTypes.h"
#include "database/items/ItemData.h"
#include "database/items/ItemSearch.h"
#include "document/BlockRecords.h"
#include "foundation/charset/Charset.h"
#include "system-editors/core/RecordText.h"
#include "platform/units/SurveyUnits.h"

namespace Zel::SystemEditors {

namespace {

using Zel::Codecs::UsblQualityRecord;
using Zel::Codecs::UsblSystemRecord;
using Zel::Codecs::UsblTransducerRecord;

constexpr std::int32_t kUsblDriverSetting = 256;
constexpr double kPi = 3.14159265358979323846;

std::span<std::uint8_t> UsblBlock(const CItemData& item, std::int32_t type, std::size_t size)
{
    std::uint8_t* b = item.GetBlock(type, 1);
    return b ? std::span<std::uint8_t>(b, size) : std::span<std::uint8_t>();
}

}  // namespace

bool EnsureUsblBlocks(CItemData& item)
{
    if (!item.GetBlock(kUsblSystemBlock, 1) || !item.GetBlock(kUsblTransducerBlock, 1)) {
        item.DeleteBlocksExceptType(kUsblDriverSetting);
        const std::array<std::uint8_t, kUsblTransducerSize + kUsblQualitySize> zeros{};
        item.AddBlock(kUsblSystemBlock, zeros.data(), kUsblSystemSize);
        item.AddBlock(kUsblTransducerBlock, zeros.data(), kUsblTransducerSize);
        item.AddBlock(kUsblQualityBlock, zeros.data(), kUsblQualitySize);
        return true;
    }
    if (!item.GetBlock(kUsblQualityBlock, 1)) {
        const std::array<std::uint8_t, kUsblQualitySize> zeros{};
        item.AddBlock(kUsblQualityBlock, zeros.data(), kUsblQualitySize);
    }
    return false;
}

UsblValues ReadUsbl(CItemData& item)
{
    UsblValues v;
    const auto sys = UsblBlock(item, kUsblSystemBlock, kUsblSystemSize);
    const auto td = UsblBlock(item, kUsblTransducerBlock, kUsblTransducerSize);
    if (sys.empty() || td.empty())
        return v;
    auto s = UsblSystemRecord::Read(sys);
    const auto t = UsblTransducerRecord::Read(td);
    v.objectId = s.objectId;
    v.number = s.number;
    v.referenceNode = s.referenceNode;
    v.transducerNode = t.transducerNode;
    v.heading = s.headingCorrections & UsblSystemRecord::kCorrectionKindMask;
    v.pitch = s.pitchCorrections & UsblSystemRecord::kCorrectionKindMask;
    v.roll = s.rollCorrections & UsblSystemRecord::kCorrectionKindMask;
    v.applyCorrections = (s.headingCorrections & UsblSystemRecord::kNotAppliedFlag) == 0;
    v.headingOffset = s.headingOffsetNegated == 1 ? -t.headingOffset : t.headingOffset;
    v.pitchOffset = s.pitchOffsetNegated == 1 ? -t.pitchOffset : t.pitchOffset;
    v.rollOffset = s.rollOffsetNegated == 1 ? -t.rollOffset : t.rollOffset;
    s.headingOffsetNegated = s.pitchOffsetNegated = s.rollOffsetNegated = 0;
    subblockfields::Put(sys, s);
    v.zSign = s.zSign;
    v.unit = t.unit;
    return v;
}

void ApplyUsblDriverKind(UsblValues& v, std::int32_t usblKind)
{
    struct Forced {
        std::int32_t heading, pitch, roll;
    };
    Forced f{};
    switch (usblKind) {
    case 1: f = {8, 2, 2}; break;
    case 2: f = {0, 0, 0}; break;
    case 3: f = {2, 2, 2}; break;
    default: return;
    }
    v.heading = f.heading;
    v.pitch = f.pitch;
    v.roll = f.roll;
    v.headingOffset = v.pitchOffset = v.rollOffset = 0;
    v.applyCorrections = false;
    v.referenceNode = v.transducerNode;
}

void WriteUsbl(CItemData& item, const UsblValues& v, std::int32_t usblKind)
{
    const auto sys = UsblBlock(item, kUsblSystemBlock, kUsblSystemSize);
    const auto td = UsblBlock(item, kUsblTransducerBlock, kUsblTransducerSize);
    const auto quality = UsblBlock(item, kUsblQualityBlock, kUsblQualitySize);
    if (sys.empty() || td.empty())
        return;
    auto s = UsblSystemRecord::Read(sys);
    auto t = UsblTransducerRecord::Read(td);
    s.objectId = t.objectId = v.objectId;
    s.number = t.number = v.number;
    if (!quality.empty()) {
        subblockfields::Rewrite<UsblQualityRecord>(quality, [&](UsblQualityRecord& q) {
            q.objectId = v.objectId;
            q.number = v.number;
        });
    }
    if (v.referenceNode > 0)
        s.referenceNode = v.referenceNode;
    if (v.transducerNode > 0)
        t.transducerNode = v.transducerNode;
    s.headingOffsetNegated = s.pitchOffsetNegated = s.rollOffsetNegated = 0;
    const std::int32_t off = v.applyCorrections ? 0 : UsblSystemRecord::kNotAppliedFlag;
    s.headingCorrections = v.heading | off;
    s.pitchCorrections = v.pitch | off;
    s.rollCorrections = v.roll | off;
    s.zSign = v.zSign;
    t.headingOffset = v.headingOffset;
    t.pitchOffset = v.pitchOffset;
    t.rollOffset = v.rollOffset;
    t.unit = v.unit;
    t.usblKind = usblKind;
    subblockfields::Put(sys, s);
    subblockfields::Put(td, t);
}

std::int32_t FreeUsblNumber(const CItemDataArray& items, std::int32_t objectId)
{
    std::int32_t n = 1;
    while (items.FindBlockByKeys(kUsblSystemBlock, objectId, n, -1))
        ++n;
    return n;
}

double UsblUnitFactor(std::int32_t unit, const Zel::SurveyUnits& units)
{
    switch (unit) {
    case 0: return 1.0;
    case 1: return 0.3048;
    case 25: return units.GetConvToMeters();
    default: return 0.0;
    }
}

bool ChangeUsblUnit(CItemData& item, std::int32_t oldUnit, std::int32_t newUnit, const Zel::SurveyUnits& units)
{
    if (oldUnit == newUnit)
        return false;
    const double oldFactor = UsblUnitFactor(oldUnit, units);
    const double d = oldFactor > 0.0 ? UsblUnitFactor(newUnit, units) / oldFactor : 0.0;
    const auto td = UsblBlock(item, kUsblTransducerBlock, kUsblTransducerSize);
    if (!(d > 0.0) || td.empty())
        return false;
    subblockfields::Rewrite<UsblTransducerRecord>(td, [&](UsblTransducerRecord& t) {
        auto divide = [&](float& value) { value = static_cast<float>(value / d); };
        divide(t.usedVelocity);
        divide(t.calibratedVelocity);
        if (t.sdKind == UsblTransducerRecord::kSdHorizontalVertical) {
            divide(t.sdHorizontalOrAngle);
            divide(t.sdHorizontalCopy);
            divide(t.sdVerticalOrRange);
        } else if (t.sdKind == UsblTransducerRecord::kSdAngleRange) {
            divide(t.sdVerticalOrRange);
        }
        t.unit = newUnit;
    });
    return true;
}

float UsblStartVelocity(std::int32_t unit, const Zel::SurveyUnits& units)
{
    const double factor = UsblUnitFactor(unit, units);
    return static_cast<float>(factor > 0.0 ? 1485.0 / factor : 1485.0);
}

UsblSdValues ReadUsblSd(const CItemData& item, std::int32_t usblKind, float startVelocity)
{
    UsblSdValues v;
    v.usedVelocity = v.calibratedVelocity = startVelocity;
    const auto sys = UsblBlock(item, kUsblSystemBlock, kUsblSystemSize);
    const auto td = UsblBlock(item, kUsblTransducerBlock, kUsblTransducerSize);
    const auto quality = UsblBlock(item, kUsblQualityBlock, kUsblQualitySize);
    if (sys.empty() || td.empty())
        return v;
    const auto s = UsblSystemRecord::Read(sys);
    const auto t = UsblTransducerRecord::Read(td);
    v.kind = t.sdKind == UsblTransducerRecord::kSdAngleRange && usblKind == 0
                 ? UsblTransducerRecord::kSdAngleRange
                 : UsblTransducerRecord::kSdHorizontalVertical;
    v.first = t.sdHorizontalOrAngle;
    v.second = t.sdVerticalOrRange;
    v.rollOffset = t.sdRollOffset;
    v.pitchOffset = t.sdPitchOffset;
    v.headingOffset = t.sdHeadingOffset;
    if (t.usedVelocity > 0.0f) {
        v.usedVelocity = t.usedVelocity;
        v.calibratedVelocity = t.calibratedVelocity;
    } else if (t.calibratedVelocity > 0.0f) {
        v.calibratedVelocity = t.calibratedVelocity;
    }
    v.delaysApplied = s.delaysApplied != 0;
    v.delay = t.turnAroundDelay;
    v.quality = s.qualityIndicator;
    if (!quality.empty())
        v.description = AnsiToUtf8(UsblQualityRecord::Read(quality).description);
    return v;
}

void ApplyUsblSdDefaults(UsblSdValues& v, std::int32_t unit, const Zel::SurveyUnits& units)
{
    if (!(v.first > 0.0f)) {
        if (v.kind == 2)
            v.first = static_cast<float>(std::atan(GetDefaultObservationSd(43) / 100.0) * 180.0 / kPi);
        else
            v.first = GetDefaultObservationSdInUnits(43, unit, 0.0, units);
    }
    if (!(v.second > 0.0f))
        v.second = GetDefaultObservationSdInUnits(45, unit, 0.0, units);
    if (!(v.rollOffset > 0.0f))
        v.rollOffset = GetDefaultObservationSdInUnits(47, 3, 0.0, units);
    if (!(v.pitchOffset > 0.0f))
        v.pitchOffset = GetDefaultObservationSdInUnits(46, 3, 0.0, units);
    if (!(v.headingOffset > 0.0f))
        v.headingOffset = GetDefaultObservationSdInUnits(11, 3, 0.0, units);
}

void WriteUsblSd(CItemData& item, const UsblSdValues& v)
{
    const auto sys = UsblBlock(item, kUsblSystemBlock, kUsblSystemSize);
    const auto td = UsblBlock(item, kUsblTransducerBlock, kUsblTransducerSize);
    const auto quality = UsblBlock(item, kUsblQualityBlock, kUsblQualitySize);
    if (sys.empty() || td.empty())
        return;
    auto s = UsblSystemRecord::Read(sys);
    subblockfields::Rewrite<UsblTransducerRecord>(td, [&](UsblTransducerRecord& t) {
        t.sdKind = v.kind < 1 ? UsblTransducerRecord::kSdHorizontalVertical : v.kind;
        t.sdHorizontalOrAngle = t.sdHorizontalCopy = v.first;
        t.sdVerticalOrRange = v.second;
        t.sdRollOffset = v.rollOffset;
        t.sdPitchOffset = v.pitchOffset;
        t.sdHeadingOffset = v.headingOffset;
        t.usedVelocity = v.usedVelocity;
        t.calibratedVelocity = v.calibratedVelocity;
        t.turnAroundDelay = v.delay;
    });
    s.delaysApplied = v.delaysApplied ? 1 : 0;
    s.qualityIndicator = v.quality;
    subblockfields::Put(sys, s);
    if (!quality.empty()) {
        subblockfields::Rewrite<UsblQualityRecord>(quality, [&](UsblQualityRecord& q) {
            q.description = LegacyText(v.description, UsblQualityRecord::kDescriptionCapacity - 1);
        });
    }
}

}  // namespace Zel::SystemEditors
