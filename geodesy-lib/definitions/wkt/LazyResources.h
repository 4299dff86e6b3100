#pragma once

// What the library's process-wide resources are made of: objects created once on first use (also
// under concurrent first calls) and catalogues loaded on first use that can be cleared and loaded
// again without replacing the objects callers hold.

#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <shared_mutex>
#include <system_error>
#include <vector>

namespace Zel::geo2 {

// Creates the object once: a failed creation is rethrown and tried again on the next call.
template <class T>
T& create_once(std::once_flag& once, std::unique_ptr<T>& object, std::unique_ptr<T> (*make)())
{
    std::call_once(once, [&] { object = make(); });
    if (!object)
        throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again));
    return *object;
}

// A lazily read catalogue of shared entries. Readers share the lock; load and clear take it
// exclusively (the loader runs under it). Entries handed out stay valid after clear().
template <class T>
class model_info_list {
public:
    using entry = std::shared_ptr<T>;
    using loader_function = std::function<std::vector<entry>()>;

    explicit model_info_list(loader_function loader = {}) : loader(std::move(loader)) {}

    // Runs the loader once until the next clear(); an empty loader throws std::bad_function_call.
    // A loader that throws leaves the list loaded and empty.
    void load()
    {
        std::unique_lock guard(lock);
        if (loaded)
            return;
        loaded = true;
        ++loads;
        entries = loader();
    }
    void clear()
    {
        std::unique_lock guard(lock);
        loaded = false;
        entries.clear();
    }
    bool empty() const
    {
        std::shared_lock guard(lock);
        return entries.empty();
    }
    bool is_loaded() const
    {
        std::shared_lock guard(lock);
        return loaded;
    }
    // How often the loader ran.
    std::size_t times_loaded() const
    {
        std::shared_lock guard(lock);
        return loads;
    }
    std::vector<entry> get_all() const
    {
        std::shared_lock guard(lock);
        return entries;
    }
    entry find_first(const std::function<bool(const T&)>& predicate) const
    {
        std::shared_lock guard(lock);
        for (const entry& e : entries)
            if (e && predicate(*e))
                return e;
        return nullptr;
    }

private:
    mutable std::shared_mutex lock;
    bool loaded = false;
    std::size_t loads = 0;
    const loader_function loader;
    std::vector<entry> entries;
};

}  // namespace Zel::geo2
