/*
 * Builds the trade fields into a dialog and converts between their texts and the model's entry and
 * label types. Data goes in through ShowSymbol and SetNumbers and comes out through Read; the
 * owning dialog then chooses ShowLabels or ShowInvalid and sets the OK button itself. The form
 * keeps no copy of the numbers, so the edit fields are the single source. Qt's parent ownership
 * deletes the widgets, so the pointers are valid only while the dialog lives.
 */
#include "dialogs/TradeForm.h"

#include "controls/DateEdit.h"
#include "model/StockInfo.h"
#include "platform/Codec.h"

#include <QCheckBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace tickora {

namespace {

constexpr int kNumberChars = 16;

// Outside text (symbols, company names) is shown as it is, never as markup.
QLabel* PlainLabel(QWidget* parent)
{
    auto* l = new QLabel(parent);
    l->setTextFormat(Qt::PlainText);
    return l;
}

QLabel* BuddyLabel(const QString& text, QWidget* buddy, QWidget* parent)
{
    auto* l = new QLabel(text, parent);
    // The buddy lets the letter marked with & in the label move the focus to the field.
    l->setBuddy(buddy);
    return l;
}

QLineEdit* NumberEdit(QWidget* parent)
{
    auto* e = new QLineEdit(parent);
    e->setMaxLength(kNumberChars);
    e->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return e;
}

}  // namespace

// The dialog must not have a layout yet, because one is installed on it here. Creation order
// matters too: by default Qt tabs through widgets in the order they were made, here shares, Short,
// date, price, commission.
CTradeForm::CTradeForm(QDialog* pDialog, const CTradeFormTexts& texts)
{
    auto* symbolBox = new QGroupBox(QDialog::tr("Symbol Information"), pDialog);
    auto* symbolGrid = new QGridLayout(symbolBox);
    m_pSymbol = PlainLabel(symbolBox);
    QFont bold = m_pSymbol->font();
    bold.setBold(true);
    m_pSymbol->setFont(bold);
    m_pName = PlainLabel(symbolBox);
    m_pCurrentPrice = PlainLabel(symbolBox);
    symbolGrid->addWidget(m_pSymbol, 0, 0);
    symbolGrid->addWidget(m_pName, 0, 1, 1, 2);
    symbolGrid->addWidget(new QLabel(QDialog::tr("Current Price:"), symbolBox), 1, 0);
    symbolGrid->addWidget(m_pCurrentPrice, 1, 1);
    // For a purchase m_pSharesHeld and m_pShort stay null, so code that serves both kinds of trade
    // must test them first.
    if (texts.bSale) {
        m_pSharesHeld = PlainLabel(symbolBox);
        symbolGrid->addWidget(new QLabel(QDialog::tr("Shares Held:"), symbolBox), 2, 0);
        symbolGrid->addWidget(m_pSharesHeld, 2, 1);
    }
    symbolGrid->setColumnStretch(2, 1);

    auto* tradeBox = new QGroupBox(texts.strGroup, pDialog);
    auto* grid = new QGridLayout(tradeBox);
    m_pShares = NumberEdit(tradeBox);
    grid->addWidget(BuddyLabel(QDialog::tr("&Shares:"), m_pShares, tradeBox), 0, 0);
    grid->addWidget(m_pShares, 0, 1);
    if (texts.bSale) {
        m_pShort = new QCheckBox(QDialog::tr("S&hort"), tradeBox);
        grid->addWidget(m_pShort, 0, 2);
    }
    m_pDate = new CDateEdit(tradeBox);
    grid->addWidget(BuddyLabel(texts.strDate, m_pDate, tradeBox), 1, 0);
    grid->addWidget(m_pDate, 1, 1);
    m_pPrice = NumberEdit(tradeBox);
    grid->addWidget(BuddyLabel(texts.strPrice, m_pPrice, tradeBox), 2, 0);
    grid->addWidget(m_pPrice, 2, 1);
    m_pCommission = NumberEdit(tradeBox);
    grid->addWidget(BuddyLabel(QDialog::tr("Co&mmission:"), m_pCommission, tradeBox), 3, 0);
    grid->addWidget(m_pCommission, 3, 1);
    m_pCommissionOther = PlainLabel(tradeBox);
    m_pCommissionOther->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    grid->addWidget(m_pCommissionOther, 3, 2);
    m_pTotal = PlainLabel(tradeBox);
    m_pTotal->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    grid->addWidget(new QLabel(texts.strTotal, tradeBox), 4, 0);
    grid->addWidget(m_pTotal, 4, 1);
    grid->setColumnStretch(1, 1);
    // Room is reserved for the commission's other form. The dialog has a fixed size taken from its
    // layout, so without this it could change width as that label fills and clears.
    grid->setColumnMinimumWidth(2, m_pTotal->fontMetrics().horizontalAdvance("0000.0000%"));

    m_pButtons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, pDialog);
    m_pOk = m_pButtons->button(QDialogButtonBox::Ok);
    m_pOk->setDefault(true);
    // Only Cancel is wired here. OK does nothing until the owning dialog connects it, which lets
    // that dialog check the entry before closing.
    QObject::connect(m_pButtons, &QDialogButtonBox::rejected, pDialog, &QDialog::reject);

    auto* layout = new QVBoxLayout(pDialog);
    layout->addWidget(symbolBox);
    layout->addWidget(tradeBox);
    layout->addWidget(m_pButtons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    m_pShares->setFocus();
}

void CTradeForm::ShowSymbol(const CStockInfo& symbol, const CDisplayFormat& fmt)
{
    m_pSymbol->setText(FromAnsi(symbol.GetFieldText(FIELD_SYMBOL, false, fmt)));
    m_pName->setText(FromAnsi(symbol.GetFieldText(FIELD_NAME, false, fmt)));
    m_pCurrentPrice->setText(FromAnsi(symbol.GetFieldText(FIELD_PRICE, false, fmt)));
    if (m_pSharesHeld)
        m_pSharesHeld->setText(FromAnsi(symbol.GetFieldText(FIELD_SHARES, false, fmt)));
}

// Each setText that changes a field emits textChanged at once, so a connected handler can run
// after the first call and see new shares beside the old price and commission.
void CTradeForm::SetNumbers(const QString& shares, const QString& price, const QString& commission)
{
    m_pShares->setText(shares);
    m_pPrice->setText(price);
    m_pCommission->setText(commission);
}

std::optional<CTradeEntry> CTradeForm::Read() const
{
    // All three fields are parsed together; one bad text means no entry at all, not a partly
    // filled one.
    return ParseTradeEntry(ToAnsi(m_pShares->text()), ToAnsi(m_pPrice->text()),
                           ToAnsi(m_pCommission->text()));
}

QString CTradeForm::CommissionText() const
{
    return FromAnsi(TrimBlanks(ToAnsi(m_pCommission->text())));
}

void CTradeForm::ShowLabels(const CTradeLabels& labels)
{
    m_pCommissionOther->setText(FromAnsi(labels.strCommission));
    m_pTotal->setText(FromAnsi(labels.strTotal));
}

void CTradeForm::ShowInvalid()
{
    // The other form of the commission was worked out from an earlier entry and would be stale
    // beside "Invalid". The OK button is not touched here.
    m_pCommissionOther->clear();
    m_pTotal->setText(QDialog::tr("Invalid"));
}

void CTradeForm::EnableOk(bool bEnable)
{
    m_pOk->setEnabled(bEnable);
}

bool CTradeForm::IsOkEnabled() const
{
    // Qt also reports the button as disabled while the dialog around it is disabled.
    return m_pOk->isEnabled();
}

QString SharesText(const CStockInfo& symbol, double dShares, const CDisplayFormat& fmt)
{
    std::string s;
    // EntryFormat(fmt) is used in place of fmt because the text goes into an edit field that Read
    // has to parse again.
    symbol.FormatNumber(dShares, s, FMT_DECIMAL2, true, EntryFormat(fmt));
    return FromAnsi(s);
}

QString MoneyText(const CStockInfo& symbol, double dValue, const CDisplayFormat& fmt)
{
    std::string s;
    // Differs from SharesText only in the number style: FMT_USER follows the user's format, where
    // shares have two decimals.
    symbol.FormatNumber(dValue, s, FMT_USER, true, EntryFormat(fmt));
    return FromAnsi(s);
}

}  // namespace tickora
