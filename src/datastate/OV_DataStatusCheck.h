#pragma once
// Calculates the data state (PFLEGESTATUS) of a list of articles.
//
// checkArticles() tests article by article with OV_DataStateArticle.
// calculate() / checkAssortment() give the same states for many articles at
// once: each of the five tests is one statement per slice of article ids
// (the articles and their base articles, prepared once per run), or one
// statement per test for a whole assortment (on SQLite, when it holds most
// of the articles, each detail table read through); the states are saved
// per chunk in one transaction with history rows. calculateArticleIds() is
// the entry point for callers outside the user interface (imports).

#include "core/items/OV_Result.h"
#include "core/items/Orvelo_Artikel.h"
#include "db/Orvelo_DB_Connection.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QUuid>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>

class Orvelo_Artikel_Db_Object;
class QSqlQuery;

class OV_DataStatusCheck : public QObject
{
    Q_OBJECT
public:
    // class-system name -> classification row id -> GroupId
    using ClassificationLookup = QHash<QString, QHash<QUuid, QString>>;
    // article id -> ClassificationLookup
    using ClassificationHash = QHash<QUuid, ClassificationLookup>;

    // Articles per chunk of the batch calculation: the states of a chunk are
    // saved in one transaction under one change of the history. Large
    // chunks write each changed page once for many articles; the reads go
    // to the server in slices of ids.
    static constexpr int chunkSize = 10000;
    // Pages of SQLite's write-ahead log past which a run's commit copies
    // them into the database (64 MiB of 4 KiB pages).
    static constexpr int checkpointPages = 16384;

    OV_DataStatusCheck();
    ~OV_DataStatusCheck() override;

    void setAssortmentId(const QUuid &id) { m_assortmentId = id; }
    void setEClassMainVersion(const QString &version) { m_mainVersion = version; }
    void setDbConnection(const Orvelo_DB_Connection &connection);
    void setArticleList(const QList<Orvelo_Artikel> &articles);
    void setArticleClassificationHash(const ClassificationHash &hash) { m_classifications = hash; }

    // Batch run over the article list: started, progress, result, done.
    void checkAssortment();
    // checkAssortment's run, with the error of the chunk that ended it.
    OV_Result<> runAssortment();
    // Article by article; finished(states) at the end.
    void checkArticles(const QList<Orvelo_Artikel> &articles);
    void checkArticles(const QList<Orvelo_Artikel> &articles, QHash<QUuid, int> &result);

    // Batch calculation of the given articles (with an assortment id set
    // and at least half of its articles given, the assortment's rows are
    // read with one statement per test); article id -> saved state, -1
    // for the articles of a chunk whose save failed. Articles keep the new
    // values.
    QHash<QUuid, int> calculate(QList<Orvelo_Artikel> &articles);
    // Loads the articles by id and calculates them; an error when a read or
    // a save failed.
    // wholeAssortment: the ids are (most of) that assortment's articles,
    // whose rows are then read with one statement per test.
    static OV_Result<> calculateArticleIds(Orvelo_DB_Connection &connection, const QString &mainVersion,
                                           const QList<QUuid> &ids, QHash<QUuid, int> *states = nullptr,
                                           const QUuid &wholeAssortment = QUuid());

    // The step of an import profile: every article of the assortment (the
    // pool) with the main version of the assortment's client.
    static OV_Result<> calculateForImport(Orvelo_DB_Connection &connection, const QUuid &assortmentId);
    // The ECLASS main version in the settings of the client that owns the
    // assortment (the key "eClassMainVersion" of its clientSettings), or of
    // the client itself when clientId is given; empty when none is set (or
    // no such client), an error when the settings could not be read.
    static OV_Result<QString> clientMainVersion(Orvelo_DB_Connection &connection, const QUuid &assortmentId,
                                                const QUuid &clientId = QUuid());

    // Stops a running batch calculation after its current chunk.
    void cancel() { m_cancelled = true; }
    // A flag of the caller that stops the run as cancel() does.
    void setCancelFlag(const std::atomic_bool *flag) { m_externalCancel = flag; }
    bool wasCancelled() const { return m_cancelled || (m_externalCancel && *m_externalCancel); }
    // Articles the last batch run saved (the others kept their state and
    // calculation time).
    qsizetype savedCount() const { return m_saved; }

    // First classification row of the class system of the article, or of
    // its base article when the article has no classification row at all.
    ClassificationLookup articleClassification(const Orvelo_Artikel &article, const QString &systemName);
    static QUuid firstClassificationId(const ClassificationLookup &lookup);
    static QString firstGroupId(const ClassificationLookup &lookup);

Q_SIGNALS:
    void setMaximum(int maximum);
    void progressValueChanged(int progressValue);
    void progressTextChanged(QString text);
    void done();
    void started();
    // Ids passing the class id test (with the tested classification GroupId),
    // the properties test, the media texts test and the media data test.
    void result(QHash<QUuid, QList<QString>> classIdPassed, QList<QUuid> propertiesPassed,
                QList<QUuid> mediaTextsPassed, QList<QUuid> mediaDataPassed);
    void finished(QHash<QUuid, int> result);
    void articleDataStatusErrorMsg(QString time, QString articleEAN, QString method, QString error);
    void articleDataStatusInfoMsg(QString time, QString articleEAN, QString method, QString error);
    void articleDataStatusSuccessMsg(QString time, QString articleEAN, QString method, QString error);

private:
    struct ChunkFindings;
    struct Prepared;
    // The cells of the current row of a statement's result.
    class Cells;
    using RowFunction = std::function<void(Cells &)>;
    class FindingsReader;
    Prepared &prepared();
    // The ids once each, in the order their rows are stored.
    QList<QUuid> storageOrder(QList<QUuid> ids);
    // Fills chunk with the articles of the positions from .. from + count;
    // false stops the run.
    using ChunkSource = std::function<bool(qsizetype from, qsizetype count, QList<Orvelo_Artikel *> &chunk)>;
    // calculate() with the error of the chunk that ended the run.
    OV_Result<> calculateInto(QList<Orvelo_Artikel> &articles, QHash<QUuid, int> &states);
    // Calculates and saves chunk after chunk of total articles into states;
    // the error of the chunk that ended the run.
    OV_Result<> runChunks(qsizetype total, const ChunkSource &chunkOf, QHash<QUuid, int> &states);
    // The ids the statements of a chunk read: its articles and their bases.
    QVariantList idsOf(const QList<Orvelo_Artikel *> &chunk);
    // Tests and saves a chunk whose findings were read (read: the read's
    // outcome); a failure marks the chunk's articles -1.
    OV_Result<> calculateChunk(QList<Orvelo_Artikel *> &chunk, const ChunkFindings &f, const OV_Result<> &read,
                               QHash<QUuid, int> &states);
    // Whether a thread of its own may read the next chunk's findings while
    // a chunk is saved: on a server, outside a transaction of the caller
    // (whose rows another connection would not see).
    bool readsAhead(qsizetype total) const;
    // Ids bound in one statement of the batch calculation's statements.
    // (besides otherValues bound in the same statement).
    static int idsPerStatement(Orvelo_DB_Connection &connection, qsizetype otherValues = 0);
    // sqlTemplate with "%1" for the id markers, run for the ids (in the
    // driver's form) slice by slice; every row to row.
    OV_Result<> runForIds(const QString &sqlTemplate, const QVariantList &before, const QVariantList &ids,
                          const QVariantList &after, const RowFunction &row);
    // The findings of the ids, or with assortment (an id in the driver's
    // form) of every article of that assortment.
    OV_Result<> readFindings(const QVariantList &ids, ChunkFindings &findings, const QVariant &assortment = QVariant());
    // One statement of the findings, run by the check given (this one or a
    // reader on a connection of its own).
    using FindingsPart = std::function<OV_Result<>(OV_DataStatusCheck &)>;
    // Threads besides this one that may read parts side by side.
    int parallelReaders(int parts) const;
    // Runs the parts in order (indexes into parts), with up to helpers
    // threads beside this one; the error of the first failing part.
    OV_Result<> runParts(const QList<FindingsPart> &parts, const QList<int> &order, int helpers);
    // sql prepared once per run, run with values; every row to row.
    OV_Result<> runOnce(const QString &sql, const QVariantList &values, const RowFunction &row);
    // SQLite, a run of more than one chunk outside a caller's transaction:
    // the log's pages copied into the database once per checkpointPages;
    // the setting before, to give restoreCheckpoints.
    std::optional<int> deferCheckpoints(qsizetype total);
    void restoreCheckpoints(const std::optional<int> &before);
    // Whether the list holds at least half of the assortment's articles.
    bool coversAssortment(qsizetype listSize);
    // Whether the findings of the assortment (an id in the driver's form)
    // are read by reading each detail table through.
    bool readsTablesThrough(const QVariant &assortment);
    OV_Result<> saveStates(const QList<Orvelo_Artikel *> &chunk, const QHash<QUuid, int> &states, const QDateTime &now);
    Orvelo_Artikel_Db_Object *articleTable();
    void message(const QString &ean, const QString &text);

    QUuid m_assortmentId;
    QUuid m_wholeAssortment; // set: the run reads the assortment's rows at once
    bool m_readsTables = false; // ... by reading the detail tables through
    bool m_keepValues = true;   // the articles calculated take their new values
    QString m_mainVersion;
    Orvelo_DB_Connection m_connection;
    QList<Orvelo_Artikel> m_articles;
    ClassificationHash m_classifications;
    QHash<QString, QSet<QString>> m_mandatory;
    std::unique_ptr<Orvelo_Artikel_Db_Object> m_articleTable;
    std::unique_ptr<Prepared> m_prepared; // the statements of a run
    std::atomic_bool m_cancelled {false};
    const std::atomic_bool *m_externalCancel = nullptr;
    qsizetype m_saved = 0;
    bool m_collectPassed = false; // someone gets result()
    QHash<QUuid, QList<QString>> m_classIdPassed;
    QList<QUuid> m_propertiesPassed;
    QList<QUuid> m_textsPassed;
    QList<QUuid> m_mediaPassed;
};
