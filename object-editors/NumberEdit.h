#pragma once
// A number field of the object pages: an edit that takes decimal numbers and
// shows its value with a fixed number of decimals. Empty text reads as 0.
#include <QLineEdit>

namespace Zel::ObjectEditors {

class NumberEdit : public QLineEdit {
    Q_OBJECT
public:
    NumberEdit(const char* name, QWidget* parent, int decimals = 3);
    double value() const;
    void setValue(double v);

private:
    int m_decimals;
};

}  // namespace Zel::ObjectEditors
