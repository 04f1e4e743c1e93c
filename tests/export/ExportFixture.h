#pragma once
// A test database on the run's back end with the article tables of the
// built-in data model and the tables an export by profile reads and writes
// (suppliers, channels, publish states, publishing actions and history,
// groups, group systems and group maps, export profiles), a generated pool
// and assortment of one client, and export and cookie folders of their own.

#include "ArticleGenerator.h"
#include "BackendFixture.h"
#include "db/Orvelo_DB_Connection.h"
#include "export/OV_PublishSettings.h"

#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QUuid>
#include <QVariant>

#include <memory>

class OV_AssortmentPublisher;
class OV_ExportProfileWorker;

struct ExportDb
{
    BackendFixture fixture;
    Orvelo_DB_Connection connection;
    std::unique_ptr<QTemporaryDir> dir;
    ArticleGenerator::Dataset data;
    QUuid clientId;
    QUuid supplierId;
    QUuid channelId;
    QUuid groupSystemId;
    QUuid groupMapId;
    // GroupMapEntry ids by their Deleted value (0, 1, 2).
    QHash<int, QUuid> mapEntries;

    // Error or empty.
    QString setUp(const QString &prefix);
    void tearDown();
    // Empties the tables and writes the client, supplier, channel,
    // generated articles and the group rows again. Error or empty.
    QString seed(int poolArticles);
    QString createTable(const QString &name);
    QString insertRow(const QString &table, const QVariantHash &values);
    QString exec(const QString &sql, const QVariantList &values = {});
    QVariant scalar(const QString &sql, const QVariantList &values = {});
    int count(const QString &table, const QString &where = QString(), const QVariantList &values = {});
    QString quote(const QString &name) const;
    QVariant sqlValue(const QVariant &value) const;

    // An export profile with entries for the given assortments on the
    // channel (complete export mode, media export mode as given); the
    // profile id.
    QUuid addProfile(const QString &name, const QList<QUuid> &assortmentIds, QString *error, int mediaExportMode = 0);
    // The worker on this database for an export into memory (mode 2) that
    // leaves the publish states.
    void prepareMemoryExport(OV_ExportProfileWorker &worker) const;
    // Points the export and cookie path settings at these folders.
    void setFolders(const QString &exportFolder, const QString &cookieFolder) const;
    // A new temporary folder with its export and cookie folders, set as the
    // working folders; false when a folder cannot be made.
    bool freshFolders();
    // A publish of the pool's products, deleted ones included.
    OV_PublishSettings poolPublishJob() const;
    // The publisher on this database and client, with the current schema.
    void preparePublisher(OV_AssortmentPublisher &publisher) const;
    QString exportFolder() const { return dir->path() + QStringLiteral("/export"); }
    QString cookieFolder() const { return dir->path() + QStringLiteral("/cookie"); }
    // The file's text with the header's time stamps (those of the run)
    // masked.
    static QByteArray maskRunTime(const QByteArray &xml);
    // Files of a folder (hidden ones included), sorted by code points.
    static QStringList filesIn(const QString &folder);
    static QStringList sorted(QStringList list)
    {
        list.sort();
        return list;
    }
};

// The text of a publisher's last prepFinished or publishFinished: the
// failure of its last step, empty after a success.
class PublisherOutcome
{
public:
    explicit PublisherOutcome(OV_AssortmentPublisher &publisher);
    ~PublisherOutcome();
    PublisherOutcome(const PublisherOutcome &) = delete;
    PublisherOutcome &operator=(const PublisherOutcome &) = delete;
    QString text() const { return m_text; }

private:
    QString m_text;
    QMetaObject::Connection m_prepared;
    QMetaObject::Connection m_published;
};

// Validates the file with "xmllint --schema" against the built-in schema
// (written to a temporary file); empty when valid, the tool's output
// otherwise.
QString xmllintProblems(const QString &file);
