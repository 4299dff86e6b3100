#pragma once
// A flattened model of CAD data made only for drawing: sampled 2-D points in drawing
// coordinates, resolved colours, widths, fonts, label and icon settings, cached boxes.

#include "cad/geometry/Area.h"
#include "cad/geometry/Color.h"
#include "cad/geometry/InterpolateMap.h"
#include "cad/geometry/TriangleMesh.h"
#include "cad/geometry/Vertex.h"
#include "drawing/Canvas.h"

#include <boost/ptr_container/ptr_vector.hpp>

#include <cstdint>
#include <deque>
#include <limits>
#include <string>
#include <utility>
#include <vector>

namespace Zel::cad::draw2d {

struct box2d {
    double min_x = 0;
    double min_y = 0;
    double max_x = 0;
    double max_y = 0;

    // max below min: what the primitives without a box of their own report
    static box2d empty()
    {
        constexpr double big = std::numeric_limits<double>::max();
        return {big, big, -big, -big};
    }
    // The all-zero box counts as "not set" for the bounding-box walk and the renderer.
    bool is_unset() const { return min_x == 0 && min_y == 0 && max_x == 0 && max_y == 0; }
    friend bool operator==(const box2d&, const box2d&) = default;
};

class visitor;
class modifying_visitor;

class primitive {
public:
    virtual ~primitive() = default;
    virtual primitive* clone() const = 0;
    virtual void accept(visitor& v) const = 0;
    virtual void accept(modifying_visitor& v) = 0;
    virtual box2d bounding_box() const { return box2d::empty(); }

    double scam = 0;
    bool hidden = false;
    std::uint32_t id = 0;

protected:
    primitive() = default;
    primitive(const primitive&) = default;
    primitive& operator=(const primitive&) = default;
};

inline primitive* new_clone(const primitive& p) { return p.clone(); }

// "???" for text that is not valid UTF-8; code points above U+FFFF become surrogate pairs.
std::u16string label_text_from_utf8(const std::string& utf8);
// Folds an angle so that a label reads upright.
float fold_upright(float angle);

struct text_attributes {
    virtual ~text_attributes() = default;
    std::u16string text;
    double offset_x = 0;
    double offset_y = 0;
    canvas::font font;
    int alignment = 6;
    color colour;
    float angle = 0;
    bool angle_follows_map = false;
    bool upright = false;
    double map_height = 0;
    bool hidden = false;
};

struct icon_attributes {
    std::string image_name;
    double offset_x = 0;
    double offset_y = 0;
    float angle = 0;
    bool angle_follows_map = false;
    bool label_beside_icon = false;
    int icon_number = -1;
    color colour;
};

template <class Derived, class Base = primitive>
class visitable : public Base {
public:
    primitive* clone() const override { return new Derived(static_cast<const Derived&>(*this)); }
    void accept(visitor& v) const override;
    void accept(modifying_visitor& v) override;
};

class group : public primitive, public boost::ptr_vector<primitive> {
public:
    group() = default;
    group(const group&) = default;
    primitive* clone() const override { return new group(*this); }
    void accept(visitor& v) const override;
    void accept(modifying_visitor& v) override;
    box2d bounding_box() const override { return bbox; }

    box2d bbox;
};

class line : public visitable<line>,
             public text_attributes,
             public icon_attributes,
             public std::vector<vertex<double>> {
public:
    line() { alignment = 10; }
    box2d bounding_box() const override { return bbox; }

    color stroke_colour;
    double stroke_width = 0.0003;
    int stroke_style = 0;
    box2d bbox;
    int label_placement = 1;
    int icon_placement = 2;
};

class area : public visitable<area>, public cg::area, public text_attributes, public icon_attributes {
public:
    area() { alignment = 10; }
    box2d bounding_box() const override { return bbox; }

    color fill_colour;
    color stroke_colour;
    double stroke_width = 0.0003;
    int stroke_style = 0;
    box2d bbox;
};

class circle : public visitable<circle>, public text_attributes, public icon_attributes {
public:
    circle() { alignment = 10; }
    box2d bounding_box() const override { return bbox; }

    vertex<double> centre;
    double radius = 0;
    color stroke_colour;
    double stroke_width = 0.0003;
    int stroke_style = 0;
    box2d bbox;
    int label_placement = 1;
    int icon_placement = 2;
};

class point : public visitable<point>, public text_attributes, public icon_attributes {
public:
    vertex<double> position;
};

class text_label : public visitable<text_label>, public text_attributes {
public:
    vertex<double> position;
};

class icon_predefined : public visitable<icon_predefined> {
public:
    vertex<double> position;
    int icon_number = 0;
    color colour;
    float angle = 0;
    bool follows_map = false;
};

class point_cloud : public visitable<point_cloud>, public std::vector<vertex3d<double, float>> {
public:
    box2d bounding_box() const override { return bbox; }

    color colour{0, 0, 0, 1};
    float point_size = 8;
    float map_size = 0;
    interpolate_map<float, color> colour_ramp;
    std::vector<std::pair<std::uint32_t, std::int32_t>> int_properties;
    box2d bbox;
};

class triangle_mesh : public visitable<triangle_mesh>,
                      public cg::triangle_mesh<vertex3d<double, double>, unsigned int> {
public:
    box2d bounding_box() const override { return bbox; }

    color colour{0, 0, 0, 1};
    box2d bbox = box2d::empty();
    interpolate_map<float, color> colour_ramp;
};

class visitor {
public:
    virtual ~visitor() = default;
    virtual void visit(const triangle_mesh&) {}
    virtual void visit(const text_label&) {}
    virtual void visit(const point_cloud&) {}
    virtual void visit(const icon_predefined&) {}
    virtual void visit(const area&) {}
    virtual void visit(const circle&) {}
    virtual void visit(const line&) {}
    virtual void visit(const point&) {}
    virtual bool descend(const group&) { return true; }
    virtual void leave(const group&) {}
};

class modifying_visitor {
public:
    virtual ~modifying_visitor() = default;
    virtual void visit(triangle_mesh&) {}
    virtual void visit(text_label&) {}
    virtual void visit(point_cloud&) {}
    virtual void visit(icon_predefined&) {}
    virtual void visit(area&) {}
    virtual void visit(circle&) {}
    virtual void visit(line&) {}
    virtual void visit(point&) {}
    virtual bool descend(group&) { return true; }
    virtual void leave(group&) {}
};

template <class Derived, class Base>
void visitable<Derived, Base>::accept(visitor& v) const
{
    v.visit(static_cast<const Derived&>(*this));
}

template <class Derived, class Base>
void visitable<Derived, Base>::accept(modifying_visitor& v)
{
    v.visit(static_cast<Derived&>(*this));
}

// Computes and stores the boxes of a tree: call the root's modifying accept with it.
class boundingbox_visitor : public modifying_visitor {
public:
    void visit(triangle_mesh& m) override;
    void visit(text_label& t) override { merge_point(t.position); }
    void visit(point_cloud& c) override;
    void visit(area& a) override;
    void visit(circle& c) override;
    void visit(line& l) override;
    void visit(point& p) override { merge_point(p.position); }
    bool descend(group&) override;
    void leave(group& g) override;

private:
    void merge_box(const box2d& b);
    void merge_point(const vertex<double>& p);

    std::deque<box2d> stack_;
};

// All points of all rings of an area as one sequence, skipping empty rings.
class area_points {
public:
    class iterator {
    public:
        using value_type = vertex<double>;
        using difference_type = std::ptrdiff_t;
        using reference = const vertex<double>&;
        using pointer = const vertex<double>*;
        using iterator_category = std::forward_iterator_tag;

        iterator() = default;
        iterator(cg::area::const_iterator ring, cg::area::const_iterator end);
        reference operator*() const { return *point_; }
        pointer operator->() const { return &*point_; }
        iterator& operator++();
        iterator operator++(int)
        {
            iterator old = *this;
            ++*this;
            return old;
        }
        friend bool operator==(const iterator& a, const iterator& b)
        {
            return a.ring_ == b.ring_ && (a.ring_ == a.end_ || a.point_ == b.point_);
        }

    private:
        void skip_empty();

        cg::area::const_iterator ring_;
        cg::area::const_iterator end_;
        std::vector<vertex<double>>::const_iterator point_;
    };

    explicit area_points(const cg::area& a) : area_(&a) {}
    iterator begin() const { return {area_->begin(), area_->end()}; }
    iterator end() const { return {area_->end(), area_->end()}; }

private:
    const cg::area* area_;
};

}  // namespace Zel::cad::draw2d
