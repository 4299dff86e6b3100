#pragma once
// The program's grid: a QTableView over a GridModel with a GridDelegate, set up
// in one call (initGrid) and filled cell by cell from kind flags (setCellEx).
// Fixed rows and columns are cells of the model; the view's own headers stay
// hidden. Clicks on button controls arrive as cellButtonClicked, finished
// edits as cellEdited. Link cells open their text when it is clicked.
// A masked cell's editor starts by the key or click that opened it; Ctrl with
// an arrow or Page Up/Down ends it and goes on editing the next cell that way.
#include "controls/grid/GridDelegate.h"
#include "controls/grid/GridModel.h"

#include <QTableView>

#include <optional>

class GridView : public QTableView {
    Q_OBJECT
public:
    explicit GridView(QWidget* parent = nullptr);

    GridModel* gridModel() const { return m_model; }

    // Sets the grid up from scratch: editable, no sorting, both grid lines,
    // fixed row heights, no drag and drop; list mode selects single rows.
    bool initGrid(int rows, int columns, int fixedRows, int fixedColumns, const QList<QIcon>* images = nullptr,
                  bool listMode = true);

    // One cell from its kind flags (see GridModel::setCell); false when the
    // cell does not exist.
    bool setCellEx(int row, int column, uint32_t kind, const QString& text, Qt::Alignment alignment = Qt::AlignLeft,
                   int margin = 0, int image = -1, const QStringList* options = nullptr,
                   const QList<quint32>* optionData = nullptr, const QDateTime* time = nullptr, bool sorted = false);
    bool setGridCellShared(int row, int column, uint32_t kind, const QString& text,
                           Qt::Alignment alignment = Qt::AlignLeft, int margin = 0, int image = -1,
                           const QStringList* options = nullptr, const QList<quint32>* optionData = nullptr,
                           bool sorted = false);

    // No focus cell; the selection emptied too when asked.
    void clearFocusCell(bool clearSelection);
    // Shows the tips of the cells whose tip is switched on.
    void setShowCellToolTips(bool shown) { m_model->setToolTipsShown(shown); }
    // Stretches the columns over the view's width (column 0 may be sized to
    // its contents first).
    void stretchColumns();

    using QTableView::edit;

signals:
    void cellButtonClicked(int row, int column, int button);
    void cellEdited(int row, int column);
    // The end of a masked cell's edit and its key (see GridDelegate).
    void cellEditEnded(int row, int column, int key);

protected:
    bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    void continueAfterMaskedEdit(int row, int column, int key);

    GridModel* m_model;
    GridDelegate* m_delegate;
    bool m_clickOpens = false;           // a click started the view's delayed editing
    std::optional<int> m_continuingKey;  // the key that moved editing on to this cell
};
