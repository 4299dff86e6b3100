#pragma once
// The terrain-model engine: one project in memory (layers, records, points, attributes and
// the triangulated terrain models of layers), read from and written to a project file of our
// own (ProjectStore.h). Every operation returns a status, 0 for success; results come back
// through reference arguments. Records are numbered 1..ObjectCount(); a deleted record keeps
// its number until the project is compressed. The engine is a facade over its parts: the
// layers, the records, the attribute sets, the terrain models, the views and the undo history.
#include "terrain/engine/AttributeCatalogue.h"
#include "terrain/engine/EngineTypes.h"
#include "terrain/engine/LayerTable.h"
#include "terrain/engine/RecordTable.h"
#include "terrain/engine/TerrainModels.h"
#include "terrain/engine/UndoHistory.h"
#include "terrain/engine/ViewState.h"

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace Zel::terrain {

class Engine {
public:
    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // Project life.
    int NewProject(const std::string& path, int& lockStatus);
    int ReadProject(const std::string& path, int& lockStatus);
    int WriteProject(int flag, const std::string& path, int& lockStatus);
    // The file and the cause of the last failed ReadProject, WriteProject or
    // LoadAttributeDefinitions; empty after a success.
    const std::string& LastFileError() const { return m_lastFileError; }
    int CloseProject();
    int CompressProject();
    // Header of a project file without opening it: database version, app version pair.
    static int ReadProjectHeader(const std::string& path, int& version, std::int32_t& value9, std::int32_t& value10);
    bool IsDirty() const { return m_dirty; }
    void SetDirty(bool dirty) { m_dirty = dirty; }
    int SetAppVersion(int major, int minor);
    int GetObjectLimits(std::array<std::int32_t, 3>& limits) const;
    int SetObjectLimits(int mode, const std::array<std::int32_t, 3>& limits);
    int GetUnitSettings(UnitSettings& settings) const;
    int SetUnitSettings(const UnitSettings& settings);
    int SetUserSettings(int a, int b);
    int Version(bool engine) const { return engine ? kEngineVersion : kDatabaseVersion; }

    // Layers.
    int LayerCount() const { return m_layers.Count(); }
    int GetLayerName(int index, std::string& name) const;
    int GetLayerSettings(int index, LayerSettings& settings) const;
    int SetLayerSettings(int index, const LayerSettings& settings);
    int NewLayer(const std::string& name, int colour1, int colour2, int a, int on, int b, int c, int d, int& index);
    int RenameLayer(int index, const std::string& name);
    int DeleteLayer(int index);
    int DeleteLayerObjects(int index, int view);
    int SetCurrentLayer(const std::string& name);
    int Isolate(int on, int index);
    void GetIsolation(bool& active, int& index) const;

    // Records.
    int ObjectCount() const { return m_records.Count(); }
    int GetRecordValues(int record, RecordValues& values) const;
    // Selector: 1 colour, 8 linked record, 32 point mark, 128 flag 0x80, 1024 layer.
    int SetRecordValue(int record, int selector, int value);
    int GetRecordName(int record, std::string& name) const;
    int PutRecordName(int record, const std::string& name);
    int DeleteRecord(int record);
    int CopyRecord(int record, int& copy);
    int IsValidRecord(int record) const;
    int IsValidPoint(int number) const;
    const Record* Find(int record) const;
    Record* FindMutable(int record);

    // Points.
    int NextPointNumber() const { return m_records.NextPointNumber(); }
    int NewPtRec(double x, double y, double z, int layer, int view, int& record);
    int NewPointArray(const double* x, const double* y, const double* z, const std::vector<std::string>& labels,
                      int count, int layer, int view, int& runningIndex, std::vector<int>& numbers,
                      std::vector<int>& records);
    int PtNum2PtRec(int number, int& record) const;
    int PtRec2PtNum(int record, int& number) const;
    int GetPtXyz(int record, double& x, double& y, double& z) const;
    int PutPtXyz(int record, double x, double y, double z);
    int SetPointLabel(int record, const std::string& label);

    // SETs and polylines.
    int NewSetRec(int layer, int view, const std::vector<int>& numbers, int& record);
    int GetSetEntry(int record, int position, int& number) const;
    // position 0: before the first; beyond the count (kEndPosition): appended.
    int SetAddPt(int record, int position, int number);
    int SetDelPt(int record, int first, int last);
    int ReverseRec(int record);
    int CloseRec(int record);
    int NewPlineRec(const std::vector<Vertex3>& vertices, int layer, int view, int& record);
    int NewTextRec(double x, double y, double height, const std::string& text, int layer, int view, int& record);
    int ConvertRec(int record, int toType, int layer, std::vector<int>& created);
    int ComputePolyseg(int record, Polyseg& out) const;
    static double PolysegArea(const Polyseg& p);
    static double PolysegLength(const Polyseg& p);
    int OffsetCopy(int record, double offset, int& copy);

    // Selection.
    int SelectByType(int mask);
    int SelectByLayer(const std::string& layer, int mask);
    int SelectByView(int view, int mask);
    int SelectedCount() const { return static_cast<int>(m_selection.size()); }
    // The first selected record at or after `from`; kNotFound when none.
    int NextSelected(int from, int& record) const;
    // 3: begin collecting new records; 7: select the records made since.
    int RecordStatusChange(int code);

    // Attributes.
    // kFileError for a file that cannot be read or is past 1 MiB, kFormatError for a bad line.
    int LoadAttributeDefinitions(const std::string& path);
    int AttributeDefinitionCount() const { return m_attributes.Count(); }
    int AttributeSetName(int index, std::string& name) const;
    bool HasAttribute(int set, int record) const;
    int GetAttribute(int set, int record, const std::string& name, double& value) const;
    int GetAttribute(int set, int record, const std::string& name, std::string& value) const;
    int PutAttribute(int set, int record, const std::string& name, double value);
    int PutAttribute(int set, int record, const std::string& name, const std::string& value);
    int GetRawAttribute(int set, int record, std::string& bytes) const;

    // Terrain models.
    int GetLinkSettings(LinkSettings& s) const;
    int SetLinkSettings(const LinkSettings& s);
    int GetContourSettings(ContourSettings& s) const;
    int SetContourSettings(const ContourSettings& s);
    // Links the layer's points; `slot` in: the first point of an outline SET (0 none), out: a
    // point of the network that the elevation calls take.
    int DtmLink(int layer, int& slot);
    int CheckDtm(int layer, int& linked, int& start) const;
    int DtmElevation(int start, double x, double y, std::array<int, 3>& corners, int& found, double& z) const;
    int NumLinksAtPnt(int number, int& count) const;
    int LinkPnt(int number, int k, int& other) const;
    int DtmEdge(int layer, int makeRecord, int& count);
    int GenerateContours(int mode, int dtmLayer, int targetLayer);
    int QuickProfile(const std::string& pattern, double x1, double y1, double x2, double y2, int& count);
    const Dtm* LayerDtm(int layer) const;

    // Views and drawing.
    int GetViewExtents(int view, ViewExtents& extents) const;
    int GetDisplaySettings(DisplaySettings& s) const;
    int SetDisplaySettings(const DisplaySettings& s);
    int GetGridSettings(int view, GridSettings& s) const;
    int SetGridSettings(int view, const GridSettings& s);
    void RegisterCallbacks(const GraphicCallbacks& callbacks) { m_views.RegisterCallbacks(callbacks); }
    int SetViewport(int x0, int y0, int x1, int y1);
    int SetWorld(double left, double top, double right, double bottom);
    int SetClip(int x0, int y0, int x1, int y1);
    int PlotWindow(double left, double bottom, double right, double top, int view);

    // Images.
    int AddImage(int view, const std::array<double, 4>& placement, const std::string& path);
    const std::vector<std::string>& Images() const { return m_views.Images(); }

    // Undo of record changes.
    int InitUndo(int depth);
    int RecordUndo(int& command);
    int UndoCount() const { return m_undo.Count(); }
    int Undo();

    // Everything the project file holds.
    using Content = ProjectContent;
    void ExportContent(Content& c) const;
    void ImportContent(Content&& c);

private:
    void Clear();
    Record* Live(int record) { return m_records.Live(record); }
    const Record* Live(int record) const { return m_records.Live(record); }
    // Runs `change` on a live record of the types of `typeMask` (0: any); when it succeeds,
    // the project counts as changed.
    template <typename Change>
    int EditRecord(int record, int typeMask, Change&& change);
    // The stored value (null when unset) of a live record's attribute.
    int FindAttributeValue(int set, int record, const std::string& name, bool text, const AttributeValue*& value) const;

    LayerTable m_layers;
    RecordTable m_records;
    AttributeCatalogue m_attributes;
    TerrainModels m_models;
    ViewState m_views;
    UndoHistory m_undo;
    std::vector<int> m_selection;
    int m_statusMark = -1;
    bool m_dirty = false;
    bool m_open = false;
    std::array<std::int32_t, 3> m_limits{9999999, 9999999, 500};
    UnitSettings m_units;
    int m_appMajor = 0, m_appMinor = 0;
    std::string m_path;
    std::string m_lastFileError;
};

template <typename Change>
inline int Engine::EditRecord(int record, int typeMask, Change&& change)
{
    Record* r = Live(record);
    if (!r || (typeMask != 0 && (typeMask & (1 << r->type)) == 0))
        return kBadRecord;
    const int result = change(*r);
    if (result == kOk)
        m_dirty = true;
    return result;
}

}  // namespace Zel::terrain
