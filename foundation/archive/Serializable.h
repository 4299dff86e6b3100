#pragma once
// The interface of an object that serialises itself into an archive
// (foundation/archive/Archive.h), for headers that declare one.
namespace Zel {

class IArchive;

class ISerializable {
public:
    virtual ~ISerializable() = default;
    virtual void serialize_to(IArchive& archive) const = 0;
    // Throws IArchiveException (kArchiveErrorRead, "Unsupported version in <function>")
    // for a version the class does not know.
    virtual void serialize_from(IArchive& archive) = 0;
};

}  // namespace Zel
