// The detail tables of a media row (usages, key/value details, languages,
// validity areas) with their cascades from the media row, and the digital
// assets.

#include "TablesCFixture.h"
#include "TestMain.h"

#include "core/items/Orvelo_MedienDetails.h"
#include "core/items/Orvelo_MedienSprache.h"
#include "core/items/Orvelo_Medienverwendung.h"
#include "db/tables/OV_DigitalAssets_Db_Object.h"
#include "db/tables/Orvelo_MedienDetails_DB_Object.h"
#include "db/tables/Orvelo_MedienSprache_DB_Object.h"
#include "db/tables/Orvelo_MedienVerwendung_Db_Object.h"
#include "db/tables/Orvelo_Medien_ValidCountries_Db_Object.h"

#include "core/QtCompat.h"

#include <QTest>

#include <algorithm>

using namespace TablesC;

namespace {

// Article and media number must name an existing Medien row, because the foreign key covers the
// pair. The key text tells the details of one media row apart.
Orvelo_MedienDetails detail(const QUuid &article, int media, const QString &key, const QString &value)
{
    Orvelo_MedienDetails item;
    item.setValue(Orvelo_MedienDetails::ArticleId, article);
    item.setValue(Orvelo_MedienDetails::MedienSeq, media);
    item.setValue(Orvelo_MedienDetails::Key, key);
    item.setValue(Orvelo_MedienDetails::Value, value);
    return item;
}

// seq counts the usages within one media row, so number 1 may occur again under another media row.
Orvelo_Medienverwendung usage(const QUuid &article, int media, int seq)
{
    Orvelo_Medienverwendung item;
    item.setValue(Orvelo_Medienverwendung::ArticleId, article);
    item.setValue(Orvelo_Medienverwendung::MedienSeq, media);
    item.setValue(Orvelo_Medienverwendung::Seq, seq);
    item.setValue(Orvelo_Medienverwendung::Verwendungszweck, QStringLiteral("SHOP"));
    return item;
}

Orvelo_MedienSprache language(const QUuid &article, int media, int sprache)
{
    Orvelo_MedienSprache item;
    item.setValue(Orvelo_MedienSprache::FieldArticleId, article);
    item.setValue(Orvelo_MedienSprache::FieldMedienSeq, media);
    item.setValue(Orvelo_MedienSprache::FieldSprache, sprache);
    return item;
}

} // namespace

// Every test works on one article with the media rows 1 and 2. Usually one row is changed and the
// other shows that nothing else was touched. Detail rows go through the table objects, the Medien
// rows themselves through plain SQL.
class TestMediaDetailTables : public QObject
{
    Q_OBJECT
    Db db;
    QString problem;
    Orvelo_MedienVerwendung_Db_Object usages;
    Orvelo_MedienDetails_DB_Object details;
    Orvelo_MedienSprache_DB_Object languages;
    Orvelo_Medien_ValidCountries_Db_Object validity;
    OV_DigitalAssets_Db_Object assets;
    // Replaced by init before each test, so ids from an earlier test never match.
    QUuid article;

    // Without a column list the values go in by position, article id first and sequence second.
    // The result is the error text, and an empty string means success.
    QString addMedia(int sequence)
    {
        return db.exec(QStringLiteral("INSERT INTO ") + db.table(QStringLiteral("Medien")) + QStringLiteral(" VALUES (?, ?)"),
                       {db.uuid(article), sequence});
    }
    // The statement is the beginning of the SQL and must end with a space, as in "DELETE FROM ".
    // Only the sequence is compared, which hits a single row because init leaves just one article
    // in the table.
    QString media(const QString &statement, int sequence)
    {
        return db.exec(statement + db.table(QStringLiteral("Medien")) + QStringLiteral(" WHERE ")
                           + db.dialect().quote(QStringLiteral("Sequence")) + QStringLiteral(" = ?"),
                       {sequence});
    }

private Q_SLOTS:
    void initTestCase()
    {
        problem = db.setUp(QStringLiteral("media"));
        // The pointers have five different types. The casts give them a common one, without which
        // the compiler could not deduce the type of the braced list.
        for (Orvelo_DB_BaseObject *table :
             {static_cast<Orvelo_DB_BaseObject *>(&usages), static_cast<Orvelo_DB_BaseObject *>(&details),
              static_cast<Orvelo_DB_BaseObject *>(&languages), static_cast<Orvelo_DB_BaseObject *>(&validity),
              static_cast<Orvelo_DB_BaseObject *>(&assets)}) {
            if (problem.isEmpty())
                problem = db.create(*table);
        }
    }
    void init()
    {
        TABLESC_REQUIRE(problem);
        // The detail tables come before Medien and Medien before Article, so no row is removed
        // while another still refers to it.
        for (const char *table : {"MedienVerwendung", "MedienDetails", "MedienSprache", "MedienValidCountries",
                                  "Medien", "Article", "DigitalAssets"})
            db.clear(QLatin1String(table));
        article = db.addArticle(QStringLiteral("4000000000011"), QUuid::createUuid());
        // If either insert fails, init fails, and QtTest does not run the test function on
        // incomplete data.
        QCOMPARE(addMedia(1), QString());
        QCOMPARE(addMedia(2), QString());
    }
    void cleanupTestCase() { db.tearDown(); }

    void foreignKeyNames_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("name");
        QTest::newRow("usages") << "MedienVerwendung" << "MedienVerwendungArticleID_MedienSeq_fk_1";
        QTest::newRow("details") << "MedienDetails" << "MedienDetailsArticleID_MedienSeq_fk_1";
        QTest::newRow("languages") << "MedienSprache" << "MedienSpracheArticleID_MedienSeq_fk_1";
        // This name has an underscore after the table name and spells ArticleId with a small d,
        // unlike the three above. The names are therefore written out in full and not built from
        // the table name.
        QTest::newRow("validity") << "MedienValidCountries" << "MedienValidCountries_ArticleId_MedienSeq_fk_1";
    }
    void foreignKeyNames()
    {
        QFETCH(QString, table);
        QFETCH(QString, name);
        const QList<Orvelo_DB_BaseObject *> objects{&usages, &details, &languages, &validity};
        const auto found = std::find_if(objects.cbegin(), objects.cend(),
                                        [&](Orvelo_DB_BaseObject *o) { return o->tableName() == table; });
        // Without this check an unknown table name would lead to dereferencing the end of the
        // list.
        QVERIFY(found != objects.cend());
        const QList<OV_ForeignKeyDef> keys = (*found)->tableDef().foreignKeys();
        QCOMPARE(keys.size(), 1);
        QCOMPARE(keys.first().name, name);
        QCOMPARE(keys.first().fields(), (QStringList{"ArticleId", "MedienSeq"}));
        // The column has another name on the other side: MedienSeq in the detail table points to
        // Sequence in Medien.
        QCOMPARE(keys.first().referenceField(QStringLiteral("MedienSeq")), QStringLiteral("Sequence"));
    }

    void detailsOfOneMediaRow()
    {
        // The key width is used under both media rows, which is allowed because the media number
        // belongs to the key.
        QVERIFY2(details.insertMulti({detail(article, 1, "width", "10"), detail(article, 1, "height", "20"),
                                      detail(article, 2, "width", "30")}),
                 qPrintable(details.lastError()));
        QCOMPARE(details.select({article, 1}, Orvelo_MedienDetails_DB_Object::WhereMedia).size(), 2);
        // Called without a where definition, select takes the same two values, article and media
        // number, and returns the details of that media row.
        QCOMPARE(details.select({article, 2}).size(), 1);

        // An update by the key changes the one row with that key.
        QVERIFY2(details.update({detail(article, 1, "width", "11")}), qPrintable(details.lastError()));
        // Collected by key because the order of the rows read is not relied on.
        QHash<QString, QString> values;
        for (const Orvelo_MedienDetails &row : details.select({article, 1}))
            values.insert(row.value(Orvelo_MedienDetails::Key).toString(),
                          row.value(Orvelo_MedienDetails::Value).toString());
        QCOMPARE(values.value("width"), QStringLiteral("11"));
        QCOMPARE(values.value("height"), QStringLiteral("20"));
        // The other media row also has a width. Had the update matched by article and key alone,
        // this value would now be 11 instead of 30.
        QCOMPARE(details.select({article, 2}).first().value(Orvelo_MedienDetails::Value).toString(),
                 QStringLiteral("30"));
    }

    void usagesOfOneMediaRowLanguagesOfTheArticle()
    {
        QVERIFY2(usages.insert({usage(article, 1, 1), usage(article, 1, 2), usage(article, 2, 1)}),
                 qPrintable(usages.lastError()));
        QVERIFY2(languages.insert({language(article, 1, 1), language(article, 2, 1), language(article, 2, 2)}),
                 qPrintable(languages.lastError()));
        // The default select of usages binds article and media number, so it finds two of the
        // three rows.
        const QList<Orvelo_Medienverwendung> read = usages.select({article, 1});
        QCOMPARE(read.size(), 2);
        QCOMPARE(read.first().value(Orvelo_Medienverwendung::ArticleId).toUuid(), article);
        QCOMPARE(read.first().value(Orvelo_Medienverwendung::Verwendungszweck).toString(), QStringLiteral("SHOP"));
        // For languages the default select takes the article alone. It returns the rows of both
        // media rows, including language 1 twice.
        QCOMPARE(languages.select({article}).size(), 3);
    }

    void mediaRowChangesCarryOver()
    {
        QVERIFY(usages.insert({usage(article, 1, 1), usage(article, 2, 1)}));
        QVERIFY(details.insert({detail(article, 1, "k", "v"), detail(article, 2, "k", "v")}));
        QVERIFY(languages.insert({language(article, 1, 1), language(article, 2, 1)}));
        // Written as plain SQL with all values in column order. Only media row 1 gets a validity
        // row, so this table must be empty after the delete, while the other three keep the row of
        // media row 2.
        QCOMPARE(db.exec(QStringLiteral("INSERT INTO ") + db.table(QStringLiteral("MedienValidCountries"))
                             + QStringLiteral(" VALUES (?, 1, 1, 'DE')"),
                         {db.uuid(article)}),
                 QString());

        QCOMPARE(media(QStringLiteral("DELETE FROM "), 1), QString());
        for (const char *table : {"MedienVerwendung", "MedienDetails", "MedienSprache"})
            QVERIFY2(db.count(QLatin1String(table)) == 1, table);
        QCOMPARE(db.count(QStringLiteral("MedienValidCountries")), 0);

        // The statement has no WHERE and relies on the delete above: media row 2 is the only one
        // left and becomes 7. With both rows present, they would end up with the same article and
        // sequence.
        QCOMPARE(db.exec(QStringLiteral("UPDATE ") + db.table(QStringLiteral("Medien")) + QStringLiteral(" SET ")
                             + db.dialect().quote(QStringLiteral("Sequence")) + QStringLiteral(" = 7")),
                 QString());
        // The usage and the detail were stored under media number 2. Finding them under 7 shows
        // that the foreign keys pass on a changed sequence as well as a delete.
        QCOMPARE(usages.select({article, 7}).size(), 1);
        QCOMPARE(details.select({article, 7}, Orvelo_MedienDetails_DB_Object::WhereMedia).size(), 1);
    }

    void digitalAssetReferenceCountDefaultsToZero()
    {
        const QUuid id = QUuid::createUuid();
        // Only the id is supplied, so the count read below has to come from the default of the
        // column.
        QCOMPARE(db.exec(QStringLiteral("INSERT INTO ") + db.table(QStringLiteral("DigitalAssets")) + QStringLiteral(" (")
                             + db.dialect().quote(QStringLiteral("Id")) + QStringLiteral(") VALUES (?)"),
                         {db.uuid(id)}),
                 QString());
        QList<OrveloItem> rows = assets.select({});
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows.first().value(10308).toInt(), 0);
        // toInt also turns a null into 0, so the comparison above would pass for an empty column
        // too. This check tells a stored zero from a null.
        QVERIFY(!Qt5Compat::isNull(rows.first().value(10308)));
    }
};

IV_TEST_CLASS(TestMediaDetailTables)
#include "tst_media_detail_tables.moc"
