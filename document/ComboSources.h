/*
 * Gathers the fillers that turn the template's items, the geodetic catalogue and the serial-port
 * settings into text and data pairs. Most return a new list; those that take a ComboFill change
 * the caller's box. The geoid list is built first, after which the two Set...ComboEntry methods
 * put the survey datum and the second datum into the same box. They find their entries by data, so
 * the data values are the contract between these calls and the positions are not.
 */
#pragma once
// The entries of the editors' drop-down lists and name lists: objects, nodes,
// datums, systems, observation types, height models, projections and the
// serial-port settings. The fillers add entries in the order they state.
#include <cstdint>
#include <string>

#include "document/ComboFill.h"
#include "document/ItemTexts.h"
#include "document/UnitContext.h"

// Serial-port capabilities in the classic layout's terms. `packetLength` is
// non-zero only when the capabilities were read from the port.
struct SerialPortCaps {
    std::uint16_t packetLength = 0;
    // One bit per rate, combined with |: 9600 and 19200 together are 0x0100 | 0x0400 = 0x0500.
    std::uint32_t settableBaud = 0;
    std::uint16_t settableData = 0;
    // Two sets share this word, the stop bits in the low byte and the parities in the high byte.
    // One stop bit with even parity is 0x0001 | 0x0400 = 0x0401.
    std::uint16_t settableStopParity = 0;

    // Bits of settableBaud.
    static constexpr std::uint32_t kBaud110 = 0x00000001;
    static constexpr std::uint32_t kBaud300 = 0x00000002;
    static constexpr std::uint32_t kBaud600 = 0x00000004;
    static constexpr std::uint32_t kBaud1200 = 0x00000008;
    static constexpr std::uint32_t kBaud1800 = 0x00000010;
    static constexpr std::uint32_t kBaud2400 = 0x00000020;
    static constexpr std::uint32_t kBaud4800 = 0x00000040;
    static constexpr std::uint32_t kBaud7200 = 0x00000080;
    static constexpr std::uint32_t kBaud9600 = 0x00000100;
    static constexpr std::uint32_t kBaud14400 = 0x00000200;
    static constexpr std::uint32_t kBaud19200 = 0x00000400;
    static constexpr std::uint32_t kBaud38400 = 0x00000800;
    static constexpr std::uint32_t kBaud56K = 0x00001000;
    // From here the bit order no longer follows the speed: 128K has a lower bit than 115200, and
    // that a lower one than 57600. Test single bits and do not compare the values by size.
    static constexpr std::uint32_t kBaud128K = 0x00010000;
    static constexpr std::uint32_t kBaud115200 = 0x00020000;
    static constexpr std::uint32_t kBaud57600 = 0x00040000;
    static constexpr std::uint32_t kBaudUser = 0x10000000;
    // Bits of settableData.
    static constexpr std::uint16_t kDataBits5 = 0x0001;
    static constexpr std::uint16_t kDataBits6 = 0x0002;
    static constexpr std::uint16_t kDataBits7 = 0x0004;
    static constexpr std::uint16_t kDataBits8 = 0x0008;
    // Bits of settableStopParity.
    static constexpr std::uint16_t kStopBits10 = 0x0001;
    static constexpr std::uint16_t kStopBits15 = 0x0002;
    static constexpr std::uint16_t kStopBits20 = 0x0004;
    static constexpr std::uint16_t kParityNone = 0x0100;
    static constexpr std::uint16_t kParityOdd = 0x0200;
    static constexpr std::uint16_t kParityEven = 0x0400;
    static constexpr std::uint16_t kParityMark = 0x0800;
    static constexpr std::uint16_t kParitySpace = 0x1000;
};

// The virtual bases let a class that combines several such parts hold a single TemplateModel, so
// the fillers see the same items as the rest. The three protected bases serve the fillers and stay
// hidden from outside callers.
class ComboSources : public virtual TemplateModel,
                     protected virtual ItemQueries,
                     protected virtual ItemTexts,
                     protected virtual UnitContext {
public:
    ComboList FillObjectCombo(bool withFixedLocation, std::int32_t excludedObjectId) const;
    NameList CollectObjectNames(bool withFixedLocation, std::int32_t excludedObjectId) const;
    // objectId does not mean the same here as in CollectNodeNames, where 0 stands for every
    // object; the two cannot be exchanged.
    ComboList FillNodeCombo(std::int32_t objectId, bool skipOrigin) const;
    NameList CollectNodeNames(std::int32_t objectId) const;
    NameList CollectNodesOfType12Objects(std::int32_t objectId) const;
    ComboList FillDatumItemCombo(std::int32_t recordKind) const;
    // Pass -1 as objectId for the systems of all objects.
    ComboList FillSystemCombo(std::int32_t systemType, std::int32_t objectId) const;
    ComboList FillSystemComboByTable() const;
    NameList CollectRollSensorNames() const;
    NameList CollectBlock65Names(std::int32_t observationType, bool withNotUsed) const;
    ComboList FillBlock65Combo(std::int32_t observationType, bool withNotUsed) const;
    ComboList FillObservationTypeCombo(std::int32_t systemType) const;
    static NameList BuildObservationTypeList(std::int32_t systemType);
    static ComboList FillQualityIndicatorCombo();

    // Returned without a selection, so the caller has to choose an entry.
    ComboFill ResetAndFillGeoidModelCombo(int listOption, bool datumNames) const;
    ComboFill ResetAndFillLevelModelCombo(int listOption, bool datumNames) const;
    bool ResetGeoidModelComboWithSurveyDatum(ComboFill& box, const std::string* surveyDatumText, int listOption,
                                             bool datumNames) const;
    // Static, as it works on the box alone; the selection is carried over by data.
    static bool SetSurveyDatumComboEntry(ComboFill& box, const std::string* text, std::int32_t id, bool keepSelection);
    static bool SetSecondDatumComboEntry(ComboFill& box, const std::string* text, std::int32_t datumNumber,
                                         bool keepSelection);
    // Replaces the whole box and leaves it unselected; false means that it stayed empty.
    bool FillProjectionTypeCombo(ComboFill& box) const;
    bool FillLocalGridTypeCombo(ComboFill& box) const;
    void FillGridSystemCombo(ComboFill& box) const;

    // There is no portable capability query of a serial port: this never
    // opens a port, clears `caps` and returns false, so the fillers offer
    // every setting.
    static bool GetSerialPortProperties(int portNumber, SerialPortCaps& caps);
    ComboList FillBaudRateCombo(const SerialPortCaps& caps) const;
    ComboList FillDataBitsCombo(const SerialPortCaps& caps) const;
    ComboList FillParityCombo(const SerialPortCaps& caps) const;
    ComboList FillStopBitsCombo(const SerialPortCaps& caps) const;

private:
    bool UsesPortCapabilities(const SerialPortCaps& caps) const;
};
