/*
 * Implements the canvas interface by appending one record per drawing operation to a public
 * vector, so a test can run drawing code against it and then inspect the order, geometry and
 * styling of what came out. Most overrides go through a few private builders, which fill the
 * fields that apply and leave the others at their defaults. Coordinates are stored exactly as
 * received, with no clipping or scaling. Records pile up until the test clears the vector, so an
 * index counts from the last clear.
 */
#pragma once
// A canvas that records every drawing call with its arguments.

#include "drawing/Canvas.h"

#include <string>
#include <vector>

namespace drawing_test {

// One flat record serves every operation. A field at its default therefore means either that the
// operation has no such argument or that the default itself was passed; `op` tells which fields to
// look at.
struct call {
    std::string op;
    // Holds the vertices for polylines, polygons and triangles, but a single entry for the centre
    // of an ellipse or the position of a text, image or subcanvas.
    std::vector<Zel::canvas::point> points{};
    // Used by the ring operations and fill_area, which leave `points` empty.
    std::vector<std::vector<Zel::canvas::point>> rings{};
    Zel::color colour{};
    // The line width for outlines; for "draw_image" it holds the width reported by the bitmap
    // instead.
    double width = 0;
    int dash = 0;
    // w and h are the extents of an ellipse or arc, start and end its angles. Rotation is shared
    // by ellipses and rotated text.
    double w = 0, h = 0, start = 0, end = 0, rotation = 0;
    std::u16string text{};
    Zel::canvas::font font{};
    int alignment = 0;
};

// The virtual base lets a derived class share one base subobject with another parent that also
// inherits it virtually.
class recording_canvas : public virtual Zel::canvas::base {
public:
    std::vector<call> calls;
    // The answer given by capability_2. A test sets it before visiting a mesh to choose between
    // shaded triangles and outlines.
    bool shades = false;

    // Returns copies in call order, so the result stays valid after `calls` is cleared. Its
    // indices count matches of `op` only, and it is empty when nothing matches.
    std::vector<call> of(const std::string& op) const
    {
        std::vector<call> out;
        for (const call& c : calls)
            if (c.op == op)
                out.push_back(c);
        return out;
    }

    // Callers get a null pointer, and the request leaves no record.
    std::shared_ptr<Zel::canvas::subcanvas> create_subcanvas(double, double) override { return nullptr; }
    bool capability_2() const override { return shades; }
    void fill_clip_with_pattern(const Zel::canvas::pattern&) override { calls.push_back({"fill_clip_with_pattern"}); }
    void clear(const Zel::color& c) override { add("clear", c); }
    // Only the position is kept; the pattern and the transform are dropped.
    void draw_subcanvas(const Zel::canvas::point& p, const Zel::canvas::pattern&, const Zel::canvas::affine&) override
    {
        call k{"draw_subcanvas"};
        k.points = {p};
        calls.push_back(k);
    }
    void draw_polyline(const Zel::canvas::point* f, const Zel::canvas::point* l, const Zel::color& c, double w,
                       int dash) override
    {
        add("draw_polyline", c, f, l, w, dash);
    }
    void draw_polygon(const Zel::canvas::point* f, const Zel::canvas::point* l, const Zel::color& c, double w,
                      int dash) override
    {
        add("draw_polygon", c, f, l, w, dash);
    }
    void fill_polygon(const Zel::canvas::point* f, const Zel::canvas::point* l, const Zel::color& c) override
    {
        add("fill_polygon", c, f, l);
    }
    void fill_polygon_with_pattern(const Zel::canvas::point* f, const Zel::canvas::point* l,
                                   const Zel::canvas::pattern&) override
    {
        // A pattern fill has no single colour, so the record carries a default one and nothing of
        // the pattern.
        add("fill_polygon_with_pattern", {}, f, l);
    }
    void fill_shaded_triangle(const Zel::canvas::point* f, const Zel::canvas::point* l,
                              const std::vector<Zel::color>& cs) override
    {
        // Only the first corner colour is recorded. The empty check is needed because cs[0] on an
        // empty vector is undefined.
        add("fill_shaded_triangle", cs.empty() ? Zel::color{} : cs[0], f, l);
    }
    void draw_ellipse(const Zel::canvas::point& ce, double w, double h, const Zel::color& c, double lw, int dash,
                      double rot) override
    {
        // The builder takes the rotation before the line width and dash, unlike this signature.
        // Swapped doubles would still compile, so check the order when editing.
        ellipse("draw_ellipse", ce, w, h, c, rot, lw, dash);
    }
    void fill_ellipse(const Zel::canvas::point& ce, double w, double h, const Zel::color& c, double rot) override
    {
        ellipse("fill_ellipse", ce, w, h, c, rot);
    }
    void fill_ellipse_with_pattern(const Zel::canvas::point& ce, double w, double h, const Zel::canvas::pattern&,
                                   double rot) override
    {
        ellipse("fill_ellipse_with_pattern", ce, w, h, {}, rot);
    }
    void draw_arc(const Zel::canvas::point& ce, double w, double h, double s, double e, const Zel::color& c, double lw,
                  int dash, double rot) override
    {
        ellipse("draw_arc", ce, w, h, c, rot, lw, dash, s, e);
    }
    void fill_pie(const Zel::canvas::point& ce, double w, double h, double s, double e, const Zel::color& c,
                  double rot) override
    {
        // The two zeros stand for line width and dash, which a fill lacks; they are needed to
        // reach the start and end parameters.
        ellipse("fill_pie", ce, w, h, c, rot, 0, 0, s, e);
    }
    void draw_rings(const Zel::canvas::ring_list& r, const Zel::color& c, double w, int dash) override
    {
        call k{"draw_rings"};
        k.rings = r;
        k.colour = c;
        k.width = w;
        k.dash = dash;
        calls.push_back(k);
    }
    void fill_rings(const Zel::canvas::ring* f, const Zel::canvas::ring* l, const Zel::color& c) override
    {
        call k{"fill_rings"};
        k.rings.assign(f, l);
        k.colour = c;
        calls.push_back(k);
    }
    void fill_area(const Zel::cg::area& a, const Zel::color& c) override
    {
        call k{"fill_area"};
        // Flattens the area to plain point lists, one per element and in the same order, so it can
        // be compared like the ring operations.
        for (const auto& r : a)
            k.rings.push_back(r.points);
        k.colour = c;
        calls.push_back(k);
    }
    void fill_rings_with_pattern(const Zel::canvas::ring* f, const Zel::canvas::ring* l,
                                 const Zel::canvas::pattern&) override
    {
        call k{"fill_rings_with_pattern"};
        k.rings.assign(f, l);
        calls.push_back(k);
    }
    void fill_area_with_pattern(const Zel::cg::area&, const Zel::canvas::pattern&) override
    {
        // Unlike fill_area, this keeps no geometry, so a test can check only that the call
        // happened and when.
        calls.push_back({"fill_area_with_pattern"});
    }
    void draw_text(const Zel::canvas::point& p, const std::u16string& t, const Zel::color& c,
                   const Zel::canvas::font& f, int al) override
    {
        // Plain text is stored with rotation 0, so only `op` separates it from rotated text drawn
        // at angle 0.
        text("draw_text", p, 0, t, c, f, al);
    }
    void draw_rotated_text(const Zel::canvas::point& p, double rot, const std::u16string& t, const Zel::color& c,
                           const Zel::canvas::font& f, int al) override
    {
        text("draw_rotated_text", p, rot, t, c, f, al);
    }
    // Shared by the draw_image overloads for all four pixel types. The scaled and unscaled forms
    // give identical records, since the three extra numbers are not passed on.
    template <class P>
    void image(const Zel::canvas::point& p, const Zel::canvas::bitmap_i<P>& img)
    {
        call k{"draw_image"};
        k.points = {p};
        k.width = img.width();
        calls.push_back(k);
    }
    void draw_image(const Zel::canvas::point& p, double, double, double,
                    const Zel::canvas::bitmap_i<Zel::canvas::argb_premultiplied_pixel>& img) override
    {
        image(p, img);
    }
    void draw_image(const Zel::canvas::point& p,
                    const Zel::canvas::bitmap_i<Zel::canvas::argb_premultiplied_pixel>& img) override
    {
        image(p, img);
    }
    void draw_image(const Zel::canvas::point& p, double, double, double,
                    const Zel::canvas::bitmap_i<Zel::canvas::rgba_pixel>& img) override
    {
        image(p, img);
    }
    void draw_image(const Zel::canvas::point& p, const Zel::canvas::bitmap_i<Zel::canvas::rgba_pixel>& img) override
    {
        image(p, img);
    }
    void draw_image(const Zel::canvas::point& p, double, double, double,
                    const Zel::canvas::bitmap_i<Zel::canvas::rgb_pixel>& img) override
    {
        image(p, img);
    }
    void draw_image(const Zel::canvas::point& p, const Zel::canvas::bitmap_i<Zel::canvas::rgb_pixel>& img) override
    {
        image(p, img);
    }
    void draw_image(const Zel::canvas::point& p, double, double, double,
                    const Zel::canvas::bitmap_i<Zel::canvas::indexed_pixel>& img) override
    {
        image(p, img);
    }
    void draw_image(const Zel::canvas::point& p, const Zel::canvas::bitmap_i<Zel::canvas::indexed_pixel>& img) override
    {
        image(p, img);
    }

private:
    // A null `f` means the operation has no points, as with clear. Otherwise [f, l) is copied, so
    // the record does not depend on the caller's buffer afterwards.
    void add(const char* op, const Zel::color& c, const Zel::canvas::point* f = nullptr,
             const Zel::canvas::point* l = nullptr, double w = 0, int dash = 0)
    {
        call k{op};
        if (f)
            k.points.assign(f, l);
        k.colour = c;
        k.width = w;
        k.dash = dash;
        calls.push_back(k);
    }
    // Builds the record for ellipses, arcs and pies. Fills rely on the trailing defaults, which
    // leave width, dash and angles at 0.
    void ellipse(const char* op, const Zel::canvas::point& ce, double w, double h, const Zel::color& c, double rot,
                 double lw = 0, int dash = 0, double s = 0, double e = 0)
    {
        call k{op};
        k.points = {ce};
        k.w = w;
        k.h = h;
        k.colour = c;
        k.rotation = rot;
        k.width = lw;
        k.dash = dash;
        k.start = s;
        k.end = e;
        calls.push_back(k);
    }
    void text(const char* op, const Zel::canvas::point& p, double rot, const std::u16string& t, const Zel::color& c,
              const Zel::canvas::font& f, int al)
    {
        call k{op};
        k.points = {p};
        k.rotation = rot;
        k.text = t;
        k.colour = c;
        k.font = f;
        k.alignment = al;
        calls.push_back(k);
    }
};

// Joins the subcanvas interface to the recorder, so drawing on a subcanvas can be recorded in its
// own list.
class recording_subcanvas : public Zel::canvas::subcanvas, public recording_canvas {};

}  // namespace drawing_test
