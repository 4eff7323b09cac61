/*
 * Settles what an export covers and hands it on. The two proposal functions pick a folder and a
 * file name by falling through an ordered list of sources. RunExport turns a request into a format
 * and a symbol list, then leaves the writing to importexport::ExportSymbols.
 */
#include "model/ExportChoice.h"

#include "model/CharClass.h"
#include "model/ImportExport.h"

namespace tickora {

std::string FolderOfPath(std::string_view path)
{
    const std::size_t slash = path.rfind('/');
    return slash == std::string_view::npos ? std::string() : std::string(path.substr(0, slash));
}

std::string NameOfPath(std::string_view path)
{
    const std::size_t slash = path.rfind('/');
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

std::string ProposeExportFolder(std::string_view exportPath, std::string_view documentPath,
                                std::string_view programFolder)
{
    if (!exportPath.empty())
        return std::string(exportPath);
    if (documentPath.find('/') != std::string_view::npos)
        return FolderOfPath(documentPath);
    return std::string(programFolder);
}

std::string ProposeExportFileName(std::string_view storedName, std::string_view title)
{
    if (!storedName.empty())
        return std::string(storedName);
    constexpr std::string_view kStk = ".stk";
    // Strictly longer, so a title of just ".stk" gives "unknown.txt" and not a bare ".txt";
    // "Tech.STK" gives "Tech.txt".
    if (title.size() > kStk.size()) {
        if (EqualsNoCaseAscii(title.substr(title.size() - kStk.size()), kStk))
            return std::string(title.substr(0, title.size() - kStk.size())) + ".txt";
    }
    return "unknown.txt";
}

bool RunExport(const CQuotewellDoc& doc, const CExportRequest& request, std::string* pError)
{
    const CExportFormat* pFormat = doc.GetExportFormat(request.nFormat);
    if (!pFormat) {
        if (pError)
            *pError = "No export format";
        return false;
    }
    // Work on a copy: the view's columns apply to this export only, and the document's own format
    // stays unchanged.
    CExportFormat format = *pFormat;
    if ((request.nFormat == 0 || request.nFormat == 1) && !request.viewColumns.empty())
        format.m_columns = request.viewColumns;

    // Null means no filter, so an empty selection must be passed as an empty list.
    const SymbolList* pSymbols = nullptr;  // every symbol
    SymbolList none;
    switch (request.nSelection) {
    case EXPORT_SELECTED_SYMBOLS:
        pSymbols = &request.selected;
        break;
    case EXPORT_CURRENT_CATEGORY:
        pSymbols = doc.GetViewSymbols(static_cast<std::uint16_t>(doc.m_nCurrentView));
        // Leaving the null here would export the whole document instead of nothing.
        if (!pSymbols)
            pSymbols = &none;  // a category without members
        break;
    default:
        break;
    }
    return importexport::ExportSymbols(doc, request.strPath, pSymbols, &format, request.bAppend,
                                       pError);
}

}  // namespace tickora
