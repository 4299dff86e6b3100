/*
 * Holds the rules of the object editor's pages: it reads the blocks of one item into page fields
 * and writes checked fields back into them. The item is shared by all pages, and the blocks it
 * contains decide which kind of object it is, which types can be chosen and which pages follow.
 * The definition is stored first, because that step creates the blocks the other pages load and
 * edit. Stores check the input and then the block sizes before they change records, and report a
 * refusal together with the field concerned. Outlines come in two storage forms, which loading and
 * storing both tell apart by the block present.
 */
#include "object-editors/core/ObjectSheetModel.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cmath>
#include <cstring>
#include <span>
#include <stdexcept>
#include <tuple>

#include "controls/core/SheetFields.h"
#include "database/codecs/BlobRecords.h"
#include "database/codecs/HeaderRecords.h"
#include "database/codesets/ObservationTypes.h"
#include "database/records/HdrList.h"
#include "document/BlockRecords.h"
#include "document/EditModes.h"
#include "document/EditorContext.h"
#include "document/ItemQueries.h"
#include "document/UnitContext.h"
#include "foundation/charset/Charset.h"
#include "foundation/text/StringFunctions.h"
#include "foundation/text/TextFormats.h"
#include "objects/squat/Squat.h"
#include "objects/wizard/ObjectRecords.h"
#include "platform/Prompt.h"

namespace Zel::ObjectEditors {

using namespace Zel::Objects;

namespace {

using Codecs::BlobDirectory;
using Codecs::BlobPiece;
using Codecs::OutlineSettings;
using Codecs::SquatParameters;
using Codecs::VersionRecord;
constexpr std::int32_t kVersionRecord = VersionRecord::kId;
constexpr std::size_t kOldPointsOffset = sOutlineHeader::kOldPointsOffset;
constexpr int kOldMaxPoints = sOutlineHeader::kOldMaxPoints;
// Going over this number only raises a question; unlike kOldMaxPoints it does not cut the points.
constexpr int kRecommendedMaxPoints = 4000;
constexpr int kMaxHoursToUtc = 14;
constexpr std::int32_t kObjectSize = sObjectRecord::kSize, kTextSize = sObjectText::kSize,
                       kTimeSize = sObjectTimeCorrection::kSize, kOutlineSize = sOutlineHeader::kSize,
                       kSettingsSize = OutlineSettings::kSize;

using subblockfields::EditIn;

// Gives writable bytes of the item's block even for a const item. Callers read an empty span as
// "no such block", which IsShort deliberately does not count as damage.
std::span<std::uint8_t> BlockBytes(const CItemData& item, std::int32_t id)
{
    return subblockfields::ItemBlockBytes(item, id);
}
// A block present but shorter than its record.
bool IsShort(std::span<const std::uint8_t> bytes, std::size_t size) { return !bytes.empty() && bytes.size() < size; }

std::int32_t TypeOf(const std::uint8_t* object) { return sObjectRecord::ReadType({object, sObjectRecord::kSize}); }
// Serves both outline forms, as their blocks start with the same header.
std::int32_t OutlineObjectIdOf(const std::uint8_t* outline)
{
    return sOutlineHeader::Read({outline, sOutlineHeader::kSize}).objectId;
}

std::string Utf8(const std::string& legacy) { return AnsiToUtf8(legacy); }
// UTF-8 to the legacy code page, cut to `maxBytes` without splitting a character.
std::string Legacy(const std::string& utf8, std::size_t maxBytes)
{
    std::string ansi = Utf8ToAnsi(utf8);
    // The limit counts bytes of the converted text, so the cut has to follow the conversion.
    if (ansi.size() > maxBytes)
        ansi.resize(maxBytes);
    return ansi;
}

// Wider than the list offered on the page: types 1 and 3 are not in TypeList, but an object that
// has one is still stored as a vessel-like object with an outline.
bool IsVesselKindType(std::int32_t t)
{
    return t == 0 || t == 10 || t == 11 || t == 12 || t == 14 || t == 15 || t == 20 || t == 1 || t == 3;
}

void Warn(const std::string& text) { Zel::ShowMessage(text, "Tamsora", Zel::MB_OK | Zel::MB_ICONWARNING); }

// A store refused because a block of the item is shorter than its record: nothing is written.
// The object record of a definition: its id, type, description and height, and the
// accuracies: a vessel (types 0 and 10) keeps its own positive ones, another object has
// none but the template's tide and timing defaults.
void StoreObjectRecord(std::span<std::uint8_t> bytes, std::int32_t objectId, std::int32_t type,
                       const DefinitionFields& f, const EditorContext& context)
{
    EditIn<sObjectRecord>(bytes, [&](sObjectRecord& o) {
        o.objectId = objectId;
        o.type = type;
        o.description = Legacy(f.description, 71);
        o.heightAboveDraftReference = f.height;
        const float tide = context.unitContext.GetDefaultTideSd();
        const float latency = context.unitContext.GetNavLatencySeconds();
        // Zero or less counts as "not set". A newly created, zero-filled record therefore gets all
        // its defaults here, while a vessel with a draft SD of 0.2 keeps it.
        if (type == 0 || type == 10) {
            const float sd = GetDefaultObservationSdInUnits(71, 25, 0, context.model.units);
            for (float* v : {&o.sdDraft, &o.sdSquat, &o.sdLoad})
                if (*v <= 0)
                    *v = sd;
            if (o.sdTide <= 0)
                o.sdTide = tide;
            if (o.latency <= 0)
                o.latency = latency;
        } else {
            // Earlier values are overwritten without a test, so a vessel turned into another type
            // loses its own accuracies. TypeChangeQuestion lists these losses beforehand and has
            // to match this branch.
            o.sdDraft = o.sdSquat = o.sdLoad = 0;
            o.sdTide = tide;
            o.latency = latency;
        }
    });
}

// Kept apart from ShortBlock so that StoreOutline, which returns a bool, can give the same
// warning.
void WarnShortBlock()
{
    Warn("The object's records are damaged (a block is shorter than its record) and cannot be stored");
}
StoreResult ShortBlock(const std::string& field)
{
    WarnShortBlock();
    return StoreResult::Fail(field);
}

std::string TrimRight(std::string s)
{
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t'))
        s.pop_back();
    return s;
}

}  // namespace

std::string ObjectPageTitle(ObjectPage page)
{
    switch (page) {
    case ObjectPage::Definition: return "Object Definition";
    case ObjectPage::DredgeModel: return "Object - Dredge Head Model";
    case ObjectPage::Shape: return "Object Shape";
    case ObjectPage::VesselParameters: return "Vessel Parameters";
    case ObjectPage::Squat: return "Squat Definition";
    case ObjectPage::GunGeometry: return "Geometry Administration";
    case ObjectPage::GunParameters: return "Gun Parameters Administration";
    case ObjectPage::GunDefinitions: return "Gun Definitions Administration";
    case ObjectPage::DepthDefinitions: return "Depth Sensor Definitions Administration";
    case ObjectPage::Bundle: return "Bundle Parameters";
    }
    return {};
}

// In edit mode the index must name an item of the document, else the constructor throws; in other
// modes the index is stored unchecked and the item is left without a record from the document.
ObjectSheetModel::ObjectSheetModel(int mode, const EditorContext& context, int index)
    : m_mode(mode), m_context(context), m_index(index)
{
    const TemplateModel& doc = context.model;
    if (mode == kModeEdit) {
        if (index < 0 || static_cast<std::size_t>(index) >= doc.items.size())
            throw std::invalid_argument("object item index out of range");
        item.AssignRecord(doc.items[static_cast<std::size_t>(index)]);
    }
    // Newness follows from the blocks and not from the mode: an edited item without an outline,
    // gun array or bundle counts as new too. It is decided once, so storing a definition, which
    // adds such a block, does not change it.
    m_newObject = !item.GetBlock(BlockOutlineOld, 1) && !item.GetBlock(BlockOutline, 1) &&
                  !item.GetBlock(BlockGunArray, 1) && !item.GetBlock(BlockBundle, 1);
}

// The result is in page order and depends on the blocks present now, so it has to be asked again
// after a definition is stored. A type 10 object with squat parameters gives Squat,
// VesselParameters, Shape; type 12 without them gives DredgeModel, Shape.
std::vector<ObjectPage> ObjectSheetModel::PagesAfterDefinition() const
{
    std::vector<ObjectPage> pages;
    if (item.GetBlock(BlockOutline, 1) || item.GetBlock(BlockOutlineOld, 1)) {
        // StoreSquatParameters adds or deletes this block with the chosen method, and that is what
        // makes the page appear or vanish.
        if (item.GetBlock(BlockSquatParameters, 1))
            pages.push_back(ObjectPage::Squat);
        const std::int32_t type = ObjectType();
        if (type == 0 || type == 10)
            pages.push_back(ObjectPage::VesselParameters);
        else if (type == 12)
            pages.push_back(ObjectPage::DredgeModel);
        pages.push_back(ObjectPage::Shape);
    } else if (item.GetBlock(BlockGunArray, 1)) {
        pages = {ObjectPage::GunGeometry, ObjectPage::GunParameters, ObjectPage::GunDefinitions,
                 ObjectPage::DepthDefinitions};
    } else if (item.GetBlock(BlockBundle, 1)) {
        pages.push_back(ObjectPage::Bundle);
    }
    return pages;
}

void ObjectSheetModel::Discard()
{
    item.DeleteAllBlocks();
    ResetItemRecord(item.Record());
}

// Returns -1 without an object record. That matches no type tested by the callers, so such an
// outline gets the Shape page but neither vessel parameters nor a dredge model.
std::int32_t ObjectSheetModel::ObjectType() const
{
    const std::uint8_t* b = item.GetBlock(BlockObject, 1);
    return b ? TypeOf(b) : -1;
}

std::string ObjectSheetModel::UnitAbbreviation() const { return m_context.unitContext.GetUnitAbbreviation(false); }

// ---- Definition page ------------------------------------------------------------------

std::vector<std::pair<std::string, std::int32_t>> ObjectSheetModel::TypeList() const
{
    std::vector<std::pair<std::string, std::int32_t>> list;
    auto add = [&](std::int32_t code) { list.emplace_back(GetObjectTypeLongName(code), code); };
    // A stored object is offered only the types that use the blocks it already has, so a change of
    // type never needs other main blocks. A new object has no such tie and gets all nine types.
    if (m_newObject || item.GetBlock(BlockOutlineOld, 1) || item.GetBlock(BlockOutline, 1))
        for (std::int32_t code : {0, 10, 11, 14, 12, 15, 20})
            add(code);
    if (m_newObject || item.GetBlock(BlockGunArray, 1))
        add(2);
    if (m_newObject || item.GetBlock(BlockBundle, 1))
        add(13);
    return list;
}

std::vector<std::pair<std::string, std::int32_t>> ObjectSheetModel::SquatMethodList()
{
    std::vector<std::pair<std::string, std::int32_t>> list;
    // The number beside each name is the method as StoreSquatParameters takes it, where 0 means
    // that no squat parameters are kept.
    for (int i = 0; i <= 4; ++i)
        list.emplace_back(CSquat::GetMethodName(i), i);
    return list;
}

// The choice is locked only for a gun array without an outline, whose list has the single type 2.
bool ObjectSheetModel::TypeListEnabled() const
{
    return item.GetBlock(BlockOutlineOld, 1) || item.GetBlock(BlockOutline, 1) || !item.GetBlock(BlockGunArray, 1);
}

DefinitionFields ObjectSheetModel::LoadDefinition() const
{
    DefinitionFields f;
    const std::uint8_t* object = item.GetBlock(BlockObject, 1);
    // Shared by the outline and bundle branches. Without an object record the description and
    // height keep their initial values.
    auto takeObject = [&] {
        if (!object)
            return;
        const sObjectRecord r = sObjectRecord::Read(std::span(object, sObjectRecord::kSize));
        f.description = Utf8(r.description);
        f.height = r.heightAboveDraftReference;
    };
    // The order of the tests is old outline, newer outline, gun array, bundle; the first block
    // found decides how the rest of the item is read.
    const std::uint8_t* outline = item.GetBlock(BlockOutlineOld, 1);
    if (!outline)
        outline = item.GetBlock(BlockOutline, 1);
    if (outline) {
        // An outline without an object record is shown as type 0; StoreVesselDefinition adds the
        // missing record on the next store.
        f.type = object ? TypeOf(object) : 0;
        takeObject();
        f.name = Utf8(sOutlineHeader::Read(std::span(outline, sOutlineHeader::kSize)).name);
    } else if (const std::uint8_t* gun = item.GetBlock(BlockGunArray, 1)) {
        f.type = 2;
        const sGunArray g = sGunArray::Read(std::span(gun, sGunArray::kSize));
        f.name = Utf8(g.name);
        if (const std::uint8_t* mask = item.GetBlock(BlockGunMask, 1))
            f.gunMask = sGunMask::Read(std::span(mask, sGunMask::kSize)).mask;
        f.towingObject = sGunArray::ReadTowingObjectCopy(std::span(gun, sGunArray::kSize));
    } else if (const std::uint8_t* bundle = item.GetBlock(BlockBundle, 1)) {
        f.type = object ? TypeOf(object) : 13;
        takeObject();
        f.name = Utf8(sBundleRecord::Read(std::span(bundle, sBundleRecord::kSize)).name);
    }
    // Runs last because it needs the type. It fills in the squat method, clears the height of
    // objects that are not vessels, and sets a default name where none is stored.
    ApplyType(f);
    return f;
}

// Adapts the fields to f.type, which the caller sets first. Whatever f.name held is replaced by
// the stored name or, without one, by a numbered default for the type.
void ObjectSheetModel::ApplyType(DefinitionFields& f) const
{
    if (f.type == 0 || f.type == 10) {
        const std::uint8_t* squat = item.GetBlock(BlockSquatParameters, 1);
        // A stored method can have 100 added to it (see StoreSquatParameters); the remainder gives
        // the plain method, so 103 is shown as 3.
        f.squatMethod = squat ? SquatParameters::Read({squat, SquatParameters::kSize}).method % 100 : 0;
    } else {
        f.height = 0;
        f.squatMethod = 0;
    }
    f.name = DefaultName(f.type);
}

// An empty result means there is nothing to ask. The question concerns a stored vessel, type 0 or
// 10, that becomes something else; the texts are built from the values in the item, not from the
// page's fields.
std::string ObjectSheetModel::TypeChangeQuestion(std::int32_t to) const
{
    const std::uint8_t* object = item.GetBlock(BlockObject, 1);
    const std::int32_t from = ObjectType();
    const auto vessel = [](std::int32_t type) { return type == 0 || type == 10; };
    if (m_newObject || !object || from == to || !vessel(from) || vessel(to))
        return {};
    const sObjectRecord o = sObjectRecord::Read(std::span(object, sObjectRecord::kSize));
    const std::string unit = UnitAbbreviation();
    const auto number = [](float value) { return FormatFloatTrimZeros(value, 2); };
    const auto inUnit = [&](float value) { return number(value) + (unit.empty() ? "" : " " + unit); };
    std::string gone;
    const auto add = [&](const std::string& part) { gone += (gone.empty() ? "" : ", ") + part; };
    const auto length = [&](const char* label, float value) {
        // A zero value is not worth a warning, as nothing is lost when it is cleared.
        if (value != 0.0f)
            add(std::string(label) + " " + inUnit(value));
    };
    length("height above draft reference", o.heightAboveDraftReference);
    if (const std::uint8_t* squat = item.GetBlock(BlockSquatParameters, 1)) {
        const std::int32_t method = SquatParameters::Read({squat, SquatParameters::kSize}).method % 100;
        if (method > 0)
            add("squat model \"" + CSquat::GetMethodName(method) + "\"");
    }
    length("SD draft", o.sdDraft);
    length("SD squat", o.sdSquat);
    length("SD load", o.sdLoad);
    const std::string tide = number(m_context.unitContext.GetDefaultTideSd());
    const std::string latency = number(m_context.unitContext.GetNavLatencySeconds());
    std::string reset;
    // Compared as the text the user would read, so a difference that disappears in the formatting
    // is not reported as a change.
    if (number(o.sdTide) != tide)
        reset += "SD tide " + inUnit(o.sdTide) + " becomes " + inUnit(m_context.unitContext.GetDefaultTideSd());
    if (number(o.latency) != latency)
        reset += (reset.empty() ? "" : ", ") + std::string("the timing error ") + number(o.latency) + " s becomes " +
                 latency + " s";
    if (gone.empty() && reset.empty())
        return {};
    std::string text =
        "Changing the type from \"" + GetObjectTypeLongName(from) + "\" to \"" + GetObjectTypeLongName(to) + "\"";
    if (!gone.empty())
        text += " removes what belongs to the old type: " + gone;
    // The semicolon is needed only when a list of removed values comes before; with defaults alone
    // the sentence runs straight on from the type names.
    if (!reset.empty())
        text += std::string(gone.empty() ? "" : ";") + " sets the new type's defaults: " + reset;
    return text + ".\n\nChange the type?";
}

std::string ObjectSheetModel::DefaultName(std::int32_t type) const
{
    for (std::int32_t block : {BlockOutlineOld, BlockOutline, BlockGunArray, BlockBundle})
        if (const std::uint8_t* b = item.GetBlock(block, 1)) {
            // The four blocks begin alike: the object id and its name (sOutlineHeader).
            const std::string name =
                sOutlineHeader::ReadName(std::span(b, sOutlineHeader::kNameOffset + sOutlineHeader::kNameCapacity));
            if (!name.empty())
                return Utf8(name);
        }
    // Without a stored name the number is one more than the count of objects with this type: after
    // two of them the new one ends in 3.
    return FormatString("%s %d", GetObjectTypeShortName(type).c_str(), m_context.queries.CountObjectsWith(type) + 1);
}

// Takes at most 12 chars of the name and drops blanks left at the cut: "Survey Boat 12" is cut to
// "Survey Boat " and gives "Survey Boat CoG".
std::string ObjectSheetModel::DerivedDescription(const std::string& name)
{
    return TrimRight(name.substr(0, std::min<std::size_t>(12, name.size()))) + " CoG";
}

// Lets the description follow the name until the user has written one. When "Alpha" becomes
// "Beta", "Alpha CoG" turns into "Beta CoG", but "Main mast" stays. The caller must pass the name
// from before the change, or the old derived text would be taken for the user's own.
void ObjectSheetModel::ApplyNameRule(DefinitionFields& f, const std::string& previousName) const
{
    const bool derived = f.description.empty() || f.description == "CoG" ||
                         f.description == DerivedDescription(previousName) ||
                         f.description == DerivedDescription(f.name);
    if (derived)
        f.description = DerivedDescription(f.name);
}

// The characters refused here are also spelled out in the warning of CheckObjectName, so the two
// have to change together.
bool ObjectSheetModel::IsLegalName(const std::string& name)
{
    return !name.empty() && name.find_first_of("\\/:*?\"<>|&") == std::string::npos;
}

void ObjectSheetModel::CreateVesselBlocks()
{
    // All blocks go, whatever kind they were, so that the item ends up with one consistent set.
    item.DeleteAllBlocks();
    const std::uint8_t* version = m_context.model.items.FindBlock(kVersionRecord, 1);
    // The template's version record picks the storage form: 14 or higher in its second number
    // gives the newer outline with separate point records. A lower number, or no version record at
    // all, gives the single old block.
    if (version && VersionRecord::Read({version, VersionRecord::kSize}).second >= 14) {
        CHdrList list;
        const std::vector<std::uint8_t> header(kOutlineSize, 0);
        list.AddEntry(BlockOutline, kOutlineSize, header.data());
        const std::vector<std::uint8_t> settings = NewOutlineSettings(0);
        list.AddEntry(BlockOutlineSettings, kSettingsSize, settings.data());
        // Writing an empty point list into the new records gives the outline a valid, empty shape
        // from the start.
        list.WriteObjectShapePoints(0, {});
        for (std::int32_t id : {267, 268, 269, 270})
            for (sHdrEntry* e : list.EntriesOf(id))
                item.AddBlock(id, e->data.data(), e->Size());
    } else {
        const std::vector<std::uint8_t> old(sOutlineHeader::kOldBlockSize, 0);
        item.AddBlock(BlockOutlineOld, old.data(), static_cast<std::int32_t>(old.size()));
    }
    // One zero-filled buffer serves all the records below, so kObjectSize must not become smaller
    // than kTextSize or kTimeSize.
    const std::vector<std::uint8_t> zeros(kObjectSize, 0);
    item.AddBlock(BlockObject, zeros.data(), kObjectSize);
    item.AddBlock(BlockSteeredPoint, zeros.data(), kTextSize);
    item.AddBlock(BlockOnboardSystems, zeros.data(), kTextSize);
    item.AddBlock(BlockTimeCorrection, zeros.data(), kTimeSize);
}

// An object name: given and legal (IsLegalName); else a warning and a failure on "name".
StoreResult ObjectSheetModel::CheckObjectName(const std::string& name)
{
    // The empty name is tested first because IsLegalName refuses it too, and the message about
    // illegal characters would not fit.
    if (name.empty()) {
        Warn("Please enter a name");
        return StoreResult::Fail("name");
    }
    if (!IsLegalName(name)) {
        Warn("Illegal character specified.\nPlease don't use any of the following here:\n\\ / : * ? \" < > | &");
        return StoreResult::Fail("name");
    }
    return {};
}

// The squat parameters of a vessel (types 0 and 10) with a method: kept with the defaults a
// method needs filled in, or new; other objects and "none" lose them and the squat table.
void ObjectSheetModel::StoreSquatParameters(std::int32_t method, std::int32_t type, float heightAboveDraft,
                                            std::int32_t objectId)
{
    // The height stands in for a missing draft below, so a negative one is taken as 0.
    const float height = std::max(0.0f, heightAboveDraft);
    if (method < 1 || (type != 0 && type != 10)) {
        item.DeleteBlocksOfType(BlockSquatParameters);
        item.DeleteBlocksOfType(BlockSquatTable);
    } else if (const std::span<std::uint8_t> squat = BlockBytes(item, BlockSquatParameters); !squat.empty()) {
        EditIn<SquatParameters>(squat, [&](SquatParameters& p) {
            // The added 100 survives a change of method only if the new method uses revolutions: a
            // stored 103 with new method 4 becomes 104 if it does, else 4.
            p.method = p.method > 100 && CSquat::UsesRevolution(method) ? method + 100 : method;
            if (p.conversionFactor <= 0)
                p.conversionFactor = 0.01f;
            // Only a missing value is filled in, an entered one stays. With a height of 3, method
            // 1 gets T = 2 and method 2 gets T = 3.
            if (method == 1 && p.T <= 0)
                p.T = height * 2.0f / 3.0f;
            if (method == 2 && p.T <= 0)
                p.T = height;
            // The two are replaced only when both are zero, so a single zero beside a real
            // coefficient is kept.
            if (method == 3 && p.KvOrX1 == 0 && p.KfOrCbOrX2 == 0) {
                p.KvOrX1 = 0.0021f;
                p.KfOrCbOrX2 = 0.0006f;
            }
        });
    } else {
        // With no block yet, a complete record is built under the outline's object id, so that it
        // belongs to the same object as the other blocks.
        sSquatParameters p;
        p.objectId = objectId;
        p.T = method == 1 ? height * 2.0f / 3.0f : height;
        p.conversionFactor = 0.01f;
        p.method = method;
        if (method == 2)
            p.KfOrCbOrX2 = 0.5f;
        if (method == 3) {
            p.KvOrX1 = 0.0021f;
            p.KfOrCbOrX2 = 0.0006f;
        }
        const std::vector<std::uint8_t> out = p.Write();
        item.AddBlock(BlockSquatParameters, out.data(), static_cast<std::int32_t>(out.size()));
    }
}

// Works in a fixed order: check the fields, create missing blocks, take the spans, check their
// sizes, then write. The spans are taken only after the last block is added, and no field is
// written before each needed block has proved long enough.
StoreResult ObjectSheetModel::StoreVesselDefinition(const DefinitionFields& f)
{
    const std::int32_t type = f.type;
    if (StoreResult r = CheckObjectName(f.name); !r.ok)
        return r;
    if (f.description.empty()) {
        Warn("Please enter a name");
        return StoreResult::Fail("description");
    }
    // The name is tested as it would be stored, converted and cut to 35 bytes; two long names that
    // differ only after that point would be the same in the template.
    if (m_newObject && !m_context.queries.IsObjectNameUnique(Legacy(f.name, 35))) {
        Warn("An object with the name " + f.name +
             " already exists in this template. Please enter another name for this object");
        return StoreResult::Fail("name");
    }
    // No outline of either form means the item is not yet a vessel-like object, so the whole set
    // is created. An item that has its outline is kept, and only a missing object record is added.
    if (!item.GetBlock(BlockOutlineOld, 1) && !item.GetBlock(BlockOutline, 1))
        CreateVesselBlocks();
    else if (!item.GetBlock(BlockObject, 1)) {
        const std::vector<std::uint8_t> zeros(kObjectSize, 0);
        item.AddBlock(BlockObject, zeros.data(), kObjectSize);
    }
    std::span<std::uint8_t> outline = BlockBytes(item, BlockOutlineOld);
    if (outline.empty())
        outline = BlockBytes(item, BlockOutline);
    const std::span<std::uint8_t> settings = BlockBytes(item, BlockOutlineSettings);
    const std::span<std::uint8_t> objectBlock = BlockBytes(item, BlockObject);
    // A damaged squat block matters only if it is going to be edited; otherwise
    // StoreSquatParameters deletes it, and it must not stop the store.
    const bool keepsSquat = f.squatMethod >= 1 && (type == 0 || type == 10);
    // Outline and object record have to be there in full. The settings may be absent, as they are
    // in the old form, but not cut short.
    if (outline.size() < sOutlineHeader::kSize || IsShort(settings, OutlineSettings::kSize) ||
        objectBlock.size() < sObjectRecord::kSize ||
        (keepsSquat && IsShort(BlockBytes(item, BlockSquatParameters), SquatParameters::kSize)))
        return ShortBlock("name");
    // The id in the outline header is the one that counts; it is carried from there into the
    // settings, the object record and the squat parameters.
    std::int32_t r = 0;
    EditIn<sOutlineHeader>(outline, [&](sOutlineHeader& header) {
        header.name = Legacy(f.name, 35);
        r = header.objectId;
    });
    EditIn<OutlineSettings>(settings, [&](OutlineSettings& s) {
        s.objectId = r;
        s.slot = OutlineSettings::kShapePointsSlot;
    });
    StoreObjectRecord(objectBlock, r, type, f, m_context);

    // Comes last because it can add or delete blocks, and by now the spans taken above are no
    // longer used.
    StoreSquatParameters(f.squatMethod, type, f.height, r);
    return {};
}

// The mask and the name are checked before anything in the item is created or deleted, so a
// refusal for either leaves it as it was.
StoreResult ObjectSheetModel::StoreGunArrayDefinition(const DefinitionFields& f)
{
    if (StoreResult r = CheckObjectName(f.name); !r.ok)
        return r;
    if (f.gunMask.empty()) {
        Warn("Please enter a Gun Mask");
        return StoreResult::Fail("gunMask");
    }
    // An item that is not yet a gun array loses all its blocks first, so no outline or bundle
    // block is left to take part in the choice of pages.
    if (!item.GetBlock(BlockGunArray, 1)) {
        item.DeleteAllBlocks();
        const std::vector<std::uint8_t> zeros(sGunArray::kSize, 0);
        item.AddBlock(BlockGunArray, zeros.data(), static_cast<std::int32_t>(zeros.size()));
    }
    // Tested separately, since an existing gun array may have no mask block.
    if (!item.GetBlock(BlockGunMask, 1)) {
        const std::vector<std::uint8_t> zeros(sGunMask::kSize, 0);
        item.AddBlock(BlockGunMask, zeros.data(), static_cast<std::int32_t>(zeros.size()));
    }
    const std::span<std::uint8_t> gun = BlockBytes(item, BlockGunArray);
    const std::span<std::uint8_t> maskBlock = BlockBytes(item, BlockGunMask);
    if (gun.size() < sGunArray::kSize || maskBlock.size() < sGunMask::kSize)
        return ShortBlock("name");
    EditIn<sGunArray>(gun, [&](sGunArray& g) {
        g.towingObjectId = f.towingObject;
        g.name = Legacy(f.name, 35);
    });
    EditIn<sGunMask>(maskBlock, [&](sGunMask& m) {
        // The value is worked out from the shortened mask, not from the entered text, so the two
        // stored parts agree even when more than 8 characters were given.
        m.mask = f.gunMask.substr(0, 8);
        m.value = sGunMask::MaskValue(m.mask);
    });
    return {};
}

// Follows the same steps as a vessel, but the type written is always 13, whatever f.type says.
StoreResult ObjectSheetModel::StoreBundleDefinition(const DefinitionFields& f)
{
    if (StoreResult r = CheckObjectName(f.name); !r.ok)
        return r;
    if (f.description.empty()) {
        Warn("Please enter a name");
        return StoreResult::Fail("description");
    }
    const std::vector<std::uint8_t> zeros(kObjectSize, 0);
    if (!item.GetBlock(BlockBundle, 1)) {
        item.DeleteAllBlocks();
        sBundleRecord b;
        // The starting sizes are set in metres and converted to the document's units: radius 1 m
        // and paired node distance 2 m, which LoadBundle shows as a diameter of 2 m.
        b.radius = m_context.model.units.MetersToUnits(1.0);
        b.pairedNodeDistance = m_context.model.units.MetersToUnits(2.0);
        b.colourIndex = 11;
        subblockfields::AddRecordTo(item, BlockBundle, b);
        item.AddBlock(BlockObject, zeros.data(), kObjectSize);
    } else if (!item.GetBlock(BlockObject, 1)) {
        item.AddBlock(BlockObject, zeros.data(), kObjectSize);
    }
    const std::span<std::uint8_t> bundle = BlockBytes(item, BlockBundle);
    const std::span<std::uint8_t> objectBlock = BlockBytes(item, BlockObject);
    if (bundle.size() < sBundleRecord::kSize || objectBlock.size() < sObjectRecord::kSize)
        return ShortBlock("name");
    std::int32_t objectId = 0;
    EditIn<sBundleRecord>(bundle, [&](sBundleRecord& b) {
        b.name = Legacy(f.name, 35);
        objectId = b.objectId;
    });
    // As type 13 is no vessel, this clears the draft, squat and load accuracies and sets the
    // template's tide and timing defaults.
    StoreObjectRecord(objectBlock, objectId, 13, f, m_context);
    item.DeleteBlocksOfType(BlockSquatParameters);
    item.DeleteBlocksOfType(BlockSquatTable);
    return {};
}

// Picks the store by type. Each of the three may create the item's blocks, so it has to succeed
// before the later pages have anything to load. A type outside the three groups is refused with
// the item unchanged.
StoreResult ObjectSheetModel::StoreDefinition(const DefinitionFields& f)
{
    if (IsVesselKindType(f.type))
        return StoreVesselDefinition(f);
    if (f.type == 2)
        return StoreGunArrayDefinition(f);
    if (f.type == 13)
        return StoreBundleDefinition(f);
    Warn("Please select a valid object type");
    return StoreResult::Fail("type");
}

// ---- Vessel parameter page -----------------------------------------------------------------

VesselParameters ObjectSheetModel::LoadVesselParameters() const
{
    // Parts whose block is absent keep the initial values of the structure, so the page can be
    // shown for an incomplete item.
    VesselParameters v;
    if (const std::uint8_t* b = item.GetBlock(BlockObject, 1)) {
        const sObjectRecord o = sObjectRecord::Read(std::span(b, sObjectRecord::kSize));
        v.sdDraft = o.sdDraft;
        v.sdSquat = o.sdSquat;
        v.sdLoad = o.sdLoad;
        v.sdTide = o.sdTide;
        v.latency = o.latency;
    }
    if (const std::uint8_t* b = item.GetBlock(BlockSteeredPoint, 1))
        v.steeredPoint = Utf8(sObjectText::Read(std::span(b, sObjectText::kSize)).text);
    if (const std::uint8_t* b = item.GetBlock(BlockOnboardSystems, 1))
        v.navigationSystems = Utf8(sObjectText::Read(std::span(b, sObjectText::kSize)).text);
    if (const std::uint8_t* b = item.GetBlock(BlockTimeCorrection, 1)) {
        const sObjectTimeCorrection t = sObjectTimeCorrection::Read(std::span(b, sObjectTimeCorrection::kSize));
        v.hoursToUtc = t.hoursToUtc;
        v.secondsToMaster = t.secondsToMaster;
    }
    return v;
}

// With validate off, the values are written as they come; the test for damaged blocks applies
// either way.
StoreResult ObjectSheetModel::StoreVesselParameters(const VesselParameters& v, bool validate)
{
    if (validate) {
        // Each refusal names its field as the page labels it.
        const std::tuple<float, const char*, const char*> checks[] = {
            {v.sdDraft, "sdDraft", "SD Draft"},
            {v.sdSquat, "sdSquat", "SD Squat"},
            {v.sdLoad, "sdLoad", "SD Load"},
            {v.sdTide, "sdTide", "SD Tide"},
            {v.latency, "latency", "Relative timing error between systems"}};
        // Written as a negation so that NaN is refused along with zero and negative values; the
        // hours test below does the same. The first failing field ends the check, so the user sees
        // one message at a time.
        for (const auto& [value, field, label] : checks)
            if (!(value > 0)) {
                Warn(Zel::Controls::NamedFieldMessage(label, "Standard Deviation should be positive number"));
                return StoreResult::Fail(field);
            }
        // Clocks run at most 14 hours from UTC (UTC-12 to UTC+14).
        if (!(std::fabs(v.hoursToUtc) <= kMaxHoursToUtc)) {
            Warn(FormatString("Please enter a time correction to UTC between %d and %d hours", -kMaxHoursToUtc,
                              kMaxHoursToUtc));
            return StoreResult::Fail("hoursToUtc");
        }
    }
    // The values are the vessel's own: the template-wide defaults, which every object of a
    // kind without this page holds, stay as they are.
    const std::span<std::uint8_t> object = BlockBytes(item, BlockObject);
    const std::span<std::uint8_t> steered = BlockBytes(item, BlockSteeredPoint);
    const std::span<std::uint8_t> onboard = BlockBytes(item, BlockOnboardSystems);
    const std::span<std::uint8_t> time = BlockBytes(item, BlockTimeCorrection);
    // An absent block passes and only a shortened one refuses. All four are tested before the
    // first write, so the records are never half updated.
    if (IsShort(object, sObjectRecord::kSize) || IsShort(steered, sObjectText::kSize) ||
        IsShort(onboard, sObjectText::kSize) || IsShort(time, sObjectTimeCorrection::kSize))
        return ShortBlock("sdDraft");
    EditIn<sObjectRecord>(object, [&](sObjectRecord& o) {
        o.sdDraft = v.sdDraft;
        o.sdSquat = v.sdSquat;
        o.sdLoad = v.sdLoad;
        o.sdTide = v.sdTide;
        o.latency = v.latency;
    });
    // The page works in UTF-8 while the record holds legacy text, here at most 73 bytes;
    // LoadVesselParameters converts it back.
    EditIn<sObjectText>(steered, [&](sObjectText& t) { t.text = Legacy(v.steeredPoint, 73); });
    EditIn<sObjectText>(onboard, [&](sObjectText& t) { t.text = Legacy(v.navigationSystems, 73); });
    EditIn<sObjectTimeCorrection>(time, [&](sObjectTimeCorrection& t) {
        t.hoursToUtc = v.hoursToUtc;
        t.secondsToMaster = v.secondsToMaster;
    });
    return {};
}

// ---- Outline page --------------------------------------------------------------------------

int ObjectSheetModel::OutlineStorageForm() const
{
    // Returns 0 for the old single block, 1 for the newer form and -1 without an outline. If both
    // blocks are present the old one wins, as in LoadOutline and StoreOutline.
    if (item.GetBlock(BlockOutlineOld, 1))
        return 0;
    return item.GetBlock(BlockOutline, 1) ? 1 : -1;
}

// Returns -1 when the item has no outline; 0 is a possible id, the one a newly created outline
// starts with.
std::int32_t ObjectSheetModel::OutlineObjectId() const
{
    const std::uint8_t* b = item.GetBlock(BlockOutlineOld, 1);
    if (!b)
        b = item.GetBlock(BlockOutline, 1);
    return b ? OutlineObjectIdOf(b) : -1;
}

std::string ObjectSheetModel::OutlineObjectName() const
{
    const std::uint8_t* b = item.GetBlock(BlockOutlineOld, 1);
    if (!b)
        b = item.GetBlock(BlockOutline, 1);
    return b ? Utf8(sOutlineHeader::Read(std::span(b, sOutlineHeader::kSize)).name) : std::string();
}

CShapeList ObjectSheetModel::LoadOutline() const
{
    CShapeList shapes;
    if (const std::uint8_t* old = item.GetBlock(BlockOutlineOld, 1)) {
        // In the old form the points lie in the same block as the header, starting at
        // kOldPointsOffset, and the stored count tells how many of them are in use.
        const int count = sOutlineHeader::ReadOldPointCount(std::span(old, sOutlineHeader::kOldSize));
        shapes.FromOutlinePoints(DecodeOutlinePoints(
            std::span(old + kOldPointsOffset, static_cast<std::size_t>(count) * OutlinePoint::kSize)));
        return shapes;
    }
    const std::uint8_t* header = item.GetBlock(BlockOutline, 1);
    // Without an outline the result is an empty shape list, not an error.
    if (!header)
        return shapes;
    // In the newer form the points are spread over settings, directory and piece records. They are
    // collected in a temporary list, from which ReadObjectShapePoints puts the point bytes
    // together; the item itself is only read.
    CHdrList list;
    for (std::int32_t id : {OutlineSettings::kId, BlobDirectory::kId, BlobPiece::kId})
        for (int n = 1;; ++n) {
            const sP2Block* e = GetItemRecordBlockEntry(item.Record(), id, n);
            if (!e)
                break;
            list.AddEntry(id, e->length, e->data.get());
        }
    std::vector<std::uint8_t> points;
    list.ReadObjectShapePoints(OutlineObjectIdOf(header), points);
    shapes.FromOutlinePoints(DecodeOutlinePoints(points));
    return shapes;
}

// The limit itself is still accepted without a question: 4000 points pass in the newer form, 4001
// ask. Without an outline nothing is asked. Going on has different results: StoreOutline cuts the
// old form to its maximum but stores every point in the newer one.
bool ObjectSheetModel::AcceptPointCount(int n) const
{
    const int form = OutlineStorageForm();
    std::string text;
    if (form == 0 && n > kOldMaxPoints)
        text = FormatString(
            "Shape definition contains %d points\nMaximum number of points is %d\nDo you wish to continue?", n,
            kOldMaxPoints);
    else if (form == 1 && n > kRecommendedMaxPoints)
        text = FormatString(
            "Shape definition contains %d points\nRecommended maximum number of points is %d\nDo you wish to continue?",
            n, kRecommendedMaxPoints);
    if (text.empty())
        return true;
    return Zel::ShowMessage(text, "Tamsora", Zel::MB_YESNO | Zel::MB_ICONQUESTION) == Zel::IDYES;
}

// Returns false if there is no outline block, if a block is too short or if the user declines the
// point count; in each case the item is unchanged.
bool ObjectSheetModel::StoreOutline(const CShapeList& shapes)
{
    const int n = shapes.GetVertexCount();
    std::vector<OutlinePoint> records = shapes.ToOutlinePoints();
    if (const std::span<std::uint8_t> block = BlockBytes(item, BlockOutlineOld); !block.empty()) {
        // The whole old block is required, not just its header, because the points are written in
        // place up to the maximum.
        if (block.size() < sOutlineHeader::kOldBlockSize) {
            WarnShortBlock();
            return false;
        }
        if (!AcceptPointCount(n))
            return false;
        // The user has agreed to go on by now; points beyond the maximum are dropped from the end,
        // and the count written below is that of the shortened list.
        if (records.size() > static_cast<std::size_t>(kOldMaxPoints))
            records.resize(kOldMaxPoints);
        const std::vector<std::uint8_t> bytes = EncodeOutlinePoints(records);
        sOutlineHeader::WriteOldPoints(block, bytes);
        sOutlineHeader::WriteOldPointCount(block, static_cast<std::int32_t>(records.size()));
        return true;
    }
    const std::span<const std::uint8_t> header = BlockBytes(item, BlockOutline);
    if (header.empty())
        return false;
    const std::span<const std::uint8_t> stored = BlockBytes(item, BlockOutlineSettings);
    if (header.size() < sOutlineHeader::kSize || IsShort(stored, OutlineSettings::kSize)) {
        WarnShortBlock();
        return false;
    }
    if (!AcceptPointCount(n))
        return false;
    // The new records are built completely in a separate list before any old block is deleted, as
    // the header and settings are still read from the item.
    CHdrList list;
    list.AddEntry(BlockOutline, kOutlineSize, header.data());
    // Starts out as zeros, so an outline without a settings block gets an empty one, with object
    // id 0, instead of being refused.
    std::vector<std::uint8_t> settings(kSettingsSize, 0);
    std::copy(stored.begin(), stored.end(), settings.begin());
    list.AddEntry(BlockOutlineSettings, kSettingsSize, settings.data());
    list.WriteObjectShapePoints(OutlineSettings::Read(settings).objectId, EncodeOutlinePoints(records));
    // The old point records have to go before the new ones are added, or a shape with fewer pieces
    // would leave stale ones behind. The outline header block stays as it is.
    item.DeleteBlocksOfType(BlockOutlineSettings);
    item.DeleteBlocksOfType(BlobDirectory::kId);
    item.DeleteBlocksOfType(BlobPiece::kId);
    std::int32_t key = 0;
    if (sHdrEntry* s = list.FirstEntry(BlockOutlineSettings)) {
        item.AddBlock(BlockOutlineSettings, s->data.data(), s->Size());
        // Read from the settings after the points were written, since the directory and piece
        // records have to be labelled with the key these settings refer to.
        key = OutlineSettings::Read(s->data).blobObjectId;
    }
    // The stored points carry the item's own key for the object id.
    for (sHdrEntry* e : list.EntriesOf(BlobDirectory::kId)) {
        EditIn<BlobDirectory>(e->Bytes(), [&](BlobDirectory& d) { d.objectId = key; });
        item.AddBlock(BlobDirectory::kId, e->data.data(), e->Size());
    }
    for (sHdrEntry* e : list.EntriesOf(BlobPiece::kId)) {
        EditIn<BlobPiece>(e->Bytes(), [&](BlobPiece& p) { p.objectId = key; });
        item.AddBlock(BlobPiece::kId, e->data.data(), e->Size());
    }
    return true;
}

// ---- Bundle page ---------------------------------------------------------------------------

BundleFields ObjectSheetModel::LoadBundle() const
{
    BundleFields f;
    if (const std::uint8_t* b = item.GetBlock(BlockBundle, 1)) {
        const sBundleRecord r = sBundleRecord::Read(std::span(b, sBundleRecord::kSize));
        // The page works with the diameter while the record holds the radius: a stored 0.25 is
        // shown as 0.5, and StoreBundle halves it again.
        f.diameter = 2 * r.radius;
        f.lengthBeforeCrp = r.lengthBeforeCrp;
        f.lengthAfterCrp = r.lengthAfterCrp;
        f.pairedNodeDistance = r.pairedNodeDistance;
        f.colourIndex = r.colourIndex;
    }
    return f;
}

Zel::NumberEntry ObjectSheetModel::BundleCellValue(const std::string& text, const std::string& name)
{
    // The cell shows its value with its unit in brackets: "0.500 [m]".
    std::string number = text;
    // The bracket is cut off only if the text also ends in "]", so "0.500 [m]" leaves "0.500 ",
    // while an unfinished "0.500 [m" is passed on as typed.
    if (const std::size_t bracket = number.find('['); bracket != std::string::npos && number.back() == ']')
        number.erase(bracket);
    return Zel::ReadNumberEntry(number, Zel::NumberField{name, 0, 1e9, Zel::NumberWidth::Double});
}

StoreResult ObjectSheetModel::StoreBundle(const BundleFields& f)
{
    const std::span<std::uint8_t> b = BlockBytes(item, BlockBundle);
    // An item without a bundle block has nothing to store, and that counts as success. The block
    // is created by StoreBundleDefinition, not here.
    if (b.empty())
        return {};
    if (b.size() < sBundleRecord::kSize)
        return ShortBlock("diameter");
    EditIn<sBundleRecord>(b, [&](sBundleRecord& r) {
        r.radius = f.diameter / 2;
        r.lengthBeforeCrp = f.lengthBeforeCrp;
        r.lengthAfterCrp = f.lengthAfterCrp;
        r.pairedNodeDistance = f.pairedNodeDistance;
        r.colourIndex = f.colourIndex;
    });
    return {};
}

}  // namespace Zel::ObjectEditors
