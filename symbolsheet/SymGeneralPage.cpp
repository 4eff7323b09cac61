/*
 * Shows one symbol's quote fields as labels and lets the user edit its name and two price limits.
 * The constructor fills the page from the symbol, and typing only marks it as modified. OnApply
 * parses the limits, works out the alert again and then stores a changed name and notifies the
 * document's views. A limit of 0 means "none" throughout and appears as an empty box.
 */
#include "symbolsheet/SymGeneralPage.h"

#include "model/DisplayFormat.h"
#include "model/FieldIds.h"
#include "model/Hints.h"
#include "model/QuotewellDoc.h"
#include "model/StockInfo.h"
#include "model/TextParse.h"
#include "platform/Codec.h"

#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace tickora {

namespace {

// Ties a label's object name and caption to the field number that is passed to GetFieldText.
struct StaticField {
    int nControl;
    const char* label;
    int nField;
};

// In the order the page shows them, two columns.
constexpr StaticField kFields[] = {
    {1031, "Price:", 2},        {1041, "Open:", 15},      {1032, "$ Change:", 3},
    {1042, "Prev. Close:", 14}, {1040, "% Change:", 13},  {1043, "Bid:", 16},
    {1033, "Today's low:", 7},  {1044, "Ask:", 17},       {1034, "Today's high:", 6},
    {1049, "Bid x Ask:", 34},   {1035, "Volume:", 4},     {1045, "Open Interest:", 18},
    {1037, "52 week low:", 9},  {1039, "P/E Ratio:", 25}, {1038, "52 week high:", 8},
    {1046, "EPS:", 26},         {1036, "Updated:", 5},    {1047, "Dividend:", 27},
    {1050, "Last Trade:", 36},  {1048, "Yield:", 28},     {1051, "Last Trade Size:", 37},
    {1052, "Exchange:", 35},
};

QString LimitText(const CStockInfo& s, double limit, const CDisplayFormat& fmt)
{
    if (limit == 0)
        return {};
    std::string text;
    s.FormatNumber(limit, text, FMT_USER, false, fmt);
    return FromAnsi(text);
}

// Text that does not parse gives 0, so an unreadable entry removes the limit and does not keep the
// old one.
double ReadLimit(const QLineEdit* edit)
{
    double value = 0;
    if (!ParseHtmlNumber(ToAnsi(edit->text()), 0, &value, true))
        return 0;
    return value;
}

}  // namespace

CSymGeneralPage::CSymGeneralPage(const CSymbolSheetContext& ctx, CStockInfo& symbol)
    : CPropertyPage(QStringLiteral("General")), m_ctx(ctx), m_symbol(symbol)
{
    const CDisplayFormat fmt = ctx.portfolio.DisplayFormat();
    auto* layout = new QVBoxLayout(this);

    auto* nameRow = new QFormLayout;
    m_pName = new QLineEdit(FromAnsi(symbol.m_strCompany));
    m_pName->setObjectName(QStringLiteral("1057"));
    m_pName->setMaxLength(50);
    nameRow->addRow(QStringLiteral("Name:"), m_pName);
    layout->addLayout(nameRow);

    auto* current = new QGroupBox(QStringLiteral("Current Data"));
    auto* grid = new QGridLayout(current);
    int i = 0;
    for (const StaticField& f : kFields) {
        // Each field takes two grid columns, caption and value. Index 5, "Bid:", lands in row 2
        // with its caption in column 2 and its value in column 3.
        const int row = i / 2, col = (i % 2) * 2;
        auto* value = new QLabel(FromAnsi(symbol.GetFieldText(f.nField, false, fmt)));
        value->setObjectName(QString::number(f.nControl));
        // Without this, QLabel would guess the format and could render a quote text that looks
        // like markup as rich text.
        value->setTextFormat(Qt::PlainText);
        grid->addWidget(new QLabel(QString::fromLatin1(f.label)), row, col);
        grid->addWidget(value, row, col + 1);
        ++i;
    }
    layout->addWidget(current);

    auto* target = new QGroupBox(QStringLiteral("Target Price"));
    auto* limits = new QFormLayout(target);
    m_pLow = new QLineEdit(LimitText(symbol, symbol.m_dAlertLow, fmt));
    m_pLow->setObjectName(QStringLiteral("1029"));
    m_pLow->setMaxLength(10);
    m_pHigh = new QLineEdit(LimitText(symbol, symbol.m_dAlertHigh, fmt));
    m_pHigh->setObjectName(QStringLiteral("1030"));
    m_pHigh->setMaxLength(10);
    limits->addRow(QStringLiteral("Low:"), m_pLow);
    limits->addRow(QStringLiteral("High:"), m_pHigh);
    layout->addWidget(target);
    layout->addStretch();

    // textEdited fires for the user's typing but not for text set by code.
    for (QLineEdit* e : {m_pName, m_pLow, m_pHigh})
        connect(e, &QLineEdit::textEdited, this, [this] { SetModified(); });
}

bool CSymGeneralPage::OnApply()
{
    // Both limits are stored before the alert is worked out, since the check reads them from the
    // symbol.
    m_symbol.m_dAlertLow = ReadLimit(m_pLow);
    m_symbol.m_dAlertHigh = ReadLimit(m_pHigh);
    if (m_ctx.checkAlert) {
        m_ctx.checkAlert(m_symbol);
    } else {
        const double p = m_symbol.m_dLast;
        // With limits 10 and 20, a price of 10 or 20 raises the alert and 15 clears it. The tests
        // for 0 matter most for the high limit, as any positive price would otherwise reach an
        // unset one.
        m_symbol.m_bAlert = (m_symbol.m_dAlertLow != 0 && p <= m_symbol.m_dAlertLow) ||
                            (m_symbol.m_dAlertHigh != 0 && p >= m_symbol.m_dAlertHigh);
    }
    const std::string name = ToAnsi(m_pName->text());
    // The views are notified only for a real change, and after the name is stored, so they can
    // read the new one from the symbol.
    if (name != m_symbol.m_strCompany) {
        m_symbol.m_strCompany = name;
        m_ctx.portfolio.pDoc->UpdateAllViews(nullptr, HINT_SYMBOL_NAME, &m_symbol);
    }
    SetModified(false);
    return true;
}

}  // namespace tickora
