// The program's command vocabulary, written once: every command with its status prompt, tool tip
// and button image; the main menu; the accelerator table; the three tool bars; the tray menu.
// The actions, shortcuts, menus, buttons and the routing are all built from these tables, and the
// tests walk the same tables.
#pragma once

#include "res/CommandIds.h"

#include <span>

namespace tickora {

struct CommandDef {
    unsigned id;
    const char* name;    // the id's name, for messages and tests
    const char* prompt;  // status-bar prompt while the item is highlighted
    const char* tip;     // tool tip of its button
    const char* icon;    // button image in the resources, or nullptr
};

enum class MenuKind {
    Popup,
    Item,
    Separator,
    End
};

// The main menu as a flat list: Popup opens a submenu that the matching End closes. Item texts
// are as stored: '&' marks the mnemonic, a TAB separates the shortcut text.
struct MenuDef {
    MenuKind kind;
    const char* text;
    unsigned id;
};

// One accelerator: keys in the portable key-sequence form ("Ctrl+N", "Alt+Return", "Shift+F6").
struct AcceleratorDef {
    const char* keys;
    unsigned id;
};

// A tool-bar slot: a command, a separator (id 0), or a combo box placed on the bar (its width).
struct ToolBarSlot {
    unsigned id;
    int comboWidth = 0;
};

struct TrayMenuDef {
    const char* text;
    unsigned id;  // 0 = separator
};

std::span<const CommandDef> Commands();
const CommandDef* FindCommand(unsigned id);
std::span<const MenuDef> MainMenu();
std::span<const AcceleratorDef> Accelerators();
std::span<const ToolBarSlot> StandardToolBar();
std::span<const ToolBarSlot> SymbolToolBar();
std::span<const ToolBarSlot> NetworkToolBar();
std::span<const TrayMenuDef> TrayMenu();

// Status prompts of the dynamic menu ranges.
const char* RangePrompt(unsigned id);

}  // namespace tickora
