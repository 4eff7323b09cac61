// Command routing, our stand-in for the framework's: a command (a menu item, an accelerator or a
// tool-bar button, named by its id from res/CommandIds.h) is offered first to the active pane,
// then to the main frame, then to the application; the first target that handles it wins. Before
// a menu drops down and at idle time the same route is asked to enable, check or rename the item.
// A command that no target claims stays disabled.
// Header only and free of Qt so that views, charts and the ticker can be targets.
#pragma once

#include <optional>
#include <string>

namespace tickora {

// What an update handler may change on a command's menu item and buttons.
struct CCmdUI {
    unsigned id = 0;
    bool enabled = false;
    bool checked = false;
    bool radio = false;               // checked shows as a radio mark
    bool hidden = false;              // the item is left out of its menu (unused list slots)
    std::optional<std::string> text;  // new menu text (Windows-1252 bytes, '&' mnemonic)

    void Enable(bool on = true) { enabled = on; }
    void SetCheck(bool on = true) { checked = on; }
    void SetRadio(bool on = true)
    {
        checked = on;
        radio = true;
    }
    void SetText(std::string t) { text = std::move(t); }
    void Hide(bool on = true) { hidden = on; }
};

class ICmdTarget {
public:
    virtual ~ICmdTarget() = default;

    // Runs the command when this target handles it; false passes it on along the route.
    virtual bool OnCommand(unsigned id) = 0;

    // Claims the command by filling ui and returning true (the item is then enabled only as
    // ui says); false passes the question on. A target that handles a command in OnCommand
    // claims it here too, else the item stays disabled.
    virtual bool OnUpdateCommand(CCmdUI& ui) = 0;
};

}  // namespace tickora
