// A number field with up and down arrows for the Preferences pages. The arrows stay within the
// range the field offers, but typing is limited only by the field's length, so a value outside
// the range stays visible and Check refuses it with a message naming the range (a plain spin
// box would put the old value back without a word).
#pragma once

#include <QSpinBox>

namespace tickora {

class CNumberSpin : public QSpinBox {
    Q_OBJECT
public:
    // The range offered and the number of characters that can be typed.
    CNumberSpin(int nMin, int nMax, int nChars, QWidget* parent = nullptr);

    QLineEdit* Edit() const { return lineEdit(); }
    int OfferedMin() const { return m_nMin; }
    int OfferedMax() const { return m_nMax; }

    // The typed value when it is within the offered range; else message says which range.
    bool Check(int& value, QString& message) const;

    void stepBy(int steps) override;

protected:
    StepEnabled stepEnabled() const override;

private:
    int m_nMin;
    int m_nMax;
};

}  // namespace tickora
