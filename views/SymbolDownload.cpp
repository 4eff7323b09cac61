/*
 * Runs the modal download dialog on one address with the body kept, and returns that body as its
 * own string, or nullopt unless accepted.
 */
#include "views/SymbolDownload.h"

#include "wizard/DownloadDlg.h"

namespace tickora {

std::optional<std::string> DownloadBody(const CFetchContext& context, const std::string& url,
                                        QWidget* parent)
{
    CDownloadDlg dlg(context, parent);
    dlg.m_strAddress = url;
    dlg.m_bKeepBody = true;
    if (dlg.DoModal() != QDialog::Accepted)
        return std::nullopt;
    return std::string(dlg.Client().Body());
}

}  // namespace tickora
