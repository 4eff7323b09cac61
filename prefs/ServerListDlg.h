// The "Available Quote Servers" dialog: every quote service with a check box for enabled, in
// the order the user drags them into. OK writes the order and the flags into the live list at
// once (the Network page keeps a snapshot to put it back when the sheet is cancelled); OK is
// available only while at least one service is checked.
#pragma once

#include <QDialog>

class QDialogButtonBox;

namespace tickora {

class CCheckDragListBox;
class CQuoteServerList;

class CServerListDlg : public QDialog {
    Q_OBJECT
public:
    CServerListDlg(CQuoteServerList& servers, QWidget* parent = nullptr);

    CCheckDragListBox* m_list;
    QDialogButtonBox* m_buttons;

    void accept() override;

private:
    void OnCheckChanged();

    CQuoteServerList& m_servers;
};

}  // namespace tickora
