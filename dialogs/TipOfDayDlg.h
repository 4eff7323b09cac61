// The Tip of the Day: one tip at a time from the tips file, remembering where it stopped (the
// "Tip" section: "StartUp", "FilePos", "TimeStamp"). A tips file that changed starts again at
// its first tip.
#pragma once

#include <QDialog>

#include <cstddef>
#include <string>

class QCheckBox;
class QLabel;
class QPushButton;

namespace tickora {

class ISettingsStore;

class CTipOfDayDlg : public QDialog {
    Q_OBJECT
public:
    // tipsPath: the tips file beside the program; store: where the "Tip" values live.
    CTipOfDayDlg(ISettingsStore& store, const QString& tipsPath, QWidget* parent = nullptr);
    ~CTipOfDayDlg() override;

    // Whether the tips are shown at start-up, from the stored "StartUp" value.
    static bool ShowAtStartup(const ISettingsStore& store);

    void OnNextTip();
    QString TipText() const;
    QCheckBox* StartupCheck() const { return m_startup; }
    QPushButton* NextButton() const { return m_next; }

    void accept() override;  // Close: "StartUp" follows the check box

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void GetNextTipString();

    ISettingsStore& m_store;
    std::string m_strText;  // the whole tips file; empty when it could not be read
    bool m_bOpen = false;
    std::size_t m_nPos = 0;
    QLabel* m_tip;
    QCheckBox* m_startup;
    QPushButton* m_next;
    QWidget* m_header;
};

}  // namespace tickora
