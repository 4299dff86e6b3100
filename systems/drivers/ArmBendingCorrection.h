#pragma once
// Bending corrections of the transducers of a multi-transducer echo sounder:
// per transducer a table of (input value, correction) points, kept for all
// transducers of one system, read from and written to the template's
// records.
#include <array>
#include <cstdint>
#include <map>
#include <span>
#include <utility>
#include <vector>

namespace Zel::Es::ArmBendingCorrection {

class TransducerCorrections {
public:
    using Point = std::pair<float, float>;  // input value, correction

    TransducerCorrections() = default;
    TransducerCorrections(std::int32_t transducerId, std::vector<Point> points)
        : points(std::move(points)), transducerId(transducerId)
    {
    }
    virtual ~TransducerCorrections() = default;

    std::vector<Point> points;
    std::int32_t transducerId = 0;
};

// One bending-correction record (sub-block 253, Zel::Codecs::BendingPointRecord).
inline constexpr std::size_t kRecordSize = 48;
using Record = std::array<std::uint8_t, kRecordSize>;

class CorrectionSet {
public:
    // The multi-transducer parameter block (sub-block 221) up to the end of its
    // bending-correction fields (Zel::Codecs::MultiTransducerRecord).
    static constexpr std::size_t kParameterBlockMinimum = 192;

    CorrectionSet() = default;
    ~CorrectionSet() = default;

    void Clear();
    void SetTransducer(const TransducerCorrections& corrections);
    TransducerCorrections* Find(std::int32_t transducerId);
    const TransducerCorrections* Find(std::int32_t transducerId) const;
    // The n-th transducer in identifier order; null outside the set.
    TransducerCorrections* TransducerAt(std::size_t n);
    // The transducer with the most points (the first among equals); null when empty.
    const TransducerCorrections* Longest() const;
    std::size_t GetPointCount() const;
    std::size_t TransducerCount() const { return m_transducers.size(); }
    void ResizeAll(std::size_t n);
    void AlignInputs();
    // Stable: equal inputs keep their order.
    void SortAll();

    // Reads the set from the parameter block, the system's transducer
    // identifiers and its bending records. Throws std::invalid_argument, and
    // changes nothing, for a parameter block shorter than 192 bytes or a
    // record that is not 48 bytes long.
    void Load(std::span<const std::uint8_t> parameterBlock, const std::vector<std::int32_t>& transducerIds,
              const std::vector<std::span<const std::uint8_t>>& records);
    // Writes the settings into the parameter block (at least 192 bytes) and
    // returns the records that replace the system's bending records.
    std::vector<Record> Save(std::span<std::uint8_t> parameterBlock) const;

    std::int32_t systemId = 0;
    // The two bending observations, the input mode (0 no table, 1 "Input",
    // else "Delta Input") and the unit of the parameter block, in this order.
    std::array<std::int32_t, 4> settings{};
    std::int32_t InputMode() const { return settings[2]; }

private:
    TransducerCorrections* MutableLongest();

    std::map<std::int32_t, TransducerCorrections> m_transducers;
};

}  // namespace Zel::Es::ArmBendingCorrection
