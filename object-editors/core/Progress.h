#pragma once
// Progress of a long loop on the user-interface thread: the loop sets the
// position and asks whether the user cancelled. ProgressState holds the rules
// (range, percent text, the cancel flag) without a window.
#include <string>

namespace Zel::ObjectEditors {

class IProgress {
public:
    virtual ~IProgress() = default;
    virtual void SetRange(int lower, int upper) = 0;
    // Returns the previous position.
    virtual int SetPos(int position) = 0;
    // Whether cancel was asked since the last call; the request is consumed.
    virtual bool CheckCancel() = 0;
};

// "57%": the share of the range reached, in whole percent; 100 only at the top.
// An empty range counts as done.
std::string ProgressPercentText(int position, int lower, int upper);

class ProgressState {
public:
    void SetRange(int lower, int upper)
    {
        m_lower = lower;
        m_upper = upper;
    }
    int Lower() const { return m_lower; }
    int Upper() const { return m_upper; }
    int SetPos(int position)
    {
        const int previous = m_position;
        m_position = position;
        return previous;
    }
    int Pos() const { return m_position; }
    std::string PercentText() const { return ProgressPercentText(m_position, m_lower, m_upper); }
    void RequestCancel() { m_cancel = true; }
    bool TakeCancel()
    {
        const bool c = m_cancel;
        m_cancel = false;
        return c;
    }

private:
    int m_lower = 0, m_upper = 100, m_position = 0;
    bool m_cancel = false;
};

}  // namespace Zel::ObjectEditors
