/*
 * Locates the EPSG dataset file, opens a reader on it and reports once when it cannot be used. The
 * shared reader is made on the first call of default_epsg_dataset through the checked maker, so a
 * problem is said at first use and the reader is kept all the same.
 */
#include "geodesy-lib/definitions/wkt/EpsgDatasetResource.h"

#include "geodesy-lib/definitions/wkt/LazyResources.h"
#include "geodesy-lib/epsg/dataset/EpsgDatasetReader.h"
#include "geodesy-lib/operations/grids/LibrarySettings.h"

#include "platform/DataFileProblems.h"

#include <algorithm>
#include <cctype>

namespace Zel::geo2 {

std::string epsg_dataset_path()
{
    std::string path = find_data_file("EPSGGeodeticDataset.db", directory_setup);
    std::replace(path.begin(), path.end(), '\\', '/');
    // The search resumes at the same place after each removal, so longer runs shrink too: "a///b"
    // becomes "a//b" and then "a/b".
    for (std::size_t at = path.find("//"); at != std::string::npos; at = path.find("//", at))
        path.erase(at, 1);
    return path;
}

std::unique_ptr<epsg_dataset_reader> make_epsg_dataset()
{
    return std::make_unique<epsg_dataset_reader>(epsg_dataset_path());
}

bool say_epsg_dataset_problem(const epsg_dataset_reader& reader)
{
    const std::string problem = reader.dataset_problem();
    if (problem.empty())
        return false;
    std::string file = reader.path();
    std::string reason = problem;
    // An empty path means the file was not found, so the message names the expected file and lists
    // the folders searched, one per line.
    if (file.empty()) {
        file = "EPSGGeodeticDataset.db";
        std::string folders;
        for (const std::string& folder : get_data_folders(directory_setup))
            folders += "\n" + folder;
        reason = "The file is in none of the set-up folders:" + (folders.empty() ? std::string(" (none)") : folders);
    } else {
        // The problem text was found not to be empty above, so its first character exists.
        reason[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(reason[0])));
    }
    return Zel::SayDataFileProblem(file, "The EPSG dataset cannot be used", reason + ".",
                                   "The program goes on without it: the systems, transformations and models of "
                                   "the EPSG dataset are not offered.");
}

std::unique_ptr<epsg_dataset_reader> make_checked_epsg_dataset()
{
    std::unique_ptr<epsg_dataset_reader> reader = make_epsg_dataset();
    say_epsg_dataset_problem(*reader);
    return reader;
}

epsg_dataset_reader& default_epsg_dataset()
{
    // Both statics belong together: the flag lets the maker run once, and the pointer keeps the
    // reader for later calls.
    static std::once_flag once;
    static std::unique_ptr<epsg_dataset_reader> reader;
    return create_once(once, reader, &make_checked_epsg_dataset);
}

}  // namespace Zel::geo2
