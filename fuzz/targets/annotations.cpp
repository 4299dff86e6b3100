// An annotation file (JSON) of a CAD object, read as the CAD import reads it.
#include "FuzzTarget.h"

#include "survey/annotations/Annotations.h"

TAMSORA_FUZZ_TARGET(annotations)
{
    const TamsoraFuzz::InputFile file(data, size, ".json");
    const auto list = Zel::Annotations::ReadAnnotations(file.Path());
    std::size_t total = 0;
    for (const auto& a : list)
        total += a.name.size() + a.description.size() + a.linked_files.size();
    (void)total;
    return 0;
}
