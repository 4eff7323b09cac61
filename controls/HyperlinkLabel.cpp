/*
 * Keeps one address string and shows it as a label; a left press passes a non-empty address to the
 * openUrl callback or, when none is set, to the desktop's browser.
 */
#include "controls/HyperlinkLabel.h"

#include "model/WebAddress.h"

#include <QDesktopServices>
#include <QMouseEvent>
#include <QUrl>

namespace tickora {

CHyperlinkLabel::CHyperlinkLabel(QWidget* parent) : QLabel(parent)
{
    // Plain text stops Qt from detecting rich text, so markup characters in an address appear as
    // typed.
    setTextFormat(Qt::PlainText);
}

bool CHyperlinkLabel::SetFont(const QString& face, int points, int weight, bool italic)
{
    // A size of zero or less is refused before anything changes, so the current font stays.
    if (points <= 0)
        return false;
    QFont font(face);
    font.setPointSize(points);
    font.setWeight(static_cast<QFont::Weight>(std::clamp(weight, 100, 900)));  // the same scale
    font.setItalic(italic);
    setFont(font);
    return true;
}

void CHyperlinkLabel::SetTextColor(const QColor& color)
{
    QPalette p = palette();
    p.setColor(QPalette::WindowText, color);
    setPalette(p);
}

void CHyperlinkLabel::SetURL(const std::string& address)
{
    m_strURL = address;
    setText(QString::fromStdString(address));
    SetTextColor(QColor(0xFF, 0, 0));
    setCursor(address.empty() ? Qt::ArrowCursor : Qt::PointingHandCursor);
}

void CHyperlinkLabel::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && !m_strURL.empty()) {
        // IsWebAddress decides only on the desktop route; a callback gets the address as stored.
        if (openUrl)
            openUrl(m_strURL);
        else if (IsWebAddress(m_strURL))
            QDesktopServices::openUrl(QUrl(QString::fromStdString(m_strURL)));
    }
    QLabel::mousePressEvent(event);
}

}  // namespace tickora
