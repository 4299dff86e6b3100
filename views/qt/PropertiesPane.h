#pragma once
// The properties pane: the selected item's heading, rows and table columns
// as a read-only sheet. The rows are built once per selection (hint 7) or
// document change; painting, scrolling and resizing only lay them out.
#include <QAbstractScrollArea>
#include <QFont>

#include <memory>
#include <optional>

#include "document/ItemQueries.h"
#include "views/core/PropertySheet.h"

class CTamsoraDoc;

namespace Zel::Views {

class PropertiesPane : public QAbstractScrollArea {
    Q_OBJECT
public:
    explicit PropertiesPane(CTamsoraDoc& doc, QWidget* parent = nullptr);

    // The document's view hints: hint 7 selects the item at `index` (-1 keeps the current one).
    void OnUpdate(int hint, int index);
    // Rebuilds the rows of the remembered item (the document changed).
    void Refresh();
    // Shows the item the tree has selected: the item at `index`, or nothing for -1
    // (no selection, or a node without an item), so the pane never keeps an item
    // the tree no longer selects.
    void Follow(int index);
    // The program setting "Advanced User Support".
    void SetAdvancedUserSupport(bool on) { m_context.advancedUserSupport = on; }

    const PropertySheet& Sheet() const { return m_sheet; }
    // How many times the rows were built; painting never builds them.
    int BuildCount() const { return m_builds; }
    // Height of the laid-out content (0 when blank).
    int ContentHeight() const { return m_contentHeight; }
    // The object preview below the text: its rectangle in viewport coordinates, empty when hidden.
    QRect PreviewRect() const;
    const std::vector<ObjectOutline>& PreviewShapes() const { return m_shapes; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // Value-initialised (zero) as a whole.
    struct Metrics {
        int line, margin, spacing, heading;
    };
    struct Fonts {
        QFont text, heading;
        Metrics metrics;
    };
    const Fonts& TextFonts() const;
    // Draws (or, without a painter, only measures) the sheet; returns the content size.
    QSize Render(QPainter* painter, int width) const;
    void UpdateScrollBars();
    void DrawPreview(QPainter& painter, const QRect& area) const;

    CTamsoraDoc& m_doc;
    PaneContext m_context;
    std::unique_ptr<IShiftCatalogue> m_shifts;
    std::vector<ObjectOutline> m_shapes;
    std::vector<ObjectNodeEntry> m_nodes;
    bool m_isObject = false;
    PropertySheet m_sheet;
    int m_index = -1;
    int m_builds = 0;
    int m_contentHeight = 0;
    int m_contentWidth = 0;
    mutable std::optional<Fonts> m_fonts;
};

}  // namespace Zel::Views
