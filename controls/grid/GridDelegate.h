#pragma once
// Draws and edits the cells of a GridModel by their kind: button cells are
// drawn with QStyle and report a click of a control; text, combo, date and
// time cells open the matching editor; the end of an edit is reported.
#include "controls/grid/GridModel.h"

#include <QStyledItemDelegate>

class GridDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit GridDelegate(QObject* parent = nullptr);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const override;

    // The rectangles of a button cell's controls within `cell`.
    static std::vector<QRect> buttonRects(const QRect& cell, const std::vector<GridCellButton>& buttons,
                                          const QWidget* widget);

signals:
    void cellButtonClicked(int row, int column, int button);
    void cellEdited(int row, int column);

protected:
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override;

private:
    const GridCell* cellOf(const QModelIndex& index) const;
    void paintColour(QPainter* painter, const QStyleOptionViewItem& option, const GridCell& cell) const;
    void colourChosen();
    void paintButtons(QPainter* painter, const QStyleOptionViewItem& option, const GridCell& cell,
                      const QModelIndex& index) const;

    QPersistentModelIndex m_pressed;
    int m_pressedButton = -1;
};
