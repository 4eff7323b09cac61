// The "Ticker Bar" page of the Preferences: the seven ticker colours, the font, the scrolling
// speed and smoothness, and whether the ticker shows prices as fractions or decimals apart
// from the rest of the program. It reads the settings when made and writes them on Apply,
// then has the open ticker redraw with them.
#pragma once

#include "controls/PropertySheet.h"
#include "model/Settings.h"

#include <QColor>
#include <QFont>

#include <array>
#include <functional>
#include <optional>

class QCheckBox;
class QPushButton;
class QRadioButton;
class QSlider;

namespace tickora {

class CColorSwatchButton;

struct CTickerPageContext {
    CSettings* pSettings = nullptr;  // required
    // The ticker can be shown on this desktop; false leaves the page's values unread and
    // unwritten, its controls disabled.
    bool bTickerAvailable = true;
    std::function<void()> updateTicker;  // every item re-rendered, the fonts remade
    // The pickers; null: QColorDialog and QFontDialog. nullopt: cancelled.
    std::function<std::optional<QColor>(QWidget* parent, const QColor& initial)> pickColor;
    std::function<std::optional<QFont>(QWidget* parent, const QFont& initial)> pickFont;
};

class CTickerConfigPage : public CPropertyPage {
    Q_OBJECT
public:
    explicit CTickerConfigPage(CTickerPageContext ctx, QWidget* parent = nullptr);

    bool OnApply() override;
    QString HelpTopic() const override { return QStringLiteral("prefs_ticker"); }

    // The colour buttons in the order of the settings they edit: background, new symbol,
    // old symbol, + change, - change, status line, alert background.
    enum {
        kBg,
        kNew,
        kOld,
        kPlus,
        kMinus,
        kStatus,
        kAlertBg,
        kColorCount
    };
    CColorSwatchButton* ColorButton(int i) const { return m_colors[i]; }
    QSlider* SpeedSlider() const { return m_speed; }
    QSlider* SmoothnessSlider() const { return m_smooth; }
    QCheckBox* OverrideBox() const { return m_override; }
    QRadioButton* FractionsRadio() const { return m_fractions; }
    QRadioButton* DecimalsRadio() const { return m_decimals; }
    QPushButton* FontButton() const { return m_fontButton; }

private:
    void PickColor(int i);
    void PickFont();
    void OnOverride();
    void SetNumericDisplay(int v);

    CTickerPageContext m_ctx;
    std::array<CColorSwatchButton*, kColorCount> m_colors{};
    QSlider* m_speed = nullptr;
    QSlider* m_smooth = nullptr;
    QPushButton* m_fontButton = nullptr;
    QCheckBox* m_override = nullptr;
    QRadioButton* m_fractions = nullptr;
    QRadioButton* m_decimals = nullptr;
    int m_nNumericDisplay = -1;
    // The font as chosen: face (at most 31 characters), weight, italic, size in points.
    std::string m_strFace;
    int m_nWeight = 400;
    bool m_bItalic = false;
    int m_nFontSize = 12;
    bool m_bFilled = false;
};

}  // namespace tickora
