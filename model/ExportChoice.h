// The choices of the Export To File dialog without its window: the proposed folder and file
// name, which symbols an export takes and the format it writes them in.
#pragma once

#include "model/QuotewellDoc.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tickora {

// What the export covers ("export_symbols").
enum ExportSelection : int {
    EXPORT_ENTIRE_DOCUMENT = 0,
    EXPORT_CURRENT_CATEGORY = 1,
    EXPORT_SELECTED_SYMBOLS = 2,
};

// "export_path" when set; else the folder of the document's path; else the program's folder.
std::string ProposeExportFolder(std::string_view exportPath, std::string_view documentPath,
                                std::string_view programFolder);
// The name stored with the document; else its title with ".stk" replaced by ".txt"; else
// "unknown.txt".
std::string ProposeExportFileName(std::string_view storedName, std::string_view title);
// The folder part of a path (up to its last '/'), and the name after it.
std::string FolderOfPath(std::string_view path);
std::string NameOfPath(std::string_view path);

struct CExportRequest {
    std::string strPath;
    int nSelection = EXPORT_ENTIRE_DOCUMENT;  // any other value is the entire document
    int nFormat = 0;                          // index of the document's export format
    bool bAppend = false;
    SymbolList selected;                     // the view's selected symbols, in list order
    std::vector<std::uint32_t> viewColumns;  // the view's field ids in shown order
};

// Writes the chosen symbols in the chosen format. The comma- and tab-separated formats (the
// first two) take the view's columns in their shown order. true only when every byte was
// written; otherwise the reason and the file as it was.
bool RunExport(const CQuotewellDoc& doc, const CExportRequest& request, std::string* pError);

}  // namespace tickora
