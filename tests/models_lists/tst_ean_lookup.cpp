// The EAN lookup in one assortment, on the run's back end: exact,
// case-sensitive, only the given assortment, real-world text.

#include "ListsFixture.h"
#include "TestMain.h"

#include "db/tables/Orvelo_Artikel_Db_Object.h"
#include "db/tables/Orvelo_Assortment_Db_Object.h"
#include "db/tables/Orvelo_Client_Db_Object.h"
#include "models/OV_EanLookup.h"

#include <QTest>

// Checks eanExistsInAssortment against stored rows. initTestCase sets up the fixture once. Before
// each data row init clears it and stores the owners, four articles in one assortment and one in
// the other. The exists slot then asks for the row's EAN in both assortments and in one that was
// never stored. The helpers return an error text, empty on success, because the check macros leave
// a function with a plain return and so belong in the void slots.
class TestEanLookup : public QObject
{
    Q_OBJECT
    ListsFixture f;
    // Keeps the result of setUp until init can report it; init looks at it before it touches the
    // tables.
    QString problem;
    // Both ids stay the same for the whole run, so the rows that init stores again match the ids
    // the lookups use.
    const QUuid assortment = QUuid::createUuid();
    const QUuid otherAssortment = QUuid::createUuid();

    Orvelo_Artikel_Db_Object *articles() { return f.table<Orvelo_Artikel_Db_Object>(QStringLiteral("Article")); }

    QString addArticle(const QUuid &assortmentId, const QString &ean)
    {
        Orvelo_Artikel item;
        item.setValue(int(Orvelo_Artikel_Db_Object::FieldId), QUuid::createUuid());
        item.setValue(int(Orvelo_Artikel_Db_Object::FieldAssortmentId), assortmentId);
        item.setValue(int(Orvelo_Artikel_Db_Object::FieldEan), ean);
        item.setValue(int(Orvelo_Artikel_Db_Object::FieldDeleted), false);
        item.setValue(int(Orvelo_Artikel_Db_Object::FieldArticleState), 0);
        // The error text is read right after the failed insert, before another call on the table
        // could replace it.
        return articles()->insertItem(item) ? QString() : articles()->lastError();
    }

    // The client and the two assortments the articles belong to.
    QString addOwners()
    {
        const QUuid client = QUuid::createUuid();
        Orvelo_Client clientRow;
        clientRow.setId(client);
        clientRow.setValue(Orvelo_Client::FieldClientId, QStringLiteral("EANCLIENT"));
        auto *clients = f.table<Orvelo_Client_Db_Object>(QStringLiteral("Clients"));
        // The client goes in before the assortments, which carry its id, and the articles follow
        // in init.
        if (!clients->insertItem(clientRow))
            return clients->lastError();
        auto *assortments = f.table<Orvelo_Assortment_Db_Object>(QStringLiteral("Assortments"));
        for (const QUuid &id : {assortment, otherAssortment}) {
            Orvelo_Assortment row;
            row.setId(id);
            row.setClientId(client);
            // Eight hex digits of the id tell the two assortments apart in GLN and name. With
            // braces the first character would be "{".
            row.setGln(id.toString(QUuid::WithoutBraces).left(8));
            row.setName(QStringLiteral("Sortiment ") + row.gln());
            if (!assortments->insertItem(row))
                return assortments->lastError();
        }
        return QString();
    }

private Q_SLOTS:
    void initTestCase() { problem = f.setUp(QStringLiteral("ivlists_ean")); }
    void cleanupTestCase() { f.tearDown(); }

    // Runs before each data row, not once per table, so no row depends on what an earlier one
    // left. If a check fails here, Qt Test does not run the test slot for that row.
    void init()
    {
        IV_REQUIRE_NO_PROBLEM(problem);
        f.clear();
        const QString owners = addOwners();
        QVERIFY2(owners.isEmpty(), qPrintable(owners));
        for (const QString &ean : {QStringLiteral("4006381333931"), QStringLiteral("P_abc"),
                                   QStringLiteral("Ölkanne 😀"), QStringLiteral("٤٢")}) {
            const QString error = addArticle(assortment, ean);
            QVERIFY2(error.isEmpty(), qPrintable(error));
        }
        // The only article of the second assortment. It shows that a stored EAN is not found
        // through the wrong assortment.
        const QString error = addArticle(otherAssortment, QStringLiteral("96385074"));
        QVERIFY2(error.isEmpty(), qPrintable(error));
    }

    void exists_data()
    {
        QTest::addColumn<QString>("ean");
        QTest::addColumn<bool>("inAssortment");
        QTest::addColumn<bool>("inOther");
        QTest::newRow("EAN-13") << QStringLiteral("4006381333931") << true << false;
        // The first 12 of the 13 stored digits: a part of the value must not match.
        QTest::newRow("prefix only") << QStringLiteral("400638133393") << false << false;
        // Some databases ignore trailing spaces when they compare text; the lookup must not.
        QTest::newRow("with trailing space") << QStringLiteral("4006381333931 ") << false << false;
        QTest::newRow("P_ exact") << QStringLiteral("P_abc") << true << false;
        QTest::newRow("P_ other case") << QStringLiteral("P_ABC") << false << false;
        QTest::newRow("emoji text") << QStringLiteral("Ölkanne 😀") << true << false;
        // Differs from the stored text only in the emoji, which some collations treat as equal.
        QTest::newRow("other emoji") << QStringLiteral("Ölkanne 😁") << false << false;
        QTest::newRow("Arabic-Indic") << QStringLiteral("٤٢") << true << false;
        QTest::newRow("other assortment's EAN") << QStringLiteral("96385074") << false << true;
        // As a LIKE pattern this would match any stored EAN; as plain text it matches none.
        QTest::newRow("wildcard") << QStringLiteral("%") << false << false;
        QTest::newRow("empty") << QString() << false << false;
    }

    void exists()
    {
        QFETCH(QString, ean);
        QFETCH(bool, inAssortment);
        QFETCH(bool, inOther);
        QCOMPARE(eanExistsInAssortment(ean, assortment, articles()), inAssortment);
        QCOMPARE(eanExistsInAssortment(ean, otherAssortment, articles()), inOther);
        // A fresh id belongs to no stored assortment, so even an EAN that exists elsewhere must
        // give false.
        QVERIFY(!eanExistsInAssortment(ean, QUuid::createUuid(), articles()));
    }
};

IV_TEST_CLASS(TestEanLookup)
#include "tst_ean_lookup.moc"
