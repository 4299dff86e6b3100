#pragma once
// The model of the program's grids: one cell per row and column carrying its
// kind flags (controls/core/GridCellKinds.h), text, options with item data,
// check state, date or time, image, tool tip and colours. Fixed rows and
// columns are ordinary cells that cannot be edited or selected. Colours are
// palette roles resolved when the view asks, so a change of the palette needs
// no rebuild.
#include "controls/core/GridCellKinds.h"
#include "controls/core/MaskedCell.h"
#include "controls/grid/ColourWidgets.h"

#include <QAbstractTableModel>
#include <QColor>
#include <QDateTime>
#include <QIcon>
#include <QList>
#include <QStringList>

#include <memory>
#include <optional>
#include <vector>

struct GridCell {
    uint32_t kind = 0;
    GridCellClass cls = GridCellClass::Text;
    QString text;
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter;
    std::optional<int> margin;
    int image = -1;
    QStringList options;
    QList<quint32> optionData;
    bool sorted = false;
    bool checked = false;
    bool checkEnabled = true;
    QDateTime time;  // date and time cells
    QString toolTip;
    bool tipOn = false;
    GridColor background = GridColor::Default;
    GridColor foreground = GridColor::BtnText;
    std::optional<QColor> customBackground;
    std::optional<QColor> customForeground;
    bool readOnly = false;
    bool fixed = false;
    bool modified = false;
    std::vector<GridCellButton> buttons;
    qint64 itemData = 0;
    // Colour cells: what they offer and their value (negative: an extra item).
    std::shared_ptr<const ColourCellSetup> colour;
    int32_t colourValue = 0;
    // Masked cells: the mask, value kind and precision their editor follows.
    MaskedCellSettings masked;
};

class GridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Role {
        KindRole = Qt::UserRole + 1,  // the kind flags
        ItemDataRole,                 // the cell's own item datum
        OptionsRole,                  // QStringList of a combo cell
        OptionDataRole,               // QList<quint32> of a combo cell
    };

    explicit GridModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    using QAbstractTableModel::setItemData;

    // Sets the grid up from scratch: every cell empty, the counts as given.
    void reset(int rows, int columns, int fixedRows, int fixedColumns);
    bool isFixed(int row, int column) const;

    // Sets one cell up from its kind flags; false when the cell does not exist.
    // `time` starts date and time cells (the current time without it).
    bool setCell(int row, int column, uint32_t kind, const QString& text, Qt::Alignment alignment = Qt::AlignLeft,
                 int margin = 0, int image = -1, const QStringList* options = nullptr,
                 const QList<quint32>* optionData = nullptr, const QDateTime* time = nullptr, bool sorted = false,
                 GridSetup setup = GridSetup::Own);
    // Applies text, check state, time, colours and read-only state of `kind`
    // to an existing cell (the shared set-up's "filled" form keeps a
    // non-empty text only).
    void configureCell(int row, int column, uint32_t kind, const QString& text, bool checked,
                       const QDateTime* time = nullptr, GridSetup setup = GridSetup::Own);

    // Makes a cell a colour cell of that set with that value; false when the
    // cell does not exist or is fixed.
    bool setColourCell(int row, int column, std::shared_ptr<const ColourCellSetup> setup, int32_t value);
    // The value of a colour cell, and setting it (the text follows).
    int32_t colourValue(int row, int column) const;
    void setColourValue(int row, int column, int32_t value);

    // Gives a masked cell the mask, value kind (the codes of CellMaskKind) and
    // precision flag of its editor; false when the cell is not a masked cell.
    bool setMaskedCell(int row, int column, const std::string& mask, int32_t valueKind, bool precision = false);

    const GridCell* cell(int row, int column) const;
    GridCell* cell(int row, int column);
    // Signals a change of a cell changed through cell().
    void touch(int row, int column);

    void setText(int row, int column, const QString& text);
    QString text(int row, int column) const;
    // Cells named for assistive tools by their row's label (column 0) and their column's
    // title (row 0), "Dredge Head Node, Value", instead of "Row%dCol%d".
    void setCellsNamedByLabels(bool on) { m_namedByLabels = on; }
    void setItemData(int row, int column, qint64 data);
    void setToolTip(int row, int column, const QString& tip, bool on = true);
    // Whether cells with their tip switched on show it.
    void setToolTipsShown(bool shown);
    void setImages(const QList<QIcon>& images) { m_images = images; }
    void setCustomColors(int row, int column, std::optional<QColor> background, std::optional<QColor> foreground);
    // Whether the grid as a whole is editable (cells of row 0 and column 0
    // then count as read-only).
    void setEditable(bool editable) { m_editable = editable; }
    bool isEditable() const { return m_editable; }

    static QColor resolve(GridColor color);
    // Text of a date or time cell.
    static QString timeText(uint32_t kind, const QDateTime& time);

private:
    std::vector<GridCell> m_cells;
    int m_rows = 0;
    int m_columns = 0;
    int m_fixedRows = 0;
    int m_fixedColumns = 0;
    bool m_tips = false;
    bool m_editable = true;
    QList<QIcon> m_images;
    bool m_namedByLabels = false;
};
