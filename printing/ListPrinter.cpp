/*
 * Draws a list as a table over numbered pages. Begin measures every title and cell, computes the
 * layout and keeps the titles, alignments, font and header; PrintPage then draws a single page
 * from that state, asking the list again for its cell texts. Because Begin stores only a pointer
 * to the list, the list must outlive the job, and End lets go of it. Pages can be drawn in any
 * order between the two calls.
 */
#include "printing/ListPrinter.h"

#include "printing/PageHeader.h"

#include <QFontMetrics>
#include <QPaintDevice>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace tickora {

namespace {

// Size of the width table, covering character codes 0 to 255.
constexpr int kLatin1 = 256;

}  // namespace

// An advance of -1 marks a character not measured yet, since a real one is not negative.
CListPrinter::CTextMeasure::CTextMeasure(const QFont& font, QPaintDevice* device)
    : m_fm(font, device), m_advance(kLatin1, -1.0)
{}

// Adds up the characters' advances and measures each character only once, which matters because
// Begin calls this for every cell. Rounding up happens once at the end, so advances of 10.2 and
// 5.1 give 16 and not 17.
int CListPrinter::CTextMeasure::Width(const QString& text)
{
    double w = 0;
    for (QChar ch : text) {
        const char16_t u = ch.unicode();
        // A character beyond the table drops the sum so far and has the whole text measured in one
        // go.
        if (u >= kLatin1)
            return static_cast<int>(std::ceil(m_fm.horizontalAdvance(text)));
        // A reference, so the measured advance is stored in the table for later texts.
        double& a = m_advance[u];
        if (a < 0)
            a = m_fm.horizontalAdvance(ch);
        w += a;
    }
    return static_cast<int>(std::ceil(w));
}

void CListPrinter::Begin(QPainter& painter, const IPrintableList& list,
                         const CListPrintHeader& header)
{
    m_pList = &list;
    m_header = header;
    m_font = painter.font();
    QPaintDevice* device = painter.device();

    const int columns = list.PrintColumnCount();
    const int rows = list.PrintRowCount();
    m_titles.clear();
    m_aligns.clear();
    // A negative column count would turn into a huge size when cast, so it is raised to 0 first.
    std::vector<int> widths(static_cast<size_t>(std::max(columns, 0)), 0);
    CTextMeasure measure(m_font, device);
    for (int c = 0; c < columns; ++c) {
        m_titles.push_back(list.PrintColumnTitle(c));
        m_aligns.push_back(list.PrintColumnAlign(c));
        // Each width starts from the title, so a column is wide enough for its heading even when
        // the list has no rows.
        widths[c] = measure.Width(m_titles.back());
    }
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c)
            widths[c] = std::max(widths[c], measure.Width(list.PrintCellText(r, c)));
    }

    const QFontMetrics fm(m_font, device);
    CListPrintMetrics metrics;
    metrics.nPageWidth = device->width();
    metrics.nPageHeight = device->height();
    metrics.nLineHeight = fm.height() + fm.leading();
    // A twentieth of an inch in device units: 30 at 600 dpi.
    metrics.nMargin = device->logicalDpiX() / 20;
    m_layout = CListPrintLayout::Compute(widths, rows, metrics);
}

QString CListPrinter::PageText(int nPage) const
{
    return QStringLiteral("Page %1 of %2").arg(nPage).arg(m_layout.PageCount());
}

void CListPrinter::PrintPage(QPainter& painter, int nPage) const
{
    // Before Begin and after End there is no list, and nothing is drawn.
    if (!m_pList)
        return;
    painter.save();
    painter.setFont(m_font);
    const CListPrintMetrics& m = m_layout.Metrics();
    const int lh = m.nLineHeight;
    // The first part of the page's position selects which group of columns this page shows.
    const int across = m_layout.PagePosition(nPage).first;
    const QFontMetrics fm(m_font, painter.device());
    const int flags = int(Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine);

    // Header: title left, date centred, page number right, all on the first line.
    auto line = [&](int y) { return QRect(0, y, m.nPageWidth, lh); };
    DrawPageHeader(painter, line(m_layout.HeaderY()), m_header.strTitle, m_header.strDate,
                   PageText(nPage));

    const std::vector<int> cols = m_layout.ColumnsOnPage(across);
    // A text is drawn inside its column's text area only: a cell never runs into the next
    // column, and a column cut by the page's edge stops there.
    auto cell = [&](int col, int y, const QString& text) {
        const CListPrintLayout::Column& c = m_layout.GetColumn(col);
        if (c.nClipWidth <= 0 || text.isEmpty())
            return;
        const int textWidth = fm.horizontalAdvance(text);
        // A negative offset would start a text left of its column; held at 0, the text keeps its
        // beginning and loses its end to the clip.
        const int offset =
            std::max(CListPrintLayout::AlignOffset(m_aligns[col], c.nWidth, textWidth), 0);
        const QRect box(c.nTextLeft + offset, y, c.nWidth + m.nMargin, lh);
        // With an offset of 40 and a text 50 wide, the text ends at 90: it is drawn as it is when
        // the clip width is 100, and clipped when that is 80.
        if (offset + textWidth <= c.nClipWidth) {
            painter.drawText(box, flags, text);
            return;
        }
        // Only a text that would reach past its column or the page's edge is clipped.
        painter.save();
        painter.setClipRect(QRect(c.nTextLeft, y, c.nClipWidth, lh));
        painter.drawText(box, flags, text);
        // Takes the clip away again, so the next cells and the rule are not cut by it.
        painter.restore();
    };
    for (int col : cols)
        cell(col, m_layout.TitlesY(), m_titles[col]);
    painter.drawLine(0, m_layout.RuleY(), m_layout.RuleRight(across), m_layout.RuleY());

    // The range excludes its last row: 40 and 80 stand for rows 40 to 79.
    const auto [first, last] = m_layout.RowsOnPage(nPage);
    const int rowCount = m_pList->PrintRowCount();
    // The row count is asked for again, so rows that have left the list since Begin are not
    // requested.
    for (int r = first; r < last && r < rowCount; ++r) {
        // RowY counts from the top of the page, so with first at 40, row 42 is drawn as row 2.
        const int y = m_layout.RowY(r - first);
        for (int col : cols)
            cell(col, y, m_pList->PrintCellText(r, col));
    }

    DrawPageFooter(painter, line(m_layout.FooterY()), m_header.strFooter);
    painter.restore();
}

void CListPrinter::End()
{
    // Clearing the pointer makes a later PrintPage return at once instead of using a list that may
    // be gone or titles that have been cleared.
    m_pList = nullptr;
    m_titles.clear();
    m_aligns.clear();
}

}  // namespace tickora
