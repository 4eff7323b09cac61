// The symbol list's commands: quotes, new, delete, rename and the in-place price edit, trades,
// Set Value, categories, properties, the clipboard, Find, export, lookup and the history
// download, each enabled by its rule; and the list's context menu (right click, Shift+F10,
// the Menu key). A command target on the route after the panes, so it answers only while the
// symbol list is the pane shown.
#pragma once

#include "platform/CmdTarget.h"
#include "views/SymbolCommandsContext.h"
#include "views/SymbolFindDlg.h"

#include <QMenu>
#include <QObject>
#include <QPointer>
#include <QString>

#include <string>
#include <vector>

class QPoint;

namespace tickora {

class CSymbolCommands : public QObject, public ICmdTarget {
    Q_OBJECT
public:
    explicit CSymbolCommands(CSymbolCommandsContext ctx);
    ~CSymbolCommands() override;

    bool OnCommand(unsigned id) override;
    bool OnUpdateCommand(CCmdUI& ui) override;
    bool Handles(unsigned id) const;

    // ---- the commands' steps, public for the frame and for tests ----
    void OnSymbolNew();
    void OnSymbolDelete();
    void OnSymbolProperties();
    // The property sheet of one symbol asked for from elsewhere (the ticker, a chart's slice):
    // refused while a request fills it or it is being edited, unless the caller itself marked
    // it busy for the sheet (bHeldByCaller); true after OK.
    bool ShowProperties(CStockInfo& symbol, bool bHeldByCaller = false);
    void OnSetValue();
    void OnEditCopy();
    void OnEditPaste();
    void OnEditFind();
    void OnGetHistory();
    // The clipboard text of the selected rows (TAB between cells, CR LF after each row).
    std::string CopyText() const;
    // Searches from the row after the first selected one, wrapping; -1 (and the message) when
    // nothing matches.
    int FindNextSymbol();
    void SetFindText(const std::string& text) { m_strFind = text; }
    const std::string& FindText() const { return m_strFind; }
    CSymbolFindDlg* FindDialog() const { return m_pFindDlg; }

    // The label edit of a row: column 0 renames, the price column edits the price in place;
    // any other column does nothing. False when the edit was refused (no symbol, busy).
    bool BeginLabelEdit(int nRow, int nCol);
    void EndLabelEdit(CStockInfo* pSymbol, int nSubItem, const QString* pText);

    // The context menu at a point of the list's viewport (global position computed here).
    QMenu* BuildContextMenu(QWidget* parent);
    void ShowContextMenu(const QPoint& globalPos);
    QMenu* LastContextMenu() const { return m_lastMenu; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::vector<CStockInfo*> Selected() const;
    CStockInfo* SingleSelected() const;
    int RowCount() const;
    bool AnySelectedBusy() const;
    void SetBusy(CStockInfo* pSymbol, bool bBusy);
    void Locked(const CStockInfo& symbol);
    void Status(const std::string& text);
    bool RunSymbolSheet(const std::vector<CStockInfo*>& symbols);
    void RenameSymbol(CStockInfo& symbol, const std::string& newName);
    bool AskHistoryName(const std::string& kind, const std::string& symbol, std::string& name);
    void ExportList(bool bShowDialog);
    void OnFindDialogDone(const QString* pText);

    CSymbolCommandsContext m_ctx;
    bool m_bNewSymbol = false;
    std::string m_strFind;
    QPointer<CSymbolFindDlg> m_pFindDlg;
    QPointer<QMenu> m_lastMenu;
};

}  // namespace tickora
