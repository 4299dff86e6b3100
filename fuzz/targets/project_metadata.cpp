// The project metadata file ("zel.project", XML): read, its fields taken,
// changed and saved; the saved file reads back with the values set.
#include "FuzzTarget.h"

#include <string>

#include "foundation/settings/ProjectMetadata.h"

namespace {

void RequireMetadata(bool holds)
{
    if (!holds)
        __builtin_trap();
}

}  // namespace

TAMSORA_FUZZ_TARGET(project_metadata)
{
    const TamsoraFuzz::InputFile file(data, size, ".project");
    bool saved = false;
    {
        ProjectMetadata meta(file.Path());
        meta.GetDescription();
        meta.GetUser();
        meta.GetSurveyType();
        meta.GetCrsWkt();
        const auto job = meta.GetJobNumber();
        meta.SetUser("fuzz user");
        meta.SetJobNumber(job ? *job + "-1" : "1");
        saved = meta.Save();
        RequireMetadata(saved != meta.ReadFailed());
    }
    if (saved) {
        const ProjectMetadata reread(file.Path());
        RequireMetadata(!reread.ReadFailed());
        RequireMetadata(reread.GetUser() == std::optional<std::string>("fuzz user"));
        RequireMetadata(reread.Version() >= 100);
    }
    return 0;
}
