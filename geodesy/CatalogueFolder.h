#pragma once
// Where the classic catalogues are read from: the folder "Geodesy" beside the
// running program when it is there, else share/ZEL/Geodesy below the install
// prefix.
#include <string>
#include <string_view>

std::string ClassicCatalogueFolder();
std::string ClassicCatalogueFilePath(std::string_view fileName);
