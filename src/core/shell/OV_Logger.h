#pragma once
// The internal logs of start-up, publishing and the heartbeat plug-in:
// files under "OrvItemvault/ORV_Internal_Logs" in the home folder, one
// folder per area, one file per kind, each with a header and stamped or
// bare entries.

#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>

class OV_Logger : public QObject
{
    Q_OBJECT
public:
    enum LogArea { Startup = 0, Publish = 1, Heartbeat = 2 };
    enum LogKind {
        Heartbeat_Init = 0,
        Heartbeat_Error = 1,
        MainController_Init = 2,
        Publish_General = 3,
        Heartbeat_General = 4,
        Plugins_Init = 5
    };

    static OV_Logger *instance();

    // Area folder, file name and description; "Logger_Err_Invalid_Enum" for
    // a number outside the tables.
    static QStringList kindInfo(int area, int kind);
    // The root of the internal logs (not created).
    static QString internalLogRoot();
    // The area's folder, created with its parents when missing.
    static QString internalLogFolder(const QString &areaFolder);
    static bool writeInternalEntry(const QString &folder, const QString &fileName,
                                   const QStringList &lines, const QString &description, bool stamped);
    static bool writeInternalLog(int area, int kind, const QString &message, bool stamped);
    static bool writeInternalLines(int area, int kind, const QStringList &lines, bool stamped);
    // Deletes the internal log files created more than days ago; file path ->
    // deleted.
    static QHash<QString, bool> removeOldInternalLogs(int days);

private:
    OV_Logger() = default;
};
