#pragma once
// Errors of the zgf reader, each with its fixed message.
#include <stdexcept>
#include <string>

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

namespace Zel {

// A bulk read of a file failed.
class file_read_error : public std::runtime_error {
public:
    explicit file_read_error(const std::string& path) : std::runtime_error("cannot read from " + path) {}
};

// A checked read of a buffer would pass its end.
class end_of_buffer_read_error : public std::runtime_error {
public:
    end_of_buffer_read_error() : std::runtime_error("read_checked_buffer: read past end of buffer") {}
};

// A counted array is longer than the bytes left in its buffer.
class array_read_error : public std::runtime_error {
public:
    array_read_error() : std::runtime_error("read_checked_buffer: read past end of buffer") {}
};

}  // namespace Zel
