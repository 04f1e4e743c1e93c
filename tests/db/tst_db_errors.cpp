// What a failed write leaves in the error record on the run's back end:
// the prefixes of the statement families, the rows and the bound values of
// the failed statement with secret columns masked, and single-insert mode.

#include "DbTestTables.h"
#include "TestMain.h"

#include "db/OV_SingleInsertMode.h"

#include <QSqlQuery>
#include <QTest>

#include <functional>

using namespace DbTestTables;

namespace {
const QString secret = QStringLiteral("s3cr3t-token-value");
}

class TestDbErrors : public QObject
{
    Q_OBJECT
    Backend backend;
    QString problem;

    ArticleTable &articles() { return *backend.articles; }

private Q_SLOTS:
    void initTestCase() { problem = backend.setUp(QStringLiteral("err")); }
    void init()
    {
        IV_REQUIRE_NO_PROBLEM(problem);
        backend.clear();
        singleInsertMode() = false;
    }
    void cleanup() { singleInsertMode() = false; }
    void cleanupTestCase() { backend.tearDown(); }

    // Every failing path names its family and lists the rows, with the
    // secret column's value replaced by "***" in the rows and in the bound
    // values alike.
    void secretsAreMasked_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("prefix");
        QTest::addColumn<bool>("boundValues");
        QTest::newRow("multi-row statement") << "multi" << "Orvelo_DB_Object<DbItem>::insertMulti - 2: error " << true;
        QTest::newRow("last multi-row statement") << "rest" << "Orvelo_DB_Object<DbItem>::insertMulti - 4: error " << true;
        QTest::newRow("row by row") << "rows" << "Orvelo_DB_Object<DbItem>::insertPrep: error " << false;
        QTest::newRow("history rows") << "history" << "Orvelo_DB_Object<DbItem>::updateWithHistory - " << true;
        QTest::newRow("update") << "update" << "update error : " << false;
    }
    void secretsAreMasked()
    {
        QFETCH(QString, path);
        QFETCH(QString, prefix);
        QFETCH(bool, boundValues);
        const OrveloItem stored = article("M1", "kept", 1, 1, secret);
        QVERIFY(articles().insertItem(stored));
        OrveloItem clash = article("M1", "clash", 1, 1, secret);
        OrveloItem noEan = article("M2", "no ean", 1, 1, secret);
        noEan.setValue(ArticleEan, QVariant());
        OrveloItem renamed = stored;
        renamed.setValue(ArticleEan, QVariant());

        QSqlQuery query(backend.db());
        const QHash<QString, std::function<bool()>> paths{
            {"multi", [&] { return articles().insertMulti(1, {article("M3", "x", 1, 1, secret), clash}); }},
            {"rest", [&] { return articles().insertMulti({article("M3", "x", 1, 1, secret), clash}); }},
            {"rows", [&] { return articles().insert(query, {noEan}, -1, {}); }},
            {"history", [&] { return articles().updateWithHistory({noEan}, QUuid::createUuid()); }},
            {"update", [&] { return articles().update({renamed}); }},
        };
        QVERIFY(!paths.value(path)());
        QVERIFY2(articles().lastError().startsWith(prefix), qPrintable(articles().lastError()));
        const QString detail = articles().lastErrorDetail();
        QVERIFY2(!detail.contains(secret), qPrintable(detail));
        QVERIFY2(detail.contains(QStringLiteral("Secret-%1").arg(ArticleSecret)), qPrintable(detail));
        QVERIFY2(detail.contains(QStringLiteral(";***")), qPrintable(detail));
        QCOMPARE(detail.contains(QStringLiteral("bound values :")), boundValues);
        if (boundValues)
            QVERIFY2(detail.contains(QStringLiteral(",***\r\n")), qPrintable(detail));
        QVERIFY(!articles().lastError().contains(secret));
    }

    // A failed multi-row statement goes on row by row from its own first
    // row: the rows of earlier statements are not written twice.
    void singleInsertModeRetriesOnlyUnstoredRows()
    {
        QVERIFY(articles().insertItem(article("P3")));
        QList<OrveloItem> rows;
        for (const char *ean : {"P0", "P1", "P2", "P3", "P4", "P5"})
            rows.append(article(QString::fromLatin1(ean)));
        rows[3] = articles().select({"P3"}, ByEan).first();
        singleInsertMode() = true;
        QVERIFY(!articles().insertMulti(2, rows));
        // Rows 2 to 5 were tried one by one; row 3 (index 1 there) clashed.
        QCOMPARE(articles().failedRows(), (QHash<int, int>{{1, 2}}));
        QCOMPARE(articles().errorKind(), 2);
    }

    // Only the dynamic table object deletes by field values; any other
    // table refuses with a reason and deletes nothing.
    void deleteItemsOfATableClassSaysWhy()
    {
        const OrveloItem stored = article("D1", "kept", 1, 1);
        QVERIFY(articles().insertItem(stored));
        QVERIFY(!articles().deleteItems(-1, {{{ArticleId, stored.value(ArticleId)}}}));
        QVERIFY2(articles().lastError().contains(QLatin1String("deleteItems")), qPrintable(articles().lastError()));
        QCOMPARE(rowCount(backend.db(), backend.dialect(), QStringLiteral("TstArticle")), 1);
    }
};

IV_TEST_CLASS(TestDbErrors)
#include "tst_db_errors.moc"
