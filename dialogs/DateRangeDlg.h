// "Define Range": a start and an end day in two date edits. The caller presets both (0 = the
// frame's current time), may disable either and may replace the caption; after OK both hold
// the chosen days at 00:00 local time. A start after the end is refused with a message.
#pragma once

#include "dialogs/DialogHost.h"
#include "model/TimeUtil.h"

#include <QDialog>

#include <string>

namespace tickora {

class CDateEdit;

class CDateRangeDlg : public QDialog {
    Q_OBJECT
public:
    // tNow: the frame's current time, which a preset of 0 stands for.
    CDateRangeDlg(const CDialogHost& host, Time64 tNow);

    Time64 m_tEnd = 0;
    bool m_bEndEnabled = true;
    Time64 m_tStart = 0;
    bool m_bStartEnabled = true;
    std::string m_strCaption;  // replaces "Define Range" when not empty

    int DoModal();
    CDateEdit* GetStartEdit() const { return m_pStart; }
    CDateEdit* GetEndEdit() const { return m_pEnd; }

    void accept() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    const CDialogHost& m_host;
    Time64 m_tNow;
    CDateEdit* m_pStart = nullptr;
    CDateEdit* m_pEnd = nullptr;
    bool m_bInitialised = false;
};

}  // namespace tickora
