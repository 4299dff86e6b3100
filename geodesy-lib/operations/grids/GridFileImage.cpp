// The bytes of grid files, read once and shared between the loaders of the same unchanged file;
// the latest images stay held up to the grid memory budget.

#include "geodesy-lib/operations/grids/GridFileImage.h"

#include "geodesy-lib/operations/grids/LibrarySettings.h"

#include <algorithm>
#include <atomic>
#include <deque>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <tuple>

namespace Zel::geo2 {

namespace {

struct image_key {
    std::string path;
    std::uintmax_t size;
    std::filesystem::file_time_type time;
    bool operator<(const image_key& o) const { return std::tie(path, size, time) < std::tie(o.path, o.size, o.time); }
};

std::atomic<std::size_t> image_reads{0};

}  // namespace

std::shared_ptr<const std::vector<unsigned char>> shared_file_image(const std::string& path)
{
    static std::mutex mutex;
    static std::map<image_key, std::weak_ptr<const std::vector<unsigned char>>> images;
    std::error_code error;
    const auto size = std::filesystem::file_size(path, error);
    if (error)
        return nullptr;
    const auto time = std::filesystem::last_write_time(path, error);
    if (error)
        return nullptr;
    const image_key key{path, size, time};
    std::lock_guard<std::mutex> lock(mutex);
    for (auto it = images.begin(); it != images.end();)
        it = it->second.expired() ? images.erase(it) : std::next(it);
    if (const auto it = images.find(key); it != images.end())
        if (auto held = it->second.lock())
            return held;
    std::ifstream input(path, std::ios::binary);
    if (!input)
        return nullptr;
    auto bytes = std::make_shared<std::vector<unsigned char>>(static_cast<std::size_t>(size));
    if (size > 0 && !input.read(reinterpret_cast<char*>(bytes->data()), static_cast<std::streamsize>(size)))
        return nullptr;
    ++image_reads;
    std::shared_ptr<const std::vector<unsigned char>> result = std::move(bytes);
    images[key] = result;
    // The latest images stay held up to the grid memory budget, so that the next model over
    // the same file does not read it again.
    static std::deque<std::shared_ptr<const std::vector<unsigned char>>> recent;
    static std::uint64_t recent_bytes = 0;
    const std::uint64_t budget =
        static_cast<std::uint64_t>(std::clamp(get_setting_int("geoid_max_size_mb", 10), 0, 1 << 20)) * 1048576u;
    if (result->size() <= budget) {
        recent.push_back(result);
        recent_bytes += result->size();
    }
    while (recent_bytes > budget && !recent.empty()) {
        recent_bytes -= recent.front()->size();
        recent.pop_front();
    }
    return result;
}

std::size_t file_image_reads() { return image_reads.load(); }

}  // namespace Zel::geo2
