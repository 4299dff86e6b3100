#include "terrain/TMProjectFile.h"

#include "terrain/TMAttributeImages.h"

#include "foundation/misc/CheckedCast.h"
#include "platform/Prompt.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace Zel::terrain {

namespace {

enum AttributeSlot {
    kSetPoint = 0,
    kSetLine = 1,
    kSetPointTml = 2,
    kSetLineTml = 3,
    kSetComments = 4,
    kSetHyperLink = 5
};

std::string TrimSpaces(const std::string& s)
{
    const auto b = s.find_first_not_of(' ');
    if (b == std::string::npos)
        return {};
    return s.substr(b, s.find_last_not_of(' ') - b + 1);
}

std::string Printf(const char* pattern, int a)
{
    char buffer[160];
    std::snprintf(buffer, sizeof buffer, pattern, a);
    return buffer;
}

}  // namespace

bool CTMProjectFile::GetRecordInfo(std::int32_t record, TMRecordInfo& info)
{
    RecordValues v;
    if (!Ok(m_engine->GetRecordValues(record, v)))
        return false;
    info.record = record;
    info.type = v.v[0];
    info.layer = v.v[1];
    info.colour = v.v[2];
    info.value3 = v.v[3];
    info.linkedRecord = v.v[4];
    info.values = {v.v[5], v.v[6]};
    info.flags = v.v[7];
    info.elementCount = v.v[8];
    const Record* r = m_engine->Find(record);
    if (info.type == kText)
        info.name = r->text.substr(0, kRecordNameLength);
    else if (info.type == kBlock)
        info.name = r->blockName.substr(0, kRecordNameLength);
    else
        info.name = r->name.substr(0, kRecordNameLength);
    if (attributeDefinitionsLoaded) {
        info.hyperlink.clear();
        info.comment.clear();
        int sum = 0;
        if (HasAttribute(attributeSets[kSetHyperLink], record))
            sum += m_engine->GetAttribute(attributeSets[kSetHyperLink], record, "hyperlink", info.hyperlink);
        if (HasAttribute(attributeSets[kSetComments], record))
            sum += m_engine->GetAttribute(attributeSets[kSetComments], record, "comment1", info.comment);
        status = sum;
    }
    return status == 0;
}

bool CTMProjectFile::ModifyRecord(std::int32_t record, TMRecordInfo& info)
{
    Record* r = m_engine->FindMutable(record);
    if (!r)
        return Ok(kBadRecord);
    if (r->type == kText) {
        r->text = info.name;
        m_engine->SetDirty(true);
        status = 0;
    } else {
        SetRecordName(record, info.name);
    }
    Ok(m_engine->SetRecordValue(record, 1, info.colour));
    if (info.layer >= 0)
        Ok(m_engine->SetRecordValue(record, 1024, info.layer));
    Ok(m_engine->SetRecordValue(record, 128, info.flags & 0x80));
    const int hyperlinkSet = attributeSets[kSetHyperLink];
    const int commentSet = attributeSets[kSetComments];
    if (attributeDefinitionsLoaded && (hyperlinkSet >= 0 || commentSet >= 0)) {
        int sum = status;
        if (hyperlinkSet >= 0 && (!info.hyperlink.empty() || HasAttribute(hyperlinkSet, record)))
            sum += m_engine->PutAttribute(hyperlinkSet, record, "hyperlink", info.hyperlink);
        if (commentSet >= 0 && (!info.comment.empty() || HasAttribute(commentSet, record)))
            sum += m_engine->PutAttribute(commentSet, record, "comment1", info.comment);
        status = sum;
    }
    return status == 0;
}

bool CTMProjectFile::SetRecordName(std::int32_t record, const std::string& name)
{
    return Ok(m_engine->PutRecordName(record, TrimSpaces(name).substr(0, kRecordNameLength)));
}

std::string CTMProjectFile::GetRecordName(std::int32_t record)
{
    std::string name;
    Ok(m_engine->GetRecordName(record, name));
    return name;
}

std::string CTMProjectFile::GetRecordTypeName(std::int32_t type)
{
    switch (type) {
    case kPoint: return "POINT";
    case kPline: return "PLINE";
    case kSet: return "SET";
    case kText: return "TEXT";
    case kTable: return "TABLE";
    case kAttribute: return "ATTRIBUTE";
    case kBlock: return "BLOCK";
    default: return Printf("Undefined Type (%d)", type);
    }
}

std::string CTMProjectFile::GetLineKindName(std::int32_t kind)
{
    switch (kind) {
    case 0: return "Point";
    case 1: return "Line";
    case 2: return "Route";
    default: return Printf("Undefined Type (%d)", kind);
    }
}

bool CTMProjectFile::HasAttribute(std::int32_t set, std::int32_t record) const
{
    return set >= 0 && m_engine->HasAttribute(set, record);
}

int CTMProjectFile::GetNumbers(int set, std::int32_t record,
                               std::initializer_list<std::pair<const char*, double*>> values) const
{
    int sum = 0;
    for (const auto& [name, value] : values)
        sum += m_engine->GetAttribute(set, record, name, *value);
    return sum;
}

int CTMProjectFile::PutNumbers(int set, std::int32_t record,
                               std::initializer_list<std::pair<const char*, double>> values)
{
    int sum = 0;
    for (const auto& [name, value] : values)
        sum += m_engine->PutAttribute(set, record, name, value);
    return sum;
}

bool CTMProjectFile::ReadPointAttributes(std::int32_t record, TMPointAttributes& a)
{
    if (!attributeDefinitionsLoaded)
        return false;
    a = {};
    int sum = 0;
    const int tml = attributeSets[kSetPointTml];
    const int raw = attributeSets[kSetPoint];
    if (HasAttribute(tml, record)) {
        double setrec = 0;
        sum += GetNumbers(tml, record,
                          {{"kp", &a.kp},
                           {"radius1", &a.radius1},
                           {"radius2", &a.radius2},
                           {"setrec", &setrec},
                           {"attr1", &a.attr1},
                           {"attr2", &a.attr2}});
        // A number no record handle can be makes the attributes unreadable.
        const auto handle = Zel::CheckedIntegral<std::int32_t>(setrec);
        a.setrec = handle.value_or(0);
        if (!handle)
            sum += kFormatError;
    } else if (HasAttribute(raw, record)) {
        std::string bytes;
        sum += m_engine->GetRawAttribute(raw, record, bytes);
        ReadPointImage(AttributeImageBytes(bytes), a);
    } else if (!m_engine->Find(record)) {
        sum = kBadRecord;
    }
    status = sum;
    return sum == 0;
}

bool CTMProjectFile::GetPointAttributeValues(std::int32_t record, double& kp, double& radius1, double& radius2,
                                             std::int32_t& setrec, double& attr1, double& attr2)
{
    TMPointAttributes a;
    const bool ok = ReadPointAttributes(record, a);
    kp = a.kp;
    radius1 = a.radius1;
    radius2 = a.radius2;
    setrec = a.setrec;
    attr1 = a.attr1;
    attr2 = a.attr2;
    return ok;
}

bool CTMProjectFile::WritePointAttributes(std::int32_t record, const TMPointAttributes& a)
{
    const int tml = attributeSets[kSetPointTml];
    if (!attributeDefinitionsLoaded || tml < 0)
        return false;
    const int sum = PutNumbers(tml, record,
                               {{"kp", a.kp},
                                {"radius1", a.radius1},
                                {"radius2", a.radius2},
                                {"setrec", static_cast<double>(a.setrec)},
                                {"attr1", a.attr1},
                                {"attr2", a.attr2}});
    status = sum;
    return sum == 0;
}

bool CTMProjectFile::WritePointAttributeValues(std::int32_t record, double kp, double radius1, double radius2,
                                               std::int32_t setrec, double attr1, double attr2)
{
    return WritePointAttributes(record, {kp, radius1, radius2, setrec, attr1, attr2});
}

bool CTMProjectFile::ReadLineAttributes(std::int32_t line, TMLineAttributes& a)
{
    if (!attributeDefinitionsLoaded)
        return false;
    a = {};
    int sum = 0;
    const int tml = attributeSets[kSetLineTml];
    const int raw = attributeSets[kSetLine];
    if (HasAttribute(tml, line)) {
        double points = 0;
        sum += GetNumbers(tml, line, {{"kpscalefactor", &a.kpscalefactor}, {"radiuspoints", &points}});
        const auto count = Zel::CheckedIntegral<std::int32_t>(points);
        a.radiuspoints = count.value_or(0);
        if (!count)
            sum += kFormatError;
    } else if (HasAttribute(raw, line)) {
        std::string bytes;
        sum += m_engine->GetRawAttribute(raw, line, bytes);
        ReadLineImage(AttributeImageBytes(bytes), a);
    } else if (!m_engine->Find(line)) {
        sum = kBadRecord;
    }
    a.scaled = HasKpScale(a.kpscalefactor) ? 1 : 0;
    status = sum;
    return sum == 0;
}

bool CTMProjectFile::WriteLineAttributes(std::int32_t line, const TMLineAttributes& a)
{
    const int tml = attributeSets[kSetLineTml];
    if (!attributeDefinitionsLoaded || tml < 0)
        return false;
    const int sum = PutNumbers(
        tml, line, {{"kpscalefactor", a.kpscalefactor}, {"radiuspoints", static_cast<double>(a.radiuspoints)}});
    status = sum;
    return sum == 0;
}

bool CTMProjectFile::GetLinkAttributes(std::int32_t record, std::string& hyperlink, std::string& comment)
{
    if (!attributeDefinitionsLoaded)
        return false;
    hyperlink.clear();
    comment.clear();
    int sum = 0;
    if (HasAttribute(attributeSets[kSetHyperLink], record))
        sum += m_engine->GetAttribute(attributeSets[kSetHyperLink], record, "hyperlink", hyperlink);
    if (HasAttribute(attributeSets[kSetComments], record))
        sum += m_engine->GetAttribute(attributeSets[kSetComments], record, "comment1", comment);
    status = sum;
    return sum == 0;
}

bool CTMProjectFile::PutLinkAttributes(std::int32_t record, const std::string& hyperlink, const std::string& comment)
{
    if (!attributeDefinitionsLoaded)
        return false;
    int sum = m_engine->PutAttribute(attributeSets[kSetHyperLink], record, "hyperlink", hyperlink);
    sum += m_engine->PutAttribute(attributeSets[kSetComments], record, "comment1", comment);
    status = sum;
    return sum == 0;
}

bool CTMProjectFile::GetPointData(std::int32_t pointRecord, TMSetPoint& p)
{
    int number = 0;
    if (!Ok(m_engine->PtRec2PtNum(pointRecord, number)) || !Ok(m_engine->GetPtXyz(pointRecord, p.x, p.y, p.z)))
        return false;
    p.record = pointRecord;
    ReadPointAttributes(pointRecord, p.attributes);
    return attributeDefinitionsLoaded ? status == 0 : true;
}

bool CTMProjectFile::PutPointData(std::int32_t pointRecord, const TMSetPoint& p)
{
    if (!Ok(m_engine->PutPtXyz(pointRecord, p.x, p.y, p.z)))
        return false;
    if (!attributeDefinitionsLoaded)
        return true;
    return WritePointAttributes(pointRecord, p.attributes);
}

std::int32_t CTMProjectFile::GetSetPointNumber(std::int32_t line, std::int32_t position)
{
    int number = 0;
    return Ok(m_engine->GetSetEntry(line, position, number)) ? number : -1;
}

bool CTMProjectFile::GetSetPointData(std::int32_t line, TMSetPoint& p, std::int32_t position)
{
    RecordValues v;
    if (!Ok(m_engine->GetRecordValues(line, v)))
        return false;
    const int count = v.v[8];
    if (position < 1 || position > count)
        return false;
    int number = 0;
    if (!Ok(m_engine->GetSetEntry(line, position, number)))
        return false;
    p.isRadiusPoint = number < 0 ? 1 : 0;
    int record = 0;
    if (!Ok(m_engine->PtNum2PtRec(std::abs(number), record))) {
        char buffer[256];
        std::snprintf(
            buffer, sizeof buffer,
            "Corrupted SET record (%d) on layer %s detected\nCan not find POINT (Cp %d/%d)\nSET will be removed", line,
            GetLayerName(v.v[1]).c_str(), position, count);
        Show(buffer, MB_OK);
        return false;
    }
    return GetPointData(record, p);
}

bool CTMProjectFile::SetSetPointData(std::int32_t line, TMSetPoint& p, std::int32_t position)
{
    RecordValues v;
    if (!Ok(m_engine->GetRecordValues(line, v)) || position < 1 || position > v.v[8])
        return false;
    int number = 0, record = 0;
    if (!Ok(m_engine->GetSetEntry(line, position, number)))
        return false;
    p.isRadiusPoint = number < 0 ? 1 : 0;
    if (!Ok(m_engine->PtNum2PtRec(std::abs(number), record)))
        return false;
    return PutPointData(record, p);
}

bool CTMProjectFile::GetSegmentCount(std::int32_t line, const TMRecordInfo& info, std::int32_t& count)
{
    count = 0;
    if (info.type == kSet) {
        TMLineAttributes a;
        ReadLineAttributes(line, a);
        count = info.elementCount - a.radiuspoints - 1;
        status = 0;
    } else if (info.type == kPline) {
        count = info.elementCount - 1;
    }
    return true;
}

bool CTMProjectFile::GetSegment(std::int32_t line, TMSegment& s, std::int32_t position)
{
    RecordValues v;
    if (!Ok(m_engine->GetRecordValues(line, v)))
        return false;
    const int count = v.v[8];
    if (position == count)
        position = count - 1;
    if (position < 1 || position > count)
        return false;
    int number = 0;
    if (!Ok(m_engine->GetSetEntry(line, position, number)) || number < 0)
        return false;
    TMSetPoint start;
    if (!GetSetPointData(line, start, position))
        return false;
    int next = position + 1;
    int nextNumber = 0;
    if (next <= count && m_engine->GetSetEntry(line, next, nextNumber) == kOk && nextNumber < 0)
        ++next;
    TMSetPoint end;
    if (next > count || !GetSetPointData(line, end, next))
        return false;
    s.record = line;
    s.index = position;
    s.x1 = start.x;
    s.y1 = start.y;
    s.z1 = start.z;
    s.kp1 = start.attributes.kp;
    s.radius = start.attributes.radius1;
    s.attr1 = start.attributes.attr1;
    s.attr2 = start.attributes.attr2;
    s.x2 = end.x;
    s.y2 = end.y;
    s.z2 = end.z;
    s.kp2 = end.attributes.kp;
    return true;
}

std::int32_t CTMProjectFile::GetSetPoints(std::int32_t line, std::vector<TMSegment>& out)
{
    out.clear();
    TMRecordInfo info;
    if (!GetRecordInfo(line, info))
        return 0;
    std::int32_t n = 0;
    GetSegmentCount(line, info, n);
    if (info.type != kSet) {
        char buffer[160];
        std::snprintf(buffer, sizeof buffer, "Current record %s (%d) is not a SET", info.name.c_str(), line);
        Show(buffer, MB_OK);
        return 0;
    }
    for (int position = 1; position <= info.elementCount - 1; ++position) {
        TMSegment s;
        if (GetSegment(line, s, position))
            out.push_back(s);
    }
    status = 0;
    out.resize(static_cast<std::size_t>(std::max(0, n)));
    return n;
}

std::int32_t CTMProjectFile::GetPlinePoints(std::int32_t polyline, std::vector<TMSegment>& out)
{
    out.clear();
    TMRecordInfo info;
    if (!GetRecordInfo(polyline, info))
        return 0;
    if (info.type != kPline) {
        char buffer[160];
        std::snprintf(buffer, sizeof buffer, "Current record %s (%d) is not a PLINE", info.name.c_str(), polyline);
        Show(buffer, MB_OK);
        return 0;
    }
    for (int vertex = 1; vertex <= info.elementCount - 1; ++vertex) {
        TMSegment s;
        if (GetPlineSegment(polyline, s, vertex))
            out.push_back(s);
    }
    return static_cast<std::int32_t>(out.size());
}

bool CTMProjectFile::GetPlineSegment(std::int32_t polyline, TMSegment& s, std::int32_t vertex)
{
    const Record* r = m_engine->Find(polyline);
    if (!r || r->type != kPline)
        return Ok(kBadRecord);
    const int count = static_cast<int>(r->vertices.size());
    if (vertex < 1 || vertex > count)
        return false;
    const Vertex3& a = r->vertices[static_cast<std::size_t>(vertex - 1)];
    const Vertex3& b = r->vertices[static_cast<std::size_t>(std::min(vertex, count - 1))];
    const double z = r->elevation == kNoElevation ? 0 : r->elevation;
    s.record = polyline;
    s.index = vertex;
    s.x1 = a.x;
    s.y1 = a.y;
    s.x2 = b.x;
    s.y2 = b.y;
    s.z1 = s.z2 = z;
    s.kp1 = r->startStation / 1000.0;
    s.kp2 = (r->startStation + std::hypot(b.x - a.x, b.y - a.y)) / 1000.0;
    status = 0;
    return true;
}

bool CTMProjectFile::GetLineSummary(std::int32_t record, TMLineSummary& summary)
{
    TMRecordInfo info;
    if (!GetRecordInfo(record, info))
        return false;
    std::int32_t segments = 0;
    GetSegmentCount(record, info, segments);
    summary.projectPath = path.substr(0, 259);
    summary.name = info.name.substr(0, kRecordNameLength);
    summary.elementCount = info.elementCount;
    summary.colour = info.colour;
    summary.record = record;
    summary.zero = 0;
    if (info.type == kPoint) {
        TMSetPoint p;
        if (!GetPointData(record, p))
            return false;
        summary.kind = 0;
        summary.startX = summary.endX = p.x;
        summary.startY = summary.endY = p.y;
        summary.startKp = summary.endKp = p.attributes.kp;
        summary.attr1 = p.attributes.attr1;
        summary.attr2 = p.attributes.attr2;
        summary.radius = p.attributes.radius1;
        summary.pointMarker = -1;
        return true;
    }
    if (info.type == kSet) {
        TMSegment s;
        if (!GetSegment(record, s, 1))
            return false;
        summary.kind = segments == 1 ? 1 : 2;
        summary.startX = s.x1;
        summary.startY = s.y1;
        summary.endX = s.x2;
        summary.endY = s.y2;
        summary.attr1 = s.attr1;
        summary.attr2 = s.attr2;
        summary.radius = s.radius;
        summary.startKp = s.kp1;
        summary.endKp = s.kp2;
        summary.pointMarker = 0;
        return true;
    }
    return false;
}

}  // namespace Zel::terrain
