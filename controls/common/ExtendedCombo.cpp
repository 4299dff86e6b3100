/*
 * Provides a combo box that filters and completes its entries as the user types, and one with
 * icons and separator lines. SearchComboBox owns its entries in m_records, and the items in the
 * list point to the records now shown. Typing runs onEditChanged, which lets FilterAndComplete
 * choose the entries, adds or removes items to match, opens or closes the list and rewrites the
 * field. Closing the list brings hidden entries back and selects an exact match. Changes to the
 * items can overwrite the field, so its text is put back after them.
 */
#include "controls/common/ExtendedCombo.h"

#include <QAbstractItemView>
#include <QEvent>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QScreen>
#include <QStandardItemModel>
#include <QStyle>
#include <QToolTip>

using namespace Zel::Controls;

namespace {
constexpr int RecordRole = Qt::UserRole + 1;

std::string Utf8(const QString& text) { return text.toStdString(); }
}  // namespace

int FindListBoxItemByData(const QListWidget* list, qlonglong value)
{
    if (!list)
        return -1;
    // Data that is missing or no number converts to 0, so a search for 0 also finds items without
    // a value.
    for (int i = 0; i < list->count(); ++i)
        if (list->item(i)->data(Qt::UserRole).toLongLong() == value)
            return i;
    return -1;
}

// One entry, shown or filtered out. Each is allocated on its own, so the pointers kept in the
// items stay valid when m_records grows.
struct SearchComboBox::Record {
    int value = -1;
    QString text;
    QString tip;
    bool inList = true;
    bool tipEnabled = true;
};

SearchComboBox::SearchComboBox(QWidget* parent) : QComboBox(parent)
{
    // Comes first, as it creates the line edit used below, along with the completer that is then
    // taken away.
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
    setCompleter(nullptr);  // completion is our own
    lineEdit()->setPlaceholderText(QString::fromStdString(SearchPrompt()));
    lineEdit()->installEventFilter(this);
    // The list's keys arrive at the view but its tool tip events at the viewport, so both are
    // watched.
    view()->viewport()->installEventFilter(this);
    view()->installEventFilter(this);
    // Too wide for the screen, an entry loses its vendor prefix, never its key part.
    view()->setTextElideMode(Qt::ElideLeft);
    connect(lineEdit(), &QLineEdit::textEdited, this, &SearchComboBox::onEditChanged);
}

SearchComboBox::~SearchComboBox() = default;

SearchComboBox::Record* SearchComboBox::recordAt(int index) const
{
    if (index < 0 || index >= count())
        return nullptr;
    return static_cast<Record*>(itemData(index, RecordRole).value<void*>());
}

int SearchComboBox::listIndexOf(const Record* record) const
{
    for (int i = 0; i < count(); ++i)
        if (recordAt(i) == record)
            return i;
    return -1;
}

// Walks past entries that sort equal, so a duplicate goes after its twins: with equal entries at 1
// and 2 the new one gets 3. The list must already be sorted, which holds as long as items enter
// through here.
int SearchComboBox::sortedPosition(const QString& text) const
{
    const std::string key = Utf8(text);
    int pos = 0;
    while (pos < count() && !SearchListLess(key, Utf8(itemText(pos))))
        ++pos;
    return pos;
}

int SearchComboBox::insertRecordItem(int position, Record* record)
{
    // The first item put into an empty combo box becomes current and writes its text into the
    // field, hence the saved copy. The flag makes onEditChanged ignore anything meanwhile.
    const QString keep = lineEdit()->text();
    m_updating = true;
    insertItem(position, record->text);
    setItemData(position, QVariant::fromValue(static_cast<void*>(record)), RecordRole);
    record->inList = true;
    lineEdit()->setText(keep);
    m_updating = false;
    return position;
}

int SearchComboBox::addString(const QString& text) { return addStringWithTip(text, QString(), true); }

int SearchComboBox::addStringWithTip(const QString& text, const QString& tip, bool tipEnabled)
{
    // m_records keeps the order of adding while the list is sorted, so an index into one is no
    // index into the other.
    m_records.push_back(std::make_unique<Record>(Record{-1, text, tip, true, tipEnabled}));
    return insertRecordItem(sortedPosition(text), m_records.back().get());
}

int SearchComboBox::deleteString(int index)
{
    Record* record = recordAt(index);
    if (!record)
        return -1;
    // The item goes before its record, so that no item points to a freed one. The count returned
    // leaves out entries that are filtered away.
    removeItem(index);
    std::erase_if(m_records, [record](const auto& r) { return r.get() == record; });
    return count();
}

void SearchComboBox::resetContent()
{
    clear();
    m_records.clear();
    m_typed.clear();
}

int SearchComboBox::setItemTip(int index, const QString& tip, bool tipEnabled)
{
    Record* record = recordAt(index);
    if (!record)
        return 0;
    record->tip = tip;
    record->tipEnabled = tipEnabled;
    return 1;
}

void SearchComboBox::itemTip(int index, QString& out) const
{
    if (const Record* record = recordAt(index))
        out = record->tip;
}

int SearchComboBox::itemTipEnabled(int index) const
{
    const Record* record = recordAt(index);
    return record && record->tipEnabled ? 1 : 0;
}

namespace {
// One tip per item, empty ones included, so that the index found among the tips is also the list
// index.
std::vector<std::string> TipsOf(const SearchComboBox& box)
{
    std::vector<std::string> tips;
    for (int i = 0; i < box.count(); ++i) {
        QString tip;
        box.itemTip(i, tip);
        tips.push_back(Utf8(tip));
    }
    return tips;
}
}  // namespace

int SearchComboBox::findTip(int start, const QString& text) const
{
    return FindTipIndex(TipsOf(*this), start, Utf8(text), false);
}

int SearchComboBox::findTipExact(int start, const QString& text) const
{
    return FindTipIndex(TipsOf(*this), start, Utf8(text), true);
}

int SearchComboBox::selectTip(int start, const QString& text)
{
    const int index = findTip(start, text);
    if (index >= 0)
        setCurrentIndex(index);
    return index;
}

int SearchComboBox::itemValue(int index) const
{
    const Record* record = recordAt(index);
    return record ? record->value : -1;
}

int SearchComboBox::setItemValue(int index, int value)
{
    Record* record = recordAt(index);
    if (!record)
        return -1;
    record->value = value;
    return 0;
}

int SearchComboBox::findItemValue(int value) const
{
    for (int i = 0; i < count(); ++i)
        if (const Record* record = recordAt(i); record && record->value == value)
            return i;
    return -1;
}

void SearchComboBox::adjustDropDownHeight()
{
    const QScreen* screen = this->screen();
    const int screenHeight = screen ? screen->geometry().height() : 768;
    std::vector<int> heights;
    for (int i = 0; i < count(); ++i)
        heights.push_back(std::max(1, view()->sizeHintForRow(i)));
    const int frame = 2 * view()->frameWidth();
    const int height = DropDownHeight(frame, heights, screenHeight);
    // Turns the pixel height into a number of rows, counting a row that fits only in part: with a
    // frame of 2, rows of 20 and a height of 100 the sum runs 22, 42, 62, 82, 102 and gives 5.
    int rows = 0;
    for (int sum = frame; rows < static_cast<int>(heights.size()) && sum < height; ++rows)
        sum += heights[rows];
    setMaxVisibleItems(std::max(rows, 1));
}

void SearchComboBox::showSearchPrompt()
{
    m_typed.clear();
    lineEdit()->clear();  // the empty field shows the prompt
    if (lineEdit()->hasFocus()) {
        m_selStart = 0;
        m_selEnd = 0;
    }
}

void SearchComboBox::setCloseUpCallback(std::function<void()> callback) { m_closeUp = std::move(callback); }

std::vector<std::pair<QString, bool>> SearchComboBox::records() const
{
    std::vector<std::pair<QString, bool>> out;
    for (const auto& r : m_records)
        out.emplace_back(r->text, r->inList);
    return out;
}

void SearchComboBox::showRecord(Record* record)
{
    if (!record || record->inList)
        return;
    insertRecordItem(sortedPosition(record->text), record);
}

void SearchComboBox::hideRecord(Record* record)
{
    if (!record || !record->inList)
        return;
    const int index = listIndexOf(record);
    if (index < 0)
        return;
    const QString keep = lineEdit()->text();
    m_updating = true;
    removeItem(index);
    record->inList = false;
    lineEdit()->setText(keep);
    m_updating = false;
}

void SearchComboBox::showPopup()
{
    // Both steps come before the base call, after which the list has the keyboard: the flag lets
    // eventFilter pass keys on, and the saved selection tells where they apply.
    m_listOpen = true;
    keepFieldSelection();
    // The list is as wide as its widest entry, so that entries show whole.
    int widest = 0;
    const QFontMetrics metrics(view()->font());
    for (int i = 0; i < count(); ++i)
        widest = std::max(widest, metrics.horizontalAdvance(itemText(i)));
    const QScreen* screen = this->screen();
    const int extra = 2 * view()->frameWidth() + style()->pixelMetric(QStyle::PM_ScrollBarExtent) +
                      4 * style()->pixelMetric(QStyle::PM_FocusFrameHMargin) + 8;
    view()->setMinimumWidth(DropListWidth(width(), widest, extra, screen ? screen->availableGeometry().width() : 0));
    QComboBox::showPopup();
}

void SearchComboBox::hidePopup()
{
    QComboBox::hidePopup();
    if (!m_listOpen)
        return;
    m_listOpen = false;
    const QString text = lineEdit()->text();
    // All entries return before the callback and the search for an exact match, which would miss
    // the ones filtered out.
    for (const auto& r : m_records)
        showRecord(r.get());
    lineEdit()->setText(text);
    if (m_searching && !text.isEmpty()) {
        if (m_closeUp)
            m_closeUp();
        reapplyAfterCloseUp(text);
    }
    m_searching = false;
    if (m_typed.isEmpty())
        showSearchPrompt();
}

void SearchComboBox::reapplyAfterCloseUp(const QString& text)
{
    // The field replaces what was typed after a completion, or when the two differ by more than
    // case: typed "ab" stays for a field of "AB" but gives way to "abc".
    if (m_completed || text.compare(m_typed, Qt::CaseInsensitive) != 0)
        m_typed = text;
    const int exact = findText(m_typed, Qt::MatchFixedString | Qt::MatchCaseSensitive);
    m_updating = true;
    // Without a match the index becomes -1, which empties the field, so the text is set
    // afterwards.
    setCurrentIndex(exact);
    lineEdit()->setText(exact >= 0 ? itemText(exact) : m_typed);
    m_updating = false;
    const auto sel = SelectionAfterCloseUp(m_completed, m_selStart, m_selEnd, exact >= 0,
                                           static_cast<int>(lineEdit()->text().size()));
    // The pair is start and end while setSelection takes a length: 2 and 5 select 3 characters.
    if (sel)
        lineEdit()->setSelection(sel->first, sel->second - sel->first);
}

void SearchComboBox::onEditChanged(const QString& text)
{
    if (m_updating || m_searchMode == SearchMode::None)
        return;
    const QString prompt = QString::fromStdString(SearchPrompt());
    QString typed = text;
    if (typed.contains(prompt)) {
        typed.remove(prompt);
        lineEdit()->setText(typed);
        lineEdit()->setCursorPosition(typed.size());
    }
    m_typed = typed;
    QLineEdit* edit = lineEdit();
    m_selStart = edit->hasSelectedText() ? edit->selectionStart() : edit->cursorPosition();
    m_selEnd = edit->hasSelectedText() ? edit->selectionEnd() : edit->cursorPosition();
    m_searching = true;

    std::vector<std::string> texts;
    for (const auto& r : m_records)
        texts.push_back(Utf8(r->text));
    // The texts follow m_records, so shown and completion in the outcome go by positions in
    // m_records, not in the list.
    const SearchOutcome out = FilterAndComplete(texts, Utf8(typed), m_selStart, m_selEnd, m_searchMode,
                                                m_completionAllowed, m_listOpen, true);
    for (std::size_t i = 0; i < m_records.size(); ++i)
        out.shown[i] ? showRecord(m_records[i].get()) : hideRecord(m_records[i].get());

    switch (out.action) {
    case ListAction::Open:
        // Measured after filtering, as the height depends on the items left.
        adjustDropDownHeight();
        if (!m_listOpen)
            showPopup();
        break;
    case ListAction::Close:
        hidePopup();
        m_searching = true;  // the search goes on until the next close-up
        break;
    case ListAction::ShowAllClosed: break;
    }

    m_updating = true;
    if (out.completion) {
        const QString completion = m_records[*out.completion]->text;
        setCurrentIndex(listIndexOf(m_records[*out.completion].get()));
        m_completed = true;
        edit->setText(completion);
        // The typed part stays and the added tail is selected, so the next character replaces it:
        // with the caret at 2, completing to "abcde" selects 3 characters from 2.
        edit->setSelection(m_selEnd, completion.size() - m_selEnd);
    } else {
        m_completed = false;
        edit->setText(m_typed);
        if (m_selStart != m_selEnd)
            edit->setSelection(m_selStart, m_selEnd - m_selStart);
        else
            edit->setCursorPosition(m_selEnd);
    }
    m_updating = false;
    m_completionAllowed = true;
    keepFieldSelection();
}

void SearchComboBox::keepFieldSelection()
{
    const QLineEdit* edit = lineEdit();
    m_fieldSelection = edit->hasSelectedText()
                           ? std::pair<int, int>(edit->selectionStart(), static_cast<int>(edit->selectedText().size()))
                           : std::pair<int, int>(edit->cursorPosition(), 0);
}

bool SearchComboBox::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == view() && event->type() == QEvent::KeyPress && m_listOpen) {
        // The open list takes the keyboard; what is typed goes on into the field
        // (and searches), the keys that move in the list or choose stay with it.
        auto* key = static_cast<QKeyEvent*>(event);
        switch (key->key()) {
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_PageUp:
        case Qt::Key_PageDown:
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Escape:
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
        case Qt::Key_F4: break;
        default:
            if (key->modifiers() & Qt::AltModifier)
                break;
            // The field lost its selection with the focus; the key acts on it as it was.
            QLineEdit* edit = lineEdit();
            if (m_fieldSelection.second > 0)
                edit->setSelection(m_fieldSelection.first, m_fieldSelection.second);
            else
                edit->setCursorPosition(m_fieldSelection.first);
            edit->event(key);  // the field's own handling, as if it had the focus
            // Saved after each key, since keys such as Left move the cursor without reaching
            // onEditChanged.
            keepFieldSelection();
            return true;
        }
    }
    // Deleting turns completion off for the next edit, and onEditChanged turns it on again
    // afterwards. Otherwise removing a completed tail would bring the same tail back at once.
    if (watched == lineEdit() && event->type() == QEvent::KeyPress && m_searchMode == SearchMode::FilterAndComplete) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Backspace || key == Qt::Key_Delete)
            m_completionAllowed = false;
    }
    if (watched == view()->viewport() && event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        const QModelIndex index = view()->indexAt(help->pos());
        const Record* record = index.isValid() ? recordAt(index.row()) : nullptr;
        if (!record) {
            QToolTip::hideText();
            return true;
        }
        const QRect rect = view()->visualRect(index);
        const int textWidth = view()->fontMetrics().horizontalAdvance(record->text);
        const auto tip = DropListTip(m_useItemTips, Utf8(record->tip), record->tipEnabled, Utf8(record->text),
                                     textWidth, rect.width());
        // The tip covers its own entry and goes when the mouse leaves that rectangle.
        if (tip)
            QToolTip::showText(view()->viewport()->mapToGlobal(rect.topLeft()), QString::fromStdString(*tip),
                               view()->viewport(), rect);
        else
            QToolTip::hideText();
        return true;
    }
    return QComboBox::eventFilter(watched, event);
}

ImageComboBox::ImageComboBox(QWidget* parent) : QComboBox(parent)
{
    connect(this, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (index >= 0 && isSeparator(index)) {
            // Setting the index here emits the signal again, and that nested call stores the index
            // in m_lastValid. With item 2 chosen before, landing on a separator at 3 goes back to
            // 2; if the remembered item is gone or became a separator, nothing is selected.
            setCurrentIndex(m_lastValid < count() && !isSeparator(m_lastValid) ? m_lastValid : -1);
            return;
        }
        m_lastValid = index;
    });
}

int ImageComboBox::addImageItem(const QIcon& icon, const QString& text, qlonglong value)
{
    addItem(icon, text, value);
    return count() - 1;
}

void ImageComboBox::addSeparatorLine() { insertSeparator(count()); }

// insertSeparator marks its item with this description, and Qt's own drawing knows separators by
// it too.
bool ImageComboBox::isSeparator(int index) const
{
    return index >= 0 && index < count() &&
           itemData(index, Qt::AccessibleDescriptionRole).toString() == QLatin1String("separator");
}

qlonglong ImageComboBox::currentValue() const
{
    const int index = currentIndex();
    if (index < 0 || isSeparator(index))
        return -1;
    return itemData(index).toLongLong();
}

int ImageComboBox::findValue(qlonglong value) const
{
    // Separators carry no value and would convert to 0, so they are skipped lest a search for 0
    // find one.
    for (int i = 0; i < count(); ++i)
        if (!isSeparator(i) && itemData(i).toLongLong() == value)
            return i;
    return -1;
}
