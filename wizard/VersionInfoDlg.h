// Asks the version server which versions are current: posts the query form and ends with
// Accepted once an answer with "ReleaseVersion" has arrived; an "Error" field, a 404 and every
// failure stay open with their status text until the user cancels.
#pragma once

#include "wizard/HttpProgressDlg.h"

#include <cstdint>
#include <functional>
#include <map>
#include <string>

namespace tickora {

// The general client with the query's fields.
class CVersionQueryClient {
public:
    explicit CVersionQueryClient(CHttpClient& client) : m_client(client) {}
    void SetHost(const std::string& host);  // and the method POST
    void SetPath(const std::string& path);
    void SetField(const std::string& name, const std::string& value);
    // Builds the "name: value" body and starts the request.
    void StartQuery();
    // The body as StartQuery sends it.
    std::string Body() const;

private:
    CHttpClient& m_client;
    std::map<std::string, std::string> m_fields;
};

class CVersionInfoDlg : public CHttpProgressDlg {
    Q_OBJECT
public:
    explicit CVersionInfoDlg(CFetchContext context, QWidget* parent = nullptr);

    std::string m_strServerHost;  // host, or host:port
    std::string m_strServerPath;
    bool m_bFirstQuery = false;  // "lastver" is 0
    std::string m_strProductName = "Tickora";
    // Called when a valid answer arrived ("lastver" becomes now and the settings are saved).
    std::function<void()> onAnswered;

    // After Accepted: the answer's lines (header lines included).
    const std::vector<std::string>& AnswerLines() { return Client().ResponseLines(); }

protected:
    bool PrepareRequest() override;
    void OnRequestDone(int status) override;

private:
    CVersionQueryClient m_query;
};

}  // namespace tickora
