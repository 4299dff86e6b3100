#include "geodesy-lib/definitions/wkt/EpsgDatasetResource.h"

#include "geodesy-lib/definitions/wkt/LazyResources.h"
#include "geodesy-lib/epsg/dataset/EpsgDatasetReader.h"
#include "geodesy-lib/operations/grids/LibrarySettings.h"

#include <algorithm>

namespace Zel::geo2 {

std::string epsg_dataset_path()
{
    std::string path = find_data_file("EPSGGeodeticDataset.db", directory_setup);
    std::replace(path.begin(), path.end(), '\\', '/');
    for (std::size_t at = path.find("//"); at != std::string::npos; at = path.find("//", at))
        path.erase(at, 1);
    return path;
}

std::unique_ptr<epsg_dataset_reader> make_epsg_dataset()
{
    return std::make_unique<epsg_dataset_reader>(epsg_dataset_path());
}

epsg_dataset_reader& default_epsg_dataset()
{
    static std::once_flag once;
    static std::unique_ptr<epsg_dataset_reader> reader;
    return create_once(once, reader, &make_epsg_dataset);
}

}  // namespace Zel::geo2
