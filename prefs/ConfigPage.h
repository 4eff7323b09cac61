// The base of the Preferences pages: a page reads the settings when it is first shown and
// writes them back only when it was shown, so pages the user never opened neither refuse nor
// change anything when the sheet is applied. It also keeps the page's help topic and the
// frame's prompts at hand.
#pragma once

#include "controls/PropertySheet.h"
#include "prefs/PrefsFrame.h"

class QWidget;

namespace tickora {

class CNumberSpin;

class CConfigPage : public CPropertyPage {
    Q_OBJECT
public:
    CConfigPage(const QString& title, IPrefsFrame& frame, QString helpTopic,
                QWidget* parent = nullptr);

    void OnSetActive() final;
    bool OnKillActive() final;
    bool OnApply() final;
    QString HelpTopic() const override { return m_helpTopic; }

    // The page has read the settings (it was shown at least once).
    bool IsLoaded() const { return m_bLoaded; }

protected:
    // Reads the settings into the controls, once, when the page is first shown.
    virtual void Load() = 0;
    // Checks the controls; shows its message and returns false to keep the user on the page.
    virtual bool Validate() { return true; }
    // Writes the controls into the settings (after Validate passed) and tells the frame.
    virtual void Store() = 0;
    // Each activation after the first (the page may refresh what can change elsewhere).
    virtual void Reactivated() {}

    // A number field's check: on failure its message is shown and the field gets the focus.
    bool CheckNumber(CNumberSpin* spin, int& value);
    void Tell(const QString& text, IPrefsFrame::MessageIcon icon = IPrefsFrame::MessageIcon::None);
    bool Ask(const QString& text);
    // Marks the page modified; connect the controls' change signals to it.
    void Changed() { SetModified(true); }

    IPrefsFrame& m_frame;

private:
    QString m_helpTopic;
    bool m_bLoaded = false;
};

}  // namespace tickora
