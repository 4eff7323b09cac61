// Prints a list page by page: the layout is taken once when the job begins (column widths
// measured over the title and every cell in the printer's font), then each page is drawn on
// its own, in any order a preview asks for: a header with the document's title, the date and
// "Page %d of %d", the column titles over a rule, the page's rows, and a footer with the
// program's name and version.
#pragma once

#include "model/ListPrintLayout.h"
#include "printing/PrintableList.h"

#include <QFont>
#include <QFontMetricsF>
#include <QString>
#include <QStringList>

#include <vector>

class QPainter;
class QPaintDevice;

namespace tickora {

struct CListPrintHeader {
    QString strTitle;   // the document's title
    QString strDate;    // the current date and time, already formatted
    QString strFooter;  // program name and version
};

class CListPrinter {
public:
    // Begins a job on the painter's device: the margin is a twentieth of an inch, the page the
    // device's printable area. The list must not change while the job runs; rows added later
    // print only as far as the page count taken here allows.
    void Begin(QPainter& painter, const IPrintableList& list, const CListPrintHeader& header);
    // Prints page nPage (1-based) of the job.
    void PrintPage(QPainter& painter, int nPage) const;
    void End();

    bool IsActive() const { return m_pList != nullptr; }
    int PageCount() const { return m_layout.PageCount(); }
    const CListPrintLayout& Layout() const { return m_layout; }
    // "Page %d of %d" for a page of the job.
    QString PageText(int nPage) const;

    // Text widths in a font on a device, fast enough for every cell of a large list: Latin-1
    // characters are measured once each, their advances summed (an upper bound of the shaped
    // width, so a column is never too narrow).
    class CTextMeasure {
    public:
        CTextMeasure(const QFont& font, QPaintDevice* device);
        int Width(const QString& text);

    private:
        QFontMetricsF m_fm;
        std::vector<double> m_advance;  // -1: not measured yet
    };

private:
    const IPrintableList* m_pList = nullptr;
    CListPrintHeader m_header;
    CListPrintLayout m_layout;
    QStringList m_titles;
    std::vector<int> m_aligns;
    QFont m_font;
};

}  // namespace tickora
