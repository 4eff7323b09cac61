/*
 * Leads the user through three pages that hand their choices on through the sheet's members: the
 * first stores a server index, the second turns that server's answer into a wanted flag and an
 * address, and the third acts on them. OnPageChanged drives this by letting the page being left
 * store its state before the new one acts. Network work runs in modal dialogs started from a zero
 * timer, and m_bQueried and m_bDone keep a finished step from running again when the user moves
 * back and forth.
 */
#include "wizard/SWUpdateWizard.h"

#include "model/Strings.h"
#include "platform/Codec.h"
#include "quotes/ServerParams.h"
#include "wizard/DownloadDlg.h"
#include "wizard/VersionInfoDlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QSpinBox>
#include <QTimer>
#include <QVBoxLayout>

namespace tickora {

namespace {

QLabel* Wrapped(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setWordWrap(true);
    // Text set on the label later, such as the query's result on page 2, is shown literally even
    // if it contains markup.
    label->setTextFormat(Qt::PlainText);
    return label;
}

}  // namespace

CSWUpdatePage::CSWUpdatePage(CSWUpdateWizard& wizard, const QString& title)
    : m_wizard(wizard), m_title(new QLabel(title, this))
{
    QFont font(QStringLiteral("Times New Roman"));
    font.setPointSize(14);
    font.setBold(true);
    m_title->setFont(font);
    // The page constructors below fetch this with layout() and static_cast it to QVBoxLayout, so
    // its type must stay the same.
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_title);
}

// ---- page 1: the version server ----

CSWUpdateWiz0::CSWUpdateWiz0(CSWUpdateWizard& wizard)
    : CSWUpdatePage(wizard, QStringLiteral("Software Update Wizard")),
      m_label(new QLabel(QStringLiteral("Select server:"), this)),
      m_combo(new QComboBox(this))
{
    setWindowTitle(QStringLiteral("Software Update Wizard -- Page 1 of 3"));
    auto* layout = static_cast<QVBoxLayout*>(this->layout());
    layout->addWidget(
        Wrapped(QStringLiteral("Welcome to the Software Update Wizard!  This wizard will help you "
                               "determine if you have the latest released version of this software "
                               "by asking an Verdigon server."),
                this));
    layout->addWidget(
        Wrapped(QStringLiteral("If this software is found to be out of date, you will have the "
                               "option of downloading the latest version."),
                this));
    auto* row = new QHBoxLayout;
    m_label->setBuddy(m_combo);
    row->addWidget(m_label);
    row->addWidget(m_combo, 1);
    layout->addLayout(row);
    layout->addStretch();
}

void CSWUpdateWiz0::initializePage()
{
    m_combo->clear();
    for (const std::string& host : m_wizard.m_serverHosts)
        m_combo->addItem(FromAnsi(host));
    // A stored index outside the list falls back to the first server: with 3 hosts, 5 or -1
    // becomes 0. An empty list leaves the combo at -1, which OnKillActive ignores, so the stored
    // index survives.
    m_combo->setCurrentIndex(m_wizard.m_nChosenServer >= 0 &&
                                     m_wizard.m_nChosenServer < m_combo->count()
                                 ? m_wizard.m_nChosenServer
                                 : 0);
    const bool choice = m_wizard.m_serverHosts.size() >= 2;
    m_label->setVisible(choice);
    m_combo->setVisible(choice);
}

void CSWUpdateWiz0::OnKillActive()
{
    if (m_combo->currentIndex() >= 0)
        m_wizard.m_nChosenServer = m_combo->currentIndex();
}

// ---- page 2: the results ----

CSWUpdateWiz1::CSWUpdateWiz1(CSWUpdateWizard& wizard)
    : CSWUpdatePage(wizard, QStringLiteral("Version Check Results")),
      m_results(Wrapped(QString(), this)),
      m_check(new QCheckBox(this)),
      m_locations(new QComboBox(this))
{
    setWindowTitle(QStringLiteral("Software Update Wizard -- Page 2 of 3"));
    auto* layout = static_cast<QVBoxLayout*>(this->layout());
    layout->addWidget(m_results);
    layout->addWidget(m_check);
    layout->addWidget(m_locations);
    layout->addStretch();
    m_check->setChecked(true);
    m_check->hide();
    m_locations->hide();
}

void CSWUpdateWiz1::OnSetActive()
{
    if (m_bQueried || m_bQuerying)
        return;
    // After the page is on screen, so the query's dialog opens over it.
    QTimer::singleShot(0, this, &CSWUpdateWiz1::Query);
}

void CSWUpdateWiz1::Query()
{
    // Checked again because the timer fires later: the user may have left the page by then, or
    // left and returned, which queues a second call.
    if (m_bQueried || m_bQuerying || m_wizard.currentPage() != this)
        return;
    m_bQuerying = true;
    const CUpdateWizardContext& ctx = m_wizard.Context();
    CVersionInfoDlg dlg(ctx.fetch, &m_wizard);
    // A negative index counts as 0, since the cast would make it huge. The two lists are bounded
    // separately: with 3 hosts, 1 path and index 2, the host is set and the path stays empty, for
    // which the dialog uses its default. An empty host makes the dialog end as cancelled.
    const auto chosen = static_cast<std::size_t>(std::max(0, m_wizard.m_nChosenServer));
    if (chosen < m_wizard.m_serverHosts.size())
        dlg.m_strServerHost = m_wizard.m_serverHosts[chosen];
    if (chosen < m_wizard.m_serverPaths.size())
        dlg.m_strServerPath = m_wizard.m_serverPaths[chosen];
    dlg.m_bFirstQuery = ctx.bFirstQuery;
    dlg.m_strProductName = ctx.strAppName;
    dlg.onAnswered = ctx.onAnswered;
    // Points at a local object, so it is cleared as soon as the modal loop returns.
    m_wizard.m_openQuery = &dlg;
    const int result = dlg.DoModal();
    m_wizard.m_openQuery = nullptr;
    m_bQuerying = false;
    if (result != QDialog::Accepted) {
        m_results->setText(FromAnsi(std::string(VersionString(IDS_VERSION_ERROR))));
        Show(VersionCheckResult{});
        return;  // not queried: coming back to the page asks again
    }
    // Set before Show, which then writes the result's text even when answered is false.
    m_bQueried = true;
    Show(CheckVersions(dlg.AnswerLines(), ctx.strOwnVersion, ctx.nInstalledServerParams,
                       ctx.strAppName));
}

void CSWUpdateWiz1::Show(const VersionCheckResult& r)
{
    if (r.answered || m_bQueried)
        m_results->setText(FromAnsi(r.text));
    if (!r.checkText.empty())
        m_check->setText(FromAnsi(r.checkText));
    m_check->setChecked(r.checkTicked);
    m_check->setEnabled(r.checkEnabled);
    m_locations->clear();
    for (const std::string& url : r.locations)
        m_locations->addItem(FromAnsi(url));
    if (!r.locations.empty())
        m_locations->setCurrentIndex(0);
    m_wizard.m_strReleaseAddress = r.releaseAddress;
    m_wizard.m_strServerParamsAddress = r.serverParamsAddress;
    m_check->setVisible(r.showCheck);
    m_locations->setVisible(!r.locations.empty());
}

void CSWUpdateWiz1::OnKillActive()
{
    // QWizard has already hidden the page when this runs, so isVisible() would be false here;
    // isHidden() is true only if the box itself was hidden. A hidden box means no download,
    // whatever its tick.
    m_wizard.m_bDownloadWanted = !m_check->isHidden() && m_check->isChecked();
    if (m_locations->count() > 0)
        m_wizard.m_strReleaseAddress = ToAnsi(m_locations->currentText());
}

// ---- page 3: get it, and the reminder ----

CSWUpdateWiz2::CSWUpdateWiz2(CSWUpdateWizard& wizard)
    : CSWUpdatePage(wizard, QStringLiteral("Done!")), m_days(new QSpinBox(this))
{
    setWindowTitle(QStringLiteral("Software Update Wizard -- Page 3 of 3"));
    auto* layout = static_cast<QVBoxLayout*>(this->layout());
    layout->addWidget(
        Wrapped(QStringLiteral("Thank you for using the Software Update Wizard!"), this));
    auto* row = new QHBoxLayout;
    auto* remind = new QLabel(QStringLiteral("Remind me to run the Wizard again in"), this);
    remind->setBuddy(m_days);
    row->addWidget(remind);
    row->addWidget(m_days);
    row->addWidget(new QLabel(QStringLiteral("days."), this));
    row->addStretch();
    layout->addLayout(row);
    layout->addStretch();
    m_days->setRange(1, 99);
}

void CSWUpdateWiz2::initializePage()
{
    m_days->setValue(std::clamp(m_wizard.m_nReminderDays, 1, 99));
}

void CSWUpdateWiz2::OnSetActive()
{
    // m_bDone is set only once there is an address to act on, so a user who first declined can go
    // back, tick the box and still get it. A release address wins when both addresses are set.
    if (m_bDone || !m_wizard.m_bDownloadWanted)
        return;
    const CUpdateWizardContext& ctx = m_wizard.Context();
    if (!m_wizard.m_strReleaseAddress.empty()) {
        m_bDone = true;
        if (ctx.openUrl)
            ctx.openUrl(m_wizard.m_strReleaseAddress);
    } else if (!m_wizard.m_strServerParamsAddress.empty()) {
        m_bDone = true;
        QTimer::singleShot(0, this, &CSWUpdateWiz2::GetServerParams);
    }
}

void CSWUpdateWiz2::GetServerParams()
{
    const CUpdateWizardContext& ctx = m_wizard.Context();
    CDownloadDlg dlg(ctx.fetch, &m_wizard);
    dlg.m_strAddress = m_wizard.m_strServerParamsAddress;
    dlg.m_bKeepBody = true;
    if (dlg.DoModal() != QDialog::Accepted)
        return;
    // The body belongs to the dialog's client, so this runs while dlg still exists. It also runs
    // when there is no message callback to report the outcome.
    const ServerParamsInstall r =
        InstallServerParams(dlg.Client().Body(), ctx.nInstalledServerParams, ctx.strInstallDir);
    if (!ctx.message)
        return;
    if (r.installed)
        ctx.message(std::string(VersionString(IDS_WIZARD_INSTALLED)), false);
    else
        ctx.message(r.error, true);
}

bool CSWUpdateWiz2::validatePage()
{
    // Reached on Finish; returning false keeps the wizard open. The interval is stored only after
    // this check, so cancelling the wizard keeps the caller's value.
    if (!m_days->hasAcceptableInput()) {
        if (m_wizard.Context().message)
            m_wizard.Context().message(
                SubstituteArgs(VersionString(IDS_ENTER_NUMBER_BETWEEN), {"1", "99"}), true);
        return false;
    }
    m_wizard.m_nReminderDays = m_days->value();
    return true;
}

// ---- the sheet ----

CSWUpdateWizard::CSWUpdateWizard(CUpdateWizardContext context, QWidget* parent)
    : QWizard(parent),
      m_context(std::move(context)),
      m_page0(new CSWUpdateWiz0(*this)),
      m_page1(new CSWUpdateWiz1(*this)),
      m_page2(new CSWUpdateWiz2(*this))
{
    setWindowTitle(FromAnsi(std::string(VersionString(IDS_WIZARD_CAPTION))));
    // Pages keep their state when the user goes back, as a property sheet's do.
    setOption(QWizard::IndependentPages, true);
    setOption(QWizard::NoBackButtonOnStartPage, true);
    // QWizard numbers the pages 0, 1 and 2 in this order, which is also the order of Next, and
    // takes ownership of them.
    addPage(m_page0);
    addPage(m_page1);
    addPage(m_page2);
    connect(this, &QWizard::currentIdChanged, this, &CSWUpdateWizard::OnPageChanged);
}

void CSWUpdateWizard::OnPageChanged(int id)
{
    // The signal carries only the new id, so m_nShown remembers the page being left; at the start
    // it is -1 and page() returns null. QWizard calls initializePage before this signal, so what
    // the previous page stores here can be read in OnSetActive but not yet in initializePage.
    if (auto* left = qobject_cast<CSWUpdatePage*>(page(m_nShown)))
        left->OnKillActive();
    m_nShown = id;
    if (auto* shown = qobject_cast<CSWUpdatePage*>(page(id)))
        shown->OnSetActive();
}

int CSWUpdateWizard::DoModal()
{
    return m_context.fetch.RunModal([this] { return exec(); });
}

}  // namespace tickora
