#include "system-editors/core/FixedNodeRules.h"

#include <algorithm>
#include <cmath>
#include <span>
#include <vector>

#include "controls/core/SheetFields.h"
#include "database/codecs/GeodeticRecords.h"
#include "database/codesets/GeodeticCodes.h"
#include "document/BlockRecords.h"
#include "document/SubBlockFields.h"
#include "document/EditModes.h"
#include "document/FixedNodeHeights.h"
#include "document/ComboSources.h"
#include "document/DocumentContext.h"
#include "document/EditorContext.h"
#include "document/ItemQueries.h"
#include "foundation/text/StringFunctions.h"
#include "foundation/text/TextFormats.h"
#include "platform/Prompt.h"
#include "system-editors/core/FieldLimits.h"
#include "system-editors/core/HeightModelChecks.h"
#include "system-editors/core/RecordFields.h"

using namespace subblockfields;

namespace Zel::SystemEditors {

namespace {

using Zel::geo2::codecs::FixedNodeRecord;
using Zel::geo2::codecs::FixedNodeRef;
using Zel::geo2::codecs::HeightReferenceRecord;
static_assert(kFixedNodeRecordSize == FixedNodeRecord::kSize);

constexpr std::size_t kNameBytes = 16;

// The fixed node block through its codec; the codec's defaults when it is missing or short.
FixedNodeRecord NodeOf(const sP2Block* b) { return ReadBlock<FixedNodeRecord>(b).value_or(FixedNodeRecord{}); }

// A name as the page stores it: at most kNameBytes bytes in the legacy code page.
std::string StoredName(const std::string& utf8) { return Zel::Controls::CutToFieldBytes(utf8, kNameBytes); }

int Decimals(const TemplateModel& doc)
{
    return doc.settings.formats.resolutions[0] < 0 ? 3 : doc.settings.formats.resolutions[0];
}

// Rounded half away from zero to `decimals` decimals and written with them.
std::string GridText(double value, int decimals)
{
    const double scale = std::pow(10.0, decimals);
    return FormatString("%.*lf", decimals, std::round(value * scale) / scale);
}

}  // namespace

FixedNodeModel::FixedNodeModel(const EditorContext& context, int mode, int index, std::int32_t gridSystem)
    : m_context(context), m_owned(std::make_unique<CItemData>())
{
    const TemplateModel& doc = context.model;
    const bool valid = index >= 0 && static_cast<std::size_t>(index) < doc.items.size();
    if (mode == kModeNew) {
        m_owned = std::make_unique<CItemData>(typeFixedNode);
        FixedNodeRecord fresh;
        fresh.kind = gridSystem;
        fresh.latitude = {0, 0, 0.0f, 'N'};
        fresh.longitude = {0, 0, 0.0f, 'E'};
        std::vector<std::uint8_t> node = subblockfields::NewRecord(fresh, kFixedNodeRecordSize);
        const std::int32_t datum = gridSystem == 0 ? std::max(context.queries.FindWgs84DatumId() - 1, 0) : 0;
        InitHeightModelEntry(std::span(node).subspan(FixedNodeRef::kDatumSlotAt), datum, 0, 0.0, 0.0);
        m_owned->AddBlock(recFixedNode, node.data(), kFixedNodeRecordSize);
    } else if ((mode == kModeEdit || mode == kModeCopy) && valid) {
        m_owned->AssignRecord(doc.items[static_cast<std::size_t>(index)]);
        if (mode == kModeCopy) {
            if (const auto image = BlockImage(Block(m_owned->Record(), recFixedNode), FixedNodeRecord::kSize);
                !image.empty()) {
                subblockfields::Rewrite<FixedNodeRecord>(
                    image, [&](FixedNodeRecord& copy) { copy.name = StoredName("Copy of " + copy.name); });
            }
        }
    }
    m_item = m_owned.get();
}

FixedNodeModel::FixedNodeModel(const EditorContext& context, CItemData& node)
    : m_context(context), m_att(true), m_item(&node)
{
}

const ItemQueries& FixedNodeModel::Document() const { return m_context.queries; }

FixedNodeModel::Entry FixedNodeModel::Shown() const
{
    const FixedNodeRecord node = NodeOf(Block(m_item->Record(), recFixedNode));
    const int decimals = Decimals(m_context.model);
    Entry e;
    e.name = node.name;
    e.gridSystem = node.kind;
    e.grid = e.gridSystem != 0;
    e.latitude = FormatCoordinateField(node.latitude, true);
    e.longitude = FormatCoordinateField(node.longitude, false);
    e.easting = GridText(node.easting, decimals);
    e.northing = GridText(node.northing, decimals);
    e.datum = node.heights.datum;
    e.stationHeight = FormatDoubleTrimZeros(node.stationHeight, decimals);
    e.instrumentHeight = FormatDoubleTrimZeros(node.instrumentHeight, decimals);
    e.vertical = node.heights.geoidModel;
    e.level = node.heights.levelModel;
    e.heightOffset = FormatDoubleTrimZeros(node.heights.offset, decimals);
    e.verticalFile = node.heights.geoidFile;
    e.levelFile = node.heights.levelFile;
    return e;
}

ComboFill FixedNodeModel::GridSystems() const
{
    ComboFill box;
    m_context.comboSources.FillGridSystemCombo(box);
    // A node on the map grid has grid kind 1 (9 under a local grid), the kind the chart
    // datum converts; the document's list gives 2 for a map grid alone.
    for (ComboItem& item : box.items)
        if (item.data == 2)
            item.data = 1;
    return box;
}

ComboList FixedNodeModel::Datums() const { return m_context.comboSources.FillDatumItemCombo(0); }

ComboFill FixedNodeModel::VerticalDatums(std::int32_t datum) const
{
    ComboFill box;
    std::string selected;
    const ComboList datums = Datums();
    for (const ComboItem& d : datums)
        if (d.data == datum)
            selected = d.text;
    m_context.comboSources.ResetGeoidModelComboWithSurveyDatum(box, selected.empty() ? nullptr : &selected, 0, false);
    box = WithFileModelEntries(std::move(box), false);
    for (auto d = datums.rbegin(); d != datums.rend(); ++d)
        if (d->data != datum)
            ComboSources::SetSecondDatumComboEntry(box, &d->text, d->data + 1, true);
    return box;
}

ComboFill FixedNodeModel::HeightLevels() const
{
    return WithFileModelEntries(m_context.comboSources.ResetAndFillLevelModelCombo(0, false), true);
}

std::string FixedNodeModel::ConversionNote()
{
    return "The template's geodesy is not set up: geographic and grid coordinates\n"
           "are not converted into each other; the node keeps them as entered.";
}

std::string FixedNodeModel::GridNotConverted()
{
    return "Easting, Northing: the grid position cannot be converted into geographic coordinates of the "
           "survey datum.\nPlease check the coordinates and the projection grid.";
}

std::string FixedNodeModel::LengthUnit() const { return m_context.unitContext.GetUnitAbbreviation(false); }

bool FixedNodeModel::CanConvert() const
{
    return Zel::Doc::ConvertsFixedNodes(m_context.surroundings.Host().geodesy.get());
}

std::string FixedNodeModel::FileModelEntry(std::int32_t code, const std::string& file) const
{
    return FileModelCaption(m_context.queries, code, file);
}

bool FixedNodeModel::ConvertStored()
{
    const auto& geodesy = m_context.surroundings.Host().geodesy;
    const sP2Block* b = Block(m_item->Record(), recFixedNode);
    if (!geodesy || !b || b->length < static_cast<std::int32_t>(kFixedNodeRecordSize))
        return false;
    return geodesy->ConvertFixedNode(b->Data(), static_cast<std::size_t>(b->length));
}

std::optional<FixedNodeModel::Entry> FixedNodeModel::ConvertForSwitch(const Entry& before)
{
    m_switchNote.clear();
    if (!CanConvert())
        return std::nullopt;
    std::optional<Entry> typed, given;
    std::swap(typed, m_typed);
    std::swap(given, m_gridGiven);
    if (before.grid && typed && given) {
        if (before.easting == given->easting && before.northing == given->northing &&
            before.gridSystem == given->gridSystem) {
            // Only looked at in grid coordinates: back to the position and datum typed.
            Entry restored = before;
            restored.grid = false;
            restored.latitude = typed->latitude;
            restored.longitude = typed->longitude;
            restored.datum = typed->datum;
            // The vertical list of the survey datum names the typed datum's ellipsoid
            // -(datum + 1) and its own 0; that of the typed datum names them 0 and -1.
            if (before.vertical == -(typed->datum + 1))
                restored.vertical = 0;
            else if (before.vertical == 0)
                restored.vertical = -1;
            return restored;
        }
        auto name = [datums = Datums()](std::int32_t id) {
            for (const ComboItem& d : datums)
                if (d.data == id)
                    return d.text;
            return std::string();
        };
        m_switchNote = "The grid coordinates were changed: the position is now given on " + name(0) +
                       ", the datum of the projection grid, not on " + name(typed->datum) + " as it was typed.";
    }
    // The conversion works on a scratch copy: the working record changes only when stored.
    CItemData scratch(m_item->Record());
    CItemData* const working = m_item;
    m_item = &scratch;
    std::optional<Entry> converted;
    Store(before, false);
    // Grid coordinates refer to the survey datum: a geographic position on another datum is
    // moved onto it first, so that it keeps its place.
    bool onSurveyDatum = true;
    if (!before.grid && before.datum != 0) {
        const auto& geodesy = m_context.surroundings.Host().geodesy;
        const sP2Block* b = Block(m_item->Record(), recFixedNode);
        onSurveyDatum = geodesy && b && b->length >= static_cast<std::int32_t>(kFixedNodeRecordSize) &&
                        geodesy->MoveFixedNodeToSurveyDatum(b->Data(), static_cast<std::size_t>(b->length));
    }
    if (onSurveyDatum && ConvertStored()) {
        converted = Shown();
        if (!before.grid && before.datum > 0) {
            m_typed = before;
            m_gridGiven = *converted;
            m_gridGiven->gridSystem = before.gridSystem;  // as the page's list still shows it
        }
        // The vertical list names the node's own datum 0 and every other datum d as -(d + 1): a
        // node moved onto the survey datum (0) keeps the ellipsoid its height was typed on.
        if (!before.grid && before.datum > 0) {
            if (before.vertical == 0)
                converted->vertical = -(before.datum + 1);
            else if (before.vertical == -1)
                converted->vertical = 0;
            else
                converted->vertical = before.vertical;
        }
    }
    m_item = working;
    return converted;
}

std::optional<FixedNodeModel::Refusal> FixedNodeModel::Store(const Entry& e, bool validate)
{
    struct Number {
        const std::string* text;
        Field field;
        double value = 0.0;
    } numbers[] = {{&e.easting, Field::Easting},
                   {&e.northing, Field::Northing},
                   {&e.stationHeight, Field::StationHeight},
                   {&e.instrumentHeight, Field::InstrumentHeight},
                   {&e.heightOffset, Field::HeightOffset}};
    for (Number& n : numbers) {
        const auto v = Zel::Controls::ParseFieldReal(*n.text);
        if (!v) {
            if (validate)
                return Refusal{Zel::Controls::RealFieldMessage(), n.field};
            continue;
        }
        n.value = *v;
    }
    const sP2Block* b = Block(m_item->Record(), recFixedNode);
    std::optional<DmsRecord> latitude = ParseCoordinateField(e.latitude, true);
    std::optional<DmsRecord> longitude = ParseCoordinateField(e.longitude, false);
    if (validate) {
        if (e.name.empty())
            return Refusal{"Please enter a name", Field::Name};
        if (!e.grid && !latitude)
            return Refusal{CoordinateRangeMessage(true), Field::Latitude};
        if (!e.grid && !longitude)
            return Refusal{CoordinateRangeMessage(false), Field::Longitude};
        // Only grid coordinates need a grid system.
        if (e.grid && e.gridSystem == -1)
            return Refusal{"Please select a valid grid system", Field::GridSystem};
        if (!e.grid && e.datum == -1)
            return Refusal{kSelectDatumMessage, Field::Datum};
        if (e.vertical == kNoVertical)
            return Refusal{kSelectDatumMessage, Field::Vertical};
        if (e.level == -1 && LevelApplies(e.vertical))
            return Refusal{"Please select a valid model", Field::Level};
    }
    const std::span<std::uint8_t> image = BlockImage(b, FixedNodeRecord::kSize);
    if (image.empty())
        return std::nullopt;  // no whole record to store into
    FixedNodeRecord node = FixedNodeRecord::Read(image);
    node.name = StoredName(e.name);
    node.kind = e.grid ? std::max(e.gridSystem, 0) : 0;
    if (latitude)
        node.latitude = *latitude;
    if (longitude)
        node.longitude = *longitude;
    node.easting = numbers[0].value;
    node.northing = numbers[1].value;
    if (!m_att) {
        node.stationHeight = numbers[2].value;
        node.instrumentHeight = numbers[3].value;
    }
    node.height = node.stationHeight + node.instrumentHeight;
    subblockfields::Put(image, node);
    // Grid coordinates always refer to the first datum.
    const std::int32_t datum = e.grid ? 0 : std::max(e.datum, 0);
    const std::int32_t vertical = e.vertical == kNoVertical ? node.heights.geoidModel
                                  : e.vertical == 999       ? 900
                                                            : e.vertical;
    const std::int32_t level = !LevelApplies(vertical) ? 1000
                               : e.level == -1         ? node.heights.levelModel
                               : e.level == 1999       ? 1900
                                                       : e.level;
    FillPageHeightReference(m_context.queries, image.subspan(FixedNodeRef::kDatumSlotAt, HeightReferenceRecord::kSize),
                            datum, vertical, e.verticalFile, level, e.levelFile,
                            LevelApplies(vertical) ? numbers[4].value : 0.0);
    if (!validate)
        return std::nullopt;
    // The node height with the height models' correction at the node.
    auto* heights = dynamic_cast<Zel::Doc::IFixedNodeHeights*>(m_context.surroundings.Host().geodesy.get());
    const GeoidModelFolders folders = ModelFileFolders(m_context.queries);
    const std::optional<double> correction =
        heights ? heights->CorrectFixedNodeHeight(b->Data(), static_cast<std::size_t>(b->length), folders.projectFolder,
                                                  folders.commonDataFolder)
                : std::nullopt;
    if (correction && *correction == -999.0 &&
        Zel::ShowMessage("Selected geoid model could not be initialized\nor node position lies outside geoid model "
                         "area.\nDo you want to select another height datum combination?",
                         "Tamsora", Zel::MB_YESNO | Zel::MB_ICONQUESTION) == Zel::IDYES)
        return Refusal{{}, Field::HeightModels};
    return std::nullopt;
}

}  // namespace Zel::SystemEditors
