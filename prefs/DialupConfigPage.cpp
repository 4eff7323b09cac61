/*
 * Connects the Dial-Up preferences page to the settings and to the system's dial-up service. Load
 * shows the stored values and then asks the service for its connections; the answer comes through
 * the callback in FillEntries, which fills the combo box. Until then ChosenConnection returns the
 * stored name, so applying early does not lose it. Validate leaves the checked minutes in
 * m_nMinutes and Store reads them from there, so Validate has to run first. m_bLoading is set
 * while code rather than the user changes the widgets, so that such changes are not reported
 * through Changed.
 */
#include "prefs/DialupConfigPage.h"

#include "model/Strings.h"
#include "platform/Codec.h"
#include "prefs/NumberSpin.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace tickora {

CDialupConfigPage::CDialupConfigPage(IPrefsFrame& frame, QWidget* parent)
    : CConfigPage(QStringLiteral("Dial-Up"), frame, QStringLiteral("prefs_dialup"), parent)
{
    auto* group = new QGroupBox(QStringLiteral("Dial-Up Networking / Remote Access Service"));
    m_dial = new QCheckBox(QStringLiteral("&Open dial-up connection before requesting updates"));
    m_entries = new QComboBox;
    m_entries->setMinimumContentsLength(24);
    auto* entryLabel = new QLabel(QStringLiteral("Connection &Name"));
    entryLabel->setBuddy(m_entries);
    m_properties = new QPushButton(QStringLiteral("P&roperties..."));
    m_newConnection = new QPushButton(QStringLiteral("New &Connection..."));
    m_user = new QLineEdit;
    auto* userLabel = new QLabel(QStringLiteral("&User Name:"));
    userLabel->setBuddy(m_user);
    m_password = new QLineEdit;
    m_password->setEchoMode(QLineEdit::Password);
    auto* passwordLabel = new QLabel(QStringLiteral("&Password:"));
    passwordLabel->setBuddy(m_password);
    m_savePassword = new QCheckBox(QStringLiteral("&Save password"));
    m_close = new QCheckBox(QStringLiteral("C&lose dial-up connection after"));
    m_minutes = new CNumberSpin(0, 999, 3);

    auto* g = new QGridLayout(group);
    g->addWidget(m_dial, 0, 0, 1, 4);
    g->addWidget(entryLabel, 1, 0);
    g->addWidget(m_entries, 1, 1, 1, 3);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_properties);
    buttons->addWidget(m_newConnection);
    g->addLayout(buttons, 2, 0, 1, 4);
    g->addWidget(userLabel, 3, 0);
    g->addWidget(m_user, 3, 1, 1, 3);
    g->addWidget(passwordLabel, 4, 0);
    g->addWidget(m_password, 4, 1, 1, 3);
    g->addWidget(m_savePassword, 5, 1, 1, 3);
    g->addWidget(m_close, 6, 0, 1, 2);
    g->addWidget(m_minutes, 6, 2);
    g->addWidget(new QLabel(QStringLiteral("minutes")), 6, 3);
    g->setColumnStretch(3, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addStretch();

    // The toggled signal also fires when code calls setChecked, hence the m_bLoading test; without
    // it, loading the settings would count as an edit by the user.
    for (QCheckBox* c : {m_dial, m_savePassword, m_close})
        connect(c, &QCheckBox::toggled, this, [this] {
            if (m_bLoading)
                return;
            UpdateEnabled();
            Changed();
        });
    // Choosing another entry can turn the Properties button on or off, because that button needs
    // an entry with an id.
    connect(m_entries, &QComboBox::currentIndexChanged, this, [this] {
        if (m_bLoading)
            return;
        UpdateEnabled();
        Changed();
    });
    // Unlike textChanged, textEdited does not fire for setText, so Load can fill both fields
    // without an m_bLoading test here.
    for (QLineEdit* e : {m_user, m_password})
        connect(e, &QLineEdit::textEdited, this, [this] { Changed(); });
    connect(m_minutes, &QSpinBox::textChanged, this, [this] {
        if (!m_bLoading)
            Changed();
    });
    connect(m_properties, &QPushButton::clicked, this, [this] { OnProperties(); });
    connect(m_newConnection, &QPushButton::clicked, this, [this] { OnNewConnection(); });
}

void CDialupConfigPage::Load()
{
    m_bLoading = true;
    m_dialup = m_frame.DialUp();
    // The pointer may be null. Since m_bAvailable is true only with a non-null pointer, Load can
    // call FillEntries on that flag alone.
    m_bAvailable = m_dialup && m_dialup->IsAvailable();
    const CSettings& s = m_frame.Settings();
    // Without a service the box is shown unchecked even when the settings enable dialling.
    m_dial->setChecked(m_bAvailable && s.m_bRasEnabled);
    m_user->setText(FromAnsi(s.m_strRasUserName));
    m_password->setText(FromAnsi(s.m_strRasPassword));
    m_savePassword->setChecked(s.m_bRasSavePassword);
    m_close->setChecked(s.m_bRasClose);
    m_minutes->setValue(s.m_nRasCloseTimeout);
    m_bLoading = false;
    // Needed explicitly: the toggled handlers returned early during loading, and a box whose state
    // did not change fired no signal at all.
    UpdateEnabled();
    if (m_bAvailable)
        FillEntries(s.m_strRasConnection, 0);
}

void CDialupConfigPage::FillEntries(const std::string& wanted, int nPos)
{
    // The answer may come after the page is gone. m_alive dies with the page, so the callback
    // tests this weak pointer before it touches any member through this.
    std::weak_ptr<bool> alive = m_alive;
    m_dialup->ListEntries([this, alive, wanted, nPos](int error, std::vector<DialUpEntry> list) {
        if (alive.expired())
            return;
        m_bListed = true;
        if (error == DIALERR_UNAVAILABLE) {
            // NetworkManager is not running after all: the page becomes inert.
            m_bAvailable = false;
            m_bLoading = true;
            m_dial->setChecked(false);
            m_bLoading = false;
            UpdateEnabled();
            return;
        }
        if (error != DIALERR_NONE) {
            const std::string text = m_dialup->ErrorText(error);
            Tell(QStringLiteral("The network connections could not be listed: %1")
                     .arg(FromAnsi(text)),
                 IPrefsFrame::MessageIcon::Error);
            return;
        }
        m_list = std::move(list);
        // Item i of the combo box must stay entry i of m_list, because UpdateEnabled and
        // OnProperties use the current index to look up the id. Adding the first item to an empty
        // combo box selects it and fires currentIndexChanged, so the whole rebuild runs under the
        // flag.
        m_bLoading = true;
        m_entries->clear();
        int selected = -1;
        // The loop does not stop at a match, so of several entries with the same name the last one
        // is selected.
        for (std::size_t i = 0; i < m_list.size(); ++i) {
            m_entries->addItem(FromAnsi(m_list[i].strName));
            if (!wanted.empty() && m_list[i].strName == wanted)
                selected = static_cast<int>(i);
        }
        if (selected < 0 && !wanted.empty()) {
            // A stored connection that is not listed now stays chosen rather than be replaced
            // behind the user's back.
            m_list.push_back({wanted, {}});
            // The added entry has an empty id, which keeps Properties disabled for it. With two
            // listed connections it becomes item 2, and count() - 1 selects it.
            m_entries->addItem(FromAnsi(wanted));
            selected = m_entries->count() - 1;
        }
        // Reached with no wanted name, as after New Connection. The position is capped at the last
        // item: with nPos 3 and two entries, item 1 is selected. An empty list leaves -1, which
        // means no selection.
        if (selected < 0 && m_entries->count() > 0)
            selected = std::min(nPos, m_entries->count() - 1);
        m_entries->setCurrentIndex(selected);
        m_bLoading = false;
        UpdateEnabled();
    });
}

void CDialupConfigPage::UpdateEnabled()
{
    m_dial->setEnabled(m_bAvailable);
    const bool on = m_bAvailable && m_dial->isChecked();
    for (QWidget* w : std::initializer_list<QWidget*>{m_entries, m_user, m_password, m_savePassword,
                                                      m_close, m_minutes})
        w->setEnabled(on);
    // Both editor buttons need dialling switched on as well as a service that can edit entries;
    // Properties further needs a listed entry with an id.
    const bool editor = on && m_dialup && m_dialup->CanEditEntries();
    const int i = m_entries->currentIndex();
    m_properties->setEnabled(editor && i >= 0 && i < static_cast<int>(m_list.size()) &&
                             !m_list[static_cast<std::size_t>(i)].strId.empty());
    m_newConnection->setEnabled(editor);
}

void CDialupConfigPage::OnProperties()
{
    const int i = m_entries->currentIndex();
    if (!m_dialup || i < 0 || i >= static_cast<int>(m_list.size()))
        return;
    m_dialup->EditEntry(m_list[static_cast<std::size_t>(i)].strId, [] {});
}

void CDialupConfigPage::OnNewConnection()
{
    if (!m_dialup)
        return;
    std::weak_ptr<bool> alive = m_alive;
    // With nothing selected the index is -1, which becomes 0, so that the first entry is chosen
    // once the list has been read again.
    const int nPos = std::max(0, m_entries->currentIndex());
    m_dialup->CreateEntry([this, alive, nPos] {
        // The list may have a new entry; the same position is selected again.
        if (!alive.expired() && m_dialup)
            FillEntries({}, nPos);
    });
}

std::string CDialupConfigPage::ChosenConnection() const
{
    // Until the service has answered, the stored choice stands.
    return m_bListed ? ToAnsi(m_entries->currentText()) : m_frame.Settings().m_strRasConnection;
}

bool CDialupConfigPage::Validate()
{
    // Without a service the input fields are disabled and Store ignores the minutes, so there is
    // nothing to check.
    if (!m_bAvailable)
        return true;
    if (m_dial->isChecked() && ChosenConnection().empty()) {
        Tell(FromAnsi(LoadString(IDS_NO_DIALUP_ENTRY)));
        return false;
    }
    return CheckNumber(m_minutes, m_nMinutes);
}

void CDialupConfigPage::Store()
{
    CSettings& s = m_frame.Settings();
    if (!m_bAvailable) {
        // Without a service only dialling is switched off; the rest stays for later.
        s.m_bRasEnabled = false;
        return;
    }
    // Each field is written even when dialling is off, so the user's details are still there when
    // it is switched on again.
    s.m_bRasEnabled = m_dial->isChecked();
    s.m_strRasConnection = ChosenConnection();
    s.m_strRasUserName = ToAnsi(m_user->text());
    // In memory only: the settings file gets a marker, the secret goes to the credential store.
    s.m_strRasPassword = ToAnsi(m_password->text());
    s.m_bRasSavePassword = m_savePassword->isChecked();
    s.m_bRasClose = m_close->isChecked();
    // This is the number CheckNumber accepted in Validate, not a fresh reading of the spin box.
    s.m_nRasCloseTimeout = m_nMinutes;
}

}  // namespace tickora
