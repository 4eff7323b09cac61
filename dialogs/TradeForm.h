// The form the purchase and the sale dialogs share: the symbol's information, the shares,
// date, price and commission fields, the commission's other form and the total, and OK and
// Cancel. It reads the fields into an entry and shows the labels or "Invalid"; what OK does
// is the dialog's own.
#pragma once

#include "model/TradeEntry.h"

#include <QString>

#include <optional>

class QCheckBox;
class QDialog;
class QDialogButtonBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace tickora {

class CDateEdit;
class CStockInfo;

struct CTradeFormTexts {
    QString strGroup;    // "Purchase Information" / "Sale Information"
    QString strDate;     // "Purchase &Date:" / "Sale &Date:"
    QString strPrice;    // "Purchase &Price:" / "Sale &Price:"
    QString strTotal;    // "Total Price:" / "Net Sale:"
    bool bSale = false;  // adds "Shares Held:" and the "Short" box
};

class CTradeForm {
public:
    // Builds the widgets into the dialog and lays them out.
    CTradeForm(QDialog* pDialog, const CTradeFormTexts& texts);

    // Symbol, name, current price (and shares held) as the symbol's field texts.
    void ShowSymbol(const CStockInfo& symbol, const CDisplayFormat& fmt);
    // The number fields' texts, each in the form an entry reads back.
    void SetNumbers(const QString& shares, const QString& price, const QString& commission);

    // The three texts read; nullopt when one holds no number.
    std::optional<CTradeEntry> Read() const;
    QString CommissionText() const;  // trimmed
    void ShowLabels(const CTradeLabels& labels);
    void ShowInvalid();
    void EnableOk(bool bEnable);
    bool IsOkEnabled() const;

    QLabel* m_pSymbol = nullptr;
    QLabel* m_pName = nullptr;
    QLabel* m_pCurrentPrice = nullptr;
    QLabel* m_pSharesHeld = nullptr;  // sale only
    QLineEdit* m_pShares = nullptr;
    QCheckBox* m_pShort = nullptr;  // sale only
    CDateEdit* m_pDate = nullptr;
    QLineEdit* m_pPrice = nullptr;
    QLineEdit* m_pCommission = nullptr;
    QLabel* m_pCommissionOther = nullptr;
    QLabel* m_pTotal = nullptr;
    QDialogButtonBox* m_pButtons = nullptr;
    QPushButton* m_pOk = nullptr;
};

// The number texts of a tranche or a price, as the fields show them: shares with two
// decimals, prices and commissions in the user number format, decimals always.
QString SharesText(const CStockInfo& symbol, double dShares, const CDisplayFormat& fmt);
QString MoneyText(const CStockInfo& symbol, double dValue, const CDisplayFormat& fmt);

}  // namespace tickora
