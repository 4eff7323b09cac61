// nmcli-based dial-up; see the header for the safety rules it keeps.
#include "platform/NetworkManagerDialUp.h"

#include "platform/Codec.h"
#include "platform/NmcliOutput.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryFile>

#include <memory>
#include <utility>

namespace tickora {

namespace {

// nmcli's exit code when NetworkManager is not running.
constexpr int kNmNotRunning = 8;

// The secret keys nmcli answers from a password file, for the connection kinds a dial-up
// entry can be; nmcli uses the one the connection asks for.
constexpr const char* kPasswordKeys[] = {"gsm.password", "cdma.password", "pppoe.password",
                                         "vpn.secrets.password"};

// The password file holds one key and value per line, so a line break inside a password would end
// its line early and start another one.
bool HasLineBreak(const std::string& text)
{
    return text.find_first_of("\r\n") != std::string::npos;
}

// A connection's UUID: hex digits and dashes only, so it can never read as an option.
bool IsConnectionUuid(const std::string& id)
{
    // 32 hex digits, or 36 characters with the usual four dashes.
    if (id.size() < 32 || id.size() > 36)
        return false;
    for (char c : id) {
        const bool hex = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
        if (!hex && c != '-')
            return false;
    }
    return id.front() != '-';
}

}  // namespace

CNetworkManagerDialUp::CNetworkManagerDialUp(QString program, QObject* parent)
    : QObject(parent),
      m_program(program.isEmpty() ? QStandardPaths::findExecutable(QStringLiteral("nmcli"))
                                  : program),
      m_editor(QStandardPaths::findExecutable(QStringLiteral("nm-connection-editor")))
{
    // Finding the program is only a first guess at availability; the polls correct it once they
    // know whether NetworkManager runs.
    m_available = !m_program.isEmpty();
}

CNetworkManagerDialUp::~CNetworkManagerDialUp()
{
    // The processes are children and die with the object; the secrets file goes with it.
    for (QProcess* p : {m_poll.data(), m_dial.data()}) {
        // From here on neither process can call back into this object, so no state change is
        // announced while it is being destroyed.
        if (p)
            p->disconnect(this);
    }
}

std::vector<std::string> CNetworkManagerDialUp::SplitTerseLine(const std::string& line)
{
    return tickora::SplitNmcliTerseLine(line);
}

// Prepares an nmcli process but does not start it: the caller connects its handlers first, so that
// an early failure is not missed. The arguments go to nmcli as a list without a shell, so blanks
// or quotes in an entry name need no escaping.
QProcess* CNetworkManagerDialUp::Run(const QStringList& arguments)
{
    auto* process = new QProcess(this);
    process->setProgram(m_program);
    process->setArguments(arguments);
    process->setProcessChannelMode(QProcess::SeparateChannels);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C"));  // state words we can read
    process->setProcessEnvironment(env);
    return process;
}

void CNetworkManagerDialUp::Poll()
{
    if (m_program.isEmpty() || m_poll)
        return;  // one query at a time
    QProcess* process =
        Run({QStringLiteral("-t"), QStringLiteral("-f"), QStringLiteral("NAME,TYPE,STATE"),
             QStringLiteral("connection"), QStringLiteral("show")});
    m_poll = process;
    connect(process, &QProcess::finished, this,
            [this, process](int exitCode, QProcess::ExitStatus status) {
                // A crash becomes -1, which OnPollFinished treats like other failures: the last
                // known states stay.
                OnPollFinished(status == QProcess::NormalExit ? exitCode : -1);
                process->deleteLater();
            });
    // QProcess emits no finished signal when the program could not be started, so that case is
    // handled here. The other errors are left to the finished handler.
    connect(process, &QProcess::errorOccurred, this, [this, process](QProcess::ProcessError error) {
        if (error != QProcess::FailedToStart)
            return;
        m_available = false;
        process->deleteLater();
    });
    process->start(QIODevice::ReadOnly);
}

void CNetworkManagerDialUp::OnPollFinished(int exitCode)
{
    QProcess* process = m_poll;
    m_poll = nullptr;
    if (!process)
        return;
    // Without NetworkManager no connection can be known, so the old states and entries go too.
    // This differs from other failures, which leave them alone.
    if (exitCode == kNmNotRunning) {
        m_available = false;
        m_states.clear();
        m_entries.clear();
        return;
    }
    if (exitCode != 0)
        return;  // keep what the last good poll said
    m_available = true;
    std::map<std::string, std::string> states;
    std::vector<std::string> entries;
    const QByteArray output = process->readAllStandardOutput();
    for (tickora::NmcliConnection& c :
         tickora::ParseNmcliConnections(std::string_view(output.constData(), output.size()))) {
        // The name is copied as the key before it is moved into the list below, so these two lines
        // must keep their order. If two connections share a name, the later state wins, while the
        // list holds the name twice.
        states[c.name] = std::move(c.state);
        entries.push_back(std::move(c.name));
    }
    // Has to be read before m_states is replaced, since the loss of a connection shows only by
    // comparing the old state with the new one.
    const bool wasUp = !m_dialled.empty() && m_states[m_dialled] == "activated";
    m_states = std::move(states);
    m_entries = std::move(entries);
    // A connection we dialled that went away: tell the session, as the dial-up service would.
    if (wasUp && !m_dial && m_states[m_dialled] != "activated" &&
        m_states[m_dialled] != "activating") {
        // Cleared before the callback runs, so the loss is reported once and the callback may dial
        // again. For example, "activated" followed by an empty state ends here, while "activated"
        // followed by "activating" does not.
        m_dialled.clear();
        NotifyState(DIALSTATE_DISCONNECTED, DIALERR_NONE);
    }
}

// Starts nmcli and returns at once; OnDialFinished reports the outcome later. The checks come
// before anything is changed, so a refused call leaves a running dial and its password file
// untouched.
int CNetworkManagerDialUp::Dial(const std::string& entry, const std::string& user,
                                const std::string& password)
{
    (void)user;  // NetworkManager keeps the user name in the connection itself
    if (!m_available)
        return DIALERR_UNAVAILABLE;
    if (m_dial)
        return DIALERR_BUSY;
    if (entry.empty() || HasLineBreak(entry) || HasLineBreak(password))
        return DIALERR_BAD_INPUT;

    // The word "id" makes nmcli take the next argument as a connection name. The --wait value
    // limits how long nmcli waits for the connection to come up.
    QStringList arguments{QStringLiteral("--wait"),     QString::number(m_waitSeconds),
                          QStringLiteral("connection"), QStringLiteral("up"),
                          QStringLiteral("id"),         tickora::FromAnsi(entry)};
    m_secrets.reset();
    // An empty password adds no password file, and the connection then relies on what
    // NetworkManager itself has stored.
    if (!password.empty()) {
        m_secrets = std::make_unique<QTemporaryFile>(QDir::tempPath() +
                                                     QStringLiteral("/tickora-dial-XXXXXX"));
        if (!m_secrets->open()) {
            m_secrets.reset();
            return DIALERR_FAILED;
        }
        // The permissions are narrowed to the owner before the password is written.
        m_secrets->setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        QByteArray text;
        // The same password is written under each key, since the connection's kind is not known
        // here: "abc" gives gsm.password:abc, cdma.password:abc and so on.
        for (const char* key : kPasswordKeys)
            text += QByteArray(key) + ':' + QByteArray::fromStdString(password) + '\n';
        m_secrets->write(text);
        // The file stays open, so the text must leave our buffer before nmcli reads the file by
        // its name. Only that name goes on the command line, which other processes can see.
        m_secrets->flush();
        arguments << QStringLiteral("passwd-file") << m_secrets->fileName();
    }
    QProcess* process = Run(arguments);
    m_dial = process;
    m_dialled = entry;
    // Set without waiting for a poll: IsActive is true for the entry from now on, while
    // IsConnected stays false until the dial succeeds.
    m_states[entry] = "activating";
    connect(process, &QProcess::finished, this,
            [this, process](int exitCode, QProcess::ExitStatus status) {
                // Stored before OnDialFinished, because the state callback it runs may ask
                // ErrorText for the reason.
                m_lastError = process->readAllStandardError().trimmed().toStdString();
                process->deleteLater();
                OnDialFinished(status == QProcess::NormalExit ? exitCode : -1);
            });
    connect(process, &QProcess::errorOccurred, this, [this, process](QProcess::ProcessError error) {
        if (error != QProcess::FailedToStart)
            return;
        m_lastError = "nmcli could not be started";
        process->deleteLater();
        OnDialFinished(-1);
    });
    process->start(QIODevice::ReadOnly);
    return DIALERR_NONE;
}

// Both ways a dial can end by itself lead here; HangUp cuts the signals instead. m_dial and the
// password file are released before the callback is notified, so the callback can start a new dial
// without getting DIALERR_BUSY.
void CNetworkManagerDialUp::OnDialFinished(int exitCode)
{
    m_dial = nullptr;
    m_secrets.reset();  // the password file lives only as long as the dial
    if (exitCode == 0) {
        if (!m_dialled.empty())
            m_states[m_dialled] = "activated";
        NotifyState(DIALSTATE_CONNECTED, DIALERR_NONE);
        return;
    }
    if (!m_dialled.empty())
        m_states[m_dialled].clear();
    // With no dialled entry left, a later HangUp does nothing and the polls have no connection to
    // watch.
    m_dialled.clear();
    NotifyState(DIALSTATE_DISCONNECTED, DIALERR_FAILED);
}

int CNetworkManagerDialUp::HangUp()
{
    // Connections brought up by other means are not touched: without a dial of our own there is
    // nothing to hang up.
    if (m_dialled.empty())
        return DIALERR_NONE;
    const std::string entry = m_dialled;
    // Clearing this first keeps a later poll from reporting the wanted hang-up as a lost
    // connection. The copy above still names the entry for the "down" command.
    m_dialled.clear();
    if (m_dial) {
        QProcess* dial = m_dial;
        m_dial = nullptr;
        // The handlers are cut before the kill; otherwise the killed process would reach
        // OnDialFinished and report a failed dial. The only handler connected afterwards deletes
        // the process.
        dial->disconnect(this);
        dial->kill();
        connect(dial, &QProcess::finished, dial, &QObject::deleteLater);
        m_secrets.reset();
    }
    m_states[entry].clear();
    // Sent even when the dial was just killed, because NetworkManager carries out the activation
    // itself and can go on without the nmcli process.
    QProcess* down = Run({QStringLiteral("connection"), QStringLiteral("down"),
                          QStringLiteral("id"), tickora::FromAnsi(entry)});
    // The process is its own context and deletes itself when done. Its result is not looked at, so
    // HangUp returns DIALERR_NONE whether or not the command succeeds.
    connect(down, &QProcess::finished, down, &QObject::deleteLater);
    connect(down, &QProcess::errorOccurred, down, [down](QProcess::ProcessError e) {
        if (e == QProcess::FailedToStart)
            down->deleteLater();
    });
    down->start(QIODevice::ReadOnly);
    return DIALERR_NONE;
}

bool CNetworkManagerDialUp::IsActive(const std::string& entry) const
{
    const auto it = m_states.find(entry);
    // An entry that is unknown and one with an empty state both count as inactive; "activating"
    // already counts as active.
    return it != m_states.end() && !it->second.empty();
}

bool CNetworkManagerDialUp::IsConnected(const std::string& entry) const
{
    const auto it = m_states.find(entry);
    return it != m_states.end() && it->second == "activated";
}

std::vector<std::string> CNetworkManagerDialUp::Entries() const
{
    return m_entries;
}

std::string CNetworkManagerDialUp::ErrorText(int error) const
{
    if (error == DIALERR_UNAVAILABLE)
        return "Dial-up networking is not available";
    if (error == DIALERR_BAD_INPUT)
        return "The dial-up entry or password contains a line break";
    if (error == DIALERR_BUSY)
        return "A dial is already under way";
    // The remaining codes get nmcli's own error text. Dial and ListEntries share m_lastError, so
    // the text belongs to whichever stored it last.
    return m_lastError.empty() ? std::string("Undefined error") : m_lastError;
}

// Uses a process of its own and leaves m_poll, m_states and m_entries alone, so it can run beside
// a poll. Without an nmcli program, done runs before this returns.
void CNetworkManagerDialUp::ListEntries(ListCallback done)
{
    if (m_program.isEmpty()) {
        done(DIALERR_UNAVAILABLE, {});
        return;
    }
    QProcess* process =
        Run({QStringLiteral("-t"), QStringLiteral("-f"), QStringLiteral("NAME,UUID"),
             QStringLiteral("connection"), QStringLiteral("show")});
    // The callback runs once, whichever of the two signals comes.
    auto answer = std::make_shared<ListCallback>(std::move(done));
    connect(process, &QProcess::finished, this,
            [this, process, answer](int exitCode, QProcess::ExitStatus status) {
                process->deleteLater();
                if (!*answer)
                    return;
                // The shared callback is emptied before it is called, so it cannot run a second
                // time.
                const ListCallback cb = std::exchange(*answer, {});
                if (status == QProcess::NormalExit && exitCode == kNmNotRunning) {
                    m_available = false;
                    cb(DIALERR_UNAVAILABLE, {});
                    return;
                }
                if (status != QProcess::NormalExit || exitCode != 0) {
                    m_lastError = process->readAllStandardError().trimmed().toStdString();
                    cb(DIALERR_FAILED, {});
                    return;
                }
                std::vector<DialUpEntry> entries;
                for (const QByteArray& raw : process->readAllStandardOutput().split('\n')) {
                    const std::string line = raw.trimmed().toStdString();
                    if (line.empty())
                        continue;
                    // In terse mode nmcli writes a colon inside a name as "\:", so the line cannot
                    // simply be cut at each colon.
                    const std::vector<std::string> f = SplitTerseLine(line);
                    if (f[0].empty())
                        continue;
                    // A line without a UUID gives an empty id, which EditEntry refuses.
                    entries.push_back({f[0], f.size() > 1 ? f[1] : std::string()});
                }
                cb(DIALERR_NONE, std::move(entries));
            });
    connect(process, &QProcess::errorOccurred, this,
            [this, process, answer](QProcess::ProcessError error) {
                if (error != QProcess::FailedToStart || !*answer)
                    return;
                m_available = false;
                process->deleteLater();
                std::exchange(*answer, {})(DIALERR_UNAVAILABLE, {});
            });
    process->start(QIODevice::ReadOnly);
}

// Runs the editor beside the program. The finished callback runs once, either when the editor
// closes or when it fails to start; it is not called when no editor is installed.
bool CNetworkManagerDialUp::StartEditor(const QStringList& arguments,
                                        std::function<void()> finished)
{
    if (m_editor.isEmpty())
        return false;
    auto* process = new QProcess(this);
    process->setProgram(m_editor);
    process->setArguments(arguments);
    // The editor's messages go to this program's own output instead of piling up in a buffer
    // nobody reads.
    process->setProcessChannelMode(QProcess::ForwardedChannels);
    auto done = std::make_shared<std::function<void()>>(std::move(finished));
    connect(process, &QProcess::finished, this, [process, done] {
        process->deleteLater();
        if (*done)
            std::exchange(*done, {})();
    });
    connect(process, &QProcess::errorOccurred, this, [process, done](QProcess::ProcessError error) {
        if (error != QProcess::FailedToStart)
            return;
        process->deleteLater();
        if (*done)
            std::exchange(*done, {})();
    });
    process->start(QIODevice::NotOpen);
    return true;
}

bool CNetworkManagerDialUp::EditEntry(const std::string& id, std::function<void()> finished)
{
    // The id follows --edit on the command line, so whatever is not shaped like a UUID is refused,
    // an empty id included. The finished callback does not run then.
    if (!IsConnectionUuid(id))
        return false;
    return StartEditor({QStringLiteral("--edit"), QString::fromStdString(id)}, std::move(finished));
}

bool CNetworkManagerDialUp::CreateEntry(std::function<void()> finished)
{
    return StartEditor({QStringLiteral("--create")}, std::move(finished));
}

std::unique_ptr<IDialUp> CreateDialUp()
{
    // Only the presence of nmcli is tested here. Whether NetworkManager is running shows later,
    // through the exit code of a poll or a listing.
    if (QStandardPaths::findExecutable(QStringLiteral("nmcli")).isEmpty())
        return std::make_unique<CNullDialUp>();
    return std::make_unique<CNetworkManagerDialUp>();
}

}  // namespace tickora
