/*
 * Paints label widgets in its own code instead of leaving it to QLabel, and turns left clicks on
 * them into opened targets. The chainable setters of Label store colours, angle, emboss and link
 * state, and paintEvent reads that state back at the next repaint. A timer flips the blink phase
 * and asks for a repaint, so blinking goes through the same painting code. Clicks on Label and
 * HyperlinkStatic meet in OpenLinkTarget, which checks the target before handing it to one opener
 * shared by the whole process.
 */
#include "controls/common/Labels.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPalette>

#include "platform/Desktop.h"

using namespace Zel::Controls;

namespace {
// The function-local static is built on first use, so the opener can be installed or called at any
// point of start-up. It is returned by reference because SetLinkOpener assigns through it.
LinkOpener& Opener()
{
    static LinkOpener opener;
    return opener;
}

// The lowest byte is red, so 0x000000FF becomes pure red and 0x00FF0000 pure blue. Bits above the
// blue byte are dropped.
QColor FromRef(std::uint32_t c) { return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }

// The inverse of FromRef: red 255, green 128, blue 0 gives 0x000080FF. Alpha is lost, so a
// translucent colour comes back opaque.
std::uint32_t ToRef(const QColor& c)
{
    return static_cast<std::uint32_t>(c.red()) | (c.green() << 8) | (c.blue() << 16);
}
}  // namespace

void SetLinkOpener(LinkOpener opener) { Opener() = std::move(opener); }

bool OpenLinkTarget(const std::string& target)
{
    // The check yields no value for a refused target, and then nothing is opened. The opener gets
    // the string the check returned, not the caller's.
    const auto safe = SafeDesktopTarget(target);
    if (!safe)
        return false;
    // An empty std::function tests false, which is how installing nullptr brings the desktop back.
    return Opener() ? Opener()(*safe) : Zel::OpenWithDesktop(*safe);
}

// The text colour is copied from the palette once, here. A later palette change does not reach
// m_text; SetForegroundColour has to be called for that.
Label::Label(QWidget* parent) : QLabel(parent), m_text(ToRef(palette().color(QPalette::WindowText)))
{
    // The phase flips every 500 ms, so a full blink cycle takes one second. The timer does not run
    // until a blink is switched on.
    m_timer.setInterval(500);
    connect(&m_timer, &QTimer::timeout, this, &Label::onBlinkTick);
}

Label& Label::SetBackgroundColours(std::uint32_t colour, std::uint32_t endColour, bool gradient)
{
    m_background = colour;
    m_gradientEnd = endColour;
    m_gradient = gradient;
    // A gradient leaves no single brush colour, so m_brush is emptied and hasBackgroundBrush()
    // turns false. currentTextColour hands the same optional to BlinkTextColour, so it must stay
    // in step with m_gradient.
    m_brush = gradient ? std::nullopt : std::optional<std::uint32_t>(colour);
    update();
    return *this;
}

Label& Label::SetForegroundColour(std::uint32_t colour)
{
    m_text = colour;
    update();
    return *this;
}

Label& Label::SetLabelText(const QString& text)
{
    setText(text);
    return *this;
}

// Shared body of the font setters: it copies the present font, changes one attribute and sets the
// copy, so the other attributes survive and the setters can be chained in any order. It contains
// the return statement, so nothing may follow it in a setter.
#define LABEL_FONT(body)                                                                                               \
    QFont f = font();                                                                                                  \
    body;                                                                                                              \
    setFont(f);                                                                                                        \
    update();                                                                                                          \
    return *this;

Label& Label::SetBold(bool on){
    LABEL_FONT(f.setWeight(on ? QFont::Bold : QFont::Normal))} Label& Label::SetFaceName(const std::string& face){
    LABEL_FONT(f.setFamily(QString::fromStdString(CutFaceName(face))))} Label& Label::SetUnderline(bool on){
    LABEL_FONT(f.setUnderline(on))} Label& Label::SetStrikeOut(bool on){
    LABEL_FONT(f.setStrikeOut(on))} Label& Label::SetItalic(bool on){
    LABEL_FONT(f.setItalic(on))} Label& Label::SetPointSize(int points){
    // Qt accepts only point sizes above zero, so 0 and negative sizes become 1.
    LABEL_FONT(f.setPointSize(points > 0 ? points : 1))}
#undef LABEL_FONT

Label& Label::SetSunkenEdge(bool on)
{
    setFrameStyle(on ? (QFrame::StyledPanel | QFrame::Sunken) : QFrame::NoFrame);
    return *this;
}

Label& Label::SetThinBorder(bool on)
{
    setFrameStyle(on ? (QFrame::Box | QFrame::Plain) : QFrame::NoFrame);
    return *this;
}

Label& Label::SetTransparentMode(bool on)
{
    m_transparent = on;
    setAttribute(Qt::WA_TranslucentBackground, on);
    update();
    return *this;
}

// Text and background blinking share one timer, one phase and m_blinkKind, so switching one on
// replaces the other. Kind 1 is the text blink, 2 the background blink and 0 none.
Label& Label::BlinkText(bool on)
{
    m_timer.stop();
    if (on) {
        // Resetting the phase before the timer starts makes each blink begin from the same state,
        // whenever the last one was stopped.
        m_blinkPhase = false;
        m_blinkKind = 1;
        m_timer.start();
    } else {
        m_blinkKind = 0;
    }
    return *this;
}

Label& Label::BlinkBackground(bool on)
{
    m_timer.stop();
    if (on) {
        m_blinkPhase = false;
        m_blinkKind = 2;
        m_timer.start();
    }
    return *this;
}

void Label::onBlinkTick()
{
    m_blinkPhase = !m_blinkPhase;
    update();
}

// Shares m_link and m_notify with SetMailtoLink: a label has one link kind, the last call wins,
// and switching either off removes the link whichever call had set it.
Label& Label::SetHyperlink(bool on, bool notify)
{
    m_link = on ? LabelLink::Hyperlink : LabelLink::None;
    m_notify = notify;
    return *this;
}

Label& Label::SetMailtoLink(bool on, bool notify)
{
    m_link = on ? LabelLink::Mail : LabelLink::None;
    m_notify = notify;
    return *this;
}

Label& Label::SetHoverCursor(std::optional<Qt::CursorShape> cursor)
{
    if (cursor)
        setCursor(*cursor);
    else
        unsetCursor();
    return *this;
}

Label& Label::SetEmbossed(bool on, bool down)
{
    m_embossed = on;
    m_embossDown = down;
    update();
    return *this;
}

Label& Label::SetTextAngle(int degrees, bool rotate)
{
    m_angle = degrees;
    m_rotated = rotate;
    update();
    return *this;
}

Label& Label::SetEmbossColour(std::uint32_t colour)
{
    m_emboss = colour;
    update();
    return *this;
}

Label& Label::SetLinkTarget(const std::string& target)
{
    m_target = target;
    return *this;
}

std::uint32_t Label::currentTextColour() const
{
    return BlinkTextColour(m_blinkPhase, m_blinkKind == 1, m_text, m_brush);
}

void Label::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const QRect r = contentsRect();
    if (!m_transparent) {
        if (m_gradient) {
            p.setPen(Qt::NoPen);
            // Steps are half-open while QRect::right() is the last pixel inside, hence the + 1
            // here and the - 1 below. A rectangle 100 pixels wide from 0 passes 0 and 100, and a
            // step from 0 to 10 fills pixels 0 to 9.
            for (const GradientStep& s : GradientSteps(r.left(), r.right() + 1, m_background, m_gradientEnd))
                p.fillRect(QRect(QPoint(s.left, r.top()), QPoint(s.right - 1, r.bottom())),
                           QColor(s.red, s.green, s.blue));
        } else {
            // Without a gradient or a colour set, the palette's button colour fills the label.
            p.fillRect(r, m_brush ? FromRef(*m_brush) : palette().color(QPalette::Button));
        }
    }
    p.setFont(font());
    const std::string text = this->text().toStdString();
    if (m_rotated) {
        p.setPen(FromRef(currentTextColour()));
        // The origin moves to the centre before the rotation; in the other order the centre offset
        // itself would be turned about the widget's corner. The text baseline then starts at the
        // centre, and alignment, margin and emboss play no part.
        p.translate(r.center());
        // QPainter turns clockwise for positive angles, so the sign is reversed: an angle of 90
        // makes the text read upwards.
        p.rotate(-m_angle);
        p.drawText(QPoint(0, 0), this->text());
    } else {
        const Qt::Alignment a = alignment();
        // Centre is tested before right, and word wrap matters only for left-aligned text, where
        // it separates Left from LeftNoWrap.
        const LabelAlign align = (a & Qt::AlignHCenter) ? LabelAlign::Center
                                 : (a & Qt::AlignRight) ? LabelAlign::Right
                                 : wordWrap()           ? LabelAlign::Left
                                                        : LabelAlign::LeftNoWrap;
        const LabelTextFormat f = TextFormatFor(align, (a & Qt::AlignVCenter) != 0, text, textMargin() > 0);
        int flags = f.horizontal == LabelTextFormat::Center  ? Qt::AlignHCenter
                    : f.horizontal == LabelTextFormat::Right ? Qt::AlignRight
                                                             : Qt::AlignLeft;
        flags |= f.verticalCenter ? Qt::AlignVCenter : Qt::AlignTop;
        if (f.wordBreak)
            flags |= Qt::TextWordWrap;
        if (f.expandTabs)
            flags |= Qt::TextExpandTabs;
        // The margin comes off both sides: with ZLabel's 4 pixels a width of 100 leaves 92 for the
        // text.
        const QRect textRect = r.adjusted(textMargin(), 0, -textMargin(), 0);
        p.setPen(FromRef(currentTextColour()));
        p.drawText(textRect, flags, this->text());
        if (m_embossed) {
            p.setPen(FromRef(m_emboss));
            // The second pass draws the same text one pixel down and right, or up and left, in the
            // emboss colour. It comes after the normal text, so it covers it where the two
            // overlap.
            p.drawText(textRect.translated(m_embossDown ? 1 : -1, m_embossDown ? 1 : -1), flags, this->text());
        }
    }
}

void Label::mousePressEvent(QMouseEvent* event)
{
    // The target is worked out at the click, so a later change of text or target takes effect
    // without setting the link again.
    if (m_link != LabelLink::None && event->button() == Qt::LeftButton) {
        if (m_notify)
            emit clicked();
        else
            OpenLinkTarget(LabelClickTarget(m_link, m_target, text().toStdString()));
    }
    QLabel::mousePressEvent(event);
}

// The palette colours are copied as they are now, so a theme change needs another call. Without
// the window background, the background set earlier stays.
void ZLabel::UseCaptionColours(bool withWindowBackground)
{
    SetForegroundColour(ToRef(palette().color(QPalette::Active, QPalette::Highlight)));
    if (withWindowBackground)
        SetBackgroundColours(ToRef(palette().color(QPalette::Base)));
}

void ZLabel::UseHeaderStyle()
{
    SetFaceName("Tahoma");
    SetPointSize(12);
    SetForegroundColour(ToRef(palette().color(QPalette::Light)));
    SetBackgroundColours(ToRef(palette().color(QPalette::Dark)));
    SetBold(true);
}

HyperlinkStatic::HyperlinkStatic(QWidget* parent) : QLabel(parent)
{
    // Without tracking, Qt reports moves only while a button is held, and the cursor would not
    // change on plain hovering.
    setMouseTracking(true);
    QFont f = font();
    f.setUnderline(true);
    setFont(f);
}

void HyperlinkStatic::SetLinkText(const QString& text)
{
    setText(text);
    update();
}

// Painting, the hover cursor and the click test all use this rectangle, so the area that reacts is
// the area of the text. It is measured with the present font and starts at the corner whatever the
// label's alignment.
QRect HyperlinkStatic::textRect() const
{
    const QFontMetrics metrics(font());
    return QRect(0, 0, metrics.horizontalAdvance(text()), metrics.height());
}

void HyperlinkStatic::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setFont(font());
    p.setPen(QColor(0, 0, 255));
    p.drawText(textRect(), Qt::AlignLeft | Qt::AlignTop, text());
}

void HyperlinkStatic::mouseMoveEvent(QMouseEvent* event)
{
    setCursor(textRect().contains(event->position().toPoint()) ? Qt::PointingHandCursor : Qt::ArrowCursor);
    QLabel::mouseMoveEvent(event);
}

void HyperlinkStatic::mousePressEvent(QMouseEvent* event)
{
    // A click beside the text, or with no target set, opens nothing and just goes on to QLabel.
    if (event->button() == Qt::LeftButton && !m_target.empty() && textRect().contains(event->position().toPoint()))
        OpenLinkTarget(m_target);
    QLabel::mousePressEvent(event);
}
