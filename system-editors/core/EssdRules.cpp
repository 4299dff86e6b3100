#include "system-editors/core/EssdRules.h"

#include <span>

#include "database/codesets/ObservationTypes.h"
#include "database/codesets/Units.h"
#include "database/codecs/MultiTransducerRecords.h"
#include "database/codecs/MultibeamRecords.h"
#include "database/codecs/SingleBeamRecords.h"
#include "document/BlockRecords.h"

namespace Zel::SystemEditors {

namespace {

using Zel::Codecs::MultibeamRecord;
using Zel::Codecs::MultiTransducerRecord;
using Zel::Codecs::TransducerRecord;

// The sounder fields besides the accuracy record, as each block keeps them.
struct SounderFields {
    float velocity = 0;  // in the block's unit
    std::int32_t unit = 25;
    float along = 0, across = 0, minSteer = 180;
    Stabilisation stab;
};

SounderFields ReadSounder(std::span<const std::uint8_t> block, std::int32_t systemType)
{
    SounderFields f;
    switch (systemType) {
    case 1: {
        const auto r = TransducerRecord::Read(block);
        f.velocity = r.usedVelocity;
        f.unit = r.unit;
        f.along = f.across = r.beamWidth;
        // A single beam counts as stabilised where its footprint lies below it.
        f.stab = {r.footprintBelowCopy != 0, r.footprintBelow != 0, r.heaveCompensated != 0};
        break;
    }
    case 20: {
        const auto r = MultibeamRecord::Read(block);
        f.velocity = r.velocity;
        f.along = r.beamAlong;
        f.across = r.beamAcross;
        f.minSteer = r.minSteering;
        f.stab = {r.rollStabilised != 0, r.pitchStabilised != 0, r.heaveCompensated != 0};
        break;
    }
    case 26: {
        const auto r = MultiTransducerRecord::Read(block);
        f.velocity = static_cast<float>(r.velocity);
        f.along = f.across = r.beamWidth;
        f.stab = {r.rollStabilised != 0, r.pitchStabilised != 0, r.heaveCompensated != 0};
        break;
    }
    default: break;
    }
    return f;
}

}  // namespace

std::optional<EssdLayout> EssdLayoutFor(std::int32_t systemType)
{
    switch (systemType) {
    case 1: return EssdLayout{TransducerRecord::kId, TransducerRecord::kSize, TransducerRecord::kAccuracyOffset, false};
    case 20: return EssdLayout{MultibeamRecord::kId, MultibeamRecord::kSize, MultibeamRecord::kAccuracyOffset, true};
    case 26:
        return EssdLayout{MultiTransducerRecord::kId, MultiTransducerRecord::kSize,
                          MultiTransducerRecord::kAccuracyOffset, false};
    default: return std::nullopt;
    }
}

EssdValues LoadEssd(std::span<const std::uint8_t> block, std::int32_t systemType, float defaultBeam,
                    const Zel::SurveyUnits& units)
{
    EssdValues e;
    const std::optional<EssdLayout> l = EssdLayoutFor(systemType);
    if (!l || block.size() < l->size)
        return e;
    const SounderFields f = ReadSounder(block, systemType);
    float velocity = f.velocity;
    if (systemType == 1) {
        e.lengthUnit = f.unit;
        velocity = static_cast<float>(ConvertBetweenUnitKinds(velocity, e.lengthUnit, 25, units));
    }
    e.c = velocity;
    e.along = f.along;
    e.across = f.across;
    e.minSteer = l->steering ? f.minSteer : 180.0f;
    e.stab = f.stab;
    e.typeWord = AccuracyTypeWord(block.subspan(l->record, kAccuracySize));
    if (SdTypeOf(e.typeWord) == 0) {
        if (e.along == 0)
            e.along = defaultBeam;
        if (e.across == 0)
            e.across = defaultBeam;
        if (l->steering && e.minSteer == 0)
            e.minSteer = 180;
    }
    e.steering = l->steering && e.minSteer < 180;
    e.sdType = SdTypeOf(e.typeWord);
    if (e.sdType == 0)
        e.sdType = 2;
    if (e.sdType > 3)
        e.sdType = 1;  // not in the list: its first entry
    e.values = ReadAccuracy(block.subspan(l->record, kAccuracySize));
    e.edits = EditsFor(e.sdType, e.values, e.c);
    FillEssdDefaults(e, systemType, false, units);
    return e;
}

void FillEssdDefaults(EssdValues& e, std::int32_t systemType, bool all, const Zel::SurveyUnits& units)
{
    const bool multibeam = systemType == 20;
    const std::int32_t length = e.lengthUnit;
    auto sd = [&](std::int32_t type, std::int32_t kind) {
        return GetDefaultObservationSdInUnits(type, kind, 0.0, units);
    };
    const float pulse = multibeam ? 0.15f : 1.0f;
    const float angle = sd(multibeam ? 49 : 8, ukDegrees);
    const float range = sd(multibeam ? 54 : 50, length);
    const float frequency = FrequencyOfLength(e.c, range);
    if (e.edits.first <= 0)
        e.edits.first = e.sdType <= 1 ? angle : pulse;
    if (e.edits.second <= 0)
        e.edits.second = e.sdType == 3 ? frequency : range;
    if (!all)
        return;
    AccuracyValues& v = e.values;
    auto fill = [](float& x, float d) {
        if (x <= 0)
            x = d;
    };
    fill(v.beamAngle, angle);
    fill(v.beamRange, range);
    fill(v.pulseLength, pulse);
    fill(v.samplingLength, range);
    fill(v.frequency, frequency);
    fill(v.rollOffset, sd(47, ukDegrees));
    fill(v.pitchOffset, sd(46, ukDegrees));
    fill(v.headingOffset, sd(11, ukDegrees));
    fill(v.rollStab, sd(47, ukDegrees));
    fill(v.pitchStab, sd(46, ukDegrees));
    fill(v.heaveComp, sd(48, length));
    fill(v.soundVelocity, sd(81, length));
}

void SwitchEssdType(EssdValues& e, std::int32_t newType, std::int32_t systemType, const Zel::SurveyUnits& units)
{
    TakeEdits(e.sdType, e.edits, e.values, e.c);
    e.sdType = newType < 2 ? 1 : newType;
    e.edits = EditsFor(e.sdType, e.values, e.c);
    FillEssdDefaults(e, systemType, false, units);
    e.typeWord = WithSdType(e.typeWord, e.sdType);
}

void StoreEssd(std::span<std::uint8_t> block, std::int32_t systemType, EssdValues e, const Zel::SurveyUnits& units)
{
    const std::optional<EssdLayout> l = EssdLayoutFor(systemType);
    if (!l || block.size() < l->size)
        return;
    e.typeWord = WithSdType(e.typeWord, e.sdType);
    TakeEdits(e.sdType, e.edits, e.values, e.c);
    FillEssdDefaults(e, systemType, true, units);
    if (systemType == 20) {
        const std::span<std::uint8_t> b = block;
        subblockfields::Rewrite<MultibeamRecord>(b, [&](MultibeamRecord& r) {
            r.beamAlong = e.along;
            r.beamAcross = e.across;
            r.minSteering = e.steering ? e.minSteer : 180.0f;
        });
    } else if (systemType == 26) {
        const std::span<std::uint8_t> b = block;
        subblockfields::Rewrite<MultiTransducerRecord>(b, [&](MultiTransducerRecord& r) { r.beamWidth = e.along; });
    }
    WriteAccuracy(block.subspan(l->record, kAccuracySize), e.typeWord, e.values, e.stab);
}

}  // namespace Zel::SystemEditors
