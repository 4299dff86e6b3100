#pragma once
// Text fields of fixed-width records: a field whose record holds N bytes
// (Windows-1252, one byte a character) takes no more than N characters while
// it is typed in, instead of being cut afterwards. The field's tooltip states
// the limit and a full field shows it ("8/8") at its right end; a key or a
// paste that would pass it is refused whole, with a beep and the limit shown
// at the field. Characters the code page has no byte for are refused the same
// way, named; a pasted tab or line break comes in as a blank.
#include <QString>

#include <cstddef>
#include <functional>

class QAction;
class QLineEdit;
class QMenu;
class QPoint;

namespace Zel::Controls {

void LimitFieldLength(QLineEdit* edit, std::size_t maxBytes);

// The Paste entry of an edit's standard context menu (known by its shortcut);
// null when it has none.
QAction* StandardPasteAction(const QMenu* menu);
// Shows the edit's standard context menu at `globalPos`, its Paste doing `paste`.
void ExecMenuWithOwnPaste(QLineEdit* edit, const QPoint& globalPos, const std::function<void()>& paste);

}  // namespace Zel::Controls
