/*
 * Translates manufacturer, model and side codes into names, fills the choice lists from them, and
 * holds the raw bytes of one device record. The name functions and the list fillers share one
 * table in which a row's position is the manufacturer code and a place within the row is the model
 * code. The device class keeps its record undecoded and reads manufacturer and model from the
 * bytes on request; Init has to supply the bytes first.
 */
#include "systems/drivers/SideScanDevice.h"

#include "database/codecs/SideScanRecords.h"

#include <algorithm>
#include <stdexcept>
#include <vector>

namespace {

struct Manufacturer {
    const char* name;
    std::vector<const char*> models;
};

// Positions are the codes, so rows and models may be added at the end but not moved or removed.
// Manufacturer 2 with model 1 is "Klein 5400".
const std::vector<Manufacturer>& Manufacturers()
{
    static const std::vector<Manufacturer> table = {
        {"Not Specified", {"Not Specified"}},
        {"Reson", {"Reson Generic", "Reson 8101", "Reson 8125"}},
        {"Klein",
         {"Klein Generic", "Klein 5400", "Klein 5500", "Klein 5800", "Klein 595", "Klein 2000", "Klein HydroChart 3500",
          "Klein 4000", "Klein 4900", "Klein Ma-x view 600"}},
        {"Odom", {"Odom Generic"}},
        {"Elac", {"Elac Generic"}},
        {"EG&G", {"EG&G Generic", "EG&G 260"}},
        {"Simrad", {"Simrad Generic", "Simrad EA400", "Simrad EA600", "Simrad EM3000"}},
        {"R2Sonic", {"R2Sonic Generic"}},
        {"Tritech", {"Tritech Generic", "Tritech Starfish 450/452", "Tritech Starfish 990"}},
    };
    return table;
}

// Null for a code outside the table; the callers turn that into their own fallback. The pointer
// stays valid, as the table is static and constant.
const Manufacturer* FindManufacturer(std::int32_t code)
{
    const auto& table = Manufacturers();
    if (code < 0 || code >= static_cast<std::int32_t>(table.size()))
        return nullptr;
    return &table[static_cast<std::size_t>(code)];
}

}  // namespace

std::string SideScanManufacturerName(std::int32_t manufacturer)
{
    const Manufacturer* entry = FindManufacturer(manufacturer);
    return entry ? entry->name : "Invalid Brand";
}

std::int32_t SideScanModelCount(std::int32_t manufacturer)
{
    const Manufacturer* entry = FindManufacturer(manufacturer);
    return entry ? static_cast<std::int32_t>(entry->models.size()) : 0;
}

std::string SideScanModelName(std::int32_t manufacturer, std::int32_t model)
{
    const Manufacturer* entry = FindManufacturer(manufacturer);
    if (!entry || model < 0 || model >= static_cast<std::int32_t>(entry->models.size()))
        return "Not Specified";
    return entry->models[static_cast<std::size_t>(model)];
}

std::string SideScanSideName(std::int32_t side, bool abbreviated)
{
    static const char* const full[] = {"Port", "Starboard", "Forward", "Backward"};
    static const char* const shortNames[] = {"Prt", "Stb", "Fwd", "Bwd"};
    if (side < 0 || side > 3)
        return {};
    return abbreviated ? shortNames[side] : full[side];
}

void FillSideScanManufacturerCombo(ComboList* combo)
{
    if (!combo)
        return;
    combo->clear();
    // The upper limit 8 is the last row of the table. A new row needs this limit and the one in
    // FillSideScanModelCombo raised too.
    for (std::int32_t code = 0; code <= 8; ++code)
        combo->push_back({SideScanManufacturerName(code), code});
}

std::int32_t FillSideScanModelCombo(ComboList* combo, std::int32_t manufacturer)
{
    if (!combo)
        return manufacturer;
    combo->clear();
    // The entry carries -1 and not model 0, so "nothing chosen" differs from the first model of a
    // real manufacturer.
    if (manufacturer == 0) {
        combo->push_back({"Not Specified", -1});
    } else if (manufacturer >= 1 && manufacturer <= 8) {
        for (std::int32_t model = 0; model < SideScanModelCount(manufacturer); ++model)
            combo->push_back({SideScanModelName(manufacturer, model), model});
    }
    return manufacturer;
}

void FillSideScanSideCombo(ComboList* combo)
{
    if (!combo)
        return;
    combo->clear();
    for (std::int32_t side = 0; side <= 3; ++side)
        combo->push_back({SideScanSideName(side), side});
}

bool C6041SideScanDevice::Init(std::span<const std::uint8_t> record, std::int32_t index)
{
    // Checked before the copy, which would otherwise run past the fixed array. A throw leaves the
    // object as it was.
    if (record.size() != kRecordSize)
        throw std::invalid_argument("Side-scan device record of " + std::to_string(record.size()) +
                                    " bytes, 40 expected");
    std::copy(record.begin(), record.end(), m_record.begin());
    m_index = index;
    m_field1 = 0;
    return true;
}

// Decoded at each call, so a change made through the writable GetRecord shows at once.
std::int32_t C6041SideScanDevice::Manufacturer() const
{
    return Zel::Codecs::SideScanRecord::Read(m_record).manufacturer;
}

std::int32_t C6041SideScanDevice::Model() const { return Zel::Codecs::SideScanRecord::Read(m_record).model; }
