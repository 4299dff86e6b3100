#pragma once
// What a wizard page asks of the sheet that shows it: its place in the list
// and the sheet's Back, Next and Finish buttons.

namespace Zel::Controls {

class PageHost {
public:
    // The wizard buttons (Back, Next, Finish), enabled or not.
    virtual void setButtons(bool back, bool next, bool finish) = 0;
    // The active page's place in the list shown, and the list's length.
    virtual int activeIndex() const = 0;
    virtual int pageCount() const = 0;

protected:
    ~PageHost() = default;
};

}  // namespace Zel::Controls
