/*
 * Gives tests a database and a temporary media folder, fills them with articles, media rows, group
 * documents and files, and reads the stored rows back. setUp has to succeed before the helpers are
 * used, because they work on the open connection and the media folder; clear empties both between
 * tests. Failures come back as a message, a null id, false or an empty result, so the caller has
 * to check them. The assortment of a client and the group system are made on first use and
 * remembered, and clear forgets them together with their rows.
 */
#include "MediaCheckDb.h"

#include "core/items/Orvelo_Artikel.h"
#include "db/tables/Orvelo_Artikel_Db_Object.h"
#include "db/tables/Orvelo_Medien_DB_Object.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QSqlQuery>

// Returns an empty text on success. When the database fails, no media folder is made, and path()
// and mediaFolder() must not be called.
QString MediaCheckDb::setUp(const QString &prefix)
{
    const QString problem = fixture.openWithSchema(prefix, &connection, &tables);
    if (!problem.isEmpty())
        return problem;
    media = std::make_unique<QTemporaryDir>();
    return media->isValid() ? QString() : QStringLiteral("no temporary folder");
}

void MediaCheckDb::tearDown()
{
    connection.close();
    // The closed connection is replaced by an empty one before the fixture goes, so that this
    // object holds no handle to a database that is being taken down.
    connection = Orvelo_DB_Connection();
    fixture.tearDown();
    media.reset();
}

QString MediaCheckDb::clear()
{
    // The remembered ids go with their rows. If they stayed, the next addClientArticle would refer
    // to an assortment that is no longer stored.
    assortmentOfClient.clear();
    groupSystemId = QUuid();
    // Referring rows go before the rows they refer to: articles name an assortment, assortments a
    // client, documents an entry and entries a group system. The reverse order would fail wherever
    // the schema enforces these links.
    for (const char *table : {"Medien", "Article", "Assortments", "Clients", "GroupSystemEntryDocument",
                              "GroupSystemEntry", "GroupSystem"}) {
        const QString error = BackendFixture::exec(connection.database(),
                                                   QStringLiteral("DELETE FROM ") + fixture.dialect().quote(QString::fromLatin1(table)));
        if (!error.isEmpty())
            return error;
    }
    // Assigning a new folder deletes the old one with its files. The path changes with each call,
    // so a path taken before must not be kept.
    media = std::make_unique<QTemporaryDir>();
    return media->isValid() ? QString() : QStringLiteral("no temporary folder");
}

QUuid MediaCheckDb::addArticle(const QString &ean)
{
    Orvelo_Artikel_Db_Object articles;
    articles.setConnection(connection);
    // The id is made here and not by the database, so it can be returned without reading the row
    // back.
    const QUuid id = QUuid::createUuid();
    Orvelo_Artikel article;
    article.setValue(int(Orvelo_Artikel_Db_Object::FieldId), id);
    article.setValue(int(Orvelo_Artikel_Db_Object::FieldEan), ean);
    return articles.insertItem(article) ? id : QUuid();
}

// Builds the row in memory; it is stored only when passed to insert().
Orvelo_Medien MediaCheckDb::row(const QUuid &articleId, int sequence, const QString &source, const QString &kind,
                                const QString &type)
{
    Orvelo_Medien row;
    row.setValue(Orvelo_Medien::FieldArticleId, articleId);
    row.setValue(Orvelo_Medien::FieldSequence, sequence);
    row.setValue(Orvelo_Medien::FieldDokumentArt, kind);
    row.setValue(Orvelo_Medien::FieldQuelle, source);
    row.setValue(Orvelo_Medien::FieldDokumentTyp, type);
    return row;
}

bool MediaCheckDb::insert(const QList<Orvelo_Medien> &rows)
{
    Orvelo_Medien_DB_Object table;
    table.setConnection(connection);
    return table.insert(rows);
}

QList<Orvelo_Medien> MediaCheckDb::all()
{
    Orvelo_Medien_DB_Object table;
    table.setConnection(connection);
    return table.select({}, -1);
}

// Searches all the rows for the first match. When there is none it gives a default row, whose
// fields a test then sees as unset.
Orvelo_Medien MediaCheckDb::stored(const QUuid &articleId, int sequence)
{
    for (const Orvelo_Medien &medium : all()) {
        if (medium.articleId() == articleId && medium.sequence() == sequence)
            return medium;
    }
    return Orvelo_Medien();
}

QString MediaCheckDb::path(const QString &relative) const
{
    return media->path() + QLatin1Char('/') + relative;
}

// With alpha the picture is red at alpha 100 of 255; without it the RGB32 format has no alpha
// channel at all, which matters to tests that ask for transparency.
bool MediaCheckDb::writePicture(const QString &relative, const QSize &size, const char *format, bool alpha)
{
    QImage image(size, alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    image.fill(alpha ? QColor(255, 0, 0, 100) : QColor(Qt::red));
    // QImage::save does not create folders, so a path such as "s/a.png" needs its folder first.
    QDir().mkpath(QFileInfo(path(relative)).absolutePath());
    return image.save(path(relative), format);
}

bool MediaCheckDb::writeBytes(const QString &relative, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path(relative)).absolutePath());
    QFile file(path(relative));
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

QUuid MediaCheckDb::addClientArticle(const QUuid &clientId, const QString &ean, bool deleted)
{
    const OV_SqlDialect &d = fixture.dialect();
    // A client not seen since the last clear() gives a null id, which marks the first use.
    QUuid assortment = assortmentOfClient.value(clientId);
    if (assortment.isNull()) {
        assortment = QUuid::createUuid();
        const QString code = clientId.toString(QUuid::WithoutBraces).left(8);
        // The client goes in before the assortment that refers to it, and the second insert is
        // skipped when the first one fails.
        if (!BackendFixture::exec(connection.database(),
                                  QStringLiteral("INSERT INTO %1 (%2, %3, %4) VALUES (?, ?, ?)")
                                      .arg(d.quote(QStringLiteral("Clients")), d.quote(QStringLiteral("Id")),
                                           d.quote(QStringLiteral("Name")), d.quote(QStringLiteral("Orvelo_Prefix"))),
                                  {d.uuidValue(clientId), code, QStringLiteral("mc")})
                 .isEmpty()
            || !BackendFixture::exec(connection.database(),
                                     QStringLiteral("INSERT INTO %1 (%2, %3, %4) VALUES (?, ?, ?)")
                                         .arg(d.quote(QStringLiteral("Assortments")), d.quote(QStringLiteral("Id")),
                                              d.quote(QStringLiteral("AssortmentID")),
                                              d.quote(QStringLiteral("ClientId"))),
                                     {d.uuidValue(assortment), QStringLiteral("POOL"), d.uuidValue(clientId)})
                    .isEmpty())
            return QUuid();
        // Remembered only after both inserts have worked, so a failed attempt is not taken for an
        // existing assortment.
        assortmentOfClient.insert(clientId, assortment);
    }
    Orvelo_Artikel_Db_Object articles;
    articles.setConnection(connection);
    const QUuid id = QUuid::createUuid();
    Orvelo_Artikel article;
    article.setValue(int(Orvelo_Artikel_Db_Object::FieldId), id);
    article.setValue(int(Orvelo_Artikel_Db_Object::FieldAssortmentId), assortment);
    if (!ean.isEmpty())
        article.setValue(int(Orvelo_Artikel_Db_Object::FieldEan), ean);
    article.setValue(int(Orvelo_Artikel_Db_Object::FieldDeleted), deleted);
    return articles.insertItem(article) ? id : QUuid();
}

QUuid MediaCheckDb::addGroupDocument(const QString &source, const QString &checksum)
{
    const OV_SqlDialect &d = fixture.dialect();
    QSqlDatabase &sql = connection.database();
    // Builds one placeholder for each column, for two columns "?,?". The values must have the same
    // number and order as the columns.
    const auto insertRow = [&](const QString &table, const QStringList &columns, const QVariantList &values) {
        QStringList quoted;
        for (const QString &column : columns)
            quoted << d.quote(column);
        return BackendFixture::exec(sql,
                                    QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                        .arg(d.quote(table), quoted.join(QLatin1Char(',')),
                                             QStringList(columns.size(), QStringLiteral("?")).join(QLatin1Char(','))),
                                    values);
    };
    QString error;
    // One group system is shared by the documents until clear(). The entry below is new for each
    // document.
    if (groupSystemId.isNull()) {
        groupSystemId = QUuid::createUuid();
        error = insertRow(QStringLiteral("GroupSystem"), {QStringLiteral("Id"), QStringLiteral("Name")},
                          {d.uuidValue(groupSystemId), QStringLiteral("Warengruppen")});
    }
    const QUuid entry = QUuid::createUuid();
    // Each step runs only if the one before left no error. GroupId takes the first eight
    // characters of the id's text, the opening brace and seven digits.
    if (error.isEmpty())
        error = insertRow(QStringLiteral("GroupSystemEntry"),
                          {QStringLiteral("Id"), QStringLiteral("GroupSystemId"), QStringLiteral("GroupId"), QStringLiteral("GroupName")},
                          {d.uuidValue(entry), d.uuidValue(groupSystemId), entry.toString().left(8), QStringLiteral("G")});
    // Changed is not among the columns. Tests take a valid time there as the sign that the check
    // has written the row. A null checksum is bound as NULL.
    if (error.isEmpty())
        error = insertRow(QStringLiteral("GroupSystemEntryDocument"),
                          {QStringLiteral("Id"), QStringLiteral("GroupSystemEntryId"), QStringLiteral("Sequence"),
                           QStringLiteral("DocumentGroup"), QStringLiteral("DocumentType"), QStringLiteral("Source"),
                           QStringLiteral("Checksum")},
                          {d.uuidValue(QUuid::createUuid()), d.uuidValue(entry), 1, QStringLiteral("PDF"), QStringLiteral("PDF"),
                           source, checksum.isNull() ? QVariant() : QVariant(checksum)});
    return error.isEmpty() ? entry : QUuid();
}

QHash<QString, std::pair<QString, QDateTime>> MediaCheckDb::groupDocuments()
{
    QHash<QString, std::pair<QString, QDateTime>> documents;
    QSqlQuery query(connection.database());
    if (!query.exec(QStringLiteral("SELECT Source, Checksum, Changed FROM GroupSystemEntryDocument")))
        return documents;
    // The source is the key, so of two documents with one source the later one read remains. A
    // checksum of NULL reads as an empty text.
    while (query.next())
        documents.insert(query.value(0).toString(), {query.value(1).toString(), query.value(2).toDateTime()});
    return documents;
}
