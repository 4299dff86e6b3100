/*
 * Turns the numeric codes and raw settings of a system into the labelled rows that the pane and
 * the report show. Small functions map one code or number to a text, and the table functions call
 * them while adding rows in display order. The serial rows take their timing from SerialFrame,
 * which counts bits through SerialBitsPerCharacter, and the correction rows take their unit from
 * ObservationUnitAbbreviation. The texts for codes outside the known ranges matter to the callers:
 * an empty one is what AcquisitionTable turns into its pane fallback.
 */
#include "views/records/SystemTexts.h"

#include <cmath>
#include <cstdio>

#include "database/codecs/ObservationRecords.h"
#include "database/codesets/Units.h"
#include "database/codesets/TypeCodes.h"
#include "document/SubBlockFields.h"
#include "document/TemplateModel.h"
#include "document/UnitContext.h"
#include "views/records/RowText.h"

namespace Zel::Views {

std::string AcquisitionText(std::int32_t code)
{
    static const char* kAcquired[] = {"[Directly into Velmo] (No additional time tags)",
                                      "Teledyne Benthos C3D (Time Tagged)",
                                      "Teledyne Odom Hydrographic ES3 (Time Tagged)",
                                      "Teledyne Odom Hydrographic MB1 (Time Tagged)",
                                      "Tritech Gemini (framed message)",
                                      "Reson Remote IO (Time Tagged)",
                                      "CEE HydroSystems CEESCOPE POS (Time Tagged)"};
    // The bound 6 is the last index of the seven texts above, so it has to move with the array.
    return code >= 0 && code <= 6 ? kAcquired[code] : "";
}

std::string TimeSourceText(std::int32_t code)
{
    switch (code) {
    case 0: return "N/A";
    case 1: return "I/O arrival time";
    case 2: return "Decoded from data (PPS)";
    case 4: return "3rd Party Time tag";
    // Code 3 has no text and ends here with the unknown codes.
    default: return {};
    }
}

std::string ObservationUnitAbbreviation(const UnitContext& unitContext, std::int32_t code)
{
    switch (code) {
    case 0:
    case 1: return unitContext.units.GetUnitAbbr(code + 1);
    case 19: return unitContext.GetUnitAbbreviation(true);
    case 25: return unitContext.GetUnitAbbreviation(false);
    default: return GetUnitDisplayAbbreviation(code, false, unitContext.units);
    }
}

std::string NumberOrNotSet(std::int32_t value) { return value < 0 ? kNotSet : std::to_string(value); }

// Unlike NumberOrNotSet, 0 counts as not given here: port 0 is shown as "0", a baud rate of 0 is
// not.
std::string PositiveOrNotSet(std::int32_t value) { return value <= 0 ? kNotSet : std::to_string(value); }

std::string IpAddressText(std::uint32_t ip)
{
    char buf[32];
    // The lowest byte is printed first: 0x3201A8C0 gives 192.168.1.50.
    std::snprintf(buf, sizeof buf, "%u.%u.%u.%u", ip & 0xFF, (ip >> 8) & 0xFF, (ip >> 16) & 0xFF, (ip >> 24) & 0xFF);
    return buf;
}

SerialFrameTexts SerialFrame(std::int32_t baud, std::int32_t dataBits, std::int32_t stopCode, std::int32_t parityCode)
{
    // Both values are divisors or feed one below, so this check has to come first. Past it, a
    // character has at least 3 bits: one data, one start and one stop bit.
    if (baud <= 0 || dataBits <= 0)
        return {kNotSet, kNotSet};
    const double bits = SerialBitsPerCharacter(dataBits, stopCode, parityCode);
    char frame[96], rate[64];
    // Only 1.5 stop bits make the count fractional, and only then is a decimal printed. At 9600
    // baud with 8 data bits and no parity, stop code 0 gives "10 bits (1.042 ms)" and stop code 1
    // gives "10.5 bits (1.094 ms)".
    std::snprintf(frame, sizeof frame, std::fmod(bits, 1.0) == 0.0 ? "%.0f bits (%.3f ms)" : "%.1f bits (%.3f ms)",
                  bits, 1000.0 / baud * bits);
    std::snprintf(rate, sizeof rate, "%.0f bytes / second", baud / bits);
    return {frame, rate};
}

double SerialBitsPerCharacter(std::int32_t dataBits, std::int32_t stopCode, std::int32_t parityCode)
{
    // The unsigned cast reads a negative count as a large positive one; SerialFrame returns before
    // calling with such a count.
    double bits = static_cast<double>(static_cast<std::uint32_t>(dataBits)) + 1.0;
    bits += stopCode == 1 ? 1.5 : stopCode == 2 ? 2.0 : 1.0;
    if (parityCode >= 1 && parityCode <= 4)
        bits += 1.0;
    return bits;
}

RecordTable SerialLineTable(std::int32_t port, std::int32_t baud, std::int32_t dataBits, std::int32_t stopCode,
                            std::int32_t parityCode)
{
    static const char* kStop[] = {"1", "1.5", "2"};
    static const char* kParity[] = {"None", "Odd", "Even", "Mark", "Space"};
    RecordTable t;
    // The first five rows must keep the order of SerialLineRow, which addresses them by position.
    t.Text("Port", NumberOrNotSet(port));
    t.Text("Baud rate", PositiveOrNotSet(baud));
    t.Text("Data bits", PositiveOrNotSet(dataBits));
    // A code above the known range, such as 3, leaves the text empty, while a negative one reads
    // "not set".
    t.Text("Stop bits", stopCode >= 0 && stopCode <= 2 ? kStop[stopCode] : stopCode < 0 ? kNotSet : "");
    t.Text("Parity", parityCode >= 0 && parityCode <= 4 ? kParity[parityCode] : parityCode < 0 ? kNotSet : "");
    const SerialFrameTexts frame = SerialFrame(baud, dataBits, stopCode, parityCode);
    t.Text("Byte frame length (time)", frame.frame, RowShown::PaneOnly);
    t.Text("Maximum data transfer rate", frame.rate, RowShown::PaneOnly);
    return t;
}

RecordTable ObservationCorrectionTable(const UnitContext& unitContext, const Codecs::ObservationParametersRecord& q,
                                       std::int32_t unitCode)
{
    RecordTable t;
    // True for an unknown order code too, so the pane then names the scale as applied first.
    const bool scaleFirst = q.order != Codecs::ObservationParametersRecord::kCorrectionsFirst;
    t.Text("(C-O) option", scaleFirst ? "Scale factor applied first" : "(C-O) offsets applied first",
           RowShown::PaneOnly);
    const std::string unit = ObservationUnitAbbreviation(unitContext, unitCode);
    t.Fixed("Scale factor", q.scale, 12);
    // With a scale of 2 and a fixed correction of 0.5, the row shows 1.0 when the scale applies
    // first and 0.5 otherwise.
    const auto corrections = [&](double k, RowShown shown) {
        t.Fixed("Fixed system (C-O)", q.fixedCorrection * k, 10, unit, shown);
        t.Fixed("Variable (C-O)", q.variableCorrection * k, 8, unit, shown);
    };
    if (q.order == Codecs::ObservationParametersRecord::kCorrectionsFirst ||
        q.order == Codecs::ObservationParametersRecord::kScaleFirst) {
        corrections(scaleFirst ? q.scale : 1.0, RowShown::Both);
    } else {
        // An unknown order code: the pane applies the scale first, the report does not.
        corrections(q.scale, RowShown::PaneOnly);
        corrections(1.0, RowShown::ReportOnly);
    }
    if (q.extraKind == 2)
        t.Fixed("Squared term factor", q.extra, 8, {}, RowShown::PaneOnly);
    t.Fixed("A-priori SD", q.sd, 4, unit);
    t.Text("Quality indicator", UnitContext::GetQualityIndicatorName(q.qualityIndicator));
    return t;
}

RecordTable SystemDriverTable(const TemplateModel& model, const sSysEntry& e)
{
    RecordTable t;
    const auto driver = e.DriverId();
    t.Text("Description", e.Name(), RowShown::PaneOnly);
    t.Text("Type", GetSystemTypeName(e.SystemType()));
    const std::string description = model.drivers.GetDescription(driver);
    const std::string qualifier = e.Text1();
    // Without a description the id identifies the driver, and the qualifier is not shown.
    if (description.empty())
        t.Text("Driver", "Unknown driver (" + std::to_string(driver) + ")");
    else if (qualifier.empty())
        t.Text("Driver", description);
    else {
        t.Text("Driver", subblockfields::TrimRight(description) + " (" + qualifier + ")");
        // Gives the row just added its own report text, so it must directly follow that row's Text
        // call.
        t.ReportText(TrimRightBlanks(description) + " (" + qualifier + ")");
    }
    t.Text("Executable and Cmdline", model.drivers.GetExecutableAndArguments(driver));
    return t;
}

RecordTable AcquisitionTable(const sSysEntry& e)
{
    RecordTable t;
    const auto row = [&](const char* label, const std::string& text) {
        t.Text(label, text.empty() ? "Unknown" : text);
        t.ReportText(text);
    };
    row("Acquired by", AcquisitionText(e.AcquiredBy()));
    row("Observation time from", TimeSourceText(e.ObservationTime()));
    return t;
}

}  // namespace Zel::Views
