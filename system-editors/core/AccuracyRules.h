#pragma once
// The echo-sounder accuracy record (84 bytes inside a sounder block): a type
// word, sixteen values and the code naming each value.
#include <cstddef>
#include <cstdint>
#include <span>

#include "database/codecs/AccuracyRecords.h"

namespace Zel::SystemEditors {

inline constexpr std::size_t kAccuracySize = Zel::Codecs::AccuracyRecord::kSize;

struct AccuracyValues {
    float beamAngle = 0, beamRange = 0, pulseLength = 0, samplingLength = 0;
    float rollOffset = 0, pitchOffset = 0, headingOffset = 0;
    float rollStab = 0, pitchStab = 0, heaveComp = 0, soundVelocity = 0;
    float frequency = 0;  // kHz, derived from the sampling length; not stored
};
struct Stabilisation {
    bool roll = false, pitch = false, heave = false;
};

// The values found by their codes in an accuracy record (kAccuracySize bytes); unknown
// codes are ignored.
AccuracyValues ReadAccuracy(std::span<const std::uint8_t> record);
std::int32_t AccuracyTypeWord(std::span<const std::uint8_t> record);
// The SD type of a type word: bits 0 to 3.
inline std::int32_t SdTypeOf(std::int32_t typeWord) { return typeWord & Zel::Codecs::AccuracyRecord::kSdTypeMask; }
// Sets bits 0 to 3 to `sdType`, keeping the higher bits.
inline std::int32_t WithSdType(std::int32_t typeWord, std::int32_t sdType)
{
    constexpr std::int32_t kMask = Zel::Codecs::AccuracyRecord::kSdTypeMask;
    return (typeWord & ~kMask) | (sdType & kMask);
}

// The sampling frequency (kHz) of a sampling length and back, with the sound
// velocity c in the same length unit per second; 0 for a length or frequency of 0.
float FrequencyOfLength(float c, float length);
float LengthOfFrequency(float c, float frequency);

// The two edits of an SD type: 1 beam angle and range, 2 pulse and sampling
// length, 3 pulse length and frequency.
struct AccuracyEdits {
    float first = 0, second = 0;
};
AccuracyEdits EditsFor(std::int32_t sdType, AccuracyValues& values, float c);
// Takes absolute edit values into the values (and the derived length or frequency).
void TakeEdits(std::int32_t sdType, const AccuracyEdits& edits, AccuracyValues& values, float c);

// Writes the type word and the sixteen slots in the fixed order: values the
// SD type or a missing stabilisation leaves empty are 0.
void WriteAccuracy(std::span<std::uint8_t> record, std::int32_t typeWord, const AccuracyValues& values,
                   const Stabilisation& stabilisation);

}  // namespace Zel::SystemEditors
