// The entries of the editors' drop-down lists and name lists, filled from the
// template in memory and the geodetic catalogues.
#include <algorithm>
#include <optional>
#include <set>

#include "document/SubBlockFields.h"
#include "document/BlockRecords.h"
#include "document/ComboSources.h"
#include "document/GeodeticCatalogueTexts.h"
#include "document/DocumentStrings.h"
#include "database/codesets/HeaderRecordIds.h"
#include "database/codecs/GeodeticRecords.h"
#include "database/codecs/HeaderRecords.h"
#include "database/codecs/ObjectRecords.h"
#include "database/codecs/ObservationRecords.h"
#include "database/codesets/ObservationTypes.h"
#include "database/codesets/TypeCodes.h"
#include "database/codesets/HeaderRecordSizes.h"

using namespace subblockfields;

namespace {

std::string ItemText(const ItemTexts& doc, const sItemData& item)
{
    std::string text;
    doc.GetItemText(item, &text, nullptr);
    return text;
}

namespace Codecs = Zel::Codecs;
namespace geo = Zel::geo2::codecs;

// Empty unless the item holds a whole variable node record, so callers test the result before they
// use its ids.
std::optional<Codecs::VariableNode> VariableNodeOf(const sItemData& item)
{
    return RecordOf<Codecs::VariableNode>(Block(item, recVariableNode));
}

// The id of a fixed node item; -1 without a whole record.
std::int32_t FixedNodeId(const sItemData& item)
{
    const auto r = RecordOf<geo::FixedNodeRecord>(Block(item, recFixedNode));
    return r ? r->id : -1;
}

}  // namespace

// ---- Items of the template ---------------------------------------------------------

ComboList ComboSources::FillObjectCombo(bool withFixedLocation, std::int32_t excludedObjectId) const
{
    ComboList list;
    // The fixed location comes first and carries 0 in place of an object id.
    if (withFixedLocation)
        list.push_back({DocString(1094), 0});
    for (const sItemData& item : items) {
        if (item.type != typeObject)
            continue;
        // An object item without a block keeps -1 and is still listed, unless the caller excludes
        // -1.
        std::int32_t id = -1;
        if (const sP2Block* b = FirstBlock(item))
            GetRecordKeys(b->type, b->Bytes(), &id, nullptr, nullptr);
        if (id != excludedObjectId)
            list.push_back({ItemText(*this, item), id});
    }
    return list;
}

NameList ComboSources::CollectObjectNames(bool withFixedLocation, std::int32_t excludedObjectId) const
{
    return FillObjectCombo(withFixedLocation, excludedObjectId);
}

// Lists the variable nodes whose owner is exactly objectId. An id of 0 or below adds the fixed
// nodes, so 0 gives the variable nodes with owner 0 together with all fixed nodes.
ComboList ComboSources::FillNodeCombo(std::int32_t objectId, bool skipOrigin) const
{
    ComboList list;
    for (const sItemData& item : items) {
        if (item.type == typeVariableNode) {
            const auto node = VariableNodeOf(item);
            if (!node || node->objectId2 != objectId)
                continue;
            // The block can be dereferenced here because VariableNodeOf has just read a whole
            // record from it.
            if (skipOrigin && HasZeroOffsets(Block(item, recVariableNode)->Bytes()))
                continue;
            list.push_back({ItemText(*this, item), node->nodeId});
        } else if (item.type == typeFixedNode && objectId <= 0) {
            list.push_back({ItemText(*this, item), FixedNodeId(item)});
        }
    }
    return list;
}

// Reads objectId differently from FillNodeCombo: 0 takes the variable nodes of every object and no
// fixed nodes, while a negative id brings in the fixed nodes.
NameList ComboSources::CollectNodeNames(std::int32_t objectId) const
{
    NameList list;
    for (const sItemData& item : items) {
        if (item.type == typeVariableNode) {
            const auto node = VariableNodeOf(item);
            if (node && (objectId == 0 || node->objectId2 == objectId))
                list.push_back({ItemText(*this, item), node->nodeId});
        } else if (item.type == typeFixedNode && objectId < 0) {
            list.push_back({ItemText(*this, item), FixedNodeId(item)});
        }
    }
    return list;
}

NameList ComboSources::CollectNodesOfType12Objects(std::int32_t objectId) const
{
    // The dredging tools are gathered in a pass of their own, since a node record names only its
    // owner's id and the owner may come later in the items.
    std::set<std::int32_t> objects;
    for (const sItemData& item : items)
        if (item.type == typeObject)
            if (const auto p = RecordOf<Codecs::ObjectRecord>(Block(item, recObjectParameters));
                p && p->type == otDredgingTool)
                objects.insert(p->objectId);
    NameList list;
    for (const sItemData& item : items) {
        if (item.type != typeVariableNode)
            continue;
        const auto node = VariableNodeOf(item);
        if (!node)
            continue;
        const std::int32_t owner = node->objectId2;
        // With 0 the nodes of every collected tool pass. Any other id must itself be a dredging
        // tool, so the id of another kind of object gives an empty list.
        if (objects.count(owner) && (objectId == 0 || owner == objectId))
            list.push_back({ItemText(*this, item), node->nodeId});
    }
    return list;
}

ComboList ComboSources::FillDatumItemCombo(std::int32_t recordKind) const
{
    ComboList list;
    for (const sItemData& item : items)
        if (item.type == typeDatum) {
            const auto datum = RecordOf<geo::DatumRecord>(Block(item, recDatum));
            // The data is the datum id shifted by the numbering of the record kind: for id 2 it is
            // 2 when DatumNumbersStartAtOne gives 1, and 1 when it gives 0. A datum item without a
            // whole record counts as id 0.
            list.push_back({ItemText(*this, item), (datum ? datum->id : 0) + DatumNumbersStartAtOne(recordKind) - 1});
        }
    return list;
}

ComboList ComboSources::FillSystemCombo(std::int32_t systemType, std::int32_t objectId) const
{
    ComboList list;
    for (const sItemData& item : items) {
        if (!item.IsSystemItem() || item.sys.SystemType() != systemType)
            continue;
        // An objectId of -1 turns the owner test off and lists the systems of all objects.
        if (objectId != -1 && GetSystemObjectId(item.sys) != objectId)
            continue;
        list.push_back({item.sys.Name(), item.sys.SystemId()});
    }
    return list;
}

ComboList ComboSources::FillSystemComboByTable() const
{
    // The ranges rely on the numeric order of the system type codes: a code added between two
    // range ends is listed without a change here, and renumbering alters the selection.
    auto listed = [](std::int32_t t) {
        return t == stSinglebeamEchosounder || t == stUsbl || t == stPitchRollHeave || t == stGyroCompass ||
               (t >= stSurfaceNavigation && t <= stDifferentialCorrections) ||
               (t >= stMultibeamEchosounder && t <= stSidescanSonar) || t == stSpeedLog || t == stUnderwaterSensor ||
               (t >= stDredgingSensor && t <= stRotationAngleSensor) || t == stAccelerationVelocity;
    };
    ComboList list;
    for (const sItemData& item : items)
        if (item.IsSystemItem() && listed(item.sys.SystemType()))
            list.push_back({item.sys.Name(), item.sys.SystemId()});
    return list;
}

NameList ComboSources::CollectRollSensorNames() const
{
    SysEntryArray systems;
    items.CollectSystemEntries(systems);
    NameList list;
    for (const sSysEntry& s : systems)
        if (s.SystemType() == stPitchRollHeave)
            list.push_back({s.Name() + " (Roll)", s.SystemId()});
    return list;
}

NameList ComboSources::CollectBlock65Names(std::int32_t observationType, bool withNotUsed) const
{
    NameList list;
    // Data 0 cannot clash with an observation, because the loop below accepts only ids above 0.
    if (withNotUsed)
        list.push_back({DocString(42721), 0});
    ForEachBlock(items, recObservation, [&](const sP2Block& b, int) {
        const auto o = RecordOf<Codecs::ObservationDefinitionRecord>(&b);
        // An observationType of 0 accepts every type. Record names are stored in ANSI and
        // converted, as the lists hold UTF-8.
        if (o && o->id > 0 && (observationType == 0 || o->type == observationType))
            list.push_back({AnsiToUtf8(o->name), o->id});
    });
    return list;
}

ComboList ComboSources::FillBlock65Combo(std::int32_t observationType, bool withNotUsed) const
{
    return CollectBlock65Names(observationType, withNotUsed);
}

// The order of the codes in each case is the order of the list: a speed log offers 8, 56, 77 and
// then 11. A system type without a case gives an empty list.
NameList ComboSources::BuildObservationTypeList(std::int32_t systemType)
{
    std::vector<std::int32_t> codes;
    switch (systemType) {
    case stGyroCompass: codes = {11}; break;
    case stSurfaceNavigation: codes = {1, 8, 11, 49}; break;
    case stSatelliteNavigation: codes = {20}; break;
    case stTideGauge: codes = {59}; break;
    case stLayback: codes = {97}; break;
    case stSpeedLog: codes = {8, 56, 77, 11}; break;
    case stUnderwaterSensor: codes = {51, 52, 88, 91, 81, 70}; break;
    case stDredgingSensor: codes = {82, 86, 87, 83, 52, 84, 85}; break;
    case stBundleGyroCompass: codes = {11}; break;
    case stBundleDepthSensor: codes = {51}; break;
    case stBundleAuxiliarySensor: codes = {61}; break;
    case stRotationAngleSensor: codes = {92, 93, 94}; break;
    case stAccelerationVelocity: codes = {99, 100, 101, 102, 103, 104, 105, 106, 107, 108, 109, 77}; break;
    default: break;
    }
    NameList list;
    for (std::int32_t code : codes)
        list.push_back({GetObservationTypeName(code, systemType != stRotationAngleSensor, systemType), code});
    return list;
}

ComboList ComboSources::FillObservationTypeCombo(std::int32_t systemType) const
{
    return BuildObservationTypeList(systemType);
}

ComboList ComboSources::FillQualityIndicatorCombo()
{
    ComboList list;
    // The kind is the entry's position, 0 to 4; the data is 0 in each entry, so a choice is read
    // by index and not by data.
    for (std::int32_t kind = 0; kind <= 4; ++kind)
        list.push_back({GetQualityIndicatorName(kind), 0});
    return list;
}

// ---- Geodetic lists ---------------------------------------------------------------------

namespace {

// Keeps the box from ever being empty: without models it holds one entry with the "no model" text
// and data -1. firstId separates the two callers, 0 for geoid models and 1000 for level models.
// Nothing is selected.
ComboFill ModelCombo(const IGeodeticCatalogueTexts& catalogue, std::int32_t firstId, int listOption, bool datumNames)
{
    ComboFill box;
    box.items = catalogue.GeoidModels(firstId, listOption, datumNames);
    if (box.items.empty())
        box.items.push_back({catalogue.NoModelText(datumNames), -1});
    return box;
}

std::string TextOr(const std::string* text, std::int32_t fallbackId)
{
    // A null pointer and an empty text are treated alike, so an entry does not end up blank
    // because the caller had no name.
    return text && !text->empty() ? *text : DocString(fallbackId);
}

// Replaces the entry with `data` by a new one at its position (at the end when there was none).
void ReplaceEntry(ComboFill& box, std::int32_t data, const std::string& text)
{
    // Overwriting in place keeps the order of the list and avoids a second entry with the same
    // data.
    const int at = box.FindData(data);
    if (at >= 0)
        box.items[static_cast<std::size_t>(at)] = {text, data};
    else
        box.items.push_back({text, data});
}

}  // namespace

ComboFill ComboSources::ResetAndFillGeoidModelCombo(int listOption, bool datumNames) const
{
    return ModelCombo(Catalogue(), 0, listOption, datumNames);
}

ComboFill ComboSources::ResetAndFillLevelModelCombo(int listOption, bool datumNames) const
{
    return ModelCombo(Catalogue(), 1000, listOption, datumNames);
}

bool ComboSources::ResetGeoidModelComboWithSurveyDatum(ComboFill& box, const std::string* surveyDatumText,
                                                       int listOption, bool datumNames) const
{
    // The box is rebuilt, so its former entries and selection are gone. When the catalogue offers
    // no model, the list is the -1 entry alone; the survey datum is then appended with data 0 and
    // selected at position 1.
    box = ResetAndFillGeoidModelCombo(listOption, datumNames);
    ReplaceEntry(box, 0, TextOr(surveyDatumText, 42236));
    box.selection = box.FindData(0);
    return !box.items.empty();
}

bool ComboSources::SetSurveyDatumComboEntry(ComboFill& box, const std::string* text, std::int32_t id,
                                            bool keepSelection)
{
    // Remembered as data, not as a position. Without keepSelection, or when nothing was selected,
    // the entry with data 0 is chosen.
    const std::int32_t remembered = keepSelection ? box.SelectedData(0) : 0;
    // Negative ids fold to 0, which keeps this entry out of the negative range used by
    // SetSecondDatumComboEntry.
    id = std::max(id, 0);
    ReplaceEntry(box, id, TextOr(text, 42236));
    box.selection = box.FindData(remembered);
    return !box.items.empty();
}

bool ComboSources::SetSecondDatumComboEntry(ComboFill& box, const std::string* text, std::int32_t datumNumber,
                                            bool keepSelection)
{
    // The data is remembered because the erase and insert below move positions; a stored index
    // could end up on a neighbouring entry.
    const std::int32_t remembered = keepSelection ? box.SelectedData(0) : 0;
    // The second datum is stored negated, so number 2 becomes -2 and cannot be confused with the
    // model ids from 0 up. Any negative number becomes -1.
    const std::int32_t data = datumNumber < 0 ? -1 : -datumNumber;
    if (const int old = box.FindData(data); old >= 0)
        box.items.erase(box.items.begin() + old);
    // Looked up after the erase, which may have moved the entry with data 0. For the data -2, 0, 5
    // and number 2, the erase leaves 0, 5 and the insert at position 0 restores -2, 0, 5. Without
    // a 0 entry the new one goes to the front.
    const int before = std::max(box.FindData(0), 0);
    box.items.insert(box.items.begin() + before, {TextOr(text, 42213), data});
    box.selection = box.FindData(remembered);
    return !box.items.empty();
}

bool ComboSources::FillProjectionTypeCombo(ComboFill& box) const
{
    // Display order, with each type from 1 to 23 present once. The type travels in the data and
    // differs from the position: type 23 stands at position 4.
    static constexpr std::int32_t kOrder[] = {1,  2,  3,  4,  23, 7,  13, 9,  8,  5,  20, 6,
                                              21, 22, 19, 17, 18, 10, 14, 11, 15, 16, 12};
    box = {};
    for (std::int32_t type : kOrder) {
        const std::string name = Catalogue().ProjectionTypeName(type);
        // A type that the catalogue has no name for is left out; the result is false when none has
        // a name.
        if (!name.empty())
            box.items.push_back({name, type});
    }
    return !box.items.empty();
}

bool ComboSources::FillLocalGridTypeCombo(ComboFill& box) const
{
    box = {};
    // Added without testing the name, so the list has at least this entry and the function returns
    // true in every case.
    box.items.push_back({Catalogue().ProjectionTypeName(0), 0});
    for (std::int32_t type : {1001, 1002}) {
        const std::string name = Catalogue().ProjectionTypeName(type);
        if (!name.empty())
            box.items.push_back({name, type});
    }
    return !box.items.empty();
}

void ComboSources::FillGridSystemCombo(ComboFill& box) const
{
    box = {};
    bool grid = false;
    // A local grid of kind 0 counts as no grid and is not offered.
    if (const auto g = RecordOf<geo::LocalGridHeader>(FirstOfType(items, geo::blockLocalGrid)); g && g->kind != 0) {
        box.items.push_back({g->name, 1});
        grid = true;
    }
    if (const auto p = RecordOf<geo::ProjectionHeader>(FirstOfType(items, geo::blockProjectionHeader));
        p && p->type != 0)
        box.items.push_back({GetProjectionTypeText(p->type, p->gridOption, p->gridMethod, 0), grid ? 9 : 2});
    // The first entry is preselected, which is the grid when there is one.
    box.selection = box.items.empty() ? -1 : 0;
}
