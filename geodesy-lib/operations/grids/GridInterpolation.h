#pragma once

// The in-memory grid of a grid shift: node values row by row from the lowest y, the value checks
// that tell valid nodes from masked ones, and bilinear or bicubic interpolation.

#include "cad/geometry/Vertex.h"
#include "geodesy-lib/operations/GeoErrors.h"

#include <cmath>
#include <memory>
#include <utility>
#include <vector>

namespace Zel::geo2 {

class grid_data_check {
public:
    virtual ~grid_data_check() = default;
    virtual std::unique_ptr<grid_data_check> clone() const { return std::make_unique<grid_data_check>(); }
    virtual bool check_pair(double a, double b) const { return check_value(a) && check_value(b); }
    virtual bool check_value(double) const { return true; }
};

class grid_mask_check : public grid_data_check {
public:
    grid_mask_check(double scale_value, double mask_value) : scale_factor(scale_value), mask_value(mask_value) {}
    std::unique_ptr<grid_data_check> clone() const override { return std::make_unique<grid_mask_check>(*this); }
    bool check_pair(double a, double b) const override
    {
        return !(std::abs(a - mask_value) <= 0.0001 || std::abs(b - mask_value) <= 0.0001);
    }
    bool check_value(double v) const override { return std::abs(v - mask_value) > 0.0001; }
    double scale() const { return scale_factor; }
    double mask() const { return mask_value; }
    void apply_scale()
    {
        if (scale_factor == 0.0)
            scale_factor = 1.0;
        mask_value *= scale_factor;
    }

private:
    double scale_factor;
    double mask_value;
};

class grid_min_max_check : public grid_data_check {
public:
    grid_min_max_check(std::pair<double, double> scale_values, std::pair<double, double> minimum_values,
                       std::pair<double, double> maximum_values)
        : scales(scale_values), minimums(minimum_values), maximums(maximum_values)
    {
    }
    std::unique_ptr<grid_data_check> clone() const override { return std::make_unique<grid_min_max_check>(*this); }
    bool check_value(double v) const override { return minimums.first <= v && v <= maximums.first; }
    bool check_pair(double a, double b) const override
    {
        return minimums.first <= a && a <= maximums.first && minimums.second <= b && b <= maximums.second;
    }
    const std::pair<double, double>& scale() const { return scales; }
    const std::pair<double, double>& minimum() const { return minimums; }
    const std::pair<double, double>& maximum() const { return maximums; }
    void apply_scale();

private:
    std::pair<double, double> scales;
    std::pair<double, double> minimums;
    std::pair<double, double> maximums;
};

// A regular lattice of node values; the extent reaches one spacing past the last node.
template <typename V>
class grid : public std::vector<V> {
public:
    grid() = default;
    virtual ~grid() = default;

    V& at(unsigned column, unsigned row)
    {
        const std::size_t i = column + static_cast<std::size_t>(row) * columns;
        if (i >= this->size())
            throw geo_error("geo2::grid has invalid index");
        return (*this)[i];
    }
    const V& at(unsigned column, unsigned row) const
    {
        const std::size_t i = column + static_cast<std::size_t>(row) * columns;
        if (i >= this->size())
            throw geo_error("geo2::grid has invalid index");
        return (*this)[i];
    }
    unsigned rows() const { return columns == 0 ? 0 : static_cast<unsigned>(this->size() / columns); }
    void resize_grid(unsigned column_count, unsigned row_count)
    {
        this->resize(static_cast<std::size_t>(column_count) * row_count, V{});
        columns = column_count;
        update_extent();
    }
    void set_origin(double x, double y)
    {
        x0 = x;
        y0 = y;
        update_extent();
    }
    void set_spacing(double sx, double sy)
    {
        dx = sx;
        dy = sy;
        update_extent();
    }
    void update_extent()
    {
        x_min = x0;
        y_min = y0;
        x_max = x0 + columns * dx;
        y_max = y0 + rows() * dy;
    }

    unsigned columns = 0;
    double x0 = 0.0, y0 = 0.0;
    double dx = 0.0, dy = 0.0;
    double x_min = 0.0, y_min = 0.0, x_max = 0.0, y_max = 0.0;
};

// A height offset. Nodes are kept in single precision, as every grid format stores them: a
// grid then takes half the memory, which random look-ups over large geoids feel most.
using offset_height = float;
using shift_pair = Zel::vertex<double>;

// What an interpolation yields: heights in double precision, shift pairs as stored.
template <typename V>
struct interpolated {
    using type = V;
};
template <>
struct interpolated<float> {
    using type = double;
};
template <typename V>
using interpolated_t = typename interpolated<V>::type;

// Interpolation over a grid; every failure throws undefined_result for the point.
template <typename V>
class grid_interpolate : public grid<V> {
public:
    grid_interpolate() : check(std::make_unique<grid_data_check>())
    {
        this->assign(1, V{});
        this->columns = 1;
        this->dx = this->dy = 1.0;
    }
    grid_interpolate(const grid_interpolate& other)
        : grid<V>(other), method(other.method), fallback_method(other.fallback_method),
          check(other.check ? other.check->clone() : std::make_unique<grid_data_check>())
    {
    }
    grid_interpolate& operator=(const grid_interpolate&) = delete;

    virtual interpolated_t<V> interpolate(double x, double y) const;
    void set_check(std::unique_ptr<grid_data_check> c) { check = std::move(c); }
    const grid_data_check& value_check() const { return *check; }

    int method = 0;
    int fallback_method = -1;

private:
    bool valid(const V& v) const;
    interpolated_t<V> bilinear(double x, double y) const;
    interpolated_t<V> bicubic(double x, double y) const;
    interpolated_t<V> by_method(int m, double x, double y) const;

    std::unique_ptr<grid_data_check> check;
};

extern template class grid_interpolate<offset_height>;
extern template class grid_interpolate<shift_pair>;

}  // namespace Zel::geo2
