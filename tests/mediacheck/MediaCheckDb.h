#pragma once
// A test database with the whole schema, a media folder and helpers that
// seed articles and media rows and read rows back.

#include "BackendFixture.h"
#include "core/items/Orvelo_Medien.h"
#include "db/Orvelo_DB_BaseObject.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QSize>
#include <QString>
#include <QTemporaryDir>
#include <QUuid>

#include <memory>

struct MediaCheckDb
{
    BackendFixture fixture;
    Orvelo_DB_Connection connection;
    QList<Orvelo_DB_BaseObject *> tables;
    std::unique_ptr<QTemporaryDir> media;
    QHash<QUuid, QUuid> assortmentOfClient;
    QUuid groupSystemId;

    QString setUp(const QString &prefix);
    void tearDown();
    // Empties the article and media tables and the media folder.
    QString clear();
    QString mediaFolder() const { return media->path(); }

    // A new article with the EAN; null on failure.
    QUuid addArticle(const QString &ean);
    // A new article of the client's assortment (both made on first use, the
    // client with the picture prefix "mc");
    // an empty EAN stores none.
    QUuid addClientArticle(const QUuid &clientId, const QString &ean, bool deleted = false);
    // A media row of the article with the source.
    static Orvelo_Medien row(const QUuid &articleId, int sequence, const QString &source,
                             const QString &kind = QStringLiteral("KMZ"), const QString &type = QStringLiteral("JPG"));
    bool insert(const QList<Orvelo_Medien> &rows);
    // A document of a new group-system entry; its id, null on failure.
    QUuid addGroupDocument(const QString &source, const QString &checksum = QString());
    // Checksum and change time of the group documents by source.
    QHash<QString, std::pair<QString, QDateTime>> groupDocuments();
    // The stored media rows, by article and sequence.
    QList<Orvelo_Medien> all();
    Orvelo_Medien stored(const QUuid &articleId, int sequence);
    // A picture of the size written below the media folder.
    bool writePicture(const QString &relative, const QSize &size, const char *format = "PNG",
                      bool alpha = false);
    bool writeBytes(const QString &relative, const QByteArray &bytes);
    QString path(const QString &relative) const;
};

#define IV_REQUIRE_SETUP(problem) IV_REQUIRE_NO_PROBLEM(problem)
