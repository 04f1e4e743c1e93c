/*
 * Checks the media records: usage, details and texts. Usage and details are addressed by ids from
 * 356 upwards, only some of which also have a name, and a later write replaces an earlier one; the
 * texts use ids from 0 and keep the first. Usage has two further rules: setting the language code
 * also sets a language id from a list shared by all records, and copies share their data until one
 * of them writes.
 */
#include "TestMain.h"

#include "core/items/KQ_LaguageListModel.h"
#include "core/items/Orvelo_MedienDetails.h"
#include "xml/Orvelo_Medientexte.h"
#include "core/items/Orvelo_Medienverwendung.h"

#include <QTest>
#include <QUuid>

class TestRecordsMedia : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void usageStartsEmpty()
    {
        const Orvelo_Medienverwendung usage;
        QCOMPARE(usage.value(356), QVariant(QUuid()));
        // An unset field does not read the same everywhere: the uuid is null, the numbers are 0,
        // 360 to 362 are invalid and 363 is an empty text. Only for 360 to 362 does isValid() tell
        // whether something was written.
        for (int id : {357, 358, 359})
            QCOMPARE(usage.value(id), QVariant(0));
        for (int id : {360, 361, 362})
            QVERIFY(!usage.value(id).isValid());
        // An invalid QVariant also gives an empty toString(), so the type is checked first.
        QCOMPARE(usage.value(363).metaType().id(), QMetaType::QString);
        QCOMPARE(usage.value(363).toString(), QString());
        // Four names stand against eight ids, so the other fields can be reached by id only.
        QCOMPARE(usage.fieldNames().size(), 4);
        QCOMPARE(usage.fieldIdsByName().value(QStringLiteral("AUDIOTRANSCRIPT")), 363);
        QCOMPARE(usage.sequence(), 0);
    }

    void usageFields_data()
    {
        QTest::addColumn<int>("id");
        QTest::addColumn<QVariant>("written");
        QTest::addColumn<QVariant>("expected");
        const QUuid uuid = QUuid::createUuid();
        QTest::newRow("uuid") << 356 << QVariant(uuid) << QVariant(uuid);
        QTest::newRow("uuid from 16 bytes") << 356 << QVariant(uuid.toRfc4122()) << QVariant(uuid);
        // A uuid is taken from a QUuid or from its 16 raw bytes. Its text form is not parsed and
        // gives a null uuid, as does an array of the wrong length.
        QTest::newRow("uuid text gives null") << 356 << QVariant(uuid.toString()) << QVariant(QUuid());
        QTest::newRow("uuid short array gives null") << 356 << QVariant(QByteArray("abc")) << QVariant(QUuid());
        QTest::newRow("media sequence") << 357 << QVariant(QStringLiteral("4")) << QVariant(4);
        QTest::newRow("sequence no number") << 358 << QVariant(QStringLiteral("x")) << QVariant(0);
        QTest::newRow("language id") << 359 << QVariant(17) << QVariant(17);
        QTest::newRow("free text") << 361 << QVariant(QStringLiteral("Front")) << QVariant(QStringLiteral("Front"));
        QTest::newRow("free text empty") << 361 << QVariant(QString("")) << QVariant(QString(""));
        QTest::newRow("purpose number") << 362 << QVariant(5) << QVariant(QStringLiteral("5"));
        QTest::newRow("transcript") << 363 << QVariant(QStringLiteral("Hallo")) << QVariant(QStringLiteral("Hallo"));
    }
    // Each id converts as its kind says; a second write replaces the first.
    void usageFields()
    {
        QFETCH(int, id);
        QFETCH(QVariant, written);
        QFETCH(QVariant, expected);
        Orvelo_Medienverwendung usage;
        // This value comes first in each row so that the next write has something to replace. For
        // 356 it is no uuid, yet the write still returns true, so success does not mean the value
        // could be converted.
        QVERIFY(usage.setValue(id, QStringLiteral("1")));
        QVERIFY(usage.setValue(id, written));
        QCOMPARE(usage.value(id), expected);
        // Ids without a name give an empty string from the table and skip the check by name.
        if (const QString name = Orvelo_Medienverwendung::idTable().value(id); !name.isEmpty())
            QCOMPARE(usage.value(name), expected);
    }

    void usageUnknownIdsAndNames()
    {
        Orvelo_Medienverwendung usage;
        // 355 and 364 lie just outside the range from 356 to 363.
        for (int id : {355, 364, 0})
            QCOMPARE(usage.value(id), QVariant(false));
        QVERIFY(!usage.setValue(364, QStringLiteral("x")));
        QCOMPARE(usage.value(QStringLiteral("LOCALE")), QVariant(false));
        QVERIFY(!usage.setValue(QStringLiteral("LOCALE"), QStringLiteral("de")));
        QVERIFY(!usage.setValue(QStringLiteral("freitext"), QStringLiteral("x")));
        // The article uuid has no field name and is written through id 356 or setArticleId. The
        // check after it confirms that the refused write left the uuid null.
        QVERIFY(!usage.setValue(QStringLiteral("ArticleId"), QUuid::createUuid()));
        QCOMPARE(usage.value(356), QVariant(QUuid()));
    }

    void languageFollowsSprache()
    {
        Orvelo_Medienverwendung usage;
        // "de" has the id 234 in the built-in language list.
        QVERIFY(usage.setValue(QStringLiteral("SPRACHE"), QStringLiteral("de")));
        QCOMPARE(usage.value(359), QVariant(234));
        QCOMPARE(usage.value(QStringLiteral("SPRACHE")), QVariant(QStringLiteral("de")));

        // The link works in one direction only: the code sets the id, but setting the id to 7
        // leaves the code at "de".
        usage.setLanguageId(7);
        QCOMPARE(usage.value(359), QVariant(7));
        QCOMPARE(usage.value(360), QVariant(QStringLiteral("de")));

        const QString unknown = QStringLiteral("zz-Test");
        // This has to run before the write, because the write adds the code to the list, where
        // later lookups by any record find it.
        QCOMPARE(KQ_LaguageListModel::rowForIso(unknown), -1);
        QVERIFY(usage.setValue(360, unknown));
        const int newId = usage.value(359).toInt();
        QVERIFY(newId > 552);
        QVERIFY(KQ_LaguageListModel::rowForIso(unknown) >= 0);
        QCOMPARE(KQ_LaguageListModel::isoForId(newId), unknown);

        // A second record with the same code gets the same id, so the code was added once and is
        // then reused.
        Orvelo_Medienverwendung again;
        QVERIFY(again.setValue(360, unknown));
        QCOMPARE(again.value(359), QVariant(newId));
    }

    void usageTypedAccessors()
    {
        Orvelo_Medienverwendung usage;
        QCOMPARE(usage.freitext(), QString());
        usage.setFreitext(QStringLiteral("a"));
        // The typed setters replace the earlier value as well, and they write the same fields that
        // value() reads by id.
        usage.setFreitext(QStringLiteral("b"));
        usage.setVerwendungszweck(QStringLiteral("Web"));
        const QUuid uuid = QUuid::createUuid();
        usage.setArticleId(uuid);
        usage.setMedienSeq(3);
        QCOMPARE(usage.freitext(), QStringLiteral("b"));
        QCOMPARE(usage.value(361), QVariant(QStringLiteral("b")));
        QCOMPARE(usage.verwendungszweck(), QStringLiteral("Web"));
        QCOMPARE(usage.value(356), QVariant(uuid));
        QCOMPARE(usage.value(357), QVariant(3));
    }

    // Copies share the payload until one writes; the shared sequence write
    // reaches every copy but never the empty payload of new records.
    void usageSequenceAndSharing()
    {
        Orvelo_Medienverwendung a;
        Orvelo_Medienverwendung b(a);
        // Writing to b gives it data of its own; a keeps the 0 both had before.
        b.setSequence(5);
        QCOMPARE(a.sequence(), 0);
        QCOMPARE(b.value(358), QVariant(5));

        Orvelo_Medienverwendung c(b);
        // c and b still share their data at this point, so the 9 appears in both. a was separated
        // by the earlier write to b and is not affected.
        c.setSequenceShared(9);
        QCOMPARE(b.sequence(), 9);
        QCOMPARE(c.sequence(), 9);
        // The ordinary setter separates c first, so the 11 stays there and b keeps 9.
        c.setSequence(11);
        QCOMPARE(b.sequence(), 9);

        Orvelo_Medienverwendung fresh;
        // Without a separation beforehand, the 42 would show up in each new record and in a, which
        // was not written to.
        fresh.setSequenceShared(42);
        QCOMPARE(fresh.sequence(), 42);
        QCOMPARE(Orvelo_Medienverwendung().sequence(), 0);
        QCOMPARE(a.sequence(), 0);

        Orvelo_Medienverwendung d;
        QVERIFY(d.setValue(361, QStringLiteral("x")));
        Orvelo_Medienverwendung e;
        e = d;
        // Here the source of the assignment is written and the target must keep its text, the
        // reverse of the copy test above.
        QVERIFY(d.setValue(361, QStringLiteral("y")));
        QCOMPARE(e.value(361), QVariant(QStringLiteral("x")));
    }

    void details()
    {
        Orvelo_MedienDetails details;
        QCOMPARE(details.value(356), QVariant(QUuid()));
        QCOMPARE(details.value(357), QVariant(0));
        QCOMPARE(details.value(358), QVariant(QString()));
        // An unset value is valid here, unlike the unset texts of the usage record.
        QVERIFY(details.value(359).isValid());
        QCOMPARE(details.fieldNames().size(), 2);

        QVERIFY(details.setValue(QStringLiteral("Key"), QStringLiteral("GS1FrontSide")));
        QVERIFY(details.setValue(QStringLiteral("Value"), QStringLiteral("1")));
        QVERIFY(details.setValue(QStringLiteral("Value"), QStringLiteral("2")));
        QCOMPARE(details.value(358), QVariant(QStringLiteral("GS1FrontSide")));
        QCOMPARE(details.value(QStringLiteral("Value")), QVariant(QStringLiteral("2")));
        QVERIFY(details.setValue(359, QStringLiteral("3")));
        QCOMPARE(details.value(359), QVariant(QStringLiteral("3")));

        // Names are case-sensitive, so only "Key" and "Value" work. The uuid at 356 and the number
        // at 357 can be reached by id only, as the writes below show.
        for (const char *name : {"key", "value", "ArticleId", "MedienSeq"}) {
            QVERIFY2(!details.setValue(QLatin1String(name), QStringLiteral("x")), name);
            QCOMPARE(details.value(QLatin1String(name)), QVariant(false));
        }
        const QUuid uuid = QUuid::createUuid();
        QVERIFY(details.setValue(356, QVariant(uuid.toRfc4122())));
        QVERIFY(details.setValue(357, QVariant(2)));
        QCOMPARE(details.value(356), QVariant(uuid));
        QCOMPARE(details.value(357), QVariant(2));
        // 360 is a field in the usage record but lies one past the last field here.
        QVERIFY(!details.setValue(360, QVariant(1)));
        QCOMPARE(details.value(360), QVariant(false));
        QCOMPARE(details.fieldIdsByName().value(QStringLiteral("Key")), 358);
    }

    void texts_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("id");
        // The position in this array is the expected id, so the order has to match the id table,
        // and the bound of the loop below has to match the number of names.
        const char *names[] = {"SPRACHE", "UEBERSCHRIFT", "GATTUNG", "LANGTEXT", "LANGTEXTGETRENNT", "KURZTEXT",
                               "MARKETINGTEXT", "KATALOGTEXT", "HINTERGRUNDTEXT", "WEBTEXT", "KEYWORDS"};
        for (int id = 0; id < 11; ++id)
            QTest::newRow(names[id]) << QString::fromLatin1(names[id]) << id;
    }
    // Every text: absent reads invalid, the first text stays.
    void texts()
    {
        QFETCH(QString, name);
        QFETCH(int, id);
        Orvelo_Medientexte texts;
        QVERIFY(!texts.value(id).isValid());
        QVERIFY(texts.setValue(name, QStringLiteral("first")));
        // Returns true although "first" stays. The texts differ here from the usage and details
        // records, where the last write counts.
        QVERIFY(texts.setValue(id, QStringLiteral("second")));
        QCOMPARE(texts.value(id), QVariant(QStringLiteral("first")));
        QCOMPARE(Orvelo_Medientexte::idTable().value(id), name);
    }

    void textsEdges()
    {
        Orvelo_Medientexte texts;
        QCOMPARE(texts.fieldNames().size(), 11);
        // The ids run from 0 to 10, so 11 is the first one refused.
        QVERIFY(!texts.setValue(11, QStringLiteral("x")));
        QCOMPARE(texts.value(11), QVariant(false));
        for (const char *name : {"LOCALE", "LIEFERUMFANG", "HERSTELLUNGSHINWEISE", "langtext"}) {
            QVERIFY2(!texts.setValue(QLatin1String(name), QStringLiteral("x")), name);
            QCOMPARE(texts.value(QLatin1String(name)), QVariant(false));
        }
    }
};

// The moc output has to follow the class, since Q_OBJECT is used in a source file.
IV_TEST_CLASS(TestRecordsMedia)
#include "tst_records_media.moc"
