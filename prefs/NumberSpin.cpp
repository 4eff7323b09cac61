/*
 * Lets a spin box hold numbers outside its real bounds while they are typed, so that Check can
 * report them with a message instead of Qt blocking the keys. The arrows still stay within the
 * bounds.
 */
#include "prefs/NumberSpin.h"

#include "model/PreferenceChecks.h"

#include <QLineEdit>

#include <algorithm>
#include <string>

namespace tickora {

CNumberSpin::CNumberSpin(int nMin, int nMax, int nChars, QWidget* parent)
    : QSpinBox(parent), m_nMin(nMin), m_nMax(nMax)
{
    // Builds the largest number of nChars digits: three give 9, 99, 999, so with a bound of 120
    // the text 500 can still be typed.
    int typed = 9;
    for (int i = 1; i < nChars; ++i)
        typed = typed * 10 + 9;
    setRange(std::min(0, nMin), std::max(typed, nMax));
    lineEdit()->setMaxLength(nChars);
    setAccelerated(true);
}

bool CNumberSpin::Check(int& value, QString& message) const
{
    std::string text = cleanText().toStdString();
    std::string error;
    if (!CheckWholeNumber(text, m_nMin, m_nMax, value, error)) {
        message = QString::fromStdString(error);
        return false;
    }
    return true;
}

void CNumberSpin::stepBy(int steps)
{
    setValue(std::clamp(value() + steps, m_nMin, m_nMax));
    selectAll();
}

QAbstractSpinBox::StepEnabled CNumberSpin::stepEnabled() const
{
    StepEnabled e = StepNone;
    if (value() < m_nMax)
        e |= StepUpEnabled;
    if (value() > m_nMin)
        e |= StepDownEnabled;
    return e;
}

}  // namespace tickora
