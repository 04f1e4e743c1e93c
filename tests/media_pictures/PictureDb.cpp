/*
 * Sets up a test database with a client, an assortment and an article, and writes media rows for
 * tests to work on. All inserts go through insertRows(), which quotes names and converts values
 * for the back end in use. setUp() has to succeed first, since it opens the connection and fills
 * the ids that later calls fall back on. Errors come back as text, with empty meaning success,
 * while the helpers that create a record return a null id on failure. The running sequence number
 * is shared by clearMedia() and the addMedia() that takes a list.
 */
#include "PictureDb.h"

#include "db/OV_SqlValue.h"
#include "db/dialect/OV_SqlDriver.h"

#include <QDateTime>

QString PictureDb::setUp(const QString &prefix)
{
    const QString problem = fixture.openWithSchema(prefix, &connection, &tables);
    if (!problem.isEmpty())
        return problem;
    // The table object needs the opened connection, so it gets it only after the schema is there.
    // mediaSourcesOf() reads through it.
    media.setConnection(connection);
    const QUuid clientId = addClient(QStringLiteral("zz"));
    QString error;
    // The order is fixed: the assortment needs the client's id, and addArticle() below falls back
    // on the assortmentId set here.
    assortmentId = addAssortment(clientId, QStringLiteral("S1"), QStringLiteral("Sortiment"), &error);
    if (!error.isEmpty())
        return error;
    articleId = addArticle(QStringLiteral("4006381333931"));
    return articleId.isNull() ? QStringLiteral("no article") : QString();
}

// An empty prefix is allowed and makes a client without one. The error text is dropped; the caller
// sees only the null id.
QUuid PictureDb::addClient(const QString &prefix)
{
    const QUuid id = QUuid::createUuid();
    const QString error
        = insertRows(QStringLiteral("Clients"), {QStringLiteral("Id"), QStringLiteral("Name"), QStringLiteral("Orvelo_Prefix")},
                     {{id, QStringLiteral("Kunde"), prefix}});
    return error.isEmpty() ? id : QUuid();
}

QUuid PictureDb::addAssortment(const QUuid &clientId, const QString &code, const QString &name, QString *error)
{
    const QUuid id = QUuid::createUuid();
    *error = insertRows(QStringLiteral("Assortments"),
                        {QStringLiteral("Id"), QStringLiteral("AssortmentID"), QStringLiteral("ClientId"),
                         QStringLiteral("AssortmentName")},
                        {{id, code, clientId, name}});
    // The error is written on success too, as an empty text, so the pointer must not be null and
    // an earlier message is overwritten.
    return error->isEmpty() ? id : QUuid();
}

QStringList PictureDb::mediaSourcesOf(const QUuid &article)
{
    QList<Orvelo_Medien> rows;
    media.select(rows, {article}, Orvelo_Medien_DB_Object::WhereArticle);
    QStringList sources;
    // The number goes in first and the source last, so a percent sign in a source is not taken for
    // a place marker.
    for (const Orvelo_Medien &row : std::as_const(rows))
        sources.append(QStringLiteral("%1:%2").arg(row.sequence()).arg(row.value(Orvelo_Medien::FieldQuelle).toString()));
    return sources;
}

QUuid PictureDb::addArticle(const QString &ean, const QUuid &assortment)
{
    const QUuid id = QUuid::createUuid();
    // A fixed time for both creation and last change, so articles do not differ from run to run.
    const QDateTime created(QDate(2024, 3, 1), QTime(8, 30));
    const QString error = insertRows(QStringLiteral("Article"),
                                     {QStringLiteral("Id"), QStringLiteral("AssortmentId"), QStringLiteral("EAN"),
                                      QStringLiteral("ArticleState"), QStringLiteral("Deleted"),
                                      QStringLiteral("Published"), QStringLiteral("CreateDate"),
                                      QStringLiteral("LastChanged")},
                                     {{id, assortment.isNull() ? assortmentId : assortment, ean, 0, false, false, created, created}});
    return error.isEmpty() ? id : QUuid();
}

void PictureDb::tearDown()
{
    // The connection held here is closed and replaced by an empty one before the fixture takes the
    // database down.
    connection.close();
    connection = Orvelo_DB_Connection();
    fixture.tearDown();
}

QString PictureDb::clearMedia()
{
    // The next list starts at sequence 1 again, as no media row is left to collide with.
    nextSequence = 1;
    return BackendFixture::exec(connection.database(),
                                QStringLiteral("DELETE FROM ") + fixture.dialect().quote(QStringLiteral("Medien")));
}

// Works on articleId only. Two sources and then one more in a second call get the sequences 1, 2
// and 3. Numbers are used up even if the insert fails.
QString PictureDb::addMedia(const QStringList &sources, const QString &kind)
{
    QList<QVariantList> rows;
    for (const QString &source : sources)
        rows.append({articleId, nextSequence++, kind, source});
    return insertRows(QStringLiteral("Medien"),
                      {QStringLiteral("ArticleId"), QStringLiteral("Sequence"), QStringLiteral("DOKUMENTART"),
                       QStringLiteral("QUELLE")},
                      rows);
}

// Takes the sequence as given and does not move nextSequence. Rows added this way to articleId
// must keep clear of the numbers the other addMedia() will hand out.
QString PictureDb::addMedia(const QUuid &article, int sequence, const QString &kind, const QString &source,
                            std::optional<bool> main)
{
    QStringList columns {QStringLiteral("ArticleId"), QStringLiteral("Sequence"), QStringLiteral("DOKUMENTART"),
                         QStringLiteral("QUELLE")};
    QVariantList row {article, sequence, kind, source};
    // Not given differs from false: without a value the column is left out of the insert and gets
    // whatever the table provides, with false it is written as false.
    if (main) {
        columns.append(QStringLiteral("KMZMainImage"));
        row.append(*main);
    }
    return insertRows(QStringLiteral("Medien"), columns, {row});
}

// Each row must hold its values in the order and number of the columns, since they are bound by
// position. With no rows nothing is executed and the result is success.
QString PictureDb::insertRows(const QString &table, const QStringList &columns, const QList<QVariantList> &rows)
{
    // Many rows to a statement: a round trip a row makes large sets slow over ODBC.
    constexpr qsizetype rowsPerStatement = 200;
    QStringList quoted;
    for (const QString &column : columns)
        quoted.append(fixture.dialect().quote(column));
    // One group per row: four columns give "(?,?,?,?)".
    const QString marks
        = QStringLiteral("(") + QStringList(columns.size(), QStringLiteral("?")).join(QLatin1Char(',')) + QLatin1Char(')');
    // 450 rows go out as 200, 200 and 50, since mid() stops at the end of the list.
    for (qsizetype from = 0; from < rows.size(); from += rowsPerStatement) {
        const QList<QVariantList> part = rows.mid(from, rowsPerStatement);
        QVariantList bound;
        // The rows are laid end to end, which matches the order of the marks in the repeated
        // groups.
        for (const QVariantList &row : part) {
            for (const QVariant &value : row)
                bound.append(OV_SqlValue::toSql(value, QMetaType::UnknownType, fixture.dialect(),
                                                OV_SqlDriver(connection.driverName())));
        }
        const QString error = BackendFixture::exec(
            connection.database(),
            QStringLiteral("INSERT INTO %1 (%2) VALUES %3")
                .arg(fixture.dialect().quote(table), quoted.join(QLatin1Char(',')),
                     QStringList(part.size(), marks).join(QLatin1Char(','))),
            bound);
        // Stops at the first failing statement. The parts inserted before it are not taken back
        // here.
        if (!error.isEmpty())
            return table + QStringLiteral(": ") + error;
    }
    return QString();
}
