#include "database/lists/ObsDefList.h"

#include <algorithm>
#include <cmath>

#include "database/codesets/ObservationTypes.h"
#include "database/codesets/TypeCodes.h"
#include "database/lists/NodeDefList.h"
#include "database/lists/SysDefList.h"

namespace le = Zel::le;
using namespace ObsField;

namespace {

std::int32_t I(const ObsRecord& r, std::size_t off) { return le::I32(r.bytes, off); }

bool Matches(std::int32_t wanted, std::int32_t value) { return wanted <= 0 || value == wanted; }

std::int32_t NodeObject(const CNodeDefList& nodes, std::int32_t number)
{
    return nodes.GetObjectId(number);
}

}  // namespace

bool CObsDefList::WriteBlock(CZELFile& file)
{
    WriteRecords(file, blockObservationDefinitions, [](ObsRecord& r) { r.bytes[WorkingFlag] = 0; });
    return true;
}

bool CObsDefList::ReadBlock(CZELFile& file)
{
    auto size = [](std::int32_t id) -> std::size_t {
        return id == blockObservationDefinitions ? 240 : id == blockObservationDefinitionsOld37 ? 200
                                                     : id == blockObservationDefinitionsOld4   ? 192
                                                                                               : 0;
    };
    const std::int32_t id = ReadRecords(
        file, 0,
        [this](std::span<const std::uint8_t> raw) {
            ObsRecord r;
            if (raw.size() == 240) {
                std::copy(raw.begin(), raw.end(), r.bytes.begin());
            } else if (raw.size() == 200) {
                le::Copy(r.bytes, 0, raw, 0, 12);
                le::Copy(r.bytes, Name, raw, 12, 61);
                le::Copy(r.bytes, 74, raw, 74, 2);
                le::Copy(r.bytes, 76, raw, 76, 24);
                le::Copy(r.bytes, 104, raw, 104, 48);
                le::Copy(r.bytes, 160, raw, 152, 8);
                le::Copy(r.bytes, Text1, raw, 160, 11);
                le::Copy(r.bytes, Text2, raw, 171, 11);
                le::Copy(r.bytes, Text3, raw, 182, 14);
                le::Copy(r.bytes, Limit, raw, 196, 4);
            } else {
                le::Copy(r.bytes, 0, raw, 0, 12);
                le::Copy(r.bytes, Name, raw, 12, 61);
                le::Copy(r.bytes, 76, raw, 76, 16);
                le::Copy(r.bytes, 104, raw, 104, 48);
                le::Copy(r.bytes, 160, raw, 152, 4);
                le::Copy(r.bytes, Text1, raw, 156, 11);
                le::Copy(r.bytes, Text2, raw, 167, 11);
                le::Copy(r.bytes, Text3, raw, 178, 14);
                le::SetF32(r.bytes, Limit, GetDefaultObservationLimit(I(r, Type)));
            }
            if (raw.size() != 240) {
                // Text terminators of the short fields and the name.
                r.bytes[Name + 60] = 0;
                r.bytes[Text1 + 10] = 0;
                r.bytes[Text2 + 10] = 0;
                r.bytes[Text3 + 13] = 0;
                r.bytes[WorkingFlag] = 0;
            }
            Add(r);
            return true;
        },
        size);
    return size(id) != 0;
}

ObsRecord* CObsDefList::FindByObservationId(std::int32_t id) const
{
    if (id == 0)
        return nullptr;
    return FindFirst([id](const ObsRecord& r) { return I(r, Id) == id; });
}

ObsRecord* CObsDefList::FindNthBySystem(std::int32_t systemId, std::int32_t type, int n) const
{
    return FindNth(n, [=](const ObsRecord& r) { return I(r, SystemId) == systemId && Matches(type, I(r, Type)); });
}

ObsRecord* CObsDefList::FindNthByType(std::int32_t type, int n) const
{
    return FindNth(n, [=](const ObsRecord& r) { return I(r, Type) == type; });
}

ObsRecord* CObsDefList::FindBySystemAndNodes(std::int32_t systemId, std::int32_t type, std::int32_t node,
                                             std::int32_t node2, bool derivedOnly) const
{
    return FindFirst([=](const ObsRecord& r) {
        return I(r, SystemId) == systemId && Matches(type, I(r, Type)) && Matches(node, I(r, Node)) &&
               Matches(node2, I(r, Node2)) && (!derivedOnly || I(r, Id) < 0);
    });
}

ObsRecord* CObsDefList::FindByTypeAndNodes(std::int32_t type, std::int32_t node, std::int32_t node2,
                                           bool derivedOnly) const
{
    return FindFirst([=](const ObsRecord& r) {
        return I(r, Type) == type && Matches(node, I(r, Node)) && Matches(node2, I(r, Node2)) &&
               (!derivedOnly || I(r, Id) < 0);
    });
}

ObsRecord* CObsDefList::FindByNodeRecord(const std::uint8_t* node, bool first, bool second) const
{
    if (!node)
        return nullptr;
    const std::int32_t number = le::I32(std::span<const std::uint8_t>(node, NodeRecord::kSize), NodeField::Number);
    return FindFirst([=](const ObsRecord& r) {
        return (first && I(r, Node) == number) || (second && I(r, Node2) == number);
    });
}

ObsRecord* CObsDefList::FindPartner(const ObsRecord& record) const
{
    const std::int32_t type = I(record, Type);
    std::vector<std::int32_t> partnerTypes;
    if (type == 91)
        partnerTypes = {51, 88};
    else if (type == 97)
        partnerTypes = {11};
    else
        return nullptr;
    const std::int32_t wanted = -I(record, Id);
    return FindFirst([&](const ObsRecord& r) {
        return I(r, Id) == wanted &&
               std::find(partnerTypes.begin(), partnerTypes.end(), I(r, Type)) != partnerTypes.end();
    });
}

ObsRecord* CObsDefList::FindNthPositionOrAttitude(std::int32_t systemId, int n) const
{
    return FindNth(n, [=](const ObsRecord& r) {
        return I(r, SystemId) == systemId && (IsPositionObservation(r.data()) || IsAttitudeObservation(r.data()));
    });
}

int CObsDefList::CountByType(std::int32_t type) const
{
    if (type < 0)
        return -1;
    return CountIf([=](const ObsRecord& r) { return I(r, Type) == type; });
}

int CObsDefList::CountBySystem(std::int32_t systemId) const
{
    if (systemId < 1)
        return -1;
    return CountIf([=](const ObsRecord& r) { return I(r, SystemId) == systemId; });
}

int CObsDefList::CountByNodes(std::int32_t node, std::int32_t node2) const
{
    if (node < 1)
        return -1;
    return CountIf([=](const ObsRecord& r) { return Matches(node, I(r, Node)) && Matches(node2, I(r, Node2)); });
}

void CObsDefList::CopyBySystem(const CObsDefList& source, std::int32_t systemId)
{
    CopyIf(source, [=](const ObsRecord& r) { return I(r, SystemId) == systemId; });
}

void CObsDefList::CopyByType(const CObsDefList& source, std::int32_t type)
{
    CopyIf(source, [=](const ObsRecord& r) { return I(r, Type) == type; });
}

void CObsDefList::CopyByNodePair(const CObsDefList& source, std::int32_t node, std::int32_t node2)
{
    CopyIf(source, [=](const ObsRecord& r) { return I(r, Node) == node && I(r, Node2) == node2; });
}

void CObsDefList::CopyByNode(const CObsDefList& source, std::int32_t node, bool first, bool second)
{
    CopyIf(source, [=](const ObsRecord& r) { return (first && I(r, Node) == node) || (second && I(r, Node2) == node); });
}

void CObsDefList::CopyWithEmptyThirdText(const CObsDefList& source)
{
    CopyIf(source, [](const ObsRecord& r) { return r.bytes[Text3] == 0; });
}

void CObsDefList::CopyByTypeOnObject(const CObsDefList& source, std::int32_t type, std::int32_t objectId,
                                     const CNodeDefList& nodes)
{
    CopyIf(source, [&](const ObsRecord& r) {
        return I(r, Type) == type && NodeObject(nodes, I(r, Node)) == objectId;
    });
}

void CObsDefList::CopyCrossObject(const CObsDefList& source, std::int32_t objectId, const CNodeDefList& nodes,
                                  bool bySecond)
{
    CopyIf(source, [&](const ObsRecord& r) {
        const std::int32_t a = NodeObject(nodes, I(r, Node));
        const std::int32_t b = NodeObject(nodes, I(r, Node2));
        if (a == -1 || b == -1 || a == b)
            return false;
        return (bySecond ? b : a) == objectId;
    });
}

int CObsDefList::CountEmptyShortTexts(std::int32_t systemId, const std::string& reference,
                                      const std::int32_t (&skip)[3]) const
{
    if (systemId < 1 || reference.empty())
        return -1;
    int empty = 0;
    for (const auto& r : m_records) {
        const std::int32_t number = I(*r, Number);
        if (I(*r, SystemId) != systemId || std::find(std::begin(skip), std::end(skip), number) != std::end(skip))
            continue;
        empty += r->bytes[Text1] == 0;
        empty += r->bytes[Text2] == 0;
    }
    return empty;
}

void CObsDefList::ClearShortTexts(std::int32_t systemId, const std::string& text)
{
    for (auto& r : m_records) {
        if (I(*r, SystemId) != systemId)
            continue;
        for (std::size_t off : {Text1, Text2})
            if (le::RawText(r->bytes, off, 11) == text)
                r->bytes[off] = 0;
    }
}

void CObsDefList::RemoveSystemsNotIn(const std::vector<std::int32_t>& systemIds)
{
    RemoveIf([&](const ObsRecord& r) {
        return std::find(systemIds.begin(), systemIds.end(), I(r, SystemId)) == systemIds.end();
    });
}

void CObsDefList::InsertBySystem(ITreeControl& tree, ITreeControl::Handle parent, std::int32_t systemId, int base) const
{
    for (const auto& r : m_records)
        if (I(*r, SystemId) == systemId)
            InsertObservationTreeItem(tree, parent, r->data(), base);
}

void CObsDefList::InsertByNode(ITreeControl& tree, ITreeControl::Handle parent, std::int32_t node, int base) const
{
    for (const auto& r : m_records)
        if (I(*r, Node) == node)
            InsertObservationTreeItem(tree, parent, r->data(), base);
}

void CObsDefList::InsertByObjectNodes(ITreeControl& tree, ITreeControl::Handle parent, std::int32_t objectId,
                                      const CNodeDefList& nodes, int base) const
{
    for (const auto& r : m_records)
        if (NodeObject(nodes, I(*r, Node)) == objectId)
            InsertObservationTreeItem(tree, parent, r->data(), base);
}

void FillObservationTree(int mode, ITreeControl::Handle parent, ITreeControl& tree, const CObsDefList& observations,
                         const CSysDefList& systems, bool skipOffsetSystems)
{
    constexpr int kObservationBase = 87;
    if (mode == 1) {
        for (const auto& r : observations)
            InsertObservationTreeItem(tree, parent, r->data(), kObservationBase);
        return;
    }
    if (mode != 0)
        return;
    for (const auto& s : systems) {
        const std::int32_t type = s->SystemType();
        if (type == stTimeSynchronization || (type == stOffset && skipOffsetSystems))
            continue;
        const ITreeControl::Handle item = InsertSystemTreeItem(tree, parent, s.get(), 40);
        observations.InsertBySystem(tree, item, s->SystemId(), kObservationBase);
        if (!tree.HasChildren(item))
            tree.DeleteItem(item);
    }
}

double CalibrateValue(double x, double c1, double c2, double s, double q)
{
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
    const double d = (y - c * s) * q * 4.0 + s * s;
    // No real root: the value cannot be reversed; keep it rather than produce NaN.
    if (d < 0.0)
        return y;
    const double r = std::sqrt(d);
    const double x1 = -(s + r) / (2.0 * q);
    const double x2 = (r - s) / (2.0 * q);
    return std::fabs(x1 - y) <= std::fabs(x2 - y) ? x1 : x2;
}

double CalibrateObservation(const ObsRecord& r, double x)
{
    return CalibrateValue(x, le::F64(r.bytes, Constant1), le::F64(r.bytes, Constant2), le::F64(r.bytes, Scale),
                          le::F64(r.bytes, Quadratic));
}

double ReverseCalibrateObservation(const ObsRecord& r, double y)
{
    return ReverseCalibrateValue(y, le::F64(r.bytes, Constant1), le::F64(r.bytes, Constant2),
                                 le::F64(r.bytes, Scale), le::F64(r.bytes, Quadratic));
}

double ScaleValue(double x, double s)
{
    return s != 0.0 ? x * s : x;
}

double ScaleObservation(const ObsRecord& r, double x)
{
    return ScaleValue(x, le::F64(r.bytes, Scale));
}

double ScaleObservation(const CObsDefList& list, std::int32_t number, double x)
{
    const ObsRecord* r = number < 1 ? nullptr : list.FindById(number);
    return r ? ScaleObservation(*r, x) : x;
}

double SoundVelocityRatio(const ObsRecord& r, double x, bool inverse)
{
    const double u1 = le::F64(r.bytes, SoundVelocity1), u2 = le::F64(r.bytes, SoundVelocity2);
    if (u1 == 0.0 || u2 == 0.0)
        return x;
    return inverse ? x * u1 / u2 : x * u2 / u1;
}
