#pragma once
// CChartDatum: the datum transformation together with the state of its first
// height reference (the chart datum of header record 228).
//
// State word bits:
//   0x10   the height models are not built (before a set-up, and after a failed one)
//   0x400  the geoid model of the height reference is not available
//   0x800  the level model of the height reference is not available
// This build opens no geoid or level models: a height reference that names
// one (geoid id 2 to 999, level id above 1000) sets its bit.
#include <cstdint>

#include "geodesy/DatumTrafo.h"

class CChartDatum : public CDatumTrafo {
public:
    static constexpr std::uint32_t kModelsNotBuilt = 0x10;
    static constexpr std::uint32_t kGeoidModelMissing = 0x400;
    static constexpr std::uint32_t kLevelModelMissing = 0x800;

    // CDatumTrafo::Setup, then the first height reference of record 228.
    bool SetupChartDatum(const CHdrList& header, bool hasGnssSystem, int primary, int secondary, int reportLevel);
    std::uint32_t StateWord() const { return m_state; }

private:
    std::uint32_t m_state = kModelsNotBuilt;
};
