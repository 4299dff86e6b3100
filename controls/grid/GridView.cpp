#include "controls/grid/GridView.h"

#include <QHeaderView>
#include <QStyle>

GridView::GridView(QWidget* parent)
    : QTableView(parent), m_model(new GridModel(this)), m_delegate(new GridDelegate(this))
{
    setObjectName(QStringLiteral("grid"));
    setModel(m_model);
    setItemDelegate(m_delegate);
    horizontalHeader()->hide();
    verticalHeader()->hide();
    setAccessibleName(QString::fromLatin1(kGridAccessibleName));
    setAccessibleDescription(QString::fromLatin1(kGridDescription));
    connect(m_delegate, &GridDelegate::cellButtonClicked, this, &GridView::cellButtonClicked);
    connect(m_delegate, &GridDelegate::cellEdited, this, &GridView::cellEdited);
}

bool GridView::initGrid(int rows, int columns, int fixedRows, int fixedColumns, const QList<QIcon>* images,
                        bool listMode)
{
    clearFocusCell(true);
    m_model->setEditable(true);
    setSortingEnabled(false);
    setShowGrid(true);
    const int height = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this) + 1;
    verticalHeader()->setMinimumSectionSize(1);
    verticalHeader()->setDefaultSectionSize(height);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    setDragDropMode(QAbstractItemView::NoDragDrop);
    viewport()->setBackgroundRole(QPalette::Button);
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::SelectedClicked |
                    QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
    if (listMode) {
        setSelectionBehavior(QAbstractItemView::SelectRows);
        setSelectionMode(QAbstractItemView::SingleSelection);
    } else {
        setSelectionBehavior(QAbstractItemView::SelectItems);
        setSelectionMode(QAbstractItemView::ExtendedSelection);
    }
    if (images)
        m_model->setImages(*images);
    m_model->reset(rows, columns, fixedRows, fixedColumns);
    return rows >= 0 && columns >= 0;
}

bool GridView::setupGridColumns(int columns, int rows, int fixedRows, int fixedColumns, bool fittedRowHeights,
                                const QList<QIcon>* images)
{
    m_model->setEditable(true);
    setSortingEnabled(false);
    setShowGrid(true);
    setDragDropMode(QAbstractItemView::NoDragDrop);
    viewport()->setBackgroundRole(QPalette::Button);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    if (images)
        m_model->setImages(*images);
    if (fittedRowHeights) {
        verticalHeader()->setMinimumSectionSize(1);
        verticalHeader()->setDefaultSectionSize(style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this) + 1);
    }
    m_model->reset(rows, columns, fixedRows, fixedColumns);
    return rows >= 0 && columns >= 0;
}

bool GridView::setCellEx(int row, int column, uint32_t kind, const QString& text, Qt::Alignment alignment,
                         int margin, int image, const QStringList* options, const QList<quint32>* optionData,
                         const QDateTime* time, bool sorted)
{
    return m_model->setCell(row, column, kind, text, alignment, margin, image, options, optionData, time, sorted,
                            GridSetup::Own);
}

bool GridView::setGridCellShared(int row, int column, uint32_t kind, const QString& text,
                                 Qt::Alignment alignment, int margin, int image, const QStringList* options,
                                 const QList<quint32>* optionData, bool sorted)
{
    return m_model->setCell(row, column, kind, text, alignment, margin, image, options, optionData, nullptr,
                            sorted, GridSetup::Shared);
}

void GridView::clearFocusCell(bool clearSelection)
{
    if (selectionModel()) {
        selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
        if (clearSelection)
            selectionModel()->clearSelection();
    }
}

void GridView::stretchColumns()
{
    const int columns = m_model->columnCount();
    if (columns == 0)
        return;
    int used = 0;
    for (int c = 0; c < columns; ++c)
        used += columnWidth(c);
    const int extra = viewport()->width() - used;
    if (extra > 0) {
        for (int c = 0; c < columns; ++c)
            setColumnWidth(c, columnWidth(c) + extra / columns + (c == columns - 1 ? extra % columns : 0));
    }
}
