/*
 * Builds the main window's tool bars, combo boxes and status panes, keeps their contents current
 * and answers the commands that show or hide them. Create has to run first, because the bar, combo
 * and label pointers are null until then; the pane and combo methods do nothing or report "nothing
 * selected" in that state. The combos signal every index change, so the fill and select methods
 * raise m_bFilling around their own changes and only a user's pick reaches onCategoryChanged or
 * onServerChanged. LoadState and SaveState pass the layout between the window and the settings
 * store.
 */
#include "shell/FrameBars.h"

#include "model/SettingsStore.h"
#include "platform/Codec.h"
#include "shell/CommandRouter.h"

#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QMainWindow>
#include <QStatusBar>
#include <QToolBar>

namespace tickora {

namespace {
// Holds only until the first countdown text arrives, which sizes the pane to itself.
constexpr int kCountdownInitialWidth = 200;
// LoadState and SaveState must use the same section, or a saved layout is not found again.
constexpr std::string_view kBarStateSection = "Toolbars3";
}  // namespace

CFrameBars::CFrameBars(QMainWindow& window) : QObject(&window), m_window(window) {}

// The router fills each bar from its table and calls makeCombo where the table holds a combo box,
// so the combo pointers are set as a side effect of FillToolBar. The bars then go into the window,
// the panes into the status bar, and the event filters come last, when everything they watch
// exists.
void CFrameBars::Create(CCommandRouter& router)
{
    auto makeBar = [this](const char* title, const char* name) {
        auto* bar = new QToolBar(QString::fromLatin1(title), &m_window);
        // QMainWindow's saveState and restoreState recognise a tool bar by its object name, so
        // changing a name here makes saved layouts lose that bar's place.
        bar->setObjectName(QString::fromLatin1(name));
        bar->setIconSize(QSize(16, 16));
        bar->setAllowedAreas(Qt::AllToolBarAreas);
        return bar;
    };
    m_standardBar = makeBar("Standard", "Standard");
    m_symbolBar = makeBar("Symbol", "Symbol");
    m_networkBar = makeBar("Network", "Network");
    auto makeCombo = [this](unsigned id, int width) -> QWidget* {
        auto* combo = new QComboBox;
        combo->setObjectName(QString::number(id));
        combo->setFixedWidth(width);
        combo->setFocusPolicy(Qt::StrongFocus);
        // Every id other than the category combo's is taken as the server combo. A third combo in
        // the tables would need a branch of its own, or it would replace m_serverCombo.
        if (id == ID_SYMBOL_CATEGORYCOMBO) {
            m_categoryCombo = combo;
            // The callback is looked up when the signal fires, so it may be assigned after Create;
            // while it is unset, a pick does nothing.
            connect(combo, &QComboBox::currentIndexChanged, this, [this] {
                if (!m_bFilling && onCategoryChanged)
                    onCategoryChanged();
            });
        } else {
            m_serverCombo = combo;
            connect(combo, &QComboBox::currentIndexChanged, this, [this] {
                if (!m_bFilling && onServerChanged)
                    onServerChanged();
            });
        }
        return combo;
    };
    router.FillToolBar(m_standardBar, StandardToolBar(), makeCombo);
    router.FillToolBar(m_symbolBar, SymbolToolBar(), makeCombo);
    router.FillToolBar(m_networkBar, NetworkToolBar(), makeCombo);
    // The network bar sits right of the standard bar; the symbol bar gets a row of its own.
    m_window.addToolBar(Qt::TopToolBarArea, m_standardBar);
    m_window.addToolBar(Qt::TopToolBarArea, m_networkBar);
    m_window.addToolBarBreak(Qt::TopToolBarArea);
    m_window.addToolBar(Qt::TopToolBarArea, m_symbolBar);

    m_message = new QLabel;
    m_message->setObjectName(QStringLiteral("MessagePane"));
    m_message->setTextFormat(Qt::PlainText);
    m_countdown = new QLabel;
    m_countdown->setObjectName(QStringLiteral("CountdownPane"));
    m_countdown->setTextFormat(Qt::PlainText);
    m_countdown->setFixedWidth(kCountdownInitialWidth);
    // The message label takes all spare width. As an ordinary widget it is covered by temporary
    // status bar messages, while the permanent countdown label stays visible beside them.
    m_window.statusBar()->addWidget(m_message, 1);
    m_window.statusBar()->addPermanentWidget(m_countdown);

    // A button's hint ends when the pointer leaves it; the button's own leave can be lost (a
    // popup or a dialog grabbing the pointer, the window going to the tray), so leaving the bar
    // or the window ends it too.
    m_statusBar = m_window.statusBar();
    for (QToolBar* bar : {m_standardBar, m_symbolBar, m_networkBar})
        bar->installEventFilter(this);
    m_window.installEventFilter(this);
}

bool CFrameBars::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type t = event->type();
    // The filter sits on the three bars and the window only, so a watched object that is not the
    // window is one of the bars.
    const bool leftBar = t == QEvent::Leave && watched != &m_window;
    const bool leftWindow = watched == &m_window && (t == QEvent::WindowDeactivate ||
                                                     t == QEvent::Hide || t == QEvent::Leave);
    // The status bar itself is asked, never made: the window may be on its way out.
    if ((leftBar || leftWindow) && m_statusBar && !m_statusBar->currentMessage().isEmpty())
        m_statusBar->clearMessage();
    // The base class result lets the event go on to its receiver; this filter only observes.
    return QObject::eventFilter(watched, event);
}

// ---- status panes ---------------------------------------------------------------------------

void CFrameBars::SetStatusText(const QString& text)
{
    // The ticker bar, once there is one, shows the same text.
    if (m_message)
        m_message->setText(text);
}

// The key is compared and never dereferenced, so it may outlive the symbol it stands for. A null
// key is stored too, which makes the next symbol size the pane afresh.
void CFrameBars::SetCountdownText(const QString& text, const void* key)
{
    if (!m_countdown || m_countdown->text() == text)
        return;
    // The pane is sized to the text once per symbol, so it does not change width every
    // second while the same symbol counts down. A text without a symbol ("Updates are off",
    // "Updates are stopped") sizes it every time, or a longer one after a shorter one is cut.
    if (!key || key != m_countdownKey) {
        // Twice the label's margin plus 12 spare pixels: with a margin of 0, a text 80 pixels wide
        // gives a pane of 92.
        const int margin = 2 * m_countdown->margin() + 12;
        m_countdown->setFixedWidth(m_countdown->fontMetrics().horizontalAdvance(text) + margin);
        m_countdownKey = key;
    }
    m_countdown->setText(text);
}

// Temporary messages do not cover a permanent widget, so the countdown is hidden by hand while a
// menu is open and shown again when it closes.
void CFrameBars::OnMenuBarPopup(bool shown)
{
    if (m_countdown && m_window.statusBar()->isVisible())
        m_countdown->setVisible(!shown);
}

// ---- combos ---------------------------------------------------------------------------------

void CFrameBars::FillServerCombo(const std::vector<ServerChoice>& choices)
{
    if (!m_serverCombo)
        return;
    // Adding the first item to an empty combo makes it current and emits a change, which the flag
    // keeps from looking like a user's choice.
    m_bFilling = true;
    m_serverCombo->clear();
    for (const auto& c : choices)
        m_serverCombo->addItem(FromAnsi(c.strName), c.nId);
    m_bFilling = false;
}

void CFrameBars::SelectServer(int nId)
{
    if (!m_serverCombo)
        return;
    m_bFilling = true;
    // findData gives -1 for a service that is not listed, and setting index -1 clears the
    // selection.
    m_serverCombo->setCurrentIndex(m_serverCombo->findData(nId));
    m_bFilling = false;
}

int CFrameBars::GetSelectedServer() const
{
    if (!m_serverCombo || m_serverCombo->currentIndex() < 0)
        return -1;
    return m_serverCombo->currentData().toInt();
}

void CFrameBars::FillCategoryCombo(const std::vector<CViewChoice>& choices)
{
    if (!m_categoryCombo)
        return;
    // The old choice is carried over as text, since the same index may belong to another entry in
    // the new list.
    const int old = m_categoryCombo->currentIndex();
    const std::string remembered =
        old >= 0 ? ToAnsi(m_categoryCombo->itemText(old)) : std::string();
    m_bFilling = true;
    m_categoryCombo->clear();
    for (const CViewChoice& c : choices)
        m_categoryCombo->addItem(FromAnsi(c.strText), static_cast<uint>(c.nViewId));
    // An empty list leaves the combo without a selection, and GetSelectedCategory then returns 0.
    if (!choices.empty())
        m_categoryCombo->setCurrentIndex(
            old >= 0 ? CQuotewellDoc::FindViewChoice(choices, remembered) : 0);
    m_bFilling = false;
}

std::uint16_t CFrameBars::GetSelectedCategory() const
{
    if (!m_categoryCombo || m_categoryCombo->currentIndex() < 0)
        return 0;
    // View ids are 16 bits wide, so only the low half of the item data counts: 0x10005 reads as 5.
    // SelectCategory masks the same way when it compares.
    return static_cast<std::uint16_t>(m_categoryCombo->currentData().toUInt() & 0xFFFF);
}

// An id that no entry carries leaves the current selection as it is.
void CFrameBars::SelectCategory(std::uint16_t nViewId)
{
    if (!m_categoryCombo || GetSelectedCategory() == nViewId)
        return;
    for (int i = 0; i < m_categoryCombo->count(); ++i) {
        if ((m_categoryCombo->itemData(i).toUInt() & 0xFFFF) == nViewId) {
            m_bFilling = true;
            m_categoryCombo->setCurrentIndex(i);
            m_bFilling = false;
            return;
        }
    }
}

// ---- layout ---------------------------------------------------------------------------------

void CFrameBars::LoadState(const ISettingsStore& store)
{
    // Call after Create, because restoreState can only place bars that already exist. A value
    // missing from the store leaves that part of the layout unchanged.
    if (const auto state = store.ReadBinary("state", kBarStateSection)) {
        m_window.restoreState(QByteArray(reinterpret_cast<const char*>(state->data()),
                                         static_cast<qsizetype>(state->size())));
    }
    if (const auto bar = store.ReadInt("statusbar", kBarStateSection))
        m_window.statusBar()->setVisible(*bar != 0);
}

void CFrameBars::SaveState(ISettingsStore& store) const
{
    const QByteArray state = m_window.saveState();
    store.WriteBinary("state", std::vector<std::uint8_t>(state.begin(), state.end()),
                      kBarStateSection);
    // isVisible is true only while the window itself is shown, so the state is to be saved before
    // the window is hidden.
    store.WriteInt("statusbar", m_window.statusBar()->isVisible() ? 1 : 0, kBarStateSection);
}

// ---- the bar toggles ------------------------------------------------------------------------

QToolBar* CFrameBars::BarOf(unsigned id) const
{
    switch (id) {
    case ID_VIEW_TOOLBAR:
        return m_standardBar;
    case ID_OPTIONS_NETWORKTOOLBAR:
        return m_networkBar;
    case ID_OPTIONS_SYMBOLTOOLBAR:
        return m_symbolBar;
    default:
        return nullptr;
    }
}

// Returns true only for the three tool bars and the status bar; false tells the caller that the id
// belongs to someone else.
bool CFrameBars::OnCommand(unsigned id)
{
    if (QToolBar* bar = BarOf(id)) {
        bar->setVisible(!bar->isVisible());
        return true;
    }
    if (id == ID_VIEW_STATUS_BAR) {
        m_window.statusBar()->setVisible(!m_window.statusBar()->isVisible());
        return true;
    }
    return false;
}

bool CFrameBars::OnUpdateCommand(CCmdUI& ui)
{
    if (QToolBar* bar = BarOf(ui.id)) {
        ui.Enable(true);
        ui.SetCheck(bar->isVisible());
        return true;
    }
    if (ui.id == ID_VIEW_STATUS_BAR) {
        ui.Enable(true);
        ui.SetCheck(m_window.statusBar()->isVisible());
        return true;
    }
    return false;
}

}  // namespace tickora
