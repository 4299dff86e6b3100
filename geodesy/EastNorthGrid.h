#pragma once
// Easting/northing correction grids: two files (B + "E", B + "N", ".bin")
// with a 24-byte header (xmin, xmax, dx, ymin, ymax, dy as float32) followed by
// float32 node values. Nodes are read from the open files when needed.
#include <cstdint>
#include <fstream>
#include <memory>
#include <string>

#include "geodesy-lib/operations/grids/GridInterpolation.h"

class CEastNorthGrid {
public:
    CEastNorthGrid(const std::string& baseName, double noData, std::int32_t method);
    CEastNorthGrid(const std::string& eastName, const std::string& northName, double noData, std::int32_t method);

    std::int32_t Method() const { return m_method; }
    const std::string& Error() const { return m_error; }
    int Columns() const { return m_ncols; }
    int Rows() const { return m_nrows; }
    // 1 easting file, 2 northing file; 0 for another selector or an unreadable node.
    float ReadNode(int which, int column, int row);
    // In place; false (unchanged) outside the grid, on no-data nodes or when not loaded.
    bool Forward(double& easting, double& northing);
    // Iterates the forward (at most 50 steps, 0.001 units).
    bool Reverse(double& easting, double& northing);

private:
    void Open(const std::string& eastName, const std::string& northName, std::int32_t method);
    std::int64_t Index(int i, int j) const;
    bool Read(std::ifstream& file, int i, int j, float& value);

    std::ifstream m_east, m_north;
    std::int32_t m_method = -1;
    std::string m_error;
    int m_ncols = 0, m_nrows = 0, m_rowMajor = 0, m_layout = 0;
    double m_noData = -999.0;
    double m_xmin = 0, m_xmax = 0, m_dx = 0, m_ymin = 0, m_ymax = 0, m_dy = 0;
    std::int64_t m_dataOffset = 0;
    // The four nodes around a point, in cell units, (easting, northing) corrections.
    Zel::geo2::grid_interpolate<Zel::geo2::shift_pair> m_cell;
};

// The file name of one half: `name` + letter, ".bin" added unless present.
std::string EastNorthFileName(const std::string& name, const char* letter);
bool EastNorthFilesExist(const std::string& baseName);

class CProjectionCorrectionGrid;
// The correction grid of a projection: the shift catalogue's entry of the id
// names the file pair; null when the entry or its files are missing.
std::unique_ptr<CProjectionCorrectionGrid> OpenEastNorthCorrectionGrid(std::int32_t shiftId, std::int32_t method);
