/*
 * Draws the header's three texts into one shared rectangle, told apart by horizontal alignment
 * alone, and centres the footer in its own.
 */
#include "printing/PageHeader.h"

#include <QPainter>

namespace tickora {

void DrawPageHeader(QPainter& painter, const QRect& line, const QString& title, const QString& date,
                    const QString& pageText)
{
    // TextSingleLine turns a line break in the title into a space, so the title keeps to one line.
    painter.drawText(line, int(Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine), title);
    painter.drawText(line, int(Qt::AlignHCenter | Qt::AlignTop), date);
    painter.drawText(line, int(Qt::AlignRight | Qt::AlignTop), pageText);
}

void DrawPageFooter(QPainter& painter, const QRect& line, const QString& footer)
{
    painter.drawText(line, int(Qt::AlignHCenter | Qt::AlignTop), footer);
}

}  // namespace tickora
