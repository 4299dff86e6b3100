#pragma once
// The test of geodetic parameters over the template's own classic set-up: the
// datum transformation of its geodetic records and the geoid and water-level
// models its height references name, sampled from their files.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "geodesy/ChartDatum.h"
#include "geodetic-editors/tools-core/TestPointSetup.h"

class CHdrList;

namespace Zel::GeodeticTools {

// A height model file sampled at a geographic position (degrees): the
// separation in metres, none outside the model or for a file it cannot read.
class IHeightModelSampler {
public:
    virtual ~IHeightModelSampler() = default;
    virtual std::optional<double> Sample(const std::string& file, double latitude, double longitude) = 0;
};

// Geoid grid files read through the geodesy library (GTX and the other grid formats it knows).
class GridFileSampler : public IHeightModelSampler {
public:
    GridFileSampler();
    ~GridFileSampler() override;
    std::optional<double> Sample(const std::string& file, double latitude, double longitude) override;

private:
    struct Models;
    std::unique_ptr<Models> m_models;
};

class ClassicTestPointSetup : public ITestPointSetup {
public:
    // The file of a catalogue model id (empty when unknown).
    using ModelFileOf = std::function<std::string(std::int32_t modelId)>;
    // The datum a model's grid refers to, as a file-datum selector: -2 WGS 84 or an ITRF
    // datum, -3 a GRS 1980 datum, anything else the datum of the height reference.
    using ModelDatumOf = std::function<std::int32_t(std::int32_t modelId)>;

    ClassicTestPointSetup(IHeightModelSampler& sampler, ModelFileOf modelFile, ModelDatumOf modelDatum = {});
    ~ClassicTestPointSetup() override;
    // Sets the datum transformation up from the template's header records; false when it cannot.
    bool Setup(const CHdrList& header);
    // The catalogues the shifts are built from (the shipped ones unless given).
    void UseShiftCatalogues(const DatumShiftCatalogues& catalogues);
    // Metres per survey unit: the set-up computes in metres.
    void SetMetresPerUnit(double metres) { m_metres = metres > 0.0 ? metres : 1.0; }

    bool ConvertPoint(ClassicPoint& point, int fromKind, int toKind, int slotA, int slotB) override;
    bool ComputeGridFactors(const ClassicPoint& point, int fromKind, int gridKind, int slotA, int slotB) override;
    double Convergence(int slot) const override;
    double ScaleEasting(int slot) const override;
    double ScaleNorthing(int slot) const override;
    std::string DatumShiftText(int slot, int otherSlot) const override;
    std::string EllipsoidName(int slot) const override;
    double Configure(const TestHeightReference& reference, bool reset) override;
    double ApplyHeightCorrection(ClassicPoint& point, int fromKind, int toKind, int slotA, int slotB,
                                 int mode) override;
    void Reset(bool release) override;

    // The datum name of a slot ("Survey Datum" when empty or out of range).
    std::string DatumName(int slot) const;
    // The slots that hold a datum, in order.
    std::vector<int> DatumSlots() const;

private:
    class Trafo;
    void Select(int a, int b);
    ClassicPoint ToMetres(const ClassicPoint& p, int kind) const;
    ClassicPoint FromMetres(const ClassicPoint& p, int kind) const;

    IHeightModelSampler& m_sampler;
    ModelFileOf m_modelFile;
    ModelDatumOf m_modelDatum;
    std::unique_ptr<Trafo> m_trafo;
    double m_metres = 1.0;
    std::optional<TestHeightReference> m_reference;
    std::string m_geoidFile, m_levelFile;
};

}  // namespace Zel::GeodeticTools
