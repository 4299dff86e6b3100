// Outline point files (".shp"): read through the path as the outline page does,
// then written back and read again.
#include "FuzzTarget.h"

#include "objects/outline/OutlineFiles.h"
#include "platform/Prompt.h"

#include <cstdlib>

using namespace Zel::Objects;

TAMSORA_FUZZ_TARGET(outline_point_file)
{
    const TamsoraFuzz::InputFile file(data, size, ".shp");
    Zel::ScriptedPrompt prompt;
    OutlineFiles::ReadQuestions questions;
    questions.fileUnit = [] { return std::optional<double>(0.3048); };
    const auto shapes = OutlineFiles::ReadPointFile(file.Path(), 1.0, questions, prompt);
    if (!shapes)
        return 0;
    const auto records = shapes->ToOutlinePoints();
    CShapeList again;
    again.FromOutlinePoints(records);
    if (again.GetVertexCount() < shapes->GetVertexCount())
        std::abort();
    const auto bytes = EncodeOutlinePoints(OutlineFiles::FileRecords(*shapes));
    const auto back = OutlineFiles::ShapesFromPointFileBytes(
        std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    if (!back || back->GetVertexCount() != shapes->GetVertexCount())
        std::abort();
    return 0;
}
