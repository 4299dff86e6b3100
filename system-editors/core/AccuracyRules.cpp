#include "system-editors/core/AccuracyRules.h"

#include <cmath>
#include <span>

#include "database/codecs/AccuracyRecords.h"
#include "document/BlockRecords.h"

namespace Zel::SystemEditors {

using Zel::Codecs::AccuracyRecord;

std::int32_t AccuracyTypeWord(std::span<const std::uint8_t> record) { return AccuracyRecord::Read(record).typeWord; }

AccuracyValues ReadAccuracy(std::span<const std::uint8_t> record)
{
    const auto r = AccuracyRecord::Read(record);
    AccuracyValues v;
    for (std::size_t i = 0; i < AccuracyRecord::kValues; ++i) {
        const float x = r.values[i];
        switch (r.codes[i]) {
        case 3: v.pulseLength = x; break;
        case 4: v.samplingLength = x; break;
        case 6: v.soundVelocity = x; break;
        case 7: v.beamRange = x; break;
        case 8: v.beamAngle = x; break;
        case 10: v.rollOffset = x; break;
        case 11: v.rollStab = x; break;
        case 13: v.pitchOffset = x; break;
        case 14: v.pitchStab = x; break;
        case 16: v.headingOffset = x; break;
        case 17: v.heaveComp = x; break;
        default: break;
        }
    }
    return v;
}

float FrequencyOfLength(float c, float length)
{
    return length > 0.0f ? static_cast<float>(c * 0.0005 / length) : 0.0f;
}

float LengthOfFrequency(float c, float frequency)
{
    return frequency > 0.0f ? static_cast<float>(c * 0.0005 / frequency) : 0.0f;
}

AccuracyEdits EditsFor(std::int32_t sdType, AccuracyValues& v, float c)
{
    if (sdType <= 1)
        return {v.beamAngle, v.beamRange};
    if (v.samplingLength > 0.0f)
        v.frequency = FrequencyOfLength(c, v.samplingLength);
    return {v.pulseLength, sdType == 2 ? v.samplingLength : v.frequency};
}

void TakeEdits(std::int32_t sdType, const AccuracyEdits& e, AccuracyValues& v, float c)
{
    const float first = std::fabs(e.first), second = std::fabs(e.second);
    if (sdType <= 1) {
        v.beamAngle = first;
        v.beamRange = second;
    } else if (sdType == 2) {
        v.pulseLength = first;
        v.samplingLength = second;
        v.frequency = FrequencyOfLength(c, second);
    } else {
        v.pulseLength = first;
        v.frequency = second;
        v.samplingLength = LengthOfFrequency(c, second);
    }
}

void WriteAccuracy(std::span<std::uint8_t> bytes, std::int32_t typeWord, const AccuracyValues& v,
                   const Stabilisation& s)
{
    const bool angleRange = SdTypeOf(typeWord) <= 1;
    const struct {
        std::uint8_t code;
        float value;
    } fields[AccuracyRecord::kValues] = {{8, angleRange ? v.beamAngle : 0.0f},
                                         {7, angleRange ? v.beamRange : 0.0f},
                                         {3, angleRange ? 0.0f : v.pulseLength},
                                         {4, angleRange ? 0.0f : v.samplingLength},
                                         {10, v.rollOffset},
                                         {13, v.pitchOffset},
                                         {16, v.headingOffset},
                                         {11, s.roll ? v.rollStab : 0.0f},
                                         {14, s.pitch ? v.pitchStab : 0.0f},
                                         {17, s.heave ? v.heaveComp : 0.0f},
                                         {6, v.soundVelocity}};
    subblockfields::Rewrite<AccuracyRecord>(bytes, [&](AccuracyRecord& r) {
        r.typeWord = typeWord;
        for (std::size_t i = 0; i < AccuracyRecord::kValues; ++i) {
            r.values[i] = fields[i].value;
            r.codes[i] = fields[i].code;
        }
    });
}

}  // namespace Zel::SystemEditors
