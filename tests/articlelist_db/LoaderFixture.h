#pragma once
// A test database on the run's back end with the article-list tables and a
// generated pool and assortment, and the loader's requests as recordings.

#include "ArticleGenerator.h"
#include "BackendFixture.h"
#include "articlelist/LoadRequest.h"
#include "core/items/OV_ArticleListItem.h"
#include "db/Orvelo_DB_Connection.h"

#include <functional>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QUuid>

#include <memory>

struct LoaderDb
{
    BackendFixture fixture;
    Orvelo_DB_Connection connection;
    ArticleGenerator::Dataset data;
    std::unique_ptr<QTemporaryDir> sqliteDir;

    // Error or empty.
    QString setUp(const QString &prefix, const ArticleGenerator::Profile &profile);
    // The same in a SQLite file of its own, whatever the run's back end.
    QString setUpSqliteFile(const ArticleGenerator::Profile &profile);
    void tearDown();
    // Ids of the pool articles.
    QSet<QUuid> poolIds() const;
    // Articles of the dataset by id.
    const ArticleGenerator::Article *article(const QUuid &id) const;

private:
    QString fill(const ArticleGenerator::Profile &profile);
};

// What one request delivered, in arrival order on the main thread.
class LoadRecording : public QObject
{
    Q_OBJECT
public:
    explicit LoadRecording(LoadRequest *request, QStringList *events = nullptr, const QString &tag = QString());
    // Records the request attach() is given to: pass attach() as the load's
    // set-up, so nothing the loader sends before a later connect is lost.
    explicit LoadRecording(QStringList *events = nullptr, const QString &tag = QString());
    std::function<void(LoadRequest *)> attach();

    QList<QList<OV_ArticleListItem>> pages;
    int finished = 0;
    QStringList errors;

    QList<int> pageSizes() const;
    QList<OV_ArticleListItem> rows() const;
    // Waits until finished arrived; false on time-out.
    bool wait(int ms = 60000) const;

private:
    void record(LoadRequest *request);

    QStringList *m_events;
    QString m_tag;
};

// The standard field list of the main window's list plus the given names.
QStringList loaderFieldList(const QStringList &more = {});
