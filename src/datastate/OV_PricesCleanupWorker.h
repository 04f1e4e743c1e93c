#pragma once
// Deletes the prices of the current client that a newer price of the same
// article, price type and country has replaced. Of the prices of one group
// already valid today all but the newest stay out; prices that start in the
// future are never outdated; for scaled prices (types 1 and 3) the tiers of
// the newest valid date stay together. Deletes in batches, each batch with
// its history rows and the touch of its articles in one transaction.

#include "core/items/OV_Result.h"
#include "core/items/OV_Price.h"
#include "db/Orvelo_DB_Connection.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QMap>
#include <QObject>
#include <QSet>
#include <QString>
#include <QUuid>

#include <atomic>

class OV_PricesCleanupWorker : public QObject
{
    Q_OBJECT
public:
    struct DatedPrice
    {
        QDate date;
        QString country;
        OV_Price price;
        bool operator==(const DatedPrice &other) const;
    };

    static constexpr int batchSize = 1000;
    // Field ids of the price item.
    enum Field { ArticleIdField = 358, PriceTypeField = 359, SequenceField = 360, CountryField = 361,
                 ValidFromField = 362, LowerBoundField = 368 };

    OV_PricesCleanupWorker();

    // The client whose prices are cleaned (articles of its assortments).
    void setClientId(const QUuid &clientId) { m_clientId = clientId; }
    // Stops the run before its next batch.
    void cancel() { m_cancelled = true; }
    // A flag of the caller that stops the run as cancel() does.
    void setCancelFlag(const std::atomic_bool *flag) { m_externalCancel = flag; }

    // The run, on a connection that belongs to the calling thread.
    void cleanUpPrices(Orvelo_DB_Connection connection);
    // The step of an import profile, on the import's connection: the prices
    // of the client that owns the assortment; nothing to clean is no error.
    static OV_Result<> cleanUpForImport(Orvelo_DB_Connection &connection, const QUuid &assortmentId);

    // The steps, public for their callers' tests.
    OV_Result<QList<OV_Price>> loadPrices(Orvelo_DB_Connection &connection);
    static QHash<int, QList<OV_Price>> groupByPriceType(const QList<OV_Price> &prices);
    static QHash<QUuid, QList<OV_Price>> groupByArticle(const QList<OV_Price> &prices);
    static QHash<QString, QList<OV_Price>> groupByCountry(const QList<OV_Price> &prices);
    static QMap<QString, QSet<QString>> scaleTierDates(const QList<OV_Price> &prices);
    static QList<DatedPrice> outdatedPrices(QList<DatedPrice> entries, const QDate &today);
    static void keepCurrentScaleTiers(const QMap<QString, QSet<QString>> &tierDates, QList<DatedPrice> &outdated);
    // Every outdated price of a list of prices (the listing phase).
    static QList<OV_Price> outdatedOf(const QList<OV_Price> &prices, const QDate &today);
    // The DELETE statement of a batch of count prices.
    QString deleteSql(int count) const;

Q_SIGNALS:
    void setMax(uint max);
    void setLabel(QString text);
    void progress(uint current);
    void finished(uint deletedCount);
    void error(QString message);

private:
    OV_Result<> deleteBatch(Orvelo_DB_Connection &connection, const QList<OV_Price> &batch);
    // The database name and "." for the statements (empty on SQLite).
    OV_Result<QString> qualifier(const Orvelo_DB_Connection &connection) const;

    QString m_articleIdColumn;
    QString m_sequenceColumn;
    QString m_priceTypeColumn;
    QUuid m_clientId;
    std::atomic_bool m_cancelled {false};
    const std::atomic_bool *m_externalCancel = nullptr;
};
