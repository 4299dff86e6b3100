#pragma once
// The object wizard's working copy and the rules of its pages, free of Qt:
// the page sequence, the definition page (types, default names, the name
// rule, validation and block creation), the vessel parameter page, the
// outline page's load and store and the bundle page. Messages go through the
// prompt in use; a refused store names the field that gets the focus.
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "foundation/text/NumberEntry.h"
#include "database/items/ItemData.h"
#include "document/EditorContext.h"
#include "objects/outline/Shape.h"

namespace Zel::ObjectEditors {

enum class ObjectPage {
    Definition = 1,
    DredgeModel,
    Shape,
    VesselParameters,
    Squat,
    GunGeometry,
    GunParameters,
    GunDefinitions,
    DepthDefinitions,
    Bundle,
};
inline constexpr int kObjectPageCount = 10;
std::string ObjectPageTitle(ObjectPage page);

// The definition page's fields.
struct DefinitionFields {
    std::int32_t type = 0;
    std::string name;
    std::string description = "CoG";
    float height = 0;
    std::string gunMask = "00000000";
    std::int32_t squatMethod = 0;
    std::int32_t towingObject = -1;
};

// What a refused store points at: the object name of the control to focus.
struct StoreResult {
    bool ok = true;
    std::string focus;
    static StoreResult Fail(std::string field) { return {false, std::move(field)}; }
};

struct VesselParameters {
    float sdDraft = 0, sdSquat = 0, sdLoad = 0, sdTide = 0;
    float latency = 0;
    std::string steeredPoint;
    std::string navigationSystems;
    float hoursToUtc = 0;
    double secondsToMaster = 0;
};

struct BundleFields {
    double diameter = 0;
    double lengthBeforeCrp = 0;
    double lengthAfterCrp = 0;
    double pairedNodeDistance = 0;
    std::int32_t colourIndex = 0;
};

class ObjectSheetModel {
public:
    // Mode 1 a new object, mode 3 the object at `index` of the document.
    ObjectSheetModel(int mode, const EditorContext& context, int index);

    int mode() const { return m_mode; }
    // The parts of the document a page uses; each reaches the template's data too.
    const EditorContext& context() const { return m_context; }
    TemplateModel& templateModel() const { return m_context.model; }
    ItemQueries& queries() const { return m_context.queries; }
    UnitContext& unitContext() const { return m_context.unitContext; }
    ComboSources& comboSources() const { return m_context.comboSources; }
    CItemData item{24};

    // The pages after the definition page, by the blocks of the working copy.
    std::vector<ObjectPage> PagesAfterDefinition() const;
    // Cancel: the working copy is emptied.
    void Discard();

    // ---- Definition page ---------------------------------------------------
    // The type list: text and code.
    std::vector<std::pair<std::string, std::int32_t>> TypeList() const;
    static std::vector<std::pair<std::string, std::int32_t>> SquatMethodList();
    // The fields on activation (before the name rule).
    DefinitionFields LoadDefinition() const;
    // Whether the type list may change (not for gun arrays).
    bool TypeListEnabled() const;
    // The layout rules of a type choice: squat method, height and name.
    void ApplyType(DefinitionFields& fields) const;
    std::string DefaultName(std::int32_t type) const;
    // The name rule: the description while it is still the derived one (or
    // empty) follows the name; an edited description is kept.
    static std::string DerivedDescription(const std::string& name);
    void ApplyNameRule(DefinitionFields& fields, const std::string& previousName) const;
    StoreResult StoreDefinition(const DefinitionFields& fields);
    // The question a change of the stored object's type to `to` asks: what goes with the old type
    // (a vessel's height, squat model and standard deviations, with their values), then "Change
    // the type?". Empty when nothing goes: a new object, the stored type, or vessel to vessel.
    std::string TypeChangeQuestion(std::int32_t to) const;
    static bool IsLegalName(const std::string& name);

    // ---- Vessel parameter page -------------------------------------------------
    VesselParameters LoadVesselParameters() const;
    // With `validate`: every standard deviation and the timing error above 0, the time
    // correction to UTC within 14 hours either way; the first refused names its field.
    StoreResult StoreVesselParameters(const VesselParameters& values, bool validate);

    // ---- Outline page ----------------------------------------------------------
    // 0 block 166, 1 block 267, -1 neither.
    int OutlineStorageForm() const;
    std::int32_t OutlineObjectId() const;
    std::string OutlineObjectName() const;
    Zel::Objects::CShapeList LoadOutline() const;
    // The point-limit question; false when it was asked and answered No.
    bool AcceptPointCount(int count) const;
    bool StoreOutline(const Zel::Objects::CShapeList& shapes);

    // ---- Bundle page -----------------------------------------------------------
    BundleFields LoadBundle() const;
    // A bundle grid cell's text as its value by the number rule: the whole text (the cell's own
    // " [unit]" may follow it), 0 to 1e9; else refused with `name` and the range.
    static Zel::NumberEntry BundleCellValue(const std::string& text, const std::string& name = {});
    StoreResult StoreBundle(const BundleFields& fields);

    std::int32_t ObjectType() const;  // type of block 197, -1 without one
    std::string UnitAbbreviation() const;

private:
    void CreateVesselBlocks();
    static StoreResult CheckObjectName(const std::string& name);
    void StoreSquatParameters(std::int32_t method, std::int32_t type, float heightAboveDraft, std::int32_t objectId);
    StoreResult StoreVesselDefinition(const DefinitionFields& fields);
    StoreResult StoreGunArrayDefinition(const DefinitionFields& fields);
    StoreResult StoreBundleDefinition(const DefinitionFields& fields);
    int m_mode;
    EditorContext m_context;
    int m_index;
    bool m_newObject = true;
};

}  // namespace Zel::ObjectEditors
