// What the symbol list's commands need from the window around them. The frame fills it from
// its services; tests fill it with recorders. Every empty callback leaves its command as the
// comment says.
#pragma once

#include "dialogs/DialogHost.h"
#include "model/DocumentPorts.h"
#include "model/TimeUtil.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class QString;

namespace tickora {

class CBaseReportView;
class CQuoteServerList;
class CQuotewellDoc;
class CStockInfo;
struct CSettings;

struct CSymbolCommandsContext {
    CBaseReportView* pView = nullptr;  // required
    CQuotewellDoc* pDoc = nullptr;     // required
    CSettings* pSettings = nullptr;    // required
    const CQuoteServerList* pServers = nullptr;
    CDialogHost host;

    // The list is the pane the commands are for (it is shown); empty: always.
    std::function<bool()> isListShown;
    // Quote requests; empty: Update All / Update Selected stay disabled.
    std::function<void(CStockInfo*)> queueSymbol;
    std::function<void()> queueAll;
    // A quote request is running (Delete waits for it); empty: none is.
    std::function<bool()> isRequestActive;
    // The alert state after new limits; empty: the limits decide alone.
    std::function<void(CStockInfo&)> checkAlert;
    // News; empty: disabled.
    std::function<bool(const CStockInfo&)> canShowNews;
    std::function<void(CStockInfo&)> showNews;
    // The status bar.
    std::function<void(const QString&)> setStatusText;
    // A message box (question icon for the questions); empty: the document's prompt port.
    std::function<PromptAnswer(std::string_view text, PromptButtons buttons)> ask;
    // The context menu's items go along the whole route: whether a command is enabled and
    // running it. Empty: this target alone answers.
    std::function<bool(unsigned id)> isEnabled;
    std::function<void(unsigned id)> execute;
    // The Symbol Lookup dialog, modal; empty: disabled.
    std::function<void()> lookup;
    // Fetches a whole answer body of an http or https address with the download dialog; nullopt
    // when it was cancelled or failed. Empty: Get History Data stays disabled.
    std::function<std::optional<std::string>(const std::string& url)> download;
    // The history-download address template ("%s" symbol, "%d" days).
    std::function<std::string()> historyTemplate;

    PromptAnswer Ask(std::string_view text, PromptButtons buttons) const;
};

}  // namespace tickora
