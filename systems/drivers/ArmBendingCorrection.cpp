#include "systems/drivers/ArmBendingCorrection.h"

#include "database/codecs/MultiTransducerRecords.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace Zel::Es::ArmBendingCorrection {

namespace {

using Zel::Codecs::BendingPointRecord;
using Zel::Codecs::MultiTransducerRecord;

static_assert(kRecordSize == BendingPointRecord::kSize);

// The four settings in their order in CorrectionSet::settings.
constexpr std::int32_t MultiTransducerRecord::*kSettings[4] = {
    &MultiTransducerRecord::bendingObservation1, &MultiTransducerRecord::bendingObservation2,
    &MultiTransducerRecord::bendingMode, &MultiTransducerRecord::bendingUnit};

}  // namespace

void CorrectionSet::Clear()
{
    systemId = 0;
    settings = {};
    m_transducers.clear();
}

void CorrectionSet::SetTransducer(const TransducerCorrections& corrections)
{
    TransducerCorrections& entry = m_transducers[corrections.transducerId];
    entry.transducerId = corrections.transducerId;
    entry.points = corrections.points;
}

TransducerCorrections* CorrectionSet::Find(std::int32_t transducerId)
{
    const auto it = m_transducers.find(transducerId);
    return it == m_transducers.end() ? nullptr : &it->second;
}

const TransducerCorrections* CorrectionSet::Find(std::int32_t transducerId) const
{
    const auto it = m_transducers.find(transducerId);
    return it == m_transducers.end() ? nullptr : &it->second;
}

TransducerCorrections* CorrectionSet::TransducerAt(std::size_t n)
{
    if (n >= m_transducers.size())
        return nullptr;
    return &std::next(m_transducers.begin(), static_cast<std::ptrdiff_t>(n))->second;
}

const TransducerCorrections* CorrectionSet::Longest() const
{
    const TransducerCorrections* longest = nullptr;
    for (const auto& [id, transducer] : m_transducers)
        if (!longest || transducer.points.size() > longest->points.size())
            longest = &transducer;
    return longest;
}

TransducerCorrections* CorrectionSet::MutableLongest()
{
    return const_cast<TransducerCorrections*>(std::as_const(*this).Longest());
}

std::size_t CorrectionSet::GetPointCount() const
{
    const TransducerCorrections* longest = Longest();
    return longest ? longest->points.size() : 0;
}

void CorrectionSet::ResizeAll(std::size_t n)
{
    for (auto& [id, transducer] : m_transducers)
        transducer.points.resize(n, {0.0f, 0.0f});
}

void CorrectionSet::AlignInputs()
{
    const TransducerCorrections* longest = MutableLongest();
    if (!longest)
        return;
    const std::vector<TransducerCorrections::Point> reference = longest->points;
    for (auto& [id, transducer] : m_transducers) {
        if (transducer.points.size() == reference.size())
            continue;
        transducer.points.resize(reference.size(), {0.0f, 0.0f});
        for (std::size_t i = 0; i < reference.size(); ++i)
            transducer.points[i].first = reference[i].first;
    }
}

void CorrectionSet::SortAll()
{
    for (auto& [id, transducer] : m_transducers)
        std::stable_sort(transducer.points.begin(), transducer.points.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
}

void CorrectionSet::Load(std::span<const std::uint8_t> parameterBlock, const std::vector<std::int32_t>& transducerIds,
                         const std::vector<std::span<const std::uint8_t>>& records)
{
    if (parameterBlock.size() < kParameterBlockMinimum)
        throw std::invalid_argument("Multi-transducer parameter block of " + std::to_string(parameterBlock.size()) +
                                    " bytes is too short for the bending-correction settings");
    for (std::size_t i = 0; i < records.size(); ++i)
        if (records[i].size() != kRecordSize)
            throw std::invalid_argument("Bending-correction record " + std::to_string(i + 1) + " holds " +
                                        std::to_string(records[i].size()) + " bytes, 48 expected");

    const MultiTransducerRecord parameters = MultiTransducerRecord::Read(parameterBlock);
    Clear();
    systemId = parameters.systemId;
    for (std::size_t i = 0; i < 4; ++i)
        settings[i] = parameters.*kSettings[i];
    for (std::int32_t id : transducerIds)
        SetTransducer(TransducerCorrections(id, {}));
    for (const auto& bytes : records) {
        const BendingPointRecord record = BendingPointRecord::Read(bytes);
        if (record.systemId != systemId)
            continue;
        if (TransducerCorrections* transducer = Find(record.node))
            transducer->points.emplace_back(record.input, record.correction);
    }
    AlignInputs();
    SortAll();
}

std::vector<Record> CorrectionSet::Save(std::span<std::uint8_t> parameterBlock) const
{
    if (parameterBlock.size() < kParameterBlockMinimum)
        throw std::invalid_argument("Multi-transducer parameter block of " + std::to_string(parameterBlock.size()) +
                                    " bytes is too short for the bending-correction settings");
    MultiTransducerRecord parameters = MultiTransducerRecord::Read(parameterBlock);
    for (std::size_t i = 0; i < 4; ++i)
        parameters.*kSettings[i] = settings[i];
    parameters.WriteTo(parameterBlock);
    std::vector<Record> out;
    for (const auto& [id, transducer] : m_transducers) {
        for (std::size_t i = 0; i < transducer.points.size(); ++i) {
            BendingPointRecord point;
            point.systemId = systemId;
            point.node = transducer.transducerId;
            point.index = static_cast<std::int32_t>(i);
            point.input = transducer.points[i].first;
            point.correction = transducer.points[i].second;
            Record record{};
            point.WriteTo(record);
            out.push_back(record);
        }
    }
    return out;
}

}  // namespace Zel::Es::ArmBendingCorrection
