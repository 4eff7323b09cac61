/*
 * The signal handler and the object share one process-wide socket pair: the handler writes to
 * g_fds[0], and a notifier on g_fds[1] runs the callback from the event loop, where ordinary code
 * is allowed.
 */
#include "shell/QuitSignals.h"

#include <QSocketNotifier>

#include <csignal>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace tickora {

namespace {

int g_fds[2] = {-1, -1};

extern "C" void OnQuitSignal(int)
{
    const char c = 1;
    // Only async-signal-safe work here; a full pipe just means a quit is already on its way.
    [[maybe_unused]] const ssize_t n = ::write(g_fds[0], &c, 1);
}

}  // namespace

CQuitSignals::CQuitSignals(std::function<void()> onQuit, QObject* parent)
    : QObject(parent), m_onQuit(std::move(onQuit))
{
    // The pair is made once and reused by a later object. If that fails, no handler is installed.
    if (g_fds[0] < 0 && ::socketpair(AF_UNIX, SOCK_STREAM, 0, g_fds) != 0)
        return;
    ::fcntl(g_fds[0], F_SETFL, O_NONBLOCK);
    m_notifier = new QSocketNotifier(g_fds[1], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, [this] {
        char buf[16];
        // Several signals may have left bytes; draining them gives one callback, and the
        // non-blocking end stops the loop when empty.
        while (::read(g_fds[1], buf, sizeof buf) > 0) {}
        if (m_onQuit)
            m_onQuit();
    });
    ::fcntl(g_fds[1], F_SETFL, O_NONBLOCK);
    struct sigaction sa {};
    sa.sa_handler = OnQuitSignal;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    for (int sig : {SIGTERM, SIGINT, SIGHUP})
        ::sigaction(sig, &sa, nullptr);
}

CQuitSignals::~CQuitSignals()
{
    // With the default action back, a later signal ends the process at once.
    struct sigaction sa {};
    sa.sa_handler = SIG_DFL;
    for (int sig : {SIGTERM, SIGINT, SIGHUP})
        ::sigaction(sig, &sa, nullptr);
}

}  // namespace tickora
