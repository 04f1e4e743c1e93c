#pragma once
// Deletes chosen detail rows of given articles: media entries of document
// types, prices of a price type, texts of a language and text types. Each
// call is one transaction: the rows go into the table's history first (same
// condition, so history and deletion match), then they are deleted; on a
// failure nothing is deleted and the error text says why.

#include "core/items/OV_Result.h"
#include "db/Orvelo_DB_Connection.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QUuid>
#include <QVariantList>

class Orvelo_DB_BaseObject;

class OV_CleanUpProducts : public QObject
{
    Q_OBJECT
public:
    // On the program's main connection.
    OV_CleanUpProducts();
    explicit OV_CleanUpProducts(const Orvelo_DB_Connection &connection);

    // deleted: the number of rows deleted (when given).
    bool cleanupMedien(QStringList documentTypes, QList<QUuid> articleIds, QString &errorText,
                       int *deleted = nullptr);
    bool cleanupPrices(int priceType, QList<QUuid> articleIds, QString &errorText, int *deleted = nullptr);
    bool cleanupTexts(QStringList textTypes, int languageId, QList<QUuid> articleIds, QString &errorText,
                      int *deleted = nullptr);

    // "DELETE FROM <table> WHERE ArticleId IN (?,...) "
    static QString deleteStatementHead(const QString &tableName, const QList<QUuid> &articleIds);
    // The id of a text-type name (article text types first), -1 for none.
    static int textTypeId(const QString &name);

private:
    // Copies the rows of table that match "ArticleId IN (ids) <tail>" into
    // its history and deletes them, chunk by chunk, in one transaction; the
    // number of rows deleted.
    OV_Result<int> deleteWithHistory(Orvelo_DB_BaseObject &table, const QString &tail,
                                     const QVariantList &filterValues, const QList<QUuid> &articleIds);
    // A deletion in the form of the clean-up operations: false with the
    // reason in errorText; deleted is 0 on failure.
    static bool reportDeletion(const OV_Result<int> &deletion, QString &errorText, int *deleted);

    Orvelo_DB_Connection m_connection;
};
