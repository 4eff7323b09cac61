// The program's command ids: menus, accelerators, tool-bar buttons and the dynamic menu ranges.
// Header only and free of Qt, so every layer (views, charts, ticker, shell) can name a command
// without linking the resource library.
#pragma once

namespace tickora {

// File
inline constexpr unsigned ID_FILE_NEW = 57600;
// Nothing stops two names from sharing a number unless both become cases of one switch. Numbers
// also run across the groups: 32842 is a Symbol command and 32843 a Graph command. Compare a new
// value with the whole header, not just with its own group.
inline constexpr unsigned ID_FILE_OPEN = 57601;
inline constexpr unsigned ID_FILE_CLOSE = 57602;
inline constexpr unsigned ID_FILE_SAVE = 57603;
inline constexpr unsigned ID_FILE_SAVE_AS = 57604;
inline constexpr unsigned ID_FILE_PRINT_SETUP = 57606;
inline constexpr unsigned ID_FILE_PRINT = 57607;
inline constexpr unsigned ID_FILE_PRINT_DIRECT = 57608;
inline constexpr unsigned ID_FILE_PRINT_PREVIEW = 57609;
// The four entries take 57616 to 57619, so the third recent file is 57616 + 2 = 57618. The next id
// in use above them is ID_EDIT_COPY, 57634.
inline constexpr unsigned ID_FILE_MRU_FILE1 = 57616;  // to + 3: the four recent files
// The File group continues in the lower block from here, so no single numeric range can stand for
// it.
inline constexpr unsigned ID_FILE_EXPORT = 32796;
inline constexpr unsigned ID_FILE_IMPORT = 32825;
inline constexpr unsigned ID_FILE_SETPASSWORD = 32916;
inline constexpr unsigned ID_APP_ABOUT = 57664;
inline constexpr unsigned ID_APP_EXIT = 57665;

// Edit
inline constexpr unsigned ID_EDIT_COPY = 57634;
inline constexpr unsigned ID_EDIT_CUT = 57635;
inline constexpr unsigned ID_EDIT_FIND = 57636;
inline constexpr unsigned ID_EDIT_PASTE = 57637;
inline constexpr unsigned ID_EDIT_UNDO = 57643;
inline constexpr unsigned ID_EDIT_FINDNEXT = 57645;
inline constexpr unsigned ID_EDIT_SELECTALL = 32815;

// Symbol
inline constexpr unsigned ID_NETWORK_STOP = 32775;
inline constexpr unsigned ID_SYMBOL_UPDATEALL = 32778;
inline constexpr unsigned ID_SYMBOL_DELETE = 32779;
inline constexpr unsigned ID_SYMBOL_NEW = 32780;
inline constexpr unsigned ID_SYMBOL_UPDATESELECTED = 32781;
inline constexpr unsigned ID_SYMBOL_PROPERTIES = 32787;
inline constexpr unsigned ID_SYMBOL_CLEARALERT = 32788;
inline constexpr unsigned ID_SYMBOL_CLEARALLALERTS = 32789;
inline constexpr unsigned ID_SYMBOL_ENTERPURCHASE = 32795;
inline constexpr unsigned ID_NETWORK_GO = 32804;
inline constexpr unsigned ID_SYMBOL_CATEGORIES = 32814;
inline constexpr unsigned ID_SYMBOL_RENAME = 32826;
inline constexpr unsigned ID_SYMBOL_LOOKUP = 32839;
inline constexpr unsigned ID_SYMBOL_ENTERSALE = 32840;
inline constexpr unsigned ID_SYMBOL_SETVALUE = 32842;
inline constexpr unsigned ID_SYMBOL_NEWS = 32868;
inline constexpr unsigned ID_SYMBOL_GETHISTORY = 32915;

// Graph
inline constexpr unsigned ID_GRAPH_INTRADAY = 32843;
inline constexpr unsigned ID_GRAPH_ENDOFDAY = 32844;
inline constexpr unsigned ID_GRAPH_ALLOCATION = 32858;
inline constexpr unsigned ID_GRAPH_CLOSE = 32862;
// The chart's own context-menu commands.
inline constexpr unsigned ID_GRAPH_SELECTDAY = 32859;
inline constexpr unsigned ID_GRAPH_MOVINGAVERAGE = 32875;
// The five range commands are consecutive, from 32884 to 32888; a value put between them would
// break that run.
inline constexpr unsigned ID_RANGE_ALLDATA = 32884;
inline constexpr unsigned ID_RANGE_52WEEKS = 32885;
inline constexpr unsigned ID_RANGE_26WEEKS = 32886;
inline constexpr unsigned ID_RANGE_13WEEKS = 32887;
inline constexpr unsigned ID_RANGE_CUSTOM = 32888;
inline constexpr unsigned ID_GRAPH_LIMITLINES = 32900;

// Categories and sorting
inline constexpr unsigned ID_CATEGORY_EXPORT = 32807;
inline constexpr unsigned ID_CATEGORY_NEW = 32812;
inline constexpr unsigned ID_CATEGORY_DELETE = 32813;
inline constexpr unsigned ID_CATEGORY_RENAME = 32878;
inline constexpr unsigned ID_SORT_ASCENDING = 32818;
// Field id 7 becomes 33007. The ids are unsigned, so check the bounds before subtracting the base:
// a smaller command would wrap to a huge field id.
inline constexpr unsigned ID_SORT_BYFIELD_FIRST = 33000;  // + field id
// Leaves room for field ids 0 to 50. An unchecked field id of 100 would give 33100, which is
// ID_CATEGORY_FIRST.
inline constexpr unsigned ID_SORT_BYFIELD_LAST = 33050;
// View id 12 becomes 33112, and subtracting the base gives the view id back.
inline constexpr unsigned ID_CATEGORY_FIRST = 33100;  // + view id
// The last view id that fits is 400; 401 would give 33501, outside the range.
inline constexpr unsigned ID_CATEGORY_LAST = 33500;

// View
inline constexpr unsigned ID_VIEW_PROPERTIES = 32790;
inline constexpr unsigned ID_VIEW_SPLITHORIZONTALLY = 32860;
inline constexpr unsigned ID_VIEW_SPLITVERTICALLY = 32861;
inline constexpr unsigned ID_VIEW_CLOSEGRAPH = 32879;
inline constexpr unsigned ID_VIEW_TICKERBAR = 32880;
inline constexpr unsigned ID_VIEW_TRANSACTIONS = 32881;
inline constexpr unsigned ID_VIEW_SECURITIES = 32901;
// This block and the one at 57600 lie well above ID_CATEGORY_LAST, so a computed menu id kept
// within its range cannot equal one of them.
inline constexpr unsigned ID_VIEW_TOOLBAR = 59392;
inline constexpr unsigned ID_VIEW_STATUS_BAR = 59393;
inline constexpr unsigned ID_NEXT_PANE = 57680;
inline constexpr unsigned ID_PREV_PANE = 57681;

// Options
inline constexpr unsigned ID_OPTIONS_PREFERENCES = 32782;
inline constexpr unsigned ID_OPTIONS_ALWAYSONTOP = 32791;
inline constexpr unsigned ID_NETWORK_SERVERCOMBO = 32810;
inline constexpr unsigned ID_SYMBOL_CATEGORYCOMBO = 32811;
inline constexpr unsigned ID_OPTIONS_NETWORKTOOLBAR = 32816;
inline constexpr unsigned ID_OPTIONS_SYMBOLTOOLBAR = 32820;

// Help
inline constexpr unsigned ID_HELP_INDEX = 57666;
inline constexpr unsigned ID_HELP_FINDER = 57667;
inline constexpr unsigned ID_CONTEXT_HELP = 57669;
inline constexpr unsigned ID_HELP = 57670;
inline constexpr unsigned ID_DEFAULT_HELP = 57671;
inline constexpr unsigned ID_HELP_TECHSUPPORT = 32848;
inline constexpr unsigned ID_HELP_TIPOFTHEDAY = 32864;
inline constexpr unsigned ID_HELP_PRODUCTINFO = 32882;
inline constexpr unsigned ID_HELP_QUICKSTART = 32883;
inline constexpr unsigned ID_HELP_RELEASENOTES = 32903;
// The highest fixed id below the computed ranges is ID_FILE_SETPASSWORD, 32916. That leaves 32917
// to 32999 unused before ID_SORT_BYFIELD_FIRST.
inline constexpr unsigned ID_HELP_UPDATEWIZARD = 32906;
}  // namespace tickora
