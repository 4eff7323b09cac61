/*
 * Holds the commands, menus, shortcuts, tool bars and tray menu as constant arrays and hands them
 * out as spans. The ids tie the tables together: the router makes an action from each row of
 * kCommands, and menu items, shortcuts and plain tool bar buttons then look that action up by id.
 * An id without a row there is passed over in those places, so a new command starts with its row
 * in kCommands. Tray items get actions of their own but are run by the same ids. The arrays live
 * as long as the program, so spans and pointers into them stay valid.
 */
#include "shell/CommandTable.h"

#include <algorithm>
#include <array>

namespace tickora {

namespace {

// Fills the first two fields of a row, the id and its spelling as text: CMD(ID_FILE_NEW) gives
// ID_FILE_NEW, "ID_FILE_NEW". The # operator takes the argument as written, so the text stays the
// name even if the id is itself a macro. The rows for the second to fourth recent file are written
// out by hand, because their ids are sums and the spelling would come out as the sum.
#define CMD(id) id, #id

// After the id and its name, a row holds the status bar prompt, the short tip and the icon name,
// or null for no icon. The tip is also the action's text until a menu row replaces it. An id may
// have only one row: FindCommand stops at the first, while the router would make a second action
// and lose track of the earlier one. A command without a menu item still needs its row:
// ID_EDIT_UNDO and ID_NEXT_PANE are reached by their keys, which attach to the action made from
// it. FillMenuBar relies on the three rows after ID_FILE_MRU_FILE1.
const CommandDef kCommands[] = {
    // File
    {CMD(ID_FILE_NEW), "Create a new portfolio", "New", "new"},
    {CMD(ID_FILE_OPEN), "Open an existing portfolio", "Open", "open"},
    {CMD(ID_FILE_SAVE), "Save the portfolio", "Save", "save"},
    {CMD(ID_FILE_SAVE_AS), "Save the portfolio with a new name", "Save As", nullptr},
    {CMD(ID_FILE_EXPORT), "Export symbols or the chart to a file", "Export", nullptr},
    {CMD(ID_FILE_IMPORT), "Import symbols or history data from a file", "Import", nullptr},
    {CMD(ID_FILE_SETPASSWORD), "Protect the portfolio with a user name and password",
     "Set Password", nullptr},
    {CMD(ID_FILE_PRINT), "Print the active list or chart", "Print", "print"},
    {CMD(ID_FILE_PRINT_PREVIEW), "Display full pages", "Print Preview", nullptr},
    {CMD(ID_FILE_PRINT_SETUP), "Change the printer and printing options", "Print Setup", nullptr},
    {CMD(ID_FILE_MRU_FILE1), "Open this portfolio", "Recent File", nullptr},
    {ID_FILE_MRU_FILE1 + 1, "ID_FILE_MRU_FILE2", "Open this portfolio", "Recent File", nullptr},
    {ID_FILE_MRU_FILE1 + 2, "ID_FILE_MRU_FILE3", "Open this portfolio", "Recent File", nullptr},
    {ID_FILE_MRU_FILE1 + 3, "ID_FILE_MRU_FILE4", "Open this portfolio", "Recent File", nullptr},
    {CMD(ID_APP_EXIT), "Quit the application", "Exit", nullptr},
    // Edit
    {CMD(ID_EDIT_CUT), "Cut the selection and put it on the Clipboard", "Cut", "cut"},
    {CMD(ID_EDIT_COPY), "Copy the selection and put it on the Clipboard", "Copy", "copy"},
    {CMD(ID_EDIT_PASTE), "Insert Clipboard contents", "Paste", "paste"},
    {CMD(ID_EDIT_UNDO), "Undo the last action", "Undo", nullptr},
    {CMD(ID_EDIT_SELECTALL), "Select all symbols", "Select All", nullptr},
    {CMD(ID_EDIT_FIND), "Find a symbol", "Find", nullptr},
    {CMD(ID_EDIT_FINDNEXT), "Find the next occurence of specified text", "Find Next", nullptr},
    // Symbol
    {CMD(ID_SYMBOL_LOOKUP), "Look up a symbol by company name", "Symbol Lookup", "lookup"},
    {CMD(ID_SYMBOL_NEW), "Add a new symbol", "New Symbol", nullptr},
    {CMD(ID_SYMBOL_DELETE), "Delete the selected symbols", "Delete", nullptr},
    {CMD(ID_SYMBOL_RENAME), "Rename the selected symbol", "Rename", nullptr},
    {CMD(ID_SYMBOL_UPDATESELECTED), "Update the selected stock prices", "Update Selected", nullptr},
    {CMD(ID_SYMBOL_UPDATEALL), "Update all stock prices", "Update All", "update"},
    {CMD(ID_SYMBOL_CLEARALERT), "Clear the price alert of the selected symbols", "Clear Alert",
     nullptr},
    {CMD(ID_SYMBOL_CLEARALLALERTS), "Clear all price alerts", "Clear All Alerts", nullptr},
    {CMD(ID_SYMBOL_SETVALUE), "Set a value of the selected symbols", "Set Value", nullptr},
    {CMD(ID_SYMBOL_ENTERPURCHASE), "Record a purchase of the selected symbol", "Enter Purchase",
     nullptr},
    {CMD(ID_SYMBOL_ENTERSALE), "Record a sale of the selected symbol", "Enter Sale", nullptr},
    {CMD(ID_GRAPH_INTRADAY), "Chart the intraday prices of the selected symbol", "Intraday Graph",
     "graph-intraday"},
    {CMD(ID_GRAPH_ENDOFDAY), "Chart the end-of-day history of the selected symbol",
     "End of Day Graph", "graph-endofday"},
    {CMD(ID_GRAPH_ALLOCATION), "Chart the asset allocation of the portfolio", "Allocation Graph",
     "graph-allocation"},
    {CMD(ID_GRAPH_CLOSE), "Close the graph", "Close Graph", nullptr},
    {CMD(ID_SYMBOL_GETHISTORY), "Download history data for the selected symbols",
     "Get History Data", nullptr},
    {CMD(ID_SYMBOL_NEWS), "Show the news of the selected symbol", "News", "news"},
    {CMD(ID_SYMBOL_CATEGORIES), "Choose the categories of the selected symbols", "Categories",
     nullptr},
    {CMD(ID_SYMBOL_PROPERTIES), "Show the properties of the selected symbols", "Properties",
     nullptr},
    // View
    {CMD(ID_CATEGORY_NEW), "Create a new category", "New Category", "category-new"},
    {CMD(ID_CATEGORY_DELETE), "Delete the selected category", "Delete Category", "category-delete"},
    {CMD(ID_CATEGORY_RENAME), "Rename the selected category", "Rename Category", nullptr},
    {CMD(ID_CATEGORY_EXPORT), "Export category to text file using default parameters",
     "Export Category", "category-export"},
    {CMD(ID_SORT_ASCENDING), "Sort in ascending order", "Ascending", nullptr},
    {CMD(ID_VIEW_SPLITVERTICALLY), "Split the window into two columns", "Split Vertically",
     nullptr},
    {CMD(ID_VIEW_SPLITHORIZONTALLY), "Split the window into two rows", "Split Horizontally",
     nullptr},
    {CMD(ID_VIEW_CLOSEGRAPH), "Close the graph pane", "Close Graph", nullptr},
    {CMD(ID_VIEW_SECURITIES), "Show the symbol list", "Securities", nullptr},
    {CMD(ID_VIEW_TRANSACTIONS), "Show the transactions", "Transactions", nullptr},
    {CMD(ID_VIEW_TICKERBAR), "Show or hide the ticker bar", "Ticker Bar", nullptr},
    {CMD(ID_VIEW_PROPERTIES), "Show the properties of the active view", "View Properties",
     "view-properties"},
    {CMD(ID_NEXT_PANE), "Switch to the next window pane", "Next Pane", nullptr},
    {CMD(ID_PREV_PANE), "Switch back to the previous window pane", "Previous Pane", nullptr},
    // Options
    {CMD(ID_OPTIONS_PREFERENCES), "Change the program's preferences", "Preferences", nullptr},
    {CMD(ID_VIEW_TOOLBAR), "Show or hide the standard toolbar", "Toggle Standard Toolbar", nullptr},
    {CMD(ID_OPTIONS_NETWORKTOOLBAR), "Show or hide the network toolbar", "Toggle Network Toolbar",
     nullptr},
    {CMD(ID_OPTIONS_SYMBOLTOOLBAR), "Show or hide the symbol toolbar", "Toggle Symbol Toolbar",
     nullptr},
    {CMD(ID_VIEW_STATUS_BAR), "Show or hide the status bar", "Toggle Status Bar", nullptr},
    {CMD(ID_OPTIONS_ALWAYSONTOP), "Keep the main window in front of other windows", "Always on Top",
     nullptr},
    // Network
    {CMD(ID_NETWORK_STOP), "Stop network operations", "Stop", "stop"},
    {CMD(ID_NETWORK_GO), "Resume network operations", "Go", "go"},
    // Help
    {CMD(ID_HELP_FINDER), "List Help topics", "Help Topics", nullptr},
    {CMD(ID_HELP_QUICKSTART), "Show the Quick Start Guide", "Quick Start", nullptr},
    {CMD(ID_HELP_TIPOFTHEDAY), "Show a tip of the day", "Tip of the Day", nullptr},
    {CMD(ID_HELP_RELEASENOTES), "Show the release notes", "Release Notes", nullptr},
    {CMD(ID_HELP_TECHSUPPORT), "How to get technical support", "Technical Support", nullptr},
    {CMD(ID_HELP_UPDATEWIZARD), "Check for a newer version of the program and its files",
     "Software Update Wizard", "update-wizard"},
    {CMD(ID_HELP_PRODUCTINFO), "Open the product's web page", "Product Information", nullptr},
    {CMD(ID_APP_ABOUT), "Display program information, version number and copyright", "About",
     "about"},
    {CMD(ID_CONTEXT_HELP), "Display help for clicked buttons, menus and windows", "Help",
     "context-help"},
};

#undef CMD

using K = MenuKind;

// A flat list with nesting: Popup opens a menu, End closes the innermost one, and each Popup needs
// its End, or the menus that follow would land inside it. Text after the tab is only shown; the
// working keys are in kAccelerators and the two must be kept in step by hand. F2, for instance,
// renames although "Rena&me" shows no key. The first item of a popup is also its identity: putting
// another item before ID_SORT_ASCENDING or ID_CATEGORY_NEW changes the id under which
// PopupStartingWith finds that menu.
const MenuDef kMainMenu[] = {
    {K::Popup, "&File", 0},
    {K::Item, "&New\tCtrl+N", ID_FILE_NEW},
    {K::Item, "&Open...\tCtrl+O", ID_FILE_OPEN},
    {K::Item, "&Save\tCtrl+S", ID_FILE_SAVE},
    {K::Item, "Save &As...", ID_FILE_SAVE_AS},
    {K::Item, "&Export...", ID_FILE_EXPORT},
    {K::Item, "&Import...", ID_FILE_IMPORT},
    {K::Separator, nullptr, 0},
    {K::Item, "Set Password...", ID_FILE_SETPASSWORD},
    {K::Separator, nullptr, 0},
    {K::Item, "&Print...\tCtrl+P", ID_FILE_PRINT},
    {K::Item, "Print Pre&view", ID_FILE_PRINT_PREVIEW},
    {K::Item, "P&rint Setup...", ID_FILE_PRINT_SETUP},
    {K::Separator, nullptr, 0},
    {K::Item, "Recent File", ID_FILE_MRU_FILE1},
    {K::Separator, nullptr, 0},
    {K::Item, "E&xit", ID_APP_EXIT},
    {K::End, nullptr, 0},

    {K::Popup, "&Edit", 0},
    {K::Item, "Cu&t\tCtrl+X", ID_EDIT_CUT},
    {K::Item, "&Copy\tCtrl+C", ID_EDIT_COPY},
    {K::Item, "&Paste\tCtrl+V", ID_EDIT_PASTE},
    {K::Separator, nullptr, 0},
    {K::Item, "Select &All\tCtrl+A", ID_EDIT_SELECTALL},
    {K::Separator, nullptr, 0},
    {K::Item, "&Find...\tCtrl+F", ID_EDIT_FIND},
    {K::Item, "Find &Next\tCtrl+G", ID_EDIT_FINDNEXT},
    {K::End, nullptr, 0},

    {K::Popup, "&Symbol", 0},
    {K::Item, "&Lookup...\tAlt+L", ID_SYMBOL_LOOKUP},
    {K::Separator, nullptr, 0},
    {K::Item, "&New\tAlt+Ins", ID_SYMBOL_NEW},
    {K::Item, "&Delete\tAlt+Del", ID_SYMBOL_DELETE},
    {K::Item, "Rena&me", ID_SYMBOL_RENAME},
    {K::Item, "Update &Selected\tAlt+U", ID_SYMBOL_UPDATESELECTED},
    {K::Item, "Update All\tCtrl+U", ID_SYMBOL_UPDATEALL},
    {K::Item, "Clear Alert\tAlt+A", ID_SYMBOL_CLEARALERT},
    {K::Item, "&Clear All Alerts\tAlt+C", ID_SYMBOL_CLEARALLALERTS},
    {K::Item, "Set Valu&e", ID_SYMBOL_SETVALUE},
    {K::Separator, nullptr, 0},
    {K::Item, "Enter P&urchase...", ID_SYMBOL_ENTERPURCHASE},
    {K::Item, "Enter S&ale...", ID_SYMBOL_ENTERSALE},
    {K::Separator, nullptr, 0},
    {K::Popup, "&Graph", 0},
    {K::Item, "&Intraday", ID_GRAPH_INTRADAY},
    {K::Item, "&End of Day", ID_GRAPH_ENDOFDAY},
    {K::Item, "&Allocation", ID_GRAPH_ALLOCATION},
    {K::Separator, nullptr, 0},
    {K::Item, "Get &History Data...", ID_SYMBOL_GETHISTORY},
    {K::End, nullptr, 0},
    {K::Item, "Ne&ws...\tAlt+W", ID_SYMBOL_NEWS},
    {K::Separator, nullptr, 0},
    {K::Item, "Ca&tegories...", ID_SYMBOL_CATEGORIES},
    {K::Item, "P&roperties...\tAlt+Enter", ID_SYMBOL_PROPERTIES},
    {K::End, nullptr, 0},

    {K::Popup, "&View", 0},
    {K::Popup, "C&ategory", 0},
    {K::Item, "&New...", ID_CATEGORY_NEW},
    {K::Item, "&Delete", ID_CATEGORY_DELETE},
    {K::Item, "&Rename...", ID_CATEGORY_RENAME},
    {K::Separator, nullptr, 0},
    {K::End, nullptr, 0},
    {K::Popup, "&Sort", 0},
    {K::Item, "&Ascending", ID_SORT_ASCENDING},
    {K::Separator, nullptr, 0},
    {K::End, nullptr, 0},
    {K::Separator, nullptr, 0},
    {K::Item, "Split &Vertically", ID_VIEW_SPLITVERTICALLY},
    {K::Item, "Split &Horizontally", ID_VIEW_SPLITHORIZONTALLY},
    {K::Item, "&Close Graph", ID_VIEW_CLOSEGRAPH},
    {K::Separator, nullptr, 0},
    {K::Item, "Sec&urities\tCtrl+T", ID_VIEW_SECURITIES},
    {K::Item, "&Transactions\tAlt+T", ID_VIEW_TRANSACTIONS},
    {K::Separator, nullptr, 0},
    {K::Item, "Ticker &Bar", ID_VIEW_TICKERBAR},
    {K::Separator, nullptr, 0},
    {K::Item, "P&roperties...\tAlt+P", ID_VIEW_PROPERTIES},
    {K::End, nullptr, 0},

    {K::Popup, "&Options", 0},
    {K::Item, "&General Preferences...", ID_OPTIONS_PREFERENCES},
    {K::Separator, nullptr, 0},
    {K::Item, "&Standard Toolbar", ID_VIEW_TOOLBAR},
    {K::Item, "&Network Toolbar", ID_OPTIONS_NETWORKTOOLBAR},
    {K::Item, "S&ymbol Toolbar", ID_OPTIONS_SYMBOLTOOLBAR},
    {K::Item, "Status &Bar", ID_VIEW_STATUS_BAR},
    {K::Separator, nullptr, 0},
    {K::Item, "Always on &Top", ID_OPTIONS_ALWAYSONTOP},
    {K::End, nullptr, 0},

    {K::Popup, "&Help", 0},
    {K::Item, "&Help Topics\tF1", ID_HELP_FINDER},
    {K::Item, "&Quick Start Guide", ID_HELP_QUICKSTART},
    {K::Item, "Ti&p of the Day...", ID_HELP_TIPOFTHEDAY},
    {K::Separator, nullptr, 0},
    {K::Item, "&Release Notes", ID_HELP_RELEASENOTES},
    {K::Item, "Technical &Support", ID_HELP_TECHSUPPORT},
    {K::Item, "Software Update &Wizard", ID_HELP_UPDATEWIZARD},
    {K::Separator, nullptr, 0},
    {K::Item, "Online Product &Information", ID_HELP_PRODUCTINFO},
    {K::Separator, nullptr, 0},
    {K::Item, "&About...", ID_APP_ABOUT},
    {K::End, nullptr, 0},
};

// Windows' Enter key is both the main Return and the keypad Enter; Delete and Insert keep their
// names. F1 opens the help topics as the Help menu shows.
const AcceleratorDef kAccelerators[] = {
    {"Ctrl+N", ID_FILE_NEW},
    {"Ctrl+O", ID_FILE_OPEN},
    {"Ctrl+S", ID_FILE_SAVE},
    {"Ctrl+P", ID_FILE_PRINT},
    {"Ctrl+X", ID_EDIT_CUT},
    {"Shift+Del", ID_EDIT_CUT},
    {"Ctrl+C", ID_EDIT_COPY},
    {"Ctrl+Ins", ID_EDIT_COPY},
    {"Ctrl+V", ID_EDIT_PASTE},
    {"Shift+Ins", ID_EDIT_PASTE},
    {"Ctrl+Z", ID_EDIT_UNDO},
    {"Alt+Backspace", ID_EDIT_UNDO},
    {"Ctrl+A", ID_EDIT_SELECTALL},
    {"Ctrl+F", ID_EDIT_FIND},
    {"Ctrl+G", ID_EDIT_FINDNEXT},
    {"Alt+L", ID_SYMBOL_LOOKUP},
    {"Alt+Ins", ID_SYMBOL_NEW},
    {"Alt+Del", ID_SYMBOL_DELETE},
    {"F2", ID_SYMBOL_RENAME},
    {"Alt+U", ID_SYMBOL_UPDATESELECTED},
    {"Ctrl+U", ID_SYMBOL_UPDATEALL},
    {"F5", ID_SYMBOL_UPDATEALL},
    {"Alt+A", ID_SYMBOL_CLEARALERT},
    {"Alt+C", ID_SYMBOL_CLEARALLALERTS},
    {"Alt+W", ID_SYMBOL_NEWS},
    {"Alt+Return", ID_SYMBOL_PROPERTIES},
    {"Alt+Enter", ID_SYMBOL_PROPERTIES},
    {"Alt+P", ID_VIEW_PROPERTIES},
    {"Ctrl+T", ID_VIEW_SECURITIES},
    {"Alt+T", ID_VIEW_TRANSACTIONS},
    {"F6", ID_NEXT_PANE},
    {"Shift+F6", ID_PREV_PANE},
    {"F1", ID_HELP_FINDER},
};

// Slots run from left to right, and {0} is a separator. A plain slot leaves the combo width at
// zero, which makes it a button. Each button here has an icon name in its kCommands row; a command
// added without one would have no picture to show. ID_CONTEXT_HELP has no menu item and no key, so
// among these tables this bar is the only way to it.
const ToolBarSlot kStandardBar[] = {
    {ID_FILE_NEW},   {ID_FILE_OPEN}, {ID_FILE_SAVE},    {0},
    {ID_EDIT_CUT},   {ID_EDIT_COPY}, {ID_EDIT_PASTE},   {0},
    {ID_FILE_PRINT}, {ID_APP_ABOUT}, {ID_CONTEXT_HELP}, {ID_HELP_UPDATEWIZARD},
};

// The slot with a second number is a combo box, and 130 is the width handed to makeCombo. Its id
// has no row in kCommands and needs none, since FillToolBar looks at the width before it looks for
// an action. ID_CATEGORY_EXPORT is offered here but not in the Category menu, so taking the button
// away would leave that command without a place in these tables.
const ToolBarSlot kSymbolBar[] = {
    {ID_GRAPH_INTRADAY},
    {ID_GRAPH_ENDOFDAY},
    {ID_GRAPH_ALLOCATION},
    {ID_SYMBOL_NEWS},
    {0},
    {ID_VIEW_PROPERTIES},
    {0},
    {ID_SYMBOL_CATEGORYCOMBO, 130},
    {0},
    {ID_CATEGORY_NEW},
    {ID_CATEGORY_DELETE},
    {ID_CATEGORY_EXPORT},
};

// ID_NETWORK_STOP and ID_NETWORK_GO are in no menu and have no key, so of all these tables only
// this bar offers them. The server box follows the same rule as the category box: a width above
// zero, here 160, turns the slot into a widget made by the caller.
const ToolBarSlot kNetworkBar[] = {
    {ID_SYMBOL_UPDATEALL},
    {ID_NETWORK_STOP},
    {ID_NETWORK_GO},
    {0},
    {ID_NETWORK_SERVERCOMBO, 160},
    {0},
    {ID_SYMBOL_LOOKUP},
};

// The order matters beyond looks: the router makes the first command the default item, at present
// "Update All Symbols". A separator has null text, which is harmless because the router tests the
// id before it reads the text. The ids are those of main menu commands, so a tray item is enabled
// and run by the same targets.
const TrayMenuDef kTrayMenu[] = {
    {"&Update All Symbols", ID_SYMBOL_UPDATEALL},
    {"&Clear All Alerts", ID_SYMBOL_CLEARALLALERTS},
    {nullptr, 0},
    {"E&xit", ID_APP_EXIT},
};

}  // namespace

std::span<const CommandDef> Commands()
{
    // The router walks this once, in its constructor, to make the actions; a row has no effect on
    // a router that already exists.
    return kCommands;
}

const CommandDef* FindCommand(unsigned id)
{
    // A plain search from the front, used when an action is made and not at each update. Ids of
    // the sort and category ranges have no row, and the null they get sends MakeAction on to
    // RangePrompt. The pointer refers to the table itself and must not be freed.
    for (const auto& c : kCommands)
        if (c.id == id)
            return &c;
    return nullptr;
}

std::span<const MenuDef> MainMenu()
{
    // Read the rows from front to back: which menu an item belongs to depends on the Popup and End
    // rows before it, so a part of the span taken from the middle has no meaning by itself.
    return kMainMenu;
}
std::span<const AcceleratorDef> Accelerators()
{
    // Several rows may share an id, as Ctrl+X and Shift+Del both cut, but a key may stand in one
    // row only: Qt treats a key held by two actions of a window as ambiguous and triggers neither.
    // For the same reason Alt with F, E, S, V, O or H is best left alone, as those letters open
    // the menus of the menu bar. The names are parsed by QKeySequence, so they must be spelled as
    // Qt spells them.
    return kAccelerators;
}
std::span<const ToolBarSlot> StandardToolBar()
{
    // No slot here has a combo width, so FillToolBar does not call makeCombo for this bar and may
    // be given an empty function.
    return kStandardBar;
}
std::span<const ToolBarSlot> SymbolToolBar()
{
    // FillToolBar calls makeCombo once for this bar, with ID_SYMBOL_CATEGORYCOMBO and 130.
    return kSymbolBar;
}
std::span<const ToolBarSlot> NetworkToolBar()
{
    // FillToolBar calls makeCombo once here, with ID_NETWORK_SERVERCOMBO and 160. If that gives no
    // widget the box is left out, but the separators on both sides stay.
    return kNetworkBar;
}
std::span<const TrayMenuDef> TrayMenu()
{
    // BuildTrayMenu makes new actions from these rows on each call, so two tray menus share the
    // commands but not the items.
    return kTrayMenu;
}

const char* RangePrompt(unsigned id)
{
    // Both ends belong to the range, so the first and last column get the prompt too. MakeAction
    // asks here only after FindCommand has found no row, so a table command keeps its own prompt.
    if (id >= ID_SORT_BYFIELD_FIRST && id <= ID_SORT_BYFIELD_LAST)
        return "Sort view by selected column";
    if (id >= ID_CATEGORY_FIRST && id <= ID_CATEGORY_LAST)
        return "Show symbols in this category";
    // Null for an id in neither range; MakeAction then leaves the status tip empty.
    return nullptr;
}

}  // namespace tickora
