// What the graph view needs from the main window, and the dialogs it opens. The frame fills
// the context; tests give fakes. Members left empty do nothing.
#pragma once

#include "model/TimeUtil.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

class QAction;
class QPrinter;
class QWidget;

namespace tickora {

class CQuotewellDoc;
class CStockInfo;
struct CSettings;

// The graph view's dialogs, each run modally.
class IGraphDialogs {
public:
    virtual ~IGraphDialogs() = default;
    // One entry to choose; the chosen index, nullopt on Cancel.
    virtual std::optional<int> SelectEntry(const std::string& title,
                                           const std::vector<std::string>& entries,
                                           int nPreselected) = 0;
    // The Define Range dialog with the preset days; false on Cancel.
    virtual bool DefineRange(Time64& tStart, Time64& tEnd) = 0;
    // A message with an exclamation icon.
    virtual void Warn(const std::string& text) = 0;
    // "Export Graph As": a path, nullopt on Cancel.
    virtual std::optional<std::string> ExportPath(const std::string& initialDirectory,
                                                  const std::string& proposedName) = 0;
    // The file exists: may it be replaced?
    virtual bool ConfirmReplace(const std::string& path) = 0;
    // The graph property sheet over the settings; true after OK.
    virtual bool EditGraphProperties(CSettings& settings) = 0;
};

struct CGraphContext {
    CQuotewellDoc* pDoc = nullptr;      // required
    CSettings* pSettings = nullptr;     // required: the frame's settings, read and written
    IGraphDialogs* pDialogs = nullptr;  // null: the chart's commands that ask do nothing
    std::function<Time64()> now;        // the frame's current time (its one-second clock)
    std::function<void(const std::string&)> setStatusText;
    // The frame's routed action of a command (the context menu's Type and Close items).
    std::function<QAction*(unsigned id)> actionFor;
    // The symbol property sheet for one symbol; true after OK.
    std::function<bool(CStockInfo* pSymbol)> editSymbol;
    // Whether a window of the program has the keyboard focus (the data tips show only then).
    std::function<bool()> hasFocus;
    // The program's printer (so Print Setup holds for the chart too); null: one of its own.
    std::function<QPrinter*()> printer;
    // Runs the print dialogs modally (the frame's rule); empty: they just run.
    std::function<int(const std::function<int()>&)> runModal;
    std::string strAppTitle = "Tickora";
    std::string strVersion;  // the frame's version text
};

}  // namespace tickora
