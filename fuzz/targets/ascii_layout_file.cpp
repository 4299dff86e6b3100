// The file of user-defined ASCII layouts: read, checked and written back.
#include "FuzzTarget.h"

#include "soundvelocity/ascii/LayoutFile.h"

TAMSORA_FUZZ_TARGET(ascii_layout_file)
{
    using namespace Zel::Format::ASCII;
    const TamsoraFuzz::InputFile file(data, size, ".xml");
    CLayoutList layouts;
    CLayoutFile(layouts).Read(file.Path());
    for (CLayout& layout : layouts) {
        layout.CheckColumns();
        layout.SeparationText();
        if (!layout.fields.empty()) {
            layout.MoveFieldDown(layout.fields.front().id);
            layout.InsertField(CField(), layout.fields.back().id);
        }
    }
    CLayoutList again;
    CLayoutFile(again).ReadText(CLayoutFile(layouts).ToText());
    return 0;
}
