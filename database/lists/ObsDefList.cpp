/*
 * Loads observation records from any of three block layouts, answers searches over them, and turns
 * raw values into calibrated ones and back. Reading converts the older layouts to the current
 * record image, so searches and counts work on a single form and decode its fields through
 * ReadFields. Searches scan in file order and return pointers to records the list still owns. The
 * calibration functions keep no state and treat a scale of 0 as no scaling.
 */
#include "database/lists/ObsDefList.h"

#include <algorithm>
#include <cmath>

#include "database/codesets/ObservationTypes.h"
#include "database/codesets/TypeCodes.h"
#include "database/lists/NodeDefList.h"
#include "database/lists/SysDefList.h"

namespace {

// Zero or a negative `wanted` accepts any value: (0, 51) matches, (88, 51) does not.
bool MatchesWanted(std::int32_t wanted, std::int32_t value) { return wanted <= 0 || value == wanted; }

}  // namespace

bool CObsDefList::WriteBlock(CZELFile& file)
{
    // The flag is cleared in the list's own records, not in copies, so it is also gone from memory
    // after a save.
    WriteRecords(file, blockObservationDefinitions,
                 [](ObsRecord& r) { EditFields(r, [](ObsDefFields& f) { f.working = 0; }); });
    return true;
}

bool CObsDefList::ReadBlock(CZELFile& file)
{
    auto size = [](std::int32_t id) -> std::size_t {
        // Size 0 marks an id that is none of the three: ReadRecords then stops after the header,
        // and the same test at the end turns this, or the -1 of an unreadable header, into false.
        return id == blockObservationDefinitions        ? ObsDefFields::kSize
               : id == blockObservationDefinitionsOld37 ? ObsDefFields::kSize37
               : id == blockObservationDefinitionsOld4  ? ObsDefFields::kSize4
                                                        : 0;
    };
    const std::int32_t id = ReadRecords(
        file, 0,
        [this](std::span<const std::uint8_t> raw) {
            ObsRecord r;
            if (raw.size() == ObsDefFields::kSize) {
                std::copy(raw.begin(), raw.end(), r.bytes.begin());
            } else {
                ObsDefFields f;
                if (raw.size() == ObsDefFields::kSize37) {
                    ObsDefFields::ReadOld37(raw, f);
                } else {
                    ObsDefFields::ReadOld4(raw, f);
                    f.limit = GetDefaultObservationLimit(f.type);
                }
                f.WriteTo(r.bytes);
            }
            Add(r);
            return true;
        },
        size);
    // True says only that the block id was known, even if the block was cut short. The records
    // read are appended to those already in the list.
    return size(id) != 0;
}

ObsRecord* CObsDefList::FindByObservationId(std::int32_t id) const
{
    // Negative ids can be found here, unlike in FindById; only 0 is refused.
    if (id == 0)
        return nullptr;
    return FindFirst([id](const ObsRecord& r) { return ReadFields(r).id == id; });
}

ObsRecord* CObsDefList::FindNthBySystem(std::int32_t systemId, std::int32_t type, int n) const
{
    return FindNth(n, [=](const ObsRecord& r) {
        return ReadFields(r).systemId == systemId && MatchesWanted(type, ReadFields(r).type);
    });
}

ObsRecord* CObsDefList::FindBySystemAndNodes(std::int32_t systemId, std::int32_t type, std::int32_t node,
                                             std::int32_t node2, bool derivedOnly) const
{
    return FindFirst([=](const ObsRecord& r) {
        return ReadFields(r).systemId == systemId && MatchesWanted(type, ReadFields(r).type) &&
               MatchesWanted(node, ReadFields(r).node) && MatchesWanted(node2, ReadFields(r).node2) &&
               (!derivedOnly || ReadFields(r).id < 0);
    });
}

ObsRecord* CObsDefList::FindPartner(const ObsRecord& record) const
{
    const std::int32_t type = ReadFields(record).type;
    std::vector<std::int32_t> partnerTypes;
    if (type == 91)
        partnerTypes = {51, 88};
    else if (type == 97)
        partnerTypes = {11};
    else
        return nullptr;
    // Partners carry opposite ids: a type 91 record with id -12 finds a type 51 or 88 record with
    // id 12. The search runs only from 91 or 97; passing the 51, 88 or 11 side gives nullptr.
    const std::int32_t wanted = -ReadFields(record).id;
    return FindFirst([&](const ObsRecord& r) {
        return ReadFields(r).id == wanted &&
               std::find(partnerTypes.begin(), partnerTypes.end(), ReadFields(r).type) != partnerTypes.end();
    });
}

int CObsDefList::CountByType(std::int32_t type) const
{
    if (type < 0)
        return -1;
    return CountIf([=](const ObsRecord& r) { return ReadFields(r).type == type; });
}

int CObsDefList::CountBySystem(std::int32_t systemId) const
{
    if (systemId < 1)
        return -1;
    return CountIf([=](const ObsRecord& r) { return ReadFields(r).systemId == systemId; });
}

void CObsDefList::CopyBySystem(const CObsDefList& source, std::int32_t systemId)
{
    CopyIf(source, [=](const ObsRecord& r) { return ReadFields(r).systemId == systemId; });
}

void CObsDefList::RemoveSystemsNotIn(const std::vector<std::int32_t>& systemIds)
{
    // An empty `systemIds` matches no record's system, so it empties the list.
    RemoveIf([&](const ObsRecord& r) {
        return std::find(systemIds.begin(), systemIds.end(), ReadFields(r).systemId) == systemIds.end();
    });
}

void CObsDefList::InsertBySystem(ITreeControl& tree, ITreeControl::Handle parent, std::int32_t systemId, int base) const
{
    for (const auto& r : m_records)
        if (ReadFields(*r).systemId == systemId)
            InsertObservationTreeItem(tree, parent, r->Bytes(), base);
}

void FillObservationTree(int mode, ITreeControl::Handle parent, ITreeControl& tree, const CObsDefList& observations,
                         const CSysDefList& systems, bool skipOffsetSystems)
{
    constexpr int kObservationBase = 87;
    if (mode == 1) {
        for (const auto& r : observations)
            InsertObservationTreeItem(tree, parent, r->Bytes(), kObservationBase);
        return;
    }
    if (mode != 0)
        return;
    for (const auto& s : systems) {
        const std::int32_t type = s->SystemType();
        if (type == stTimeSynchronization || (type == stOffset && skipOffsetSystems))
            continue;
        // The item goes in first because the observations need its handle as parent; it is taken
        // out again when none was added.
        const ITreeControl::Handle item = InsertSystemTreeItem(tree, parent, s.get(), 40);
        observations.InsertBySystem(tree, item, s->SystemId(), kObservationBase);
        if (!tree.HasChildren(item))
            tree.DeleteItem(item);
    }
}

double CalibrateValue(double x, double c1, double c2, double s, double q)
{
    // The quadratic term uses the raw x and is added after scaling: x 2, c1 1, c2 0, s 3, q 0.5
    // gives 3 * 3 + 0.5 * 4 = 11. With s at 0, q is ignored too.
    double y = x + c1 + c2;
    if (s != 0.0) {
        y *= s;
        if (q != 0.0)
            y += q * x * x;
    }
    return y;
}

double ReverseCalibrateValue(double y, double c1, double c2, double s, double q)
{
    const double c = c1 + c2;
    if (s == 0.0)
        return y - c;
    if (q == 0.0)
        return y / s - c;
    // Discriminant of q*x*x + s*x + (c*s - y) = 0. For y 11, c 1, s 3, q 0.5 it is 8 * 0.5 * 4 + 9
    // = 25, with roots -8 and 2.
    const double d = (y - c * s) * q * 4.0 + s * s;
    // No real root: the value cannot be reversed; keep it rather than produce NaN.
    if (d < 0.0)
        return y;
    const double r = std::sqrt(d);
    const double x1 = -(s + r) / (2.0 * q);
    const double x2 = (r - s) / (2.0 * q);
    // Both roots calibrate to y, so the one nearer to y is chosen: for 11 that is 2, not -8.
    return std::fabs(x1 - y) <= std::fabs(x2 - y) ? x1 : x2;
}

double CalibrateObservation(const ObsRecord& r, double x)
{
    const ObsDefFields f = ReadFields(r);
    return CalibrateValue(x, f.constant1, f.constant2, f.scale, f.quadratic);
}

double ScaleValue(double x, double s) { return s != 0.0 ? x * s : x; }

double ScaleObservation(const ObsRecord& r, double x) { return ScaleValue(x, ReadFields(r).scale); }

double ScaleObservation(const CObsDefList& list, std::int32_t number, double x)
{
    const ObsRecord* r = number < 1 ? nullptr : list.FindById(number);
    return r ? ScaleObservation(*r, x) : x;
}
