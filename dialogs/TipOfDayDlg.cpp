/*
 * Shows tips from a text held in memory, walking through it by a byte position. The constructor
 * restores that position from the settings store, resets it when the file's time stamp differs,
 * and shows the first tip; each Next Tip moves it on, and the destructor saves it. The store is
 * held by reference, so it must outlive the dialog.
 */
#include "dialogs/TipOfDayDlg.h"

#include "model/FileIo.h"
#include "model/SettingsStore.h"
#include "model/TipsFile.h"
#include "platform/Codec.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include <ctime>

namespace tickora {

namespace {

constexpr std::string_view kTipSection = "Tip";
constexpr std::uint64_t kMaxTipsFileBytes = 1024 * 1024;

// The modification time in the C library's standard text form, without its line end.
std::string TimeStampText(const QString& path)
{
    const std::time_t t =
        static_cast<std::time_t>(QFileInfo(path).lastModified().toSecsSinceEpoch());
    char buf[64] = {};
    std::tm tm{};
    // The stamp is in local time, so a change of time zone alters it too and starts the tips
    // again.
    localtime_r(&t, &tm);
    std::strftime(buf, sizeof buf, "%a %b %d %H:%M:%S %Y", &tm);
    return buf;
}

}  // namespace

bool CTipOfDayDlg::ShowAtStartup(const ISettingsStore& store)
{
    // The stored value is inverted: 0 or a missing value means show, anything else means hide.
    return store.ReadInt("StartUp", kTipSection).value_or(0) == 0;
}

CTipOfDayDlg::CTipOfDayDlg(ISettingsStore& store, const QString& tipsPath, QWidget* parent)
    : QDialog(parent),
      m_store(store),
      m_tip(new QLabel(this)),
      m_startup(new QCheckBox(QStringLiteral("&Show Tips on Startup"), this)),
      m_next(new QPushButton(QStringLiteral("&Next Tip"), this)),
      m_header(new QWidget(this))
{
    setWindowTitle(QStringLiteral("Tip of the Day"));
    m_startup->setChecked(ShowAtStartup(store));
    // Clamped before the cast, since a stored -1 would become a huge unsigned position.
    m_nPos = static_cast<std::size_t>(
        std::max<std::int64_t>(0, store.ReadInt("FilePos", kTipSection).value_or(0)));

    std::string error;
    m_bOpen = !tipsPath.isEmpty() &&
              ReadWholeFile(ToAnsi(tipsPath), m_strText, &error, kMaxTipsFileBytes);
    if (!m_bOpen) {
        m_tip->setText(QStringLiteral("Tips file does not exist in the prescribed directory"));
    } else {
        const std::string stamp = TimeStampText(tipsPath);
        // This has to come before GetNextTipString, which reads from m_nPos. A missing stamp
        // counts as empty and so differs as well.
        if (store.ReadString("TimeStamp", kTipSection).value_or("") != stamp) {
            m_nPos = 0;  // a new tips file starts at its first tip
            store.WriteString("TimeStamp", stamp, kTipSection);
        }
        GetNextTipString();
    }

    m_tip->setTextFormat(Qt::PlainText);
    m_tip->setWordWrap(true);
    m_tip->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_tip->setAutoFillBackground(true);
    QPalette white = m_tip->palette();
    white.setColor(QPalette::Window, Qt::white);
    white.setColor(QPalette::WindowText, Qt::black);
    m_tip->setPalette(white);
    m_tip->setMargin(8);
    m_tip->setMinimumSize(m_tip->fontMetrics().averageCharWidth() * 50,
                          m_tip->fontMetrics().height() * 6);
    // The header is an empty widget that only reserves space; paintEvent draws into its rectangle.
    m_header->setMinimumHeight(m_tip->fontMetrics().height() * 3);
    m_next->setEnabled(m_bOpen);

    auto* close = new QPushButton(QStringLiteral("&Close"), this);
    close->setDefault(true);
    connect(close, &QPushButton::clicked, this, &CTipOfDayDlg::accept);
    connect(m_next, &QPushButton::clicked, this, &CTipOfDayDlg::OnNextTip);
    auto* frame = new QVBoxLayout;
    frame->setSpacing(0);
    frame->addWidget(m_header);
    frame->addWidget(m_tip, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_startup);
    buttons->addStretch();
    buttons->addWidget(m_next);
    buttons->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(frame, 1);
    layout->addLayout(buttons);
}

CTipOfDayDlg::~CTipOfDayDlg()
{
    // Runs however the dialog was closed. If the file could not be read, the stored position is
    // left for the next time.
    if (m_bOpen)
        m_store.WriteInt("FilePos", static_cast<std::int64_t>(m_nPos), kTipSection);
}

void CTipOfDayDlg::GetNextTipString()
{
    if (const auto tip = ReadNextTip(m_strText, m_nPos)) {
        std::string text = tip->tip;
        // Strips all trailing line ends, so "Text\r\n\r\n" is shown as "Text" without blank lines
        // below it.
        while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
            text.pop_back();
        m_tip->setText(FromAnsi(text));
        m_nPos = tip->nextPos;
    } else {
        // Only comments and blank lines: one pass, then this instead of searching for ever.
        m_tip->setText(QStringLiteral("Trouble reading the tips file"));
    }
}

void CTipOfDayDlg::OnNextTip()
{
    GetNextTipString();
}

QString CTipOfDayDlg::TipText() const
{
    return m_tip->text();
}

// Close comes here, but Escape goes to reject and leaves the stored start-up choice as it was.
void CTipOfDayDlg::accept()
{
    m_store.WriteInt("StartUp", m_startup->isChecked() ? 0 : 1, kTipSection);
    QDialog::accept();
}

void CTipOfDayDlg::paintEvent(QPaintEvent* event)
{
    // The painting is on the dialog, beneath its children; it shows because m_header fills no
    // background of its own.
    QDialog::paintEvent(event);
    QPainter p(this);
    const QRect r = m_header->geometry();
    p.fillRect(r, Qt::white);
    // Sizes follow the header height: at 60 pixels the icon is requested at 52 by 52 with a margin
    // of 4, and the text starts 68 pixels from the left edge.
    const QPixmap bulb = windowIcon().pixmap(r.height() - 8, r.height() - 8);
    p.drawPixmap(r.left() + 4, r.top() + 4, bulb);
    QFont f = font();
    f.setBold(true);
    f.setPointSizeF(f.pointSizeF() * 1.4);
    p.setFont(f);
    p.setPen(Qt::black);
    p.drawText(r.adjusted(r.height() + 8, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft,
               QStringLiteral("Did you know..."));
}

}  // namespace tickora
