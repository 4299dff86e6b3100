#pragma once
// Squat of a vessel: the stored squat parameters (sub-block 213), squat table
// entries (sub-block 214) and the model that evaluates squat by the Froude
// (Dutch RWS), Barras (Dutch Navy), polynomial or speed-table method.
#include "database/codecs/DredgeRecords.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace Zel {
class SurveyUnits;
}

namespace Zel::Objects {

enum SquatMethod : std::int32_t {
    SquatNone = 0,
    SquatFroude = 1,
    SquatBarras = 2,
    SquatPolynomial = 3,
    SquatTable = 4,
    SquatFroudeRevolutionTable = 101,
    SquatBarrasRevolutionTable = 102,
};

enum SquatTableKind : std::int32_t {
    SquatKindRevolutionToSpeed = 1,
    SquatKindSpeedToSquat = 2,
};

// Sub-block 213 through its codec; Read of bytes short of kSize gives false
// and leaves the record unchanged.
struct sSquatParameters : Codecs::SquatParameters {
    bool Read(std::span<const std::uint8_t> bytes);
};

// Sub-block 214, as sSquatParameters.
struct sQ10n2 : Codecs::SquatTableEntry {
    bool Read(std::span<const std::uint8_t> bytes);
};

class CSquat {
public:
    static std::string GetMethodName(int code);
    static std::string GetTableKindName(int kind);
    static bool IsDefinedMethod(int code);
    static bool UsesHullDimensions(int code);
    static bool UsesRevolutionTable(int code);
    static bool UsesRevolution(int code);
    static bool IsKnownMethodCode(int code);

    // Conversions go through `units` (metres when null); it must outlive the model.
    explicit CSquat(const SurveyUnits* units = nullptr);
    virtual ~CSquat() = default;

    void Reset();
    bool Init(const sSquatParameters* record, double referenceDraught, const sQ10n2* table, int count);
    void SetFroude(double B0, double L0, double T, double Kv, double Kf, double referenceDraught);
    void SetBarras(double B0, double L0, double T, double Cb, double referenceDraught);
    void SetBarrasCoefficient(double Cb);
    void SetPolynomial(double X1, double X2);
    void SetTable(const sQ10n2* table, int count);

    bool Evaluate(double speed, double depth, double draught);
    bool EvaluateSquat(double speed, double depth, double draught, double* squat, double* froudeNumber);
    bool GetSquat(double* out) const;
    bool GetDepthFroudeNumber(double* out) const;
    bool ComputeFroude();
    bool ComputeBarras();
    bool ComputeTable();

    int Method() const { return m_nMethod; }

    struct Froude {
        std::int32_t referenceDraught = 0;
        double B0 = 0, L0 = 0, T = 0, Kv = 0, Kf = 0, F = 0, F2 = 0;
        double speed = 0, depth = 0, draught = 0, Fnh = 0, squat = 0;
    };
    struct Barras {
        std::int32_t referenceDraught = 0;
        double B0 = 0, L0 = 0, T = 0, Cb = 0, K = 0, Fb = 0, ratio = 0;
        double speed = 0, depth = 0, draught = 0, squat = 0;
    };
    struct Polynomial {
        double X1 = 0, X2 = 0, speed = 0, squat = 0;
    };
    struct Table {
        double speed = 0, squat = 0;
        std::vector<sQ10n2> entries;
    };
    const Froude& FroudeBlock() const { return m_Froude; }
    const Barras& BarrasBlock() const { return m_Barras; }
    const Polynomial& PolynomialBlock() const { return m_Poly; }

    // The constant of the Froude method (deliberately not standard gravity).
    static constexpr double kFroudeGravity = 9.7976432222;

private:
    double ToMeters(double units) const;
    double ToKnots(double units) const;
    double MetersToUnits(double meters) const;
    void LoadFroude(double B0, double L0, double T, double Kv, double Kf, double referenceDraught);
    void LoadBarras(double B0, double L0, double T, double Cb, double referenceDraught);

    const SurveyUnits* m_pUnits;
    std::int32_t m_nMethod = 0;
    Froude m_Froude;
    Barras m_Barras;
    Polynomial m_Poly;
    Table m_Table;
};

}  // namespace Zel::Objects
