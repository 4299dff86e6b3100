#pragma once
// A small frameless popup with rows of label and value next to the mouse, in the
// tooltip colours of the palette; "No Data" without rows. Placement codes: see
// controls/core/TipPlacement.h.
#include <QWidget>

#include <string>
#include <utility>
#include <vector>

// Object name "tipWindow".
class TipWindow : public QWidget {
    Q_OBJECT
public:
    explicit TipWindow(QWidget* parent);
    int AddRow(const QString& label, const QString& value);
    void ClearRows();
    // Shows the tip at (x, y) of the parent's client area; without rows it hides.
    void ShowAt(int x, int y, int placement);
    void HideWnd() { hide(); }
    QSize ComputeSize();
    // Where row values start (the widest label + 2), set by ComputeSize.
    int valueX() const { return m_labelWidth + 2; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    std::vector<std::pair<QString, QString>> m_rows;
    int m_labelWidth = 0;
    int m_lineHeight = 0;
};
