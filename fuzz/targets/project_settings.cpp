// The project settings file (".zcn"): loaded as the suite loads the current
// project (which writes its metadata file beside it), asked for what the
// programs ask, stored and loaded again; the second store must equal the first.
// The metadata file goes before each load: it would override the texts of the
// file with its own (whitespace folded by the XML reader).
#include "FuzzTarget.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "foundation/archive/MfcArchive.h"
#include "foundation/settings/ProjectSettings.h"
#include "platform/File.h"

namespace {

void RequireSettings(bool holds)
{
    if (!holds)
        __builtin_trap();
}

std::vector<char> ReadWholeFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Loads `path`; false when the file is refused.
bool Load(CProjectSettings& settings, const std::string& path)
{
    try {
        return settings.Load(path.c_str()) == 1;
    } catch (const Zel::FileException&) {
    } catch (const Zel::CArchiveException&) {
    }
    return false;
}

}  // namespace

TAMSORA_FUZZ_TARGET(project_settings)
{
    TamsoraFuzz::UsePrivateHome();
    const std::string folder = TamsoraFuzz::InputFile::Folder();
    const std::string metadata = folder + "/zel.project";
    const std::string first = folder + "/stored-1.zcn", second = folder + "/stored-2.zcn";
    std::error_code ec;
    std::filesystem::remove(metadata, ec);
    {
        const TamsoraFuzz::InputFile file(data, size, ".zcn");
        CProjectSettings settings(0, 0);
        if (Load(settings, file.Path())) {
            for (std::uint32_t kind = 1; kind != 0; kind <<= 1)
                settings.GetFolderPath(kind, true);
            settings.GetPrecisionFormat(-1);
            settings.GetWidthPrecisionFormat(12, -1);
            settings.Snapshot();
            settings.Store(first);
            std::filesystem::remove(metadata, ec);
            CProjectSettings reread(0, 0);
            RequireSettings(Load(reread, first));
            reread.Store(second);
            RequireSettings(ReadWholeFile(first) == ReadWholeFile(second));
        }
    }
    for (const std::string& path : {metadata, first, second})
        std::filesystem::remove(path, ec);
    return 0;
}
