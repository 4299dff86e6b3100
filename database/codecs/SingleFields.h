#pragma once
// One field of a field table (FieldTable.h) read or written alone, for records
// whose accessors take one field at a time. Writing leaves every other byte as it is.
#include <utility>

#include "foundation/bytes/FieldTable.h"

namespace Zel::Codecs::Fields {

template <typename Member>
struct MemberOf;
template <typename Record, typename T>
struct MemberOf<T Record::*> {
    using Class = Record;
};

template <typename Field>
auto ReadOne(const Field& f, le::ConstBytes b)
{
    typename MemberOf<decltype(f.member)>::Class r{};
    ReadField(f, r, b);
    return r.*f.member;
}

template <typename Field, typename Value>
void WriteOne(const Field& f, le::Bytes b, Value&& value)
{
    typename MemberOf<decltype(f.member)>::Class r{};
    r.*f.member = std::forward<Value>(value);
    WriteField(f, r, b);
}

}  // namespace Zel::Codecs::Fields
