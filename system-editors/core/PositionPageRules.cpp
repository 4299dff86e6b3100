/*
 * Moves a system's position record between its stored bytes and the values a page edits. Load
 * finds the record, creating one if the system has none, and fills in usable standard deviations;
 * ChangeUnit converts them while the page is open; Save checks the edited values and writes them
 * back. The record exists in three block forms, and the form found decides which fields are read,
 * checked and stored. Load has to run before Save, because Save stores nothing for a system
 * without a record. Save makes all its refusals before the first write, so a refused page leaves
 * the system as it was.
 */
#include "system-editors/core/PositionPageRules.h"

#include <algorithm>
#include <array>
#include <span>

#include "database/codecs/GeodeticRecords.h"
#include "database/codecs/HeaderRecords.h"
#include "database/codecs/PositionRecords.h"
#include "database/codesets/GeodeticCodes.h"
#include "database/codesets/ObservationTypes.h"
#include "database/codesets/Units.h"
#include "database/items/ItemData.h"
#include "database/records/HdrList.h"
#include "document/BlockRecords.h"
#include "document/SubBlockFields.h"
#include "document/ItemQueries.h"
#include "system-editors/core/FieldLimits.h"
#include "system-editors/core/HeightModelChecks.h"
#include "system-editors/core/RecordFields.h"
#include "system-editors/core/RecordText.h"

namespace Zel::SystemEditors {

namespace {

using Zel::Codecs::PositionRecord;
using Zel::Codecs::VariableNode;
using Zel::geo2::codecs::DatumKeyRecord;
using Zel::geo2::codecs::HeightReferenceRecord;

// Ties the page's constants to the codec's, so a change to only one of them stops the build.
static_assert(kPositionBlock == PositionRecord::kId && kPositionBlock205 == PositionRecord::kOldId &&
              kPositionBlock73 == PositionRecord::kOldestId && kPositionSize == PositionRecord::kSize);

// The system's position record: the first form found, in the order 258, 205, 73.
struct Found {
    // Kept with the bytes because the layout cannot be read without knowing the form. The bytes
    // view the item's own block, so Save can write through them.
    std::int32_t block = 0;  // 0: none
    std::span<std::uint8_t> bytes;
    explicit operator bool() const { return block != 0; }
    PositionRecord Read() const { return PositionRecord::Read(block, bytes); }
};

Found FindRecord(const sItemData& item)
{
    if (!item.blocks)
        return {};
    // The forms are the outer loop, so a newer form wins wherever it stands among the blocks. A
    // block too short for its form is passed over, and a negative length is ruled out before the
    // cast would turn it into a huge size.
    for (const std::int32_t form : {PositionRecord::kId, PositionRecord::kOldId, PositionRecord::kOldestId})
        for (const auto& b : *item.blocks)
            if (b.type == form && b.length >= 0 &&
                static_cast<std::size_t>(b.length) >= PositionRecord::MinimumSize(form))
                return {form, {b.data.get(), static_cast<std::size_t>(b.length)}};
    return {};
}

double UnitFactor(std::int32_t unit, const Zel::SurveyUnits& units) { return GetDisplayUnitFactor(unit, units); }

}  // namespace

// Adds each byte's distance from the blank: "AB" gives 33 + 34 = 67. Order does not matter, so
// "BA" gives 67 too, and blanks or an empty text add nothing. Reading as unsigned char keeps bytes
// above 127 positive.
std::int32_t ReceiverNumberFromText(const std::string& text)
{
    std::int32_t sum = 0;
    for (unsigned char c : text)
        sum += static_cast<std::int32_t>(c) - 32;
    return sum;
}

// `itemIndex` is the system's place in the document's items; Save uses it to keep the system from
// being reported as its own duplicate.
PositionModel::PositionModel(ItemQueries& doc, CItemData& system, int itemIndex)
    : m_doc(doc), m_system(system), m_index(itemIndex)
{
}

// Not a pure read: a system without a usable position record gets a new one in the newest form,
// and `created`, if given, tells the caller so.
PositionValues PositionModel::Load(bool firstNewActivation, bool* created)
{
    PositionValues v;
    Found f = FindRecord(m_system.Record());
    if (created)
        *created = false;
    if (!f) {
        m_system.DeleteBlocksExceptType(recDriverSetting);
        PositionRecord made;
        made.created = 1;
        made.systemId = m_system.Record().sys.SystemId();
        made.unit = 0;
        // The height reference takes a datum index counted from 0 while datum ids count from 1: id
        // 5 becomes index 4, and an id of 0 is held at index 0.
        InitHeightModelEntry(made.heightReference, std::max(m_doc.FindWgs84DatumId() - 1, 0), 0, 0.0, 0.0);
        made.node = -1;
        made.objectId = -1;
        std::vector<std::uint8_t> record(kPositionSize, 0);
        subblockfields::Put(kPositionBlock, record, made);
        m_system.AddBlock(kPositionBlock, record.data(), static_cast<std::int32_t>(record.size()));
        // Searched again so that `f` views the block just added and a new record is read the same
        // way as an existing one.
        f = FindRecord(m_system.Record());
        if (created)
            *created = true;
    }
    const PositionRecord r = f.Read();
    v.form = f.block;
    v.objectId = r.objectId;
    v.nodeId = r.node;
    v.receiver = r.receiver;
    v.name = AnsiToUtf8(r.name);
    v.hasUnit = PositionRecord::HasUnit(f.block);
    // A form without a unit field reports unit 0 and hasUnit false, which keeps ChangeUnit from
    // rescaling.
    v.unit = v.hasUnit ? r.unit : 0;
    if (PositionRecord::HasHeightReference(f.block)) {
        v.receiverText = AnsiToUtf8(r.receiverText);
        const HeightReferenceRecord ref = HeightReferenceRecord::Read(r.heightReference);
        v.datumIndex = ref.datum;
        v.vertical = ref.geoidModel;
        v.level = ref.levelModel;
        v.verticalFile = ref.geoidFile;
        v.levelFile = ref.levelFile;
        v.heightOffset = ref.offset;
        v.sdHorizontal = r.sdHorizontal;
        v.sdVertical = r.sdVertical;
    } else {
        // This form stores a datum number offset by 4: 5 gives index 1, 7 gives 3, and 4 or less
        // gives 0. Switching heights off also spares the page the vertical and level choices in
        // Save.
        v.datumIndex = r.datumId - 4 < 1 ? 0 : r.datumId - 4;
        v.heightsEnabled = false;
    }
    const std::int32_t driver = m_system.Record().sys.DriverId();
    // On a first activation the driver's own values replace those from the record, each only if
    // the driver supplies one.
    if (firstNewActivation) {
        if (const auto h = m_doc.drivers.GetSdHorizontal(driver))
            v.sdHorizontal = static_cast<float>(*h);
        if (const auto z = m_doc.drivers.GetSdVertical(driver))
            v.sdVertical = static_cast<float>(*z);
    }
    if (v.sdHorizontal <= 0.0f)
        v.sdHorizontal = GetDefaultObservationSdInUnits(30, v.hasUnit ? v.unit : 25, 0.0, m_doc.units);
    // Must follow the horizontal default, from which it is derived. The height factor is at least
    // 1: a horizontal SD of 0.5 with a setting of 3 gives 1.5, with a setting of 0 it gives 0.5.
    if (v.sdVertical <= 0.0f) {
        const std::int32_t k = m_doc.settings.quality.scaleHeightSD < 2 ? 1 : m_doc.settings.quality.scaleHeightSD;
        v.sdVertical = v.sdHorizontal * static_cast<float>(k);
    }
    return v;
}

// Changes only the page's values; the record follows on Save.
void PositionModel::ChangeUnit(PositionValues& v, std::int32_t unit) const
{
    if (v.hasUnit) {
        const double oldFactor = UnitFactor(v.unit, m_doc.units);
        const double newFactor = UnitFactor(unit, m_doc.units);
        // The SDs are divided by new over old: going from factor 1 to factor 0.5 turns an SD of 2
        // into 4. If either factor is not positive the ratio becomes 0, and the numbers stay as
        // they are while the unit still changes.
        const double r = oldFactor > 0.0 && newFactor > 0.0 ? newFactor / oldFactor : 0.0;
        if (r > 0.0) {
            v.sdHorizontal = static_cast<float>(v.sdHorizontal / r);
            v.sdVertical = static_cast<float>(v.sdVertical / r);
        }
    }
    v.unit = unit;
}

// `v` is a copy, so the adjustments below do not show in the caller's values. An empty result
// means saved, but it is also returned when the system has no position record.
std::optional<PositionModel::Refusal> PositionModel::Save(PositionValues v, std::int32_t horizontalDatum,
                                                          bool verticalChosen, bool levelChosen,
                                                          const std::optional<std::string>& receiverChoice)
{
    using Field = Refusal::Field;
    const Found f = FindRecord(m_system.Record());
    if (!f)
        return std::nullopt;
    // Starts from the stored record, so fields this method does not set keep their values.
    PositionRecord r = f.Read();
    if (horizontalDatum < 0)
        return Refusal{kSelectDatumMessage, Field::Datum};
    if (v.heightsEnabled && !verticalChosen)
        return Refusal{kSelectDatumMessage, Field::Vertical};
    if (v.heightsEnabled && !levelChosen)
        return Refusal{"Please select a valid model", Field::Level};

    // The datum key: the document's datum items hold it (a new template's header has none yet);
    // the bare datum number would be taken for the survey datum's key when the template is read.
    std::int32_t datumId = horizontalDatum + 1;
    // Both lookups use the id counted from 1, the items before the header. A key record too short
    // to read in the items sends the search on to the header; if neither has one, the id itself is
    // stored.
    if (const sP2Block* key = subblockfields::FindByKeys(m_doc.items, recDatumKey, -1, datumId, -1);
        key && key->Bytes().size() >= DatumKeyRecord::kSize)
        datumId = DatumKeyRecord::Read(key->Bytes()).key;
    else if (const sHdrEntry* datum = m_doc.FindHeaderEntry(recDatumKey, -1, datumId, -1))
        if (datum->Bytes().size() >= DatumKeyRecord::kSize)
            datumId = DatumKeyRecord::Read(datum->Bytes()).key;

    if (v.receiver < 0)
        return Refusal{"Please enter a value between 0 and 99", Field::Receiver};
    if (receiverChoice) {
        v.receiverText = Zel::Controls::CutToFieldBytes(*receiverChoice, 10);
        // A positive number is kept beside the chosen text; only 0 is replaced by one computed
        // from the text, in its ANSI bytes.
        if (v.receiver <= 0)
            v.receiver = ReceiverNumberFromText(Utf8ToAnsi(v.receiverText));
    } else {
        v.receiverText = std::to_string(v.receiver);
    }
    if (v.nodeId != r.node || v.receiver != r.receiver) {
        for (std::size_t i = 0; i < m_doc.items.size(); ++i) {
            if (static_cast<int>(i) == m_index)
                continue;
            const Found other = FindRecord(m_doc.items[i]);
            // Only records of the same form are compared. `f.block` is not 0 here, so items
            // without a position record drop out as well.
            if (other.block != f.block)
                continue;
            const PositionRecord o = other.Read();
            if (o.datumId == datumId && o.node == v.nodeId && o.receiver == v.receiver)
                return Refusal{kDuplicateReceiverMessage, Field::Receiver};
        }
    }
    const bool heights = PositionRecord::HasHeightReference(f.block);
    // Written as a negated range so that NaN is refused too; 0 is refused and 9999 accepted. Forms
    // without a height reference skip this, as their SDs are not stored below.
    if (heights && !(v.sdHorizontal > 0.0f && v.sdHorizontal <= 9999.0f))
        return Refusal{"Please enter a value between 0 and 9999", Field::SdHorizontal};
    if (heights && !(v.sdVertical > 0.0f && v.sdVertical <= 9999.0f))
        return Refusal{"Please enter a value between 0 and 9999", Field::SdVertical};

    const sSysEntry& sys = m_system.Record().sys;
    r.datumId = datumId;
    r.node = v.nodeId;
    r.receiver = v.receiver;
    r.objectId = v.objectId;
    r.receiverText = LegacyText(v.receiverText, PositionRecord::kReceiverTextCapacity - 1);
    // A name left empty falls back to the system's own name before it is cut to the form's
    // capacity.
    const std::string name = v.name.empty() ? sys.Name() : v.name;
    r.name = LegacyText(name, PositionRecord::NameCapacity(f.block) - 1);
    if (heights) {
        // The page's values 999 and 1999 are replaced by 900 and 1900 before storing. The height
        // offset counts only with a vertical model above 0, otherwise 0.0 is passed.
        const std::int32_t vertical = v.vertical == 999 ? 900 : v.vertical;
        const std::int32_t level = v.level == 1999 ? 1900 : v.level;
        FillPageHeightReference(m_doc, r.heightReference, v.datumIndex, vertical, v.verticalFile, level, v.levelFile,
                                vertical > 0 ? v.heightOffset : 0.0);
    }
    // The antenna node's offsets.
    r.nodeOffsets = {};
    // Copied afresh on each save after being cleared, so a node that is not found, or has no
    // readable record, leaves zero offsets instead of those of an earlier node.
    if (const int node = m_doc.FindNodeItemIndex(v.nodeId); node >= 0) {
        const auto image = BlockImage(
            subblockfields::Block(m_doc.items[static_cast<std::size_t>(node)], VariableNode::kId), VariableNode::kSize);
        if (!image.empty())
            r.nodeOffsets = std::to_array(VariableNode::Read(image).offset);
    }
    if (heights) {
        r.sdHorizontal = v.sdHorizontal;
        // The horizontal SD is held twice in the record; both fields must be set together.
        r.sdHorizontalCopy = v.sdHorizontal;
        r.sdVertical = v.sdVertical;
    }
    r.unit = v.unit;
    // Written back into the same bytes in the form they were found in, so saving does not convert
    // an old record to the newest form.
    subblockfields::Put(f.block, f.bytes, r);

    // The system record repeats datum, node and receiver as its keys 0, 1 and 2, so they have to
    // be updated together with the position record.
    sSysEntry& record = m_system.Record().sys;
    record.SetSystemKey(0, datumId);
    record.SetSystemKey(1, v.nodeId);
    record.SetSystemKey(2, v.receiver);
    m_system.Record().type = typeObjectSystem;
    return std::nullopt;
}

}  // namespace Zel::SystemEditors
