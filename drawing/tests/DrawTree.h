#pragma once
// Building drawing trees in tests.

#include "drawing/Draw2d.h"

#include <memory>

namespace drawing_test {

// Appends a new primitive of type T to the group and returns it.
template <class T>
T* add(Zel::cad::draw2d::group& g)
{
    auto p = std::make_unique<T>();
    T* raw = p.get();
    g.push_back(std::move(p));
    return raw;
}

}  // namespace drawing_test
