// The graph view's dialogs on the desktop: the day list, the Define Range dialog, messages,
// the "Export Graph As" file dialog with its replace question, and the property sheet. Each
// runs through the frame's modal runner, so the scheduler knows a dialog is open.
#pragma once

#include "charts/GraphContext.h"
#include "charts/GraphDataTip.h"
#include "dialogs/DialogHost.h"

#include <QPointer>

#include <functional>
#include <memory>

class QWidget;

namespace tickora {

class CBubble;

class CGraphDialogs : public IGraphDialogs {
public:
    using RunModal = std::function<int(const std::function<int()>&)>;
    // runModal may be empty (the dialog then just runs); now is the frame's current time.
    CGraphDialogs(QWidget* parent, RunModal runModal, std::function<Time64()> now);

    std::optional<int> SelectEntry(const std::string& title,
                                   const std::vector<std::string>& entries,
                                   int nPreselected) override;
    bool DefineRange(Time64& tStart, Time64& tEnd) override;
    void Warn(const std::string& text) override;
    std::optional<std::string> ExportPath(const std::string& initialDirectory,
                                          const std::string& proposedName) override;
    bool ConfirmReplace(const std::string& path) override;
    bool EditGraphProperties(CSettings& settings) override;

private:
    int Run(const std::function<int()>& dialog) const;
    CDialogHost Host() const;
    QPointer<QWidget> m_parent;
    RunModal m_runModal;
    std::function<Time64()> m_now;
};

// The data tip in the balloon tip, left-aligned.
class CBubbleTipWindow : public ITipWindow {
public:
    explicit CBubbleTipWindow(QWidget* owner);
    ~CBubbleTipWindow() override;
    void Show(int x, int y, const QString& text) override;
    void Hide() override;

private:
    QPointer<CBubble> m_bubble;
};

}  // namespace tickora
