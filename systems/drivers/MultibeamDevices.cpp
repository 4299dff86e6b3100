#include "systems/drivers/MultibeamDevices.h"

#include <map>

std::string MultibeamManufacturerName(std::int32_t code)
{
    static const std::map<std::int32_t, const char*> names = {
        {0, "Unknown"},  {1, "Reson"},   {2, "Kongsberg"},     {3, "L-3 Communications"},
        {4, "Odom"},     {5, "R2Sonic"}, {6, "ENL"},           {11, "EdgeTech"},
        {21, "Innomar"}, {22, "Norbit"}, {23, "Teledyne RDI"}, {24, "Innovatum"},
    };
    const auto it = names.find(code);
    return it == names.end() ? "??" : it->second;
}

std::string MultibeamModelName(std::int32_t code)
{
    static const std::map<std::int32_t, const char*> names = {
        {0, "Unknown"},
        {20, "T20"},
        {22, "IDH T20-R"},
        {30, "F30"},
        {50, "T50"},
        {52, "IDH T50-R"},
        {122, "EM122"},
        {127, "Workhorse"},
        {302, "EM302"},
        {440, "EA440"},
        {710, "EM710"},
        {1000, "Reson Generic"},
        {1001, "9000 Series"},
        {1002, "8000 Series"},
        {1003, "7000 Series"},
        {1500, "SMARTRAK"},
        {2000, "Kongsberg Generic"},
        {2040, "EM2040"},
        {2045, "EM2040C"},
        {3000, "EM3000"},
        {3020, "EM3002"},
        {4000, "Odom Generic"},
        {4001, "EchoScan"},
        {4002, "Teledyne Odom MB1"},
        {5000, "R2Sonic"},
        {7101, "7101"},
        {7111, "7111"},
        {7125, "7125"},
        {7128, "7128"},
        {7150, "7150"},
        {8125, "8125H"},
        {9001, "WASSP"},
        {10000, "SES 2000"},
        {13002, "NORBIT WBMS FLS 400kHz"},
        {13003, "NORBIT WBMS Bathy 400kHz"},
        {13004, "NORBIT iWBMS"},
        {13005, "NORBIT Bathy 400kHz Compact"},
        {13007, "NORBIT WBMS Bathy 200kHz"},
        {13008, "NORBIT Bathy 400kHz"},
        {13009, "NORBIT FLS DeepSea 400k"},
        {13010, "NORBIT Bathy DeepSea 400k"},
        {13011, "NORBIT Bathy DeepSea 200k"},
        {13012, "NORBIT iLIDAR"},
        {13016, "NORBIT Bathy STX 400kHz"},
        {13017, "NORBIT Bathy STX 200kHz"},
        {13018, "NORBIT iWBMSe"},
        {30000, "L3 Generic"},
        {204077, "EM2040M"},
        {204080, "EM2040P"},
    };
    const auto it = names.find(code);
    return it == names.end() ? "??" : it->second;
}

bool GetKongsbergModelOptions(std::int32_t manufacturer, std::int32_t model, bool& referencePosition)
{
    referencePosition = false;
    if (manufacturer != 2)
        return false;
    switch (model) {
    case 122:
    case 302:
    case 710:
    case 2040: return true;
    case 2045:
    case 3000:
    case 3020:
    case 204077:
    case 204080: referencePosition = true; return true;
    default: return false;
    }
}
