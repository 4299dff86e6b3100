#include "foundation/text/WholeFile.h"

#include <fstream>

#include "foundation/text/FileOpenError.h"

namespace Zel {

std::uint32_t ReadWholeFile(const std::filesystem::path& path, std::vector<std::uint8_t>& bytes)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw file_open_error(path);
    in.seekg(0, std::ios::end);
    const std::streamoff end = in.tellg();
    in.seekg(0, std::ios::beg);
    const std::uint32_t length = end > 0 ? static_cast<std::uint32_t>(end) : 0;
    bytes.assign(length, 0);
    if (length != 0)
        in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(length));
    return length;
}

} // namespace Zel
