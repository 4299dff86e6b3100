/*
 * Fills the caller's Qt item model row by row; Add goes through AddRow as a single cell, so the
 * value is stored the same way for both.
 */
#include "canvas/TerrainItemModel.h"

#include <QStringList>

namespace Zel::canvas {

// Removing the rows keeps the columns and their headings, which QStandardItemModel::clear() would
// drop too.
void TerrainItemModel::Clear() { m_model.removeRows(0, m_model.rowCount()); }

void TerrainItemModel::Add(const std::string& text, std::int64_t data) { AddRow({text}, data); }

void TerrainItemModel::SetColumns(const std::vector<std::string>& headings)
{
    QStringList labels;
    for (const std::string& h : headings)
        labels << QString::fromStdString(h);
    m_model.setColumnCount(static_cast<int>(labels.size()));
    m_model.setHorizontalHeaderLabels(labels);
}

void TerrainItemModel::AddRow(const std::vector<std::string>& cells, std::int64_t data)
{
    QList<QStandardItem*> row;
    for (const std::string& cell : cells) {
        auto* item = new QStandardItem(QString::fromStdString(cell));
        item->setEditable(false);
        row << item;
    }
    // The value needs an item to sit on, so a row without cells gets a blank one.
    if (row.isEmpty())
        row << new QStandardItem();
    row.front()->setData(QVariant::fromValue<qlonglong>(data), kDataRole);
    m_model.appendRow(row);
}

}  // namespace Zel::canvas
