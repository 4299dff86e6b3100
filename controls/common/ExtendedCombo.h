#pragma once
// Combo and list boxes of the wizard pages: the search combo box (typing filters
// its list and completes the first item that begins with the typed text; each
// item carries a value and a tip), the image combo box whose separator line can
// never be chosen, and finding a list-box entry by its item data.
#include <QComboBox>
#include <QIcon>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "controls/core/SearchComboRules.h"

class QListWidget;

// Index of the first entry of `list` whose item data (Qt::UserRole) equals `value`; -1 when none.
int FindListBoxItemByData(const QListWidget* list, qlonglong value);

// An editable, sorted combo box that searches while the user types. Index
// arguments are positions in the list as it stands (items the search took out
// are not counted). Its line edit shows "[Type here to search]" while empty.
class SearchComboBox : public QComboBox {
    Q_OBJECT
public:
    explicit SearchComboBox(QWidget* parent = nullptr);
    ~SearchComboBox() override;

    // A plain item: value -1, no tip, tip enabled.
    int addString(const QString& text);
    int addStringWithTip(const QString& text, const QString& tip, bool tipEnabled);
    // Removes the item and its record; the remaining count, or -1 for a bad index.
    int deleteString(int index);
    // Removes every item and record and empties the typed text.
    void resetContent();

    // 0 when the index has no record, else 1.
    int setItemTip(int index, const QString& tip, bool tipEnabled);
    // Copies the tip into `out`; leaves it alone when the index has no record.
    void itemTip(int index, QString& out) const;
    int itemTipEnabled(int index) const;
    int findTip(int start, const QString& text) const;
    int findTipExact(int start, const QString& text) const;
    int selectTip(int start, const QString& text);
    // -1 for index -1 or an index without record.
    int itemValue(int index) const;
    // 0, or -1 for index -1 or an index without record.
    int setItemValue(int index, int value);
    int findItemValue(int value) const;

    // Fits the number of rows the opened list shows to half the screen height.
    void adjustDropDownHeight();
    // Empties the field so that it shows the prompt.
    void showSearchPrompt();
    void setCloseUpCallback(std::function<void()> callback);

    // The records in order of addition, for tests: text, and whether in the list.
    std::vector<std::pair<QString, bool>> records() const;
    bool isSearching() const { return m_searching; }
    bool isListOpen() const { return m_listOpen; }

    void showPopup() override;
    void hidePopup() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Record;
    Record* recordAt(int index) const;
    int listIndexOf(const Record* record) const;
    int sortedPosition(const QString& text) const;
    int insertRecordItem(int position, Record* record);
    void showRecord(Record* record);
    void hideRecord(Record* record);
    void onEditChanged(const QString& text);
    void reapplyAfterCloseUp(const QString& text);
    void keepFieldSelection();

    std::vector<std::unique_ptr<Record>> m_records;
    Zel::Controls::SearchMode m_searchMode = Zel::Controls::SearchMode::FilterAndComplete;
    bool m_searching = false;
    bool m_completed = false;
    bool m_completionAllowed = true;
    bool m_listOpen = false;
    bool m_useItemTips = false;
    bool m_updating = false;
    QString m_typed;
    int m_selStart = 0;
    int m_selEnd = 0;
    std::pair<int, int> m_fieldSelection{0, 0};  // the field's selection (start, length) while the list is open
    std::function<void()> m_closeUp;
};

// A drop-down list of items with icons and values, with separator lines that
// are never current: choosing one by mouse, keyboard or code leaves the
// previous item current.
class ImageComboBox : public QComboBox {
    Q_OBJECT
public:
    explicit ImageComboBox(QWidget* parent = nullptr);
    int addImageItem(const QIcon& icon, const QString& text, qlonglong value);
    void addSeparatorLine();
    bool isSeparator(int index) const;
    // The item's value; -1 for a separator or no item.
    qlonglong currentValue() const;
    int findValue(qlonglong value) const;

private:
    int m_lastValid = -1;
};
