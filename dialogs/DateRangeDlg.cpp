/*
 * Lets the user pick two days and hands them back through m_tStart and m_tEnd, which also carry
 * the presets in. The caller sets the public members between construction and DoModal, since the
 * first show copies them into the edits. Only an accepted range is written back; after Cancel or a
 * refusal the members keep their presets.
 */
#include "dialogs/DateRangeDlg.h"

#include "controls/DateEdit.h"
#include "platform/Codec.h"

#include <QDialogButtonBox>
#include <QFormLayout>

namespace tickora {

namespace {

constexpr const char* kInvalidTimeText = "Invalid time value entered";

}  // namespace

CDateRangeDlg::CDateRangeDlg(const CDialogHost& host, Time64 tNow)
    : QDialog(host.pParent), m_host(host), m_tNow(tNow)
{
    setWindowTitle(QStringLiteral("Define Range"));
    auto* form = new QFormLayout(this);
    m_pStart = new CDateEdit(this);
    m_pStart->setObjectName(QStringLiteral("start"));
    m_pEnd = new CDateEdit(this);
    m_pEnd->setObjectName(QStringLiteral("end"));
    form->addRow(QStringLiteral("&Start Date:"), m_pStart);
    form->addRow(QStringLiteral("&End Date:"), m_pEnd);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    form->addRow(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &CDateRangeDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CDateRangeDlg::reject);
}

int CDateRangeDlg::DoModal()
{
    return m_host.Run(*this);
}

void CDateRangeDlg::showEvent(QShowEvent* event)
{
    // A later show must not put the presets back over days already picked.
    if (!m_bInitialised) {
        m_bInitialised = true;
        m_pStart->SetTime(m_tStart != 0 ? m_tStart : m_tNow);
        m_pStart->setEnabled(m_bStartEnabled);
        m_pEnd->SetTime(m_tEnd != 0 ? m_tEnd : m_tNow);
        m_pEnd->setEnabled(m_bEndEnabled);
        if (!m_strCaption.empty())
            setWindowTitle(FromAnsi(m_strCaption));
        (m_bStartEnabled ? m_pStart : m_pEnd)->setFocus();
    }
    QDialog::showEvent(event);
}

void CDateRangeDlg::accept()
{
    // The edits' date values, not their two-digit texts.
    const Time64 tStart = m_pStart->GetDayStart();
    const Time64 tEnd = m_pEnd->GetDayStart();
    // A day start of -1 counts as no valid date. Equal days pass, so 5 March to 5 March is a
    // one-day range, while 6 March to 5 March is refused.
    if (tStart == -1 || tEnd == -1 || tStart > tEnd) {
        m_host.Warn(this, QString::fromLatin1(kInvalidTimeText));
        return;
    }
    m_tStart = tStart;
    m_tEnd = tEnd;
    QDialog::accept();
}

}  // namespace tickora
