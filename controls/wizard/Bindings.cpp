/*
 * Moves values between a page's controls and the variables bound to them. Calls such as text or
 * integer append one binding each; toView writes the variables into the controls in that order,
 * and toModel first reads the controls into pending values and commits these in a second pass. The
 * bindings keep raw control pointers and, except for labels, references to the caller's variables,
 * so both must outlive the last call of toView or toModel.
 */
#include "controls/wizard/Bindings.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QValidator>

#include <cmath>
#include <optional>
#include <utility>

#include "controls/common/FieldLength.h"
#include "controls/core/SheetFields.h"
#include "foundation/text/NumberEntry.h"
#include "platform/Prompt.h"

namespace Zel::Controls {

// One binding: reads its control into a pending value (or fails with a
// message), commits the pending value, writes the value into the control.
struct Bindings::Binding {
    virtual ~Binding() = default;
    virtual QWidget* control() const = 0;
    virtual void toView() = 0;
    // Empty when the control's content is taken; else the message.
    // `unreadable` tells a failure of reading from a failure of the limits.
    virtual std::optional<std::string> read(bool validate, bool& unreadable) = 0;
    // Runs after the read pass of toModel has finished. It has no way to report a failure, so
    // whatever can be refused must be refused in read.
    virtual void commit() = 0;
    std::string name;  // given with named(); empty: the label's
};

namespace {

using Zel::NumberEntry;
using Zel::NumberField;
using Zel::NumberWidth;
using Zel::ReadNumberEntry;

std::string Text(const QLineEdit* edit) { return edit->text().toStdString(); }

// Limits the input of an edit to the bytes of its record field.
class FieldBytesValidator : public QValidator {
public:
    FieldBytesValidator(std::size_t maxBytes, QObject* parent) : QValidator(parent), m_max(maxBytes) {}
    State validate(QString& input, int&) const override
    {
        const std::string text = input.toStdString();
        // Intermediate is never returned, so the edit refuses at once a keystroke that makes the
        // text too long or brings in a character outside the code page. The limit counts bytes of
        // the record field, not characters.
        return FieldBytes(text) <= m_max && CharactersOutsideCodePage(text).empty() ? Acceptable : Invalid;
    }
    void fixup(QString& input) const override
    {
        input = QString::fromStdString(CutToFieldBytes(input.toStdString(), m_max));
    }

private:
    std::size_t m_max;
};

class TextBinding : public Bindings::Binding {
public:
    TextBinding(QLineEdit* e, std::string& v, std::size_t max) : m_edit(e), m_value(v), m_max(max)
    {
        // The edit is the validator's parent and deletes it.
        e->setValidator(new FieldBytesValidator(max, e));
        LimitFieldLength(e, max);
    }
    QWidget* control() const override { return m_edit; }
    // The value is cut here too, since the caller's string may be longer than the field. A toModel
    // that follows then stores the shortened text.
    void toView() override { m_edit->setText(QString::fromStdString(CutToFieldBytes(m_value, m_max))); }
    std::optional<std::string> read(bool, bool& unreadable) override
    {
        // A character the record's code page cannot hold is refused, never stored as "?".
        const std::string foreign = CharactersOutsideCodePage(Text(m_edit));
        if (!foreign.empty()) {
            unreadable = true;
            return CodePageMessage(foreign);
        }
        m_pending = CutToFieldBytes(ControlCharactersToBlanks(Text(m_edit)), m_max);
        return std::nullopt;
    }
    void commit() override { m_value = m_pending; }

private:
    QLineEdit* m_edit;
    std::string& m_value;
    std::size_t m_max;
    std::string m_pending;
};

// Reads a number field by the one rule. The value is set when the text is a
// number the record holds (and, with `validate`, lies in [low, high]); the
// failure is set when it is not. A value outside the limits without
// `validate` is taken; one beyond the record keeps the old value. A message of
// a page's own replaces the range, except the bare "Please enter a number.",
// which says less than the range does.
std::pair<std::optional<double>, std::string> ReadNumber(const std::string& text, NumberWidth width, double low,
                                                         double high, bool validate, const std::string& message)
{
    // The text is read twice: once with infinite limits, where only the width of the record
    // counts, and once with the caller's limits. This separates "not a number" from "out of
    // range". With limits 1 to 10, the text 25 passes the first reading and fails the second: with
    // validate the result is 25 plus a message, without it just 25.
    const NumberEntry readable = ReadNumberEntry(text, NumberField{{}, -HUGE_VAL, HUGE_VAL, width});
    const NumberEntry limited = ReadNumberEntry(text, NumberField{{}, low, high, width});
    const bool generic = message.empty() || message == RealFieldMessage() || message == IntegerFieldMessage();
    if (!readable)
        return {std::nullopt, generic || !validate ? (validate ? limited.refusal : readable.refusal) : message};
    if (validate && !limited)
        return {readable.value, generic ? limited.refusal : message};
    return {readable.value, {}};
}

class IntegerBinding : public Bindings::Binding {
public:
    IntegerBinding(QLineEdit* e, std::int32_t& v, std::int32_t low, std::int32_t high, std::string message)
        : m_edit(e), m_value(v), m_low(low), m_high(high), m_message(std::move(message))
    {
    }
    QWidget* control() const override { return m_edit; }
    void toView() override { m_edit->setText(QString::number(m_value)); }
    std::optional<std::string> read(bool validate, bool& unreadable) override
    {
        const auto [ok, failure] = ReadNumber(Text(m_edit), NumberWidth::Int32, m_low, m_high, validate, m_message);
        m_ok = ok.has_value();
        // A number outside the limits comes back with both a value and a message, and it does not
        // count as unreadable.
        unreadable = !ok && !failure.empty();
        // The cast relies on the Int32 width having turned away larger numbers; converting a
        // double that does not fit is undefined.
        if (ok)
            m_pending = static_cast<std::int32_t>(*ok);
        return failure.empty() ? std::nullopt : std::optional<std::string>(failure);
    }
    void commit() override
    {
        // After a failed read m_pending still holds an earlier number, or 0 at the start. The flag
        // keeps that from overwriting the variable when toModel runs without checks.
        if (m_ok)
            m_value = m_pending;
    }

private:
    QLineEdit* m_edit;
    std::int32_t& m_value;
    std::int32_t m_low, m_high;
    std::string m_message;
    std::int32_t m_pending = 0;
    bool m_ok = false;
};

// One template serves float and double. The size of T picks the width, so a number too large for a
// float is refused when read instead of overflowing in the cast.
template <typename T>
class RealBinding : public Bindings::Binding {
public:
    RealBinding(QLineEdit* e, T& v, double low, double high, int decimals, std::string message)
        : m_edit(e), m_value(v), m_low(low), m_high(high), m_decimals(decimals), m_message(std::move(message))
    {
    }
    QWidget* control() const override { return m_edit; }
    void toView() override
    {
        // The formatted text is what read sees later. A toModel after a toView therefore stores
        // the number as displayed, even if the user touched nothing.
        m_edit->setText(QString::fromStdString(FormatFieldReal(m_value, m_decimals, sizeof(T) == sizeof(float))));
    }
    std::optional<std::string> read(bool validate, bool& unreadable) override
    {
        const NumberWidth width = sizeof(T) == sizeof(float) ? NumberWidth::Single : NumberWidth::Double;
        const auto [ok, failure] = ReadNumber(Text(m_edit), width, m_low, m_high, validate, m_message);
        m_ok = ok.has_value();
        unreadable = !ok && !failure.empty();
        if (ok)
            m_pending = static_cast<T>(*ok);
        return failure.empty() ? std::nullopt : std::optional<std::string>(failure);
    }
    void commit() override
    {
        if (m_ok)
            m_value = m_pending;
    }

private:
    QLineEdit* m_edit;
    T& m_value;
    double m_low, m_high;
    int m_decimals;
    std::string m_message;
    T m_pending{};
    bool m_ok = false;
};

class CheckBinding : public Bindings::Binding {
public:
    CheckBinding(QCheckBox* b, std::int32_t& v) : m_box(b), m_value(v) {}
    QWidget* control() const override { return m_box; }
    // Any value other than 0 shows as ticked but is read back as 1: a variable holding 5 becomes 1
    // after toModel.
    void toView() override { m_box->setChecked(m_value != 0); }
    std::optional<std::string> read(bool, bool&) override
    {
        m_pending = m_box->isChecked() ? 1 : 0;
        return std::nullopt;
    }
    void commit() override { m_value = m_pending; }

private:
    QCheckBox* m_box;
    std::int32_t& m_value;
    std::int32_t m_pending = 0;
};

class RadioBinding : public Bindings::Binding {
public:
    RadioBinding(QButtonGroup* g, std::int32_t& v) : m_group(g), m_value(v) {}
    QWidget* control() const override
    {
        const auto buttons = m_group->buttons();
        // A group is no widget itself, so its first button stands for it. An empty group gives
        // null, which toModel allows for.
        return buttons.isEmpty() ? nullptr : buttons.front();
    }
    void toView() override
    {
        if (QAbstractButton* b = m_group->button(m_value)) {
            b->setChecked(true);
            return;
        }
        // None: the group lets go of its checked button for a moment.
        const bool exclusive = m_group->exclusive();
        // An exclusive group does not let its checked button be unchecked, so a value without a
        // matching button could not clear the choice otherwise. The former setting is put back
        // afterwards.
        m_group->setExclusive(false);
        for (QAbstractButton* b : m_group->buttons())
            b->setChecked(false);
        m_group->setExclusive(exclusive);
    }
    std::optional<std::string> read(bool, bool&) override
    {
        // checkedId gives -1 when no button is checked, and -1 is then stored without a complaint,
        // with or without validate.
        m_pending = m_group->checkedId();
        return std::nullopt;
    }
    void commit() override { m_value = m_pending; }

private:
    QButtonGroup* m_group;
    std::int32_t& m_value;
    std::int32_t m_pending = -1;
};

class ComboBinding : public Bindings::Binding {
public:
    ComboBinding(QComboBox* b, std::int32_t& v, bool byData, std::string message)
        : m_box(b), m_value(v), m_byData(byData), m_message(std::move(message))
    {
    }
    QWidget* control() const override { return m_box; }
    // findData gives -1 for a value that no item carries, which leaves the box without a
    // selection.
    void toView() override { m_box->setCurrentIndex(m_byData ? m_box->findData(m_value) : m_value); }
    std::optional<std::string> read(bool validate, bool&) override
    {
        const int index = m_box->currentIndex();
        if (!m_byData)
            m_pending = index;
        else
            m_pending = index < 0 ? -1 : m_box->itemData(index).toInt();
        // An empty selection is refused only if the caller supplied a message. With an empty one,
        // -1 is committed even when validate is set.
        if (validate && index < 0 && !m_message.empty())
            return m_message;
        return std::nullopt;
    }
    void commit() override { m_value = m_pending; }

private:
    QComboBox* m_box;
    std::int32_t& m_value;
    bool m_byData;
    std::string m_message;
    std::int32_t m_pending = -1;
};

class LabelBinding : public Bindings::Binding {
public:
    // The text is copied, unlike the references the other bindings hold: changing the caller's
    // string later does not change what toView writes.
    LabelBinding(QLabel* l, std::string v) : m_label(l), m_value(std::move(v)) {}
    QWidget* control() const override { return m_label; }
    void toView() override { m_label->setText(QString::fromStdString(m_value)); }
    std::optional<std::string> read(bool, bool&) override { return std::nullopt; }
    void commit() override {}

private:
    QLabel* m_label;
    std::string m_value;
};

}  // namespace

Bindings::Bindings() = default;
// Defined here because destroying the owned bindings needs the complete Binding type, which this
// file defines.
Bindings::~Bindings() = default;

Bindings& Bindings::text(QLineEdit* edit, std::string& value, std::size_t maxBytes)
{
    m_bindings.push_back(std::make_unique<TextBinding>(edit, value, maxBytes));
    return *this;
}

Bindings& Bindings::integer(QLineEdit* edit, std::int32_t& value, std::int32_t low, std::int32_t high,
                            const std::string& message)
{
    m_bindings.push_back(std::make_unique<IntegerBinding>(edit, value, low, high, message));
    return *this;
}

Bindings& Bindings::real(QLineEdit* edit, double& value, double low, double high, int decimals,
                         const std::string& message)
{
    // The variable's own type selects the overload, and with it the width: this one reads as
    // Double, the next one as Single.
    m_bindings.push_back(std::make_unique<RealBinding<double>>(edit, value, low, high, decimals, message));
    return *this;
}

Bindings& Bindings::real(QLineEdit* edit, float& value, double low, double high, int decimals,
                         const std::string& message)
{
    m_bindings.push_back(std::make_unique<RealBinding<float>>(edit, value, low, high, decimals, message));
    return *this;
}

Bindings& Bindings::check(QCheckBox* box, std::int32_t& value)
{
    m_bindings.push_back(std::make_unique<CheckBinding>(box, value));
    return *this;
}

Bindings& Bindings::radio(QButtonGroup* group, std::int32_t& value)
{
    m_bindings.push_back(std::make_unique<RadioBinding>(group, value));
    return *this;
}

Bindings& Bindings::comboData(QComboBox* box, std::int32_t& value, const std::string& message)
{
    m_bindings.push_back(std::make_unique<ComboBinding>(box, value, true, message));
    return *this;
}

Bindings& Bindings::label(QLabel* label, const std::string& value)
{
    m_bindings.push_back(std::make_unique<LabelBinding>(label, value));
    return *this;
}

Bindings& Bindings::named(const std::string& fieldName)
{
    // Applies to the binding added last, so it has to follow directly after the call that adds the
    // field. Before the first binding it does nothing.
    if (!m_bindings.empty())
        m_bindings.back()->name = fieldName;
    return *this;
}

void Bindings::toView()
{
    for (auto& b : m_bindings)
        b->toView();
}

bool Bindings::toModel(bool validate)
{
    // Cleared first, so that a failure of an earlier run does not linger after a successful one.
    m_failed = nullptr;
    for (auto& b : m_bindings) {
        bool unreadable = false;
        const std::optional<std::string> failure = b->read(validate, unreadable);
        // Without checks an unreadable entry keeps its old value; the rest is taken.
        if (!failure || (!validate && unreadable))
            continue;
        if (!validate)
            continue;
        // With validate the first failure in the order of adding ends the run: its control gets
        // the focus, an edit also has its text selected for retyping, and one message is shown.
        // Later controls are not read.
        m_failed = b->control();
        std::string name = b->name;
        if (m_failed) {
            // A name set through named() wins; otherwise one is looked up from the control.
            if (name.empty())
                name = FieldNameOf(m_failed);
            m_failed->setFocus();
            if (auto* edit = qobject_cast<QLineEdit*>(m_failed))
                edit->selectAll();
        }
        Zel::ShowMessage(NamedFieldMessage(name, *failure), "Tamsora", Zel::MB_OK | Zel::MB_ICONWARNING);
        return false;
    }
    // Reached only when the read pass was not stopped. With checks on, a bad last field thus
    // leaves the variables of all the fields before it unchanged too.
    for (auto& b : m_bindings)
        b->commit();
    return true;
}

}  // namespace Zel::Controls
