#pragma once
// Self-painted labels (gradient, emboss, rotated and blinking text, link and
// mail-link clicks) and the hyperlink static. Clicks open their targets through
// the desktop, for http, https, mailto and file addresses only
// (controls/core/LabelRules.h); colours are 0x00BBGGRR as stored in records.
#include <QLabel>
#include <QTimer>

#include <functional>
#include <optional>
#include <string>

#include "controls/core/LabelRules.h"

// Opens a checked target; false when refused or the desktop could not start.
// The opener is Zel::OpenWithDesktop unless tests install their own (nullptr restores it).
using LinkOpener = std::function<bool(const std::string&)>;
void SetLinkOpener(LinkOpener opener);
bool OpenLinkTarget(const std::string& target);

class Label : public QLabel {
    Q_OBJECT
public:
    explicit Label(QWidget* parent = nullptr);

    Label& SetBackgroundColours(std::uint32_t colour, std::uint32_t endColour = 0, bool gradient = false);
    Label& SetForegroundColour(std::uint32_t colour);
    Label& SetLabelText(const QString& text);
    Label& SetBold(bool on);
    Label& SetFaceName(const std::string& face);
    Label& SetUnderline(bool on);
    Label& SetStrikeOut(bool on);
    Label& SetItalic(bool on);
    Label& SetPointSize(int points);
    Label& SetSunkenEdge(bool on);
    Label& SetThinBorder(bool on);
    Label& SetTransparentMode(bool on);
    Label& BlinkText(bool on);
    Label& BlinkBackground(bool on);
    Label& SetHyperlink(bool on, bool notify = false);
    Label& SetMailtoLink(bool on, bool notify = false);
    Label& SetHoverCursor(std::optional<Qt::CursorShape> cursor);
    Label& SetEmbossed(bool on, bool down = false);
    Label& SetTextAngle(int degrees, bool rotate);
    Label& SetEmbossColour(std::uint32_t colour);
    Label& SetLinkTarget(const std::string& target);

    bool blinkPhase() const { return m_blinkPhase; }
    bool hasBackgroundBrush() const { return m_brush.has_value(); }
    // The colour the text is painted in now.
    std::uint32_t currentTextColour() const;

signals:
    // A click with the notify flag: nothing is opened.
    void clicked();

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* event) override;
    void onBlinkTick();
    virtual int textMargin() const { return 0; }

private:
    std::uint32_t m_text, m_emboss = 0xFFFFFF;
    std::optional<std::uint32_t> m_brush;
    std::uint32_t m_background = 0, m_gradientEnd = 0;
    bool m_gradient = false, m_transparent = false, m_embossed = false, m_embossDown = false;
    bool m_rotated = false, m_notify = false, m_blinkPhase = false;
    int m_blinkKind = 0, m_angle = 0;
    Zel::Controls::LabelLink m_link = Zel::Controls::LabelLink::None;
    std::string m_target;
    QTimer m_timer;
};

// A label with a 4-pixel text margin and two ready-made looks.
class ZLabel : public Label {
    Q_OBJECT
public:
    using Label::Label;
    void UseCaptionColours(bool withWindowBackground);
    void UseHeaderStyle();

protected:
    int textMargin() const override { return 4; }
};

// Blue underlined text that opens its target when the text itself is clicked.
class HyperlinkStatic : public QLabel {
    Q_OBJECT
public:
    explicit HyperlinkStatic(QWidget* parent = nullptr);
    void SetLinkTarget(const std::string& target) { m_target = target; }
    void SetLinkText(const QString& text);
    // The text's rectangle from the top-left corner, where clicks open the target.
    QRect textRect() const;

protected:
    void paintEvent(QPaintEvent*) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    std::string m_target;
};
