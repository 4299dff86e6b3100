#pragma once

// The process-wide EPSG dataset of the set-up files.

#include <memory>
#include <string>

namespace Zel::geo2 {

class epsg_dataset_reader;

// The path of "EPSGGeodeticDataset.db" among the set-up files, with forward slashes and no
// doubled slash; empty when it is not there.
std::string epsg_dataset_path();
// The reader of that file (the path found at its creation; a reader with an empty path when the
// file is missing).
epsg_dataset_reader& default_epsg_dataset();
std::unique_ptr<epsg_dataset_reader> make_epsg_dataset();
// The same, and a dataset that is missing or cannot be used is said once with its path and
// the reason (the reader stays, answering that nothing was found).
std::unique_ptr<epsg_dataset_reader> make_checked_epsg_dataset();
// Says why the reader's dataset cannot be used, once per file; false when it can be used
// or was said before.
bool say_epsg_dataset_problem(const epsg_dataset_reader& reader);

}  // namespace Zel::geo2
