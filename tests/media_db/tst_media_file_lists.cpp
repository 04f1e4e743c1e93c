// Media rows handled from list files, per back end: the rows a delete list
// names among an assortment's articles and their base articles (other
// clients' rows with the same EAN or source stay), deleted in one
// transaction; the rows of the client whose source a file list names,
// marked as changed.

#include "DataStateDb.h"
#include "TestMain.h"

#include "db/OV_TransactionScope.h"
#include "media/OV_MediaFileLists.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>

namespace {

// Every row that addArticle writes gets this as its Changed value. Its year, 2020, differs from
// the 2026 of the file list test, so the year alone tells a marked row from an untouched one.
const QDateTime kOldStamp(QDate(2020, 1, 2), QTime(3, 4, 5), Qt::UTC);

// The data has to be set before opening, because QBuffer ignores setData() while it is open. The
// buffer belongs to the parent; the tests pass themselves, so it lives until the test object goes.
QBuffer *listFile(const QByteArray &text, QObject *parent)
{
    auto *buffer = new QBuffer(parent);
    buffer->setData(text);
    buffer->open(QIODevice::ReadOnly);
    return buffer;
}

} // namespace

// Each test function, and each data row of one, starts from the six articles that init() writes
// again. The tests take the media rows as "article:source" texts, call one or two functions of
// OV_MediaFileLists and compare the texts again, so a row touched by mistake shows up as well as
// one left out.
class TestMediaFileLists : public QObject
{
    Q_OBJECT
    DataStateDb db;
    // Result of the one-time set-up. initTestCase() only stores it; init() looks at it before it
    // touches the database.
    QString problem;
    QUuid searched;
    // Short name of an article to its id. storedRows() and the file list test read just the
    // articles entered here, so articles written past addArticle() are not in their results.
    QHash<QString, QUuid> articles;

    // "article:source" of every stored media row, sorted.
    QStringList storedRows()
    {
        // Reads article by article instead of the whole table, because the short name of the
        // article is known only from the hash.
        QStringList rows;
        for (auto it = articles.cbegin(); it != articles.cend(); ++it) {
            QSqlQuery query(db.connection.database());
            query.prepare(QStringLiteral("SELECT QUELLE FROM %1 WHERE ArticleId = ?").arg(db.sqlTable(QStringLiteral("Medien"))));
            query.addBindValue(db.sqlValue(it.value()));
            // A failed read gives one text without a colon, which cannot be taken for an
            // "article:source" row.
            if (!query.exec())
                return {QStringLiteral("select failed")};
            while (query.next())
                rows.append(it.key() + QLatin1Char(':') + query.value(0).toString());
        }
        // Neither the hash nor the SELECT promises an order. Without the sort, two reads of the
        // same rows could compare as different.
        rows.sort();
        return rows;
    }
    void addArticle(const QString &name, const QUuid &assortment, const QString &ean, const QStringList &sources,
                    const QUuid &base = QUuid())
    {
        // A null base stands for an article without a base article.
        const QUuid id = db.addArticle(assortment, ean, base);
        articles.insert(name, id);
        // Sequences count from 1 in the order of the list: for "one", eins.jpg gets 1 and
        // geteilt.jpg gets 2.
        for (int i = 0; i < sources.size(); ++i) {
            const DataStateDb::Values row{{QStringLiteral("ArticleId"), id},
                                          {QStringLiteral("Sequence"), i + 1},
                                          {QStringLiteral("DOKUMENTART"), QStringLiteral("KMZ")},
                                          {QStringLiteral("QUELLE"), sources.at(i)},
                                          {QStringLiteral("Changed"), kOldStamp}};
            // A failed check returns from this helper only and marks the test as failed; the
            // sources after it are not written.
            QCOMPARE(db.insert(QStringLiteral("Medien"), row), QString());
        }
    }
    // Creates (on) or drops a trigger that makes the back end refuse to delete media rows of this
    // source. Gives the error text, or an empty string when it worked. The trigger has a fixed
    // name, so each creation needs its drop before the next one.
    QString refuseDeleteOf(const QString &source, bool on)
    {
        const bool sqlite = db.fixture.backend() == BackendFixture::Sqlite;
        QSqlQuery query(db.connection.database());
        const QString name = QStringLiteral("ivRefuseMediaDelete");
        if (!on)
            return query.exec(QStringLiteral("DROP TRIGGER ") + name) ? QString() : query.lastError().text();
        // SQLite takes the condition as a WHEN clause and raises with RAISE(ABORT), the other back
        // ends need IF and SIGNAL inside the body. ABORT undoes just the refused statement and
        // leaves the transaction open, so rows deleted earlier come back only if the caller rolls
        // back. Both forms raise the text "delete refused", which failedDeleteRollsBack() looks
        // for.
        const QString sql = sqlite
            ? QStringLiteral("CREATE TRIGGER %1 BEFORE DELETE ON %2 WHEN OLD.QUELLE = '%3' "
                             "BEGIN SELECT RAISE(ABORT, 'delete refused'); END")
            : QStringLiteral("CREATE TRIGGER %1 BEFORE DELETE ON %2 FOR EACH ROW BEGIN IF OLD.QUELLE = '%3' THEN "
                             "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'delete refused'; END IF; END");
        return query.exec(sql.arg(name, db.sqlTable(QStringLiteral("Medien")), source)) ? QString()
                                                                                      : query.lastError().text();
    }

private Q_SLOTS:
    void initTestCase() { problem = db.setUp(QStringLiteral("media_lists")); }
    // Runs before every data row too, so a case that deletes or marks rows does not change what
    // the next one finds.
    void init()
    {
        IV_REQUIRE_NO_PROBLEM(problem);
        db.clear();
        // The ids of the last run are gone from the database along with their rows, so the names
        // must not keep pointing to them.
        articles.clear();
        searched = db.addAssortment(db.clientId, QStringLiteral("S1"));
        const QUuid baseAssortment = db.addAssortment(db.clientId, QStringLiteral("S2"));
        const QUuid otherClients = db.addAssortment(db.otherClientId, QStringLiteral("O1"));
        // Has to come before "variant", which looks up the id of "base" in the hash. A name not
        // yet entered would give a null id, and the variant would have no base article.
        addArticle(QStringLiteral("base"), baseAssortment, QStringLiteral("4000009"), {QStringLiteral("basis.jpg")});
        addArticle(QStringLiteral("one"), searched, QStringLiteral("4000001"),
                   {QStringLiteral("eins.jpg"), QStringLiteral("geteilt.jpg")});
        // Shares geteilt.jpg with "one", so one listed source can hit two articles. The other
        // source has a letter outside ASCII for the UTF-8 case.
        addArticle(QStringLiteral("two"), searched, QStringLiteral("4000002"),
                   {QStringLiteral("zwei-ä.jpg"), QStringLiteral("geteilt.jpg")});
        addArticle(QStringLiteral("variant"), searched, QStringLiteral("4000003"), {QStringLiteral("variante.jpg")},
                   articles.value(QStringLiteral("base")));
        // Same client and a shared source, but neither in the searched assortment nor a base of
        // one of its articles. A delete list must leave this row alone, while a file list, which
        // works on the whole client, marks it.
        addArticle(QStringLiteral("elsewhere"), baseAssortment, QStringLiteral("4000004"),
                   {QStringLiteral("geteilt.jpg")});
        // Repeats the EAN and both sources of "one" for another client. Any lookup that forgets
        // the assortment or the client hits these rows too.
        addArticle(QStringLiteral("other"), otherClients, QStringLiteral("4000001"),
                   {QStringLiteral("eins.jpg"), QStringLiteral("geteilt.jpg")});
    }
    void cleanupTestCase() { db.tearDown(); }

    void deleteList_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QStringList>("deleted");

        // Also covers a line ending in CR LF: with the CR left on it, the EAN would match nothing.
        QTest::newRow("EAN: all rows of the searched article")
            << QByteArray("4000001\r\n") << QStringList{"one:eins.jpg", "one:geteilt.jpg"};
        QTest::newRow("source: the searched articles' rows only")
            << QByteArray("geteilt.jpg\n") << QStringList{"one:geteilt.jpg", "two:geteilt.jpg"};
        // "base" lies in S2, but "variant" in the searched S1 is built on it, and that brings its
        // rows into reach.
        QTest::newRow("EAN of a base article outside the assortment")
            << QByteArray("4000009\n") << QStringList{"base:basis.jpg"};
        // The columns are matched as two separate sets, EANs {4000002, 4000001} and sources
        // {geteilt.jpg, nichts.jpg}. So one:geteilt.jpg goes although no line pairs it with
        // 4000001, and the two other rows of these articles stay because their sources are not
        // listed.
        QTest::newRow("two columns: EAN and source listed apart")
            << QByteArray("4000002;geteilt.jpg\n4000001;nichts.jpg\n") << QStringList{"one:geteilt.jpg", "two:geteilt.jpg"};
        // With a second column the EAN no longer stands for all rows of its article. Both rows of
        // "one" stay, since neither has the source nichts.jpg.
        QTest::newRow("two columns: a listed EAN alone deletes nothing")
            << QByteArray("4000001;nichts.jpg\n") << QStringList{};
        QTest::newRow("empty lines skipped, UTF-8 source")
            << QByteArray("\n\nzwei-ä.jpg\n") << QStringList{"two:zwei-ä.jpg"};
        QTest::newRow("nothing listed matches") << QByteArray("unbekannt.jpg\n") << QStringList{};
    }
    void deleteList()
    {
        QFETCH(QByteArray, file);
        QFETCH(QStringList, deleted);
        const QStringList before = storedRows();
        const OV_MediaFileLists::DeleteList list = OV_MediaFileLists::readDeleteList(*listFile(file, this));
        const OV_Result<QList<OV_MediaFileLists::MediaKey>> rows =
            OV_MediaFileLists::listedRows(db.connection, searched, list);
        // Checked before the result is dereferenced below, so that a failed lookup is reported
        // with its text.
        QCOMPARE(rows.errorMessage(), QString());
        QCOMPARE(rows->size(), deleted.size());
        // Finding them deletes nothing.
        QCOMPARE(storedRows(), before);
        QCOMPARE(OV_MediaFileLists::deleteRows(db.connection, *rows).errorMessage(), QString());
        QStringList expected = before;
        // removeOne() is false for a text that was not stored, so a misspelt expectation fails
        // here by name. Taking entries out of a sorted list leaves it sorted, ready to compare
        // with storedRows().
        for (const QString &row : std::as_const(deleted))
            QVERIFY2(expected.removeOne(row), qPrintable(row));
        QCOMPARE(storedRows(), expected);
    }

    // A refused delete takes back the rows deleted before it.
    void failedDeleteRollsBack()
    {
        const QStringList before = storedRows();
        const auto rows = OV_MediaFileLists::listedRows(
            db.connection, searched, OV_MediaFileLists::readDeleteList(*listFile("4000001\n", this)));
        QCOMPARE(rows.errorMessage(), QString());
        QCOMPARE(rows->size(), 2);
        // Of the two rows found, eins.jpg can be deleted and geteilt.jpg cannot, so the call fails
        // with part of its work possibly done.
        QCOMPARE(refuseDeleteOf(QStringLiteral("geteilt.jpg"), true), QString());
        const OV_Result<> failed = OV_MediaFileLists::deleteRows(db.connection, *rows);
        // Dropped before the outcome is checked. A failing check returns at once and would leave
        // the trigger in place for the tests that follow.
        QCOMPARE(refuseDeleteOf(QStringLiteral("geteilt.jpg"), false), QString());
        QVERIFY(!failed);
        QVERIFY2(failed.errorMessage().contains(QLatin1String("delete refused")), qPrintable(failed.errorMessage()));
        QCOMPARE(storedRows(), before);
    }

    // Called inside a transaction that already failed, the writes are rolled
    // back with it and say so.
    void writeInFailedTransactionFails_data()
    {
        QTest::addColumn<bool>("mark");
        QTest::newRow("delete list") << false;
        QTest::newRow("file list") << true;
    }
    void writeInFailedTransactionFails()
    {
        QFETCH(bool, mark);
        const QStringList before = storedRows();
        const auto rows = OV_MediaFileLists::listedRows(
            db.connection, searched, OV_MediaFileLists::readDeleteList(*listFile("4000001\n", this)));
        QCOMPARE(rows->size(), 2);
        // Declared outside the block because the outer scope has to end, and with it the
        // transaction, before the rows are read again.
        QString failure;
        {
            OV_TransactionScope outer(db.connection);
            // Marks the outer transaction as failed before the write starts, so the write itself
            // meets no error of its own and still must not report success.
            outer.fail();
            if (mark) {
                const auto marked = OV_MediaFileLists::markListedSources(
                    db.connection, db.clientId, {QStringLiteral("eins.jpg")}, QDateTime::currentDateTimeUtc());
                // A write that wrongly succeeds puts "success" here, and the comparison below then
                // shows that word instead of an empty text.
                failure = marked ? QStringLiteral("success") : marked.errorMessage();
            } else {
                const OV_Result<> deleted = OV_MediaFileLists::deleteRows(db.connection, *rows);
                failure = deleted ? QStringLiteral("success") : deleted.errorMessage();
            }
        }
        QCOMPARE(failure, QStringLiteral("The changes were rolled back"));
        QCOMPARE(storedRows(), before);
    }

    // More articles than one statement binds on SQLite (1000 ids there; the
    // server back ends take them in one): every chunk is read.
    void manyArticlesReadInChunks()
    {
        QList<DataStateDb::Values> many;
        QList<DataStateDb::Values> media;
        // Past the SQLite driver's chunk of 1000 ids.
        for (int i = 0; i < 1100; ++i) {
            // The ids are made here, not by the database, so that the media rows can name their
            // articles before either set is inserted.
            const QUuid id = QUuid::createUuid();
            // The number is padded to six digits, so i = 7 gives 59000007. No such EAN collides
            // with those of init(), which start with 4.
            many.append(DataStateDb::articleValues(id, searched, QStringLiteral("59%1").arg(i, 6, 10, QLatin1Char('0'))));
            // True for i = 249, 499, 749 and 999, which makes four media rows among the 1100
            // articles.
            if (i % 250 == 249)
                media.append(DataStateDb::Values{{QStringLiteral("ArticleId"), id},
                                                 {QStringLiteral("Sequence"), 1},
                                                 {QStringLiteral("DOKUMENTART"), QStringLiteral("KMZ")},
                                                 {QStringLiteral("QUELLE"), QStringLiteral("geteilt.jpg")}});
        }
        QCOMPARE(db.insertMany(QStringLiteral("Article"), many), QString());
        QCOMPARE(db.insertMany(QStringLiteral("Medien"), media), QString());
        const auto rows = OV_MediaFileLists::listedRows(
            db.connection, searched, OV_MediaFileLists::readDeleteList(*listFile("geteilt.jpg\n", this)));
        QCOMPARE(rows.errorMessage(), QString());
        // The 2 are the rows of "one" and "two" from init(), so six in all. "elsewhere" and
        // "other" have the same source and must not be counted.
        QCOMPARE(rows->size(), 2 + media.size());
    }

    void fileListMarksTheClientsRows_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QStringList>("marked");
        QTest::addColumn<int>("notFound");

        // "elsewhere" counts here although it is in S2, because the client sets the limit and not
        // an assortment. The row of "other" stays as it was.
        QTest::newRow("a shared source: every row of the client")
            << QByteArray("geteilt.jpg\n")
            << QStringList{"elsewhere:geteilt.jpg", "one:geteilt.jpg", "two:geteilt.jpg"} << 0;
        // The first line yields "eins.jpg" once the second field and the blanks are cut off, and
        // the second line repeats it. Two names remain: one marks a row, the other, fehlt.jpg, is
        // the one not found.
        QTest::newRow("first field, trimmed, once")
            << QByteArray("  eins.jpg ;x\r\neins.jpg\nfehlt.jpg\n") << QStringList{"one:eins.jpg"} << 1;
        QTest::newRow("none found") << QByteArray("fehlt.jpg\nauch-fehlt.jpg\n") << QStringList{} << 2;
    }
    void fileListMarksTheClientsRows()
    {
        QFETCH(QByteArray, file);
        QFETCH(QStringList, marked);
        QFETCH(int, notFound);
        // Passed in as the time of marking, so the result does not depend on the clock of the
        // machine.
        const QDateTime now(QDate(2026, 12, 19), QTime(23, 0, 0), Qt::UTC);
        const QStringList names = OV_MediaFileLists::readFileList(*listFile(file, this));
        const OV_Result<OV_MediaFileLists::MarkResult> result =
            OV_MediaFileLists::markListedSources(db.connection, db.clientId, names, now);
        QCOMPARE(result.errorMessage(), QString());
        // Counts rows, while notFound counts names: the single name geteilt.jpg gives 3 marked and
        // 0 not found.
        QCOMPARE(result->marked, marked.size());
        QCOMPARE(result->notFound, notFound);
        QStringList changed;
        // Goes through all six articles, the other client's included, so a row marked there by
        // mistake would appear in the list.
        for (auto it = articles.cbegin(); it != articles.cend(); ++it) {
            QSqlQuery query(db.connection.database());
            query.prepare(QStringLiteral("SELECT QUELLE, Changed FROM %1 WHERE ArticleId = ?")
                              .arg(db.sqlTable(QStringLiteral("Medien"))));
            query.addBindValue(db.sqlValue(it.value()));
            QVERIFY(query.exec());
            while (query.next()) {
                // The year is enough to tell the stamps apart and leaves out how a back end stores
                // fractions or time zones. December 19 is far enough from the turn of the year
                // that a shift of some hours does not matter.
                if (query.value(1).toDateTime().date().year() == now.date().year())
                    changed.append(it.key() + QLatin1Char(':') + query.value(0).toString());
            }
        }
        changed.sort();
        QCOMPARE(changed, marked);
    }
};

IV_TEST_CLASS(TestMediaFileLists)

#include "tst_media_file_lists.moc"
