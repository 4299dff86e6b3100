#include "terrain/TMProjectFile.h"

#include "foundation/misc/CheckedCast.h"
#include "platform/Prompt.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace Zel::terrain {

namespace {

enum AttributeSlot { kSetPoint = 0, kSetLine = 1, kSetPointTml = 2, kSetLineTml = 3, kSetComments = 4, kSetHyperLink = 5 };

std::string TrimSpaces(const std::string& s)
{
    const auto b = s.find_first_not_of(' ');
    if (b == std::string::npos)
        return {};
    return s.substr(b, s.find_last_not_of(' ') - b + 1);
}

double ReadDouble(const std::string& bytes, std::size_t at)
{
    std::uint64_t bits = 0;
    for (int i = 7; i >= 0; --i)
        bits = (bits << 8) | static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(i)]);
    double v = 0;
    std::memcpy(&v, &bits, sizeof v);
    return v;
}

std::int32_t ReadInt32(const std::string& bytes, std::size_t at)
{
    std::uint32_t bits = 0;
    for (int i = 3; i >= 0; --i)
        bits = (bits << 8) | static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(i)]);
    return static_cast<std::int32_t>(bits);
}

// The raw attribute images of projects without the TML attribute sets,
// little-endian: a point's and a line's.
struct RawPointImage {
    static constexpr std::size_t kSize = 48;
    static void Read(const std::string& b, TMPointAttributes& a)
    {
        a.kp = ReadDouble(b, 0);
        a.radius1 = ReadDouble(b, 8);
        a.radius2 = ReadDouble(b, 16);
        a.setrec = ReadInt32(b, 24);
        a.attr1 = ReadDouble(b, 32);
        a.attr2 = ReadDouble(b, 40);
    }
};

struct RawLineImage {
    static constexpr std::size_t kSize = 24;
    static void Read(const std::string& b, TMLineAttributes& a)
    {
        a.kpscalefactor = ReadDouble(b, 8);
        a.radiuspoints = ReadInt32(b, 16);
    }
};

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
    case kPoint:
        return "POINT";
    case kPline:
        return "PLINE";
    case kSet:
        return "SET";
    case kText:
        return "TEXT";
    case kTable:
        return "TABLE";
    case kAttribute:
        return "ATTRIBUTE";
    case kBlock:
        return "BLOCK";
    default:
        return Printf("Undefined Type (%d)", type);
    }
}

std::string CTMProjectFile::GetLineKindName(std::int32_t kind)
{
    switch (kind) {
    case 0:
        return "Point";
    case 1:
        return "Line";
    case 2:
        return "Route";
    default:
        return Printf("Undefined Type (%d)", kind);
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

int CTMProjectFile::PutNumbers(int set, std::int32_t record, std::initializer_list<std::pair<const char*, double>> values)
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
                          {{"kp", &a.kp}, {"radius1", &a.radius1}, {"radius2", &a.radius2}, {"setrec", &setrec},
                           {"attr1", &a.attr1}, {"attr2", &a.attr2}});
        // A number no record handle can be makes the attributes unreadable.
        const auto handle = Zel::CheckedIntegral<std::int32_t>(setrec);
        a.setrec = handle.value_or(0);
        if (!handle)
            sum += kFormatError;
    } else if (HasAttribute(raw, record)) {
        std::string bytes;
        sum += m_engine->GetRawAttribute(raw, record, bytes);
        if (bytes.size() >= RawPointImage::kSize)
            RawPointImage::Read(bytes, a);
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
                               {{"kp", a.kp}, {"radius1", a.radius1}, {"radius2", a.radius2},
                                {"setrec", static_cast<double>(a.setrec)}, {"attr1", a.attr1}, {"attr2", a.attr2}});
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
        if (bytes.size() >= RawLineImage::kSize)
            RawLineImage::Read(bytes, a);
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
    const int sum =
        PutNumbers(tml, line, {{"kpscalefactor", a.kpscalefactor}, {"radiuspoints", static_cast<double>(a.radiuspoints)}});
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
        std::snprintf(buffer, sizeof buffer, "Corrupted SET record (%d) on layer %s detected\nCan not find POINT (Cp %d/%d)\nSET will be removed",
                      line, GetLayerName(v.v[1]).c_str(), position, count);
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

std::int32_t CTMProjectFile::NewPoint(TMRecordInfo& info, const TMSetPoint& p)
{
    if (info.layer < 0)
        info.layer = currentLayer;
    int record = 0;
    if (!Ok(m_engine->NewPtRec(p.x, p.y, p.z, info.layer, view, record)))
        return -1;
    if (!info.name.empty())
        SetRecordName(record, info.name);
    info.record = record;
    ModifyRecord(record, info);
    if (attributeDefinitionsLoaded)
        WritePointAttributes(record, p.attributes);
    return record;
}

std::int32_t CTMProjectFile::NewSetFromArrays(const double* x, const double* y, const double* z, std::int32_t count,
                                              const std::string& name, std::int32_t layer, std::int32_t colour)
{
    if (count <= 0)
        return -1;
    if (layer < 0)
        layer = currentLayer;
    TMLayerInfo saved;
    saved.index = layer;
    const bool recolour = colour != -1 && GetLayerInfo(saved);
    if (recolour) {
        TMLayerInfo changed = saved;
        changed.colour1 = changed.colour2 = colour;
        changed.isolated = false;
        changed.current = false;
        SetLayerInfo(changed);
    }
    int line = -1;
    bool failed = false;
    int runningIndex = 1;
    std::vector<int> slots{m_engine->NextPointNumber()};
    for (int start = 0; start < count && !failed; start += 10) {
        const int chunk = std::min(10, count - start);
        std::vector<std::string> labels;
        for (int i = 0; i < chunk; ++i)
            labels.push_back(std::to_string(m_engine->NextPointNumber() + i).substr(0, 16));
        std::vector<int> numbers, records;
        if (!Ok(m_engine->NewPointArray(x + start, y + start, z + start, labels, chunk, layer, view, runningIndex,
                                        numbers, records))) {
            failed = true;
            break;
        }
        if (start == 0) {
            if (!Ok(m_engine->NewSetRec(layer, view, numbers, line))) {
                failed = true;
                break;
            }
        } else {
            for (const int n : numbers)
                if (!Ok(m_engine->SetAddPt(line, kEndPosition, n))) {
                    failed = true;
                    break;
                }
        }
        if (attributeDefinitionsLoaded)
            for (const int r : records) {
                TMPointAttributes a;
                a.setrec = line;
                WritePointAttributes(r, a);
            }
    }
    if (recolour) {
        saved.isolated = false;
        saved.current = false;
        const int keep = status;
        SetLayerInfo(saved);
        status = keep;
    }
    if (failed || line <= 0)
        return -1;
    if (!name.empty())
        SetRecordName(line, name);
    return line;
}

std::int32_t CTMProjectFile::NewSectionLine(TMRecordInfo& info, const TMSegment& s)
{
    const double x[2] = {s.x1, s.x2}, y[2] = {s.y1, s.y2}, z[2] = {s.z1, s.z2};
    const int line = NewSetFromArrays(x, y, z, 2, info.name, info.layer, info.colour);
    if (line < 0)
        return -1;
    Ok(m_engine->SetRecordValue(line, 1, info.colour));
    TMSetPoint p;
    if (GetSetPointData(line, p, 1)) {
        p.attributes.kp = s.kp1;
        p.attributes.radius1 = s.radius;
        p.attributes.attr1 = s.attr1;
        p.attributes.attr2 = s.attr2;
        SetSetPointData(line, p, 1);
    }
    if (GetSetPointData(line, p, 2)) {
        p.attributes.kp = s.kp2;
        SetSetPointData(line, p, 2);
    }
    ScaleKp(line, s.kp1, s.kp2, -1, -1, false);
    info.record = line;
    return line;
}

std::int32_t CTMProjectFile::AppendPointToSet(std::int32_t line, TMRecordInfo& info, TMSegment& s)
{
    RecordValues v;
    if (!Ok(m_engine->GetRecordValues(line, v)) || v.v[0] != kSet || v.v[8] < 2)
        return -1;
    const int count = v.v[8];
    s.index = count + 1;
    TMRecordInfo pointInfo = info;
    pointInfo.name.clear();
    TMSetPoint p;
    p.attributes.setrec = line;
    p.attributes.kp = s.kp2;
    const int point = NewPoint(pointInfo, p);
    if (point < 0)
        return -1;
    int number = 0;
    if (!Ok(m_engine->PtRec2PtNum(point, number)) || !Ok(m_engine->SetAddPt(line, count + 1, number)))
        return -1;
    TMSetPoint last;
    GetSetPointData(line, last, count + 1);
    return line;
}

std::int32_t CTMProjectFile::NewPline(const std::vector<Vertex3>& vertices, const std::string& name,
                                      std::int32_t layer)
{
    int record = 0;
    if (!Ok(m_engine->NewPlineRec(vertices, layer < 0 ? currentLayer : layer, view, record)))
        return -1;
    if (!name.empty())
        SetRecordName(record, name);
    return record;
}

std::int32_t CTMProjectFile::NewSetFromPointNumbers(const std::vector<std::int32_t>& numbers, const std::string& name,
                                                    std::int32_t layer)
{
    int record = 0;
    if (!Ok(m_engine->NewSetRec(layer < 0 ? currentLayer : layer, view, numbers, record)))
        return -1;
    if (!name.empty())
        SetRecordName(record, name);
    return record;
}

std::int32_t CTMProjectFile::NewText(double x, double y, const std::string& text, std::int32_t layer)
{
    if (text.empty())
        return -1;
    int record = 0;
    if (!Ok(m_engine->NewTextRec(x, y, 3.0, text, layer < 0 ? currentLayer : layer, view, record)))
        return -1;
    return record;
}

std::int32_t CTMProjectFile::NewOrUpdatePoint(const std::string& name, double x, double y, double z,
                                              std::int32_t layer)
{
    if (layer < 0)
        layer = currentLayer;
    std::string wanted = name;
    for (char& c : wanted)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (int r = 1; r <= GetObjectCount(); ++r) {
        const Record* rec = m_engine->Find(r);
        if (!rec || rec->type != kPoint || rec->layer != layer)
            continue;
        std::string n = rec->name;
        for (char& c : n)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (n == wanted)
            return Ok(m_engine->PutPtXyz(r, x, y, z)) ? r : -1;
    }
    TMRecordInfo info;
    info.layer = layer;
    info.name = name;
    info.colour = 7;
    TMSetPoint p;
    p.x = x;
    p.y = y;
    p.z = z;
    return NewPoint(info, p);
}

bool CTMProjectFile::DeleteRecord(std::int32_t record)
{
    return Ok(m_engine->DeleteRecord(record));
}

std::int32_t CTMProjectFile::CopyRecord(std::int32_t record)
{
    int copy = 0;
    return Ok(m_engine->CopyRecord(record, copy)) ? copy : -1;
}

bool CTMProjectFile::ReversePline(std::int32_t polyline)
{
    const Record* r = m_engine->Find(polyline);
    if (!r || r->type != kPline)
        return Ok(kBadRecord);
    return Ok(m_engine->ReverseRec(polyline));
}

bool CTMProjectFile::SetRecordLink(TMRecordInfo& info, const TMRecordInfo& other)
{
    if (!Ok(m_engine->SetRecordValue(info.record, 8, other.record)))
        return false;
    info.linkedRecord = other.record;
    return true;
}

bool CTMProjectFile::SetPointLabel(std::int32_t point)
{
    int number = 0;
    if (!Ok(m_engine->PtRec2PtNum(point, number)))
        return false;
    return Ok(m_engine->SetPointLabel(point, std::to_string(number)));
}

std::int32_t CTMProjectFile::NewPoints(const double* x, const double* y, const double* z, std::int32_t count,
                                       std::vector<std::int32_t>& numbers, std::vector<std::int32_t>& records,
                                       std::int32_t layer)
{
    numbers.clear();
    records.clear();
    if (layer < 0)
        layer = currentLayer;
    int runningIndex = 1;
    for (int start = 0; start < count; start += 10) {
        const int chunk = std::min(10, count - start);
        std::vector<std::string> labels;
        std::vector<int> n, r;
        for (int i = 0; i < chunk; ++i)
            labels.push_back(std::to_string(m_engine->NextPointNumber() + i));
        if (!Ok(m_engine->NewPointArray(x + start, y + start, z + start, labels, chunk, layer, view, runningIndex, n, r)))
            break;
        numbers.insert(numbers.end(), n.begin(), n.end());
        records.insert(records.end(), r.begin(), r.end());
    }
    return static_cast<std::int32_t>(records.size());
}

bool CTMProjectFile::PutSegment(std::int32_t line, const TMSegment& s, std::int32_t position)
{
    RecordValues v;
    if (!Ok(m_engine->GetRecordValues(line, v)))
        return false;
    const int count = v.v[8];
    if (position == count)
        position = count - 1;
    TMSetPoint a, b;
    if (!GetSetPointData(line, a, position))
        return false;
    int next = position + 1;
    if (GetSetPointNumber(line, next) < 0)
        ++next;
    if (!GetSetPointData(line, b, next))
        return false;
    a.x = s.x1;
    a.y = s.y1;
    a.z = s.z1;
    a.attributes.kp = s.kp1;
    a.attributes.radius1 = s.radius;
    a.attributes.attr1 = s.attr1;
    a.attributes.attr2 = s.attr2;
    b.x = s.x2;
    b.y = s.y2;
    b.z = s.z2;
    b.attributes.kp = s.kp2;
    return SetSetPointData(line, a, position) && SetSetPointData(line, b, next);
}

std::int32_t CTMProjectFile::ListRecords(std::vector<std::string>& names, std::vector<std::int32_t>& records,
                                         std::int32_t filter, bool includeUnnamed)
{
    names.clear();
    records.clear();
    for (int r = 1; r <= GetObjectCount(); ++r) {
        TMRecordInfo info;
        if (!GetRecordInfo(r, info))
            continue;
        std::int32_t segments = 0;
        GetSegmentCount(r, info, segments);
        bool accept = false;
        switch (filter) {
        case 0: {
            TMPointAttributes a;
            accept = info.type == kPoint && (!ReadPointAttributes(r, a) || a.setrec == 0);
            break;
        }
        case 1:
            accept = info.type == kSet && segments == 1;
            break;
        case 2:
            accept = info.type == kSet && segments >= 2;
            break;
        case -1:
            accept = info.type == kSet;
            break;
        case -3:
            accept = info.type == kSet && segments > 1 && IsSetClosed(r, false);
            break;
        default:
            accept = true;
        }
        if (!accept)
            continue;
        std::string name = info.name;
        if (name.empty()) {
            if (!includeUnnamed)
                continue;
            char buffer[128];
            std::snprintf(buffer, sizeof buffer, "noname (layer=%s) (rec=%4d)", GetLayerName(info.layer).c_str(), r);
            name = buffer;
        }
        names.push_back(name);
        records.push_back(r);
    }
    status = 0;
    return static_cast<std::int32_t>(names.size());
}

std::vector<int> CTMProjectFile::SelectedOnLayer(const char* layerName, bool visibleLayerOnly, int mask)
{
    std::vector<int> selected;
    if (layerName && visibleLayerOnly && !IsLayerVisible(FindLayer(layerName)))
        return selected;
    if (!Ok(layerName ? m_engine->SelectByLayer(layerName, mask) : m_engine->SelectByType(mask)))
        return selected;
    for (int from = 1, r = 0; m_engine->NextSelected(from, r) == kOk; from = r + 1)
        selected.push_back(r);
    return selected;
}

std::int32_t CTMProjectFile::CountPoints(const char* layerName, bool includeLinePoints, bool visibleLayerOnly)
{
    const std::vector<int> selected = SelectedOnLayer(layerName, visibleLayerOnly, 1 << kPoint);
    if (selected.empty())
        return 0;
    std::int32_t count = 0;
    for (const int r : selected) {
        TMPointAttributes a;
        if (includeLinePoints || !ReadPointAttributes(r, a) || a.setrec == 0)
            ++count;
    }
    status = 0;
    return count;
}

std::int32_t CTMProjectFile::CountLines(const char* layerName, bool visibleLayerOnly, bool single)
{
    const std::vector<int> selected = SelectedOnLayer(layerName, visibleLayerOnly, 1 << kSet);
    if (selected.empty())
        return 0;
    std::int32_t count = 0;
    for (const int r : selected) {
        TMRecordInfo info;
        std::int32_t n = 0;
        if (GetRecordInfo(r, info) && GetSegmentCount(r, info, n) && (single ? n == 1 : n > 1))
            ++count;
    }
    return count;
}

std::int32_t CTMProjectFile::CountSingleSegmentLines(const char* layerName, bool visibleLayerOnly)
{
    return CountLines(layerName, visibleLayerOnly, true);
}

std::int32_t CTMProjectFile::CountMultiSegmentLines(const char* layerName, bool visibleLayerOnly)
{
    return CountLines(layerName, visibleLayerOnly, false);
}

std::int32_t CTMProjectFile::FindSingleSegmentLine(const std::string& name, const char* layerName)
{
    const int layer = layerName ? FindLayer(layerName) : -1;
    for (int r = 1; r <= GetObjectCount(); ++r) {
        TMRecordInfo info;
        std::int32_t n = 0;
        if (!GetRecordInfo(r, info) || info.type != kSet || (layerName && info.layer != layer))
            continue;
        if (GetSegmentCount(r, info, n) && n == 1 && info.name == name)
            return r;
    }
    return 0;
}

std::int32_t CTMProjectFile::FillRecordComboBox(ITMItemList& box, std::int32_t filter, bool includeUnnamed)
{
    std::vector<std::string> names;
    std::vector<std::int32_t> records;
    ListRecords(names, records, filter, includeUnnamed);
    box.Clear();
    for (std::size_t i = 0; i < names.size(); ++i)
        box.Add(names[i], records[i]);
    return static_cast<std::int32_t>(names.size());
}

std::int32_t CTMProjectFile::FillRecordListCtrl(ITMItemList& list, std::int32_t filter, bool showLayer)
{
    std::vector<std::string> names;
    std::vector<std::int32_t> records;
    ListRecords(names, records, filter, true);
    list.Clear();
    std::vector<std::string> columns{GetLineKindName(filter)};
    if (showLayer)
        columns.push_back("Layer");
    list.SetColumns(columns);
    for (std::size_t i = 0; i < names.size(); ++i) {
        std::vector<std::string> cells{names[i]};
        if (showLayer) {
            const Record* r = m_engine->Find(records[i]);
            cells.push_back(r ? GetLayerName(r->layer) : std::string());
        }
        list.AddRow(cells, records[i]);
    }
    return static_cast<std::int32_t>(names.size());
}

bool CTMProjectFile::GetRecordPoint(std::int32_t record, TMSetPoint& p)
{
    p = {};
    if (!Ok(m_engine->GetPtXyz(record, p.x, p.y, p.z)))
        return false;
    p.record = record;
    if (attributeDefinitionsLoaded)
        ReadPointAttributes(record, p.attributes);
    status = 0;
    return true;
}

bool CTMProjectFile::GetSetPoint(std::int32_t line, std::int32_t k, TMSetPoint& p)
{
    p = {};
    int number = 0;
    if (!Ok(m_engine->GetSetEntry(line, k, number)))
        return false;
    int record = 0;
    if (!Ok(m_engine->PtNum2PtRec(std::abs(number), record)) || !GetRecordPoint(record, p))
        return false;
    p.isRadiusPoint = number < 0 ? 1 : 0;
    return true;
}

std::int32_t CTMProjectFile::GetSegmentRecords(std::int32_t record, std::vector<std::array<double, 12>>& out)
{
    out.clear();
    const Record* r = m_engine->Find(record);
    if (!r)
        return Ok(kBadRecord) ? 0 : 0;
    std::vector<TMSegment> segments;
    if (r->type == kSet)
        GetSetPoints(record, segments);
    else if (r->type == kPline)
        GetPlinePoints(record, segments);
    else
        return 0;
    for (const TMSegment& s : segments)
        out.push_back({0, s.x1, s.y1, s.z1, s.x2, s.y2, s.z2, s.kp1, s.kp2, s.radius, s.attr1, s.attr2});
    return static_cast<std::int32_t>(out.size());
}

std::int32_t CTMProjectFile::NewCircle(double x, double y, double z, double radius, std::int32_t layer)
{
    if (!(radius > 0))
        return -1;
    std::vector<Vertex3> ring;
    const int steps = 36;
    for (int i = 0; i <= steps; ++i) {
        const double a = 2 * M_PI * (i % steps) / steps;
        ring.push_back({x + radius * std::sin(a), y + radius * std::cos(a), z});
    }
    return NewPline(ring, "", layer);
}

std::int32_t CTMProjectFile::NewPointWithCircle(double x, double y, double z, const std::string& name, bool withCircle,
                                                double radius, std::int32_t layer)
{
    TMRecordInfo info;
    info.layer = layer;
    info.name = name;
    info.colour = 7;
    TMSetPoint p;
    p.x = x;
    p.y = y;
    p.z = z;
    const int point = NewPoint(info, p);
    if (point > 0 && withCircle && radius > 0)
        NewCircle(x, y, z, radius, info.layer);
    return point;
}

bool CTMProjectFile::SetBlockInsert(std::int32_t record, const std::string& blockName, double x, double y)
{
    Record* r = m_engine->FindMutable(record);
    if (!r)
        return Ok(kBadRecord);
    if (r->type != kBlock)
        return Ok(kBadRecord);
    r->blockName = blockName.substr(0, 59);
    r->x = x;
    r->y = y;
    m_engine->SetDirty(true);
    return Ok(kOk);
}

bool CTMProjectFile::GetBlockInfo(std::int32_t record, std::string& blockName, double& x, double& y)
{
    const Record* r = m_engine->Find(record);
    if (!r || r->type != kBlock)
        return Ok(kBadRecord);
    blockName = r->blockName;
    x = r->x;
    y = r->y;
    return Ok(kOk);
}

bool CTMProjectFile::SearchObject(double x, double y, std::int32_t& record, std::int32_t& count)
{
    record = 0;
    count = 0;
    const double tx = std::fabs(plot.xmax - plot.xmin) * 0.01, ty = std::fabs(plot.ymax - plot.ymin) * 0.01;
    double best = 0;
    for (int r = 1; r <= GetObjectCount(); ++r) {
        const Record* rec = m_engine->Find(r);
        if (!rec || rec->view != view)
            continue;
        std::vector<Vertex3> where;
        if (rec->type == kPoint || rec->type == kText || rec->type == kBlock)
            where.push_back({rec->x, rec->y, 0});
        else
            where = rec->vertices;
        for (const Vertex3& v : where) {
            if (std::fabs(v.x - x) > tx || std::fabs(v.y - y) > ty)
                continue;
            const double d = std::hypot(v.x - x, v.y - y);
            ++count;
            if (record == 0 || d < best) {
                record = r;
                best = d;
            }
        }
    }
    return record > 0;
}

bool CTMProjectFile::MovePlineVertex(std::int32_t polyline, const TMSegment& s, std::int32_t vertex)
{
    Record* r = m_engine->FindMutable(polyline);
    if (!r || r->type != kPline || vertex < 1 || vertex > static_cast<int>(r->vertices.size()))
        return Ok(kBadRecord);
    r->vertices[static_cast<std::size_t>(vertex - 1)] = {s.x1, s.y1, s.z1};
    r->elevation = s.z1;
    m_engine->SetDirty(true);
    return Ok(kOk);
}

bool CTMProjectFile::AddPlineVertex(std::int32_t polyline, std::int32_t vertex)
{
    Record* r = m_engine->FindMutable(polyline);
    if (!r || r->type != kPline || vertex < 1 || vertex > static_cast<int>(r->vertices.size()))
        return Ok(kBadRecord);
    const Vertex3 copy = r->vertices[static_cast<std::size_t>(vertex - 1)];
    r->vertices.insert(r->vertices.begin() + vertex, copy);
    m_engine->SetDirty(true);
    return Ok(kOk);
}

bool CTMProjectFile::DeletePlineVertex(std::int32_t polyline, std::int32_t vertex)
{
    Record* r = m_engine->FindMutable(polyline);
    if (!r || r->type != kPline || r->vertices.size() < 3 || vertex < 1 || vertex > static_cast<int>(r->vertices.size()))
        return Ok(kBadRecord);
    r->vertices.erase(r->vertices.begin() + (vertex - 1));
    m_engine->SetDirty(true);
    return Ok(kOk);
}

}  // namespace Zel::terrain
