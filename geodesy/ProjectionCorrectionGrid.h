#pragma once

// A correction of grid coordinates (easting, northing) by a correction grid.
class CProjectionCorrectionGrid {
public:
    virtual ~CProjectionCorrectionGrid() = default;
    virtual bool IsValid() const = 0;
    // True when the point lies inside the grid; the point is left alone otherwise.
    virtual bool ApplyForward(double& easting, double& northing) const = 0;
    virtual bool ApplyReverse(double& easting, double& northing) const = 0;
};
