// The program's printer and the three ways a list reaches it: Print (the print dialog, then
// every chosen page), Print Preview (the preview window, which draws pages as it needs them)
// and Print Setup (the page dialog; it claims that command as a command target). One printer
// object serves the whole run, so the setup holds for every later print.
#pragma once

#include "platform/CmdTarget.h"
#include "printing/ListPrinter.h"

#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>

class QPrinter;
class QWidget;

namespace tickora {

class CListPrintService : public QObject, public ICmdTarget {
    Q_OBJECT
public:
    // The page header's title, date and footer at the moment a job starts.
    using HeaderSource = std::function<CListPrintHeader()>;
    // Runs a modal dialog (the frame marks itself prompting meanwhile); its result.
    using RunModal = std::function<int(const std::function<int()>&)>;

    explicit CListPrintService(QWidget* pWindow, HeaderSource header = {}, RunModal runModal = {});
    ~CListPrintService() override;

    QPrinter& Printer() { return *m_printer; }
    CListPrintHeader Header() const;

    // Prints the list with the print dialog first; false when the user cancelled or nothing
    // was printed.
    bool Print(const IPrintableList& list);
    // Shows the print preview of the list.
    void Preview(const IPrintableList& list);
    // The page setup dialog; true when the user accepted it.
    bool PrintSetup();

    // Prints the printer's page range (every page when none is set) of the list on a printer
    // that is set up already (a PDF file in tests); false when the printer could not start.
    static bool PrintAll(QPrinter& printer, const IPrintableList& list,
                         const CListPrintHeader& header);

    bool OnCommand(unsigned id) override;
    bool OnUpdateCommand(CCmdUI& ui) override;

private:
    int Modal(const std::function<int()>& dialog) const;

    QPointer<QWidget> m_window;
    HeaderSource m_header;
    RunModal m_runModal;
    std::unique_ptr<QPrinter> m_printer;
};

}  // namespace tickora
