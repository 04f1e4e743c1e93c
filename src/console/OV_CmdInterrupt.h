#pragma once
// SIGINT and SIGTERM as a cancel of the running job. The handler only
// stores the signal number in a lock-free atomic and writes one byte to a
// pipe; a watcher thread reads the pipe and calls the cancel function
// (which must be thread-safe). A second signal ends the process at once
// with the signal's default action. Only one instance may exist at a time;
// its destructor restores the previous handlers.

#include <functional>
#include <thread>

class OV_CmdInterrupt
{
public:
    // onSignal gets the signal number, on the watcher thread.
    explicit OV_CmdInterrupt(std::function<void(int)> onSignal);
    ~OV_CmdInterrupt();
    OV_CmdInterrupt(const OV_CmdInterrupt &) = delete;
    OV_CmdInterrupt &operator=(const OV_CmdInterrupt &) = delete;

    // False when the pipe or the handlers could not be set up.
    bool isInstalled() const { return m_installed; }
    // The first signal that came, 0 while none came.
    static int receivedSignal();
    // "SIGINT", "SIGTERM" or the number.
    static const char *signalName(int signalNumber);
    // Ends the process with the signal's default action (not from a handler).
    static void endWithDefault(int signalNumber);

private:
    void watch();

    std::function<void(int)> m_onSignal;
    std::thread m_watcher;
    bool m_installed = false;
};
