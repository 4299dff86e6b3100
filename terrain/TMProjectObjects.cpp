// CTMProjectFile: creating, copying and deleting records, survey-line and polyline edits,
// the record lists and counts, and the object search.
#include "terrain/TMProjectFile.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace Zel::terrain {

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

std::int32_t CTMProjectFile::NewPline(const std::vector<Vertex3>& vertices, const std::string& name, std::int32_t layer)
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

std::int32_t CTMProjectFile::NewOrUpdatePoint(const std::string& name, double x, double y, double z, std::int32_t layer)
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

bool CTMProjectFile::DeleteRecord(std::int32_t record) { return Ok(m_engine->DeleteRecord(record)); }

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
        if (!Ok(m_engine->NewPointArray(x + start, y + start, z + start, labels, chunk, layer, view, runningIndex, n,
                                        r)))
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
        case 1: accept = info.type == kSet && segments == 1; break;
        case 2: accept = info.type == kSet && segments >= 2; break;
        case -1: accept = info.type == kSet; break;
        case -3: accept = info.type == kSet && segments > 1 && IsSetClosed(r, false); break;
        default: accept = true;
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
    if (!r || r->type != kPline || r->vertices.size() < 3 || vertex < 1 ||
        vertex > static_cast<int>(r->vertices.size()))
        return Ok(kBadRecord);
    r->vertices.erase(r->vertices.begin() + (vertex - 1));
    m_engine->SetDirty(true);
    return Ok(kOk);
}

}  // namespace Zel::terrain
