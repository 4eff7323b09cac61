/*
 * Sends a list to paper or to a preview, with PrintAll as the shared drawing path. Print and
 * Preview each take the page header once, run their dialog through Modal and hand a printer to
 * PrintAll, which lets a CListPrinter lay out and draw the pages. The dialogs work on the one
 * m_printer, so what the user sets in one is there for the next.
 */
#include "printing/ListPrintService.h"

#include "res/CommandIds.h"

#include <QBuffer>
#include <QPageSetupDialog>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>

#include <algorithm>

namespace tickora {

CListPrintService::CListPrintService(QWidget* pWindow, HeaderSource header, RunModal runModal)
    : QObject(pWindow),
      m_window(pWindow),
      m_header(std::move(header)),
      m_runModal(std::move(runModal)),
      m_printer(std::make_unique<QPrinter>(QPrinter::HighResolution))
{}

// Defined here because the header only declares QPrinter, and unique_ptr needs the complete type
// to delete it.
CListPrintService::~CListPrintService() = default;

CListPrintHeader CListPrintService::Header() const
{
    // Without a header source the pages get a default-constructed header.
    return m_header ? m_header() : CListPrintHeader{};
}

int CListPrintService::Modal(const std::function<int()>& dialog) const
{
    // Without a runner the dialog is simply executed directly.
    return m_runModal ? m_runModal(dialog) : dialog();
}

bool CListPrintService::PrintAll(QPrinter& printer, const IPrintableList& list,
                                 const CListPrintHeader& header)
{
    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    CListPrinter job;
    job.Begin(painter, list, header);
    const int count = job.PageCount();
    int first = 1;
    int last = count;
    // A from-page of 0 means no range was set, so every page is printed. Otherwise both ends are
    // held within the job: of 5 pages, a range of 2 to 9 prints 2 to 5, and an end of 0 runs to
    // the last page.
    if (printer.printRange() == QPrinter::PageRange && printer.fromPage() > 0) {
        first = std::clamp(printer.fromPage(), 1, count);
        last = std::clamp(printer.toPage() > 0 ? printer.toPage() : count, first, count);
    }
    for (int p = first; p <= last; ++p) {
        // begin has already opened the first page, so a new one is started only between pages;
        // otherwise the output would begin with a blank sheet.
        if (p > first)
            printer.newPage();
        job.PrintPage(painter, p);
    }
    job.End();
    return painter.end();
}

bool CListPrintService::Print(const IPrintableList& list)
{
    // Fetched once, so the page count and the printed pages are based on the same title, date and
    // footer.
    const CListPrintHeader header = Header();
    // The dialog offers the pages the list has at the printer's page size and resolution.
    int pages = 1;
    {
        // A trial layout on a PDF held in memory and then discarded: it copies the printer's
        // resolution and page layout to get the page count without starting a print job. If the
        // painter cannot start, pages stays 1.
        QBuffer sink;
        sink.open(QIODevice::WriteOnly);
        QPdfWriter sizing(&sink);
        sizing.setResolution(m_printer->resolution());
        sizing.setPageLayout(m_printer->pageLayout());
        QPainter probe;
        if (probe.begin(&sizing)) {
            CListPrinter job;
            job.Begin(probe, list, header);
            pages = job.PageCount();
            probe.end();
        }
    }
    QPrintDialog dialog(m_printer.get(), m_window);
    dialog.setMinMax(1, pages);
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, true);
    // Cancel ends here, before the printer is painted on.
    if (Modal([&] { return dialog.exec(); }) != QDialog::Accepted)
        return false;
    return PrintAll(*m_printer, list, header);
}

void CListPrintService::Preview(const IPrintableList& list)
{
    const CListPrintHeader header = Header();
    QPrintPreviewDialog dialog(m_printer.get(), m_window);
    dialog.setWindowTitle(QStringLiteral("Print Preview"));
    // The lambda holds list, header and the dialog's printer by reference or pointer; that works
    // because Modal returns only after the preview has closed, while these are still alive.
    connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog, [&](QPrinter* printer) {
        // The preview draws every page; the range of an earlier print does not apply.
        printer->setPrintRange(QPrinter::AllPages);
        PrintAll(*printer, list, header);
    });
    Modal([&] { return dialog.exec(); });
}

bool CListPrintService::PrintSetup()
{
    QPageSetupDialog dialog(m_printer.get(), m_window);
    return Modal([&] { return dialog.exec(); }) == QDialog::Accepted;
}

bool CListPrintService::OnCommand(unsigned id)
{
    if (id != ID_FILE_PRINT_SETUP)
        return false;
    // The result is dropped: the command is handled whether or not the user accepts the dialog.
    PrintSetup();
    return true;
}

bool CListPrintService::OnUpdateCommand(CCmdUI& ui)
{
    if (ui.id != ID_FILE_PRINT_SETUP)
        return false;
    ui.Enable(true);
    return true;
}

}  // namespace tickora
