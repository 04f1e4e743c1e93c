#pragma once
// Writes the active entries of an assortment's own group map (the map its
// "AssortmentXGroupMap" row names) as a group-map CSV file ("Group;EAN",
// one pair a line, LF after every line, UTF-8 without BOM). Reports only
// through its signals; the file is replaced only by a complete one.

#include "db/Orvelo_DB_Connection.h"

#include <QObject>
#include <QRunnable>
#include <QString>
#include <QStringList>
#include <QUuid>

struct OV_GroupMapExportParams
{
    QUuid assortmentId;
    QUuid groupSystemId;
    QString filePath;
};

class OV_GroupMapExport : public QObject
{
    Q_OBJECT
public:
    // connection: open on the calling thread.
    OV_GroupMapExport(const OV_GroupMapExportParams &params, const Orvelo_DB_Connection &connection);

    // Runs the export; the outcome is told by the signals.
    void exportGroupMap();

Q_SIGNALS:
    void sendLabel(const QString &text);
    void itemsProcessed(int value);
    void itemsToProcess(int value);
    void error(const QString &error);
    void done();

private:
    bool loadGroupMapId(QUuid *groupMapId);
    bool loadLines(const QUuid &groupMapId);

    OV_GroupMapExportParams m_params;
    Orvelo_DB_Connection m_connection;
    QStringList m_lines;
};

// The export as a job of the global thread pool, on a connection cloned in
// the pool thread. Deleted by the pool after the run.
class OV_GroupMapExport_Async : public QObject, public QRunnable
{
    Q_OBJECT
public:
    OV_GroupMapExport_Async(const OV_GroupMapExportParams &params, const Orvelo_DB_Connection &connection);
    void run() override;

Q_SIGNALS:
    void sendLabel(const QString &text);
    void itemsProcessed(int value);
    void itemsToProcess(int value);
    void error(const QString &error);
    void done();

private:
    OV_GroupMapExportParams m_params;
    Orvelo_DB_Connection m_connection;
};
