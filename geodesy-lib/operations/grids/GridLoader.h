#pragma once

// Loaders of grid and TIN model files: the common base, the buffered regular-grid loader, the
// value readers shared by the formats, the format loaders, the process-wide registry of loader
// prototypes by format name, the shared file images and the two-component front.

#include "geodesy-lib/operations/grids/Grid2dLoader.h"
#include "geodesy-lib/operations/grids/GridFileImage.h"
#include "geodesy-lib/operations/grids/GridFormatLoaders.h"
#include "geodesy-lib/operations/grids/GridLoaderBase.h"
#include "geodesy-lib/operations/grids/GridLoaderRegistry.h"
#include "geodesy-lib/operations/grids/GridValueReaders.h"
