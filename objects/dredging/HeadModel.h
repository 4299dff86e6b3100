#pragma once
// Dredge head models: a grid of cells in the head's frame (rows along the
// length, row 0 forward; columns across, column 0 to port), each with a height
// in metres (positive up) and a status whose bit 0 excludes the cell. Stored
// as a header record (sub-block 208) and one cell record per cell (210).
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "database/codecs/DredgeRecords.h"
#include "foundation/archive/MfcArchive.h"

namespace Zel::Dredging {

class CModelCalcResult;

// An archive of an unknown version: cause badSchema, with the text
// "File <path>: (<class> class)".
class HeadModelSchemaError : public CArchiveException {
public:
    HeadModelSchemaError(const std::string& fileName, const char* className);
    const char* what() const noexcept override { return m_text.c_str(); }

private:
    std::string m_text;
};

// Largest grid a header record may ask for.
inline constexpr long long kMaxHeadModelCells = 1001LL * 1001;
class IDredgeHeadModelImport;

class CHeadModelCell {
public:
    bool IsIncluded() const { return (status & 1) == 0; }
    bool operator==(const CHeadModelCell& o) const { return z == o.z && status == o.status; }

    void Serialize(MfcArchiveWriter& archive) const;
    // Versions other than 1: CArchiveException badSchema.
    void Serialize(MfcArchiveReader& archive);

    double z = 0;
    std::int32_t status = 0;
};

class CHeadModelMatrix {
public:
    void RemoveAll() { m_rows.clear(); }
    void SetSize(int rows, int columns);
    int GetRowCount() const { return static_cast<int>(m_rows.size()); }
    int GetColumnCount() const { return m_rows.empty() ? 0 : static_cast<int>(m_rows[0].size()); }
    int GetCellCount() const { return GetRowCount() * GetColumnCount(); }
    int GetIncludedCellCount() const;
    // Outside the matrix: std::out_of_range.
    CHeadModelCell& At(int row, int column);
    const CHeadModelCell& At(int row, int column) const;
    bool operator==(const CHeadModelMatrix& o) const { return m_rows == o.m_rows; }

    void Serialize(MfcArchiveWriter& archive) const;
    void Serialize(MfcArchiveReader& archive);

private:
    std::vector<std::vector<CHeadModelCell>> m_rows;
};

using sHeadModelHeader = Codecs::HeadModelHeader;  // sub-block 208
using sH951n = Codecs::HeadModelCell;              // sub-block 210

// Default shapes of FillDefaultShape.
enum HeadShape : int { ShapeWedge = 0, ShapeFlat = 1, ShapeHalfEllipsoid = 2 };

class CDredgeHeadModel {
public:
    CDredgeHeadModel() { Reset(); }

    void Reset();
    // Even counts (0 included) are raised by one. The height offset is kept.
    void SetGrid(double cellLengthStarboard, double cellLengthForward, int columns, int rows);
    void SetDimensions(double width, double length, int columns, int rows);
    void FillDefaultShape(int shape, double width, double length, double maxHeight, int columns, int rows,
                          int alongRows);
    double GetVolume(double percentage) const;
    void UpdateCentreCell();
    bool IsEqual(const CDredgeHeadModel& other) const;

    // Record forms. ToHeaderRecord writes offsets 4 to 59 of a 112-byte record.
    void ToHeaderRecord(std::span<std::uint8_t> record, std::int32_t objectId) const;
    // Sizes the grid from the record and takes its description and height offset.
    // Sizes that are negative or beyond kMaxHeadModelCells leave a reset model (false).
    bool FromHeaderRecord(std::span<const std::uint8_t> record);
    int ToCellRecords(std::vector<sH951n>& records, std::int32_t objectId) const;
    // Sets the cells the records name; a record outside the grid is skipped
    // (and logged). Returns the number of cells set; `skipped` counts the others.
    int SetCellsFromRecords(const std::vector<sH951n>& records, int* skipped = nullptr);

    // Footprints (see CModelCalcResult); both always answer 1.
    int CalcFootprint(double x, double y, double z, double pitch, double roll, double heading, int order,
                      double heightScale, int useCellHeights, CModelCalcResult& result) const;
    // The model is left unchanged (a model without volume is spread evenly).
    int CalcVolumeFootprint(double volume, double x, double y, double z, double pitch, double roll, double heading,
                            int order, CModelCalcResult& result) const;
    // False, the model unchanged, for an invalid source, a cell length of 0 or
    // a grid above kMaxHeadModelCells.
    bool FillFromImportSource(const IDredgeHeadModelImport& source, double cellLengthStarboard,
                              double cellLengthForward);

    void Serialize(MfcArchiveWriter& archive) const;
    void Serialize(MfcArchiveReader& archive);

    // Offsets of a cell from the grid's centre: starboard and forward.
    double CellX(int column) const;
    double CellY(int row) const;

    CHeadModelMatrix matrix;
    double cellLengthForward = 0;
    double cellLengthStarboard = 0;
    double heightOffset = 0;
    std::int32_t centreRow = 0;
    std::int32_t centreColumn = 0;
    std::string description;  // UTF-8; the record keeps 31 bytes
};

}  // namespace Zel::Dredging
