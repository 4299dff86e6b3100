#pragma once
// What the parts of the document share besides the model: the host that
// supplies the surroundings, the views' notification and the messages.
#include <functional>
#include <string>

#include "document/DocumentHost.h"

// View hints sent after document changes.
enum DocumentHint : int {
    hintRebuildTree = 1,
    hintRefreshItem = 2,
    hintInsertItem = 3,
    hintDeleteItem = 4,
    hintDeleteSubtree = 5,
    hintSelectItem = 6,
    hintSelectionChanged = 7,
    hintRestoreSelection = 8,
};

class DocumentContext {
public:
    // A member of `host` left null gets its default.
    explicit DocumentContext(Zel::Doc::DocumentHost host = {});

    Zel::Doc::DocumentHost& Host() { return m_host; }
    const Zel::Doc::DocumentHost& Host() const { return m_host; }

    // Views listen here: (hint, item index or -1).
    std::function<void(int, int)> onUpdateViews;
    void UpdateAllViews(int hint, int index = -1) const;

protected:
    void ShowDocMessage(const std::string& text, unsigned style) const;
    int AskDoc(const std::string& text, unsigned style) const;

    Zel::Doc::DocumentHost m_host;
};
