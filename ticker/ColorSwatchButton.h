// A button that shows a colour as a filled rectangle in a raised frame; the page that owns it
// opens the colour picker when it is clicked. Disabled, it shows the desktop's colour instead
// of its own.
#pragma once

#include "model/Settings.h"

#include <QAbstractButton>

namespace tickora {

class CColorSwatchButton : public QAbstractButton {
    Q_OBJECT
public:
    explicit CColorSwatchButton(QWidget* parent = nullptr);

    void SetColor(COLORREF c);
    COLORREF GetColor() const { return m_color; }
    void Enable(bool bEnable);

    QSize sizeHint() const override { return {40, 20}; }

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    COLORREF m_color = 0;
};

}  // namespace tickora
