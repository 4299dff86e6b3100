#pragma once

// Descriptors that build their operation on first demand.

#include "geodesy-lib/operations/Operation.h"

#include <memory>

namespace Zel::geo2 {

// Base of the descriptors that build an operation on first demand and own it.
class operation_builder {
public:
    operation_builder() = default;
    // A copy builds its own operation on first demand.
    operation_builder(const operation_builder&) {}
    operation_builder(operation_builder&& other) noexcept : built(std::move(other.built)) {}
    // Assignment takes a clone of the other's operation (or none).
    operation_builder& operator=(const operation_builder& other);
    operation_builder& operator=(operation_builder&& other) noexcept
    {
        built.swap(other.built);
        return *this;
    }
    virtual ~operation_builder() = default;

    virtual std::unique_ptr<operation> create_operation() = 0;
    virtual int operation_type() const = 0;

    operation* get_operation();
    void swap(operation_builder& other) noexcept { built.swap(other.built); }
    void reset() { built.reset(); }
    bool has_operation() const { return built != nullptr; }
    // The operation built so far, or null; builds nothing.
    operation* built_operation() const { return built.get(); }

private:
    std::unique_ptr<operation> built;
};

}  // namespace Zel::geo2
