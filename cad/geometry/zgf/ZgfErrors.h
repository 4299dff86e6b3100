#pragma once
// Errors of the zgf reader, each with its fixed message.
#include <stdexcept>

namespace Zel::zgf {

class read_error : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class structure_error : public read_error {
public:
    structure_error() : read_error("file has an inconsistent internal structure") {}
};

class not_zgf_error : public read_error {
public:
    not_zgf_error() : read_error("file stream does not start with a zgf header") {}
};

class unexpected_eof_error : public read_error {
public:
    unexpected_eof_error() : read_error("file stream ends unexpectedly") {}
};

class descend_error : public read_error {
public:
    descend_error() : read_error("cannot descend into non-hierarchical block") {}
};

}  // namespace Zel::zgf
