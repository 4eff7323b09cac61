// The printed chart page's header (document title, date and time, page number) and footer
// (program, version and authors), one line each at the top and the bottom of the page.
#pragma once

#include <QRect>

#include <string>

class QPainter;

namespace tickora {

struct CGraphPageText {
    std::string strTitle;   // the document's title
    std::string strTime;    // the frame's current time, "%a %b %d, %Y   %H:%M"
    std::string strFooter;  // MakeGraphFooter
};

// "<title> v<version> stock quote tracker by the Tickora authors".
std::string MakeGraphFooter(const std::string& appTitle, const std::string& version);

// The title at the left, the time centred and "Page n of m" at the right of the top line.
void PrintGraphHeader(QPainter& painter, const QRect& page, const CGraphPageText& text, int nPage,
                      int nPages);
// The footer centred on the last line of the page.
void PrintGraphFooter(QPainter& painter, const QRect& page, const CGraphPageText& text);

}  // namespace tickora
