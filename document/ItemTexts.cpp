// Display texts and tree images of items, and the texts of datums, datum
// shifts, projections, geoid and level models and height references.
#include <algorithm>
#include <cctype>
#include <optional>
#include <span>
#include <utility>

#include "document/SubBlockFields.h"
#include "document/BlockRecords.h"
#include "document/ItemTexts.h"
#include "document/DocumentStrings.h"
#include "database/codecs/GeodeticRecords.h"
#include "database/codecs/HeaderRecords.h"
#include "database/codecs/MultiTransducerRecords.h"
#include "database/codecs/ObjectRecords.h"
#include "database/codecs/ObservationRecords.h"
#include "database/codecs/ReferenceStationRecords.h"
#include "database/codecs/SideScanRecords.h"
#include "database/codecs/SubBottomRecords.h"
#include "database/codecs/UsblRecords.h"
#include "database/codesets/ObservationTypes.h"
#include "database/codesets/TypeCodes.h"
#include "database/codesets/Conversions.h"
#include "foundation/settings/FileUtils.h"
#include "foundation/text/StringFunctions.h"
#include "platform/DataFileProblems.h"
#include "survey/tides/TideStationRecords.h"

using namespace subblockfields;

namespace {

namespace Codecs = Zel::Codecs;
using Zel::geo2::codecs::DatumRecord;
using Zel::geo2::codecs::DatumShiftRecord;
using Zel::geo2::codecs::FixedNodeRecord;
using Zel::geo2::codecs::LocalGridHeader;
using Zel::geo2::codecs::ProjectionHeader;

// DatumOf builds its span from a bare pointer and this size, so any datum pointer handed to it
// needs this many readable bytes. DatumByKey and the typeDatum case of GetItemText test that with
// Fits before they give a pointer out.
constexpr std::size_t kDatumSize = DatumRecord::kSize;
constexpr std::int32_t kMeridianShiftMethod = 8900;
constexpr std::int32_t kGreenwichModel = 8901;
constexpr std::int32_t kHarnMethod = 3;
constexpr std::int32_t kProjectionModelMethod = 15;

// Checks neither null nor length; both must be settled before the call.
DatumRecord DatumOf(const std::uint8_t* datum) { return DatumRecord::Read(std::span(datum, kDatumSize)); }

// For these two shift methods the datum's shiftId is looked up in the catalogue as a model, whose
// annotation can follow the datum's name.
bool IsHarnOrMeridian(std::int32_t method) { return method == kHarnMethod || method == kMeridianShiftMethod; }

bool IsMeridianGreenwich(const DatumRecord& datum)
{
    return datum.shiftMethod == kMeridianShiftMethod && datum.shiftId == kGreenwichModel;
}

// "name (annotation)" from the part of the name before its first "(".
std::string Annotated(const std::string& name, const std::string& annotation)
{
    // With the annotation "B", "Name (A)" becomes "Name (B)": the old bracket is cut off and the
    // blank before it trimmed. A name without a bracket is kept whole, because find then returns
    // npos and substr takes everything.
    if (annotation.empty())
        return name;
    return subblockfields::TrimRight(name.substr(0, name.find('('))) + " (" + annotation + ")";
}

std::string OrUndefined(const std::string& text) { return text.empty() ? DocString(42806) : text; }

std::string Upper(std::string s)
{
    // Goes byte by byte, so it suits single-byte letters; a multi-byte UTF-8 character is not
    // mapped as one letter. The cast to unsigned char is needed because toupper is undefined for
    // negative values other than EOF.
    for (char& c : s)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// Null both for a missing datum and for a block too short to hold a full record, so a non-null
// result can go straight to DatumOf. The pointer leads into the item's own block and does not
// outlive it.
const std::uint8_t* DatumByKey(const CItemDataArray& items, std::int32_t key)
{
    const sP2Block* b = FindByKeys(items, recDatum, key, -1, -1);
    return b && Fits(b, 0, kDatumSize) ? b->Data() : nullptr;
}

// The datum keys of a shift record: -1 (any datum) for a short record.
std::pair<std::int32_t, std::int32_t> ShiftDatums(const sP2Block* shift)
{
    const auto r = RecordOf<DatumShiftRecord>(shift);
    return r ? std::pair{r->source, r->target} : std::pair{-1, -1};
}

// The name, id and grid option and method of a projection (16) or local grid
// (236) record; the local grid's reserved halves stand where record 16 keeps
// its grid option and method.
struct GridText {
    std::string name;
    std::int32_t type = 0;
    std::int32_t option = 0, method = 0;
};
// An empty optional means that there is no block at all. A block too short to read gives a
// GridText with an empty name and zeros instead, so callers can tell a missing projection from an
// unreadable one.
std::optional<GridText> GridTextOf(const sP2Block* b)
{
    if (!b)
        return std::nullopt;
    if (b->type == Zel::geo2::codecs::blockLocalGrid) {
        const auto g = RecordOf<LocalGridHeader>(b);
        return g ? std::optional(GridText{g->name, g->kind, g->reservedOption, g->reservedMethod}) : GridText{};
    }
    const auto p = RecordOf<ProjectionHeader>(b);
    return p ? std::optional(GridText{p->name, p->type, p->gridOption, p->gridMethod}) : GridText{};
}

struct NamedId {
    std::string name;
    std::int32_t id = 0;
};

// The name and object id at the head of an object's first record: the object
// (267) or its older forms (166, and 167 and 169 laid out as 166), a gun array
// (168) or a bundle (229).
std::optional<NamedId> ObjectHead(const sP2Block* b)
{
    // The id is passed separately because the record types keep it under different fields: a gun
    // array supplies its towingObjectId, the others their objectId.
    auto named = [](const auto& r, std::int32_t id) { return std::optional(NamedId{AnsiToUtf8(r.name), id}); };
    switch (b->type) {
    case 166:
    case 167:
    case 169:
    case 267:
        if (const auto h = RecordOf<Codecs::OutlineHeader>(b))
            return named(*h, h->objectId);
        break;
    case 168:
        if (const auto g = RecordOf<Codecs::GunArray>(b))
            return named(*g, g->towingObjectId);
        break;
    case 229:
        if (const auto r = RecordOf<Codecs::BundleRecord>(b))
            return named(*r, r->objectId);
        break;
    default: break;
    }
    return std::nullopt;
}

// The keeper of a whole station record (244 or 245); null otherwise.
Zel::Tides::KeeperPtr WholeStationKeeper(const sP2Block* b)
{
    using namespace Zel::Tides;
    // The type is tested first because the size chosen below knows just these two kinds; anything
    // that is not the first would be measured as the second.
    if (!b || (b->type != kSimplifiedAttBlock && b->type != kFullHarmonicsBlock))
        return nullptr;
    const std::size_t size = b->type == kSimplifiedAttBlock ? kSimplifiedAttRecordSize : kFullHarmonicsRecordSize;
    // A truncated station record gives null here, so a keeper is not made over part of a record.
    return Fits(b, 0, size) ? MakeTideStationKeeperForKind(b->type, b->Bytes()) : nullptr;
}

// The name and node id of a variable node record (201).
std::optional<NamedId> NodeNameAndId(const sP2Block* b)
{
    const auto n = RecordOf<Codecs::VariableNode>(b);
    return n ? std::optional(NamedId{AnsiToUtf8(n->name), n->nodeId}) : std::nullopt;
}

}  // namespace

// System images follow one another from 40 in the order of the system types: type 3 has image 43.
int ItemTexts::GetSystemImageIndex(std::int32_t systemType) { return systemType + 40; }

// Returns the number that stands for the first datum in records of this kind, 1 or 0, as a value
// to calculate with. Callers form the datum key as number - start + 1, so number 1 in kind 13 and
// number 0 in an unlisted kind both lead to key 1. A kind missing from the list shifts its datum
// texts by one datum.
int ItemTexts::DatumNumbersStartAtOne(std::int32_t recordKind)
{
    switch (recordKind) {
    case 13:
    case 15:
    case 71:
    case 188:
    case 200:
    case 206:
    case 246:
    case 247: return 1;
    default: return 0;
    }
}

// Bit 1 of the options adds the model annotation, and only for the two methods of
// IsHarnOrMeridian. Null gives string 42806, so lookups that may fail can be passed in directly; a
// non-null pointer must cover kDatumSize bytes.
std::string ItemTexts::GetDatumRecordText(const std::uint8_t* datum, int options) const
{
    if (!datum)
        return DocString(42806);
    const DatumRecord d = DatumOf(datum);
    std::string text = TrimRight(d.name);
    if ((options & 1) && IsHarnOrMeridian(d.shiftMethod))
        text = Annotated(text, Catalogue().ModelAnnotation(d.shiftId, d.shiftMethod));
    return OrUndefined(text);
}

std::string ItemTexts::GetDatumText(std::int32_t datumNumber, std::int32_t recordKind, int options) const
{
    // Number 3 gives key 3 - 1 + 1 = 3 for kind 15, but 3 - 0 + 1 = 4 for a kind that counts from
    // 0. A key without a datum comes back as null and ends as string 42806.
    return GetDatumRecordText(DatumByKey(items, datumNumber - DatumNumbersStartAtOne(recordKind) + 1), options);
}

std::string ItemTexts::GetDatumShiftRecordText(const std::uint8_t* shift, const std::uint8_t* first,
                                               const std::uint8_t* second, int options) const
{
    if (!shift || !first || !second)
        return DocString(42806);
    // Only bit 1 is passed on to the datum names; bit 2 concerns the shift itself and adds its
    // model in angle brackets, if the catalogue has a text for it.
    std::string text = GetDatumRecordText(first, options & 1) + " to " + GetDatumRecordText(second, options & 1);
    if (options & 2) {
        const std::string model = Catalogue().ShiftModelAnnotation(shift);
        if (!model.empty())
            text += " <" + model + ">";
    }
    return OrUndefined(text);
}

std::string ItemTexts::GetDatumShiftText(std::int32_t a, std::int32_t b, std::int32_t recordKind, int options) const
{
    const std::int32_t s = DatumNumbersStartAtOne(recordKind);
    // The shift is searched in the direction asked for first and then in reverse, so a shift
    // stored one way serves both.
    const sP2Block* shift = FindByKeys(items, recDatumShift, a - s + 1, b - s + 1, -1);
    if (!shift)
        shift = FindByKeys(items, recDatumShift, b - s + 1, a - s + 1, -1);
    if (!shift)
        return DocString(42806);
    // The names are taken from the record found, not from a and b. If a shift from 1 to 2 is asked
    // for and only 2 to 1 is stored, the text reads "2 to 1", which is the direction the record's
    // data describes.
    const auto [source, target] = ShiftDatums(shift);
    return GetDatumShiftRecordText(shift->Data(), DatumByKey(items, source), DatumByKey(items, target), options);
}

std::string ItemTexts::GetProjectionTypeText(std::int32_t type, std::int32_t modelCode, std::int32_t methodCode,
                                             int options) const
{
    // Type 0 means no projection and is answered without asking the catalogue.
    if (type == 0)
        return DocString(42806);
    std::string text = Catalogue().ProjectionTypeName(type);
    // The annotation needs three things together: a name to attach it to, bit 1 of the options,
    // and method 15, for which modelCode names a model.
    if (!text.empty() && (options & 1) && methodCode == kProjectionModelMethod)
        text = Annotated(text, Catalogue().ModelAnnotation(modelCode, methodCode));
    return OrUndefined(text);
}

std::string ItemTexts::GetProjectionText(int options) const
{
    // Describes the first projection in the item array. No projection, or one with a blank name,
    // gives string 42806.
    const auto p = GridTextOf(FirstOfType(items, recProjection));
    if (!p)
        return DocString(42806);
    std::string text = TrimRight(p->name);
    if (!text.empty() && (options & 1) && p->method == kProjectionModelMethod)
        text = Annotated(text, Catalogue().ModelAnnotation(p->option, p->method));
    return OrUndefined(text);
}

std::string ItemTexts::GetGeoidModelName(std::int32_t code) const
{
    // Negative codes have a text of their own and must be caught before PositiveLowWord is applied
    // to the code.
    if (code < 0)
        return DocString(42721);
    return TrimRight(Catalogue().GeoidModelName(PositiveLowWord(code), false));
}

std::string ItemTexts::GetLevelModelName(std::int32_t code) const
{
    // Unlike GetGeoidModelName, this has no separate text for negative codes; every code goes
    // through NormalizeModelCode to the catalogue.
    return TrimRight(Catalogue().GeoidModelName(NormalizeModelCode(code), false));
}

std::string ItemTexts::GetHeightReferenceText(std::int32_t code, std::int32_t datumNumber,
                                              std::int32_t recordKind) const
{
    // The sign of the code selects the source of the text: zero takes the numbered datum, a
    // positive code the geoid model in its low 16 bits, a negative code a datum whose number is
    // counted downwards. With s = 1, number 3 under code 0 gives key 3 - 1 + 1 = 3, while number
    // -3 under a negative code gives key 2 - 1 + 3 = 4.
    const std::int32_t s = DatumNumbersStartAtOne(recordKind);
    std::string text;
    if (code < 0)
        text = GetDatumRecordText(DatumByKey(items, 2 - s - datumNumber), 1);
    else if (code > 0)
        text = Catalogue().GeoidModelName(code & 0xFFFF, false);
    else
        text = GetDatumRecordText(DatumByKey(items, datumNumber - s + 1), 1);
    return TrimRight(text);
}

std::string ItemTexts::GetModelFileText(std::int32_t code, std::int32_t threshold, std::int32_t modelId,
                                        const std::string* fileName) const
{
    // The code only decides whether a file is expected, and the threshold itself still counts as
    // none; the catalogue is asked with modelId.
    if (code <= threshold)
        return DocString(42697);
    // The file check works on this local copy, so the caller's string keeps its value. The name
    // shown is extracted after the check, and if it is empty the answer is "N/A" whatever the
    // check returned.
    std::string name = fileName ? *fileName : std::string();
    const bool found = Catalogue().GeoidModelFileIsValid(modelId, name);
    const std::string shown = ExtractFileName(name, false);
    if (shown.empty())
        return DocString(42697);
    // A file found but said to be damaged when its model was opened.
    if (found && Zel::DataFileProblemWasSaid(name))
        return shown + " (DAMAGED)";
    // String 1209 is the word for a file that was found, 1208 for one that was not.
    return shown + " (" + Upper(DocString(found ? 1209 : 1208)) + ")";
}

std::string ItemTexts::GetGeoidModelFileText(std::int32_t code, const std::string* fileName) const
{
    // With threshold 1, code 1 still gives "N/A" and code 2 is the first to be looked up.
    return GetModelFileText(code, 1, PositiveLowWord(code), fileName);
}

std::string ItemTexts::GetLevelModelFileText(std::int32_t code, const std::string* fileName) const
{
    // Level model codes count as having a file only from 1001 upwards.
    return GetModelFileText(code, 1000, NormalizeModelCode(code), fileName);
}

// The text, image and id of the node a target or MTX node refers to.
std::string ItemTexts::NodeTextOrFixed(std::int32_t nodeId, int* image, std::int32_t* id) const
{
    // Variable nodes are searched before fixed ones, so a variable node wins if both have the same
    // id. Image and id are written on every path and must not be null. Image 38 marks a variable
    // node with zero offsets, 35 one with other offsets.
    if (const sP2Block* v = FindByKeys(items, recVariableNode, nodeId, -1, -1)) {
        *image = HasZeroOffsets(v->Bytes()) ? 38 : 35;
        const auto node = NodeNameAndId(v);
        *id = node ? node->id : -1;
        return node ? node->name : std::string();
    }
    if (const sP2Block* f = FindByKeys(items, recFixedNode, nodeId, -1, -1)) {
        *image = 34;
        // A node that is found but whose record is too short keeps its image, with an empty name
        // and id -1; GetItemText then shows string 42806 without a number.
        const auto fixed = RecordOf<FixedNodeRecord>(f);
        *id = fixed ? fixed->id : -1;
        return fixed ? fixed->name : std::string();
    }
    *image = 0;
    *id = nodeId;
    // For a node found in neither list the id asked for is kept, so the tree can still show which
    // node the item refers to.
    return {};
}

namespace {

// Items shown with a fixed text of the document's string table and a fixed image.
struct FixedItemText {
    std::int32_t itemType;
    std::int32_t stringId;
    int image;
};

// These types have no case in GetItemText's switch. The switch runs after this table, so a type
// entered in both would have its text and image replaced there.
constexpr FixedItemText kFixedItemTexts[] = {
    {typeSurveyParent, 1008, 5},       {typeGeneral, 1010, 169},           {typeGeodeticParent, 1011, 170},
    {typePredefined, 1159, 181},       {typeDatumParent, 1165, 181},       {typeDatumShiftParent, 1017, 183},
    {typeHeightParent, 1166, 187},     {typeHeightDatum, 1160, 187},       {typeMslModel, 1161, 188},
    {typeDtmMode, 1162, 189},          {typeProjectionParent, 1167, 185},  {typeUnitConvention, 1082, 172},
    {typeOffsetConvention, 1012, 171}, {typeUTCtoGPSCorrection, 1027, 58}, {typeVelocityProfile, 1083, 173},
    {typeObjectParent, 42722, 2},      {typeObjectSystemParent, 42794, 1}, {typeObjectNodeParent, 1014, 3},
    {typeObjectLinkParent, 1029, 7},   {typeSystemParent, 1096, 1},        {typeFixedNodeParent, 1013, 3},
};

// The node a USBL target or a transducer node item stands for; 0 when its record is missing.
std::int32_t TargetNodeOf(const sItemData& record, const sP2Block* first)
{
    using Codecs::TransducerNodeRecord;
    // Only the node field is read, so the block has to reach just to the end of that field, not to
    // the end of the record.
    if (record.type == typeMTXNode)
        return Fits(first, 0, TransducerNodeRecord::kNodeEnd) ? TransducerNodeRecord::ReadNode(first->Bytes()) : 0;
    // The newer target record takes precedence. If it is present but too short the result is 0,
    // and the old form is not tried.
    if (const sP2Block* t = Block(record, Codecs::UsblTargetRecord::kId)) {
        const auto r = RecordOf<Codecs::UsblTargetRecord>(t);
        return r ? r->node : 0;
    }
    if (const sP2Block* old = Block(record, Codecs::UsblTargetOldRecord::kId)) {
        const auto r = RecordOf<Codecs::UsblTargetOldRecord>(old);
        return r ? r->node : 0;
    }
    return 0;
}

// An object item's name, id and image: from its object record, or from the first record of a
// kind that names an object; the object type of the type record picks the image.
std::string ObjectItemText(const sItemData& record, const sP2Block* first, std::int32_t* id, int* image)
{
    std::string text;
    // The kind starts at -1 for "no record recognised", is set by the record that names the
    // object, and may finally be replaced by the type record. The order of these steps matters,
    // since the last one to set it picks the image.
    std::int32_t kind = -1;
    *id = -1;
    if (const sP2Block* b = Block(record, recObject)) {
        const auto head = ObjectHead(b);
        text = head ? head->name : std::string();
        *id = head ? head->id : -1;
        kind = 0;
    } else if (first) {
        // Used only when the item has no recObject block: the type of its first block then stands
        // for the kind of object, for example 168 for kind 2.
        static constexpr std::pair<ItemBlockType, std::int32_t> kKinds[] = {
            {166, 0}, {167, 1}, {168, 2}, {169, 3}, {229, 13}};
        for (const auto& [type, k] : kKinds)
            if (first->type == type) {
                const auto head = ObjectHead(first);
                text = head ? head->name : std::string();
                *id = head ? head->id : -1;
                kind = k;
            }
    }
    // A stored object type overrides the kind derived above. Only the first 8 bytes are required,
    // so a type record cut off after them still counts.
    if (const sP2Block* p = Block(record, Codecs::ObjectRecord::kId); p && Fits(p, 0, 8))
        kind = Codecs::ObjectRecord::ReadType(p->Bytes());
    *image = GetObjectIconOffset(kind, *id) + 17;
    return text;
}

}  // namespace

std::string ItemTexts::DatumShiftItemText(std::int32_t* id) const
{
    // Takes the first datum shift of the item array, so the caller passes no record. Without one
    // the id is left as it was, which is 0 in GetItemText.
    const sP2Block* shift = FirstOfType(items, recDatumShift);
    if (!shift)
        return DocString(1017);
    const auto r = RecordOf<DatumShiftRecord>(shift);
    *id = r ? r->option : 0;
    const auto [source, target] = ShiftDatums(shift);
    const std::uint8_t* a = DatumByKey(items, source);
    const std::uint8_t* b = DatumByKey(items, target);
    // Both pointers must be tested before the meridian check, because DatumOf reads through them.
    if (!a || !b)
        return "Shift Unknown";
    // With the model the catalogue names, as a published transformation's EPSG name.
    const int meridian = IsMeridianGreenwich(DatumOf(a)) && IsMeridianGreenwich(DatumOf(b)) ? 0 : 1;
    // The options are put together from two bits. Bit 1 is dropped when both datums are on the
    // Greenwich meridian, and bit 2 is set only if the shift record could be read in full. A
    // readable shift between other datums thus gets 1 | 2 = 3, and one between two Greenwich
    // datums gets 2.
    return "Shift " + GetDatumShiftRecordText(shift->Data(), a, b, meridian | (r ? 2 : 0));
}

// Text, image and id are gathered in locals: first from the fixed table, then from the switch on
// the item type, and last through a common ending that trims the text, replaces an empty one and
// may add the id. A case therefore only has to leave its raw values; an empty text or an id of 0
// is a valid way to say that nothing is known.
void ItemTexts::GetItemText(const sItemData& record, std::string* textOut, int* imageOut) const
{
    std::string text;
    int image = 0;
    std::int32_t id = 0;
    const sP2Block* first = FirstBlock(record);

    auto fixed = [&](std::int32_t stringId, int img) {
        text = DocString(stringId);
        image = img;
    };

    for (const FixedItemText& f : kFixedItemTexts)
        if (f.itemType == record.type)
            fixed(f.stringId, f.image);

    switch (record.type) {
    case typeDatum: {
        // A missing or short first block leaves the default DatumRecord in use, and the null
        // pointer keeps the annotation step below from reading it.
        const std::uint8_t* datum = first && Fits(first, 0, kDatumSize) ? first->Data() : nullptr;
        const DatumRecord d = datum ? DatumOf(datum) : DatumRecord{};
        text = d.name;
        id = d.id;
        // The datum with id 1 has an image of its own.
        image = id == 1 ? 182 : 181;
        // A Greenwich datum is shown by its plain name, while other meridian datums and HARN
        // datums get their model annotation.
        if (datum && IsHarnOrMeridian(d.shiftMethod))
            text = GetDatumRecordText(datum, IsMeridianGreenwich(d) ? 0 : 1);
        break;
    }
    case typeDatumShift:
        image = 183;
        text = DatumShiftItemText(&id);
        break;
    case typeProjection:
    case typeLocalGrid: {
        const bool grid = record.type == typeLocalGrid;
        // Sets the image and a default text that stays only if the array holds no such record. A
        // record that is too short replaces the text with an empty one, which ends as string
        // 42806.
        fixed(grid ? 1044 : 1016, grid ? 186 : 184);
        const auto p = GridTextOf(FirstOfType(items, grid ? 236 : 16));
        if (!p)
            break;
        id = p->type;
        text = p->name;
        // For method 15 the name of the projection type replaces the record's own name. Options 2
        // leaves bit 1 clear, so no model annotation is added.
        if (p->method == kProjectionModelMethod)
            text = GetProjectionTypeText(id, p->option, p->method, 2);
        break;
    }
    case typeObject: text = ObjectItemText(record, first, &id, &image); break;
    case typeObjectSystem:
    case typeSystem:
        text = record.sys.Name();
        image = GetSystemImageIndex(record.sys.SystemType());
        id = record.sys.SystemId();
        break;
    case typeObservation:
    case typeTideObservation: {
        const auto o = RecordOf<Codecs::ObservationDefinitionRecord>(first);
        text = o ? AnsiToUtf8(o->name) : std::string();
        // Without a readable record the icon of type 0 is used.
        image = GetObservationIconOffset(o ? o->type : 0) + 87;
        id = o ? o->id : 0;
        break;
    }
    case typeUSBLTarget:
    case typeMTXNode: text = NodeTextOrFixed(TargetNodeOf(record, first), &image, &id); break;
    case typeSSSChannel: {
        const auto c = RecordOf<Codecs::SideScanChannelRecord>(first);
        // The side scan index is shown as stored, whereas the sub-bottom case below adds 1: a
        // stored 0 reads as 0 here and as 1 there.
        text = FormatString(DocString(3029).c_str(), c ? c->index : 0);
        image = 135;
        id = c ? c->node : 0;
        break;
    }
    case typeSBPChannel: {
        const auto c = RecordOf<Codecs::ProfilerChannelRecord>(first);
        text = FormatString(DocString(3029).c_str(), (c ? c->index : 0) + 1);
        const std::string name = c ? AnsiToUtf8(c->slot) : std::string();
        if (!name.empty())
            text = text + " [" + name + "]";
        image = 135;
        id = c ? c->nodeId : 0;
        break;
    }
    case typeVariableNode: {
        const auto node = NodeNameAndId(first);
        text = node ? node->name : std::string();
        image = HasZeroOffsets(first ? first->Bytes() : std::span<const std::uint8_t>()) ? 38 : 35;
        id = node ? node->id : 0;
        break;
    }
    case typeObjectLink: {
        fixed(1029, 31);
        // A link item without its record keeps the fixed text and id 0. "Link Unknown" is for a
        // record whose end nodes cannot both be named.
        const sP2Block* link = Block(record, Codecs::NodeLinkRecord::kId);
        if (!link)
            break;
        const auto r = RecordOf<Codecs::NodeLinkRecord>(link);
        const std::uint32_t a = r ? static_cast<std::uint32_t>(r->node1) : 0;
        const std::uint32_t b = r ? static_cast<std::uint32_t>(r->node2) : 0;
        // Packs both node ids into one number, node2 in the high and node1 in the low 16 bits:
        // nodes 5 and 7 give 7 * 65536 + 5 = 458757. From node2 = 32768 on the result is negative,
        // and the id is then not shown.
        id = static_cast<std::int32_t>(((b & 0xFFFFu) << 16) | (a & 0xFFFFu));
        const auto na = NodeNameAndId(FindByKeys(items, recVariableNode, r ? r->node1 : -1, -1, -1));
        const auto nb = NodeNameAndId(FindByKeys(items, recVariableNode, r ? r->node2 : -1, -1, -1));
        if (na && nb)
            text = "Link " + TrimRight(na->name) + " to " + TrimRight(nb->name);
        else
            text = "Link Unknown";
        break;
    }
    case typeDCS: {
        const auto station = RecordOf<Codecs::ReferenceStationRecord>(first);
        text = station ? AnsiToUtf8(station->name) : std::string();
        image = 36;
        id = station ? station->stationId : 0;
        break;
    }
    case typeFixedNode: {
        // This local hides the lambda of the same name, so the lambda cannot be called within this
        // case.
        const auto fixed = RecordOf<FixedNodeRecord>(first);
        text = fixed ? fixed->name : std::string();
        image = 34;
        id = fixed ? fixed->id : 0;
        break;
    }
    case typeAttNode:
        // If no keeper can be made, the text stays empty and the id 0; the image is set either
        // way.
        if (const auto station = WholeStationKeeper(first)) {
            text = station->GetName();
            id = station->GetStationRecordId();
        }
        image = 39;
        break;
    default: break;
    }

    // Trimming has to come before the test for empty, so that a name made up only of blanks is
    // also shown as string 42806.
    text = TrimRight(text);
    if (text.empty())
        text = DocString(42806);
    // Ids of 0 and below are left out even when the setting is on. With it, the text "Mast" and id
    // 12 give "Mast (12)".
    if (settings.tree.ids > 0 && id > 0)
        text = FormatString("%s (%d)", text.c_str(), id);
    if (textOut)
        *textOut = text;
    if (imageOut)
        *imageOut = image;
}
