#pragma once
// The process-wide logger.
//
// General log: log() writes "->message" lines into a file the caller names;
// the first message of a run to a path empties the file. Every text is also
// offered to the log window through addDialogText, emitted in the writing
// thread: a window connects with connectDialogText(), which is always
// queued, so worker threads never call into it.
//
// Internal logs: "<home>/OrvItemvault/ORV_Internal_Logs/<area>/<kind>.log",
// each file with a header and stamped or bare entries.

#include <QDateTime>
#include <QFile>
#include <QHash>
#include <QMutex>
#include <QObject>
#include <QString>
#include <QStringList>

#include <atomic>
#include <map>
#include <memory>

class OV_Logger : public QObject
{
    Q_OBJECT
public:
    enum Area { Startup = 0, Publish = 1, Heartbeat = 2 };
    enum Kind {
        Heartbeat_Init = 0,
        Heartbeat_Error = 1,
        MainController_Init = 2,
        Publish_General = 3,
        Heartbeat_General = 4,
        Plugins_Init = 5
    };

    static OV_Logger *instance();

    void log(const QString &filePath, const QString &message);

    // -1 until set; callers decide by it what to write.
    int logLevel() const { return m_level.load(); }
    void setLogLevel(int level) { m_level.store(level); }
    static QHash<QString, int> levelNames();

    bool isDialogVisible() const { return m_dialogVisible.load(); }
    // Emits showDialog or closeDialog on every call.
    void setDialogVisible(bool visible);

    // Connects a log window's text slot, queued whatever thread writes.
    template<typename Receiver, typename Slot>
    QMetaObject::Connection connectDialogText(const Receiver *receiver, Slot slot)
    {
        return connect(this, &OV_Logger::addDialogText, receiver, slot, Qt::QueuedConnection);
    }

    // True when the folder exists or could be created (one level).
    static bool ensureFolder(const QString &path);

    // Area folder name, file name and description; a number outside the
    // tables gives "Logger_Err_Invalid_Enum" for that part.
    static QStringList kindInfo(int area, int kind);
    static QString internalLogRoot();
    // The area's folder, created with its parents when missing.
    static QString internalLogFolder(const QString &areaFolder);
    static bool writeInternalEntry(const QString &folder, const QString &fileName, const QStringList &lines,
                                   const QString &description, bool stamped);
    static bool writeInternalLog(int area, int kind, const QString &message, bool stamped);
    // The file writeInternalLog writes for the area and kind.
    static QString internalLogPath(int area, int kind);
    static bool writeInternalLines(int area, int kind, const QStringList &lines, bool stamped);
    // Deletes internal log files created more than days before now; file
    // path -> deleted.
    static QHash<QString, bool> removeOldInternalLogs(int days);
    static QHash<QString, bool> removeOldInternalLogs(int days, const QDateTime &now);

Q_SIGNALS:
    void addDialogText(const QString &text);
    void showDialog();
    void closeDialog();

private:
    OV_Logger() = default;

    QMutex m_mutex;
    std::map<QString, std::unique_ptr<QFile>> m_files;
    std::atomic<int> m_level{-1};
    std::atomic<bool> m_dialogVisible{false};
};
