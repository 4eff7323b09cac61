/*
 * Fills in the version query as a POST and decides from the answer whether the dialog ends or
 * stays open. The base dialog calls PrepareRequest before a start and OnRequestDone once the
 * answer is complete. CVersionQueryClient only refers to the base's client, so both work on the
 * same request.
 */
#include "wizard/VersionInfoDlg.h"

#include "model/Strings.h"
#include "quotes/VersionCheck.h"

#include <QCoreApplication>

namespace tickora {

void CVersionQueryClient::SetHost(const std::string& host)
{
    // "host:port" reaches a test server; the maker's server listens on 80.
    const std::size_t colon = host.rfind(':');
    int port = 80;
    std::string name = host;
    // Splits only at a last colon followed by one to five digits, which also keeps stoi from
    // overflowing: "box:8080" gives box and 8080, while "box:123456" stays whole as the name.
    // "box:99999" is split, but its port is out of range and becomes 80.
    if (colon != std::string::npos && colon + 1 < host.size() &&
        host.find_first_not_of("0123456789", colon + 1) == std::string::npos &&
        host.size() - colon <= 6) {
        port = std::stoi(host.substr(colon + 1));
        name = host.substr(0, colon);
    }
    m_client.host = name;
    m_client.port = port > 0 && port < 65536 ? port : 80;
    m_client.method = CHttpClient::kPost;
}

void CVersionQueryClient::SetPath(const std::string& path)
{
    m_client.path = path;
}

void CVersionQueryClient::SetField(const std::string& name, const std::string& value)
{
    m_fields[name] = value;
}

std::string CVersionQueryClient::Body() const
{
    return BuildVersionQueryBody(m_fields);
}

void CVersionQueryClient::StartQuery()
{
    m_client.body = Body();
    m_client.StartRequest();
}

CVersionInfoDlg::CVersionInfoDlg(CFetchContext context, QWidget* parent)
    : CHttpProgressDlg(std::move(context), parent), m_query(Client())
{
    setWindowTitle(QStringLiteral("Retrieving version information..."));
}

bool CVersionInfoDlg::PrepareRequest()
{
    if (m_strServerHost.empty())
        return false;
    m_query.SetHost(m_strServerHost);
    m_query.SetPath(m_strServerPath.empty() ? kVersionServerPath : m_strServerPath);
    // This runs again after a 407; setting a field by name overwrites its old value, so nothing is
    // sent twice.
    for (const auto& [name, value] : VersionQueryFields(m_bFirstQuery, m_strProductName))
        m_query.SetField(name, value);
    Client().body = m_query.Body();
    return true;
}

void CVersionInfoDlg::OnRequestDone(int status)
{
    if (status == 404) {
        SetStatus(std::string(VersionString(IDS_VERSION_NOT_FOUND)));
        return;
    }
    if (status != 200)
        return;
    std::string value;
    // Tested before ReleaseVersion, so an answer with both fields counts as an error. One with
    // neither leaves the dialog open.
    if (GetResponseField(AnswerLines(), "Error", value)) {
        SetStatus(SubstituteArgs(VersionString(IDS_VERSION_ERROR_FIELD), {value}));
        return;
    }
    if (GetResponseField(AnswerLines(), "ReleaseVersion", value)) {
        if (onAnswered)
            onAnswered();
        accept();
    }
}

}  // namespace tickora
