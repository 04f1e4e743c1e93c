#pragma once
// How long a connection waits for a write lock another program holds (the
// SQLite busy timeout, the server's lock-wait timeout), and the message a
// writer gives when the wait ran out.
//
// The time is a setting of the program's settings store ("Database/
// LockWaitSeconds"); connections opened after loadSetting() use it.

#include <QString>

namespace OV_LockWait {

// About the time a large import block takes to save on a busy machine.
constexpr int defaultSeconds = 60;

int seconds();
// Values below 1 s are taken as 1 s.
void setSeconds(int seconds);
// Reads the setting (or the default) and applies it.
void loadSetting();

// The error text says that a lock wait ran out ("database is locked",
// "Lock wait timeout exceeded").
bool isLockWaitError(const QString &errorText);
// "Another program is writing to the database (cause). Try again when it
// has finished." on one line.
QString heldMessage(const QString &cause);
// The error text of a lock wait with the time really waited added
// ("(waited 12.8 s)"); other texts as they are.
QString withWaited(const QString &errorText, qint64 waitedMs);
// The message for an error text of a lock wait, else an empty text. It
// names the time withWaited() added, else the setting (the time a
// statement waits before the lock wait runs out).
QString messageFor(const QString &errorText);

} // namespace OV_LockWait
