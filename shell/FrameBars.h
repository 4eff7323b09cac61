// The main window's bars: the standard, symbol and network tool bars with the category and
// quote-server combo boxes, and the status bar's message and countdown panes. A command target
// of its own for the bar toggles of the Options menu; keeps the bar layout in "Toolbars3".
#pragma once

#include "model/QuotewellDoc.h"
#include "platform/CmdTarget.h"
#include "quotes/QuoteServerList.h"

#include <QObject>
#include <QPointer>
#include <QStatusBar>
#include <QString>

#include <cstdint>
#include <functional>
#include <vector>

class QComboBox;
class QLabel;
class QMainWindow;
class QToolBar;

namespace tickora {

class CCommandRouter;
class ISettingsStore;

class CFrameBars final : public QObject, public ICmdTarget {
    Q_OBJECT
public:
    explicit CFrameBars(QMainWindow& window);

    // The three tool bars from the router's tables, then the status panes.
    void Create(CCommandRouter& router);

    QComboBox* CategoryCombo() const { return m_categoryCombo; }
    QComboBox* ServerCombo() const { return m_serverCombo; }
    QLabel* MessagePane() const { return m_message; }
    QLabel* CountdownPane() const { return m_countdown; }

    // The user picked another entry (not called while the program fills or selects).
    std::function<void()> onCategoryChanged;
    std::function<void()> onServerChanged;

    // ---- status panes ----
    void SetStatusText(const QString& text);
    // The countdown pane is sized once per key (the symbol counting down).
    void SetCountdownText(const QString& text, const void* key);
    // Menu prompts take the whole status bar while a menu from the menu bar is open.
    void OnMenuBarPopup(bool shown);

    // ---- quote-server combo ----
    void FillServerCombo(const std::vector<ServerChoice>& choices);
    // Selects the entry of the service; no selection when it is not listed.
    void SelectServer(int nId);
    int GetSelectedServer() const;  // -1 when nothing is selected

    // ---- category combo ----
    // Refills the combo and selects the entry the remembered text of the old selection finds
    // (the first entry when none).
    void FillCategoryCombo(const std::vector<CViewChoice>& choices);
    std::uint16_t GetSelectedCategory() const;  // 0 when nothing is selected
    void SelectCategory(std::uint16_t nViewId);

    // ---- layout ----
    void LoadState(const ISettingsStore& store);
    void SaveState(ISettingsStore& store) const;

    bool OnCommand(unsigned id) override;
    bool OnUpdateCommand(CCmdUI& ui) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QToolBar* BarOf(unsigned id) const;

    QMainWindow& m_window;
    QToolBar* m_standardBar = nullptr;
    QToolBar* m_symbolBar = nullptr;
    QToolBar* m_networkBar = nullptr;
    QComboBox* m_categoryCombo = nullptr;
    QComboBox* m_serverCombo = nullptr;
    QLabel* m_message = nullptr;
    QLabel* m_countdown = nullptr;
    QPointer<QStatusBar> m_statusBar;
    const void* m_countdownKey = nullptr;
    bool m_bFilling = false;
};

}  // namespace tickora
