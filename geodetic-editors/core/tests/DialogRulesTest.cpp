#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

#include "geodetic-editors/core/DialogRules.h"
#include "platform/Prompt.h"
#include "platform/units/SurveyUnits.h"

using namespace Zel::GeodeticEditors;

namespace {

struct Prompted {
    Prompted() : prompt(std::make_shared<Zel::ScriptedPrompt>()), previous(Zel::SetPrompt(prompt)) {}
    ~Prompted() { Zel::SetPrompt(previous); }
    std::string Last() const { return prompt->Questions().empty() ? "" : prompt->Questions().back().text; }
    std::shared_ptr<Zel::ScriptedPrompt> prompt;
    std::shared_ptr<Zel::IPrompt> previous;
};

}  // namespace

TEST(DatumDialogRules, RecomputationAndChecksInOrder)
{
    Prompted p;
    EditDatumValues v = NewDatumValues("", 1.0);
    // The factor changes while the axes follow it: they keep their length in metres.
    v.metresPerUnit = 0.3048;
    OnFactorEdited(v, 1.0);
    EXPECT_DOUBLE_EQ(v.semiMajorAxis, 6378137.0 / 0.3048);
    // Once an axis was typed the factor leaves the axes alone.
    OnAxesEdited(v);
    const double a = v.semiMajorAxis;
    v.metresPerUnit = 1.0;
    OnFactorEdited(v, 0.3048);
    EXPECT_EQ(v.semiMajorAxis, a);
    // Flattening 0 leaves the minor axis.
    const double b = v.semiMinorAxis;
    v.inverseFlattening = 0.0;
    OnFlatteningEdited(v);
    EXPECT_EQ(v.semiMinorAxis, b);

    const struct {
        void (*spoil)(EditDatumValues&);
        int field;
        const char* message;
    } rows[] = {
        {[](EditDatumValues& x) { x.name.clear(); }, 1001, "No datum name defined"},
        {[](EditDatumValues& x) { x.ellipsoidName.clear(); }, 1003, "No spheroid name defined"},
        {[](EditDatumValues& x) { x.semiMajorAxis = 0.0; }, 1004, "Semi-major axis must be greater than 0"},
        {[](EditDatumValues& x) { x.semiMinorAxis = -1.0; }, 1005, "Semi-minor axis must be greater than 0"},
        {[](EditDatumValues& x) { x.semiMinorAxis = x.semiMajorAxis + 1.0; }, 1004,
         "Semi-major axis must be greater than semi-minor axis"},
        {[](EditDatumValues& x) { x.inverseFlattening = 1.0; }, 1006, "Inverse flattening must be greater than 1"},
        {[](EditDatumValues& x) { x.metresPerUnit = 0.0; }, 1007, "Conversion factor must be greater than 0"},
    };
    for (const auto& r : rows) {
        EditDatumValues x = NewDatumValues("D", 1.0);
        r.spoil(x);
        EXPECT_EQ(CheckDatumValues(x), r.field) << r.message;
        EXPECT_EQ(p.Last(), r.message);
    }
    EXPECT_EQ(CheckDatumValues(NewDatumValues("D", 1.0)), 0);
}

TEST(DatumDialogRules, AFieldOutOfRangeIsRefusedByNameAsItIsLeft)
{
    Prompted p;
    const double nan = std::nan("");
    const struct {
        int field;
        double EditDatumValues::*value;
        double typed;
        const char* message;  // empty: in range
    } rows[] = {
        {1004, &EditDatumValues::semiMajorAxis, -6378137.0, "Semi-major axis must be greater than 0"},
        {1004, &EditDatumValues::semiMajorAxis, 0.0, "Semi-major axis must be greater than 0"},
        {1004, &EditDatumValues::semiMajorAxis, nan, "Semi-major axis must be greater than 0"},
        {1004, &EditDatumValues::semiMajorAxis, 6378388.0, ""},
        {1005, &EditDatumValues::semiMinorAxis, -1.0, "Semi-minor axis must be greater than 0"},
        // How the axes stand to each other is OK's to check: typing one first stays possible.
        {1005, &EditDatumValues::semiMinorAxis, 7000000.0, ""},
        {1006, &EditDatumValues::inverseFlattening, 0.5008590943, "Inverse flattening must be greater than 1"},
        {1006, &EditDatumValues::inverseFlattening, -298.25, "Inverse flattening must be greater than 1"},
        {1006, &EditDatumValues::inverseFlattening, 297.0, ""},
        {1007, &EditDatumValues::metresPerUnit, -0.3048, "Conversion factor must be greater than 0"},
        {1007, &EditDatumValues::metresPerUnit, std::numeric_limits<double>::infinity(),
         "Conversion factor must be greater than 0"},
    };
    for (const auto& r : rows) {
        EditDatumValues v = NewDatumValues("D", 1.0);
        v.*r.value = r.typed;
        const std::size_t before = p.prompt->Questions().size();
        EXPECT_EQ(CheckDatumField(v, r.field), *r.message ? r.field : 0) << r.field << " " << r.typed;
        EXPECT_EQ(p.prompt->Questions().size(), before + (*r.message ? 1u : 0u)) << r.field << " " << r.typed;
        if (*r.message) {
            EXPECT_EQ(p.Last(), r.message);
        }
    }
}

TEST(UnitDialogRules, PrefixMatchUserEntryAndChecks)
{
    Prompted p;
    const Zel::SurveyUnits units;
    const std::string metres = units.GetUnitName(1);
    // An exact predefined name: selected, the library's factor, read-only.
    UnitDialogState s = OpenUnitDialog(metres, 2.0);
    EXPECT_EQ(s.entries[static_cast<std::size_t>(s.selected)].code, 1);
    EXPECT_EQ(s.metresPerUnit, units.GetConvToMeters(1));
    EXPECT_FALSE(s.factorEditable);
    // A name of its own: a user-defined entry with the given factor, writable.
    UnitDialogState u = OpenUnitDialog("Rods of mine", 5.0292);
    EXPECT_EQ(u.entries[static_cast<std::size_t>(u.selected)].code, 14);
    EXPECT_EQ(u.metresPerUnit, 5.0292);
    EXPECT_TRUE(u.factorEditable);
    const int own = u.selected;
    // The typed factor survives a switch to a predefined unit and back.
    FactorEdited(u, 6.0);
    SelectUnit(u, 0);
    EXPECT_FALSE(u.factorEditable);
    SelectUnit(u, own);
    EXPECT_EQ(u.metresPerUnit, 6.0);
    // The beginning of a listed name selects that entry, whatever the case.
    UnitDialogState prefix = OpenUnitDialog(metres.substr(0, 3), 1.0);
    EXPECT_EQ(prefix.entries[static_cast<std::size_t>(prefix.selected)].code, 1);
    // An empty name begins every entry: the first is selected and nothing is added.
    UnitDialogState none = OpenUnitDialog("", 1.0);
    EXPECT_EQ(none.selected, 0);
    EXPECT_EQ(none.entries.size(), s.entries.size());
    EXPECT_EQ(none.name, none.entries[0].name);
    // OK checks.
    u.name.clear();
    EXPECT_EQ(CheckUnit(u), 1209);
    EXPECT_EQ(p.Last(), "No survey unit name defined");
    u.name = "X";
    u.metresPerUnit = 0.0;
    EXPECT_EQ(CheckUnit(u), 1007);
    EXPECT_EQ(p.Last(), "Conversion factor must be greater than 0");
}
