#pragma once

// Descriptors of datum and height shifts given by model files (regular grids or TINs): which
// ordinates they change, in which coordinates, file format, interpolation, scales, no-data value
// and files. Each builds its grid or TIN operation on demand.

#include "geodesy-lib/definitions/ItemBases.h"
#include "geodesy-lib/definitions/NamedItems.h"
#include "geodesy-lib/operations/OperationBuilder.h"

#include <array>
#include <memory>
#include <string>

namespace Zel::geo2 {

inline constexpr int shift_dimensions_position = 15;
inline constexpr int shift_dimensions_height = 240;

class shift : public operation_builder, public authorized_status_item, public method_item {
public:
    shift(const std::string& item_name, int method_value);
    shift(const shift& other);
    shift& operator=(const shift&) = delete;

    virtual std::unique_ptr<shift> clone() const = 0;
    virtual bool same_parameters(const shift& other) const;
    virtual int method_code() const { return 0; }
    virtual std::string shift_method_name() const { return std::string(); }
    virtual bool equals(const shift& other) const = 0;
    // The method item's own name, else the descriptor's.
    std::string method_name() const override;
    // The method item's authority when it has a name and a code >= 0, else EPSG with the
    // descriptor's method code.
    authority method_authority() const override;

    int method;
    int dimensions = 0;
    int coordinate_kind = 0;
    int file_format = -1;
    int interpolation = -1;
    std::array<double, 3> scales{1.0, 1.0, 1.0};
    double no_data = 0.0;
};

class shift_grid : public shift {
public:
    shift_grid();
    shift_grid(const shift_grid& other) = default;

    std::unique_ptr<operation> create_operation() override;
    int operation_type() const override;
    std::unique_ptr<shift> clone() const override { return std::make_unique<shift_grid>(*this); }
    bool equals(const shift& other) const override;
    // Both position files name RDNAPTRANS (any letter case).
    bool is_rdnaptrans() const;
    // Position model on projected coordinates (run between two projections).
    bool is_projected() const { return (coordinate_kind & 0x4) != 0 && (coordinate_kind & 0x1000) != 0; }

    std::string first_file;
    std::string second_file;
    std::string height_file;
};

class shift_geographic : public shift_grid {
public:
    shift_geographic();
    std::unique_ptr<shift> clone() const override { return std::make_unique<shift_geographic>(*this); }
};

class shift_ntv2 : public shift_geographic {
public:
    shift_ntv2();
    std::unique_ptr<shift> clone() const override { return std::make_unique<shift_ntv2>(*this); }
};

// A position model in projected coordinates (metres): two grid files of easting and northing
// corrections.
class shift_projected : public shift_grid {
public:
    shift_projected();
    std::unique_ptr<shift> clone() const override { return std::make_unique<shift_projected>(*this); }
};

// The Dutch RD correction grid: pseudo-RD coordinates of the stereographic projection less the
// correction interpolated (Overhauser spline) in two Surfer binary grids.
class shift_rdnaptrans : public shift_projected {
public:
    shift_rdnaptrans();
    std::unique_ptr<shift> clone() const override { return std::make_unique<shift_rdnaptrans>(*this); }
};

class shift_tin : public shift {
public:
    shift_tin();
    shift_tin(const shift_tin& other) = default;

    std::unique_ptr<operation> create_operation() override;
    int operation_type() const override { return dimensions == shift_dimensions_height ? operation_tin_height : 0; }
    std::unique_ptr<shift> clone() const override { return std::make_unique<shift_tin>(*this); }
    bool equals(const shift& other) const override;

    std::string tin_file;
};

class shift_pro : public shift_tin {
public:
    shift_pro();
    std::unique_ptr<shift> clone() const override { return std::make_unique<shift_pro>(*this); }
};

class shift_zgf : public shift_tin {
public:
    shift_zgf();
    std::unique_ptr<shift> clone() const override { return std::make_unique<shift_zgf>(*this); }
};

}  // namespace Zel::geo2
