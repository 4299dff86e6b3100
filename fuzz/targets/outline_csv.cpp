// CSV outline files in every layout and pen mode: read through the path as the
// outline page does, then formatted again.
#include "FuzzTarget.h"

#include "objects/outline/OutlineFiles.h"
#include "platform/Prompt.h"

using namespace Zel::Objects;

TAMSORA_FUZZ_TARGET(outline_csv)
{
    if (size == 0)
        return 0;
    const int layout = data[0] % 6;
    const int pen = (data[0] / 6) % 2;
    const TamsoraFuzz::InputFile file(data + 1, size - 1, ".csv");
    Zel::ScriptedPrompt prompt;
    const auto shapes = OutlineFiles::ReadCsvFile(file.Path(), layout, pen, {}, prompt);
    if (!shapes)
        return 0;
    std::string text;
    for (const OutlinePoint& p : OutlineFiles::FileRecords(*shapes))
        text += OutlineFiles::FormatCsvLine(p, layout, pen);
    OutlineFiles::ShapesFromCsvText(text, layout, pen);
    return 0;
}
