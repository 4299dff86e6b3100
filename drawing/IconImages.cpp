#include "drawing/IconImages.h"

#include "platform/Error.h"

#include <exception>
#include <unordered_map>
#include <vector>

namespace Zel::cad::draw2d {

namespace {

std::vector<icon_provider>& providers()
{
    static std::vector<icon_provider> list;
    return list;
}

std::unordered_map<std::string, canvas::pattern>& cache()
{
    static std::unordered_map<std::string, canvas::pattern> images;
    return images;
}

}  // namespace

void register_icon_provider(icon_provider provider) { providers().push_back(std::move(provider)); }

canvas::pattern find_icon_image(const std::string& name, canvas::base& target)
{
    auto& images = cache();
    if (const auto it = images.find(name); it != images.end())
        return it->second;
    canvas::pattern found;
    for (const icon_provider& ask : providers()) {
        try {
            found = ask(name, target);
        } catch (const std::exception& e) {
            // A failing provider leaves the name to the next one.
            Zel::LogHandledError(Zel::LogLevel::warning, "The icon \"" + name + "\" cannot be made", e);
            continue;
        }
        if (found)
            break;
    }
    images.emplace(name, found);
    return found;
}

}  // namespace Zel::cad::draw2d
