#pragma once

#include <algorithm>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace Zel::geo2 {

// Value kinds of a parameter, the codes of the unit kinds: 0 text, integer or structured value,
// 1 linear, 2 angular, 3 scale, 4 time; codes above 10 are reserved.
enum parameter_value_kind : int {
    parameter_kind_none = 0,
    parameter_kind_linear = 1,
    parameter_kind_angular = 2,
    parameter_kind_scale = 3,
    parameter_kind_time = 4,
};

// Numbered parameters with a presence bit each, typed and textual access, and the rule that
// recomputes derived values when a parameter they depend on changes.
template <typename Id>
class parameter_item {
public:
    // A negative count is refused with std::length_error.
    explicit parameter_item(int count) : count(count)
    {
        if (count < 0)
            throw std::length_error("parameter_item: negative parameter count");
        words.assign((static_cast<std::size_t>(count) + 31) / 32, 0u);
    }
    parameter_item(const parameter_item&) = default;
    parameter_item& operator=(const parameter_item&) = default;
    virtual ~parameter_item() = default;

    // A kind 1-3 parameter in working units (metres, radians, unitless); 0 for any other id.
    virtual double get_parameter(int id) const = 0;
    // Stores a kind 1-3 parameter, marks it present and refreshes when asked; other ids are ignored.
    virtual void set_parameter(int id, double value, bool refresh) = 0;
    virtual void set_parameter_text(int id, const std::string& text, bool refresh) = 0;
    virtual bool is_present(int id) const
    {
        return id >= 0 && id < count && (words[static_cast<std::size_t>(id) / 32] >> (id % 32) & 1u) != 0;
    }
    // "unknown parameter" for an id without text form.
    virtual std::string get_parameter_text(int id) const = 0;
    virtual int value_kind(int id) const = 0;
    virtual bool is_linear(int id) const { return value_kind(id) % 10 == parameter_kind_linear; }
    virtual bool is_angular(int id) const { return value_kind(id) % 10 == parameter_kind_angular; }
    virtual bool is_scale(int id) const { return value_kind(id) % 10 == parameter_kind_scale; }
    virtual bool is_time(int id) const { return value_kind(id) % 10 == parameter_kind_time; }
    virtual bool is_extended(int id) const { return value_kind(id) > 10; }
    // Recomputes everything derived from the parameters.
    virtual void update() = 0;
    virtual void refresh(int id)
    {
        if (id >= 0 && id < count)
            update();
    }
    // Whether a change of `id` invalidates derived values.
    virtual bool needs_refresh(int id) const = 0;

    int parameter_count() const { return count; }
    void mark_present(int id)
    {
        if (id >= 0 && id < count)
            words[static_cast<std::size_t>(id) / 32] |= 1u << (id % 32);
    }
    // Marks the three ids; with `refresh`, refreshes once with the largest when any needs it.
    void mark_present_and_refresh(int a, int b, int c, bool refresh_now)
    {
        mark_present(a);
        mark_present(b);
        mark_present(c);
        if (refresh_now && (needs_refresh(a) || needs_refresh(b) || needs_refresh(c)))
            refresh(std::max(a, std::max(b, c)));
    }

protected:
    void clear_present() { words.assign(words.size(), 0u); }
    // The setter protocol's last step: refresh with `id` when asked and needed.
    void notify(int id, bool refresh_now)
    {
        if (refresh_now && needs_refresh(id))
            refresh(id);
    }

private:
    std::vector<std::uint32_t> words;
    int count;
};

}  // namespace Zel::geo2
