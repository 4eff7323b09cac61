/*
 * Edits the quote server and update overrides of one or more symbols, where -1 in m_nQuoteServer
 * or m_nUpdateMode means that the global setting applies. The constructor condenses the symbols'
 * values into check states with CommonState and into shared values with CommonValue, then connects
 * the controls. User changes mark the page as modified, and EnableControls keeps dependent
 * controls in line with the boxes and radios. The symbols stay unchanged until OnApply, which
 * skips a group whose box is partly checked.
 */
#include "symbolsheet/SymAdvancedPage.h"

#include "model/Settings.h"
#include "model/StockInfo.h"
#include "platform/Codec.h"
#include "quotes/QuoteServerList.h"
#include "symbolsheet/SheetChecks.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace tickora {

namespace {

// The one value every symbol that passes the filter shares, else nullopt.
template <class Get, class Filter>
std::optional<int> CommonValue(const std::vector<CStockInfo*>& symbols, Get get, Filter pass)
{
    // Stays empty until a symbol passes, so a list in which none passes also gives nullopt. Values
    // 5 and 5 give 5; 5 and 10 end the search at once.
    std::optional<int> value;
    for (const CStockInfo* s : symbols) {
        if (!pass(*s))
            continue;
        const int v = get(*s);
        if (value && *value != v)
            return std::nullopt;
        value = v;
    }
    return value;
}

}  // namespace

CSymAdvancedPage::CSymAdvancedPage(const CSymbolSheetContext& ctx, std::vector<CStockInfo*> symbols)
    : CPropertyPage(QStringLiteral("Advanced")), m_ctx(ctx), m_symbols(std::move(symbols))
{
    const bool bSingle = m_symbols.size() == 1;
    // The settings may be absent; the page then starts from server -1 and 0 minutes.
    const CSettings* settings = ctx.portfolio.pSettings;
    const int nGlobalServer = settings ? settings->m_nQuoteServer : -1;
    const int nGlobalInterval = settings ? settings->m_nUpdateInterval : 0;

    m_pServerBox = new QCheckBox(QStringLiteral("Override global settings"));
    m_pServerBox->setObjectName(QStringLiteral("1141"));
    // The third state is offered only when symbols can disagree, so a single symbol's box is
    // either on or off.
    m_pServerBox->setTristate(!bSingle);
    m_pServers = new QComboBox;
    m_pServers->setObjectName(QStringLiteral("1140"));
    // Each item carries its server id as data, so selection and reading go by id and do not depend
    // on the row order.
    if (ctx.pServers)
        for (const ServerChoice& c : ctx.pServers->GetServerChoices(ServerChoiceFilter::All))
            m_pServers->addItem(FromAnsi(c.strName), c.nId);

    auto overrides = [](const CStockInfo& s) { return s.m_nQuoteServer != -1; };
    const Qt::CheckState serverState = CommonState(m_symbols, overrides);
    m_pServerBox->setCheckState(serverState);
    int nShownServer = nGlobalServer;
    // Only overriding symbols are compared: servers 3, 3 and -1 show server 3 under a partly
    // checked box. Servers 3 and 7 have no common value and give -2, for which no choice is shown.
    if (serverState != Qt::Unchecked)
        nShownServer =
            CommonValue(
                m_symbols, [](const CStockInfo& s) { return s.m_nQuoteServer; }, overrides)
                .value_or(-2);
    // findData returns -1 when no item matches, and index -1 leaves the list without a selection.
    m_pServers->setCurrentIndex(m_pServers->findData(nShownServer));

    m_pUpdateBox = new QCheckBox(QStringLiteral("Override global settings"));
    m_pUpdateBox->setObjectName(QStringLiteral("1214"));
    m_pUpdateBox->setTristate(!bSingle);
    m_pNoUpdate = new QRadioButton(QStringLiteral("Do not update"));
    m_pNoUpdate->setObjectName(QStringLiteral("1209"));
    m_pInterval = new QRadioButton(QStringLiteral("Update prices every"));
    m_pInterval->setObjectName(QStringLiteral("1211"));
    auto* radios = new QButtonGroup(this);
    radios->addButton(m_pNoUpdate, 0);
    radios->addButton(m_pInterval, 1);
    m_pMinutes = new QSpinBox;
    m_pMinutes->setObjectName(QStringLiteral("1001"));
    m_pMinutes->setRange(0, 999);

    auto ownMode = [](const CStockInfo& s) { return s.m_nUpdateMode != -1; };
    const Qt::CheckState updateState = CommonState(m_symbols, ownMode);
    m_pUpdateBox->setCheckState(updateState);
    // For several symbols neither radio starts chosen here; OnApply takes that as mode 1 if the
    // box is then checked.
    if (updateState == Qt::Unchecked) {
        m_pMinutes->setValue(nGlobalInterval);
        if (bSingle)
            m_pInterval->setChecked(true);
    } else {
        m_pMinutes->setValue(
            CommonValue(
                m_symbols, [](const CStockInfo& s) { return s.m_nUpdateInterval; }, ownMode)
                .value_or(nGlobalInterval));
        // Modes 0, 0 and -1 give 0, since the filter drops the -1. Modes 0 and 1 disagree and fall
        // back to the interval radio.
        const int mode =
            CommonValue(
                m_symbols, [](const CStockInfo& s) { return s.m_nUpdateMode; }, ownMode)
                .value_or(1);
        (mode == 0 ? m_pNoUpdate : m_pInterval)->setChecked(true);
    }

    auto* layout = new QVBoxLayout(this);
    auto* serverGroup = new QGroupBox(QStringLiteral("Quote Server"));
    auto* sg = new QVBoxLayout(serverGroup);
    sg->addWidget(m_pServerBox);
    sg->addWidget(new QLabel(QStringLiteral("Preferred quote server")));
    sg->addWidget(m_pServers);
    layout->addWidget(serverGroup);
    auto* updateGroup = new QGroupBox(QStringLiteral("Updates"));
    auto* ug = new QGridLayout(updateGroup);
    ug->addWidget(m_pUpdateBox, 0, 0, 1, 3);
    ug->addWidget(m_pNoUpdate, 1, 0, 1, 3);
    ug->addWidget(m_pInterval, 2, 0);
    ug->addWidget(m_pMinutes, 2, 1);
    ug->addWidget(new QLabel(QStringLiteral("minutes")), 2, 2);
    layout->addWidget(updateGroup);
    layout->addStretch();

    auto changed = [this] {
        SetModified();
        EnableControls();
    };
    for (QAbstractButton* b : std::initializer_list<QAbstractButton*>{m_pServerBox, m_pUpdateBox,
                                                                      m_pNoUpdate, m_pInterval})
        connect(b, &QAbstractButton::clicked, this, changed);
    // Like clicked above, activated reports the user's choice, not an index set by code.
    connect(m_pServers, qOverload<int>(&QComboBox::activated), this, changed);
    // Connected after the controls are filled, because valueChanged also fires for setValue and
    // would mark an untouched page as modified.
    connect(m_pMinutes, qOverload<int>(&QSpinBox::valueChanged), this, [this] { SetModified(); });
    EnableControls();
}

// The server list is open for a partly checked box too, while the update controls need a fully
// checked one. The minutes also depend on the interval radio, so this has to run again after a
// radio click.
void CSymAdvancedPage::EnableControls()
{
    m_pServers->setEnabled(m_pServerBox->checkState() != Qt::Unchecked);
    const bool bUpdate = m_pUpdateBox->checkState() == Qt::Checked;
    m_pNoUpdate->setEnabled(bUpdate);
    m_pInterval->setEnabled(bUpdate);
    m_pMinutes->setEnabled(bUpdate && m_pInterval->isChecked());
}

// No selection gives -1, the same value that means "no override" in a symbol.
int CSymAdvancedPage::SelectedServerId() const
{
    const int i = m_pServers->currentIndex();
    return i < 0 ? -1 : m_pServers->itemData(i).toInt();
}

bool CSymAdvancedPage::OnApply()
{
    const Qt::CheckState server = m_pServerBox->checkState();
    const int nChosen = server == Qt::Unchecked ? -1 : SelectedServerId();
    // Several symbols overriding with different services show no choice; an apply that
    // leaves it so keeps each symbol's own service.
    const bool bKeepOwn = m_symbols.size() > 1 && server == Qt::Checked && nChosen == -1;
    // For two symbols on servers 3 and 7 the box is checked and the list is empty, so nChosen is
    // -1. Without bKeepOwn, applying an unrelated change would erase both overrides.
    if (server != Qt::PartiallyChecked && !bKeepOwn) {
        const int nId = nChosen;
        for (CStockInfo* s : m_symbols) {
            // An unchanged symbol keeps its error state and retry count; one that moves to another
            // server starts again with no error and no retries.
            if (s->m_nQuoteServer == nId)
                continue;
            s->m_bError = false;
            s->m_nRetryCount = 0;
            s->m_nQuoteServer = nId;
        }
    }
    const Qt::CheckState update = m_pUpdateBox->checkState();
    if (update != Qt::PartiallyChecked) {
        // The box decides first: unchecked gives -1 whatever the radios show.
        const int mode = update == Qt::Unchecked ? -1 : m_pNoUpdate->isChecked() ? 0 : 1;
        for (CStockInfo* s : m_symbols) {
            s->m_nUpdateMode = mode;
            // The minutes are stored in each of the three modes, so all the symbols end up with
            // the same interval, even those that do not update.
            s->m_nUpdateInterval = m_pMinutes->value();
        }
    }
    SetModified(false);
    return true;
}

}  // namespace tickora
