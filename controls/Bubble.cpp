/*
 * Sizes, places and paints a frameless tooltip window around lines of plain text. The font and its
 * line height sit in one static value that the first call needing them fills. Show hides the
 * window, lets SetText split the text and resize the widget, then uses that new size to keep the
 * position on the screen. paintEvent relies on the same line height and border multiples that
 * SetText measured with, so the two must change together.
 */
#include "controls/Bubble.h"

#include <QApplication>
#include <QFontMetrics>
#include <QPainter>
#include <QScreen>

#include <algorithm>
#include <cmath>
#include <optional>

namespace tickora {

namespace {

struct SharedBubbleFont {
    QFont font;
    int nLineHeight = 0;
};

// The optional stays empty until MakeSharedFont has run, which is how the callers tell whether the
// font exists.
std::optional<SharedBubbleFont>& Shared()
{
    static std::optional<SharedBubbleFont> shared;
    return shared;
}

}  // namespace

CBubble::CBubble(QWidget* owner)
    : QWidget(owner, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus)
{
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFocusPolicy(Qt::NoFocus);
    hide();
}

void CBubble::MakeSharedFont(int nPointSize)
{
    QFont font = QApplication::font("QTipLabel");
    // A negative size becomes pixels through the screen's vertical DPI: -8 at 96 dpi gives 8 * 96
    // / 72 = 10.67, rounded to 11. Zero keeps the size of the default tooltip font.
    if (nPointSize < 0) {
        const QScreen* screen = QGuiApplication::primaryScreen();
        const double dpi = screen ? screen->logicalDotsPerInchY() : 96.0;
        font.setPixelSize(std::max(1, static_cast<int>(std::lround(-nPointSize * dpi / 72.0))));
    } else if (nPointSize > 0) {
        font.setPointSize(nPointSize);
    }
    const QFontMetrics fm(font);
    Shared() = SharedBubbleFont{font, fm.height() + fm.leading()};
}

bool CBubble::Create()
{
    if (!Shared())
        MakeSharedFont(m_nPointSize);
    setFont(Shared()->font);
    m_bCreated = true;
    SetText(QString());
    return true;
}

// Hides the widget and clears the flag; the object itself lives on, so Create can be called again.
void CBubble::DestroyWindow()
{
    m_bCreated = false;
    hide();
}

const QFont& CBubble::GetSharedFont()
{
    if (!Shared())
        MakeSharedFont(-8);
    return Shared()->font;
}

int CBubble::GetLineHeight()
{
    GetSharedFont();
    return Shared()->nLineHeight;
}

int CBubble::GetMinHeight()
{
    return GetLineHeight() + 6 * kBorder;
}

void CBubble::SetText(const QString& text)
{
    m_lines = text.split(QLatin1Char('\n'));
    const QFontMetrics fm(GetSharedFont());
    int nWidest = 0;
    for (const QString& line : m_lines)
        nWidest = std::max(nWidest, fm.horizontalAdvance(line));
    resize(nWidest + 6 * kBorder, GetLineHeight() * static_cast<int>(m_lines.size()) + 6 * kBorder);
    update();
}

void CBubble::Show(int x, int y, const QString& text)
{
    hide();
    SetText(text);
    const int w = width();
    const int h = height();
    // With x = -300 and a bubble 80 wide, the left edge becomes 300 - 40 = 260.
    if (x < 0)
        x = -x - w / 2;
    const QScreen* screen = QGuiApplication::screenAt(QPoint(x, std::max(y, 0)));
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    const QRect desk = screen ? screen->geometry() : QRect(0, 0, 1024, 768);
    // Kept on the screen, one pixel clear of its right and bottom edges.
    if (y < desk.top())
        y = desk.top();
    if (y + h > desk.bottom())
        y = desk.bottom() - h;
    if (x + w > desk.right())
        x = desk.right() - w;
    // Tested after the right edge, so a bubble wider than the screen keeps the start of its text
    // visible.
    if (x < desk.left())
        x = desk.left();
    move(x, y);
    show();
    raise();
}

void CBubble::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QPalette& pal = palette();
    painter.fillRect(rect(), pal.color(QPalette::ToolTipBase));
    painter.setPen(pal.color(QPalette::ToolTipText));
    // A one-pixel pen draws one pixel beyond the rectangle's width and height, so without the
    // adjustment the right and bottom edges would be cut off.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
    painter.setFont(GetSharedFont());
    const int nLine = GetLineHeight();
    const int nMargin = 2 * kBorder;
    for (int i = 0; i < m_lines.size(); ++i) {
        const int y = i * nLine + 3 * kBorder;
        QRect band(nMargin, y, width() - 2 * nMargin, nLine);
        int flags = Qt::TextSingleLine | Qt::AlignVCenter;
        if (m_nAlignment == AlignRight)
            flags |= Qt::AlignRight;
        else if (m_nAlignment == AlignLeft)
            flags |= Qt::AlignLeft;
        else
            flags |= Qt::AlignHCenter;
        // Plain text: drawText never reads markup.
        painter.drawText(band, flags, m_lines[i]);
    }
}

}  // namespace tickora
