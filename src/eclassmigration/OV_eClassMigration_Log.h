#pragma once
// The migration journal: text blocks of the class and attribute stages (an
// error block per failed write, report lines), in the order appended. One
// object per process; appends are serialised.

#include <QFile>
#include <QHash>
#include <QMutex>
#include <QObject>
#include <QString>
#include <QStringList>

class OV_eClassMigration_Log : public QObject
{
    Q_OBJECT
public:
    static OV_eClassMigration_Log *instance();

    // The migration log folder: the path setting "SystemPath" + "/eClass_Migration".
    static QString logFolder();
    // Makes sure the folder exists (one level); on failure empties the
    // journal and returns false.
    bool createLogFile();
    void writeError(const QString &function, const QString &message);
    void writeLine(const QString &text);
    void writeLines(const QStringList &texts);
    // A copy of the blocks.
    QStringList lines() const;

    // The journal's error block and closing block texts.
    static QString errorBlock(const QString &function, const QString &message);
    static QString closingBlock();

    // Writes message to the level's migration log file (from the manager's
    // table) when the logger's level allows it: Info lines above 0, Debug
    // lines only at 4.
    static void info(const QString &message);
    static void debug(const QString &message);
    // True when info writes its lines: a line per row is formatted only then.
    static bool infoOn();
    // Level number -> path of that level's file, composed once per process
    // from the folder at that time.
    static QHash<int, QString> levelFiles();

public Q_SLOTS:
    void closeFile();

private:
    OV_eClassMigration_Log();
    void append(const QStringList &blocks);

    mutable QMutex m_mutex;
    QStringList m_lines;
    QFile m_file;
};
