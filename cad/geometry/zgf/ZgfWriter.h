#pragma once
// The zgf writer: a CAD tree as a zgf file, stream or byte string. Write a group as the root:
// readers keep only top-level groups.
#include "cad/geometry/model/Primitives.h"

#include <filesystem>
#include <ostream>
#include <string>

namespace Zel::zgf {

// Replaces `path` through Zel::FileReplacement, so a failed write leaves an existing file as
// it was. Throws Zel::FileException naming the file, the step and the reason.
void write_file(const std::filesystem::path& path, const cad::primitive& root);
// Throws std::runtime_error "cannot open stream for writing" when the stream is not good.
void write_to_stream(std::ostream& out, const cad::primitive& root);
std::string write_to_string(const cad::primitive& root);

}  // namespace Zel::zgf
