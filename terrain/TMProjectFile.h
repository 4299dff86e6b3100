#pragma once
// CTMProjectFile: one open terrain-model project (a line database): layers, points, survey
// lines (SET records whose control points carry point attributes), polylines, texts,
// attributes and terrain models. Construct it, check `status` (0: open), call operations,
// optionally save, destroy it; nothing reaches the file before SaveProject. Each object owns
// its engine, so several may be open at once. Every engine result is kept in `status`.
#include "terrain/drawing/ViewWindow.h"
#include "terrain/engine/Engine.h"

#include <array>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace Zel::terrain {

inline constexpr const char* kTemplateProjectName = "Template.pro";
inline constexpr const char* kAttributeDefinitionFileName = "DiveVarovuriDododiz.adf";
inline constexpr const char* kSurveyLinesLayer = "SURVEYLINES";
inline constexpr const char* kGeoidPointsLayer = "GEOIDPOINTS";
inline constexpr const char* kConvertedPlinesLayer = "CONVERTED PLINES";
inline constexpr const char* kContourLayer = "CONT";
inline constexpr std::uintmax_t kRecommendedLineDatabaseSize = 2621440;

// The folder of the attribute-definition file and "tmodwin.ini": the running program's
// folder unless set (installations and tests set it).
std::string TerrainProgramFolder();
void SetTerrainProgramFolder(const std::string& folder);

struct TMLayerInfo {
    std::int32_t index = 0;
    std::string name;  // at most 16 characters
    std::int32_t colour1 = 0;
    std::int32_t colour2 = 0;
    bool on = false;
    bool locked = false;
    bool isolated = false;
    bool current = false;
    std::array<std::int32_t, 3> reserved{};
    std::int32_t objectCount = 0;
    bool dtmLinked = false;
};

struct TMRecordInfo {
    std::int32_t record = 0;
    std::int32_t type = 0;
    std::int32_t layer = 0;  // negative: the current layer when creating
    std::int32_t colour = 0;
    std::int32_t value3 = 0;
    std::int32_t linkedRecord = 0;
    std::array<std::int32_t, 2> values{};
    std::int32_t flags = 0;
    std::int32_t elementCount = 0;
    std::string name;       // at most 80 characters
    std::string hyperlink;  // at most 255
    std::string comment;    // at most 255
};

struct TMPointAttributes {
    double kp = 0;
    double radius1 = 0;
    double radius2 = 0;
    std::int32_t setrec = 0;
    double attr1 = 0;
    double attr2 = 0;
};

struct TMLineAttributes {
    std::int32_t scaled = 0;
    double kpscalefactor = 0;
    std::int32_t radiuspoints = 0;
};

struct TMSetPoint {
    std::int32_t record = 0;
    double x = 0, y = 0, z = 0;
    TMPointAttributes attributes;
    std::int32_t isRadiusPoint = 0;
};

struct TMSegment {
    std::int32_t record = 0;
    std::int32_t index = 0;
    double x1 = 0, y1 = 0, z1 = 0;
    double x2 = 0, y2 = 0, z2 = 0;
    double kp1 = 0, kp2 = 0;
    double radius = 0;
    double attr1 = 0, attr2 = 0;
};

struct TMLineSummary {
    std::string projectPath;  // at most 259 characters
    std::string name;         // at most 80
    std::int32_t elementCount = 0;
    std::int32_t kind = 0;  // 0 point, 1 line of one segment, 2 line of more segments
    std::int32_t zero = 0;
    double startX = 0, startY = 0, endX = 0, endY = 0;
    double callerValue1 = 0, callerValue2 = 0;
    double attr1 = 0, attr2 = 0, radius = 0, startKp = 0, endKp = 0;
    std::int32_t colour = 0;
    std::int32_t pointMarker = 0;  // -1 point, 0 line
    std::int32_t record = 0;
};

struct ProjectHeader {
    float version = 0;
    std::int32_t value1 = 0;
    std::int32_t value2 = 0;
};

// One vertex of a quick profile.
struct sProfileAttr {
    double x = 0, y = 0, z = 0, station = 0;
};

struct QuickProfileRequest {
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    std::vector<sProfileAttr> vertices;
};

// A list control the layer and record lists are written into.
class ITMItemList {
public:
    virtual ~ITMItemList() = default;
    virtual void Clear() = 0;
    virtual void Add(const std::string& text, std::int64_t data) = 0;
    virtual void SetRedraw(bool) {}
    // A list control's column headings.
    virtual void SetColumns(const std::vector<std::string>&) {}
    virtual void AddRow(const std::vector<std::string>& cells, std::int64_t data)
    {
        Add(cells.empty() ? "" : cells[0], data);
    }
};

// The drawing target the engine's plot calls draw on (a QPainter adapter in the program).
class ITMPlotDevice {
public:
    virtual ~ITMPlotDevice() = default;
    virtual void SetPen(std::uint32_t colour) = 0;  // 0x00BBGGRR
    virtual void MoveTo(int x, int y) = 0;
    virtual void LineTo(int x, int y) = 0;
    // The device's own pixel rectangle.
    virtual void Rect(int& left, int& top, int& right, int& bottom) const = 0;
};

class CTMProjectFile {
public:
    // Opens or creates the project (a path shorter than 4 characters: "Template.pro").
    CTMProjectFile(const char* path, bool useAttributeDefinitions, bool showMessages, bool createSurveyLinesLayer);
    ~CTMProjectFile();
    CTMProjectFile(const CTMProjectFile&) = delete;
    CTMProjectFile& operator=(const CTMProjectFile&) = delete;

    std::int32_t status = 0;
    std::string path;
    std::string message;
    bool attributeDefinitionsLoaded = false;
    // "Point", "Line", "PointTML", "LineTML", "Comments", "HyperLink"
    std::array<std::int32_t, 6> attributeSets{-1, -1, -1, -1, -1, -1};
    std::int32_t context = 0;
    std::int32_t lockStatus = 0;
    std::int32_t view = 0;
    std::int32_t currentLayer = 0;
    std::set<std::int32_t> dtmLinkedLayers, dtmUnlinkedLayers;
    std::int32_t newLayerColour1 = 14, newLayerColour2 = 14;
    std::int32_t undoCommand = 0;
    bool undoPending = false;
    ViewWindow plot;
    std::vector<ViewWindow> viewPorts;

    Engine& GetEngine() { return *m_engine; }
    const Engine& GetEngine() const { return *m_engine; }

    // ---- project ----
    bool SaveProject(const char* newPath, int writeFlag, bool showMessages);
    bool CompressProject(bool showMessages);
    bool CheckLockFile();
    std::string GetLockStatusText() const;
    static std::string LockStatusText(int code);
    bool IsDirty() const;
    void SetDirty(bool flag);
    std::string GetProjectPath(bool folderOnly) const;
    void SetProjectPath(const std::string& newPath);
    std::int32_t GetObjectCount() const;
    std::int32_t GetMaxObjects();
    void SetMaxObjects(std::int32_t n);
    float GetVersion(bool engine) const;
    void ReadProjectHeader(ProjectHeader& out);
    bool SetView(std::int32_t newView);
    std::string GetUnitName();
    void SetUnitFactor(double factor);
    bool LoadAttributeDefinitions(bool use);
    static bool CheckFileSize(const std::string& filePath);
    static std::string GetProgramFolder(bool withSeparator);
    bool IsValidRecord(std::int32_t record) const;
    bool IsValidPoint(std::int32_t number) const;
    void GetImageNames(std::vector<std::string>& names) const;
    bool AddImage(const std::string& imagePath, double a, double b, double c, double d);

    // ---- what project readers use ----
    std::int32_t GetLayerCount() const { return GetNumLayers(); }
    std::int32_t GetRecordCount() const { return GetObjectCount(); }
    // A point record: coordinates and point attributes (zero when absent).
    bool GetRecordPoint(std::int32_t record, TMSetPoint& p);
    // Point k (from 1) of a SET, with isRadiusPoint set when stored negated; false outside.
    bool GetSetPoint(std::int32_t line, std::int32_t k, TMSetPoint& p);
    // The segments of a SET or PLINE as 96-byte records of twelve little-endian doubles:
    // unused, start x y z, end x y z, start value, end value, signed arc radius, value a, b.
    std::int32_t GetSegmentRecords(std::int32_t record, std::vector<std::array<double, 12>>& out);

    // ---- layers ----
    std::int32_t GetNumLayers() const;
    std::string GetLayerName(std::int32_t index) const;
    std::int32_t FindLayer(const std::string& name) const;
    std::int32_t FindOrCreateLayer(const std::string& name);
    std::int32_t SetCurrentLayer(const std::string& name);
    bool SetCurrentLayerByIndex(std::int32_t index);
    void SelectSurveyLinesLayer();
    void ClampCurrentLayer(std::int32_t index);
    void ResetCurrentLayer(std::int32_t index);
    bool GetLayerInfo(TMLayerInfo& info);
    bool SetLayerInfo(const TMLayerInfo& info);
    bool GetLayerProperties(std::int32_t index, std::int32_t& colour1, std::int32_t& colour2, bool& on, bool& locked,
                            bool& isolated, bool& current, bool* dtmLinked = nullptr);
    bool SetLayerProperties(std::int32_t index, std::int32_t colour1, std::int32_t colour2, bool on, bool locked,
                            bool isolate, bool makeCurrent);
    bool SetLayerColours(std::int32_t index, std::int32_t colour1, std::int32_t colour2);
    bool SetLayerLocked(std::int32_t index, bool flag);
    bool SetLayerOn(std::int32_t index, bool flag);
    bool IsLayerLocked(std::int32_t index);
    bool IsDtmLayer(std::int32_t index);
    bool IsLayerVisible(std::int32_t index);
    std::int32_t GetIsolatedLayer() const;
    void ClearIsolation();
    void SetLayerDtmLinking(std::int32_t index, bool flag);
    void SetNewLayerColours(std::int32_t colour1, std::int32_t colour2);
    void GetNewLayerColours(std::int32_t& colour1, std::int32_t& colour2) const;
    bool DeleteLayer(const std::string& name, bool ask);
    bool DeleteLayerByIndex(std::int32_t index, bool ask);
    std::int32_t FillLayerComboBox(ITMItemList& box, bool skipLayer0);
    std::int32_t FillLayerListBox(ITMItemList& box, bool skipLayer0);
    std::vector<std::string>& GetLayerNames(std::vector<std::string>& names, std::vector<std::uint32_t>& indices,
                                            bool skipLayer0);
    std::int32_t CountObjectsOnLayer(const std::string& name, std::int32_t kind);
    std::int32_t GetRecordsOnLayer(const std::string& name, std::int32_t kind, std::vector<std::int32_t>& records);
    static std::int32_t KindMask(std::int32_t kind);

    // ---- records and attributes ----
    bool GetRecordInfo(std::int32_t record, TMRecordInfo& info);
    bool ModifyRecord(std::int32_t record, TMRecordInfo& info);
    bool SetRecordName(std::int32_t record, const std::string& name);
    std::string GetRecordName(std::int32_t record);
    static std::string GetRecordTypeName(std::int32_t type);
    static std::string GetLineKindName(std::int32_t kind);
    bool ReadPointAttributes(std::int32_t record, TMPointAttributes& a);
    bool GetPointAttributeValues(std::int32_t record, double& kp, double& radius1, double& radius2,
                                 std::int32_t& setrec, double& attr1, double& attr2);
    bool WritePointAttributes(std::int32_t record, const TMPointAttributes& a);
    bool WritePointAttributeValues(std::int32_t record, double kp, double radius1, double radius2, std::int32_t setrec,
                                   double attr1, double attr2);
    bool ReadLineAttributes(std::int32_t line, TMLineAttributes& a);
    bool WriteLineAttributes(std::int32_t line, const TMLineAttributes& a);
    bool GetLinkAttributes(std::int32_t record, std::string& hyperlink, std::string& comment);
    bool PutLinkAttributes(std::int32_t record, const std::string& hyperlink, const std::string& comment);
    bool HasAttribute(std::int32_t set, std::int32_t record) const;
    bool GetPointData(std::int32_t pointRecord, TMSetPoint& p);
    bool PutPointData(std::int32_t pointRecord, const TMSetPoint& p);
    std::int32_t GetSetPointNumber(std::int32_t line, std::int32_t position);
    bool GetSetPointData(std::int32_t line, TMSetPoint& p, std::int32_t position);
    bool SetSetPointData(std::int32_t line, TMSetPoint& p, std::int32_t position);
    bool GetSegmentCount(std::int32_t line, const TMRecordInfo& info, std::int32_t& count);
    bool GetSegment(std::int32_t line, TMSegment& s, std::int32_t position);
    std::int32_t GetSetPoints(std::int32_t line, std::vector<TMSegment>& out);
    std::int32_t GetPlinePoints(std::int32_t polyline, std::vector<TMSegment>& out);
    bool GetPlineSegment(std::int32_t polyline, TMSegment& s, std::int32_t vertex);
    bool GetLineSummary(std::int32_t record, TMLineSummary& summary);
    std::int32_t NewPoint(TMRecordInfo& info, const TMSetPoint& p);
    std::int32_t NewSetFromArrays(const double* x, const double* y, const double* z, std::int32_t count,
                                  const std::string& name, std::int32_t layer, std::int32_t colour);
    std::int32_t NewSectionLine(TMRecordInfo& info, const TMSegment& s);
    std::int32_t AppendPointToSet(std::int32_t line, TMRecordInfo& info, TMSegment& s);
    std::int32_t NewPline(const std::vector<Vertex3>& vertices, const std::string& name, std::int32_t layer);
    std::int32_t NewSetFromPointNumbers(const std::vector<std::int32_t>& numbers, const std::string& name,
                                        std::int32_t layer);
    std::int32_t NewText(double x, double y, const std::string& text, std::int32_t layer);
    std::int32_t NewOrUpdatePoint(const std::string& name, double x, double y, double z, std::int32_t layer);
    bool DeleteRecord(std::int32_t record);
    std::int32_t CopyRecord(std::int32_t record);
    bool ReversePline(std::int32_t polyline);
    bool SetRecordLink(TMRecordInfo& info, const TMRecordInfo& other);
    bool SetPointLabel(std::int32_t point);
    std::int32_t NewPoints(const double* x, const double* y, const double* z, std::int32_t count,
                           std::vector<std::int32_t>& numbers, std::vector<std::int32_t>& records, std::int32_t layer);
    bool PutSegment(std::int32_t line, const TMSegment& s, std::int32_t position);
    std::int32_t NewCircle(double x, double y, double z, double radius, std::int32_t layer);
    // A point and, when asked and the radius is positive, a circle polyline around it.
    std::int32_t NewPointWithCircle(double x, double y, double z, const std::string& name, bool withCircle,
                                    double radius, std::int32_t layer);
    bool SetBlockInsert(std::int32_t record, const std::string& blockName, double x, double y);
    bool GetBlockInfo(std::int32_t record, std::string& blockName, double& x, double& y);
    // The record nearest (x, y) in the current view within 1 percent of the world window.
    bool SearchObject(double x, double y, std::int32_t& record, std::int32_t& count);
    bool MovePlineVertex(std::int32_t polyline, const TMSegment& s, std::int32_t vertex);
    bool AddPlineVertex(std::int32_t polyline, std::int32_t vertex);
    bool DeletePlineVertex(std::int32_t polyline, std::int32_t vertex);
    std::int32_t ListRecords(std::vector<std::string>& names, std::vector<std::int32_t>& records, std::int32_t filter,
                             bool includeUnnamed);
    std::int32_t CountPoints(const char* layerName, bool includeLinePoints, bool visibleLayerOnly);
    std::int32_t CountSingleSegmentLines(const char* layerName, bool visibleLayerOnly);
    std::int32_t CountMultiSegmentLines(const char* layerName, bool visibleLayerOnly);
    std::int32_t FindSingleSegmentLine(const std::string& name, const char* layerName);
    std::int32_t FillRecordComboBox(ITMItemList& box, std::int32_t filter, bool includeUnnamed);
    std::int32_t FillRecordListCtrl(ITMItemList& list, std::int32_t filter, bool showLayer);

    // ---- survey-line geometry ----
    bool InsertSetPoint(std::int32_t line, std::int32_t position, bool asRadiusPoint);
    bool DeleteSetPoints(std::int32_t line, std::int32_t first, std::int32_t last);
    bool RegenerateRadiusPoints(std::int32_t line);
    bool RemoveRadiusPoints(std::int32_t line);
    bool ConvertRadiusPoints();
    bool ConvertRadiusPointsOfSet(std::int32_t line);
    bool ClearRadii(std::int32_t line);
    bool RegenerateAllRadiusPoints();
    bool RemoveAllRadiusPoints();
    bool ClearAllRadii();
    bool IsSetClosed(std::int32_t line, bool sameEnds);
    bool CloseSet(std::int32_t line);
    bool ComputeKp(std::int32_t line, double startKp, std::int32_t from, std::int32_t to, bool use3D);
    bool ScaleKp(std::int32_t line, double kpStart, double kpEnd, std::int32_t from, std::int32_t to, bool use3D);
    bool RemoveSmallSections(std::int32_t line, double minDistance, std::int32_t from, std::int32_t to);
    bool ValidateSets();
    bool ConvertPlineToSet(std::int32_t polyline, std::int32_t engineArgument, bool toConvertedLayer,
                           std::int32_t* newLine = nullptr);
    bool ReverseSet(std::int32_t line, bool flipKpDirection);
    bool ApplyKpScale(std::int32_t line, double scale);
    bool SetKpValues(std::int32_t line, const double* values, std::int32_t count, std::int32_t from, std::int32_t to);
    std::int32_t CreateOffsetLine(std::int32_t line, double offset, const std::string& prefix);
    // Points every `interval` along the line, named by the prefix and the station.
    std::int32_t CreateStationPoints(std::int32_t line, double interval, const std::string& prefix, int decimals);
    bool ShiftSet(std::int32_t line, double dx, double dy);
    bool ShiftPoint(std::int32_t line, std::int32_t position, double dx, double dy);
    // Length (2-D or 3-D, optionally along the arc) and direction (radians) of a segment.
    static double GetSegmentGeometry(const TMSegment& s, bool use3D, bool alongArc, double* direction);
    static bool HasKpScale(double value);
    static double KpScaleRatio(double a, double b);

    // ---- terrain models and exchange ----
    bool LinkDtm(std::int32_t layer, std::int32_t& slot);
    bool IsDtmLinked(std::int32_t layer, std::int32_t* value = nullptr);
    bool IsDtmLinkedCached(std::int32_t layer);
    bool LinkDtmLayer(std::int32_t layer);
    bool GetDtmElevation(std::int32_t dtm, double x, double y, double& z, std::int32_t* p1 = nullptr,
                         std::int32_t* p2 = nullptr, std::int32_t* p3 = nullptr);
    bool GetDtmTriangleLines(double x, double y, double& z, std::int32_t layer, std::int32_t* line1 = nullptr,
                             std::int32_t* line2 = nullptr, std::int32_t* line3 = nullptr);
    bool GetDtmEdge(std::int32_t layer, std::int32_t argument, std::int32_t* out = nullptr);
    bool SetLinkSettings(double value1, double value2, bool keepFlags);
    bool GetLinkSettings(double& value1, double& value2);
    bool SetContourSettings(double value1, double value3);
    bool GetContourSettings(double& value1, double& value3);
    bool GenerateContours(std::int32_t layer, double link1, double link2, double contour1, double contour3);
    bool GetPolygonArea(std::int32_t line, double& area, double& perimeter);
    bool QuickProfile(QuickProfileRequest& request, int variant = 3);
    bool ImportCadFile();
    bool ImportDwg(bool isDxf, const std::string& drawingPath);
    bool ImportDgn(const std::string& dgnPath, const std::string& second, int a, int b, int c, int d);
    bool ImportDgnFile();
    bool ExportCad(bool isDxf, const char* target, bool flag, bool silent);
    bool ExportDgn(const std::string& dgnPath, const std::string& second, const std::string& third);

    // ---- drawing ----
    void RegisterGraphicCallbacks();
    static std::uint32_t EgaColour(std::int32_t index);
    static std::uint32_t GetPenColour(std::int32_t index);
    // Loads the colour map of "tmodwin.ini" in the program folder into the pen table.
    static bool LoadColorMap();
    // A value of "tmodwin.ini" in the program folder; false when it is not there or the file
    // cannot be read.
    static bool ReadIniString(const std::string& section, const std::string& key, std::string& value);
    bool SetPointSymbol(std::int32_t n);
    std::int32_t GetPointSymbol();
    bool Plot(ITMPlotDevice& device, const int* rect, bool keepAspect);
    void ComputeViewExtents(double margin);
    void Pan(int direction, double fraction) { plot.Pan(direction, fraction); }
    void CentreOn(double x, double y) { plot.CentreOn(x, y); }
    void PushView() { viewPorts.push_back(plot); }
    bool PopView();
    bool GetGridSettings(bool& shown, double& spacing1, double& spacing2, double& value6, double& value7);
    bool SetGridSettings(double spacing1, double spacing2, double value6, double value7);
    bool InitUndo(std::int32_t depth);
    bool RecordUndo();
    bool Undo();

private:
    bool Ok(int result)
    {
        status = result;
        return result == 0;
    }
    int Show(const std::string& text, unsigned style);
    bool RequireSet(std::int32_t line, TMRecordInfo& info);
    // The records of the types of `mask`, in handle order.
    std::vector<int> SelectedRecords(int mask);
    // The records of the types of `mask` on the layer (every layer without a name); none
    // when only visible layers count and the layer is hidden.
    std::vector<int> SelectedOnLayer(const char* layerName, bool visibleLayerOnly, int mask);
    // The radius-point count of a line's attributes (written even when unread, if asked).
    void StoreRadiusPointCount(std::int32_t line, std::int32_t count, bool evenUnread);
    // The SET's record description and the point range from..to (-1: first or last point);
    // false when the line is no SET or the range is empty.
    bool SetRange(std::int32_t line, TMRecordInfo& info, std::int32_t& from, std::int32_t& to);
    // Reads (writes) named numbers of an attribute set; the sum of the engine's statuses.
    int GetNumbers(int set, std::int32_t record, std::initializer_list<std::pair<const char*, double*>> values) const;
    int PutNumbers(int set, std::int32_t record, std::initializer_list<std::pair<const char*, double>> values);
    // Runs the operation on every SET; false without attribute definitions.
    bool ForEachSet(bool (CTMProjectFile::*operation)(std::int32_t));
    std::int32_t CountLines(const char* layerName, bool visibleLayerOnly, bool single);
    void ClearLayerCaches();

    std::unique_ptr<Engine> m_engine;
    bool m_showMessages = false;
};

}  // namespace Zel::terrain
