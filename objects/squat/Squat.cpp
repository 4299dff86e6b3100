/*
 * Models how far a vessel sinks at speed, by one of four methods. Choosing a method fills the
 * parameter block that belongs to it, and m_nMethod decides which block the later calls use.
 * Evaluate converts the caller's units, stores the inputs in that block and computes; GetSquat
 * then converts the stored result back. So a method must be set first, then Evaluate called, then
 * the results read. A false from Evaluate does not always mean that no squat was computed.
 */
#include "objects/squat/Squat.h"

#include "platform/units/SurveyUnits.h"

#include <cmath>

namespace Zel::Objects {

bool sSquatParameters::Read(std::span<const std::uint8_t> b)
{
    if (b.size() < kSize)
        return false;
    // The codec returns its base type, so the base part is assigned; the derived struct adds no
    // fields, which makes this the whole record.
    static_cast<Codecs::SquatParameters&>(*this) = Codecs::SquatParameters::Read(b);
    return true;
}

bool sQ10n2::Read(std::span<const std::uint8_t> b)
{
    if (b.size() < kSize)
        return false;
    static_cast<Codecs::SquatTableEntry&>(*this) = Codecs::SquatTableEntry::Read(b);
    return true;
}

// ---- Static operations -------------------------------------------------------

std::string CSquat::GetMethodName(int code)
{
    // The hundreds only mark the revolution table variant, so 101 gets the same name as 1.
    switch (code % 100) {
    case 1: return "Froude (Dutch RWS Method)";
    case 2: return "Barras (Dutch Navy Method)";
    case 3: return "Polynomial (Second Order)";
    case 4: return "Speed versus Squat (Table)";
    default: return "Not Defined";
    }
}

std::string CSquat::GetTableKindName(int kind)
{
    switch (kind) {
    case SquatKindRevolutionToSpeed: return "Conversion from Revolution to Speed";
    case SquatKindSpeedToSquat: return "Interpolate between speed and squat";
    default: return "Not Defined";
    }
}

// Looks at the last two digits alone, so 103 passes here although IsKnownMethodCode refuses it.
bool CSquat::IsDefinedMethod(int code)
{
    const int m = code % 100;
    return m >= 1 && m <= 4;
}

bool CSquat::UsesHullDimensions(int code)
{
    const int m = code % 100;
    return m == 1 || m == 2;
}

bool CSquat::UsesRevolutionTable(int code) { return code > 100; }

bool CSquat::UsesRevolution(int code) { return code == 1 || code == 2 || code == 101 || code == 102; }

bool CSquat::IsKnownMethodCode(int code) { return (code >= 1 && code <= 4) || code == 101 || code == 102; }

// ---- Model ---------------------------------------------------------------------

CSquat::CSquat(const SurveyUnits* units) : m_pUnits(units) { Reset(); }

// Factors of 1 are neutral in the Froude formula. The units pointer is kept.
void CSquat::Reset()
{
    m_nMethod = SquatNone;
    m_Froude = Froude{};
    m_Froude.Kv = 1.0;
    m_Froude.Kf = 1.0;
    m_Barras = Barras{};
    m_Poly = Polynomial{};
    m_Table = Table{};
}

double CSquat::ToMeters(double units) const { return m_pUnits ? m_pUnits->UnitsToMeters(units) : units; }

double CSquat::ToKnots(double units) const
{
    // Without units the speed is taken as metres per second: 5 becomes about 9.72 knots.
    return m_pUnits ? m_pUnits->UnitsToKnots(units) : units * 3600.0 / 1852.0;
}

double CSquat::MetersToUnits(double meters) const { return m_pUnits ? m_pUnits->MetersToUnits(meters) : meters; }

void CSquat::LoadFroude(double B0, double L0, double T, double Kv, double Kf, double referenceDraught)
{
    Reset();
    m_nMethod = SquatFroude;
    m_Froude.B0 = B0;
    // L0 is a divisor in ComputeFroude, so zero or less is replaced here.
    m_Froude.L0 = L0 <= 0 ? 10.0 : L0;
    m_Froude.T = T;
    m_Froude.Kv = Kv;
    m_Froude.Kf = Kf <= 0 ? 1.0 : Kf;
    // The flag records that T is two thirds of the reference draught, as with T 8 and reference
    // 12. ComputeFroude then derives T from the actual draught instead of using the stored one.
    if (referenceDraught > 0 && std::fabs(1.5 * T - referenceDraught) < 0.001)
        m_Froude.referenceDraught = 1;
}

void CSquat::LoadBarras(double B0, double L0, double T, double Cb, double referenceDraught)
{
    Reset();
    m_nMethod = SquatBarras;
    m_Barras.B0 = B0;
    m_Barras.L0 = L0;
    m_Barras.T = T;
    m_Barras.Cb = Cb;
    // K and Fb depend on Cb alone: Cb 0.85 gives K 0.9 and Fb 45 * 0.01 + 7.7 = 8.15. Fb is never
    // below 7.7, which keeps the divisor in ComputeBarras positive.
    m_Barras.K = 2.0 * Cb / 3.0 + 1.0 / 3.0;
    m_Barras.Fb = 45.0 * (1.0 - m_Barras.K) * (1.0 - m_Barras.K) + 7.7;
    if (referenceDraught > 0 && std::fabs(T - referenceDraught) < 0.001)
        m_Barras.referenceDraught = 1;
}

// The record's shared fields change meaning with the method, for example KfOrCbOrX2 is Kf, Cb or
// X2. Codes 101 and 102 load the plain models, so Method() reports 1 or 2 afterwards. A null
// record or another code gives false and leaves the model as it was.
bool CSquat::Init(const sSquatParameters* r, double referenceDraught, const sQ10n2* table, int count)
{
    if (!r)
        return false;
    switch (r->method) {
    case SquatFroude:
    case SquatFroudeRevolutionTable:
        LoadFroude(r->B0, r->L0, r->T, r->KvOrX1, r->KfOrCbOrX2, referenceDraught);
        return true;
    case SquatBarras:
    case SquatBarrasRevolutionTable: LoadBarras(r->B0, r->L0, r->T, r->KfOrCbOrX2, referenceDraught); return true;
    case SquatPolynomial: SetPolynomial(r->KvOrX1, r->KfOrCbOrX2); return true;
    case SquatTable: SetTable(table, count); return true;
    default: return false;
    }
}

void CSquat::SetFroude(double B0, double L0, double T, double Kv, double Kf, double referenceDraught)
{
    LoadFroude(B0, L0, T, Kv, Kf, referenceDraught);
}

void CSquat::SetBarras(double B0, double L0, double T, double Cb, double referenceDraught)
{
    LoadBarras(B0, L0, T, Cb, referenceDraught);
}

// Does not reset, so dimensions and draught already loaded stay in force; K and Fb must follow Cb.
void CSquat::SetBarrasCoefficient(double Cb)
{
    m_nMethod = SquatBarras;
    m_Barras.Cb = Cb;
    m_Barras.K = 2.0 * Cb / 3.0 + 1.0 / 3.0;
    m_Barras.Fb = 45.0 * (1.0 - m_Barras.K) * (1.0 - m_Barras.K) + 7.7;
}

void CSquat::SetPolynomial(double X1, double X2)
{
    Reset();
    m_nMethod = SquatPolynomial;
    m_Poly.X1 = X1;
    m_Poly.X2 = X2;
}

// Copies the entries, which must be in ascending speed order for ComputeTable. A null table or a
// count of zero or less still selects the method, but Evaluate then gives false.
void CSquat::SetTable(const sQ10n2* table, int count)
{
    Reset();
    m_nMethod = SquatTable;
    if (table && count > 0)
        m_Table.entries.assign(table, table + count);
}

bool CSquat::Evaluate(double speed, double depth, double draught)
{
    switch (m_nMethod) {
    case SquatFroude:
        m_Froude.speed = ToMeters(speed);
        m_Froude.depth = ToMeters(depth);
        m_Froude.draught = ToMeters(draught);
        return ComputeFroude();
    case SquatBarras:
        m_Barras.speed = ToKnots(speed);
        m_Barras.depth = ToMeters(depth);
        m_Barras.draught = ToMeters(draught);
        return ComputeBarras();
    case SquatPolynomial:
        m_Poly.speed = ToKnots(speed);
        // Cleared before the refusal below, so that GetSquat cannot return an earlier result.
        m_Poly.squat = 0;
        if (m_Poly.X1 == 0 && m_Poly.X2 == 0)
            return false;
        // With X1 0.01 and X2 0.002, 10 knots gives 0.2 + 0.1 = 0.3. Depth and draught play no
        // part.
        m_Poly.squat = m_Poly.X2 * m_Poly.speed * m_Poly.speed + m_Poly.X1 * m_Poly.speed;
        return true;
    case SquatTable: m_Table.speed = ToMeters(speed); return ComputeTable();
    default: return false;
    }
}

bool CSquat::ComputeFroude()
{
    Froude& f = m_Froude;
    f.Fnh = 0;
    f.squat = 0;
    // A depth of zero or below has no Froude number (and would divide by zero).
    if (f.L0 <= 0 || !(f.depth > 0))
        return false;
    double t = f.T;
    if (f.referenceDraught == 1 && f.draught > 0)
        t = 2.0 * f.draught / 3.0;
    // Water deeper than six times t counts as that deep: for t 8 the limit is 48. The stored depth
    // is overwritten, so FroudeBlock shows the limited value.
    if (6.0 * t < f.depth)
        f.depth = 6.0 * t;
    // Tested again because a t of zero or less makes the limit itself zero or negative.
    if (!(f.depth > 0))
        return false;
    f.Fnh = f.speed / std::sqrt(kFroudeGravity * f.depth);
    f.F = f.Kf * f.Fnh;
    f.F2 = f.F * f.F;
    // The root is zero or undefined from F = 1 on, so it is left out there; squat is still set,
    // but the result is false. For Kv and Kf 1, B0 30, L0 200, t 8, depth 10 and speed 5, F2 is
    // 0.255 and squat about 0.355.
    if (f.F < 1.0)
        f.squat = f.Kv * f.B0 * t * f.F2 / (f.L0 * std::sqrt(1.0 - f.F2));
    else
        f.squat = f.Kv * f.B0 * t * f.F2 / f.L0;
    return f.F < 1.0;
}

bool CSquat::ComputeBarras()
{
    Barras& b = m_Barras;
    b.squat = 0;
    // The caller's draught counts only if T matched the reference draught on loading; otherwise T
    // replaces it.
    if (b.referenceDraught == 0 || b.draught <= 0)
        b.draught = b.T;
    if (b.Cb == 0 || b.draught == 0)
        return false;
    b.ratio = b.depth / b.draught;
    if (b.ratio > 1.0) {
        const double s = 1.0 / (b.Fb * b.ratio - 1.0);
        // The absolute speed is needed because a negative base with a fractional power gives NaN.
        // Cb 0.85, draught 10, depth 12 and 10 knots give ratio 1.2 and squat about 0.80.
        b.squat = std::pow(s, 2.0 / 3.0) * (b.Cb / 30.0) * std::pow(std::fabs(b.speed), 2.08);
    }
    // True while the vessel, sunk by the squat, stays clear of the bottom: 10.80 < 12 in that
    // example.
    return b.squat + b.draught < b.depth;
}

bool CSquat::ComputeTable()
{
    Table& t = m_Table;
    t.squat = 0;
    const auto& e = t.entries;
    if (e.empty())
        return false;
    const double v = t.speed;
    // Speeds outside the table take the nearest end value; nothing is extrapolated.
    if (v <= e.front().speed) {
        t.squat = e.front().squat;
        return true;
    }
    if (v >= e.back().speed) {
        t.squat = e.back().squat;
        return true;
    }
    constexpr double kTol = 1e-10;
    for (std::size_t i = 0; i + 1 < e.size(); ++i) {
        const double x1 = e[i].speed, x2 = e[i + 1].speed, y1 = e[i].squat, y2 = e[i + 1].squat;
        if (!(x1 <= v && v <= x2))
            continue;
        if (std::fabs(y2 - y1) < kTol)
            t.squat = y1;
        else if (std::fabs(x2 - x1) < kTol)
            t.squat = (y1 + y2) / 2.0;
        else if (std::fabs(v - x1) < kTol)
            t.squat = y1;
        else if (std::fabs(v - x2) < kTol)
            t.squat = y2;
        else
            t.squat = y1 + (y2 - y1) * (v - x1) / (x2 - x1);
        break;
    }
    return true;
}

// Gives the result of the last Evaluate, or 0 if none followed the choice of method. The
// polynomial result is passed on without conversion.
bool CSquat::GetSquat(double* out) const
{
    if (!out)
        return false;
    switch (m_nMethod) {
    case SquatFroude: *out = MetersToUnits(m_Froude.squat); return true;
    case SquatBarras: *out = MetersToUnits(m_Barras.squat); return true;
    case SquatPolynomial: *out = m_Poly.squat; return true;
    case SquatTable: *out = MetersToUnits(m_Table.squat); return true;
    default: return false;
    }
}

// Fnh is the plain number, before the factor Kf.
bool CSquat::GetDepthFroudeNumber(double* out) const
{
    if (!out || m_nMethod != SquatFroude)
        return false;
    *out = m_Froude.Fnh;
    return true;
}

// The outputs are filled even when the result is false, so a squat at F of 1 or more still reaches
// the caller. froudeNumber is left untouched for other methods.
bool CSquat::EvaluateSquat(double speed, double depth, double draught, double* squat, double* froudeNumber)
{
    const bool ok = Evaluate(speed, depth, draught);
    if (squat)
        GetSquat(squat);
    if (froudeNumber && m_nMethod == SquatFroude)
        *froudeNumber = m_Froude.Fnh;
    return ok;
}

}  // namespace Zel::Objects
