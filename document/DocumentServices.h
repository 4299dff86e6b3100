#pragma once
// The document's read and small-edit services over the template in memory:
// item lookups, display texts, the entries of the editors' drop-down lists,
// units and number masks, datum classification and the survey unit change.
// None of them shows a message; absence is reported by the return value.
//
// Pointers returned into the item array, the header list or the sub-blocks
// stay valid only until the next change of that array.
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "document/DocumentData.h"
#include "document/GeodeticCatalogueTexts.h"
#include "database/items/SystemRelations.h"
#include "systems/drivers/ComboList.h"

// The entries of a drop-down list as the document fills it, with the entry to
// select (-1: none). The fillers add entries in the order they state and never
// sort; a control with a sorted style sorts them as it takes them.
struct ComboFill {
    ComboList items;
    int selection = -1;

    // Position of the first entry with that data; -1 when none.
    int FindData(std::int32_t data) const;
    // The data of the selected entry; `fallback` without a selection.
    std::int32_t SelectedData(std::int32_t fallback) const;
};

// Parallel text and value lists: the same entries as a ComboList.
using NameList = ComboList;

// A node of an object with its offsets (CollectObjectNodes).
struct ObjectNodeEntry {
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
    std::string name;
};

// One outline of an object (LoadObjectShapes). Vertices are x, y, z in
// survey units.
struct ObjectOutline {
    struct Vertex {
        float x = 0.0f;
        float y = 0.0f;
        float z = 0.0f;
        bool operator==(const Vertex&) const = default;
    };
    std::int32_t penColor = 0x00FF0000;   // blue as 0x00BBGGRR
    std::int32_t fillColor = 0x00FF0000;
    std::int32_t style = 0;
    std::int32_t visibleFlag = 1;
    bool closed = false;
    std::int32_t shapeType = 3;
    std::vector<Vertex> vertices;

    // Appends the first vertex again when there are at least 3 and the
    // outline is not closed yet.
    void Close();
};

// Serial-port capabilities in the classic layout's terms. `packetLength` is
// non-zero only when the capabilities were read from the port.
struct SerialPortCaps {
    std::uint16_t packetLength = 0;
    std::uint32_t settableBaud = 0;
    std::uint16_t settableData = 0;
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

class CTamsoraDocServices : public CTamsoraDocData {
public:
    CTamsoraDocServices();
    ~CTamsoraDocServices();

    // The catalogue texts used by the text builders and geodetic lists; a
    // built-in minimal one until replaced. The document does not own it.
    void SetGeodeticCatalogueTexts(const IGeodeticCatalogueTexts* texts);
    const IGeodeticCatalogueTexts& Catalogue() const;

    // ---- Item queries ----------------------------------------------------
    int FindItemIndexByType(std::int32_t itemType) const;
    sSysEntry* FindSystemEntry(std::int32_t systemId);
    const sSysEntry* FindSystemEntry(std::int32_t systemId) const;
    sHdrEntry* FindHeaderEntry(std::int32_t recordId, std::int32_t key1, std::int32_t key2, std::int32_t key3) const;
    int FindNodeItemIndex(std::int32_t nodeId) const;
    std::uint8_t* GetNodeBlock(std::int32_t nodeId) const;
    std::int32_t GetNodeObjectId(int index) const;
    std::string GetNodeName(std::int32_t nodeId) const;
    std::uint8_t* FindVariableNodeByOffset(float x, float y, float z, std::int32_t objectId) const;
    std::int32_t GetReferenceNodeId(std::int32_t objectId) const;
    bool IsNodeAtOrigin(std::int32_t nodeId) const;
    void CollectObjectNodes(std::int32_t objectId, std::vector<ObjectNodeEntry>& nodes) const;

    std::string GetOwnerObjectName(std::int32_t objectId) const;
    std::int32_t GetObjectType(std::int32_t objectId) const;
    static std::int32_t GetObjectIdOfRecord(const sItemData& record);
    bool IsOrdinaryObject(std::int32_t objectId) const;
    bool IsObjectNameUnique(const std::string& name) const;
    int CountObjectsWith(std::int32_t objectType) const;
    static void LoadObjectShapes(std::int32_t objectId, const CHdrList& header, std::vector<ObjectOutline>& outlines);

    // A pure query: the object on which the system sits, -1 when unknown.
    std::int32_t GetSystemObjectId(const sSysEntry& system) const;
    // The explicit write that goes with a dredging system (type 29): word 2
    // of the 225 record of the system's own item takes the object id found
    // through its node. True when a record was changed.
    bool StoreDredgeObjectId(const sSysEntry& system);
    bool HasGnssSystem() const;
    std::int32_t GetFreeInstanceNumber() const;
    // Empty for an index outside the array.
    CSystemRelations GetSystemRelations(int index) const;
    void CollectDriverSettingRecords(std::vector<std::vector<std::uint8_t>>& records, std::int32_t systemId) const;
    void FindTideStationItemsByKey(std::int32_t stationKey, std::vector<int>& indexes) const;

    bool ReplaceItemRecord(int index, sItemData record);
    bool DeleteItem(int index);

    bool RememberItemKeys(int index);
    bool MatchesRememberedItem(int index, std::int32_t& treeHandle) const;
    std::string GetTitleFromPath() const;
    void MarkTitleReadOnly();

    // ---- Item display texts ----------------------------------------------
    // Either output may be null.
    void GetItemText(const sItemData& record, std::string* text, int* image) const;
    static int GetSystemImageIndex(std::int32_t systemType);
    static int DatumNumbersStartAtOne(std::int32_t recordKind);
    std::string GetDatumRecordText(const std::uint8_t* datum, int options) const;
    std::string GetDatumText(std::int32_t datumNumber, std::int32_t recordKind, int options) const;
    std::string GetDatumShiftRecordText(const std::uint8_t* shift, const std::uint8_t* first,
                                        const std::uint8_t* second, int options) const;
    std::string GetDatumShiftText(std::int32_t a, std::int32_t b, std::int32_t recordKind, int options) const;
    std::string GetProjectionTypeText(std::int32_t type, std::int32_t modelCode, std::int32_t methodCode,
                                      int options) const;
    std::string GetProjectionText(int options) const;
    std::string GetGeoidModelName(std::int32_t code) const;
    std::string GetLevelModelName(std::int32_t code) const;
    std::string GetHeightReferenceText(std::int32_t code, std::int32_t datumNumber, std::int32_t recordKind) const;
    std::string GetGeoidModelFileText(std::int32_t code, const std::string* fileName) const;
    std::string GetLevelModelFileText(std::int32_t code, const std::string* fileName) const;
    // "N/A" for a code not above the threshold, else the file's name and
    // whether the model's file check finds it.
    std::string GetModelFileText(std::int32_t code, std::int32_t threshold, std::int32_t modelId,
                                 const std::string* fileName) const;

    // ---- Drop-down lists and name lists ----------------------------------
    ComboList FillObjectCombo(bool withFixedLocation, std::int32_t excludedObjectId) const;
    NameList CollectObjectNames(bool withFixedLocation, std::int32_t excludedObjectId) const;
    ComboList FillNodeCombo(std::int32_t objectId, bool skipOrigin) const;
    NameList CollectNodeNames(std::int32_t objectId) const;
    NameList CollectNodesOfType12Objects(std::int32_t objectId) const;
    ComboList FillDatumItemCombo(std::int32_t recordKind) const;
    ComboList FillSystemCombo(std::int32_t systemType, std::int32_t objectId) const;
    ComboList FillSystemComboByTable() const;
    NameList CollectRollSensorNames() const;
    NameList CollectBlock65Names(std::int32_t observationType, bool withNotUsed) const;
    ComboList FillBlock65Combo(std::int32_t observationType, bool withNotUsed) const;
    ComboList FillObservationTypeCombo(std::int32_t systemType) const;
    static NameList BuildObservationTypeList(std::int32_t systemType);
    static ComboList FillQualityIndicatorCombo();

    ComboFill ResetAndFillGeoidModelCombo(int listOption, bool datumNames) const;
    ComboFill ResetAndFillLevelModelCombo(int listOption, bool datumNames) const;
    bool ResetGeoidModelComboWithSurveyDatum(ComboFill& box, const std::string* surveyDatumText, int listOption,
                                             bool datumNames) const;
    static bool SetSurveyDatumComboEntry(ComboFill& box, const std::string* text, std::int32_t id,
                                         bool keepSelection);
    static bool SetSecondDatumComboEntry(ComboFill& box, const std::string* text, std::int32_t datumNumber,
                                         bool keepSelection);
    bool FillProjectionTypeCombo(ComboFill& box) const;
    bool FillLocalGridTypeCombo(ComboFill& box) const;
    void FillGridSystemCombo(ComboFill& box) const;

    // ---- Units, number masks, defaults and serial ports -------------------
    std::string GetUnitName(bool perSecond) const;
    std::string GetUnitAbbreviation(bool perSecond) const;
    std::string GetUnitAbbreviationForFactor(double factorToMeters, bool perSecond) const;
    ComboList FillUnitNameCombo(int count) const;
    NameList BuildUnitList(std::int32_t observationType) const;
    ComboList FillUnitCombo(std::int32_t observationType) const;
    ComboList FillUnitComboFromCodes(const std::set<std::int32_t>& codes) const;
    int GetDecimalsForValueKind(std::int32_t unitCode) const;
    static std::string MakeNumberMask(int integerDigits, int decimals);
    std::string GetNumberMask(std::int32_t observationType, int integerDigits, int multiplier) const;
    static std::string GetQualityIndicatorName(std::int32_t kind);
    static std::string GetAxisLetter(std::int32_t observationType);

    float GetDefaultOffsetSd(std::int32_t objectId) const;
    void SetDefaultOffsetSd(std::int32_t objectId, float value);
    float GetDefaultTideSd() const;
    void SetDefaultTideSd(float value);
    float GetNavLatencySeconds() const;
    void SetNavLatencySeconds(float seconds);

    // There is no portable capability query of a serial port: this never
    // opens a port, clears `caps` and returns false, so the fillers offer
    // every setting.
    static bool GetSerialPortProperties(int portNumber, SerialPortCaps& caps);
    ComboList FillBaudRateCombo(const SerialPortCaps& caps) const;
    ComboList FillDataBitsCombo(const SerialPortCaps& caps) const;
    ComboList FillParityCombo(const SerialPortCaps& caps) const;
    ComboList FillStopBitsCombo(const SerialPortCaps& caps) const;

    // ---- Datum classification --------------------------------------------
    std::int32_t FindWgs84DatumId() const;
    bool HasWgs84Datum(int requiredLevel) const;
    bool HasGrs80Datum(int requiredLevel) const;

    // ---- Survey unit change ----------------------------------------------
    // Both records are unit records (sub-block 153, 48 bytes); null skips.
    void ChangeSurveyUnit(const std::uint8_t* oldUnit, const std::uint8_t* newUnit);
    void RescaleGeodeticRecords(double oldFactor, double newFactor);
    void RescaleObjectRecords(double oldFactor, double newFactor);
    void RescaleSystemRecords(double oldFactor, double newFactor);
    void RescaleObservationRecords(double oldFactor, double newFactor);

private:
    bool UsesPortCapabilities(const SerialPortCaps& caps) const;
    int Resolution(int index) const;
    std::string NodeTextOrFixed(std::int32_t nodeId, int* image, std::int32_t* id) const;
    std::int32_t LengthUnitCode(double factor) const;

    const IGeodeticCatalogueTexts* m_catalogue = nullptr;
};
