/*
 * Carries a signal from the handler to a normal thread, where the callback may do more than a
 * handler can. The flag, the pipe and the saved handlers are file-wide because a signal handler
 * gets no object pointer. The constructor opens the pipe, starts the watcher and installs the
 * handlers; the destructor takes down handlers, watcher and pipe in that order.
 */
#include "console/OV_CmdInterrupt.h"

#include <atomic>
#include <cerrno>
#include <csignal>

#include <fcntl.h>
#include <unistd.h>

namespace {
namespace cmdinterrupt {

std::atomic<int> received{0};
static_assert(std::atomic<int>::is_always_lock_free, "the signal handler needs a lock-free flag");
// Read and write end of the pipe; the handler only writes.
int pipeEnds[2] = {-1, -1};
struct sigaction previousInt;
struct sigaction previousTerm;

// Async-signal-safe only: atomics, write(), sigaction(), raise().
void onSignal(int number)
{
    // Only the first signal swaps the 0 for its number: after SIGINT (2), a SIGTERM fails the
    // exchange and takes the branch below.
    int none = 0;
    if (!received.compare_exchange_strong(none, number)) {
        // The second signal: the default action, now.
        struct sigaction plain {};
        plain.sa_handler = SIG_DFL;
        sigemptyset(&plain.sa_mask);
        sigaction(number, &plain, nullptr);
        // The signal is blocked while its handler runs, so the raised one takes effect when this
        // function returns.
        raise(number);
        return;
    }
    // The interrupted code may be about to read errno, which write() can change.
    const int saved = errno;
    const char byte = char(number);
    ssize_t written = write(pipeEnds[1], &byte, 1);
    (void)written;
    errno = saved;
}

} // namespace cmdinterrupt
} // namespace

OV_CmdInterrupt::OV_CmdInterrupt(std::function<void(int)> onSignal) : m_onSignal(std::move(onSignal))
{
    cmdinterrupt::received.store(0);
    // On failure pipeEnds stays at -1, which tells the destructor that there is nothing to undo.
    if (pipe2(cmdinterrupt::pipeEnds, O_CLOEXEC) != 0)
        return;
    struct sigaction action {};
    action.sa_handler = cmdinterrupt::onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    m_watcher = std::thread([this] { watch(); });
    m_installed = sigaction(SIGINT, &action, &cmdinterrupt::previousInt) == 0
                  && sigaction(SIGTERM, &action, &cmdinterrupt::previousTerm) == 0;
}

OV_CmdInterrupt::~OV_CmdInterrupt()
{
    if (cmdinterrupt::pipeEnds[1] < 0)
        return;
    // Handlers first, so that none writes to a closed pipe; the join precedes close() because the
    // watcher still reads.
    sigaction(SIGINT, &cmdinterrupt::previousInt, nullptr);
    sigaction(SIGTERM, &cmdinterrupt::previousTerm, nullptr);
    // A zero byte ends the watcher.
    const char stop = 0;
    while (write(cmdinterrupt::pipeEnds[1], &stop, 1) < 0 && errno == EINTR) {
    }
    if (m_watcher.joinable())
        m_watcher.join();
    close(cmdinterrupt::pipeEnds[0]);
    close(cmdinterrupt::pipeEnds[1]);
    cmdinterrupt::pipeEnds[0] = cmdinterrupt::pipeEnds[1] = -1;
}

int OV_CmdInterrupt::receivedSignal()
{
    return cmdinterrupt::received.load();
}

const char *OV_CmdInterrupt::signalName(int signalNumber)
{
    switch (signalNumber) {
    case SIGINT:
        return "SIGINT";
    case SIGTERM:
        return "SIGTERM";
    default:
        return "signal";
    }
}

void OV_CmdInterrupt::endWithDefault(int signalNumber)
{
    struct sigaction plain {};
    plain.sa_handler = SIG_DFL;
    sigemptyset(&plain.sa_mask);
    sigaction(signalNumber, &plain, nullptr);
    raise(signalNumber);
}

void OV_CmdInterrupt::watch()
{
    for (;;) {
        char byte = 0;
        const ssize_t n = read(cmdinterrupt::pipeEnds[0], &byte, 1);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0 || byte == 0)
            return;
        if (m_onSignal)
            m_onSignal(int(byte));
    }
}
