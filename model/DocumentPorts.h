// The small interfaces through which the document reaches the outside: the views it
// notifies, the status bar, prompts, the ticker forwarders, the clock, the main frame's
// paths, the quote-request machinery and the code that writes files. The shell implements
// them, tests fake them; a port left unset does nothing (like the ticker forwarders while no
// ticker bar exists).
#pragma once

#include "model/TimeUtil.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace tickora {

class CQuotewellDoc;
class CStockInfo;
class CTransaction;

// What a hint is about: nothing, a symbol or a transaction.
using HintPayload = std::variant<std::monostate, CStockInfo*, CTransaction*>;

inline CStockInfo* HintSymbol(const HintPayload& p)
{
    const auto* pp = std::get_if<CStockInfo*>(&p);
    return pp ? *pp : nullptr;
}
inline CTransaction* HintTransaction(const HintPayload& p)
{
    const auto* pp = std::get_if<CTransaction*>(&p);
    return pp ? *pp : nullptr;
}

// A view of the document. Views register with CQuotewellDoc::AddView; UpdateAllViews tells
// every view but the sender.
class IDocumentView {
public:
    virtual ~IDocumentView() = default;
    virtual void OnUpdate(IDocumentView* pSender, std::uint32_t lHint,
                          const HintPayload& payload) = 0;
};

class IStatusPort {
public:
    virtual ~IStatusPort() = default;
    virtual void SetStatusText(std::string_view text) = 0;
};

enum class PromptButtons {
    Ok,
    YesNo,
    YesNoCancel,
    OkCancel
};
enum class PromptAnswer {
    Ok,
    Yes,
    No,
    Cancel
};

// The icon of a message box: the one its buttons suggest (a question mark for a question), or
// the warning sign for a failure the user has to act on.
enum class PromptIcon {
    ForButtons,
    Warning
};

class IPromptPort {
public:
    virtual ~IPromptPort() = default;
    // A message box with the text, buttons and icon; the user's answer.
    virtual PromptAnswer Ask(std::string_view text, PromptButtons buttons, PromptIcon icon) = 0;
    PromptAnswer Ask(std::string_view text, PromptButtons buttons)
    {
        return Ask(text, buttons, PromptIcon::ForButtons);
    }
    // Save As: a path for an untitled document, nullopt when the user cancels.
    virtual std::optional<std::string> AskSavePath(std::string_view proposedName) = 0;
};

struct CCredentials {
    std::string strUser;
    std::string strPassword;
};

class ICredentialsPort {
public:
    virtual ~ICredentialsPort() = default;
    // The "Authentication Required" prompt for the realm; nullopt when cancelled.
    virtual std::optional<CCredentials> PromptForCredentials(std::string_view realm) = 0;
};

// The main frame's ticker forwarders.
class ITickerPort {
public:
    virtual ~ITickerPort() = default;
    virtual void AddTickerItem(CStockInfo* pSymbol) = 0;
    virtual void RemoveTickerItem(CStockInfo* pSymbol) = 0;  // null: every item
    // bNewQuote: a quote just arrived (the item shows as new until it scrolls off).
    virtual void UpdateTickerItem(CStockInfo* pSymbol, bool bNewQuote) = 0;
};

class IClock {
public:
    virtual ~IClock() = default;
    // The frame's current time (set at every one-second tick).
    virtual Time64 Now() const = 0;
};

// Main-frame services the document's file work needs.
class IFramePort {
public:
    virtual ~IFramePort() = default;
    virtual bool IsMarketOpen() const = 0;
    virtual void SaveSettings() = 0;
};

// The update queue and the quote clients, kept outside the document.
class IQuoteRequestPort {
public:
    virtual ~IQuoteRequestPort() = default;
    // The symbol leaves the update queue; no request for it starts any more.
    virtual void RemoveFromQueue(CStockInfo* pSymbol) = 0;
    // Closes every active request and empties the queue (the document is being emptied).
    virtual void CancelAllRequests() = 0;
};

// The writing of the document and its end-of-day history, done by the file code.
class IDocumentSaver {
public:
    virtual ~IDocumentSaver() = default;
    // Writes the document to the path; false when it could not be written (the saver
    // reports the error to the user).
    virtual bool SaveDocument(CQuotewellDoc& doc, const std::string& path) = 0;
    virtual void SaveEndOfDayHistory(CQuotewellDoc& doc) = 0;
};

// Every port of a document; null members do nothing.
struct CDocumentPorts {
    IStatusPort* pStatus = nullptr;
    IPromptPort* pPrompt = nullptr;
    ICredentialsPort* pCredentials = nullptr;
    ITickerPort* pTicker = nullptr;
    const IClock* pClock = nullptr;
    IFramePort* pFrame = nullptr;
    IQuoteRequestPort* pRequests = nullptr;
    IDocumentSaver* pSaver = nullptr;
};

}  // namespace tickora
