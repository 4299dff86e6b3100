#pragma once
// The data exchange of a page: each binding ties one control to one value of
// the page's state, with its limits and its message. toView() writes every
// value into its control; toModel() reads every control first and changes
// the values only when all of them are valid. A failed control gets the
// focus and its message is shown through the prompt, led by the field's name
// ("Depth: please enter a number."); an entry that is not a number never
// becomes 0. The name is the one given with named(), else FieldNameOf().
#include "controls/common/FieldName.h"

#include <QString>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QWidget;

namespace Zel::Controls {

class Bindings {
public:
    Bindings();
    ~Bindings();
    Bindings(const Bindings&) = delete;
    Bindings& operator=(const Bindings&) = delete;

    // Text of at most `maxBytes` bytes in the record field (Windows-1252),
    // cut on a character boundary; the edit refuses longer input, and a
    // character the code page cannot hold is refused by name; control
    // characters are stored as blanks.
    Bindings& text(QLineEdit* edit, std::string& value, std::size_t maxBytes);
    // A whole number in [low, high]. An empty `message` gives the usual
    // "Please enter an integer between ..." text.
    Bindings& integer(QLineEdit* edit, std::int32_t& value, std::int32_t low, std::int32_t high,
                      const std::string& message = {});
    // A real in [low, high], shown with trimmed zeros and at least `decimals` decimals.
    Bindings& real(QLineEdit* edit, double& value, double low, double high, int decimals = 0,
                   const std::string& message = {});
    Bindings& real(QLineEdit* edit, float& value, double low, double high, int decimals = 0,
                   const std::string& message = {});
    // 1 checked, 0 not.
    Bindings& check(QCheckBox* box, std::int32_t& value);
    // The checked button's id; -1 none.
    Bindings& radio(QButtonGroup* group, std::int32_t& value);
    // The selected entry's item data (Qt::UserRole); -1 none. With a
    // `message`, a box without a selection fails with it.
    Bindings& comboData(QComboBox* box, std::int32_t& value, const std::string& message = {});
    // A label that only shows a text.
    Bindings& label(QLabel* label, const std::string& value);

    // Names the field of the binding added last, for a control whose label
    // does not name it (a grid cell, a label that is only a unit).
    Bindings& named(const std::string& fieldName);

    void toView();
    // With `validate`, a value outside its limits or a combo box without a
    // required selection fails too; without it (Back) only entries that
    // cannot be read keep their old value, the rest is taken.
    bool toModel(bool validate);

    // The control that failed last (null when none).
    QWidget* failedControl() const { return m_failed; }

    struct Binding;

private:
    std::vector<std::unique_ptr<Binding>> m_bindings;
    QWidget* m_failed = nullptr;
};

}  // namespace Zel::Controls
