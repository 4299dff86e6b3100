/*
 * Applies the rules of the datum, unit, height and local grid pages to the wizard's model. The
 * model keeps its data in binary blocks; the functions read a block into a record, change it and
 * store it back, so a view taken earlier has to be fetched again once its block is replaced.
 * Datums and shifts are linked by datum id, and lengths are held in the survey unit. Changing that
 * unit therefore rescales the stored lengths before the new factor is recorded, and changing a
 * datum clears the shifts that relied on it.
 */
#include "geodetic-editors/core/DatumPageRules.h"

#include <cmath>
#include <cstdlib>

#include "database/codesets/HeaderRecordIds.h"
#include "document/BlockRecords.h"
#include "geodesy/FileLocation.h"
#include "geodesy/ShiftCatalogue.h"
#include "platform/Prompt.h"

using namespace Zel::geo2::codecs;

namespace Zel::GeodeticEditors {

namespace {

// The catalogue lookups in the environment are optional. Without one, this function and the two
// like it below return 0 or an empty name, so the pages still work without a catalogue. The
// deviation is in metres; callers divide it by the survey unit's factor.
double StDev(const GeodeticWizardModel& sheet, std::int32_t model)
{
    const auto& f = sheet.Environment().modelStDev;
    return f ? f(model) : 0.0;
}

// The combined deviation of a geoid and a level model (below 0 read as 0, below 1000 as 1000).
double CombinedStDev(const GeodeticWizardModel& sheet, std::int32_t geoid, std::int32_t level)
{
    const double a = StDev(sheet, geoid < 0 ? 0 : geoid);
    const double b = StDev(sheet, level < 1000 ? 1000 : level);
    // The two errors are taken as independent, so their squares add: 0.03 and 0.04 give 0.05.
    return std::sqrt(a * a + b * b);
}

std::int32_t FileDatum(const GeodeticWizardModel& sheet, std::int32_t model)
{
    const auto& f = sheet.Environment().modelFileDatum;
    return f ? f(model) : 0;
}

std::string OwnFile(const GeodeticWizardModel& sheet, std::int32_t model)
{
    const auto& f = sheet.Environment().modelFile;
    return f ? f(model) : std::string();
}

// The reference of datum word 0: the file datums of the models (for the
// offset model the level's only), and a model's own file for a catalogue model.
void Fill(const GeodeticWizardModel& sheet, HeightReferenceRecord& r, const HeightChoice& c)
{
    // The accuracy is left alone here; both callers set it right after the call.
    r.geoidModel = c.geoidModel;
    r.levelModel = c.levelModel;
    r.offset = c.offset;
    if (c.geoidModel >= 2) {
        r.geoidFileDatum = FileDatum(sheet, c.geoidModel);
        r.levelFileDatum = FileDatum(sheet, c.levelModel);
    } else if (c.geoidModel == 1) {
        // The offset model has no geoid file, and level model 1000 stands for no level model, so
        // only a level above 1000 brings a file datum.
        r.geoidFileDatum = 0;
        r.levelFileDatum = c.levelModel > 1000 ? FileDatum(sheet, c.levelModel) : 0;
    } else {
        // Models of 0 or below use their absolute value as the datum for both parts, so -2 gives
        // datum 2. Level model and offset have no meaning here and are reset, whatever the choice
        // contained.
        r.geoidFileDatum = r.levelFileDatum = std::abs(c.geoidModel);
        r.levelModel = 1000;
        r.offset = 0.0;
    }
    const std::string geoidFile = c.geoidModel >= 900 ? c.geoidFile : OwnFile(sheet, c.geoidModel);
    // Tests the stored level model, not the chosen one, because the branch above may have reset it
    // to 1000. Using the choice would keep the file of a level model that was just dropped.
    const std::string levelFile = r.levelModel >= 1900 ? c.levelFile : OwnFile(sheet, r.levelModel);
    // Files in the geoid folders are kept by name, so that the template finds them on any machine.
    r.geoidFile = GeoidFileForTemplate(geoidFile, nullptr).substr(0, HeightReferenceRecord::kMaxFile);
    r.levelFile = GeoidFileForTemplate(levelFile, nullptr).substr(0, HeightReferenceRecord::kMaxFile);
}

// Records which parts of the input and output references agreed before an edit, so that parts
// which matched can go on matching afterwards.
struct EqualParts {
    bool geoid, level, offset;
};

// A model matches only together with its file, since two references can use the same model number
// with different files. The exact comparison of offsets works because CopyParts copies them and a
// unit change multiplies both by the same factor.
EqualParts Compare(const HeightReferenceRecord& a, const HeightReferenceRecord& b)
{
    return {a.geoidModel == b.geoidModel && a.geoidFile == b.geoidFile,
            a.levelModel == b.levelModel && a.levelFile == b.levelFile, a.offset == b.offset};
}

// Carries an edit over to the other reference, but only for the parts that agreed before; a part
// that was set differently stays as it is.
void CopyParts(const HeightReferenceRecord& from, HeightReferenceRecord& to, const EqualParts& parts)
{
    if (parts.geoid && parts.level && parts.offset) {
        // Copying the whole record takes the accuracy along. The partial copies below leave the
        // target's accuracy unchanged.
        to = from;
        return;
    }
    if (parts.geoid) {
        to.geoidModel = from.geoidModel;
        to.geoidFile = from.geoidFile;
        to.geoidFileDatum = from.geoidFileDatum;
    }
    if (parts.level) {
        to.levelModel = from.levelModel;
        to.levelFile = from.levelFile;
        to.levelFileDatum = from.levelFileDatum;
    }
    if (parts.offset)
        to.offset = from.offset;
}

// Builds the record to store from the dialog's values, with the axis converted from the dialog's
// unit to the survey unit. An axis of 6378137 entered in metres becomes 6378137 / 0.3048 =
// 20925646.33 in a sheet kept in feet.
DatumRecord RecordOf(const GeodeticWizardModel& sheet, const NewDatum& d, std::int32_t id)
{
    const double f = sheet.MetresPerUnit();
    DatumRecord r;
    r.id = id;
    r.name = d.name;
    r.ellipsoidName = d.ellipsoidName;
    r.shiftId = d.shiftId;
    r.shiftMethod = d.shiftMethod;
    const double ratio = d.dialogMetresPerUnit / f;
    // A dialog factor of 0 or below gives no usable ratio, so the axis is then taken as already
    // being in the survey unit.
    r.semiMajorAxis = ratio > 0.0 ? d.semiMajorAxis * ratio : d.semiMajorAxis;
    r.metresPerUnit = f;
    r.inverseFlattening = d.inverseFlattening;
    return r;
}

}  // namespace

// Adds the datum together with one shift from it to each datum already there, so three existing
// datums bring three new shifts. Returns the index of the new datum.
std::size_t AddDatum(GeodeticWizardModel& sheet, const NewDatum& datum)
{
    const std::int32_t id = sheet.NextDatumId();
    // The ids are collected before the datum is appended; afterwards the list would include the
    // new id and pair the datum with itself.
    std::vector<std::int32_t> others;
    for (std::size_t i = 0; i < sheet.datums.size(); ++i)
        if (auto d = sheet.DatumRecordOf(i); !d.empty())
            others.push_back(DatumRecord::Read(d).id);
    CItemData& item = sheet.AppendDatum(RecordOf(sheet, datum, id));
    for (std::int32_t other : others)
        sheet.AppendShift(id, other);
    // Only a set flag is acted on. A cleared flag does not take the role away from the present
    // survey datum.
    if (datum.survey)
        sheet.SetSurveyDatum(true, BlockOf(item, recDatum, DatumRecord::kSize));
    sheet.UpdateDatumLevels();
    return sheet.datums.size() - 1;
}

// Replaces the datum's values but keeps its id, because the shifts refer to it by that id. An
// index without a datum record does nothing and gives no warning.
void EditDatum(GeodeticWizardModel& sheet, std::size_t index, const NewDatum& datum)
{
    auto d = sheet.DatumRecordOf(index);
    if (d.empty())
        return;
    sheet.WarnDatumChange();
    // The old values are read out first, since d is a view of the block that StoreIn overwrites
    // and the comparison below still needs them.
    const DatumRecord old = DatumRecord::Read(d);
    const DatumRecord now = RecordOf(sheet, datum, old.id);
    subblockfields::StoreIn(d, now);
    // Another datum: the shifts from and to it held the old one's values, so they start afresh.
    if (IsOtherDatum(old, now))
        ClearShiftsOfDatum(sheet, old.id);
    if (datum.survey)
        sheet.SetSurveyDatum(true, d);
    sheet.SyncDatumKeys();
    sheet.UpdateDatumLevels();
}

// Decides whether an edit makes a different datum, which costs the user the shift parameters.
// Name, axis and flattening count; a new ellipsoid name or shift id alone does not.
bool IsOtherDatum(const DatumRecord& old, const DatumRecord& now)
{
    // Axes are compared in metres, because the two records may be stored in different units. A
    // missing factor is read as 1.
    const auto metres = [](const DatumRecord& d) {
        return d.semiMajorAxis * (d.metresPerUnit > 0.0 ? d.metresPerUnit : 1.0);
    };
    // A millimetre on the axis: the same ellipsoid stored in feet and read back in metres.
    constexpr double kAxisTolerance = 1e-3;
    // The negated comparison makes an axis that is not a number count as different. The flattening
    // has no unit, so no conversion can blur it and it is compared exactly.
    return !SameDatumName(old.name, now.name) || !(std::fabs(metres(old) - metres(now)) <= kAxisTolerance) ||
           old.inverseFlattening != now.inverseFlattening;
}

// Clears the parameters of each shift that starts or ends at the datum, except the one at index
// keep; a negative keep spares none.
void ClearShiftsOfDatum(GeodeticWizardModel& sheet, std::int32_t id, int keep)
{
    for (std::size_t i = 0; i < sheet.shifts.size(); ++i)
        if (auto p = BlockOf(*sheet.shifts[i], blockDatumShift, DatumShiftRecord::kSize);
            static_cast<int>(i) != keep && !p.empty() && (ShiftSource(p) == id || ShiftTarget(p) == id))
            sheet.ClearShiftParameters(i);
}

// Rescales stored lengths from the old unit to the new one; the sheet's unit record itself is left
// to the caller. Kind 0 converts everything. Kind 1 leaves out datum 1 and the projection and
// local grid data. Kind 2 also leaves out datum 2, the shifts starting at datum 1 or 2, and the
// heights. A factor that is not above 0 changes nothing.
void ConvertSurveyUnit(GeodeticWizardModel& sheet, double oldFactor, double newFactor, int kind, double* pageOffset)
{
    if (!(oldFactor > 0.0) || !(newFactor > 0.0))
        return;
    // From metres to feet this is 1 / 0.3048, so a stored length of 100 becomes 328.08.
    const double c = oldFactor / newFactor;
    for (std::size_t i = 0; i < sheet.datums.size(); ++i)
        subblockfields::EditIn<DatumRecord>(sheet.DatumRecordOf(i), [&](DatumRecord& d) {
            if (kind == 0 || (kind == 1 && d.id > 1) || (kind == 2 && d.id > 2)) {
                d.semiMajorAxis *= c;
                d.metresPerUnit = newFactor;
            }
        });
    for (const auto& item : sheet.shifts) {
        auto p = BlockOf(*item, blockDatumShift, DatumShiftRecord::kSize);
        if (kind == 2 && !p.empty() && (ShiftSource(p) == 1 || ShiftSource(p) == 2))
            continue;
        // The shift and its rates share one layout, and only the translations in it contain a
        // length. Rotations and scale must not be touched.
        for (std::int32_t id : {blockDatumShift, blockShiftRates})
            subblockfields::EditIn<DatumShiftRecord>(BlockOf(*item, id, DatumShiftRecord::kSize),
                                                     [&](DatumShiftRecord& s) {
                                                         for (double& t : s.translation)
                                                             t *= c;
                                                     });
        subblockfields::EditIn<RotationPointRecord>(BlockOf(*item, blockRotationPoint, RotationPointRecord::kSize),
                                                    [&](RotationPointRecord& r) {
                                                        r.x *= c;
                                                        r.y *= c;
                                                        r.z *= c;
                                                    });
    }
    if (kind == 0 || kind == 1) {
        subblockfields::EditIn<HeightSettings>(sheet.GetHeightSettings(), [&](HeightSettings& h) {
            for (HeightReferenceRecord* part : {&h.output, &h.input}) {
                part->offset *= c;
                // The accuracy is a length as well, stored in the survey unit.
                part->accuracy *= c;
            }
        });
        // This offset is a copy held outside the sheet, so it has to be scaled along with the
        // stored ones or the two would disagree.
        if (pageOffset)
            *pageOffset *= c;
    }
    if (kind != 0)
        return;
    subblockfields::EditIn<ProjectionHeader>(sheet.GetProjectionHeader(),
                                             [&](ProjectionHeader& h) { h.metresPerUnit = newFactor; });
    // The local grid's points are in the survey unit as the projection's false origin is.
    subblockfields::EditIn<LocalGridHeader>(sheet.GetLocalGridHeader(), [&](LocalGridHeader& g) {
        // For kind 1002 all the values in a column are lengths. For 0 and 1001 only the first
        // three are; an azimuth and two scales follow, and multiplying those would spoil the grid.
        g.metresPerUnit = newFactor;
        for (auto* column : {&g.construction, &g.projection})
            for (std::size_t k = 0; k < column->size(); ++k)
                if (g.kind == 1002 || ((g.kind == 0 || g.kind == 1001) && k < 3))
                    (*column)[k] *= c;
    });
    const auto parameters = [&](std::int32_t block) {
        return BlockOf(sheet.projectionItem, block, ParameterBlockSize(block));
    };
    // Generic, because the projection records are separate types that share the names of the false
    // origin fields. Each block type is tried in turn instead of being picked by the projection in
    // use.
    const auto scaleOrigin = [&](auto& r) {
        r.falseNorthing *= c;
        r.falseEasting *= c;
    };
    subblockfields::EditIn<TransverseMercatorParams>(parameters(blockTransverseMercator), scaleOrigin);
    subblockfields::EditIn<MercatorParams>(parameters(blockMercator), scaleOrigin);
    subblockfields::EditIn<ConicParams>(parameters(blockConic), scaleOrigin);
    subblockfields::EditIn<ObliqueMercatorParams>(parameters(blockObliqueMercator), scaleOrigin);
    subblockfields::EditIn<StereographicParams>(parameters(blockStereographic), scaleOrigin);
    subblockfields::EditIn<TangentPlaneParams>(parameters(blockTangentPlane), [&](TangentPlaneParams& t) {
        t.heightMsl *= c;
        t.deltaNorthing *= c;
        t.deltaEasting *= c;
    });
    // The sphere radius of 237 is in metres and stays.
    subblockfields::EditIn<EquirectangularParams>(parameters(blockEquirectangular), scaleOrigin);
}

// The second question is asked only after a Yes to the first, and anything but two Yes answers
// counts as a refusal.
bool ConfirmSurveyUnitChange()
{
    return ShowMessage("The survey unit has been changed. This has a grave impact on a great number of "
                       "definitions.\nDo you want to change all existing definitions to the new unit?",
                       "", MB_YESNO | MB_ICONWARNING) == IDYES &&
           ShowMessage("Are you sure?", "", MB_YESNO | MB_ICONQUESTION) == IDYES;
}

// Changes the unit's name and, if the factor differs, converts the sheet after the user has
// confirmed. With an equal factor only the name is replaced and no question is asked.
bool ChangeSurveyUnit(GeodeticWizardModel& sheet, const std::string& name, double factor, double* pageOffset)
{
    return subblockfields::EditIn<UnitConventionRecord>(sheet.GetUnitConvention(), [&](UnitConventionRecord& unit) {
        const double old = unit.metresPerUnit;
        if (factor != old) {
            if (!ConfirmSurveyUnitChange())
                return false;  // neither name nor factor: they belong together
            // A factor of 0 is stored as 1, and the conversion uses that same value so that
            // lengths and factor stay in step.
            const double stored = factor == 0.0 ? 1.0 : factor;
            // Both factors are passed in because the record still contains the old one here; it
            // takes the new one only after the lengths are converted.
            ConvertSurveyUnit(sheet, old, stored, 0, pageOffset);
            unit.metresPerUnit = stored;
        }
        unit.name = name.substr(0, UnitConventionRecord::kMaxName);
        return true;
    });
}

void StoreInputHeightReference(GeodeticWizardModel& sheet, const HeightChoice& choice)
{
    subblockfields::EditIn<HeightSettings>(sheet.GetHeightSettings(), [&](HeightSettings& s) {
        // Compared before Fill overwrites the input; afterwards the edited parts would differ and
        // nothing would be carried over to the output.
        const EqualParts equal = Compare(s.input, s.output);
        Fill(sheet, s.input, choice);
        // From metres to the survey unit: 0.05 m is stored as 0.164 in feet.
        s.input.accuracy = CombinedStDev(sheet, choice.geoidModel, choice.levelModel) / sheet.MetresPerUnit();
        if (s.input.geoidModel > 1)
            CopyParts(s.input, s.output, equal);
    });
}

// Stores the output reference and works out the input accuracy anew from how the two references
// relate. The input follows the output only while it has geoid model 0 and the new output model is
// above 1.
void StoreOutputHeightReference(GeodeticWizardModel& sheet, const HeightChoice& choice, std::int32_t dtmMode)
{
    const double f = sheet.MetresPerUnit();
    subblockfields::EditIn<HeightSettings>(sheet.GetHeightSettings(), [&](HeightSettings& s) {
        const EqualParts equal = Compare(s.input, s.output);
        const std::int32_t m1 = choice.geoidModel, m2 = choice.levelModel;
        Fill(sheet, s.output, choice);
        s.output.accuracy = CombinedStDev(sheet, m1, m2) / f;
        if (s.input.geoidModel == 0 && s.output.geoidModel > 1)
            CopyParts(s.output, s.input, equal);
        // The input accuracy starts from the catalogue every time, so leaving and
        // entering the page does not shrink it.
        double a = CombinedStDev(sheet, s.input.geoidModel, s.input.levelModel) / f;
        if (s.input.geoidModel == s.output.geoidModel && s.input.levelModel == s.output.levelModel) {
            // With the same models on both sides most of the error cancels, and a quarter is kept:
            // 0.04 becomes 0.01.
            a *= 0.25;
        } else if (s.input.geoidModel == m1) {
            // Same geoid but another level model: a quarter of the input's deviation remains, and
            // the output level model adds its own in full. With 0.04 and a level deviation of 0.03
            // this gives the root of 0.0009 + 0.0001, about 0.032.
            const double quarter = a * 0.25;
            a = quarter;
            if (m2 > 1000) {
                const double l = StDev(sheet, m2) / f;
                a = std::sqrt(l * l + quarter * quarter);
            }
        } else if (s.output.geoidModel >= 1) {
            // Different geoids share no error, so both deviations count in full: 0.03 and 0.04
            // give 0.05. For an output model below 1 the input's own deviation stands.
            const double c = CombinedStDev(sheet, m1, m2) / f;
            a = std::sqrt(c * c + a * a);
        }
        s.input.accuracy = a;
        s.dtmMode = dtmMode;
    });
}

// Returns false, after telling the user, as long as no datum has the survey role.
bool CheckOutputPage(const GeodeticWizardModel& sheet)
{
    if (!sheet.FindSurveyDatum().empty())
        return true;
    ShowMessage("One of the datums must be the survey datum", "", MB_OK | MB_ICONERROR);
    return false;
}

// Any stored kind other than 1001 or 1002, as well as a missing header, is opened as type 0. The
// change then goes through ChangeLocalGridType, so loading can itself create or rewrite the
// header.
void LoadLocalGrid(GeodeticWizardModel& sheet, LocalGridState& state)
{
    auto g = sheet.GetLocalGridHeader();
    const std::int32_t type = g.empty() ? 0 : LocalGridHeader::Read(g).kind;
    ChangeLocalGridType(sheet, state, type == 1001 || type == 1002 ? type : 0);
}

// Switches the page to another grid type and refills its state from the sheet. Without a
// projection header only the type is set; description and values keep what they had.
void ChangeLocalGridType(GeodeticWizardModel& sheet, LocalGridState& state, std::int32_t type)
{
    state.type = type;
    auto header = sheet.GetProjectionHeader();
    if (header.empty())
        return;
    auto g = sheet.GetLocalGridHeader();
    if (g.empty()) {
        sheet.SetLocalGridHeader({}, 0);
        // The earlier view was empty, so the header just created has to be fetched before it is
        // read below.
        g = sheet.GetLocalGridHeader();
    } else if (const std::int32_t previous = LocalGridHeader::Read(g).kind; previous != type) {
        // The edit is made on a copy, which is then handed over with the previous kind. Places 3
        // to 5 of each column are zeroed because they contain azimuth and scales in one kind but
        // lengths in 1002, so old numbers would be misread.
        std::vector<std::uint8_t> record(g.begin(), g.begin() + LocalGridHeader::kSize);
        subblockfields::EditIn<LocalGridHeader>(record, [&](LocalGridHeader& h) {
            h.kind = type;
            h.name = "Local Construction Grid";
            // Azimuth and the two scales of both columns.
            for (auto* column : {&h.construction, &h.projection})
                for (std::size_t k : {3u, 4u, 5u})
                    (*column)[k] = 0.0;
        });
        sheet.SetLocalGridHeader(record, previous);
        g = sheet.GetLocalGridHeader();
    }
    // Type 0 has no local grid name of its own and shows the projection's name.
    state.description = type == 0 ? ProjectionHeader::Read(header).name : LocalGridHeader::Read(g).name;
    if (type == 0 || type == 1001 || type == 1002) {
        state.values = LocalGridHeader::Read(g).Values();
        // Scales of 0 get defaults, the first before the second because the second copies it:
        // 0.9996 and 0 become 0.9996 twice, and 0 and 0 become 1 and 1. The two columns start at
        // places 0 and 6. The defaults exist only in the page state until StoreLocalGrid writes
        // them.
        if (type != 1002)
            for (std::size_t column : {0u, 6u}) {
                if (state.values[column + 4] == 0.0)
                    state.values[column + 4] = 1.0;
                if (state.values[column + 5] == 0.0)
                    state.values[column + 5] = state.values[column + 4];
            }
    }
}

// Writes the page back to the sheet and returns false if the page must stay open or there is no
// header to write to. After a failed check, failedField is 0 for the name or the value's place
// plus 1, so the scale at place 4 gives 5; otherwise it is -1.
bool StoreLocalGrid(GeodeticWizardModel& sheet, LocalGridState& state, bool finishing)
{
    state.failedField = -1;
    auto g = sheet.GetLocalGridHeader();
    if (g.empty())
        return false;
    const auto fail = [&](int field, const char* text) {
        state.failedField = field;
        ShowMessage(text, "", MB_OK | MB_ICONWARNING);
        return false;
    };
    switch (state.type) {
    // Type 0 means no local grid, so its block is removed instead of being stored with empty
    // values.
    case 0: sheet.projectionItem.DeleteBlocksOfType(blockLocalGrid); return true;
    case 1001:
    case 1002:
        // Checked only on finishing, so a half-filled page can be left and its entries are still
        // stored.
        if (finishing) {
            if (state.description.empty())
                return fail(0, "Please enter a name");
            if (state.type == 1001) {
                // Written as a negation so that a value that is not a number is refused too.
                if (!(state.values[4] > 0.0))
                    return fail(5, "Scale factor must be greater than 0");
                if (!(state.values[5] > 0.0))
                    return fail(6, "Scale factor must be greater than 0");
                // Places 3 and 9 are the azimuths of the two columns. The range accepts both ways
                // of writing an angle, so -90 and 270 both pass.
                for (std::size_t at : {3u, 9u})
                    if (state.values[at] < -180.0 || state.values[at] > 360.0)
                        return fail(static_cast<int>(at) + 1, "Invalid azimuth");
            }
        }
        subblockfields::EditIn<LocalGridHeader>(g, [&](LocalGridHeader& h) {
            h.kind = state.type;
            // The factor is stored along with the values, so the record states the unit its
            // lengths are in.
            h.metresPerUnit = sheet.MetresPerUnit();
            h.name = state.description.substr(0, LocalGridHeader::kMaxName);
            h.SetValues(state.values);
        });
        return true;
    // Only the name is checked for this type and nothing is written; fail returns false after
    // showing its message, which makes the whole expression false.
    case 1003: return !finishing || !state.description.empty() || fail(0, "Please enter a name");
    default: return true;
    }
}

}  // namespace Zel::GeodeticEditors
