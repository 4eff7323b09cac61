#include "charts/GraphPrint.h"

#include "model/Strings.h"
#include "platform/Codec.h"

#include <QFontMetrics>
#include <QPainter>

namespace tickora {

namespace {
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
    return appTitle + " v" + version + " " + kProduct + " by " + kAuthors;
}

void PrintGraphHeader(QPainter& painter, const QRect& page, const CGraphPageText& text,
                      int nPage, int nPages)
{
    painter.save();
    painter.setFont(PageFont());
    painter.setPen(Qt::black);
    const QFontMetrics fm(painter.font(), painter.device());
    const int y = page.top() + fm.ascent();
    const QString title = FromAnsi(text.strTitle);
    const QString time = FromAnsi(text.strTime);
    const QString pageText = FromAnsi(SubstituteArgs(
        kPageOf, {std::to_string(nPage), std::to_string(nPages)}));
    painter.drawText(page.left(), y, title);
    painter.drawText(page.left() + (page.width() - fm.horizontalAdvance(time)) / 2, y, time);
    painter.drawText(page.right() - fm.horizontalAdvance(pageText), y, pageText);
    painter.restore();
}

void PrintGraphFooter(QPainter& painter, const QRect& page, const CGraphPageText& text)
{
    painter.save();
    painter.setFont(PageFont());
    painter.setPen(Qt::black);
    const QFontMetrics fm(painter.font(), painter.device());
    const QString footer = FromAnsi(text.strFooter);
    const int lineHeight = fm.height() + fm.leading();
    painter.drawText(page.left() + (page.width() - fm.horizontalAdvance(footer)) / 2,
                     page.bottom() - lineHeight + fm.ascent(), footer);
    painter.restore();
}

}  // namespace tickora
