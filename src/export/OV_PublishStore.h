#pragma once
// The database writes of one publication, on one connection, inside the
// caller's transaction: the publish states (the media publication's too),
// the publishing action with its history rows, the articles' publish flags,
// the group-map marks and the assortment's reference number. The rows can be handed over in slices
// while the export runs (newRows() takes what a settings record gained since
// the last slice); finish() then writes the rest. Every call returns an
// error text, empty when its writes went through; nothing here emits, so a
// store can work on a thread of its own.

#include "db/Orvelo_DB_Connection.h"
#include "db/Orvelo_DB_Object.h"
#include "db/tables/OV_ArticlePublishState_Db_Object.h"
#include "export/OV_PublishSettings.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QUuid>

#include <map>
#include <memory>

class OV_PublishStore
{
public:
    // Rows of a settings record not yet stored.
    struct Rows
    {
        QList<OrveloItem> newStates;
        QList<OrveloItem> changedStates;
        QList<OV_PublishedArticle> articles;
        QList<OV_PublishedMedium> media;
        QList<OV_PublishedGroupSystemEntry> groupSystemEntries;
        QList<OV_PublishedGroupMapEntry> groupMapEntries;
        bool isEmpty() const;
    };
    // How many rows of each list were handed over so far.
    struct Marks
    {
        qsizetype newStates = 0;
        qsizetype changedStates = 0;
        qsizetype articles = 0;
        qsizetype media = 0;
        qsizetype groupSystemEntries = 0;
        qsizetype groupMapEntries = 0;
    };
    // The action row's values.
    struct Action
    {
        QUuid channelId;
        QUuid assortmentId;
        QDateTime time;
        bool delta = false;
        bool media = false;
        bool articles = false;
        int articleCount = 0;
        int invalidArticleCount = 0;
        int mediaCount = 0;
        int publishCounter = 0;
        static Action of(const OV_PublishSettings &settings, const QDateTime &time);
    };

    explicit OV_PublishStore(const Orvelo_DB_Connection &connection);
    Orvelo_DB_Connection &connection() { return m_connection; }
    ~OV_PublishStore();

    // The rows settings gained after marks; marks move to the lists' ends.
    static Rows newRows(const OV_PublishSettings &settings, Marks &marks);
    // The same, but the publish states and published articles are moved
    // out of settings (nothing else reads them), so that a long export
    // does not hold them all.
    static Rows takeRows(OV_PublishSettings &settings, Marks &marks);

    // Publish states and history rows; the action row is inserted with the
    // first call that has history rows (its values are completed by
    // finish()). On a connection that keeps few changed pages (SQLite's),
    // new states that share all but their article wait for finish(), which
    // inserts those of every slice at once.
    QString store(const Rows &rows, const Action &action);
    // The rest of settings after marks, the media publication, the action
    // row with its final values, the channel's last publish time, the articles' publish flags
    // (of the published assortment only), the group-map marks and the
    // reference number.
    QString finish(const OV_PublishSettings &settings, Marks &marks, const QDateTime &time);

private:
    OV_ArticlePublishState_Db_Object &statesTable();
    QString storeStates(const QList<OrveloItem> &newStates, const QList<OrveloItem> &changedStates);
    bool insertNewStates(OV_ArticlePublishState_Db_Object &table, const QList<OrveloItem> &rows);
    // New states that share everything but their article: the values they
    // share and their articles.
    struct StateGroup
    {
        QList<int> fieldIds;
        QVariantList values;
        QList<QUuid> articles;
    };
    // The rows as a few such groups; false when they do not fit that form.
    static bool groupByArticle(const QList<OrveloItem> &rows, const QList<int> &ids, int articleField,
                               QList<StateGroup> &groups);
    // The grouped new states so far go in with their articles' ids bound
    // alone, in key order; an article that is gone by now gets none. On a
    // connection that keeps few changed pages those of every slice wait for
    // finish(): slice by slice they landed all over the key index.
    bool insertPendingStates();
    QString storeAction(const Action &action);
    QString storeHistory(const Rows &rows);
    QString markPublished(const OV_PublishSettings &settings, const QDateTime &time);

    Orvelo_DB_Connection m_connection;
    // Table objects of the slices, created on first use.
    std::unique_ptr<OV_ArticlePublishState_Db_Object> m_states;
    std::map<QString, std::unique_ptr<Orvelo_DB_Object<OrveloItem>>> m_historyTables;
    // One action and one change id for the states' history rows, whatever
    // the number of slices.
    QUuid m_actionId;
    QUuid m_stateChangeId;
    bool m_actionStored = false;
    bool m_gatherStates = false;
    QList<StateGroup> m_pendingStates;
};
