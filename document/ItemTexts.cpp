// Display texts and tree images of items, and the texts of datums, datum
// shifts, projections, geoid and level models and height references.
#include <algorithm>
#include <cctype>
#include <span>

#include "document/DocBlockAccess.h"
#include "document/DocumentServices.h"
#include "document/DocumentStrings.h"
#include "database/codecs/GeodeticRecords.h"
#include "database/codesets/ObservationTypes.h"
#include "database/codesets/TypeCodes.h"
#include "database/items/Conversions.h"
#include "foundation/settings/FileUtils.h"
#include "foundation/text/StringFunctions.h"

using namespace docblock;

namespace {

using Zel::geo2::codecs::DatumRecord;

constexpr std::size_t kDatumSize = DatumRecord::kSize;
constexpr std::int32_t kMeridianShiftMethod = 8900;
constexpr std::int32_t kGreenwichModel = 8901;
constexpr std::int32_t kHarnMethod = 3;
constexpr std::int32_t kProjectionModelMethod = 15;
constexpr std::size_t kProjectionNameOffset = 16;
constexpr std::size_t kProjectionNameCapacity = 60;

DatumRecord DatumOf(const std::uint8_t* datum) { return DatumRecord::Read(std::span(datum, kDatumSize)); }

bool IsHarnOrMeridian(std::int32_t method) { return method == kHarnMethod || method == kMeridianShiftMethod; }

bool IsMeridianGreenwich(const DatumRecord& datum)
{
    return datum.shiftMethod == kMeridianShiftMethod && datum.shiftId == kGreenwichModel;
}

// "name (annotation)" from the part of the name before its first "(".
std::string Annotated(const std::string& name, const std::string& annotation)
{
    if (annotation.empty())
        return name;
    return docblock::TrimRight(name.substr(0, name.find('('))) + " (" + annotation + ")";
}

std::string OrUndefined(const std::string& text) { return text.empty() ? DocString(42806) : text; }

std::string Upper(std::string s)
{
    for (char& c : s)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

const std::uint8_t* DatumByKey(const CItemDataArray& items, std::int32_t key)
{
    const sP2Block* b = FindByKeys(items, 13, key, -1, -1);
    return b && Fits(b, 0, kDatumSize) ? b->Data() : nullptr;
}

} // namespace

int CTamsoraDocServices::GetSystemImageIndex(std::int32_t systemType) { return systemType + 40; }

int CTamsoraDocServices::DatumNumbersStartAtOne(std::int32_t recordKind)
{
    switch (recordKind) {
    case 13: case 15: case 71: case 188: case 200: case 206: case 246: case 247: return 1;
    default: return 0;
    }
}

std::string CTamsoraDocServices::GetDatumRecordText(const std::uint8_t* datum, int options) const
{
    if (!datum)
        return DocString(42806);
    const DatumRecord d = DatumOf(datum);
    std::string text = TrimRight(d.name);
    if ((options & 1) && IsHarnOrMeridian(d.shiftMethod))
        text = Annotated(text, Catalogue().ModelAnnotation(d.shiftId, d.shiftMethod));
    return OrUndefined(text);
}

std::string CTamsoraDocServices::GetDatumText(std::int32_t datumNumber, std::int32_t recordKind, int options) const
{
    return GetDatumRecordText(DatumByKey(items, datumNumber - DatumNumbersStartAtOne(recordKind) + 1), options);
}

std::string CTamsoraDocServices::GetDatumShiftRecordText(const std::uint8_t* shift, const std::uint8_t* first,
                                                         const std::uint8_t* second, int options) const
{
    if (!shift || !first || !second)
        return DocString(42806);
    std::string text = GetDatumRecordText(first, options & 1) + " to " + GetDatumRecordText(second, options & 1);
    if (options & 2) {
        const std::string model = Catalogue().ShiftModelAnnotation(shift);
        if (!model.empty())
            text += " <" + model + ">";
    }
    return OrUndefined(text);
}

std::string CTamsoraDocServices::GetDatumShiftText(std::int32_t a, std::int32_t b, std::int32_t recordKind,
                                                   int options) const
{
    const std::int32_t s = DatumNumbersStartAtOne(recordKind);
    const sP2Block* shift = FindByKeys(items, 206, a - s + 1, b - s + 1, -1);
    if (!shift)
        shift = FindByKeys(items, 206, b - s + 1, a - s + 1, -1);
    if (!shift)
        return DocString(42806);
    return GetDatumShiftRecordText(shift->Data(), DatumByKey(items, Word(shift, 0, -1)),
                                   DatumByKey(items, Word(shift, 1, -1)), options);
}

std::string CTamsoraDocServices::GetProjectionTypeText(std::int32_t type, std::int32_t modelCode,
                                                       std::int32_t methodCode, int options) const
{
    if (type == 0)
        return DocString(42806);
    std::string text = Catalogue().ProjectionTypeName(type);
    if (!text.empty() && (options & 1) && methodCode == kProjectionModelMethod)
        text = Annotated(text, Catalogue().ModelAnnotation(modelCode, methodCode));
    return OrUndefined(text);
}

std::string CTamsoraDocServices::GetProjectionText(int options) const
{
    const sP2Block* p = FirstOfType(items, 16);
    if (!p)
        return DocString(42806);
    std::string text = TrimRight(Text(p, kProjectionNameOffset, kProjectionNameCapacity));
    const std::int32_t method = Short(p, 78);
    if (!text.empty() && (options & 1) && method == kProjectionModelMethod)
        text = Annotated(text, Catalogue().ModelAnnotation(Short(p, 76), method));
    return OrUndefined(text);
}

std::string CTamsoraDocServices::GetGeoidModelName(std::int32_t code) const
{
    if (code < 0)
        return DocString(42721);
    return TrimRight(Catalogue().GeoidModelName(PositiveLowWord(code), false));
}

std::string CTamsoraDocServices::GetLevelModelName(std::int32_t code) const
{
    return TrimRight(Catalogue().GeoidModelName(NormalizeModelCode(code), false));
}

std::string CTamsoraDocServices::GetHeightReferenceText(std::int32_t code, std::int32_t datumNumber,
                                                        std::int32_t recordKind) const
{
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

std::string CTamsoraDocServices::GetModelFileText(std::int32_t code, std::int32_t threshold, std::int32_t modelId,
                                                  const std::string* fileName) const
{
    if (code <= threshold)
        return DocString(42697);
    std::string name = fileName ? *fileName : std::string();
    const bool found = Catalogue().GeoidModelFileIsValid(modelId, name);
    const std::string shown = ExtractFileName(name, false);
    if (shown.empty())
        return DocString(42697);
    return shown + " (" + Upper(DocString(found ? 1209 : 1208)) + ")";
}

std::string CTamsoraDocServices::GetGeoidModelFileText(std::int32_t code, const std::string* fileName) const
{
    return GetModelFileText(code, 1, PositiveLowWord(code), fileName);
}

std::string CTamsoraDocServices::GetLevelModelFileText(std::int32_t code, const std::string* fileName) const
{
    return GetModelFileText(code, 1000, NormalizeModelCode(code), fileName);
}

// The text, image and id of the node a target or MTX node refers to.
std::string CTamsoraDocServices::NodeTextOrFixed(std::int32_t nodeId, int* image, std::int32_t* id) const
{
    if (const sP2Block* v = FindByKeys(items, recVariableNode, nodeId, -1, -1)) {
        *image = HasZeroOffsets(Fits(v, 0, 44) ? v->Data() : nullptr) ? 38 : 35;
        *id = Word(v, 1, -1);
        return Text(v, 8, 20);
    }
    if (const sP2Block* f = FindByKeys(items, recFixedNode, nodeId, -1, -1)) {
        *image = 34;
        *id = Word(f, 0, -1);
        return Text(f, 4, 64);
    }
    *image = 0;
    *id = nodeId;
    return {};
}

void CTamsoraDocServices::GetItemText(const sItemData& record, std::string* textOut, int* imageOut) const
{
    std::string text;
    int image = 0;
    std::int32_t id = 0;
    const sP2Block* first = FirstBlock(record);

    auto fixed = [&](std::int32_t stringId, int img) {
        text = DocString(stringId);
        image = img;
    };

    switch (record.type) {
    case typeSurveyParent: fixed(1008, 5); break;
    case typeGeneral: fixed(1010, 169); break;
    case typeGeodeticParent: fixed(1011, 170); break;
    case typePredefined: fixed(1159, 181); break;
    case typeDatumParent: fixed(1165, 181); break;
    case typeDatum: {
        const std::uint8_t* datum = first && Fits(first, 0, kDatumSize) ? first->Data() : nullptr;
        const DatumRecord d = datum ? DatumOf(datum) : DatumRecord{};
        text = d.name;
        id = d.id;
        image = id == 1 ? 182 : 181;
        if (datum && IsHarnOrMeridian(d.shiftMethod))
            text = GetDatumRecordText(datum, IsMeridianGreenwich(d) ? 0 : 1);
        break;
    }
    case typeDatumShiftParent: fixed(1017, 183); break;
    case typeDatumShift: {
        fixed(1017, 183);
        const sP2Block* shift = FirstOfType(items, 206);
        if (!shift)
            break;
        id = Word(shift, 4, 0);
        const std::uint8_t* a = DatumByKey(items, Word(shift, 0, -1));
        const std::uint8_t* b = DatumByKey(items, Word(shift, 1, -1));
        if (a && b)
            text = "Shift " + GetDatumShiftRecordText(shift->Data(), a, b,
                                                      IsMeridianGreenwich(DatumOf(a)) && IsMeridianGreenwich(DatumOf(b)) ? 0 : 1);
        else
            text = "Shift Unknown";
        break;
    }
    case typeHeightParent: fixed(1166, 187); break;
    case typeHeightDatum: fixed(1160, 187); break;
    case typeMslModel: fixed(1161, 188); break;
    case typeDtmMode: fixed(1162, 189); break;
    case typeProjectionParent: fixed(1167, 185); break;
    case typeProjection:
    case typeLocalGrid: {
        const bool grid = record.type == typeLocalGrid;
        fixed(grid ? 1044 : 1016, grid ? 186 : 184);
        const sP2Block* p = FirstOfType(items, grid ? 236 : 16);
        if (!p)
            break;
        id = Word(p, 0, 0);
        text = Text(p, kProjectionNameOffset, kProjectionNameCapacity);
        const std::int32_t method = Short(p, 78);
        if (method == kProjectionModelMethod)
            text = GetProjectionTypeText(id, Short(p, 76), method, 2);
        break;
    }
    case typeUnitConvention: fixed(1082, 172); break;
    case typeOffsetConvention: fixed(1012, 171); break;
    case typeUTCtoGPSCorrection: fixed(1027, 58); break;
    case typeVelocityProfile: fixed(1083, 173); break;
    case typeObjectParent: fixed(42722, 2); break;
    case typeObject: {
        std::int32_t kind = -1;
        id = -1;
        if (const sP2Block* b = Block(record, recObject)) {
            text = Text(b, 4, 36);
            id = Word(b, 0, -1);
            kind = 0;
        } else if (first) {
            static constexpr std::pair<ItemBlockType, std::int32_t> kKinds[] = {
                {166, 0}, {167, 1}, {168, 2}, {169, 3}, {229, 13}};
            for (const auto& [type, k] : kKinds)
                if (first->type == type) {
                    text = Text(first, 4, 36);
                    id = Word(first, 0, -1);
                    kind = k;
                }
        }
        if (const sP2Block* p = Block(record, 197))
            kind = Word(p, 1, kind);
        image = GetObjectIconOffset(kind, id) + 17;
        break;
    }
    case typeObjectSystemParent: fixed(42794, 1); break;
    case typeObjectSystem:
    case typeSystem:
        text = record.sys.Name();
        image = GetSystemImageIndex(record.sys.SystemType());
        id = record.sys.SystemId();
        break;
    case typeObservation:
    case typeTideObservation:
        text = Text(first, 8, 20);
        image = GetObservationIconOffset(Word(first, 0, 0)) + 87;
        id = Word(first, 1, 0);
        break;
    case typeUSBLTarget:
    case typeMTXNode: {
        std::int32_t nodeId = 0;
        if (record.type == typeMTXNode)
            nodeId = Word(first, 1, 0);
        else if (Block(record, 260))
            nodeId = Word(first, 3, 0);
        else if (Block(record, 128))
            nodeId = Word(first, 2, 0);
        text = NodeTextOrFixed(nodeId, &image, &id);
        break;
    }
    case typeSSSChannel:
        text = FormatString(DocString(3029).c_str(), Word(first, 2, 0));
        image = 135;
        id = Word(first, 0, 0);
        break;
    case typeSBPChannel: {
        text = FormatString(DocString(3029).c_str(), Word(first, 2, 0) + 1);
        const std::string name = Text(first, 12, 64);
        if (!name.empty())
            text = text + " [" + name + "]";
        image = 135;
        id = Word(first, 0, 0);
        break;
    }
    case typeObjectNodeParent: fixed(1014, 3); break;
    case typeVariableNode:
        text = Text(first, 8, 20);
        image = HasZeroOffsets(Fits(first, 0, 44) ? first->Data() : nullptr) ? 38 : 35;
        id = Word(first, 1, 0);
        break;
    case typeObjectLinkParent: fixed(1029, 7); break;
    case typeObjectLink: {
        fixed(1029, 31);
        const sP2Block* link = Block(record, 230);
        if (!link)
            break;
        const std::uint32_t a = static_cast<std::uint32_t>(Word(link, 0, 0));
        const std::uint32_t b = static_cast<std::uint32_t>(Word(link, 1, 0));
        id = static_cast<std::int32_t>(((b & 0xFFFFu) << 16) | (a & 0xFFFFu));
        const sP2Block* na = FindByKeys(items, recVariableNode, Word(link, 0, -1), -1, -1);
        const sP2Block* nb = FindByKeys(items, recVariableNode, Word(link, 1, -1), -1, -1);
        if (na && nb)
            text = "Link " + TrimRight(Text(na, 8, 20)) + " to " + TrimRight(Text(nb, 8, 20));
        else
            text = "Link Unknown";
        break;
    }
    case typeSystemParent: fixed(1096, 1); break;
    case typeDCS:
        text = Text(first, 8, 64);
        image = 36;
        id = Word(first, 1, 0);
        break;
    case typeFixedNodeParent: fixed(1013, 3); break;
    case typeFixedNode:
        text = Text(first, 4, 64);
        image = 34;
        id = Word(first, 0, 0);
        break;
    case typeAttNode:
        if (first && (first->type == 244 || first->type == 245)) {
            text = Text(first, 20, 16);
            id = Word(first, 4, 0);
        }
        image = 39;
        break;
    default: break;
    }

    text = TrimRight(text);
    if (text.empty())
        text = DocString(42806);
    if (treeIds > 0 && id > 0)
        text = FormatString("%s (%d)", text.c_str(), id);
    if (textOut)
        *textOut = text;
    if (imageOut)
        *imageOut = image;
}
