/*
 * Formats and places the one-line header and footer of a printed chart page. Both print functions
 * measure the page font on the painter's own device, so the lines get the right height at printer
 * resolution, and hand the text to the shared page header and footer drawing. The painter comes
 * back with the font and pen it had.
 */
#include "charts/GraphPrint.h"

#include "model/Strings.h"
#include "platform/Codec.h"
#include "printing/PageHeader.h"

#include <QFontMetrics>
#include <QPainter>

namespace tickora {

namespace {
// Both numbers are filled in as text: page 2 of 5 gives "Page 2 of 5".
constexpr const char* kPageOf = "Page %d of %d";
constexpr const char* kProduct = "stock quote tracker";
constexpr const char* kAuthors = "the Tickora authors";

QFont PageFont()
{
    QFont f;
    f.setPointSizeF(9);
    return f;
}
}  // namespace

std::string MakeGraphFooter(const std::string& appTitle, const std::string& version)
{
    // Neither argument is checked; an empty version leaves a bare "v" in the line.
    return appTitle + " v" + version + " " + kProduct + " by " + kAuthors;
}

void PrintGraphHeader(QPainter& painter, const QRect& page, const CGraphPageText& text, int nPage,
                      int nPages)
{
    painter.save();
    painter.setFont(PageFont());
    painter.setPen(Qt::black);
    const QFontMetrics fm(painter.font(), painter.device());
    const QString pageText =
        FromAnsi(SubstituteArgs(kPageOf, {std::to_string(nPage), std::to_string(nPages)}));
    DrawPageHeader(painter, QRect(page.left(), page.top(), page.width(), fm.height()),
                   FromAnsi(text.strTitle), FromAnsi(text.strTime), pageText);
    painter.restore();
}

void PrintGraphFooter(QPainter& painter, const QRect& page, const CGraphPageText& text)
{
    painter.save();
    painter.setFont(PageFont());
    painter.setPen(Qt::black);
    const QFontMetrics fm(painter.font(), painter.device());
    const int lineHeight = fm.height() + fm.leading();
    // QRect::bottom() is the last row inside the rectangle, hence the + 1: a page from 0 with
    // height 1000 has bottom 999, and a line of 20 starts at 980 and ends on row 999.
    DrawPageFooter(painter,
                   QRect(page.left(), page.bottom() + 1 - lineHeight, page.width(), lineHeight),
                   FromAnsi(text.strFooter));
    painter.restore();
}

}  // namespace tickora
