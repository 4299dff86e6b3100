#pragma once
// CGeoidModel: the one object through which the program uses a geoid or height-level
// model. Built for a catalogue id, it picks the data class of the model's method (manual
// value, plug-in, grid, TIN), loads the model file, answers height queries and writes or
// imports model files. Failures are results (false, 0 or -999); with report errors on they
// are also logged as errors (file names shortened).
#include <array>
#include <functional>
#include <memory>
#include <string>

#include "heights/geoid/GeoidData.h"
#include "heights/geoid/GeoidFiles.h"
#include "heights/geoid/GeoidInfo.h"

class CGeoidLine;
struct GeoidLineCounts;
class CGeoidTIN;

// Progress of long reads and writes: (position or -1, maximum or -1, minimum).
using GeoidProgress = std::function<void(int position, int maximum, int minimum)>;
// A summary or data-error text with OK (true) and Cancel (false).
using GeoidConfirm = std::function<bool(const std::string& text)>;

class CGeoidModel {
public:
    CGeoidModel(int modelId, int kind, int method, const std::string& file, double factor, double offset, bool load);
    virtual ~CGeoidModel();
    CGeoidModel(const CGeoidModel&) = delete;
    CGeoidModel& operator=(const CGeoidModel&) = delete;

    bool IsValid() const;
    bool UsesGridCoordinates() const;
    bool IsWgs84DatumModel() const;
    bool IsContinentalDatumModel() const;

    virtual double GetHeight(double x, double y, double h);
    double GetHeightOf(const double* coordinates, int count);
    virtual bool ReadModel(int modelId, int method, const std::string& file, double factor, double offset,
                           const GeoidProgress& progress = {});
    virtual int WriteModel(const std::string& file, const double* limits, int format,
                           const GeoidProgress& progress = {});
    virtual int ExportModelText(const GeoidProgress& progress = {});
    virtual bool LoadModel(int modelId, int method, const std::string& file, double factor, double offset, int format);
    virtual void CloseModel(bool reset);

    bool ReadDll(const GeoidProgress& progress);
    bool ReadGrid(const GeoidProgress& progress);
    bool ReadCoefficients(const GeoidProgress& progress);
    bool ReadLines(const GeoidProgress& progress);
    bool ReadTin(const GeoidProgress& progress);
    int ExportGridText(const GeoidProgress& progress);
    int WriteDll(const double* limits, int format, const GeoidProgress& progress);
    int WriteGridValues(const std::string& file, const float* values);
    int WriteGrid(const double* limits, int format, const GeoidProgress& progress);
    int WriteCoefficients(const double* limits, int format, const GeoidProgress& progress);
    int WriteLines(const double* limits, int format, const GeoidProgress& progress);
    int WriteTin(const double* limits, int format, const GeoidProgress& progress);
    bool LoadDll(int format);
    bool LoadGrid(int format);
    bool LoadCoefficients(int format);
    bool LoadLines(int format);
    bool LoadTin(int format);
    void CloseDll();
    void CloseGrid();
    void CloseCoefficients() {}
    void CloseLines();
    void CloseTin();

    static void ShowProgress(const GeoidProgress& progress, int position, int maximum, int minimum);

    void SetReportErrors(bool on) { reportErrors = on; }
    // The summary and data-error questions of the imports; without one, OK.
    void SetConfirm(GeoidConfirm confirm) { m_confirm = std::move(confirm); }
    // Folder for the shift tables of an OSTN02 import (never the current folder).
    void SetWorkFolder(std::string folder) { m_workFolder = std::move(folder); }

    int Kind() const { return kind; }
    int ModelId() const { return modelId; }
    int Method() const { return method; }
    const std::string& ModelFile() const { return modelFile; }
    const CGeoidInfo& Info() const { return info; }
    const CGeoidGrid* Grid() const { return grid.get(); }
    CGeoidLine* Lines() { return line.get(); }
    double Factor() const { return factor; }
    double Offset() const { return offset; }

    int lineBufferSize = 1024;
    // Line models: the DTM flag of the geoid-point layer, the link limits (degrees, project
    // units) and the outline's distance from the outer lines and extension beyond their ends.
    int dtmLayerFlag = 1;
    int maxLinkAngle = 160;
    int maxLinkDistance = 1010;
    int outlineDistance = 10;
    int outlineExtension = 1;

protected:
    void ResetModel();
    void FreeModelData();
    bool SetModelFile(int mode, const std::string& name);
    void ReportError(const std::string& text) const;
    bool Confirm(const std::string& text) const;
    // The summary of a line import (with report errors); false when cancelled.
    bool ConfirmLineSummary(const GeoidLineCounts& counts) const;
    // The limits rule; false (and -999 in the caller) when out of limits.
    bool ApplyLimits(double& x, double lo, double hi, double d) const;
    double GetDllHeight(double x, double y, double h);
    double GetGridHeight(double x, double y, double h);
    double GetTinHeight(double x, double y, double h);
    double GetLineHeight(double x, double y, double h);
    // Opens a writer's target; false (reported) when it cannot be created.
    bool OpenWriteTarget(CGeoidGrid& out, bool text) const;
    // Puts a written file in place, or abandons it and reports when `ok` is false; `bytes` or 0.
    int FinishWrite(CGeoidGrid& out, bool ok, std::int64_t bytes) const;
    // The data object of the model file (a new one, opened, when the file changed) with the
    // model's scale, offset and format (-1: "FileOption"); false (reported) when it cannot open.
    template <typename Data>
    bool OpenDataObject(std::unique_ptr<Data>& data, int format)
    {
        if (modelFile.empty())
            return false;
        if (data && data->name != modelFile)
            data.reset();
        if (!data) {
            data = std::make_unique<Data>(modelFile);
            if (!data->OpenModel()) {
                ReportError("Unable to open file: " + AbbreviatePath(modelFile));
                data.reset();
                return false;
            }
        }
        if (factor != 0.0)
            data->scale = factor;
        data->offset = offset;
        const int f = format == -1 ? info.FileOption : format;
        if (f >= 0)
            data->format = f;
        return true;
    }
    bool BeginModelCall(int& newId, int& newMethod, const std::string& file, double newFactor, double newOffset,
                        bool load);

    bool reportErrors = false;
    int kind = -1;
    int modelId = -1;
    int method = -1;
    std::string modelFile;
    std::unique_ptr<CGeoidDLL> plugin;
    std::unique_ptr<CGeoidGrid> grid;
    std::unique_ptr<CGeoidLine> line;
    std::unique_ptr<CGeoidTIN> tin;
    double factor = 1.0;
    double offset = 0.0;
    double lastResult = 0.0;
    CGeoidInfo info;

private:
    GeoidConfirm m_confirm;
    std::string m_workFolder;
};
