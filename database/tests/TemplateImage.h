#pragma once
// A whole template database in memory as the tests and benchmarks use it: the
// blocks this layer owns are parsed (header records normalised, old blocks
// converted) and written back in the current form at their place; every other
// block is kept byte for byte.
#include <cstdint>
#include <string>
#include <vector>

#include "database/lists/AnchorDefList.h"
#include "database/lists/EsDtmDefList.h"
#include "database/lists/HeightDefList.h"
#include "database/lists/NodeDefList.h"
#include "database/lists/ObsDefList.h"
#include "database/lists/SysDefList.h"
#include "database/records/HdrList.h"
#include "database/records/HisList.h"
#include "platform/units/SurveyUnits.h"

namespace fixture {

class TemplateImage {
public:
    // False with `error` set when the header records cannot be read.
    bool Load(const std::vector<std::uint8_t>& image, int mode, std::string* error = nullptr);
    std::vector<std::uint8_t> Save();

    CHdrList header;
    CHisList history;
    CSysDefList systems;
    CObsDefList observations;
    CNodeDefList nodes;
    CAnchorDefList anchors;
    CEsDtmDefList echosounders;
    CHeightDefList heights;
    Zel::SurveyUnits units;
    int databaseVersion = 0;

private:
    // In file order: an owned block (by its current id) or a kept block.
    struct Slot {
        std::int32_t id = 0;
        bool owned = false;
        std::vector<std::uint8_t> raw;
    };
    std::vector<Slot> m_slots;
};

}  // namespace fixture
