// What the purchase, sale and split dialogs need from the program around them: the document
// (its clock and prompt port included), the settings, the parent window, the frame's way of
// running a modal dialog, and the one-of-many choice (which cash account, which tranche).
#pragma once

#include <QString>

#include <functional>
#include <optional>
#include <vector>

class QWidget;

namespace tickora {

struct CDisplayFormat;
class CQuotewellDoc;
class CStockInfo;
struct CSettings;

struct CPortfolioDialogContext {
    CQuotewellDoc* pDoc = nullptr;   // required
    CSettings* pSettings = nullptr;  // "commission" and the display settings; null: defaults
    QWidget* pParent = nullptr;
    // The frame's RunModal, so that timers know a dialog is open; empty runs it directly.
    std::function<int(const std::function<int()>&)> runModal;
    // One entry of a list chosen (index), nullopt for Cancel; empty shows the Select dialog.
    std::function<std::optional<int>(const QString& title, const std::vector<QString>& items,
                                     int nPreselect)>
        choose;

    int RunModal(const std::function<int()>& dialog) const;
    std::optional<int> Choose(const QString& title, const std::vector<QString>& items,
                              int nPreselect) const;
    // A message through the document's prompt port (nothing without one).
    void Tell(unsigned nStringId) const;
    void Tell(const QString& text) const;
    // The display settings at the frame's current time.
    CDisplayFormat DisplayFormat() const;

    // The account a trade's money goes to or comes from: none when the document has none or
    // the user cancels the choice, the only one without asking, else the one chosen.
    CStockInfo* ChooseCashSymbol() const;
};

}  // namespace tickora
