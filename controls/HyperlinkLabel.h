// A label that shows a web address in colour with a hand cursor and opens it when clicked.
// Also used only for its font (the About box's version label).
#pragma once

#include <QColor>
#include <QLabel>

#include <functional>
#include <string>

namespace tickora {

class CHyperlinkLabel : public QLabel {
    Q_OBJECT
public:
    explicit CHyperlinkLabel(QWidget* parent = nullptr);

    // A font of the face, size in points, weight (100-900, 700 bold) and slant.
    bool SetFont(const QString& face, int points, int weight, bool italic);
    void SetTextColor(const QColor& color);
    // Shows the address as the label's text, in red, with the hand cursor; empty: inactive.
    void SetURL(const std::string& address);
    const std::string& URL() const { return m_strURL; }

    // Opens a clicked address (the main window's browser link); without it the desktop's.
    std::function<void(const std::string& address)> openUrl;

protected:
    void mousePressEvent(QMouseEvent* event) override;

private:
    std::string m_strURL;
};

}  // namespace tickora
