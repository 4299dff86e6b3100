#pragma once
// An ordered vector that owns its elements: copies clone every element, and a null element
// is refused with the messages of the pointer containers.
#include <cstddef>
#include <memory>
#include <stdexcept>
#include <vector>

namespace Zel::cad {

template <typename T>
class owned_vector : public std::vector<std::unique_ptr<T>> {
    using base = std::vector<std::unique_ptr<T>>;

public:
    owned_vector() = default;
    owned_vector(owned_vector&&) noexcept = default;
    owned_vector& operator=(owned_vector&&) noexcept = default;
    owned_vector(const owned_vector& other) : base()
    {
        this->reserve(other.size());
        for (const auto& p : other)
            push_back(p ? p->clone() : nullptr);
    }
    owned_vector& operator=(const owned_vector& other)
    {
        if (this != &other) {
            owned_vector copy(other);
            *this = std::move(copy);
        }
        return *this;
    }

    // Takes ownership; throws std::invalid_argument "Null pointer in 'push_back()'" for null.
    void push_back(std::unique_ptr<T> p)
    {
        if (!p)
            throw std::invalid_argument("Null pointer in 'push_back()'");
        base::push_back(std::move(p));
    }
    // Puts `p` in place of element i, destroying the old one.
    void replace(std::size_t i, std::unique_ptr<T> p)
    {
        if (!p)
            throw std::invalid_argument("Null pointer in 'replace()'");
        if (i >= this->size())
            throw std::out_of_range("'replace()' out of bounds");
        (*this)[i] = std::move(p);
    }
};

}  // namespace Zel::cad
