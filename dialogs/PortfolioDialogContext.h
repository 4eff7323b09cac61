// What the purchase, sale and split dialogs need from the program around them: the document
// (its clock and prompt port included), the settings, the window host (parent, the frame's
// way of running a modal dialog, warnings) and the one-of-many choice (which cash account,
// which tranche).
#pragma once

#include "dialogs/DialogHost.h"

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
    CDialogHost host;
    // One entry of a list chosen (index), nullopt for Cancel; empty shows the Select dialog.
    std::function<std::optional<int>(const QString& title, const std::vector<QString>& items,
                                     int nPreselect)>
        choose;

    std::optional<int> Choose(QWidget* over, const QString& title,
                              const std::vector<QString>& items, int nPreselect) const;
    // A warning over the dialog.
    void Warn(QWidget* over, unsigned nStringId) const;
    // The display settings at the frame's current time.
    CDisplayFormat DisplayFormat() const;

    // The account a trade of the symbol books its money in: none when the document has none
    // or the user cancels the choice, the only one without asking, else the one chosen. A
    // cash symbol is never its own account.
    CStockInfo* ChooseCashSymbol(QWidget* over, const CStockInfo& traded) const;
};

}  // namespace tickora
