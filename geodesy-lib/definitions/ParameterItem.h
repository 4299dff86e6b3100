#pragma once

#include <vector>

namespace Zel::geo2 {

// Numbered parameters with a presence bit each and the hooks that recompute derived values.
template <typename Id>
class parameter_item {
public:
    explicit parameter_item(int count) : present(static_cast<std::size_t>(count), false), count(count) {}
    parameter_item(const parameter_item&) = default;
    parameter_item& operator=(const parameter_item&) = default;
    virtual ~parameter_item() = default;

    int parameter_count() const { return count; }
    bool is_present(int id) const { return id >= 0 && id < count && present[static_cast<std::size_t>(id)]; }
    void mark_present(int id)
    {
        if (id >= 0 && id < count)
            present[static_cast<std::size_t>(id)] = true;
    }
    void clear_present() { present.assign(present.size(), false); }

    virtual void update_derived() = 0;
    virtual void parameter_changed(int id)
    {
        if (id >= 0 && id < count)
            update_derived();
    }
    virtual bool affects_derived(int) const { return false; }

protected:
    // Runs the change hook of a parameter set with notification.
    void notify(int id, bool notify_change)
    {
        if (notify_change && affects_derived(id))
            parameter_changed(id);
    }

private:
    std::vector<bool> present;
    int count;
};

}  // namespace Zel::geo2
