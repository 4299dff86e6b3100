#pragma once
// The data behind one geoid or height-level model: the common base CGeoidData with the
// grid limits and node addressing, the plug-in class CGeoidDLL, the file class
// CGeoidFile and the regular grid CGeoidGrid with its interpolation. A loaded model grid
// is read from its open file node by node (positioned reads), never into memory whole;
// imports hold their values in memory as float32.
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "heights/geoid/GeoidPlugins.h"
#include "platform/FileReplace.h"

// A sample as stored (little-endian), its bytes reversed first when `swap`.
template <typename T>
T GeoidSample(const std::uint8_t* raw, bool swap)
{
    std::uint8_t b[sizeof(T)];
    std::memcpy(b, raw, sizeof(T));
    if (swap)
        std::reverse(b, b + sizeof(T));
    T value;
    std::memcpy(&value, b, sizeof(T));
    return value;
}

class CGeoidData {
public:
    explicit CGeoidData(std::string fileName = {}) : name(std::move(fileName)) {}
    virtual ~CGeoidData() = default;
    CGeoidData(const CGeoidData&) = delete;
    CGeoidData& operator=(const CGeoidData&) = delete;

    // `text` opens a text source (else binary).
    virtual bool OpenSource(bool text) { return false; }
    virtual bool OpenTarget(bool text) { return false; }
    virtual bool OpenModel() { return false; }
    virtual void Abort() {}
    virtual void Close() {}
    virtual bool IsOpen() const { return false; }

    void ComputeNodeCounts();
    void RoundLimits();
    // The limit slot (0 min1, 1 max1, 2 step1, 3 min2, 4 max2, 5 step2) of the i-th header value; -1 for none.
    int HeaderSlot(int i) const;
    void SetHeaderValue(int i, double value, int unit);
    // Narrows the own limits to the source's; false when anything was narrowed.
    bool ClampLimits(const std::array<double, 6>& source);
    double NormalizeLongitude(double x, const std::array<double, 6>& range) const;
    static bool IsLatitude(double x) { return -90.0 < x && x <= 90.0; }
    // Index of node (i on axis 1, j on axis 2) in storage order with the counts n1, n2.
    std::int64_t NodeIndex(std::int64_t i, std::int64_t j, std::int64_t n1, std::int64_t n2) const;
    bool IsGeographic() const;
    bool IsProjected() const;
    // offset + scale x value (no scaling for scale 0).
    double Scaled(double value) const { return offset + (scale != 0.0 ? value * scale : value); }

    std::string name;
    double scale = 1.0;
    double offset = 0.0;
    double noValue = -999.0;
    int format = 0;
    int axisFlag = 0;
    int storageOrder = 0;
    int sampleType = 0;
    int byteOrder = 0;
    std::int64_t nodeCount = 0;
    std::int64_t nodes1 = 0;
    std::int64_t nodes2 = 0;
    std::array<double, 6> limits{};
};

// The text of a storage order as the grid import prints it.
const char* StorageOrderText(int order);

class CGeoidDLL : public CGeoidData {
public:
    CGeoidDLL(std::string fileName, std::string heightFunction)
        : CGeoidData(std::move(fileName)), function(std::move(heightFunction))
    {
    }
    bool OpenSource(bool) override { return Load(); }
    bool OpenTarget(bool) override { return Load(); }
    bool OpenModel() override { return Load(); }
    void Abort() override { plugin.reset(); }
    void Close() override { plugin.reset(); }
    bool IsOpen() const override { return plugin && plugin->HasHeightFunction(); }

    // The height function at (x, y, 0.0); -999 unchanged, else offset + scaled value - h.
    double DllValue(double x, double y, double h) const;
    bool CallLimits(const std::string& limitsFunction, std::array<double, 6>& values) const;

    std::string function;
    std::string lastError;

private:
    bool Load();
    std::unique_ptr<GeoidPlugin> plugin;
};

// A data file: a positioned reader for binary models, a line reader for text sources, and a
// writer through Zel::FileReplacement that puts the new file in place only when closed.
class CGeoidFile : public CGeoidData {
public:
    using CGeoidData::CGeoidData;
    ~CGeoidFile() override;

    bool OpenSource(bool text) override;
    bool OpenTarget(bool text) override;
    bool OpenModel() override;
    void Abort() override;
    void Close() override;
    bool IsOpen() const override { return m_fd >= 0 || m_replacement != nullptr; }

    // Reads at most `size` bytes at `position`; the count read, -1 on an error.
    std::int64_t ReadAt(std::int64_t position, void* buffer, std::size_t size) const;
    std::int64_t FileSize() const;
    // The next line of a text source (without CR LF); false at the end.
    bool ReadLine(std::string& line);
    void Rewind() { m_textPosition = 0; }
    // Writes; false on an error (the file is then abandoned by the caller).
    bool Write(const void* data, std::size_t size);
    bool WriteText(const std::string& text) { return Write(text.data(), text.size()); }
    // The file, the step and the cause of the last failed OpenTarget, Write or Close; empty
    // when the target was written.
    const std::string& WriteError() const { return m_writeError; }

private:
    int m_fd = -1;
    std::unique_ptr<Zel::FileReplacement> m_replacement;
    std::string m_pending;
    std::string m_writeError;
    std::int64_t m_textPosition = 0;
};

class CGeoidGrid : public CGeoidFile {
public:
    using CGeoidFile::CGeoidFile;

    double ReadSample(std::int64_t index) const;
    double GetNodeValue(std::int64_t index) const;
    void StoreValue(std::int64_t index, float raw);
    void StoreValueInto(std::vector<float>& target, std::int64_t index, float raw, bool testNoValue) const;
    std::int64_t NodeIndexAt(double x, double y) const;
    // Recomputes the counts and frees the values; with `allocate` makes an array of -999
    // and returns 0 when the count exceeds MaximumImportNodes (nothing is allocated then).
    std::int64_t AllocateValues(bool allocate, double newScale, double newOffset);
    void BuildHeader(const double* newLimits);
    void ApplyHeader(bool derive, const float* headerValues);
    void SetLimits(const double* values, const std::array<double, 6>* reference);
    void ResampleFrom(const std::array<double, 6>& source, const std::vector<float>& values, std::int64_t n1,
                      std::int64_t n2);

    double InterpolateGridBilinear(double x, double y, double h) const;
    double InterpolateGrid4x4(double x, double y, double h) const;
    double InterpolateCorners(double x, double y, double u, double v) const;

    bool HasValues() const { return m_hasValues; }
    std::vector<float> values;
    bool hasHeader = false;
    std::array<float, 6> header{};
    std::int64_t dataOffset = 0;

    // The largest grid an import holds in memory (nodes); larger imports are refused.
    static std::int64_t MaximumImportNodes();
    static void SetMaximumImportNodes(std::int64_t nodes);

private:
    // The value of node (i, j); on a global latitude/longitude grid without its closing
    // column the column after the last is the first.
    double NodeAt(std::int64_t i, std::int64_t j) const;
    bool m_hasValues = false;
};
