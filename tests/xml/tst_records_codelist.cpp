/*
 * Checks code list entries and the index that finds them by number or by text. Entries are read
 * from JSON, written back as lists and compared field by field. Both types are handles to shared
 * data: a change made through one handle is seen by its copies, while separately built objects
 * stay apart. Several tests therefore take the copy first, change the original and read through
 * the copy.
 */
#include "TestMain.h"

#include "import/OV_CodeListEntry.h"
#include "import/OV_CodeListEntryIndex.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QTest>

class TestRecordsCodeList : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void entryFromJson_data()
    {
        QTest::addColumn<QJsonObject>("object");
        QTest::addColumn<int>("sequence");
        QTest::addColumn<QString>("display");
        QTest::newRow("full") << QJsonObject{{"code", "A"}, {"description", "Abschlag"}, {"iso2", ""}, {"sequence", -1}}
                              << -1 << "A - Abschlag";
        // A missing sequence reads as 0, whereas a default-built entry has -1, so the two can be
        // told apart. The separator stays even without a description: code "B" alone gives "B - ".
        QTest::newRow("no sequence reads 0") << QJsonObject{{"code", "B"}} << 0 << "B - ";
        QTest::newRow("empty") << QJsonObject() << 0 << " - ";
    }
    void entryFromJson()
    {
        QFETCH(QJsonObject, object);
        QFETCH(int, sequence);
        QFETCH(QString, display);
        const OV_CodeListEntry entry = OV_CodeListEntry::fromJson(object);
        QCOMPARE(entry.sequence(), sequence);
        QCOMPARE(entry.displayText(), display);
    }

    void copiesShareChanges()
    {
        OV_CodeListEntry a(QStringLiteral("X"), QStringLiteral("old"), 1);
        const OV_CodeListEntry b(a);
        QCOMPARE(b.displayText(), QStringLiteral("X - old"));
        // The setters do not detach: b was copied before this call and is const, yet it shows the
        // new text. Code that needs an independent entry cannot get one by copying.
        a.setDescription(QStringLiteral("new"));
        QCOMPARE(b.displayText(), QStringLiteral("X - new"));
        a.setCode(QStringLiteral("Y"));
        QCOMPARE(b.displayText(), QStringLiteral("Y - new"));
    }

    void defaultsAndInvalid()
    {
        const OV_CodeListEntry entry;
        QCOMPARE(entry.sequence(), -1);
        QCOMPARE(entry.value(), -1);
        // A sequence and value of -1 do not make an entry invalid. isInvalid() is the test to use,
        // and each call of invalidEntry() returns a handle to the same data.
        QVERIFY(!entry.isInvalid());
        QVERIFY(OV_CodeListEntry::invalidEntry().isInvalid());
        QVERIFY(OV_CodeListEntry::invalidEntry().sharesDataWith(OV_CodeListEntry::invalidEntry()));
    }

    void listRoundTrip()
    {
        OV_CodeListEntry first(QStringLiteral("A"), QStringLiteral("Alpha"), 3);
        first.setIso2(QStringLiteral("AL"));
        const QList<OV_CodeListEntry> list{first, OV_CodeListEntry(QStringLiteral("B"), QStringLiteral("Beta"), 0)};
        const QJsonArray array = OV_CodeListEntry::listToJson(list);
        // Starts with one entry to show that listFromJson appends and does not clear the target: 1
        // kept plus 2 read gives 3, and the read ones start at index 1.
        QList<OV_CodeListEntry> back{OV_CodeListEntry(QStringLiteral("kept"), QString(), 9)};
        OV_CodeListEntry::listFromJson(array, back);
        QCOMPARE(back.size(), 3);
        QCOMPARE(back.at(0).code(), QStringLiteral("kept"));
        for (int i = 0; i < list.size(); ++i) {
            QCOMPARE(back.at(i + 1).code(), list.at(i).code());
            QCOMPARE(back.at(i + 1).iso2(), list.at(i).iso2());
            QCOMPARE(back.at(i + 1).description(), list.at(i).description());
            QCOMPARE(back.at(i + 1).sequence(), list.at(i).sequence());
        }
    }

    void index_data()
    {
        QTest::addColumn<QList<int>>("numbers");
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<QStringList>("byNumber"); // description per number 1, 2 ("" when absent)
        QTest::addColumn<QList<int>>("byText");    // value per text "a", "b" (-2 when absent)
        QTest::newRow("empty") << QList<int>() << QStringList() << QStringList{"", ""} << QList<int>{-2, -2};
        // For a repeated number the later text wins, so 1 reads "b", but the text "a" keeps its
        // own way to 1. In the next row the later number wins for the repeated text, so "a" gives
        // 2.
        QTest::newRow("same number twice") << QList<int>{1, 1} << QStringList{"a", "b"} << QStringList{"b", ""}
                                           << QList<int>{1, 1};
        QTest::newRow("same text twice") << QList<int>{1, 2} << QStringList{"a", "a"} << QStringList{"a", "a"}
                                         << QList<int>{2, -2};
    }
    void index()
    {
        QFETCH(QList<int>, numbers);
        QFETCH(QStringList, texts);
        QFETCH(QStringList, byNumber);
        QFETCH(QList<int>, byText);
        OV_CodeListEntryIndex index;
        // Taken while the index is still empty; the lookups below go through this copy and find
        // the entries only because both share their data.
        const OV_CodeListEntryIndex copy(index);
        for (int i = 0; i < numbers.size(); ++i)
            index.insert(numbers.at(i), texts.at(i));
        for (int n = 1; n <= 2; ++n) {
            QCOMPARE(copy.entriesByNumber().value(n, OV_CodeListEntry(-9, QString())).description(),
                     byNumber.at(n - 1));
        }
        const QStringList keys{"a", "b"};
        for (int i = 0; i < keys.size(); ++i)
            QCOMPARE(copy.entriesByText().value(keys.at(i), OV_CodeListEntry(-2, QString())).value(), byText.at(i));
        QVERIFY(OV_CodeListEntryIndex().entriesByNumber().isEmpty());
    }
};

IV_TEST_CLASS(TestRecordsCodeList)
#include "tst_records_codelist.moc"
