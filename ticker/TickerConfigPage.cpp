/*
 * Builds a preferences page whose edits stay in its widgets and font members until they are
 * applied. The constructor lays out the controls, fills them from the settings when the ticker is
 * available and then clears the modified mark. User edits arrive through PickColor, PickFont,
 * OnOverride or the slider and radio signals, which change the page alone and set the mark.
 * OnApply copies the values back in one go and then calls the update hook. m_bFilled joins the two
 * ends: without a fill, nothing is written.
 */
#include "ticker/TickerConfigPage.h"

#include "model/TickerStrip.h"
#include "platform/Codec.h"
#include "ticker/ColorSwatchButton.h"
#include "ticker/TickerRenderer.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QColorDialog>
#include <QFontDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QVBoxLayout>

namespace tickora {

namespace {

// The setting each colour button edits, in button order.
constexpr COLORREF CSettings::*kColorMembers[] = {
    &CSettings::m_clrTickerBg,     &CSettings::m_clrTickerNew,   &CSettings::m_clrTickerOld,
    &CSettings::m_clrTickerPlus,   &CSettings::m_clrTickerMinus, &CSettings::m_clrTickerStatus,
    &CSettings::m_clrTickerAlertBg};
constexpr const char* kColorLabels[] = {"Background", "New Symbol",  "Old Symbol", "+ Change",
                                        "- Change",   "Status Line", "Alert Bkgd"};
// A face name is stored as at most this many characters.
constexpr std::size_t kMaxFaceName = 31;

// Packs red in the lowest byte, green in the next and blue in the third, the reverse of
// FromColorRef; alpha is dropped. Red 255, green 128, blue 0 gives 0x0080FF.
COLORREF ToColorRef(const QColor& c)
{
    return static_cast<COLORREF>(c.red()) | static_cast<COLORREF>(c.green()) << 8 |
           static_cast<COLORREF>(c.blue()) << 16;
}

QSlider* MakeSlider()
{
    auto* s = new QSlider(Qt::Horizontal);
    s->setRange(kTickerMinPace, kTickerMaxPace);
    // Qt's default page step of 10 would make Page Up or a click beside the handle jump ten paces;
    // here it moves one.
    s->setPageStep(1);
    s->setTickPosition(QSlider::TicksBelow);
    s->setTickInterval(1);
    return s;
}

// Adding the slider to the row's layout makes the row its parent, so the row owns it from here on.
QWidget* SliderRow(QSlider* slider, const char* left, const char* right)
{
    auto* w = new QWidget;
    auto* h = new QHBoxLayout(w);
    h->setContentsMargins(0, 0, 0, 0);
    h->addWidget(new QLabel(QString::fromLatin1(left)));
    h->addWidget(slider, 1);
    h->addWidget(new QLabel(QString::fromLatin1(right)));
    return w;
}

}  // namespace

CTickerConfigPage::CTickerConfigPage(CTickerPageContext ctx, QWidget* parent)
    : CPropertyPage(QStringLiteral("Ticker Bar"), parent), m_ctx(std::move(ctx))
{
    setObjectName(QStringLiteral("TickerConfigPage"));
    auto* colors = new QGroupBox(QStringLiteral("Colors"));
    auto* cg = new QGridLayout(colors);
    // One index ties label, button and setting together, so both tables and the header's enum must
    // keep the same order and length.
    for (int i = 0; i < kColorCount; ++i) {
        m_colors[i] = new CColorSwatchButton;
        m_colors[i]->setAccessibleName(QString::fromLatin1(kColorLabels[i]));
        cg->addWidget(new QLabel(QString::fromLatin1(kColorLabels[i])), i, 0);
        cg->addWidget(m_colors[i], i, 1);
        connect(m_colors[i], &QAbstractButton::clicked, this, [this, i] { PickColor(i); });
    }

    auto* settings = new QGroupBox(QStringLiteral("Settings"));
    auto* sg = new QVBoxLayout(settings);
    m_fontButton = new QPushButton(QStringLiteral("Select..."));
    auto* fontRow = new QHBoxLayout;
    fontRow->addWidget(new QLabel(QStringLiteral("Main Font")));
    fontRow->addWidget(m_fontButton);
    fontRow->addStretch();
    sg->addLayout(fontRow);
    m_speed = MakeSlider();
    m_smooth = MakeSlider();
    sg->addWidget(new QLabel(QStringLiteral("Speed")));
    sg->addWidget(SliderRow(m_speed, "Faster", "Slower"));
    sg->addWidget(new QLabel(QStringLiteral("Smoothness")));
    sg->addWidget(SliderRow(m_smooth, "Smooth", "Coarse"));
    connect(m_fontButton, &QPushButton::clicked, this, &CTickerConfigPage::PickFont);
    // valueChanged also fires when code calls setValue, which is why the fill below blocks the
    // sliders' signals.
    for (QSlider* s : {m_speed, m_smooth})
        connect(s, &QSlider::valueChanged, this, [this] { SetModified(); });

    auto* numeric = new QGroupBox(QStringLiteral("Numeric Display"));
    auto* ng = new QVBoxLayout(numeric);
    m_override = new QCheckBox(QStringLiteral("Override global"));
    m_fractions = new QRadioButton(QStringLiteral("Display as fractions"));
    m_decimals = new QRadioButton(QStringLiteral("Display as decimals"));
    auto* modes = new QButtonGroup(this);
    modes->addButton(m_fractions, 0);
    modes->addButton(m_decimals, 1);
    ng->addWidget(m_override);
    ng->addWidget(m_fractions);
    ng->addWidget(m_decimals);
    ng->addStretch();
    // clicked, unlike toggled, is not emitted by setChecked, so SetNumericDisplay can set the box
    // without coming back into OnOverride.
    connect(m_override, &QCheckBox::clicked, this, &CTickerConfigPage::OnOverride);
    for (QRadioButton* r : {m_fractions, m_decimals})
        connect(r, &QRadioButton::clicked, this, [this] { SetModified(); });

    auto* right = new QVBoxLayout;
    right->addWidget(settings);
    right->addWidget(numeric);
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(colors, 0, Qt::AlignTop);
    layout->addLayout(right, 1);

    // The reference is bound before the availability test, so pSettings must be set even when the
    // ticker is unavailable.
    const CSettings& s = *m_ctx.pSettings;
    if (m_ctx.bTickerAvailable) {
        for (int i = 0; i < kColorCount; ++i)
            m_colors[i]->SetColor(s.*kColorMembers[i]);
        const QSignalBlocker b1(m_speed), b2(m_smooth);
        // A value out of the sliders' range (a damaged settings file) is shown and stored
        // held to it.
        m_speed->setValue(ClampTickerPace(s.m_nTickerSpeed));
        m_smooth->setValue(ClampTickerPace(s.m_nTickerSmoothness));
        m_strFace = s.m_strTickerFont.substr(0, kMaxFaceName);
        m_nWeight = s.m_nTickerFontWeight;
        m_bItalic = s.m_bTickerFontItalic;
        m_nFontSize = s.m_nTickerFontSize;
        SetNumericDisplay(s.m_nTickerFormat);
        m_bFilled = true;
    }
    for (CColorSwatchButton* c : m_colors)
        c->Enable(m_ctx.bTickerAvailable);
    for (QWidget* w : std::initializer_list<QWidget*>{m_fontButton, m_speed, m_smooth})
        w->setEnabled(m_ctx.bTickerAvailable);
    SetModified(false);
}

void CTickerConfigPage::PickColor(int i)
{
    // The hook reports a cancel as nullopt, the Qt dialog as an invalid colour; either one returns
    // below before the button changes.
    const QColor initial = FromColorRef(m_colors[i]->GetColor());
    std::optional<QColor> chosen;
    if (m_ctx.pickColor) {
        chosen = m_ctx.pickColor(this, initial);
    } else {
        const QColor c = QColorDialog::getColor(initial, this);
        if (c.isValid())
            chosen = c;
    }
    if (!chosen || !chosen->isValid())
        return;
    m_colors[i]->SetColor(ToColorRef(*chosen));
    SetModified();
}

void CTickerConfigPage::PickFont()
{
    QFont initial(FromAnsi(m_strFace));
    // QFont wants a positive point size and a weight from 1 to 1000, so stored values outside that
    // are held to it for the dialog only. A cancel leaves the members as they were.
    initial.setPointSize(std::max(1, m_nFontSize));
    initial.setWeight(static_cast<QFont::Weight>(std::clamp(m_nWeight, 1, 1000)));
    initial.setItalic(m_bItalic);
    std::optional<QFont> chosen;
    if (m_ctx.pickFont) {
        chosen = m_ctx.pickFont(this, initial);
    } else {
        bool ok = false;
        // Only face, weight, slant and size are taken; effects the dialog offers are not.
        const QFont f = QFontDialog::getFont(&ok, initial, this);
        if (ok)
            chosen = f;
    }
    if (!chosen)
        return;
    // The cut comes after the conversion, so the limit counts stored bytes and not QString's
    // UTF-16 units.
    m_strFace = ToAnsi(chosen->family()).substr(0, kMaxFaceName);
    m_nWeight = chosen->weight();
    m_bItalic = chosen->italic();
    int points = chosen->pointSize();
    // A font sized in pixels reports a point size of -1, so the size is converted: 20 pixels at 96
    // dpi give 20 * 72 / 96 = 15 points. The inner max prevents a division by zero, the outer one
    // a size of 0.
    if (points <= 0)
        points = std::max(1, chosen->pixelSize() * 72 / std::max(1, logicalDpiY()));
    m_nFontSize = points;
    SetModified();
}

// -1 means no override, with both radios disabled and unchecked; 0 checks fractions and 1
// decimals. Another value, such as 5, ticks the override but neither radio, and OnApply then
// stores -1.
void CTickerConfigPage::SetNumericDisplay(int v)
{
    m_nNumericDisplay = v;
    m_fractions->setEnabled(v != -1);
    m_decimals->setEnabled(v != -1);
    m_override->setChecked(v != -1);
    auto* group = m_fractions->group();
    // An exclusive group refuses to uncheck its checked button, so a change to -1 would leave the
    // old radio on. Exclusivity is lifted just for the two calls.
    group->setExclusive(false);
    m_fractions->setChecked(v == 0);
    m_decimals->setChecked(v == 1);
    group->setExclusive(true);
}

void CTickerConfigPage::OnOverride()
{
    // Ticking the box starts from the global choice, 0 for fractions and anything else for
    // decimals. Unticking passes -1, which also forgets the radio picked before.
    const int global = m_ctx.pSettings->m_nFractions == 0 ? 0 : 1;
    SetNumericDisplay(m_override->isChecked() ? global : -1);
    SetModified();
}

bool CTickerConfigPage::OnApply()
{
    if (!m_bFilled)
        return true;  // the ticker's values were never read: nothing to write
    CSettings& s = *m_ctx.pSettings;
    for (int i = 0; i < kColorCount; ++i)
        s.*kColorMembers[i] = m_colors[i]->GetColor();
    s.m_nTickerSpeed = m_speed->value();
    s.m_nTickerSmoothness = m_smooth->value();
    // Read from the radios and not from m_nNumericDisplay, because a click on a radio only sets
    // the modified mark and leaves that member behind.
    s.m_nTickerFormat = m_fractions->isChecked() ? 0 : (m_decimals->isChecked() ? 1 : -1);
    s.m_strTickerFont = m_strFace;
    s.m_nTickerFontWeight = m_nWeight;
    s.m_bTickerFontItalic = m_bItalic;
    s.m_nTickerFontSize = m_nFontSize;
    SetModified(false);
    // Called after all settings are written, so the redraw sees the new values. Calling an empty
    // std::function would throw, hence the test.
    if (m_ctx.updateTicker)
        m_ctx.updateTicker();
    return true;
}

}  // namespace tickora
