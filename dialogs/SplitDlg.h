// The Split dialog: a ratio a : b (a shares after the split for every b before it) and the
// day it took effect. OK refuses a ratio number that is not a number greater than 0, so
// nothing downstream divides by zero. RunSplitCommand carries the split out.
#pragma once

#include "dialogs/PortfolioDialogContext.h"
#include "model/SplitRecord.h"
#include "model/TimeUtil.h"

#include <QDialog>

class QLineEdit;
class QPushButton;

namespace tickora {

class CDateEdit;

class CSplitDialog : public QDialog {
    Q_OBJECT
public:
    explicit CSplitDialog(const CPortfolioDialogContext& ctx);

    int DoModal();
    // After OK: the ratio and the first second of the chosen day.
    const CSplitRatio& GetRatio() const { return m_ratio; }
    Time64 GetDay() const { return m_tDay; }

    QLineEdit* m_pNew = nullptr;
    QLineEdit* m_pOld = nullptr;
    CDateEdit* m_pDate = nullptr;
    QPushButton* m_pOk = nullptr;

private:
    void OnOK();

    CPortfolioDialogContext m_ctx;
    CSplitRatio m_ratio;
    Time64 m_tDay = 0;
};

// What the split command did.
struct CSplitOutcome {
    bool bApplied = false;         // tranches rescaled and a Split recorded
    bool bHistoryChanged = false;  // the caller rewrites the history files when it applies
};

// The split command of a symbol's portfolio: the dialog, then "already split that day" or
// the question whether to adjust the history (Cancel: nothing), then the split.
CSplitOutcome RunSplitCommand(const CPortfolioDialogContext& ctx, CStockInfo& symbol);

}  // namespace tickora
