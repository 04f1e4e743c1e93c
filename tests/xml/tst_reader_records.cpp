/*
 * Puts the header, assortment, supplier and address records through the common OrveloItem
 * interface, then looks at what the header does beyond it. The name-driven test builds a record
 * from its kind, writes two texts to one element and reads back which one was kept. The other
 * tests cover copies, the generator text, the time stamp joined from two elements, and sub-records
 * handed out as pointers. Each test builds its own records, so no state passes between them.
 */
#include "TestMain.h"

#include "xml/Orvelo_Header.h"

#include <QTest>

#include <memory>

// The header records as the reader fills them: by element name or number,
// where the first value set by number stays.

namespace {

// A kind without a branch of its own comes out as an address record, so a new kind used in a data
// row needs its branch here first; otherwise the row would test the wrong class.
std::unique_ptr<OrveloItem> makeReaderRecord(const QString &kind)
{
    if (kind == QLatin1String("KOPF"))
        return std::make_unique<Orvelo_Header>();
    if (kind == QLatin1String("SORTIMENT"))
        return std::make_unique<Orvelo_Sortiment>();
    if (kind == QLatin1String("LIEFERANT"))
        return std::make_unique<Orvelo_Lieferant>();
    return std::make_unique<Orvelo_Adresse>();
}

} // namespace

class TestReaderRecords : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void setByName_data()
    {
        QTest::addColumn<QString>("record");
        QTest::addColumn<QString>("element");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<QVariant>("stored");
        QTest::newRow("header text") << "KOPF" << "ABSENDER" << true << QVariant(QStringLiteral("first"));
        // The text "first" is no number, so this element holds 0 afterwards. setByName compares
        // that itself and returns before it reads the stored column, which is why the column can
        // stay an invalid QVariant here.
        QTest::newRow("header reference") << "KOPF" << "DATENAUSTAUSCHREFERENZ" << true << QVariant();
        // A sub-record is refused just like a foreign name: the write returns false, and reading
        // gives a bool false rather than an invalid QVariant.
        QTest::newRow("header sub-record") << "KOPF" << "SORTIMENT" << false << QVariant(false);
        QTest::newRow("header foreign") << "KOPF" << "NOPE" << false << QVariant(false);
        QTest::newRow("assortment text") << "SORTIMENT" << "LAND" << true << QVariant(QStringLiteral("first"));
        QTest::newRow("assortment label") << "SORTIMENT" << "LABEL" << false << QVariant(false);
        QTest::newRow("assortment supplier") << "SORTIMENT" << "LIEFERANT" << false << QVariant(false);
        QTest::newRow("supplier text") << "LIEFERANT" << "EMAIL" << true << QVariant(QStringLiteral("first"));
        QTest::newRow("supplier address") << "LIEFERANT" << "ADRESSE" << false << QVariant(false);
        QTest::newRow("address text") << "ADRESSE" << "PLZ" << true << QVariant(QStringLiteral("first"));
        QTest::newRow("address foreign") << "ADRESSE" << "EMAIL" << false << QVariant(false);
    }
    void setByName()
    {
        QFETCH(QString, record);
        QFETCH(QString, element);
        QFETCH(bool, accepted);
        QFETCH(QVariant, stored);
        auto item = makeReaderRecord(record);
        QCOMPARE(item->setValue(element, QStringLiteral("first")), accepted);
        item->setValue(element, QStringLiteral("second"));
        if (element == QLatin1String("DATENAUSTAUSCHREFERENZ")) {
            // Not a number: stored as 0, and kept.
            QCOMPARE(item->value(element), QVariant(0));
            return;
        }
        QCOMPARE(item->value(element), stored);
    }

    void copiesAreIndependent()
    {
        Orvelo_Header a;
        a.setKatalogName(QStringLiteral("A"));
        Orvelo_Header b = a;
        b.setKatalogName(QStringLiteral("B"));
        QCOMPARE(a.katalogName(), QStringLiteral("A"));
        QCOMPARE(b.katalogName(), QStringLiteral("B"));
        // Built after both writes, so a name held in data common to all headers would show up
        // here.
        Orvelo_Header fresh;
        QVERIFY(fresh.katalogName().isEmpty());
        QVERIFY(fresh.generatorInfo().startsWith(QStringLiteral("ORV Itemvault ")));
    }

    void generatorInfoStaysThisProgramsOwn()
    {
        Orvelo_Header h;
        const QString own = h.generatorInfo();
        // The write reports success although the text is dropped, so the return value does not
        // tell a caller that the element was changed.
        QVERIFY(h.setElementValue(Orvelo_Header::GeneratorInfo, QStringLiteral("Other 1.0")));
        QCOMPARE(h.generatorInfo(), own);
    }

    void creationDate_data()
    {
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("time");
        QTest::addColumn<QDateTime>("expected");
        QTest::newRow("written form") << "05032024" << "070809" << QDateTime(QDate(2024, 3, 5), QTime(7, 8, 9));
        QTest::newRow("date only") << "05032024" << "" << QDateTime(QDate(2024, 3, 5), QTime(0, 0));
        // A full ISO text in the date element carries its own time: this row sets no time element,
        // and 07:08:09 still comes out.
        QTest::newRow("ISO") << "2024-03-05T07:08:09" << "" << QDateTime(QDate(2024, 3, 5), QTime(7, 8, 9));
        QTest::newRow("garbage") << "5.3.24" << "070809" << QDateTime();
        QTest::newRow("empty") << "" << "" << QDateTime();
    }
    void creationDate()
    {
        QFETCH(QString, date);
        QFETCH(QString, time);
        QFETCH(QDateTime, expected);
        Orvelo_Header h;
        QVERIFY(h.setElementValue(Orvelo_Header::DatumErstellung, date));
        if (!time.isEmpty())
            QVERIFY(h.setElementValue(Orvelo_Header::UhrzeitErstellung, time));
        QCOMPARE(h.erstellungsZeitpunkt(), expected);
    }

    void childrenPointIntoTheRecord()
    {
        Orvelo_Header h;
        const QList<OrveloItem *> sub = h.children(QStringLiteral("SORTIMENT"));
        QCOMPARE(sub.size(), 1);
        // The pointer leads to data held by the header, so the write shows up in sortiment(). It
        // must not be deleted here, nor used once h is gone.
        sub.first()->setValue(QStringLiteral("SORTIMENTSID"), QStringLiteral("S1"));
        QCOMPARE(h.sortiment().sortimentsId(), QStringLiteral("S1"));
        QVERIFY(h.children(QStringLiteral("KOPF")).isEmpty());
        Orvelo_Sortiment s;
        QCOMPARE(s.children(QStringLiteral("ZIELSYSTEME")).size(), 1);
        QCOMPARE(s.children(QStringLiteral("LIEFERANT")).size(), 1);
    }
};

IV_TEST_CLASS(TestReaderRecords)
#include "tst_reader_records.moc"
