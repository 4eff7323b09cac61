// The About box: the program's name and version, the product's web address as a link, and the
// machine's memory.
#pragma once

#include <QDialog>

#include <functional>
#include <string>

namespace tickora {

class CHyperlinkLabel;

class CAboutDlg : public QDialog {
    Q_OBJECT
public:
    // versionText: the frame's version text ("2.2.1"); productAddress may be empty.
    CAboutDlg(const std::string& appName, const std::string& versionText,
              const std::string& productAddress, QWidget* parent = nullptr);

    CHyperlinkLabel* Link() const { return m_link; }
    CHyperlinkLabel* VersionLabel() const { return m_version; }
    QString SystemText() const;

    // "RAM: %lu KB" of the machine's physical memory.
    static std::string MemoryText(unsigned long long totalBytes);

private:
    CHyperlinkLabel* m_link;
    CHyperlinkLabel* m_version;
    QWidget* m_system;
};

}  // namespace tickora
