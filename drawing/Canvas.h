/*
 * Defines the interface that drawing code paints on, the pixel and bitmap types it accepts as
 * images, and adapters that sit in front of another canvas. Callers work through base, so a back
 * end and an adapter are interchangeable. adapter_base holds a pointer to its target and forwards
 * calls to it; rotate_adapter overrides some of them to transform coordinates first. Because an
 * adapter is itself a base, adapters can be stacked, and a call then passes from the outermost one
 * inwards to the back end. The target has to outlive each adapter built on it.
 */
#pragma once
// The abstract drawing surface. Units are metres of the output medium, y grows downwards,
// rotations turn clockwise on the screen; arc and pie angles run clockwise from straight up.

#include "cad/geometry/Area.h"
#include "cad/geometry/Color.h"
#include "cad/geometry/Vertex.h"

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Zel::canvas {

using point = vertex<double>;
using ring = std::vector<point>;
using ring_list = std::vector<ring>;

constexpr double metres_per_point = 0.00035277777;

// The defaults give plain 10 point sans-serif. Style bits combine, so style 3 is bold italic.
struct font {
    int family = 0;   // 0 sans-serif, 1 serif, 2 monospaced
    int style = 0;    // bit 0 bold, bit 1 italic
    float size = 10;  // points
};

// Column (0 left, 1 centre, 2 right) and row (0 top, 1 middle of ascent, 2 baseline, 3 bottom)
// of an alignment code.
struct alignment_cell {
    int column;
    int row;
};
// Codes 0 to 11 cover the grid row by row, so 6 is left on the baseline and 10 is centre at the
// bottom. Codes outside that range fall back to the top row and never fail.
alignment_cell split_alignment(int code);

// Pixels in memory order blue, green, red, alpha (not premultiplied).
struct rgba_pixel {
    std::uint8_t blue = 0;
    std::uint8_t green = 0;
    std::uint8_t red = 0;
    std::uint8_t alpha = 0;
};
// The same byte order with the colour premultiplied by alpha.
struct argb_premultiplied_pixel {
    // Being premultiplied, a colour byte does not exceed alpha: full red at alpha 128 is stored as
    // red 128, not 255.
    std::uint8_t blue = 0;
    std::uint8_t green = 0;
    std::uint8_t red = 0;
    std::uint8_t alpha = 0;
};
// Three bytes blue, green, red.
struct rgb_pixel {
    std::uint8_t blue = 0;
    std::uint8_t green = 0;
    std::uint8_t red = 0;
};
// Rows are addressed by byte stride, so padding in this struct would shift every pixel after the
// first.
static_assert(sizeof(rgb_pixel) == 3);
// An index into the back end's default palette.
struct indexed_pixel {
    std::uint8_t index = 0;
};

// Abstract pixel storage. The canvas takes images through this type, so pixels may live in a
// bitmap or in any other buffer wrapped by a subclass.
template <class P>
class bitmap_i {
public:
    virtual ~bitmap_i() = default;
    virtual int width() const = 0;
    virtual int height() const = 0;
    // Bytes from one row to the next, not pixels. The default assumes tightly packed rows: 5
    // rgb_pixel make 15 bytes. A subclass whose rows are padded has to override it.
    virtual int stride() const { return width() * static_cast<int>(sizeof(P)); }
    virtual const P* data() const = 0;
    virtual P* data() = 0;

    // Both stay 0 until someone sets them; the bitmap constructor does not. They matter to the
    // draw_image overloads that take no size.
    double resolution_x = 0;
    double resolution_y = 0;
};

// Owns its pixels in a privately inherited vector, which keeps resize and similar calls out of
// reach. That matters because the height is not stored but derived from the element count, so the
// count must remain a multiple of width_.
template <class P>
class bitmap : public bitmap_i<P>, private std::vector<P> {
public:
    // If either dimension is zero or negative, the bitmap is empty and both dimensions read 0:
    // bitmap(-2, 5) has width 0 and height 0. Otherwise pixels start with all bytes zero. The cast
    // comes before the multiplication so that the count is computed in size_t and not in int.
    bitmap(int width, int height)
        : std::vector<P>(width > 0 && height > 0 ? static_cast<std::size_t>(width) * height : 0),
          width_(height > 0 && width > 0 ? width : 0)
    {
    }
    int width() const override { return width_; }
    // 12 pixels at width 4 give height 3. The zero test guards the division for an empty bitmap.
    // The this-> is required because size() comes from a base that depends on P.
    int height() const override { return width_ == 0 ? 0 : static_cast<int>(this->size() / width_); }
    // Returns null for an empty bitmap, so check before dereferencing. The vector's data() is
    // qualified because a plain call would find this override and recurse.
    const P* data() const override { return width_ * height() != 0 ? std::vector<P>::data() : nullptr; }
    P* data() override { return width_ * height() != 0 ? std::vector<P>::data() : nullptr; }

private:
    int width_;
};

// Declared early because base mentions pattern in its signatures, while subcanvas itself derives
// from base.
class subcanvas;
using pattern = std::shared_ptr<subcanvas>;

// Six doubles a, b, c, d, tx, ty: (x, y) -> (a x + c y + tx, b x + d y + ty).
struct affine {
    // The defaults form the identity, so a default affine leaves points where they are.
    double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
    // With a = 0, b = 1, c = -1, d = 0 the point (1, 0) goes to (0, 1): from the right to below, a
    // clockwise quarter turn since y grows downwards.
    point operator()(const point& p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
};

// A back end must implement the pure operations. The capability flags, hooks and text measures
// have neutral defaults, so it overrides those only where it has something to offer.
class base {
public:
    virtual ~base() = default;

    // Resolution is in pixels per metre, as the division by 1000 in pixels_per_millimetre shows.
    virtual void set_resolution(std::pair<double, double> r) { resolution_ = r; }
    virtual std::pair<double, double> resolution() const { return resolution_; }
    virtual std::pair<float, float> pixels_per_millimetre() const
    {
        // Goes through the virtual resolution() and not the field, so a subclass that overrides it
        // gets matching values here. The default 3930 yields 3.93 pixels per millimetre.
        const auto r = resolution();
        return {static_cast<float>(r.first / 1000), static_cast<float>(r.second / 1000)};
    }
    virtual std::shared_ptr<subcanvas> create_subcanvas(double width, double height) = 0;

    // Flags default to false, so a back end has to opt in. Adapters answer with the target's
    // flags, which lets callers query whichever canvas they hold.
    virtual bool capability_1() const { return false; }
    virtual bool capability_2() const { return false; }  // shaded triangles
    virtual bool capability_3() const { return false; }
    virtual bool capability_4() const { return false; }
    virtual bool capability_5() const { return false; }
    virtual void hook_1() {}
    virtual void hook_2() {}

    virtual void fill_clip_with_pattern(const pattern& p) = 0;
    virtual void clear(const color& c) = 0;
    virtual void draw_subcanvas(const point& position, const pattern& sub, const affine& m) = 0;
    // Point ranges here and below are half-open: last points one past the final point, and first
    // == last is an empty range. The points are only borrowed for the call, and rotate_adapter
    // relies on this by passing temporary rings.
    virtual void draw_polyline(const point* first, const point* last, const color& c, double width, int dash) = 0;
    virtual void draw_polygon(const point* first, const point* last, const color& c, double width, int dash) = 0;
    virtual void fill_polygon(const point* first, const point* last, const color& c) = 0;
    virtual void fill_polygon_with_pattern(const point* first, const point* last, const pattern& p) = 0;
    virtual void fill_shaded_triangle(const point* first, const point* last, const std::vector<color>& colours) = 0;
    virtual void draw_ellipse(const point& centre, double width, double height, const color& c, double line_width,
                              int dash, double rotation) = 0;
    virtual void fill_ellipse(const point& centre, double width, double height, const color& c, double rotation) = 0;
    virtual void fill_ellipse_with_pattern(const point& centre, double width, double height, const pattern& p,
                                           double rotation) = 0;
    virtual void draw_arc(const point& centre, double width, double height, double start, double end, const color& c,
                          double line_width, int dash, double rotation) = 0;
    virtual void fill_pie(const point& centre, double width, double height, double start, double end, const color& c,
                          double rotation) = 0;
    virtual void draw_rings(const ring_list& rings, const color& c, double width, int dash) = 0;
    // Takes a range of rings, each with its own points, where draw_rings takes the whole list.
    virtual void fill_rings(const ring* first, const ring* last, const color& c) = 0;
    virtual void fill_area(const cg::area& a, const color& c) = 0;
    virtual void fill_rings_with_pattern(const ring* first, const ring* last, const pattern& p) = 0;
    virtual void fill_area_with_pattern(const cg::area& a, const pattern& p) = 0;
    virtual void draw_text(const point& position, const std::u16string& text, const color& c, const font& f,
                           int alignment) = 0;
    virtual void draw_rotated_text(const point& position, double rotation, const std::u16string& text, const color& c,
                                   const font& f, int alignment) = 0;
    // A back end that does not override the measures reports 0 for any text, so layout code must
    // not divide by them unchecked.
    virtual double text_width(const std::u16string&, const font&) { return 0; }
    virtual double text_ascent(const font&) { return 0; }
    virtual double text_descent(const font&) { return 0; }
    virtual double text_size(const font&) { return 0; }
    virtual double text_line_height(const font&) { return 0; }
    // Scaled to width x height (metres), turned by the rotation about the position.
    virtual void draw_image(const point& position, double width, double height, double rotation,
                            const bitmap_i<argb_premultiplied_pixel>& image) = 0;
    // Virtual functions cannot be templates, so each pixel format needs its own overload. A new
    // format means adding a pair here, in adapter_base and in every back end.
    virtual void draw_image(const point& position, double width, double height, double rotation,
                            const bitmap_i<rgba_pixel>& image) = 0;
    virtual void draw_image(const point& position, double width, double height, double rotation,
                            const bitmap_i<rgb_pixel>& image) = 0;
    virtual void draw_image(const point& position, double width, double height, double rotation,
                            const bitmap_i<indexed_pixel>& image) = 0;
    // One image pixel per device pixel, or scaled by the image's resolution when it has one.
    virtual void draw_image(const point& position, const bitmap_i<argb_premultiplied_pixel>& image) = 0;
    virtual void draw_image(const point& position, const bitmap_i<rgba_pixel>& image) = 0;
    virtual void draw_image(const point& position, const bitmap_i<rgb_pixel>& image) = 0;
    virtual void draw_image(const point& position, const bitmap_i<indexed_pixel>& image) = 0;

private:
    // Private, so subclasses reach it through set_resolution and resolution. In an adapter it is a
    // mere copy, since resolution() there asks the target.
    std::pair<double, double> resolution_{3930.0, 3930.0};
};

// A canvas of fixed size made by another canvas; its picture can be drawn or tiled as a pattern.
class subcanvas : public virtual base {
public:
    // These four start at 0 and nothing in this class fills them; that is left to the code that
    // creates the subcanvas.
    double width = 0;
    double height = 0;
    double origin_x = 0;
    double origin_y = 0;
};

// Passes every operation on to a wrapped canvas (not owned).
class adapter_base : public base {
public:
    // Keeps the address of target, so the adapter must not be used after the target is gone.
    explicit adapter_base(base& target);

    // Updates the target as well as the adapter's own copy, so the change is visible to everyone
    // drawing on that target, and remains after the adapter is destroyed.
    void set_resolution(std::pair<double, double> r) override;
    // Reads from the target each time, so a resolution set directly on the target is seen here
    // too.
    std::pair<double, double> resolution() const override { return target_->resolution(); }
    // Forwarded, not recomputed from resolution(), so that a target with its own conversion is
    // respected.
    std::pair<float, float> pixels_per_millimetre() const override { return target_->pixels_per_millimetre(); }
    // The subcanvas comes from the target itself, so drawing into it does not pass through this
    // adapter.
    std::shared_ptr<subcanvas> create_subcanvas(double w, double h) override { return target_->create_subcanvas(w, h); }
    bool capability_1() const override { return target_->capability_1(); }
    bool capability_2() const override { return target_->capability_2(); }
    bool capability_3() const override { return target_->capability_3(); }
    bool capability_4() const override { return target_->capability_4(); }
    bool capability_5() const override { return target_->capability_5(); }
    void hook_1() override { target_->hook_1(); }
    void hook_2() override { target_->hook_2(); }
    void fill_clip_with_pattern(const pattern& p) override { target_->fill_clip_with_pattern(p); }
    void clear(const color& c) override { target_->clear(c); }
    void draw_subcanvas(const point& pos, const pattern& sub, const affine& m) override
    {
        target_->draw_subcanvas(pos, sub, m);
    }
    void draw_polyline(const point* f, const point* l, const color& c, double w, int dash) override
    {
        target_->draw_polyline(f, l, c, w, dash);
    }
    void draw_polygon(const point* f, const point* l, const color& c, double w, int dash) override
    {
        target_->draw_polygon(f, l, c, w, dash);
    }
    void fill_polygon(const point* f, const point* l, const color& c) override { target_->fill_polygon(f, l, c); }
    void fill_polygon_with_pattern(const point* f, const point* l, const pattern& p) override
    {
        target_->fill_polygon_with_pattern(f, l, p);
    }
    void fill_shaded_triangle(const point* f, const point* l, const std::vector<color>& cs) override
    {
        target_->fill_shaded_triangle(f, l, cs);
    }
    void draw_ellipse(const point& ce, double w, double h, const color& c, double lw, int dash, double rot) override
    {
        target_->draw_ellipse(ce, w, h, c, lw, dash, rot);
    }
    void fill_ellipse(const point& ce, double w, double h, const color& c, double rot) override
    {
        target_->fill_ellipse(ce, w, h, c, rot);
    }
    void fill_ellipse_with_pattern(const point& ce, double w, double h, const pattern& p, double rot) override
    {
        target_->fill_ellipse_with_pattern(ce, w, h, p, rot);
    }
    void draw_arc(const point& ce, double w, double h, double s, double e, const color& c, double lw, int dash,
                  double rot) override
    {
        target_->draw_arc(ce, w, h, s, e, c, lw, dash, rot);
    }
    void fill_pie(const point& ce, double w, double h, double s, double e, const color& c, double rot) override
    {
        target_->fill_pie(ce, w, h, s, e, c, rot);
    }
    void draw_rings(const ring_list& r, const color& c, double w, int dash) override
    {
        target_->draw_rings(r, c, w, dash);
    }
    void fill_rings(const ring* f, const ring* l, const color& c) override { target_->fill_rings(f, l, c); }
    void fill_area(const cg::area& a, const color& c) override { target_->fill_area(a, c); }
    void fill_rings_with_pattern(const ring* f, const ring* l, const pattern& p) override
    {
        target_->fill_rings_with_pattern(f, l, p);
    }
    void fill_area_with_pattern(const cg::area& a, const pattern& p) override { target_->fill_area_with_pattern(a, p); }
    void draw_text(const point& pos, const std::u16string& t, const color& c, const font& f, int al) override
    {
        target_->draw_text(pos, t, c, f, al);
    }
    void draw_rotated_text(const point& pos, double rot, const std::u16string& t, const color& c, const font& f,
                           int al) override
    {
        target_->draw_rotated_text(pos, rot, t, c, f, al);
    }
    // Text is measured by the canvas that will finally draw it, so the numbers match its fonts.
    // Rotation does not enter into them.
    double text_width(const std::u16string& t, const font& f) override { return target_->text_width(t, f); }
    double text_ascent(const font& f) override { return target_->text_ascent(f); }
    double text_descent(const font& f) override { return target_->text_descent(f); }
    double text_size(const font& f) override { return target_->text_size(f); }
    double text_line_height(const font& f) override { return target_->text_line_height(f); }
    // All eight draw_image overloads are overridden together. Declaring just some would leave the
    // others pure and hide them from calls made on the adapter type.
    void draw_image(const point& pos, double w, double h, double rot,
                    const bitmap_i<argb_premultiplied_pixel>& img) override
    {
        target_->draw_image(pos, w, h, rot, img);
    }
    void draw_image(const point& pos, const bitmap_i<argb_premultiplied_pixel>& img) override
    {
        target_->draw_image(pos, img);
    }
    void draw_image(const point& pos, double w, double h, double rot, const bitmap_i<rgba_pixel>& img) override
    {
        target_->draw_image(pos, w, h, rot, img);
    }
    void draw_image(const point& pos, const bitmap_i<rgba_pixel>& img) override { target_->draw_image(pos, img); }
    void draw_image(const point& pos, double w, double h, double rot, const bitmap_i<rgb_pixel>& img) override
    {
        target_->draw_image(pos, w, h, rot, img);
    }
    void draw_image(const point& pos, const bitmap_i<rgb_pixel>& img) override { target_->draw_image(pos, img); }
    void draw_image(const point& pos, double w, double h, double rot, const bitmap_i<indexed_pixel>& img) override
    {
        target_->draw_image(pos, w, h, rot, img);
    }
    void draw_image(const point& pos, const bitmap_i<indexed_pixel>& img) override { target_->draw_image(pos, img); }

protected:
    // Never null after construction, since it is taken from a reference. Protected so that derived
    // adapters can send transformed calls directly to the target.
    base* target_;
};

// Turns everything drawn through it about a centre by an angle (clockwise on the screen).
class rotate_adapter : public adapter_base {
public:
    // The angle is in radians, as it goes straight to std::cos and std::sin. Centre and angle are
    // fixed for the adapter's life; another rotation needs another adapter.
    rotate_adapter(base& target, const point& centre, double angle);

    const affine& matrix() const { return m_; }
    double angle() const { return angle_; }

    void draw_polyline(const point* f, const point* l, const color& c, double w, int dash) override;
    void draw_polygon(const point* f, const point* l, const color& c, double w, int dash) override;
    void fill_polygon(const point* f, const point* l, const color& c) override;
    // Stacked rotations add up: an ellipse with rot 0.1 sent through adapters of 0.2 and 0.3
    // reaches the back end with rot 0.6, its centre mapped by the outer matrix first.
    void draw_ellipse(const point& ce, double w, double h, const color& c, double lw, int dash, double rot) override;
    void fill_ellipse(const point& ce, double w, double h, const color& c, double rot) override;
    void draw_arc(const point& ce, double w, double h, double s, double e, const color& c, double lw, int dash,
                  double rot) override;
    void fill_pie(const point& ce, double w, double h, double s, double e, const color& c, double rot) override;
    void fill_rings(const ring* f, const ring* l, const color& c) override;
    void fill_area(const cg::area& a, const color& c) override;
    void fill_area_with_pattern(const cg::area&, const pattern&) override {}
    void draw_text(const point& pos, const std::u16string& t, const color& c, const font& f, int al) override;
    void draw_rotated_text(const point& pos, double rot, const std::u16string& t, const color& c, const font& f,
                           int al) override;

private:
    // Returns the mapped points as a new ring in the same order, leaving the caller's points
    // untouched. An empty range gives an empty ring.
    ring map(const point* f, const point* l) const;

    // Kept beside the matrix because ellipses, arcs and text need the angle itself, which must
    // agree with m_; the constructor sets both from one value.
    double angle_;
    affine m_;
};

}  // namespace Zel::canvas
