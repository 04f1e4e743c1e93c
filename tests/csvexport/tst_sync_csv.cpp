// The one-file CSV of selected articles: its header, list columns with the
// newest prices, unquoted texts, the outcomes and the stated encoding.

#include "CsvExportSupport.h"
#include "TestMain.h"

#include "ArticleGenerator.h"
#include "SkipGuard.h"
#include "csvexport/SyncController2.h"

#include <QDate>
#include <QFile>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <QTest>

using namespace CsvExportSupport;

namespace {

// Columns of these entries count from 1: an entry with column 1 becomes the first name of the
// header.
ORVMapEntry named(const QString &name, int column)
{
    ORVMapEntry entry;
    entry.setDataDefinition(name);
    entry.setColumn(column);
    return entry;
}

// The start is a QVariant because the tests give it both as a QDate and as an eight-digit string,
// and the code under test has to order the two forms together.
OrveloItem price(double value, const QVariant &start)
{
    return record(QStringLiteral("VK_PREIS"), {{QStringLiteral("PREIS"), value}, {QStringLiteral("GUELTIGKEITSBEGINN"), start}});
}

} // namespace

// The slots share the controller instance and the header model set on it. A slot that changes that
// model has to put it back, or later slots run against the wrong state.
class TestSyncCsv : public QObject
{
    Q_OBJECT
    QString problem;
    QTemporaryDir dir;
    // The controller is given a pointer to this model, so it is a member that lives through all
    // slots and not a local of initTestCase().
    QStandardItemModel view;

private Q_SLOTS:
    void initTestCase()
    {
        problem = ArticleGenerator::loadModel();
        view.setHorizontalHeaderLabels({QStringLiteral("EAN"), QStringLiteral("ARTIKELNAME")});
        SyncController2::instance()->setHeaderModel(&view);
    }
    // Qt Test calls this before every test function and data row, so the result of loading the
    // model, obtained once, is looked at each time.
    void init() { IV_REQUIRE_NO_PROBLEM(problem); }

    void headerPlacesEntriesAndFillsWithFields()
    {
        // The first three entries claim positions 1 to 3, with one name used twice on purpose.
        // Position 100000 is far beyond the header, so that entry must be left out without
        // stretching it.
        const QList<ORVMapEntry> entries{named(QStringLiteral("VK_PREIS::PREIS"), 1), named(QStringLiteral("VK_PREIS::PREIS"), 2),
                                         named(QStringLiteral("EAN"), 3), named(QStringLiteral("OUTSIDE"), 100000)};
        const QStringList header = SyncController2::buildSyncCsvHeader(entries);
        // One extra position for the repeated name.
        QCOMPARE(header.size(), Orvelo_Artikel::articleFieldNames().size() + 1);
        QCOMPARE(header.mid(0, 3), (QStringList{QStringLiteral("VK_PREIS::PREIS"), QStringLiteral("VK_PREIS::PREIS"),
                                                QStringLiteral("EAN")}));
        // EAN was placed by an entry, so filling the remaining positions with field names must not
        // add it again.
        QCOMPARE(header.count(QStringLiteral("EAN")), 1);
        QVERIFY(!header.contains(QStringLiteral("OUTSIDE")));
    }

    // Two price columns: the second newest and the newest, in that order; a
    // text with ";" is written as it is; no records give an empty field.
    void linesOfTheFile()
    {
        Orvelo_Artikel a = article(QStringLiteral("4006381333931"));
        // The prices are deliberately out of date order. The newest two are 2.5 (2022) and 2.0
        // (2021, given as a string), and 1.5 from 2020 falls away because there are only two price
        // columns.
        setList(a, QStringLiteral("VK_PREIS"),
                {price(1.5, QDate(2020, 1, 1)), price(2.5, QDate(2022, 1, 1)), price(2.0, QStringLiteral("01012021"))});
        const Orvelo_Artikel b = article(QStringLiteral("4006381333948"));
        const QStringList header{QStringLiteral("EAN"), QStringLiteral("ARTIKELNAME"), QStringLiteral("VK_PREIS::PREIS"),
                                 QStringLiteral("VK_PREIS::PREIS"), QStringLiteral("UNKNOWN")};
        // Columns 3 and 4 are the positions, counted from 1, of the two price names in the header
        // above.
        const QList<ORVMapEntry> entries{named(QStringLiteral("VK_PREIS::PREIS"), 3), named(QStringLiteral("VK_PREIS::PREIS"), 4)};
        const QString text = SyncController2::buildSyncCsvText(
            {{a.ean(), QStringLiteral("Schraube; M6")}, {b.ean(), QStringLiteral("Mutter")}}, {a, b}, header,
            {QStringLiteral("EAN"), QStringLiteral("ARTIKELNAME")}, entries);
        // Every line ends with a separator, header included, and with a bare line feed, which
        // leaves the empty last piece. For the first article the price fields are "2" and "2.5",
        // followed by an empty field for the unknown name. The second has four separators after
        // "Mutter": one closes the name, three close the empty fields.
        QCOMPARE(text.split(QLatin1Char('\n')),
                 (QStringList{header.join(QLatin1Char(';')) + QLatin1Char(';'),
                              a.ean() + QStringLiteral(";Schraube; M6;2;2.5;;"), b.ean() + QStringLiteral(";Mutter;;;;"),
                              QString()}));
    }

    void newestPricesKeepOrderOfEqualStarts()
    {
        // Prices 1 and 3 start on the same day, so after the newest, 2, they must keep their input
        // order. An unstable sort could swap them.
        const QList<OrveloItem> prices{price(1, QDate(2021, 5, 1)), price(2, QDate(2023, 1, 1)), price(3, QDate(2021, 5, 1))};
        const QList<OrveloItem> newest = SyncController2::newestPrices(prices, 3);
        QStringList values;
        for (const OrveloItem &p : newest)
            values << p.value(QStringLiteral("PREIS")).toString();
        QCOMPARE(values, (QStringList{QStringLiteral("2"), QStringLiteral("1"), QStringLiteral("3")}));
        // The second argument caps the number of prices returned.
        QCOMPARE(SyncController2::newestPrices(prices, 1).size(), 1);
    }

    void fieldValues_data()
    {
        QTest::addColumn<QString>("list");
        QTest::addColumn<QString>("field");
        QTest::addColumn<bool>("available");
        QTest::newRow("media source") << "MEDIEN" << "QUELLE" << true;
        QTest::newRow("media usage") << "MEDIEN" << "MEDIENVERWENDUNG" << false;
        QTest::newRow("media validity") << "MEDIEN" << "MEDIENGUELTIGKEIT" << false;
        QTest::newRow("price tiers") << "VK_PREIS" << "PREISSTAFFEL" << false;
        QTest::newRow("classification features") << "KLASSIFIKATION" << "MERKMALE" << false;
        QTest::newRow("classification system") << "KLASSIFIKATION" << "SYSTEM" << true;
        QTest::newRow("special rules") << "GEFAHRGUTANGABENSINFOS" << "SONDERVORSCHRIFTENFELD" << false;
        QTest::newRow("keywords") << "SCHLUESSELWORTE" << "WORT" << true;
        QTest::newRow("unknown list") << "IRGENDWAS" << "WORT" << false;
    }
    void fieldValues()
    {
        QFETCH(QString, list);
        QFETCH(QString, field);
        QFETCH(bool, available);
        OrveloItem item;
        // The value is stored under the tested field in every row, so a refused field is refused
        // because of its list and name and not because the item lacks a value.
        item.setValue(field, QStringLiteral("Wert ä"));
        const QString value = SyncController2::syncCsvFieldValue(item, list, field);
        // Only the placeholder is tested for: an available field may return any other text, and
        // its exact form is not checked here.
        QCOMPARE(value == QLatin1String("Not_Available"), !available);
    }

    void priceNotValidYetIsEmpty()
    {
        // Dates relative to today keep the test valid at any time, and 30 days leave ample room
        // for a run across midnight.
        const OrveloItem future = price(9.5, QDate::currentDate().addDays(30));
        const OrveloItem past = price(9.5, QDate::currentDate().addDays(-30));
        // A price that starts later gives an empty field and not the placeholder, which is kept
        // for fields that cannot be exported.
        QVERIFY(SyncController2::syncCsvFieldValue(future, QStringLiteral("VK_PREIS"), QStringLiteral("PREIS")).isEmpty());
        QCOMPARE(SyncController2::syncCsvFieldValue(past, QStringLiteral("VK_PREIS"), QStringLiteral("PREIS")),
                 QStringLiteral("9.5"));
    }

    void outcomes_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("withRows");
        QTest::addColumn<QString>("text");
        // The expected file name also carries the expected result: an empty name stands for a
        // failed export.
        QTest::addColumn<QString>("written");
        QTest::newRow("success") << "liste" << true << "CSV File exported successfully" << "liste.csv";
        // The check for the ending is case-sensitive, so "liste.CSV" counts as having none and
        // gets ".csv" appended.
        QTest::newRow("capital ending") << "liste.CSV" << true << "CSV File exported successfully" << "liste.CSV.csv";
        QTest::newRow("no rows") << "leer.csv" << false << "CSV File can't be exported: Error while reading articles!!!"
                                 << "";
    }
    void outcomes()
    {
        QFETCH(QString, name);
        QFETCH(bool, withRows);
        QFETCH(QString, text);
        QFETCH(QString, written);
        const Orvelo_Artikel a = article(QStringLiteral("4006381333931"));
        // The check mark exists in neither Latin-1 nor CP1252, so its three bytes in the file can
        // only come from UTF-8 output.
        const QList<QStringList> rows{{a.ean(), QStringLiteral("Öse ✓")}};
        const SyncController2::Outcome outcome = SyncController2::instance()->exportCsv(
            dir.filePath(name), {named(QStringLiteral("EAN"), 1), named(QStringLiteral("ARTIKELNAME"), 2)},
            withRows ? rows : QList<QStringList>(), {a});
        QCOMPARE(outcome.text, text);
        QCOMPARE(outcome.ok, !written.isEmpty());
        if (written.isEmpty()) {
            // A failed export must not leave a file behind under the requested name.
            QVERIFY(!QFile::exists(dir.filePath(name)));
            return;
        }
        QFile file(dir.filePath(written));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QList<QByteArray> lines = file.readAll().split('\n');
        // Only the start is compared, because the header goes on with the remaining article fields
        // after the two placed entries.
        QVERIFY(lines.at(0).startsWith("EAN;ARTIKELNAME;"));
        // UTF-8 whatever the platform's default.
        QVERIFY(lines.at(1).startsWith(QByteArray(a.ean().toUtf8() + ";\xC3\x96se \xE2\x9C\x93;")));
    }

    void headerModelMissing()
    {
        SyncController2::instance()->setHeaderModel(nullptr);
        const SyncController2::Outcome outcome = SyncController2::instance()->exportCsv(
            dir.filePath("x.csv"), {named(QStringLiteral("EAN"), 1)}, {{QStringLiteral("1")}},
            {article(QStringLiteral("4006381333931"))});
        // Restored before the checks, because a failing QVERIFY or QCOMPARE returns from the slot
        // at once and would leave the shared controller without a header model.
        SyncController2::instance()->setHeaderModel(&view);
        QVERIFY(!outcome.ok);
        QCOMPARE(outcome.text, QStringLiteral("CSV File can't be exported: Error in the header !!!"));
    }
};

IV_TEST_CLASS(TestSyncCsv)
#include "tst_sync_csv.moc"
