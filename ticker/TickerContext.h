// What the ticker needs from the main window: the settings it draws with, the store of its
// placement, the number format, the title, the link list, and the commands its menu leads to.
// The frame fills it; a hook left empty makes its menu entry greyed (news without a news
// service, properties until the symbol property sheet exists).
#pragma once

#include "model/DisplayFormat.h"
#include "model/Settings.h"
#include "model/SettingsStore.h"
#include "model/StockInfo.h"

#include <QString>

#include <functional>
#include <string>
#include <vector>

namespace tickora {

struct CTickerContext {
    CSettings* pSettings = nullptr;    // required; "displayticker" is kept in step
    ISettingsStore* pStore = nullptr;  // "ticker_bar"; null: the default placement each time
    std::function<CDisplayFormat()> displayFormat;    // null: from the settings
    std::string strTitle = "Tickora";                 // before " v" and the version
    std::function<std::string()> versionText;         // null: no version after the title
    std::function<std::vector<std::string>()> links;  // "title,address" entries
    // The symbols of the current view, in order, when the bar is made.
    std::function<std::vector<CStockInfo*>()> viewSymbols;
    std::function<void(CStockInfo&)> showNews;
    std::function<void(CStockInfo&)> clearAlert;
    std::function<void(CStockInfo&)> showProperties;
    // A web address from the link menu (only http and https reach it); null: the desktop's
    // browser through QDesktopServices.
    std::function<void(const std::string&)> openUrl;
    // A command of the main window (the Preferences).
    std::function<void(unsigned)> runCommand;
    // A message box, run the way the frame runs modal dialogs; null: a plain message box.
    std::function<void(const QString& caption, const QString& text)> showError;
};

}  // namespace tickora
