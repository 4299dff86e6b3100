// The serial-port setting lists of the port editors.
#include "document/ComboSources.h"

// This version knows no port: it clears the capabilities and returns false. With packetLength at 0
// the lists below are then unfiltered.
bool ComboSources::GetSerialPortProperties(int /*portNumber*/, SerialPortCaps& caps)
{
    caps = {};
    return false;
}

// Filtering needs both the option and filled-in capabilities; a packetLength of 0 marks them as
// not filled in.
bool ComboSources::UsesPortCapabilities(const SerialPortCaps& caps) const
{
    return settings.options.checkCommProp != 0 && caps.packetLength != 0;
}

ComboList ComboSources::FillBaudRateCombo(const SerialPortCaps& caps) const
{
    static constexpr struct {
        std::int32_t rate;
        std::uint32_t bit;
    } kRates[] = {{110, SerialPortCaps::kBaud110},
                  {300, SerialPortCaps::kBaud300},
                  {600, SerialPortCaps::kBaud600},
                  {1200, SerialPortCaps::kBaud1200},
                  {2400, SerialPortCaps::kBaud2400},
                  {4800, SerialPortCaps::kBaud4800},
                  {9600, SerialPortCaps::kBaud9600},
                  {14400, SerialPortCaps::kBaud14400},
                  {19200, SerialPortCaps::kBaud19200},
                  {38400, SerialPortCaps::kBaud38400},
                  {56000, SerialPortCaps::kBaud56K},
                  {57600, SerialPortCaps::kBaud57600},
                  {115200, SerialPortCaps::kBaud115200},
                  {128000, SerialPortCaps::kBaud128K},
                  {230400, 0},
                  {256000, 0},
                  {460800, 0},
                  {921600, 0}};
    // kBaudUser means the port accepts freely chosen rates, so the whole table is offered.
    // Otherwise a port with just the 9600 and 19200 bits gets those two. The four rates with bit 0
    // have no capability flag and appear only in the full list.
    const bool all = !UsesPortCapabilities(caps) || (caps.settableBaud & SerialPortCaps::kBaudUser) != 0;
    ComboList list;
    for (const auto& r : kRates)
        if (all || (r.bit != 0 && (caps.settableBaud & r.bit) != 0))
            list.push_back({std::to_string(r.rate), r.rate});
    return list;
}

namespace {

struct BitEntry {
    const char* text;
    std::int32_t data;
    std::uint16_t bit;
};

// Keeps the given order. Without `check` the bits are ignored and each entry is listed.
ComboList FilterByBits(std::initializer_list<BitEntry> entries, bool check, std::uint16_t settable)
{
    ComboList list;
    for (const BitEntry& e : entries)
        if (!check || (settable & e.bit) != 0)
            list.push_back({e.text, e.data});
    return list;
}

}  // namespace

ComboList ComboSources::FillDataBitsCombo(const SerialPortCaps& caps) const
{
    return FilterByBits({{"5", 5, SerialPortCaps::kDataBits5},
                         {"6", 6, SerialPortCaps::kDataBits6},
                         {"7", 7, SerialPortCaps::kDataBits7},
                         {"8", 8, SerialPortCaps::kDataBits8}},
                        UsesPortCapabilities(caps), caps.settableData);
}

// The data values 0 to 4 are the parity codes of the Windows DCB structure. Parity and stop bits
// share the settableStopParity word, each with its own bits.
ComboList ComboSources::FillParityCombo(const SerialPortCaps& caps) const
{
    return FilterByBits({{"None", 0, SerialPortCaps::kParityNone},
                         {"Odd", 1, SerialPortCaps::kParityOdd},
                         {"Even", 2, SerialPortCaps::kParityEven},
                         {"Mark", 3, SerialPortCaps::kParityMark},
                         {"Space", 4, SerialPortCaps::kParitySpace}},
                        UsesPortCapabilities(caps), caps.settableStopParity);
}

// The data value is a code, not the number of stop bits: 0 stands for 1, 1 for 1.5 and 2 for 2, as
// in the Windows DCB structure.
ComboList ComboSources::FillStopBitsCombo(const SerialPortCaps& caps) const
{
    return FilterByBits({{"1", 0, SerialPortCaps::kStopBits10},
                         {"1.5", 1, SerialPortCaps::kStopBits15},
                         {"2", 2, SerialPortCaps::kStopBits20}},
                        UsesPortCapabilities(caps), caps.settableStopParity);
}
