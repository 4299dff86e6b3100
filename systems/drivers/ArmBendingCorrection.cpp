#include "systems/drivers/ArmBendingCorrection.h"

#include "database/file/LittleEndian.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace Zel::Es::ArmBendingCorrection {

namespace {
constexpr std::size_t kSettingOffsets[4] = {CorrectionSet::OffSetting0, CorrectionSet::OffSetting1,
                                            CorrectionSet::OffInputMode, CorrectionSet::OffSetting3};
}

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

    Clear();
    systemId = Zel::le::I32(parameterBlock, OffSystemId);
    for (std::size_t i = 0; i < 4; ++i)
        settings[i] = Zel::le::I32(parameterBlock, kSettingOffsets[i]);
    for (std::int32_t id : transducerIds)
        SetTransducer(TransducerCorrections(id, {}));
    for (const auto& record : records) {
        if (Zel::le::I32(record, 0) != systemId)
            continue;
        if (TransducerCorrections* transducer = Find(Zel::le::I32(record, 4)))
            transducer->points.emplace_back(Zel::le::Get<float>(record, 12), Zel::le::Get<float>(record, 16));
    }
    AlignInputs();
    SortAll();
}

std::vector<Record> CorrectionSet::Save(std::span<std::uint8_t> parameterBlock) const
{
    if (parameterBlock.size() < kParameterBlockMinimum)
        throw std::invalid_argument("Multi-transducer parameter block of " + std::to_string(parameterBlock.size()) +
                                    " bytes is too short for the bending-correction settings");
    for (std::size_t i = 0; i < 4; ++i)
        Zel::le::Put<std::int32_t>(parameterBlock, kSettingOffsets[i], settings[i]);
    std::vector<Record> out;
    for (const auto& [id, transducer] : m_transducers) {
        for (std::size_t i = 0; i < transducer.points.size(); ++i) {
            Record record{};
            Zel::le::Put<std::int32_t>(record, 0, systemId);
            Zel::le::Put<std::int32_t>(record, 4, transducer.transducerId);
            Zel::le::Put<std::int32_t>(record, 8, static_cast<std::int32_t>(i));
            Zel::le::Put<float>(record, 12, transducer.points[i].first);
            Zel::le::Put<float>(record, 16, transducer.points[i].second);
            out.push_back(record);
        }
    }
    return out;
}

}  // namespace Zel::Es::ArmBendingCorrection
