/*
 * Caches the result of create_operation and lends it out as a raw pointer; a null result makes the
 * next call create again.
 */
#include "geodesy-lib/operations/OperationBuilder.h"

namespace Zel::geo2 {

operation_builder& operation_builder::operator=(const operation_builder& other)
{
    if (this != &other)
        built = other.built ? other.built->clone() : nullptr;
    return *this;
}

operation* operation_builder::get_operation()
{
    if (!built)
        built = create_operation();
    return built.get();
}

}  // namespace Zel::geo2
