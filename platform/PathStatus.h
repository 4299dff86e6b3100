#pragma once
// What the file system says about a path, asked without exceptions: a path
// whose status cannot be read (a folder the user may not search, a loop of
// symbolic links, a name longer than the system allows) gives the system's
// reason, to be shown with the path, never a throw.
#include <string>

namespace Zel {

enum class PathKind { missing, file, directory, other, unreadable };

struct PathStatus {
    PathKind kind = PathKind::missing;
    std::string reason;  // unreadable: what the system said ("Permission denied", ...)
};

// The status of `path`, following symbolic links. A path that does not exist
// (also one through a file, as if it were a folder) is missing.
PathStatus StatPath(const std::string& path);

// Opens `path` for reading without waiting: opened non-blocking (a FIFO with no
// writer or a device never stalls the open), checked with fstat and refused
// unless it is a regular file; the descriptor is blocking again when returned.
// -1 with `problem` set otherwise: "it is a folder", "it is not a regular file
// (a pipe, a device or a socket)" or the system's reason.
int OpenRegularFileForReading(const std::string& path, std::string& problem);

// Whether `path` opens (as OpenRegularFileForReading) as a regular file; for
// readers that open it again with their own stream class.
bool IsRegularFileToRead(const std::string& path, std::string* problem = nullptr);

// The folder part of `path` ("." without one, "/" for a file in the root).
std::string FolderOfPath(const std::string& path);
// The part of `path` after its last '/'.
std::string NameOfPath(const std::string& path);

// "The <what> "<path>" cannot be read: <reason>." (`what`: "database", "file", ...)
std::string PathProblemText(const std::string& what, const std::string& path, const std::string& reason);

}  // namespace Zel
