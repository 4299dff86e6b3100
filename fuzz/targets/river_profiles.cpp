// River cross-section files: every line of the input through the importer into a project
// in memory, in geoid-model mode so that the outline and the terrain model are built too.
#include "FuzzTarget.h"

#include "terrain/Profil2000.h"

#include <sstream>
#include <string>

TAMSORA_FUZZ_TARGET(river_profiles)
{
    const std::string project = TamsoraFuzz::InputFile::Folder() + "/river-fuzz.pro";
    Zel::terrain::CTMProjectFile file(project.c_str(), false, false, true);
    if (file.status != 0)
        return 0;
    {
        Zel::terrain::CProfil2000 importer(&file, true);
        importer.sourceFile = "river.csv";
        std::istringstream in{std::string(TamsoraFuzz::AsText(data, size))};
        std::string line;
        int lines = 0;
        while (std::getline(in, line) && ++lines < 2000)
            importer.ProcessLine(line);
    }
    return 0;
}
