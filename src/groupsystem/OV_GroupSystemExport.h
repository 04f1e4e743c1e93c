#pragma once
// The group-system CSV export: the entries file (the five base columns, then
// a name and a description column per active language, languages by ISO
// code) and the documents file, both UTF-8 with LF, in the layout the import
// reads. A value holding ";" or a line break would shift the columns: the
// export refuses it and names the entry and field. Both files are written
// under temporary names and renamed into place together, or neither is.

#include "db/Orvelo_DB_Connection.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QRunnable>
#include <QString>
#include <QStringList>
#include <QUuid>

class OrveloItem;

class OV_GroupSystemExport : public QObject
{
    Q_OBJECT
public:
    OV_GroupSystemExport(const QString &entriesPath, const QString &documentsPath, const QUuid &groupSystemId,
                         const Orvelo_DB_Connection &connection);

    // The whole export; false after error().
    bool run();

Q_SIGNALS:
    void error(QString error);
    void sendLabelString(QString label);
    void itemsToProcess(int count);
    void itemsProcessed(int count);
    void done();
    void warnings(QStringList warnings);

private:
    bool writeEntries(QByteArray *content, QList<OrveloItem> *exported);
    bool writeDocuments(const QList<OrveloItem> &exported, QByteArray *content);
    // The value as a field of a line; false (error set) when it would split
    // the line.
    bool cell(const QVariant &value, const QString &groupId, const QString &field, QString *out);
    bool saveBoth(const QByteArray &entries, const QByteArray &documents);

    QString m_entriesPath;
    QString m_documentsPath;
    QUuid m_groupSystemId;
    Orvelo_DB_Connection m_connection;
    QStringList m_languages;
    QStringList m_warnings;
    QString m_error;
};

class OV_GroupSystemExport_Async : public QObject, public QRunnable
{
    Q_OBJECT
public:
    OV_GroupSystemExport_Async(const QString &entriesPath, const QString &documentsPath, const QUuid &groupSystemId,
                               const Orvelo_DB_Connection &connection);
    void run() override;

Q_SIGNALS:
    void error(QString error);
    void sendLabelString(QString label);
    void itemsToProcess(int count);
    void itemsProcessed(int count);
    void done();
    void warnings(QStringList warnings);

private:
    QString m_entriesPath;
    QString m_documentsPath;
    QUuid m_groupSystemId;
    Orvelo_DB_Connection m_connection;
};
