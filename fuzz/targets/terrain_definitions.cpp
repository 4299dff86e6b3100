// The texts beside terrain projects: the attribute-definition file and the colour map of
// "tmodwin.ini".
#include "FuzzTarget.h"

#include "terrain/drawing/PenTable.h"
#include "terrain/engine/Engine.h"

#include <string>

TAMSORA_FUZZ_TARGET(terrain_definitions)
{
    const std::string text(TamsoraFuzz::AsText(data, size));
    std::vector<Zel::terrain::AttributeDefinition> definitions;
    std::string error;
    Zel::terrain::ParseAttributeDefinitions(text, definitions, error);
    Zel::terrain::PenTable pens;
    pens.ApplyColourMap(text);
    return 0;
}
