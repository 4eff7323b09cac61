// The symbol list's Find dialog: one text, Find Next and Cancel, modeless. It reports the
// text once (Find Next) or its closing, and then goes away.
#pragma once

#include <QDialog>

class QLineEdit;
class QPushButton;

namespace tickora {

class CSymbolFindDlg : public QDialog {
    Q_OBJECT
public:
    CSymbolFindDlg(const QString& text, QWidget* parent);

    QLineEdit* Edit() const { return m_pEdit; }
    QPushButton* FindNextButton() const { return m_pFind; }

signals:
    void findNext(const QString& text);
    void closedWithoutFind();

protected:
    void reject() override;

private:
    QLineEdit* m_pEdit;
    QPushButton* m_pFind;
    bool m_bDone = false;
};

}  // namespace tickora
