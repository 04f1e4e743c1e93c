/*
 * Exercises the price record and the two price-step records through value() and setValue(), by
 * numeric id and by field name. A slot ending in _data fills a table, and the slot with the same
 * name minus that suffix runs once per row. Tests build their own records, so no row depends on
 * another, and makeStep lets one body serve both step kinds. The slots without a table cover uuid
 * forms, sequence numbers, refused ids and how far a write reaches across copies.
 */
#include "TestMain.h"

#include "xml/OrveloPrice.h"
#include "core/items/Orvelo_Preisstaffel.h"
#include "core/items/Orvelo_Preisstufe.h"

#include <QDate>
#include <QTest>
#include <QUuid>

#include <memory>

namespace {

// Only the exact text PREISSTAFFEL gives a scale. Any other text, a misspelling included, gives a
// step, so a mistyped kind in a table row would test the wrong record without a warning.
std::unique_ptr<OrveloItem> makeStep(const QString &kind)
{
    if (kind == QLatin1String("PREISSTAFFEL"))
        return std::make_unique<Orvelo_Preisstaffel>();
    return std::make_unique<Orvelo_Preisstufe>();
}

} // namespace

class TestRecordsPrices : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // The two kinds number their fields differently: the scale has its sequences at 359 and 361,
    // the step at 2 and 4. They also differ in the empty value, which is 0 for the scale and -1
    // for the step.
    void stepsStartEmpty_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("priceSeqId");
        QTest::addColumn<int>("seqId");
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("names");
        QTest::newRow("scale") << "PREISSTAFFEL" << 359 << 361 << 0 << 8;
        QTest::newRow("step") << "PREISSTUFE" << 2 << 4 << -1 << 8;
    }
    void stepsStartEmpty()
    {
        QFETCH(QString, kind);
        QFETCH(int, priceSeqId);
        QFETCH(int, seqId);
        QFETCH(int, start);
        QFETCH(int, names);
        const auto record = makeStep(kind);
        QCOMPARE(record->value(priceSeqId), QVariant(start));
        QCOMPARE(record->value(seqId), QVariant(start));
        QCOMPARE(record->sequence(), start);
        // Reading by name must give the same start value as reading by id, so both ways in are
        // held to one result.
        QCOMPARE(record->value(QStringLiteral("PriceSeq")), QVariant(start));
        // An unset article id reads as a null QUuid inside a valid variant, not as an invalid
        // variant.
        QCOMPARE(record->value(QStringLiteral("ArticleId")), QVariant(QUuid()));
        QCOMPARE(record->fieldNames().size(), names);
    }

    // Two rules are mixed in these rows. Content fields keep the first value written to them,
    // while PriceSeq and Seq take the latest one.
    void stepFields_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QVariant>("first");
        QTest::addColumn<QVariant>("second");
        QTest::addColumn<QVariant>("expected");
        QTest::newRow("scale kind keeps first") << "PREISSTAFFEL" << "KENNZEICHEN" << QVariant("A") << QVariant("B") << QVariant("A");
        QTest::newRow("scale bound keeps first") << "PREISSTAFFEL" << "UNTERGRENZE" << QVariant(10) << QVariant(20) << QVariant(10.0);
        QTest::newRow("scale percent from text") << "PREISSTAFFEL" << "PROZENTUAL" << QVariant("2.5") << QVariant(3) << QVariant(2.5);
        // A decimal comma does not parse as a number, so "1,5" is stored as 0.0. That zero still
        // counts as the first value, and the later 3 does not replace it.
        QTest::newRow("scale amount comma is 0") << "PREISSTAFFEL" << "MONETAER" << QVariant("1,5") << QVariant(3) << QVariant(0.0);
        QTest::newRow("scale price seq replaced") << "PREISSTAFFEL" << "PriceSeq" << QVariant(1) << QVariant("7") << QVariant(7);
        QTest::newRow("scale seq replaced") << "PREISSTAFFEL" << "Seq" << QVariant(1) << QVariant(2) << QVariant(2);
        QTest::newRow("step number keeps first") << "PREISSTUFE" << "STUFENNUMMER" << QVariant("1") << QVariant("2") << QVariant("1");
        // An empty string is a value too: once it is written, the field is taken and "X" is
        // ignored.
        QTest::newRow("step code keeps first") << "PREISSTUFE" << "MENGEKZ" << QVariant("") << QVariant("X") << QVariant("");
        QTest::newRow("step quantity keeps first") << "PREISSTUFE" << "MENGE" << QVariant("12.5") << QVariant(1) << QVariant(12.5);
        QTest::newRow("step unit keeps first") << "PREISSTUFE" << "MENGENEINHEIT" << QVariant("PCE") << QVariant("KGM") << QVariant("PCE");
        // The second write wins even when it is no number: 3 is replaced by "x", which converts to
        // 0.
        QTest::newRow("step seq replaced") << "PREISSTUFE" << "Seq" << QVariant(3) << QVariant("x") << QVariant(0);
    }
    void stepFields()
    {
        QFETCH(QString, kind);
        QFETCH(QString, name);
        QFETCH(QVariant, first);
        QFETCH(QVariant, second);
        QFETCH(QVariant, expected);
        const auto record = makeStep(kind);
        QVERIFY(record->setValue(name, first));
        // The second write reports success even where the first value is kept, so the return value
        // tells that the field is known, not that its content changed.
        QVERIFY(record->setValue(name, second));
        const QVariant read = record->value(name);
        // QVariant compares numbers across types, so int 10 equals double 10.0. Without the type
        // check, a bound written as 10 and kept as an int would pass.
        QCOMPARE(read.metaType(), expected.metaType());
        QCOMPARE(read, expected);
    }

    // Ids 360 and 3 lie between the two sequence ids of their record, so a plain range check would
    // wrongly let them through. The other rows probe values outside the fields.
    void stepsRefuseWhatTheyDoNotHold_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("id");
        QTest::newRow("scale price type") << "PREISSTAFFEL" << 360;
        QTest::newRow("scale end") << "PREISSTAFFEL" << 366;
        QTest::newRow("scale below") << "PREISSTAFFEL" << 356;
        QTest::newRow("step price type") << "PREISSTUFE" << 3;
        QTest::newRow("step end") << "PREISSTUFE" << 9;
        QTest::newRow("step negative") << "PREISSTUFE" << -1;
    }
    void stepsRefuseWhatTheyDoNotHold()
    {
        QFETCH(QString, kind);
        QFETCH(int, id);
        const auto record = makeStep(kind);
        QVERIFY(!record->setValue(id, 1));
        // A step record answers an id it does not hold with false, which differs from the invalid
        // variant of a held but unset field. OrveloPrice answers with an invalid variant in both
        // cases.
        QCOMPARE(record->value(id), QVariant(false));
        QVERIFY(!record->setValue(QStringLiteral("PriceType"), 1));
        QCOMPARE(record->value(QStringLiteral("PriceType")), QVariant(false));
        // Field names are matched with their case, so the lower-case spelling is an unknown name.
        QCOMPARE(record->value(QStringLiteral("kennzeichen")), QVariant(false));
        QVERIFY(!record->setValue(QStringLiteral("menge"), 1));
    }

    // Both ids reach one uuid but expect different input: 357 takes the 16 raw bytes and 358 takes
    // text. Either one reads back as a QUuid.
    void scaleUuidIds()
    {
        const QUuid uuid = QUuid::createUuid();
        Orvelo_Preisstaffel scale;
        QVERIFY(scale.setValue(357, uuid.toRfc4122()));
        QCOMPARE(scale.value(357), QVariant(uuid));
        QCOMPARE(scale.value(358), QVariant(uuid));

        Orvelo_Preisstaffel byText;
        QVERIFY(byText.setValue(358, uuid.toString()));
        QCOMPARE(byText.value(357), QVariant(uuid));
        // Text is not the 16-byte form that 357 expects. The write still returns true and replaces
        // the uuid stored just before with a null one.
        QVERIFY(byText.setValue(357, uuid.toString()));
        QCOMPARE(byText.value(358), QVariant(QUuid()));
    }

    // In the step record id 0 reads as a QUuid and id 1 as the 16 raw bytes. Writing goes the
    // other way round: id 0 takes the bytes and id 1 takes text, so what is read from 1 has to be
    // written back through 0.
    void stepUuidIds()
    {
        const QUuid uuid = QUuid::createUuid();
        Orvelo_Preisstufe step;
        QVERIFY(step.setValue(QStringLiteral("ArticleId"), uuid));
        const QVariant bytes = step.value(1);
        QCOMPARE(bytes.metaType().id(), QMetaType::QByteArray);
        QCOMPARE(bytes.toByteArray(), uuid.toRfc4122());
        QCOMPARE(bytes.toByteArray().size(), 16);

        Orvelo_Preisstufe back;
        QVERIFY(back.setValue(1, bytes));
        // The bytes were accepted by id 1 but could not be read as text, which leaves a null uuid.
        QCOMPARE(back.value(0), QVariant(QUuid()));
        QVERIFY(back.setValue(0, bytes));
        QCOMPARE(back.value(0), QVariant(uuid));
        QVERIFY(back.setValue(1, uuid.toString()));
        QCOMPARE(back.value(0), QVariant(uuid));
    }

    // The shared sequence write reaches every copy of the payload, but never
    // the empty payload that all new records share.
    void stepSequences()
    {
        Orvelo_Preisstufe a;
        a.setSequenceShared(5);
        QCOMPARE(a.sequence(), 5);
        // A new record still starts at -1, so the 5 went into a payload of a's own.
        QCOMPARE(Orvelo_Preisstufe().sequence(), -1);
        Orvelo_Preisstaffel s;
        s.setSequenceShared(3);
        QCOMPARE(Orvelo_Preisstaffel().sequence(), 0);

        // The copy shares its payload with a. The shared write of 6 through b is therefore seen in
        // a, while the plain write of 7 first gives b its own payload and leaves a at 6.
        Orvelo_Preisstufe b(a);
        b.setSequenceShared(6);
        QCOMPARE(a.sequence(), 6);
        b.setSequence(7);
        QCOMPARE(a.sequence(), 6);
        QCOMPARE(b.value(4), QVariant(7));

        Orvelo_Preisstaffel c;
        QVERIFY(c.setValue(QStringLiteral("KENNZEICHEN"), QStringLiteral("R")));
        Orvelo_Preisstaffel d;
        d = c;
        // Here c, d and e start on one payload. The ordinary write through e must separate it, so
        // d keeps "R" and gains no UNTERGRENZE.
        Orvelo_Preisstaffel e(c);
        QVERIFY(e.setValue(QStringLiteral("UNTERGRENZE"), 4));
        QCOMPARE(d.value(QStringLiteral("KENNZEICHEN")), QVariant(QStringLiteral("R")));
        QVERIFY(!d.value(QStringLiteral("UNTERGRENZE")).isValid());
        QVERIFY(!Orvelo_Preisstaffel().value(362).isValid());
    }

    // Digits after the fourth decimal are dropped, not rounded: 12.34567 gives 12.3456, where
    // rounding would give 12.3457.
    void priceCutsToFourDecimals_data()
    {
        QTest::addColumn<QVariant>("written");
        QTest::addColumn<double>("expected");
        QTest::newRow("cut") << QVariant(12.34567) << 12.3456;
        QTest::newRow("two places") << QVariant(19.99) << 19.99;
        // Values such as 0.57 have no exact double, and scaling them can land just under a whole
        // number. A bare truncation could then lose the last digit.
        QTest::newRow("two places small") << QVariant(0.57) << 0.57;
        QTest::newRow("negative cut toward zero") << QVariant(-1.23456) << -1.2345;
        // Scaled by 10000 this is 3000005000, more than a signed 32-bit integer can hold, so the
        // cut must not pass through an int.
        QTest::newRow("large") << QVariant(300000.5) << 300000.5;
        QTest::newRow("four places") << QVariant(1.0001) << 1.0001;
        QTest::newRow("just below next") << QVariant(2.99999) << 2.9999;
        QTest::newRow("text") << QVariant(QStringLiteral("12.34567")) << 12.3456;
        QTest::newRow("decimal comma") << QVariant(QStringLiteral("12,50")) << 0.0;
        QTest::newRow("no number") << QVariant(QStringLiteral("abc")) << 0.0;
    }
    void priceCutsToFourDecimals()
    {
        QFETCH(QVariant, written);
        QFETCH(double, expected);
        OrveloPrice price;
        QVERIFY(price.setValue(QStringLiteral("PREIS"), written));
        const QVariant read = price.value(365);
        QCOMPARE(read.metaType().id(), QMetaType::Double);
        // QCOMPARE allows doubles a tiny relative difference, far smaller than one unit in the
        // fourth decimal, so a wrong cut still fails.
        QCOMPARE(read.toDouble(), expected);
    }

    void priceValidFrom_data()
    {
        QTest::addColumn<QVariant>("written");
        QTest::addColumn<QDate>("expected");
        QTest::newRow("ddMMyyyy") << QVariant(QStringLiteral("01022024")) << QDate(2024, 2, 1);
        QTest::newRow("end of year") << QVariant(QStringLiteral("31122023")) << QDate(2023, 12, 31);
        QTest::newRow("hyphens") << QVariant(QStringLiteral("01-02-2024")) << QDate();
        QTest::newRow("dots") << QVariant(QStringLiteral("01.02.2024")) << QDate();
        // Read as day, month and year this would be day 20 of month 24, so the result is a null
        // date instead of a guess at another order.
        QTest::newRow("year first") << QVariant(QStringLiteral("20240201")) << QDate();
        QTest::newRow("no day") << QVariant(QStringLiteral("31022024")) << QDate();
        QTest::newRow("empty") << QVariant(QString()) << QDate();
        QTest::newRow("date value") << QVariant(QDate(2020, 5, 6)) << QDate(2020, 5, 6);
    }
    void priceValidFrom()
    {
        QFETCH(QVariant, written);
        QFETCH(QDate, expected);
        OrveloPrice price;
        // A real date is stored first. A null result then proves that unreadable input clears the
        // field instead of leaving the old date in place.
        QVERIFY(price.setValue(362, QDate(1999, 1, 1)));
        QVERIFY(price.setValue(QStringLiteral("GUELTIGKEITSBEGINN"), written));
        const QVariant read = price.value(362);
        QCOMPARE(read.metaType().id(), QMetaType::QDate);
        QCOMPARE(read.toDate(), expected);
    }

    void priceFields_data()
    {
        QTest::addColumn<int>("id");
        QTest::addColumn<QVariant>("written");
        QTest::addColumn<QVariant>("expected");
        const QUuid uuid = QUuid::createUuid();
        // In this record id 358 takes the raw bytes, unlike the scale record, where 358 takes
        // text. The next row shows that text gives a null uuid here.
        QTest::newRow("uuid bytes") << 358 << QVariant(uuid.toRfc4122()) << QVariant(uuid);
        QTest::newRow("uuid text is null") << 358 << QVariant(uuid.toString()) << QVariant(QUuid());
        QTest::newRow("price type") << 359 << QVariant(QStringLiteral("2")) << QVariant(2);
        QTest::newRow("sequence") << 360 << QVariant(3) << QVariant(3);
        QTest::newRow("country") << 361 << QVariant(QStringLiteral("DE")) << QVariant(QStringLiteral("DE"));
        QTest::newRow("vat empty") << 363 << QVariant(QString("")) << QVariant(QString(""));
        QTest::newRow("currency") << 364 << QVariant(QStringLiteral("EUR")) << QVariant(QStringLiteral("EUR"));
        // The cut to four decimals applies to the price in 365 only; this number keeps all its
        // digits.
        QTest::newRow("basis not cut") << 366 << QVariant(1.234567) << QVariant(1.234567);
        QTest::newRow("unit") << 367 << QVariant(QStringLiteral("PCE")) << QVariant(QStringLiteral("PCE"));
        QTest::newRow("flag") << 369 << QVariant(QStringLiteral("true")) << QVariant(true);
        QTest::newRow("flag false") << 370 << QVariant(QStringLiteral("0")) << QVariant(false);
        QTest::newRow("number 371") << 371 << QVariant(4.5) << QVariant(4.5);
    }
    // Each id converts as its kind says; a second write replaces the first.
    void priceFields()
    {
        QFETCH(int, id);
        QFETCH(QVariant, written);
        QFETCH(QVariant, expected);
        OrveloPrice price;
        // Writing 1 first makes the later comparison meaningful: the flag written as "0" must turn
        // from true to false, not merely start out false.
        QVERIFY(price.setValue(id, QVariant(1)));
        QVERIFY(price.setValue(id, written));
        QCOMPARE(price.value(id), expected);
        // Some ids have no name. For those the lookup gives an empty string and only the access by
        // id is checked.
        if (const QString name = OrveloPrice::idTable().value(id); !name.isEmpty())
            QCOMPARE(price.value(name), expected);
    }

    void priceEdges()
    {
        OrveloPrice price;
        // Id 368 reads as a fixed 1.0 and refuses writes, so the 5.0 must leave no trace.
        QCOMPARE(price.value(368), QVariant(1.0));
        QVERIFY(!price.setValue(368, 5.0));
        QCOMPARE(price.value(368), QVariant(1.0));
        // These ids lie just outside or well beyond the range 358 to 371. Id 357 is also what
        // fieldIndex() returns for an unknown name, so it must refuse writes and read as invalid.
        for (int id : {357, 372, 373, 400}) {
            QVERIFY(!price.setValue(id, 1));
            QVERIFY(!price.value(id).isValid());
        }
        QCOMPARE(price.value(369), QVariant(false));
        QVERIFY(price.setValue(369, true));
        QCOMPARE(price.value(369), QVariant(true));
        QVERIFY(!price.value(QStringLiteral("LAND")).isValid());
        QVERIFY(!price.value(QStringLiteral("UNTERGRENZE")).isValid());
        QVERIFY(!price.setValue(QStringLiteral("preis"), 1));
        // Unset fields differ by kind: the price type reads 0 and the flag reads false, while the
        // price itself reads as an invalid variant.
        QCOMPARE(price.value(QStringLiteral("PriceType")), QVariant(0));
        QCOMPARE(price.value(362).toDate(), QDate());

        QCOMPARE(price.fieldIndex(QStringLiteral("unknown")), 357);
        QCOMPARE(price.fieldIndex(QStringLiteral("PREIS")), 365);
        // There are fewer names than writable ids, so part of the record can be reached by id
        // only.
        QCOMPARE(price.fieldNames().size(), 10);
        QCOMPARE(price.fieldIdsByName().size(), 10);
        QCOMPARE(price.fieldNamesById().value(364), QStringLiteral("WAEHRUNG"));
        for (const char *name : {"PREISSTAFFEL", "PREISSTUFE", "PREIS", ""})
            QVERIFY(price.children(QLatin1String(name)).isEmpty());
    }

    // Copies behave as separate values: the write to b leaves a at 2.5, and c takes over b's 3.5.
    // The last check makes sure that none of these writes reached the state new records start
    // from.
    void priceCopies()
    {
        OrveloPrice a;
        QVERIFY(a.setValue(365, 2.5));
        OrveloPrice b(a);
        QVERIFY(b.setValue(365, 3.5));
        QCOMPARE(a.value(365), QVariant(2.5));
        OrveloPrice c;
        c = b;
        QCOMPARE(c.value(365), QVariant(3.5));
        QVERIFY(!OrveloPrice().value(365).isValid());
    }
};

IV_TEST_CLASS(TestRecordsPrices)
#include "tst_records_prices.moc"
