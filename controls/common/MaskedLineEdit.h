#pragma once
// The masked edit: a QLineEdit typed in overwrite mode over a mask, shown black
// on red while its text is not a valid value. The rules are MaskedEditEngine's;
// this class hands it the keys and shows its text. The cell variant is the
// grid's in-place editor: it keeps every key to itself (nothing reaches the
// grid behind it) and swallows Alt combinations.
#include "controls/core/MaskedEdit.h"

#include <QLineEdit>

class MaskedLineEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit MaskedLineEdit(QWidget* parent = nullptr,
                            MaskedEditEngine::Variant variant = MaskedEditEngine::Variant::Edit);

    MaskedEditEngine& engine() { return m_engine; }
    const MaskedEditEngine& engine() const { return m_engine; }

    void SetMask(const QString& mask, bool precision);
    void SetMaskWithFormat(const QString& mask, int coordinateFormat, bool precision);
    void SetInt(int32_t value);
    void SetFloat(float value);
    void SetDouble(double value);
    void SetCoordinate(const DmsRecord& record);
    void SetDate(int32_t year, int32_t month, int32_t day);
    void SetTime(int32_t hours, int32_t minutes);
    void SetMaskedText(const QString& text);
    // The engine with the edit's present text (what the readers read).
    const MaskedEditEngine& current();
    bool isInvalid() const { return m_engine.invalid(); }

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void ShowEngine();
    void ShowEngine(int selectionStart, int selectionEnd);
    void MaskedKey(QKeyEvent* event);
    void PasteValue();

    MaskedEditEngine m_engine;
    bool m_warning = false;
};

// A latitude or longitude edit named `name` with the mask of geographic format 0 (three decimals of
// seconds, five with `precision`).
MaskedLineEdit* NewCoordinateEdit(QWidget* parent, const QString& name, bool latitude, bool precision);

// Data exchange of masked edits. Loading shows the value. Saving reads the text
// strictly: a text that is not a value of the kind leaves the variable as it
// was, puts the focus on the edit, warns "Invalid value %s. Please check"
// through the prompt and returns false.
enum class Exchange { Load, Save };
bool ExchangeMaskedDouble(Exchange direction, MaskedLineEdit* edit, double& value);
bool ExchangeMaskedGeoCoordinate(Exchange direction, MaskedLineEdit* edit, DmsRecord& value);
bool ExchangeMaskedDate(Exchange direction, MaskedLineEdit* edit, MaskedDate& value);
bool ExchangeMaskedTime(Exchange direction, MaskedLineEdit* edit, MaskedTime& value);
