#include "system-editors/core/ReferenceStationRules.h"

#include <vector>

#include "controls/core/SheetFields.h"
#include "database/codecs/ReferenceStationRecords.h"
#include "database/codesets/ObservationTypes.h"
#include "document/BlockRecords.h"
#include "document/SubBlockFields.h"
#include "document/EditModes.h"
#include "document/ComboSources.h"
#include "document/EditorContext.h"
#include "document/UnitContext.h"
#include "foundation/text/LatLonFormat.h"
#include "foundation/text/TextFormats.h"
#include "platform/Prompt.h"
#include "system-editors/core/FieldLimits.h"
#include "system-editors/core/RecordFields.h"
#include "system-editors/core/RecordText.h"

using namespace subblockfields;

namespace Zel::SystemEditors {

namespace {

using Zel::Codecs::ReferenceStationAdminRecord;
using Zel::Codecs::ReferenceStationChannelRecord;
using Zel::Codecs::ReferenceStationRecord;
static_assert(kStationRecordSize == ReferenceStationRecord::kSize &&
              kStationAdminSize == Zel::Codecs::ReferenceStationAdminRecord::kSize &&
              kStationChannelSize == ReferenceStationChannelRecord::kSize);
constexpr std::int32_t kDifferentialCorrection = 33;
constexpr std::size_t kShownName = 8, kShownSlot = 10;

std::string ShownText(const std::string& legacy, std::size_t maxBytes)
{
    return AnsiToUtf8(legacy.substr(0, maxBytes));
}

}  // namespace

ReferenceStationModel::ReferenceStationModel(const EditorContext& context, int mode, int index, std::int32_t systemId,
                                             std::int32_t lastStationId, std::int32_t slotCount,
                                             const sItemData* record)
    : m_context(context), m_new(mode == kModeNew), m_slots(slotCount), m_item(std::make_unique<CItemData>())
{
    if (m_new) {
        m_item = std::make_unique<CItemData>(typeDCS);
        const std::int32_t id = lastStationId + 1;
        ReferenceStationRecord r;
        r.systemId = systemId;
        r.stationId = id;
        r.latitude = {0, 0, 0.0f, 'N'};
        r.longitude = {0, 0, 0.0f, 'E'};
        r.sd = GetDefaultObservationSd(kDifferentialCorrection);
        std::vector<std::uint8_t> station = subblockfields::NewRecord(r, kStationRecordSize);
        m_item->AddBlock(ReferenceStationRecord::kId, station.data(), kStationRecordSize);
        ReferenceStationAdminRecord a;
        a.systemId = systemId;
        a.stationId = id;
        std::vector<std::uint8_t> admin = subblockfields::NewRecord(a, kStationAdminSize);
        m_item->AddBlock(ReferenceStationAdminRecord::kId, admin.data(), kStationAdminSize);
        for (std::int32_t channel = 1; channel <= kStationChannels; ++channel) {
            std::uint8_t bytes[kStationChannelSize] = {};
            ReferenceStationChannelRecord c;
            c.stationId = id;
            c.channel = channel;
            subblockfields::Put(bytes, c);
            m_item->AddBlock(ReferenceStationChannelRecord::kId, bytes, kStationChannelSize);
        }
    } else if (index >= 0 && static_cast<std::size_t>(index) < context.model.items.size()) {
        m_item->AssignRecord(context.model.items[static_cast<std::size_t>(index)]);
    } else if (record) {
        m_item->AssignRecord(*record);
    }
}

std::int32_t ReferenceStationModel::StationId() const
{
    const auto image = BlockImage(Block(m_item->Record(), ReferenceStationRecord::kId), ReferenceStationRecord::kSize);
    return image.empty() ? -1 : ReferenceStationRecord::Read(image).stationId;
}

ComboList ReferenceStationModel::Datums() const
{
    return m_context.comboSources.FillDatumItemCombo(ReferenceStationRecord::kId);
}

ReferenceStationModel::Entry ReferenceStationModel::Shown() const
{
    const auto image = BlockImage(Block(m_item->Record(), ReferenceStationRecord::kId), ReferenceStationRecord::kSize);
    const ReferenceStationRecord r = image.empty() ? ReferenceStationRecord{} : ReferenceStationRecord::Read(image);
    const int decimals =
        m_context.model.settings.formats.resolutions[2] < 0 ? 3 : m_context.model.settings.formats.resolutions[2];
    Entry e;
    e.name = ShownText(r.name, kShownName);
    e.latitude = FormatCoordinateField(r.latitude, true);
    e.longitude = FormatCoordinateField(r.longitude, false);
    e.height = FormatFloatTrimZeros(r.height, decimals);
    e.datum = image.empty() ? -1 : r.datumId;
    const float sd = r.sd > 0.0f ? r.sd : GetDefaultObservationSd(kDifferentialCorrection);
    e.sd = FormatFloatTrimZeros(sd, decimals);
    if (Slot1Enabled())
        e.slot1 = ShownText(r.slot1, kShownSlot);
    if (Slot2Shown())
        e.slot2 = ShownText(r.slot2, kShownSlot);
    return e;
}

DmsRecord ReferenceStationModel::Latitude() const
{
    const auto image = BlockImage(Block(m_item->Record(), ReferenceStationRecord::kId), ReferenceStationRecord::kSize);
    return image.empty() ? DmsRecord{0, 0, 0.0f, 'N'} : ReferenceStationRecord::Read(image).latitude;
}

DmsRecord ReferenceStationModel::Longitude() const
{
    const auto image = BlockImage(Block(m_item->Record(), ReferenceStationRecord::kId), ReferenceStationRecord::kSize);
    return image.empty() ? DmsRecord{0, 0, 0.0f, 'E'} : ReferenceStationRecord::Read(image).longitude;
}

bool ReferenceStationModel::HighPrecision() const { return m_context.unitContext.HighCoordinatePrecision(); }

std::string ReferenceStationModel::HeightUnit() const { return m_context.unitContext.GetUnitAbbreviation(false); }

std::string ReferenceStationModel::SdUnit() const
{
    return m_context.unitContext.GetUnitAbbreviationForFactor(1.0, false);
}

std::optional<ReferenceStationModel::Refusal> ReferenceStationModel::Store(const Entry& e)
{
    const auto height = Zel::Controls::ParseFieldReal(e.height);
    if (!height)
        return Refusal{Zel::Controls::NamedFieldMessage("Spheroidal height", Zel::Controls::RealFieldMessage()),
                       Field::Height};
    const auto sd = Zel::Controls::ParseFieldReal(e.sd);
    if (!sd)
        return Refusal{Zel::Controls::NamedFieldMessage("A-priori SD", Zel::Controls::RealFieldMessage()), Field::Sd};
    if (e.name.empty())
        return Refusal{"Please enter a name", Field::Name};
    const auto latitude = ParseCoordinateField(e.latitude, true);
    if (!latitude)
        return Refusal{CoordinateRangeMessage(true), Field::Latitude};
    const auto longitude = ParseCoordinateField(e.longitude, false);
    if (!longitude)
        return Refusal{CoordinateRangeMessage(false), Field::Longitude};
    if (e.datum == -1)
        return Refusal{kSelectDatumMessage, Field::Datum};
    if (!(*sd > 0.0 && *sd <= 9999.0))
        return Refusal{"Please enter a value between 0 and 9999", Field::Sd};
    if ((Slot1Enabled() && e.slot1.empty()) || (Slot2Shown() && e.slot2.empty())) {
        if (Zel::ShowMessage("No Slot value was entered.\nDo you wish to proceed anyway?", "Tamsora",
                             Zel::MB_YESNO | Zel::MB_ICONQUESTION | Zel::MB_DEFBUTTON2) != Zel::IDYES)
            return Refusal{"", Field::Slot1};
    }
    const auto image = BlockImage(Block(m_item->Record(), ReferenceStationRecord::kId), ReferenceStationRecord::kSize);
    if (image.empty())
        return std::nullopt;
    subblockfields::Rewrite<ReferenceStationRecord>(image, [&](ReferenceStationRecord& r) {
        r.name = LegacyText(e.name, kShownName);
        r.latitude = *latitude;
        r.longitude = *longitude;
        r.height = static_cast<float>(*height);
        r.datumId = e.datum;
        r.sd = static_cast<float>(*sd);
        if (Slot1Enabled())
            r.slot1 = LegacyText(e.slot1, kShownSlot);
        if (Slot2Shown())
            r.slot2 = LegacyText(e.slot2, kShownSlot);
    });
    return std::nullopt;
}

std::string ReferenceStationModel::AdminText(int which) const
{
    using A = ReferenceStationAdminRecord;
    const auto image = BlockImage(Block(m_item->Record(), A::kId), A::kSize);
    const A a = image.empty() ? A{} : A::Read(image);
    return which == 0   ? ShownText(a.systemOperator, A::kOperatorCapacity - 1)
           : which == 1 ? ShownText(a.componentName, A::kComponentCapacity - 1)
                        : ShownText(a.description, A::kDescriptionCapacity - 1);
}

void ReferenceStationModel::StoreAdmin(const std::string& op, const std::string& name, const std::string& description)
{
    using A = ReferenceStationAdminRecord;
    const auto image = BlockImage(Block(m_item->Record(), A::kId), A::kSize);
    if (image.empty())
        return;
    subblockfields::Rewrite<A>(image, [&](A& a) {
        a.systemOperator = LegacyText(op, A::kOperatorCapacity - 1);
        a.componentName = LegacyText(name, A::kComponentCapacity - 1);
        a.description = LegacyText(description, A::kDescriptionCapacity - 1);
    });
}

}  // namespace Zel::SystemEditors
