#pragma once
// The little of a tree control that the code-set tree functions use; the
// views implement it over their tree widget, tests over a recording fake.
#include <cstdint>
#include <string>

class ITreeControl {
public:
    using Handle = std::intptr_t;  // 0 = the root
    virtual ~ITreeControl() = default;
    // Inserts an item as the last child of `parent` with the given images and
    // item data; returns its handle.
    virtual Handle InsertItem(const std::string& text, int image, int selectedImage, Handle parent,
                              const void* data) = 0;
    virtual bool HasChildren(Handle item) const = 0;
    virtual void DeleteItem(Handle item) = 0;
};
