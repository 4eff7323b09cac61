/*
 * Builds the whole dialog in its constructor, including the memory figure, which is read once
 * there and not refreshed.
 */
#include "dialogs/AboutDlg.h"

#include "controls/HyperlinkLabel.h"
#include "model/Strings.h"
#include "platform/Codec.h"

#include <QDialogButtonBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <unistd.h>

namespace tickora {

namespace {

// sysconf gives -1 for a value it cannot tell, and the result is then 0. Both factors are widened
// before the multiplication, so the product does not overflow where long has 32 bits.
unsigned long long PhysicalMemory()
{
    const long pages = sysconf(_SC_PHYS_PAGES);
    const long size = sysconf(_SC_PAGE_SIZE);
    return pages > 0 && size > 0
               ? static_cast<unsigned long long>(pages) * static_cast<unsigned long long>(size)
               : 0;
}

}  // namespace

std::string CAboutDlg::MemoryText(unsigned long long totalBytes)
{
    // The division drops any part of a KB: 1536 bytes give "RAM: 1 KB".
    return "RAM: " + std::to_string(totalBytes / 1024) + " KB";
}

CAboutDlg::CAboutDlg(const std::string& appName, const std::string& versionText,
                     const std::string& productAddress, QWidget* parent)
    : QDialog(parent), m_link(new CHyperlinkLabel(this)), m_version(new CHyperlinkLabel(this))
{
    setWindowTitle(FromAnsi("About " + appName));
    auto* icon = new QLabel(this);
    icon->setPixmap(QGuiApplication::windowIcon().pixmap(48, 48));
    m_version->SetFont(QStringLiteral("Arial"), 12, 700, false);
    m_version->setText(FromAnsi(appName + " v" + versionText));
    m_link->SetURL(productAddress);
    // The memory text alone: this system is none of the platforms the other texts name.
    auto* system = new QLabel(FromAnsi(MemoryText(PhysicalMemory())), this);
    system->setTextFormat(Qt::PlainText);
    m_system = system;

    auto* text = new QVBoxLayout;
    text->addWidget(m_version);
    text->addWidget(m_link);
    text->addWidget(system);
    auto* top = new QHBoxLayout;
    top->addWidget(icon, 0, Qt::AlignTop);
    top->addLayout(text, 1);
    auto* buttons = new QDialogButtonBox(this);
    // The reject role makes this button end the dialog as Esc does, with the result Rejected; as
    // the default button it also answers Enter.
    buttons->addButton(QStringLiteral("Continue"), QDialogButtonBox::RejectRole)->setDefault(true);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(buttons);
}

QString CAboutDlg::SystemText() const
{
    // The cast holds because the constructor stores a QLabel in m_system; a change of that
    // widget's type must be made here too.
    return static_cast<QLabel*>(m_system)->text();
}

}  // namespace tickora
