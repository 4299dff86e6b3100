#include "system-editors/ReferenceStationRules.h"

#include <cctype>
#include <cstring>
#include <vector>

#include "controls/core/SheetFields.h"
#include "database/codesets/ObservationTypes.h"
#include "document/DocBlockAccess.h"
#include "document/EditModes.h"
#include "document/TamsoraDoc.h"
#include "foundation/text/LatLonFormat.h"
#include "foundation/text/TextFormats.h"
#include "platform/Prompt.h"
#include "system-editors/RecordText.h"

using namespace docblock;

namespace Zel::SystemEditors {

namespace {

constexpr ItemBlockType kStationBlock = 200, kAdminBlock = 77, kChannelBlock = 134;
constexpr std::int32_t kDifferentialCorrection = 33;
constexpr std::size_t kName = 8, kDatum = 20, kLatitude = 24, kLongitude = 40, kHeight = 56, kSd = 84,
                      kSlot1 = 88, kSlot2 = 99;
constexpr std::size_t kOperator = 8, kComponent = 27, kDescription = 46;

DmsRecord ReadDms(const sP2Block* b, std::size_t at)
{
    DmsRecord r;
    r.degrees = Get<std::int32_t>(b, at, 0);
    r.minutes = Get<std::int32_t>(b, at + 4, 0);
    r.seconds = Get<float>(b, at + 8, 0.0f);
    r.hemisphere = Get<char>(b, at + 12, 'N');
    return r;
}

void WriteDms(const sP2Block* b, std::size_t at, const DmsRecord& r)
{
    Set<std::int32_t>(b, at, r.degrees);
    Set<std::int32_t>(b, at + 4, r.minutes);
    Set<float>(b, at + 8, r.seconds);
    Set<char>(b, at + 12, r.hemisphere);
    for (std::size_t i = 13; i < 16; ++i)
        Set<char>(b, at + i, '\0');
}

// Clears the field and writes at most `maxBytes` bytes of the text.
void WriteText(const sP2Block* b, std::size_t at, std::size_t field, std::size_t maxBytes, const std::string& utf8)
{
    const std::string legacy = LegacyText(utf8, maxBytes);
    for (std::size_t i = 0; i < field; ++i)
        Set<char>(b, at + i, i < legacy.size() ? legacy[i] : '\0');
}

// A coordinate text: "d;m;s" with an optional hemisphere letter of the axis.
std::optional<DmsRecord> ParseCoordinate(const std::string& text, bool latitude)
{
    std::string t = text;
    while (!t.empty() && std::isspace(static_cast<unsigned char>(t.back())))
        t.pop_back();
    if (!t.empty() && std::isalpha(static_cast<unsigned char>(t.back()))) {
        const char h = static_cast<char>(std::toupper(static_cast<unsigned char>(t.back())));
        if (latitude ? (h != 'N' && h != 'S') : (h != 'E' && h != 'W'))
            return std::nullopt;
    }
    DmsRecord r;
    if (!ParseDmsText(t, r, latitude))
        return std::nullopt;
    if (latitude ? !IsValidLatitudeDms(r) : !IsValidLongitudeDms(r))
        return std::nullopt;
    return r;
}

std::string CoordinateText(const DmsRecord& r, bool latitude)
{
    return FormatDmsSemicolon(DmsRecordToDegrees(r), 4, latitude);
}

}  // namespace

ReferenceStationModel::ReferenceStationModel(CTamsoraDoc& doc, int mode, int index, std::int32_t systemId,
                                             std::int32_t lastStationId, std::int32_t slotCount,
                                             const sItemData* record)
    : m_doc(doc), m_new(mode == kModeNew), m_slots(slotCount), m_item(std::make_unique<CItemData>())
{
    if (m_new) {
        m_item = std::make_unique<CItemData>(typeDCS);
        const std::int32_t id = lastStationId + 1;
        std::vector<std::uint8_t> station(kStationRecordSize, 0);
        std::memcpy(station.data(), &systemId, 4);
        std::memcpy(station.data() + 4, &id, 4);
        station[kLatitude + 12] = 'N';
        station[kLongitude + 12] = 'E';
        const float sd = GetDefaultObservationSd(kDifferentialCorrection);
        std::memcpy(station.data() + kSd, &sd, 4);
        m_item->AddBlock(kStationBlock, station.data(), kStationRecordSize);
        std::vector<std::uint8_t> admin(kStationAdminSize, 0);
        std::memcpy(admin.data(), &systemId, 4);
        std::memcpy(admin.data() + 4, &id, 4);
        m_item->AddBlock(kAdminBlock, admin.data(), kStationAdminSize);
        for (std::int32_t channel = 1; channel <= kStationChannels; ++channel) {
            std::uint8_t bytes[kStationChannelSize] = {};
            std::memcpy(bytes, &id, 4);
            bytes[4] = 'G';
            std::memcpy(bytes + 8, &channel, 4);
            m_item->AddBlock(kChannelBlock, bytes, kStationChannelSize);
        }
    } else if (index >= 0 && static_cast<std::size_t>(index) < doc.items.size()) {
        m_item->AssignRecord(doc.items[static_cast<std::size_t>(index)]);
    } else if (record) {
        m_item->AssignRecord(*record);
    }
}

std::int32_t ReferenceStationModel::StationId() const
{
    return Word(Block(m_item->Record(), kStationBlock), 1, -1);
}

ComboList ReferenceStationModel::Datums() const { return m_doc.FillDatumItemCombo(kStationBlock); }

ReferenceStationModel::Entry ReferenceStationModel::Shown() const
{
    const sP2Block* b = Block(m_item->Record(), kStationBlock);
    const int decimals = m_doc.resolutions[2] < 0 ? 3 : m_doc.resolutions[2];
    Entry e;
    e.name = Text(b, kName, 8);
    e.latitude = CoordinateText(ReadDms(b, kLatitude), true);
    e.longitude = CoordinateText(ReadDms(b, kLongitude), false);
    e.height = FormatFloatTrimZeros(Get<float>(b, kHeight, 0.0f), decimals);
    e.datum = Word(b, 5, -1);
    float sd = Get<float>(b, kSd, 0.0f);
    if (sd <= 0.0f)
        sd = GetDefaultObservationSd(kDifferentialCorrection);
    e.sd = FormatFloatTrimZeros(sd, decimals);
    if (Slot1Enabled())
        e.slot1 = Text(b, kSlot1, 10);
    if (Slot2Shown())
        e.slot2 = Text(b, kSlot2, 10);
    return e;
}

std::string ReferenceStationModel::HeightUnit() const { return m_doc.GetUnitAbbreviation(false); }

std::string ReferenceStationModel::SdUnit() const { return m_doc.GetUnitAbbreviationForFactor(1.0, false); }

std::optional<ReferenceStationModel::Refusal> ReferenceStationModel::Store(const Entry& e)
{
    const auto height = Zel::Controls::ParseFieldReal(e.height);
    if (!height)
        return Refusal{Zel::Controls::RealFieldMessage(), Field::Height};
    const auto sd = Zel::Controls::ParseFieldReal(e.sd);
    if (!sd)
        return Refusal{Zel::Controls::RealFieldMessage(), Field::Sd};
    if (e.name.empty())
        return Refusal{"Please enter a name", Field::Name};
    const auto latitude = ParseCoordinate(e.latitude, true);
    if (!latitude)
        return Refusal{"Latitude must be between 90 degrees North and 90 degrees South", Field::Latitude};
    const auto longitude = ParseCoordinate(e.longitude, false);
    if (!longitude)
        return Refusal{"Longitude must be between 180 degrees East and 180 degrees West", Field::Longitude};
    if (e.datum == -1)
        return Refusal{"Please select a valid datum", Field::Datum};
    if (*sd <= 0.0)
        return Refusal{"Please enter a value between 0 and 9999", Field::Sd};
    if ((Slot1Enabled() && e.slot1.empty()) || (Slot2Shown() && e.slot2.empty())) {
        if (Zel::ShowMessage("No Slot value was entered.\nDo you wish to proceed anyway?", "Tamsora",
                             Zel::MB_YESNO | Zel::MB_ICONQUESTION | Zel::MB_DEFBUTTON2) != Zel::IDYES)
            return Refusal{"", Field::Slot1};
    }
    const sP2Block* b = Block(m_item->Record(), kStationBlock);
    WriteText(b, kName, 12, 8, e.name);
    WriteDms(b, kLatitude, *latitude);
    WriteDms(b, kLongitude, *longitude);
    Set<float>(b, kHeight, static_cast<float>(*height));
    Set<std::int32_t>(b, kDatum, e.datum);
    Set<float>(b, kSd, static_cast<float>(*sd));
    WriteText(b, kSlot1, 11, 10, Slot1Enabled() ? e.slot1 : Text(b, kSlot1, 10));
    WriteText(b, kSlot2, 11, 10, Slot2Shown() ? e.slot2 : Text(b, kSlot2, 10));
    return std::nullopt;
}

std::string ReferenceStationModel::AdminText(int which) const
{
    const sP2Block* b = Block(m_item->Record(), kAdminBlock);
    return which == 0 ? Text(b, kOperator, 18) : which == 1 ? Text(b, kComponent, 18) : Text(b, kDescription, 37);
}

void ReferenceStationModel::StoreAdmin(const std::string& op, const std::string& name, const std::string& description)
{
    const sP2Block* b = Block(m_item->Record(), kAdminBlock);
    WriteText(b, kOperator, 19, 18, op);
    WriteText(b, kComponent, 19, 18, name);
    WriteText(b, kDescription, 38, 37, description);
}

}  // namespace Zel::SystemEditors
