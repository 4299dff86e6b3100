/*
 * Converts the squat records of an item to display units and back, checks them, and derives the
 * curve, axis limits and text report. LoadSquat fills a SquatFields copy, which the page can
 * change freely until StoreSquat writes it back. The revolution table works differently: its
 * functions read and change the item's blocks directly, addressing them by ordinal. Speed/squat
 * rows and revolution rows share the block type BlockSquatTable and are told apart by their kind.
 * The method number modulo 100 selects the formula, and 100 added to it marks the use of a
 * revolution table.
 */
#include "object-editors/core/SquatPageRules.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <span>

#include "document/BlockRecords.h"
#include "foundation/text/StringFunctions.h"
#include "objects/squat/Squat.h"
#include "objects/wizard/ObjectRecords.h"
#include "platform/FileReplace.h"
#include "platform/Prompt.h"
#include "platform/units/SurveyUnits.h"

namespace Zel::ObjectEditors {

using namespace Zel::Objects;

namespace {

constexpr double kKnot = 1852.0 / 3600.0;  // m/s

// Survey units per second of a speed in knots, and back.
double KnotsToUnits(const SurveyUnits& u, double knots) { return u.MetersToUnits(knots * kKnot); }
double UnitsToKnots(const SurveyUnits& u, double units) { return u.UnitsToMeters(units) / kKnot; }

}  // namespace

// Speeds are compared as text with three decimals, so 5.0001 and 5.0004 count as equal. Only
// neighbours are compared, so the table must be sorted for all repeats to show. The first row is
// never marked.
std::vector<bool> SquatFields::DuplicateRows() const
{
    std::vector<bool> out(table.size(), false);
    for (std::size_t i = 1; i < table.size(); ++i)
        out[i] = FormatString("%.3f", table[i].speedKnots) == FormatString("%.3f", table[i - 1].speedKnots);
    return out;
}

void SquatFields::SortTable()
{
    // A stable sort keeps rows of equal speed in their earlier order.
    std::stable_sort(table.begin(), table.end(),
                     [](const SquatRow& a, const SquatRow& b) { return a.speedKnots < b.speedKnots; });
}

// Without a parameter block the defaults are returned. Otherwise only the fields that the method
// uses are filled and the rest keep their defaults.
SquatFields LoadSquat(const CItemData& item, const SurveyUnits& u)
{
    SquatFields f;
    const std::uint8_t* b = item.GetBlock(BlockSquatParameters, 1);
    if (!b)
        return f;
    sSquatParameters p;
    p.Read(std::span<const std::uint8_t>(b, sSquatParameters::kSize));
    f.method = p.method;
    f.objectId = p.objectId;
    // Drops the revolution-table mark: 101 and 1 both select the first branch.
    const int m = p.method % 100;
    if (m == 1 || m == 2 || m == 3) {
        f.b0 = static_cast<float>(u.MetersToUnits(p.B0));
        f.l0 = static_cast<float>(u.MetersToUnits(p.L0));
    }
    if (m == 1) {
        // Method 1 shows one and a half times the stored T, so a stored 4 m appears as 6 m.
        // StoreSquat applies the inverse, and the two factors must change together.
        f.draught = static_cast<float>(u.MetersToUnits(1.5 * p.T));
        f.factor1 = p.KvOrX1;
        f.factor2 = p.KfOrCbOrX2;
        f.conversion = static_cast<float>(u.MetersToUnits(p.conversionFactor));
    } else if (m == 2) {
        f.draught = static_cast<float>(u.MetersToUnits(p.T));
        f.factor2 = p.KfOrCbOrX2;
        f.conversion = static_cast<float>(u.MetersToUnits(p.conversionFactor));
    } else if (m == 3) {
        f.draught = static_cast<float>(u.MetersToUnits(p.T));
        f.factor1 = p.KvOrX1;
        f.factor2 = p.KfOrCbOrX2;
        // For method 3 the stored factor is a speed in knots, not a length as in methods 1 and 2.
        f.conversion = static_cast<float>(KnotsToUnits(u, p.conversionFactor));
    } else if (m == 4) {
        // Block ordinals start at 1 and the first missing one ends the table.
        for (int n = 1;; ++n) {
            const std::uint8_t* e = item.GetBlock(BlockSquatTable, n);
            if (!e)
                break;
            sQ10n2 q;
            q.Read(std::span<const std::uint8_t>(e, sQ10n2::kSize));
            // The record holds metres per second; a stored 1 m/s becomes about 1.94 knots.
            f.table.push_back({UnitsToKnots(u, u.MetersToUnits(q.speed)), u.MetersToUnits(q.squat)});
        }
        f.SortTable();
    }
    f.conversionChoice = p.method > 100 ? 1 : 0;
    return f;
}

// All checks come before the first write, so a refused store leaves the item as it was. The name
// given to StoreResult::Fail identifies the field at fault. An item without a parameter block gets
// the same default result as a completed store, with nothing written.
StoreResult StoreSquat(CItemData& item, const SurveyUnits& u, const SquatFields& f, bool validate)
{
    const std::span<std::uint8_t> b = subblockfields::ItemBlockBytes(item, BlockSquatParameters);
    if (b.empty())
        return {};
    // The record is read at its full size further down, so a shorter block has to be turned away
    // first.
    if (b.size() < sSquatParameters::kSize) {
        Zel::ShowMessage("The object's records are damaged (a block is shorter than its record) and cannot be stored",
                         "Tamsora", Zel::MB_OK | Zel::MB_ICONWARNING);
        return StoreResult::Fail("method");
    }
    const int m = f.method % 100;
    // 0 itself is refused: the message says so, with the field's name.
    const auto inRange = [](double v) { return v > 0 && v <= 9999; };
    auto range = [](const char* field, const char* label) {
        Zel::ShowMessage(FormatString("%s: please enter a value greater than 0 and at most 9999", label), "Tamsora",
                         Zel::MB_OK | Zel::MB_ICONWARNING);
        return StoreResult::Fail(field);
    };
    if (validate) {
        if (m == 1 || m == 2) {
            if (!inRange(f.b0))
                return range("b0", "Width on water line (B0)");
            if (!inRange(f.l0))
                return range("l0", "Length on water line (L0)");
            if (!inRange(f.draught))
                return range("draught", "Nominal Draft");
        }
        // This applies to each method. For method 4 LoadSquat leaves the conversion at its default
        // 0.01, which passes.
        if (f.conversionChoice == 0 && !inRange(f.conversion))
            return range("conversion", "Conversion factor");
        // Revolution rows are not part of the fields, since they are edited in the item itself, so
        // the item's blocks are counted.
        if (f.conversionChoice == 1) {
            int rows = 0;
            for (int n = 1; item.GetBlock(BlockSquatTable, n); ++n)
                ++rows;
            if (rows < 2) {
                Zel::ShowMessage("Please define at least 2 items in the table", "Tamsora",
                                 Zel::MB_OK | Zel::MB_ICONWARNING);
                return StoreResult::Fail("conversionTable");
            }
        }
    }
    // Starts from the stored record so that values the method does not use survive; method 2, for
    // example, leaves KvOrX1 as it was.
    sSquatParameters p;
    p.Read(b);
    if (m == 1 || m == 2 || m == 3) {
        p.B0 = static_cast<float>(u.UnitsToMeters(f.b0));
        p.L0 = static_cast<float>(u.UnitsToMeters(f.l0));
    }
    if (m == 1) {
        // Inverse of the 1.5 in LoadSquat: a shown draught of 6 m is stored as 4 m.
        p.T = static_cast<float>(u.UnitsToMeters(2.0 * f.draught / 3.0));
        p.KvOrX1 = f.factor1;
        p.KfOrCbOrX2 = f.factor2;
        p.conversionFactor = static_cast<float>(u.UnitsToMeters(f.conversion));
    } else if (m == 2) {
        p.T = static_cast<float>(u.UnitsToMeters(f.draught));
        p.KfOrCbOrX2 = f.factor2;
        p.conversionFactor = static_cast<float>(u.UnitsToMeters(f.conversion));
    } else if (m == 3) {
        p.T = static_cast<float>(u.UnitsToMeters(f.draught));
        p.KvOrX1 = f.factor1;
        p.KfOrCbOrX2 = f.factor2;
        p.conversionFactor = static_cast<float>(UnitsToKnots(u, f.conversion));
    } else if (m == 4) {
        // The table is rewritten whole, in speed order. The fields are const, so a copy is sorted.
        item.DeleteBlocksOfType(BlockSquatTable);
        SquatFields sorted = f;
        sorted.SortTable();
        for (const SquatRow& row : sorted.table) {
            sQ10n2 q;
            q.objectId = f.objectId;
            q.speed = u.UnitsToMeters(KnotsToUnits(u, row.speedKnots));
            q.squat = u.UnitsToMeters(row.squat);
            q.kind = SquatKindSpeedToSquat;
            const std::vector<std::uint8_t> bytes = q.Write();
            item.AddBlock(BlockSquatTable, bytes.data(), static_cast<std::int32_t>(bytes.size()));
        }
    }
    // Brings the mark in line with the choice: method 1 with the table becomes 101, 101 with a
    // factor becomes 1, and 101 with the table stays.
    p.method = f.method;
    if (f.conversionChoice == 0 && p.method > 100)
        p.method -= 100;
    else if (f.conversionChoice == 1 && p.method < 100)
        p.method += 100;
    // The squat table's blocks were replaced above: the parameters' block is found again.
    subblockfields::StoreIn(subblockfields::ItemBlockBytes(item, BlockSquatParameters), p);
    return {};
}

// Method 3 samples squat = factor2 * v² + factor1 * v at steps + 1 evenly spaced speeds, both ends
// included; the defaults give 21 points, one per knot. steps is a divisor and must be at least 1.
std::vector<std::pair<double, double>> SquatCurve(const SquatFields& f, double minKnots, double maxKnots, int steps)
{
    std::vector<std::pair<double, double>> out;
    const int m = f.method % 100;
    if (m == 3) {
        for (int i = 0; i <= steps; ++i) {
            const double v = minKnots + (maxKnots - minKnots) * i / steps;
            out.emplace_back(v, f.factor2 * v * v + f.factor1 * v);
        }
    } else if (m == 4) {
        // The table method returns its own rows, sorted; the speed limits and steps play no part.
        SquatFields sorted = f;
        sorted.SortTable();
        for (const SquatRow& r : sorted.table)
            out.emplace_back(r.speedKnots, r.squat);
    }
    return out;
}

// The comparison is strict, so a largest squat of exactly 0.25 gives 0.5. Likewise 0.6 gives 0.75,
// while 1.3 is kept.
double SquatAxisMaximum(const std::vector<std::pair<double, double>>& curve)
{
    if (curve.empty())
        return 0.5;
    double top = curve.front().second;
    for (const auto& [v, s] : curve)
        top = std::max(top, s);
    for (double step : {0.25, 0.5, 0.75, 1.0})
        if (top < step)
            return step;
    return top;
}

// Mirrors the maximum below zero: -0.1 gives -0.25, exactly -0.25 gives -0.5, and -0.7 is kept.
double SquatAxisMinimum(const std::vector<std::pair<double, double>>& curve)
{
    if (curve.empty())
        return 0.0;
    double low = curve.front().second;
    for (const auto& [v, s] : curve)
        low = std::min(low, s);
    if (low >= 0)
        return 0.0;
    if (low > -0.25)
        return -0.25;
    if (low > -0.5)
        return -0.5;
    return low;
}

// The ordinal counts skipped blocks too: if the second of three blocks is a speed/squat entry, the
// rows carry 1 and 3. EditRevolution and RemoveRevolutions need these block positions, not row
// numbers. Rows are copies, so list them again after a change.
std::vector<RevolutionRow> RevolutionRows(const CItemData& item, const Zel::SurveyUnits& u)
{
    std::vector<RevolutionRow> rows;
    for (int n = 1; const std::uint8_t* b = item.GetBlock(BlockSquatTable, n); ++n) {
        sQ10n2 q;
        if (!q.Read(std::span<const std::uint8_t>(b, sQ10n2::kSize)) || q.kind == SquatKindSpeedToSquat)
            continue;
        RevolutionRow r;
        r.ordinal = n;
        r.revolution = q.revolution;
        r.speed = u.MetersToUnits(q.speed);
        r.revolutionText = FormatString("%.2f", r.revolution);
        r.speedText = FormatString("%.2f", r.speed);
        rows.push_back(r);
    }
    std::stable_sort(rows.begin(), rows.end(),
                     [](const RevolutionRow& a, const RevolutionRow& b) { return a.revolution < b.revolution; });
    return rows;
}

void AddRevolution(CItemData& item, std::int32_t objectId, double revolution, double speed, const Zel::SurveyUnits& u)
{
    sQ10n2 q;
    q.objectId = objectId;
    q.revolution = revolution;
    q.speed = u.UnitsToMeters(speed);
    q.kind = 1;
    const std::vector<std::uint8_t> bytes = q.Write();
    item.AddBlock(BlockSquatTable, bytes.data(), static_cast<std::int32_t>(bytes.size()));
}

void EditRevolution(CItemData& item, int ordinal, double revolution, double speed, const Zel::SurveyUnits& u)
{
    if (ordinal < 1)
        return;
    // Only the revolution and the speed are assigned; the callback leaves the entry's kind alone.
    subblockfields::EditIn<Zel::Codecs::SquatTableEntry>(subblockfields::ItemBlockBytes(item, BlockSquatTable, ordinal),
                                                         [&](Zel::Codecs::SquatTableEntry& q) {
                                                             q.revolution = revolution;
                                                             q.speed = u.UnitsToMeters(speed);
                                                         });
}

void RemoveRevolutions(CItemData& item, std::vector<int> ordinals)
{
    // Highest first, so the positions of the others stay.
    std::sort(ordinals.rbegin(), ordinals.rend());
    // A repeated ordinal would otherwise delete a second entry, the one that moved into the freed
    // position. unique drops only neighbours, so it relies on the sort.
    ordinals.erase(std::unique(ordinals.begin(), ordinals.end()), ordinals.end());
    for (int n : ordinals)
        item.DeleteBlock(BlockSquatTable, n);
}

// Uses the polynomial of SquatCurve's method 3. With x1 = 0.01 and x2 = 0.002 the line for 10
// knots shows 0.2 + 0.1 = 0.30000. The 20 in the range line and the loop's bound must stay equal.
std::string SquatReportText(std::int32_t method, double x1, double x2)
{
    std::string text(44, '-');
    text += "\nSquat Table\n";
    text += FormatString("Method:\t%s\n", CSquat::GetMethodName(method).c_str());
    text += "\tSquat = A + B * Speed + C * Speed^2\n";
    text += "Where:\tA is zero\n";
    text += FormatString("\tB is %8.5lf (Coefficient X1)\n", x1);
    text += FormatString("\tC is %8.5lf (Coefficient X2)\n", x2);
    text += "\tSquat in Survey Units\n";
    text += FormatString("\tSpeed range from 0 to %d knots\n", 20);
    text += "\n\tSpeed\tSquat\n";
    for (int v = 0; v <= 20; ++v)
        text += FormatString("\t%4.1lf\t%8.5lf\n", double(v), x2 * v * v + x1 * v);
    return text;
}

// Only FileException becomes false; other exceptions pass to the caller.
bool AppendSquatReport(const std::string& path, const std::string& text)
{
    try {
        AppendFileContent(path, text);
    } catch (const FileException&) {
        return false;
    }
    return true;
}

}  // namespace Zel::ObjectEditors
