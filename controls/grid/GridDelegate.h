#pragma once
// Draws and edits the cells of a GridModel by their kind: button cells are
// drawn with QStyle and report a click of a control; link cells open their
// text through the controls' link opener; text, combo, date and time cells
// open the matching editor; masked cells open a masked edit of the cell
// variant; the end of an edit is reported.
#include "controls/grid/GridModel.h"

#include <QHash>
#include <QPointer>
#include <QStyledItemDelegate>

class MaskedLineEdit;

class GridDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit GridDelegate(QObject* parent = nullptr);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const override;

    // The rectangles of a button cell's controls within `cell`.
    static std::vector<QRect> buttonRects(const QRect& cell, const std::vector<GridCellButton>& buttons,
                                          const QWidget* widget);

    // Whether `pos` lies on the text of an active link cell drawn in `option`.
    bool overLink(const QStyleOptionViewItem& option, const QModelIndex& index, const QPoint& pos) const;

    // The masked editor created since the last call (null when none was).
    MaskedLineEdit* takeOpenedMaskedEditor();

signals:
    void cellButtonClicked(int row, int column, int button);
    // Every end of a masked cell's edit, and every committed edit of the other
    // cells.
    void cellEdited(int row, int column);
    // The end of a masked cell's edit with the key that ended it (Qt::Key_Escape
    // when the cell's text was put back; 0 when the editor lost the focus).
    void cellEditEnded(int row, int column, int key);

protected:
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override;
    bool eventFilter(QObject* object, QEvent* event) override;

private:
    const GridCell* cellOf(const QModelIndex& index) const;
    void paintColour(QPainter* painter, const QStyleOptionViewItem& option, const GridCell& cell) const;
    void colourChosen();
    void paintButtons(QPainter* painter, const QStyleOptionViewItem& option, const GridCell& cell,
                      const QModelIndex& index) const;

    // One open masked editor: its cell, the text to put back and how it ended.
    struct MaskedEditing {
        QPersistentModelIndex index;
        QString initial;
        MaskedCellSettings settings;
        bool prepared = false;
        bool restore = false;
        bool ended = false;
        int endKey = 0;
        int grownWidth = 0;
    };
    void endMaskedEdit(MaskedLineEdit* editor, int key, bool restore);
    void commitMasked(MaskedLineEdit* editor, QAbstractItemModel* model, const QModelIndex& index) const;
    void growMaskedEditor(MaskedLineEdit* editor) const;

    QPersistentModelIndex m_pressed;
    int m_pressedButton = -1;
    mutable QHash<const QObject*, MaskedEditing> m_masked;
    mutable QPointer<MaskedLineEdit> m_opened;
    mutable bool m_warning = false;  // a warning is up: the editor's focus loss ends nothing
    bool m_ending = false;           // an end key is being handled: it reports the end itself
};
