// The one place where the main window's features join the command route. Each feature library
// (a dialog family, a pane, the ticker, the preferences) brings a command target and a small
// context struct of its own for what it needs of the window; FrameFeatures.cpp makes the
// target, fills its context from the frame and registers it. A new feature adds its lines
// there and nowhere else in the shell.
#pragma once

#include "platform/CmdTarget.h"

#include <memory>
#include <utility>
#include <vector>

namespace tickora {

class CCommandRouter;
class CMainFrame;

class CFrameFeatures {
public:
    explicit CFrameFeatures(CMainFrame& frame);
    ~CFrameFeatures();
    CFrameFeatures(const CFrameFeatures&) = delete;
    CFrameFeatures& operator=(const CFrameFeatures&) = delete;

    // Registers the frame's own command targets and creates and registers every feature's.
    // Called once by CMainFrame::Create, after the bars, the document and the quote wiring
    // exist and the settings are loaded.
    void Register(CCommandRouter& router);
    // Takes every target off the route again (the window is being destroyed).
    void Unregister();

    // The target of a feature, for tests and for features that talk to each other; null
    // when that feature is not registered.
    template <class T>
    T* Find() const
    {
        for (const auto& t : m_owned)
            if (auto* p = dynamic_cast<T*>(t.get()))
                return p;
        return nullptr;
    }

private:
    // A target the frame owns elsewhere; the route only points at it.
    void AddTarget(ICmdTarget& target);
    // Makes a feature's target, keeps it for the window's life and registers it.
    template <class T, class... Args>
    T& Add(Args&&... args)
    {
        auto p = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *p;
        m_owned.push_back(std::move(p));
        AddTarget(ref);
        return ref;
    }

    CMainFrame& m_frame;
    CCommandRouter* m_router = nullptr;
    std::vector<ICmdTarget*> m_registered;
    std::vector<std::unique_ptr<ICmdTarget>> m_owned;
};

}  // namespace tickora
