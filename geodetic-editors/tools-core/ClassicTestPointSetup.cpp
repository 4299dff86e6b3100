/*
 * Carries test points between the datum slots of a chart datum transformation and corrects their
 * heights by an offset and sampled height models. Configure settles the model files and stores the
 * height reference, without which ApplyHeightCorrection returns kNoValue. A conversion first
 * selects its slot pair, then scales survey units to metres, computes, and scales back. The height
 * correction works on geographic coordinates of the first slot, sums its parts there in survey
 * units, and only then converts to the second slot.
 */
#include "geodetic-editors/tools-core/ClassicTestPointSetup.h"

#include <cmath>
#include <numbers>
#include <optional>

#include "database/codecs/GeodeticRecords.h"
#include "geodesy-lib/definitions/SetupItems.h"
#include "geodesy-lib/operations/Coordinate.h"
#include "geodesy/ClassicRecords.h"
#include "geodesy/HeaderRecordIndex.h"
#include "geodesy/ShiftCatalogue.h"

namespace Zel::GeodeticTools {

namespace {

// Radians per degree: multiply to get radians, divide to get degrees. Points here hold radians,
// the sampler interface takes degrees.
constexpr double kDegree = std::numbers::pi / 180.0;

// Strips spaces only, so tabs stay. A text of nothing but spaces is emptied by the first loop and
// comes back empty, which the name fallbacks below rely on.
std::string Trimmed(std::string text)
{
    while (!text.empty() && text.back() == ' ')
        text.pop_back();
    std::size_t i = 0;
    while (i < text.size() && text[i] == ' ')
        ++i;
    return text.substr(i);
}

}  // namespace

// ---- Geoid files through the geodesy library --------------------------------

struct GridFileSampler::Models {
    // A null operation marks a file that gave no usable model, so the same sampler does not try
    // that file again.
    std::map<std::string, std::unique_ptr<Zel::geo2::operation>> byFile;
};

GridFileSampler::GridFileSampler() : m_models(std::make_unique<Models>()) {}
// Defaulted here because the unique_ptr needs the complete Models type to delete it, and the
// header only declares it.
GridFileSampler::~GridFileSampler() = default;

std::optional<double> GridFileSampler::Sample(const std::string& file, double latitude, double longitude)
{
    using namespace Zel::geo2;
    auto found = m_models->byFile.find(file);
    if (found == m_models->byFile.end()) {
        vertical_datum datum("Test heights");
        datum.reference = index_item("WGS 84", 0);
        std::unique_ptr<operation> own;
        if (datum.add_geoid_model(file, "WGS 84", 0, std::string())) {
            if (operation* op = datum.get_operation()) {
                // The datum is local to this block, so the cache keeps a clone of its own. The
                // clone gets the same name and index as the input coordinate below.
                own = op->clone();
                own->set_names("WGS 84");
                own->set_indices(0);
            }
        }
        found = m_models->byFile.emplace(file, std::move(own)).first;
    }
    if (!found->second)
        return std::nullopt;
    // The library point takes longitude before latitude, in radians, the reverse of the parameter
    // order.
    const coordinate in("WGS 84", 0, kind_geographic, point3d{longitude * kDegree, latitude * kDegree, 0.0});
    const coordinate& out = found->second->apply_forward(in);
    if (!out.has_value() || !std::isfinite(out.position.z))
        return std::nullopt;
    // A separation of 45 m puts ellipsoidal height 0 at -45 above the model, so the negated result
    // is 45.
    return -out.position.z;  // height above the model from ellipsoidal 0: minus the separation
}

// ---- The classic set-up --------------------------------------------------------

class ClassicTestPointSetup::Trafo : public CChartDatum {
public:
    // The datum of a slot; none outside the slots or for a slot without a datum number.
    std::optional<Zel::geo2::codecs::DatumRecord> SlotDatum(int slot) const
    {
        if (slot < 0 || slot >= kSlotCount)
            return std::nullopt;
        auto datum = Zel::geo2::codecs::DatumRecord::Read(m_slots[static_cast<std::size_t>(slot)]);
        if (datum.id == 0)
            return std::nullopt;
        return datum;
    }
    std::string SlotName(int slot) const
    {
        const auto datum = SlotDatum(slot);
        return datum ? Trimmed(datum->name) : std::string();
    }
    std::string SlotEllipsoidName(int slot) const
    {
        const auto datum = SlotDatum(slot);
        return datum ? Trimmed(datum->ellipsoidName) : std::string();
    }
    // The shift entry joining two slots; -1 when none.
    int PairEntry(int a, int b) const
    {
        for (std::size_t i = 0; i < m_shifts.size(); ++i) {
            const auto rec = Zel::geo2::codecs::DatumShiftRecord::Read(m_shifts[i].shift);
            // Records number the slots from 1, so source 1 is slot 0. The pair matches in either
            // direction, and the first matching entry wins.
            const int first = rec.source - 1;
            const int second = rec.target - 1;
            if ((first == a && second == b) || (first == b && second == a))
                return static_cast<int>(i);
        }
        return -1;
    }
};

// The sampler is held by reference and must outlive this object. An empty modelDatum is allowed
// and leaves each model on the height reference's own slot; modelFile must be callable as soon as
// Configure meets a catalogue model.
ClassicTestPointSetup::ClassicTestPointSetup(IHeightModelSampler& sampler, ModelFileOf modelFile,
                                             ModelDatumOf modelDatum)
    : m_sampler(sampler),
      m_modelFile(std::move(modelFile)),
      m_modelDatum(std::move(modelDatum)),
      m_trafo(std::make_unique<Trafo>())
{
}

ClassicTestPointSetup::~ClassicTestPointSetup() = default;

void ClassicTestPointSetup::UseShiftCatalogues(const DatumShiftCatalogues& catalogues)
{
    m_trafo->UseShiftCatalogues(catalogues);
}

bool ClassicTestPointSetup::Setup(const CHdrList& header)
{
    return m_trafo->Setup(HeaderRecordIndex(header), false, 0, 1, 0);
}

void ClassicTestPointSetup::Select(int a, int b)
{
    // The order counts: (0, 1) and (1, 0) are different selections. An unchanged pair is not
    // selected again.
    if (m_trafo->PrimarySlot() != a || m_trafo->SecondarySlot() != b)
        m_trafo->SelectDatums(a, b);
}

ClassicPoint ClassicTestPointSetup::ToMetres(const ClassicPoint& p, int kind) const
{
    // Geographic points carry angles in the first two members, so only the height is scaled; other
    // kinds scale all three.
    if (kind == CoordinateKind::kGeographic)
        return {p.first, p.second, p.third * m_metres};
    return {p.first * m_metres, p.second * m_metres, p.third * m_metres};
}

ClassicPoint ClassicTestPointSetup::FromMetres(const ClassicPoint& p, int kind) const
{
    if (kind == CoordinateKind::kGeographic)
        return {p.first, p.second, p.third / m_metres};
    return {p.first / m_metres, p.second / m_metres, p.third / m_metres};
}

bool ClassicTestPointSetup::ConvertPoint(ClassicPoint& point, int fromKind, int toKind, int slotA, int slotB)
{
    Select(slotA, slotB);
    // Works on a copy, so a failed conversion leaves the caller's point as it was.
    ClassicPoint p = ToMetres(point, fromKind);
    if (!m_trafo->ConvertPoint(p, fromKind, toKind, slotA, slotB, true))
        return false;
    point = FromMetres(p, toKind);
    return true;
}

bool ClassicTestPointSetup::ComputeGridFactors(const ClassicPoint& point, int fromKind, int gridKind, int slotA,
                                               int slotB)
{
    Select(slotA, slotB);
    // Any grid kind other than 9 is computed as kind 1.
    return m_trafo->ComputeGridFactors(ToMetres(point, fromKind), fromKind, gridKind == 9 ? 9 : 1, slotA, slotB, true);
}

double ClassicTestPointSetup::Convergence(int slot) const { return m_trafo->GetConvergence(slot, true); }
double ClassicTestPointSetup::ScaleEasting(int slot) const { return m_trafo->GetScaleFactorEast(slot); }
double ClassicTestPointSetup::ScaleNorthing(int slot) const { return m_trafo->GetScaleFactorNorth(slot); }

std::string ClassicTestPointSetup::DatumShiftText(int slot, int otherSlot) const
{
    // A published shift by its name and EPSG code, another by its method; on one datum only the
    // shift a datum carries (HARN, meridian), else none.
    if (slot < 0 || slot >= CDatumTrafo::kSlotCount)
        return "None";
    if (otherSlot == slot)
        return m_trafo->GetShiftMethodName(slot, -1);
    const int entry = m_trafo->PairEntry(slot, otherSlot);
    // No entry gives an empty span, which the size test below turns into "Not Used" before
    // anything is read from it.
    const auto record = entry < 0 ? std::span<const std::uint8_t>() : m_trafo->ShiftEntryRecord(entry);
    if (record.size() < Zel::geo2::codecs::DatumShiftRecord::kSize)
        return "Not Used";
    const auto shift = Zel::geo2::codecs::DatumShiftRecord::Read(record);
    const std::string text = GetShiftText(m_trafo->Shifts(), shift.option, shift.method, false);
    return text.empty() ? "None" : text;
}

std::string ClassicTestPointSetup::EllipsoidName(int slot) const
{
    const std::string name = m_trafo->SlotEllipsoidName(slot);
    return name.empty() ? "Undefined" : name;
}

std::string ClassicTestPointSetup::DatumName(int slot) const
{
    const std::string name = m_trafo->SlotName(slot);
    return name.empty() ? "Survey Datum" : name;
}

std::vector<int> ClassicTestPointSetup::DatumSlots() const
{
    std::vector<int> slots;
    // A slot counts when either its datum name or its ellipsoid name is non-blank, so a numbered
    // datum with both blank is left out.
    for (int s = 0; s < CDatumTrafo::kSlotCount; ++s)
        if (!m_trafo->SlotName(s).empty() || !m_trafo->SlotEllipsoidName(s).empty())
            slots.push_back(s);
    return slots;
}

// Returns 0.0 when the reference is accepted and kNoValue when the transformation is invalid or a
// model has no file. The reference is stored last, after both files are known.
double ClassicTestPointSetup::Configure(const TestHeightReference& reference, bool reset)
{
    if (reset)
        Reset(true);
    if (!m_trafo->IsValid())
        return kNoValue;
    m_geoidFile.clear();
    m_levelFile.clear();
    // Geoid model 0 means no correction and 1 the offset alone, so files start at 2. Model 900
    // brings its own path; other ids are looked up.
    if (reference.geoidModel >= 2) {
        m_geoidFile = reference.geoidModel == 900 ? reference.geoidFile : m_modelFile(reference.geoidModel);
        if (m_geoidFile.empty())
            return kNoValue;
    }
    // A level model counts only on top of a geoid model or offset, and 1000 itself means none.
    // Geoid model 1 with level model 1900 therefore samples just the level file.
    if (reference.geoidModel >= 1 && reference.levelModel > 1000) {
        m_levelFile = reference.levelModel == 1900 ? reference.levelFile : m_modelFile(reference.levelModel);
        if (m_levelFile.empty())
            return kNoValue;
    }
    m_reference = reference;
    return 0.0;
}

// Returns the total correction in survey units. Mode 1 adds it to the height, mode 2 subtracts it,
// and any other mode only reports it while still converting the point. The caller's point is
// written at the very end, so a kNoValue return leaves it untouched.
double ClassicTestPointSetup::ApplyHeightCorrection(ClassicPoint& point, int fromKind, int toKind, int slotA, int slotB,
                                                    int mode)
{
    if (!m_reference)
        return kNoValue;
    ClassicPoint g = point;
    // Both slots are A here: the models must be applied before the datum change to slot B.
    if (!ConvertPoint(g, fromKind, CoordinateKind::kGeographic, slotA, slotA))
        return kNoValue;
    double n = 0.0;
    if (m_reference->geoidModel >= 1) {
        n = m_reference->offset;
        const struct {
            const std::string& file;
            std::int32_t id;
            bool geoid;
        } models[] = {{m_geoidFile, m_reference->geoidModel, true}, {m_levelFile, m_reference->levelModel, false}};
        for (const auto& model : models) {
            if (model.file.empty())
                continue;
            // A model is looked up on the datum its grid refers to. A geoid's separation there
            // is one on slot A less the height change of the way to that datum, taken at the
            // ellipsoidal height (mode 2 gives it; otherwise the height is above the model).
            const std::int32_t selector = m_modelDatum ? m_modelDatum(model.id) : 0;
            const int datum = selector == -2 || selector == -3 ? m_trafo->ModelDatumSlot(selector) : slotA;
            ClassicPoint at = ToMetres(g, CoordinateKind::kGeographic);
            // Stays 0 when the model's datum is slot A; an empty value after the call means the
            // conversion failed.
            std::optional<double> change = 0.0;
            if (datum != slotA && !(change = m_trafo->ConvertGeographicBetween(at, slotA, datum)))
                return kNoValue;
            // The position is in radians, latitude first, and the sampler wants degrees.
            const std::optional<double> v = m_sampler.Sample(model.file, at.first / kDegree, at.second / kDegree);
            if (!v)
                return kNoValue;
            double separation = *v;
            if (model.geoid && datum != slotA) {
                // Outside mode 2 the input height is above the model, so the first change was
                // taken at the wrong level for an ellipsoidal height. With a height of 10, a
                // sample of 45 and a change of 2, the surface is raised to 10 + 43 = 53 and the
                // change is taken again there.
                if (mode != 2) {
                    ClassicPoint surface = ToMetres(g, CoordinateKind::kGeographic);
                    surface.third += *v - *change;
                    if (!(change = m_trafo->ConvertGeographicBetween(surface, slotA, datum)))
                        return kNoValue;
                }
                // With a sample of 45 m and a height change of 2 m towards the model's datum, the
                // separation on slot A is 43 m. Level models skip this step.
                separation -= *change;
            }
            // The offset is already in survey units, the separation in metres: at 0.3048 metres
            // per unit, 30.48 m adds 100.
            n += separation / m_metres;
        }
    }
    if (mode == 1)
        g.third += n;
    else if (mode == 2)
        g.third -= n;
    if (!ConvertPoint(g, CoordinateKind::kGeographic, toKind, slotA, slotB))
        return kNoValue;
    point = g;
    return n;
}

// Forgets the height reference and its files whatever the argument; the datum transformation and
// the unit stay. Height corrections then need a new Configure.
void ClassicTestPointSetup::Reset(bool)
{
    m_reference.reset();
    m_geoidFile.clear();
    m_levelFile.clear();
}

}  // namespace Zel::GeodeticTools
