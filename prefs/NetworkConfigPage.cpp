/*
 * Edits the preferred servers and connection limits, and lets the user change the live server list
 * through a dialog. Load takes a snapshot of the list in m_copy; OnModifyList compares the live
 * list with it to see whether the combo boxes need refilling, and OnCancel restores it. Store
 * takes a new snapshot, so a later cancel goes back only to the last applied list. Validate leaves
 * the two checked numbers in members that Store reads, and so must run before it.
 */
#include "prefs/NetworkConfigPage.h"

#include "platform/Codec.h"
#include "prefs/NumberSpin.h"
#include "prefs/ServerListDlg.h"
#include "quotes/QuoteServerList.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace tickora {

namespace {

// The id is kept as item data beside the visible name, so that selections can be matched by id
// even when names or positions change.
void Fill(QComboBox* combo, const std::vector<ServerChoice>& choices)
{
    combo->clear();
    for (const ServerChoice& c : choices)
        combo->addItem(FromAnsi(c.strName), c.nId);
}

// The entry of a service by id; -1 when it is not listed.
int FindId(const QComboBox* combo, int nId)
{
    return combo->findData(nId);
}

// Gives -1 when nothing is selected, which Store relies on to leave the quote server alone.
int SelectedId(const QComboBox* combo)
{
    return combo->currentIndex() < 0 ? -1 : combo->currentData().toInt();
}

}  // namespace

CNetworkConfigPage::CNetworkConfigPage(IPrefsFrame& frame, QWidget* parent)
    : CConfigPage(QStringLiteral("Network"), frame, QStringLiteral("prefs_network"), parent)
{
    auto* quote = new QGroupBox(QStringLiteral("Quote Server"));
    m_quoteCombo = new QComboBox;
    auto* quoteLabel = new QLabel(QStringLiteral("Preferred &quote server"));
    quoteLabel->setBuddy(m_quoteCombo);
    m_multiQuote = new QCheckBox(QStringLiteral("Use &multi-quote if available"));
    m_savePasswords = new QCheckBox(QStringLiteral("Save &passwords"));
    m_modifyList = new QPushButton(QStringLiteral("Modify &List..."));
    // One digit is accepted, from 1 to 9; the drop time below takes up to three digits but is
    // checked against 120.
    m_connections = new CNumberSpin(1, 9, 1);
    auto* connectionsLabel = new QLabel(QStringLiteral("Max. server &connections"));
    connectionsLabel->setBuddy(m_connections);
    m_dropAfter = new CNumberSpin(0, 120, 3);
    auto* dropLabel = new QLabel(QStringLiteral("&Drop connection after"));
    dropLabel->setBuddy(m_dropAfter);
    auto* q = new QGridLayout(quote);
    q->addWidget(quoteLabel, 0, 0);
    q->addWidget(m_quoteCombo, 0, 1, 1, 2);
    q->addWidget(m_multiQuote, 1, 0, 1, 2);
    q->addWidget(m_modifyList, 1, 2);
    q->addWidget(m_savePasswords, 2, 0, 1, 2);
    q->addWidget(connectionsLabel, 3, 0);
    q->addWidget(m_connections, 3, 1);
    q->addWidget(dropLabel, 4, 0);
    q->addWidget(m_dropAfter, 4, 1);
    q->addWidget(new QLabel(QStringLiteral("seconds")), 4, 2);
    q->setColumnStretch(2, 1);

    auto* news = new QGroupBox(QStringLiteral("News Server"));
    m_newsCombo = new QComboBox;
    auto* newsLabel = new QLabel(QStringLiteral("Preferred &news server"));
    newsLabel->setBuddy(m_newsCombo);
    auto* n = new QGridLayout(news);
    n->addWidget(newsLabel, 0, 0);
    n->addWidget(m_newsCombo, 0, 1);
    n->setColumnStretch(1, 1);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(quote);
    layout->addWidget(news);
    layout->addStretch();

    // The dialog runs inside the frame's RunModal. Being a replaceable function, it can be swapped
    // without touching OnModifyList.
    runServerList = [this](CServerListDlg& dlg) {
        return m_frame.RunModal([&] { return dlg.exec(); });
    };

    connect(m_quoteCombo, &QComboBox::currentIndexChanged, this, [this] {
        if (!m_bLoading)
            Changed();
    });
    for (CNumberSpin* s : {m_connections, m_dropAfter})
        connect(s, &QSpinBox::textChanged, this, [this] {
            if (!m_bLoading)
                Changed();
        });
    for (QCheckBox* c : {m_multiQuote, m_savePasswords})
        connect(c, &QCheckBox::toggled, this, [this] {
            if (!m_bLoading)
                Changed();
        });
    connect(m_modifyList, &QPushButton::clicked, this, [this] { OnModifyList(); });
}

// Rebuilds both lists and selects the given ids; an id that is not found leaves its combo box with
// no selection.
void CNetworkConfigPage::FillCombos(int nQuoteId, int nNewsId)
{
    // Load calls this with the flag already set and goes on filling widgets afterwards. Clearing
    // the flag here instead of restoring it would make those later steps count as edits.
    const bool bWasLoading = m_bLoading;
    m_bLoading = true;
    const CQuoteServerList& list = m_frame.Servers();
    Fill(m_quoteCombo, list.GetServerChoices(ServerChoiceFilter::All));
    Fill(m_newsCombo, list.GetServerChoices(ServerChoiceFilter::News));
    m_quoteCombo->setCurrentIndex(FindId(m_quoteCombo, nQuoteId));
    m_newsCombo->setCurrentIndex(FindId(m_newsCombo, nNewsId));
    m_bLoading = bWasLoading;
}

void CNetworkConfigPage::Load()
{
    m_bLoading = true;
    const CSettings& s = m_frame.Settings();
    FillCombos(s.m_nQuoteServer, s.m_nNewsServer);
    m_multiQuote->setChecked(s.m_bMultiQuote);
    m_connections->setValue(s.m_nMaxConnections);
    m_dropAfter->setValue(s.m_nInactivityTimeout);
    m_savePasswords->setChecked(s.m_bQuoteServerSavePass);
    // Taken from the live list before the user can open the dialog from this page.
    m_copy = CServerListSnapshot::Take(m_frame.Servers());
    m_bLoading = false;
}

void CNetworkConfigPage::OnModifyList()
{
    // Both ids are read before the dialog and the refill, because clearing a combo box loses its
    // selection.
    const int nQuote = SelectedId(m_quoteCombo);
    const int nNews = SelectedId(m_newsCombo);
    CServerListDlg dlg(m_frame.Servers(), this);
    if (runServerList(dlg) != QDialog::Accepted || !m_copy.Differs(m_frame.Servers()))
        return;
    FillCombos(nQuote, nNews);
    // A service that is no longer listed (or none chosen) gives way to the first entry.
    m_bLoading = true;
    if (m_quoteCombo->currentIndex() < 0 && m_quoteCombo->count() > 0)
        m_quoteCombo->setCurrentIndex(0);
    if (m_newsCombo->currentIndex() < 0 && m_newsCombo->count() > 0)
        m_newsCombo->setCurrentIndex(0);
    m_bLoading = false;
    Changed();
}

bool CNetworkConfigPage::Validate()
{
    // If the first number is refused, the second is not checked, so the user deals with one field
    // at a time.
    return CheckNumber(m_connections, m_nConnections) && CheckNumber(m_dropAfter, m_nDropAfter);
}

void CNetworkConfigPage::Store()
{
    CSettings& s = m_frame.Settings();
    s.m_nMaxConnections = m_nConnections;
    s.m_nInactivityTimeout = m_nDropAfter;
    s.m_bQuoteServerSavePass = m_savePasswords->isChecked();
    s.m_bMultiQuote = m_multiQuote->isChecked();
    s.m_nNewsServer = SelectedId(m_newsCombo);
    const int nQuote = SelectedId(m_quoteCombo);
    // A change of quote server goes through the frame instead of being written to the settings
    // here. With no selection (-1) or the same id, the call is skipped.
    if (nQuote >= 0 && nQuote != s.m_nQuoteServer)
        m_frame.SelectQuoteServer(nQuote);
    m_frame.ServerListChanged();
    m_frame.NetworkLimitsChanged();
    m_copy = CServerListSnapshot::Take(m_frame.Servers());
}

void CNetworkConfigPage::OnCancel()
{
    // A page that was never loaded has taken no snapshot, so restoring m_copy would not bring back
    // the real list.
    if (!IsLoaded())
        return;
    if (m_copy.Differs(m_frame.Servers())) {
        // The list is restored before the frame is notified, so that it sees the old servers
        // again.
        m_copy.Restore(m_frame.Servers());
        m_frame.ServerListChanged();
    }
}

}  // namespace tickora
