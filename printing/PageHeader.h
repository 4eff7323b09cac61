// The printed page's header and footer line, shared by the list and the chart printouts: the
// document title at the left, the date and time centred and "Page n of m" at the right of the
// first line; the program's name and version centred on the last.
#pragma once

#include <QRect>
#include <QString>

class QPainter;

namespace tickora {

// line: the rectangle of the header's line on the page, in the painter's coordinates.
void DrawPageHeader(QPainter& painter, const QRect& line, const QString& title, const QString& date,
                    const QString& pageText);
void DrawPageFooter(QPainter& painter, const QRect& line, const QString& footer);

}  // namespace tickora
