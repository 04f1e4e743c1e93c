#pragma once
// A test database with the whole schema, one article to hang media rows on
// and helpers that write and count those rows.

#include "BackendFixture.h"
#include "db/Orvelo_DB_Connection.h"
#include "db/tables/Orvelo_Medien_DB_Object.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QUuid>

#include <optional>

class Orvelo_DB_BaseObject;

class PictureDb
{
public:
    // Error or empty.
    QString setUp(const QString &prefix);
    void tearDown();
    // Removes every media row.
    QString clearMedia();
    // One media row per source, of the kind, sequences from 1 on (after the
    // rows written before); error or empty.
    QString addMedia(const QStringList &sources, const QString &kind = QStringLiteral("ORV"));
    // One media row of the article; the main-image flag only when given.
    QString addMedia(const QUuid &article, int sequence, const QString &kind, const QString &source,
                     std::optional<bool> main = std::nullopt);

    // A client with the picture-number prefix and an article of it (in
    // assortment when given, else in assortmentId); the article's id.
    QUuid addArticle(const QString &ean, const QUuid &assortment = QUuid());
    QUuid addClient(const QString &prefix);
    // An assortment of the client; its id, null on error (in *error).
    QUuid addAssortment(const QUuid &clientId, const QString &code, const QString &name, QString *error);
    // The article's media rows as "sequence:source", as the table object
    // selects them.
    QStringList mediaSourcesOf(const QUuid &article);
    QString insertRows(const QString &table, const QStringList &columns, const QList<QVariantList> &rows);

    BackendFixture fixture;
    Orvelo_DB_Connection connection;
    QList<Orvelo_DB_BaseObject *> tables;
    QUuid articleId;
    QUuid assortmentId;
    Orvelo_Medien_DB_Object media;

private:
    int nextSequence = 1;
};
