#include "platform/PathStatus.h"

#include <filesystem>
#include <system_error>

namespace Zel {

PathStatus StatPath(const std::string& path)
{
    PathStatus out;
    if (path.empty())
        return out;
    std::error_code ec;
    const std::filesystem::file_status status = std::filesystem::status(path, ec);
    switch (status.type()) {
    case std::filesystem::file_type::not_found: return out;
    case std::filesystem::file_type::regular: out.kind = PathKind::file; return out;
    case std::filesystem::file_type::directory: out.kind = PathKind::directory; return out;
    default: break;
    }
    if (ec) {
        out.kind = PathKind::unreadable;
        out.reason = ec.message();
    } else {
        out.kind = PathKind::other;
    }
    return out;
}

std::string FolderOfPath(const std::string& path)
{
    const auto slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string NameOfPath(const std::string& path)
{
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string PathProblemText(const std::string& what, const std::string& path, const std::string& reason)
{
    return "The " + what + " \"" + path + "\" cannot be read: " + reason + ".";
}

}  // namespace Zel
