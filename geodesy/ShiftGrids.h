#pragma once
// Classic shift grids: NADCON/HARN grid pairs (.las/.los), NTv2 grids (.gsb)
// and the prime-meridian offset of a datum. Angles are radians; a grid that
// could not be loaded has method -1, says why in Error() and shifts nothing
// (its shifts fail).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "geodesy-lib/operations/grids/GridInterpolation.h"
#include "geodesy/MeridianOffset.h"

class CShiftList;
class CSpheroidList;

class CNadConGrid {
public:
    // `name`: the base name (folder and extension are dropped); the files are
    // <name>.las and <name>.los in the "NadCon" data subfolder.
    CNadConGrid(const std::string& name, std::int32_t method);
    // Loads the two files as given.
    CNadConGrid(const std::string& lasPath, const std::string& losPath, std::int32_t method);
    void Release();

    std::int32_t Method() const { return m_method; }
    const std::string& Error() const { return m_error; }
    // Latitude and longitude in radians, in place; false (unchanged) outside the grid.
    bool Forward(double& latitude, double& longitude) const;
    bool Reverse(double& latitude, double& longitude) const;

    int Columns() const { return m_ncols; }
    int Rows() const { return m_nrows; }

private:
    void Load(const std::string& lasPath, const std::string& losPath, std::int32_t method);
    // Shift at (x longitude, y latitude) in degrees: the shifted point.
    bool ShiftAt(double x, double y, double& sx, double& sy) const;
    bool Wrap(double& x) const;

    std::int32_t m_method = -1;
    std::string m_error;
    int m_ncols = 0, m_nrows = 0;
    double m_xmin = 0, m_ymin = 0, m_xmax = 0, m_ymax = 0, m_dx = 0, m_dy = 0;
    double m_wrapLow = 0, m_wrapHigh = 0, m_marginX = 0, m_marginY = 0;
    // (latitude, longitude) shifts in arc-seconds, from (m_xmin, m_ymin) by (m_dx, m_dy).
    Zel::geo2::grid_interpolate<Zel::geo2::shift_pair> m_shifts;
};

// An NTv2 sub-grid: limits in arc-seconds, longitudes positive west.
struct Ntv2SubGrid {
    std::string name, parent;
    double south = 0, north = 0, east = 0, west = 0, latInc = 0, lonInc = 0;
    int rows = 0, columns = 0;
    // (latitude, longitude) shifts in arc-seconds at (seconds west, seconds north), nodes row by
    // row from the south, each from the east.
    Zel::geo2::grid_interpolate<Zel::geo2::shift_pair> shifts;
    std::vector<int> children;
};

class CNTv2Grid {
public:
    // `name`: the file name, ".gsb" added unless present, in the "Shift" data subfolder.
    CNTv2Grid(const std::string& name, std::int32_t method = 12);
    // Reads an NTv2 image; `label` names it in errors.
    static std::unique_ptr<CNTv2Grid> FromBytes(const std::vector<std::uint8_t>& bytes, const std::string& label);
    void Reset();

    std::int32_t Method() const { return m_method; }
    const std::string& Error() const { return m_error; }
    bool Forward(double& latitude, double& longitude) const;
    // The point whose forward shift gives this one (iterated).
    bool Reverse(double& latitude, double& longitude) const;
    // Axes of the grid's source (target) ellipsoid within 0.001 m.
    bool MatchesSourceEllipsoid(double a, double b) const;
    bool MatchesTargetEllipsoid(double a, double b) const;
    const std::vector<Ntv2SubGrid>& SubGrids() const { return m_grids; }

private:
    CNTv2Grid() = default;
    bool Parse(const std::vector<std::uint8_t>& bytes, const std::string& label);
    bool ShiftAt(double latitude, double longitude, double& dLat, double& dLon) const;

    std::int32_t m_method = -1;
    std::string m_error;
    double m_sourceA = 0, m_sourceB = 0, m_targetA = 0, m_targetB = 0;
    std::vector<Ntv2SubGrid> m_grids;
    std::vector<int> m_roots;
};

// Factories over a loaded shift catalogue and spheroid catalogue.
// A grid is stored in a slot only when the spheroid found by the axes is the
// entry's first spheroid; true when the entry and the spheroid were found.
bool AttachNadConGrid(CShiftList& shifts, const CSpheroidList& spheroids, std::int32_t shiftId, double axisMetres,
                      double inverseFlattening, std::shared_ptr<CNadConGrid>* nadconSlot,
                      std::shared_ptr<CNadConGrid>* harnSlot);
bool AttachNTv2Grid(CShiftList& shifts, std::int32_t shiftId, std::shared_ptr<CNTv2Grid>* slot);
int AttachMeridianOffset(CShiftList& shifts, std::int32_t shiftId, std::shared_ptr<CMeridianOffset>* slot);

bool NadConFilesExist(const std::string& name);
bool NTv2FileExists(const std::string& name);
// The grid a NADCON (2) or NTv2 (12) entry of the shift catalogue names is found; true for
// the entries of other methods.
bool ShiftGridFound(std::int32_t method, const std::string& file);
// The file names a grid is read from (before the search).
std::string NadConFileName(const std::string& name, const char* extension);
std::string NTv2FileName(const std::string& name);
