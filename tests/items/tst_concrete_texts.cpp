/*
 * Checks the text, media and flag items on how they convert fields, find them by name, copy
 * themselves and keep their data definition. Every case runs between the setUp() and tearDown() of
 * a common fixture. Text items share a record until one of them is written to, and several slots
 * follow that sharing through copies and assignments. The media slots also cover the time stamp
 * set when the source changes and a sequence that can be written for all sharing copies at once.
 */
#include "TestMain.h"

#include "tst_concrete_fixture.h"

#include "core/items/OV_FlagEntry.h"
#include "core/items/Orvelo_Medien.h"
#include "core/items/Orvelo_Text.h"

#include <QDateTime>
#include <QSet>
#include <QTest>
#include <QUrl>
#include <QUuid>

// Text item and its vocabulary, media item, flag entry.
class TestConcreteTexts : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test calls init() and cleanup() around every test function, and for table-driven ones
    // around every row. The _data slots run before init(), so their tables must not depend on the
    // fixture.
    void init() { ConcreteFixture::setUp(); }
    void cleanup() { ConcreteFixture::tearDown(); }

    // ---- text ----
    void textDefaults()
    {
        const Orvelo_Text a;
        Orvelo_Text b;
        QCOMPARE(a.articleId(), QUuid());
        // The numeric ids start at -1, which keeps an unset id apart from a written 0.
        QCOMPARE(a.languageId(), -1);
        QCOMPARE(a.textGroupId(), -1);
        QCOMPARE(a.textTypeId(), -1);
        // Unset texts read back as a valid, empty string and not as an invalid QVariant, so a
        // check with isValid() doesn't show whether a text was set.
        QCOMPARE(a.value(Orvelo_Text::FieldText), QVariant(QStringLiteral("")));
        QCOMPARE(a.value(Orvelo_Text::FieldSprache), QVariant(QStringLiteral("")));
        QCOMPARE(a.value(Orvelo_Text::FieldTextCreationState), QVariant(QStringLiteral("UserCreated")));
        // This must be checked before the write, as setText() gives b a record of its own. The
        // default row and a must then still be empty.
        QVERIFY(a.sharesRecordWith(b));
        b.setText(QStringLiteral("changed"));
        QVERIFY(!a.sharesRecordWith(b));
        QCOMPARE(Orvelo_Text().text(), QString(""));
        QCOMPARE(a.text(), QString(""));
    }

    void textFields_data()
    {
        QTest::addColumn<int>("fieldId");
        QTest::addColumn<QVariant>("written");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<QVariant>("expected");
        const QUuid u = QUuid::createUuid();
        QTest::newRow("article id as bytes") << 357 << QVariant(u.toRfc4122()) << true << QVariant(u);
        QTest::newRow("article id as QUuid") << 357 << QVariant(u) << true << QVariant(u);
        // The write is accepted since the field exists, but the text form of the id isn't parsed,
        // so a null id comes back.
        QTest::newRow("article id as text") << 357 << QVariant(u.toString()) << true << QVariant(QUuid());
        QTest::newRow("language") << 358 << QVariant("234") << true << QVariant(234);
        QTest::newRow("group") << 359 << QVariant(10) << true << QVariant(10);
        QTest::newRow("type") << 360 << QVariant(377) << true << QVariant(377);
        QTest::newRow("text") << 361 << QVariant("Hallo") << true << QVariant("Hallo");
        QTest::newRow("language code") << 376 << QVariant("DE") << true << QVariant("DE");
        // The creation state is written as a number and read as its name. A number without a name,
        // such as 7, is accepted too and becomes "NotDefined".
        QTest::newRow("state 0") << 363 << QVariant(0) << true << QVariant("AutoCreated");
        QTest::newRow("state 2") << 363 << QVariant(2) << true << QVariant("AutoTranslated");
        QTest::newRow("state 7") << 363 << QVariant(7) << true << QVariant("NotDefined");
        // Rows read back from the texts table carry the state text.
        QTest::newRow("state text kept") << 363 << QVariant("AutoTranslated") << true << QVariant("AutoTranslated");
        QTest::newRow("state text user") << 363 << QVariant("UserCreated") << true << QVariant("UserCreated");
        // An unknown state text is replaced and not refused, so a true result from setValue()
        // doesn't mean that the text was kept.
        QTest::newRow("state text unknown") << 363 << QVariant("Whatever") << true << QVariant("NotDefined");
        QTest::newRow("locked has no field") << 362 << QVariant(true) << false << QVariant();
        QTest::newRow("unknown") << 999 << QVariant(1) << false << QVariant();
        // Numbers 400 and 401 lie far from the others but are stored like normal fields, unlike
        // 999, which is refused.
        QTest::newRow("EAN for statements") << 400 << QVariant("4006381333931") << true << QVariant("4006381333931");
        QTest::newRow("assortment for statements") << 401 << QVariant(7) << true << QVariant(7);
    }
    void textFields()
    {
        QFETCH(int, fieldId);
        QFETCH(QVariant, written);
        QFETCH(bool, accepted);
        QFETCH(QVariant, expected);
        Orvelo_Text t;
        QCOMPARE(t.setValue(fieldId, written), accepted);
        QCOMPARE(t.value(fieldId), expected);
        // The default record stays untouched.
        QCOMPARE(Orvelo_Text().languageId(), -1);
    }

    void textByName()
    {
        Orvelo_Text t;
        t.setText(QStringLiteral("x"));
        QVERIFY(!t.value(QStringLiteral("TEXT1")).isValid());
        QVERIFY(!t.value(QStringLiteral("Text")).isValid());
        // The refused write must leave the text alone, so the x set by the typed setter is read
        // again right after it.
        QVERIFY(!t.setValue(QStringLiteral("TEXT1"), QStringLiteral("y")));
        QCOMPARE(t.text(), QStringLiteral("x"));
        QStringList names = t.fieldNames();
        QCOMPARE(names.size(), 12);
        QVERIFY(names.contains(QStringLiteral("DATENNUTZUNG")));
    }

    // A copy shares the record of its source until one of them is written to. Here the copy gets
    // type 378 while the source stays at -1.
    void textCopies()
    {
        Orvelo_Text a;
        a.setLanguageId(234);
        a.setTextCreationState(Orvelo_Text::AutoCreated);
        Orvelo_Text copy = a;
        QVERIFY(copy.sharesRecordWith(a));
        copy.setTextTypeId(378);
        QCOMPARE(a.textTypeId(), -1);
        Orvelo_Text b;
        // The state is set before the assignment to show what the assignment leaves alone: b takes
        // over the language 234 from a but stays modified, although a is not.
        b.setState(OrveloItem::StateModified);
        b = a;
        QCOMPARE(b.languageId(), 234);
        QCOMPARE(b.state(), int(OrveloItem::StateModified));
        QCOMPARE(b.value(Orvelo_Text::FieldTextCreationState).toString(), QStringLiteral("AutoCreated"));
    }

    void textCreationStateFromString_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("state");
        QTest::newRow("UserCreated") << "UserCreated" << 1;
        QTest::newRow("AutoCreated") << "AutoCreated" << 0;
        QTest::newRow("AutoTranslated") << "AutoTranslated" << 2;
        // Every text other than the names of states 0 and 2 gives 1, the number of "UserCreated",
        // and this includes "NotDefined". Field 363 differs here, as it turns unknown texts into
        // "NotDefined".
        QTest::newRow("NotDefined") << "NotDefined" << 1;
        QTest::newRow("empty") << "" << 1;
        QTest::newRow("case matters") << "autocreated" << 1;
    }
    void textCreationStateFromString()
    {
        QFETCH(QString, text);
        QFETCH(int, state);
        QCOMPARE(Orvelo_Text::textCreationStateFromString(text), state);
    }

    void textVocabulary()
    {
        QSet<int> typeIds;
        for (int id : Orvelo_Text::articleTextTypes())
            typeIds.insert(id);
        for (int id : Orvelo_Text::mediaTextTypes())
            typeIds.insert(id);
        // A set drops ids found in both lists. The range from 377 to 398 has 398 - 377 + 1 = 22
        // numbers, so this size together with the loop below proves that the lists hold exactly
        // that range, without gaps or extra ids.
        QCOMPARE(typeIds.size(), 22);
        for (int id = 377; id <= 398; ++id)
            QVERIFY2(typeIds.contains(id), qPrintable(QString::number(id)));
        QCOMPARE(Orvelo_Text::articleTextTypeNames().value(396), QStringLiteral("VERWENDUNGSHINWEIS"));
        QCOMPARE(Orvelo_Text::mediaTextTypeNames().value(388), QStringLiteral("LANGTEXT"));
        QCOMPARE(Orvelo_Text::textGroups().value(10), QStringLiteral("ARTIKELTEXTE"));
        QCOMPARE(Orvelo_Text::textGroups().value(20), QStringLiteral("MEDIENTEXTE"));
        QCOMPARE(Orvelo_Text::fieldIds().size(), 8);
        QCOMPARE(Orvelo_Text::fieldNameById().value(376), QStringLiteral("SPRACHE"));
    }

    // ---- media ----
    void mediaByName_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QVariant>("expected");
        QTest::newRow("QUELLE") << "QUELLE" << QVariant(QUrl("https://example.org/a.jpg"));
        QTest::newRow("DOKUMENTART") << "DOKUMENTART" << QVariant("B1");
        QTest::newRow("Sequence") << "Sequence" << QVariant(3);
        QTest::newRow("Changed is no element name") << "Changed" << QVariant();
        QTest::newRow("unknown") << "NOPE" << QVariant();
    }
    void mediaByName()
    {
        QFETCH(QString, name);
        QFETCH(QVariant, expected);
        Orvelo_Medien m;
        m.setQuelle(QUrl("https://example.org/a.jpg"));
        m.setDokumentArt(QStringLiteral("B1"));
        m.setSequence(3);
        // The change time is given a value so that the empty result for the name "Changed" comes
        // from the name not being found and not from an unset field.
        m.setValue(Orvelo_Medien::FieldChanged, QDateTime::currentDateTime());
        QCOMPARE(m.value(name), expected);
    }

    void mediaBinding()
    {
        const Orvelo_Medien m;
        QCOMPARE(m.dataDefName(), QStringLiteral("Medien"));
        QCOMPARE(m.fieldIdsByName(), Orvelo_Medien::fieldIds());
        QCOMPARE(m.fieldIdsByName().size(), 20);
        QCOMPARE(m.fieldNames().size(), 20);
        // Building a media item from an item bound to another definition must not take over that
        // binding, or its fields would be looked up under "Flags".
        const Orvelo_Medien fromOther(OrveloItem(QStringLiteral("Flags")));
        QCOMPARE(fromOther.dataDefName(), QStringLiteral("Medien"));
    }

    void mediaSourceChangeStampsTime()
    {
        Orvelo_Medien m;
        m.setQuelle(QUrl("https://example.org/a.jpg"));
        QVERIFY(!m.value(Orvelo_Medien::FieldChanged).isValid());
        // Going back one second leaves room for a stamp that was stored without its milliseconds.
        const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
        // Writing the same address returns false because the value doesn't change, yet the time is
        // stamped all the same. The result therefore can't be used to tell whether FieldChanged
        // was touched. The plain setter above sets no stamp.
        QVERIFY(!m.changeValue(Orvelo_Medien::FieldQuelle, QUrl("https://example.org/a.jpg")));
        const QDateTime stamped = m.value(Orvelo_Medien::FieldChanged).toDateTime();
        QVERIFY(stamped.isValid());
        QVERIFY(stamped >= before);
        QVERIFY(m.changeValue(Orvelo_Medien::FieldQuelle, QUrl("https://example.org/b.jpg")));
        QCOMPARE(m.quelle(), QUrl("https://example.org/b.jpg"));
        // Other fields are not stamped.
        Orvelo_Medien other;
        other.changeValue(Orvelo_Medien::FieldDokumentArt, QStringLiteral("B2"));
        QVERIFY(!other.value(Orvelo_Medien::FieldChanged).isValid());
    }

    // Two setters treat a shared record differently. setSequenceShared() writes into it, so the
    // copy goes from 1 to 5 as well; setSequence() parts from it first, so 6 appears in m while
    // the copy stays at 5.
    void mediaSequence()
    {
        Orvelo_Medien m;
        m.setSequence(1);
        const Orvelo_Medien copy = m;
        m.setSequenceShared(5);
        QCOMPARE(copy.sequence(), 5);
        m.setSequence(6);
        QCOMPARE(m.sequence(), 6);
        QCOMPARE(copy.sequence(), 5);
    }

    void mediaLeavingOutFields()
    {
        Orvelo_Medien source;
        const QUuid article = QUuid::createUuid();
        source.setValue(Orvelo_Medien::FieldArticleId, article.toRfc4122());
        source.setDokumentArt(QStringLiteral("B1"));
        source.setQuelle(QUrl("https://example.org/a.jpg"));
        source.setValue(Orvelo_Medien::FieldFileName, QStringLiteral("a.jpg"));
        source.setValue(Orvelo_Medien::FieldGs1Sequence, 4);

        // The second argument lists the fields to leave out. The checks look into values() because
        // a getter could return an empty value for a field that is still present, and the source
        // must keep its own file name.
        const Orvelo_Medien copy(source, {Orvelo_Medien::FieldQuelle, Orvelo_Medien::FieldFileName});
        QVERIFY(!copy.values().contains(Orvelo_Medien::FieldQuelle));
        QVERIFY(!copy.values().contains(Orvelo_Medien::FieldFileName));
        QCOMPARE(copy.dokumentArt(), QStringLiteral("B1"));
        QCOMPARE(copy.articleId(), article);
        QCOMPARE(copy.gs1Sequence(), 4);
        QCOMPARE(source.fileName(), QStringLiteral("a.jpg"));
    }

    // ---- flag entry ----
    void flagByName_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QVariant>("expected");
        QTest::newRow("Description") << "Description" << QVariant("desc");
        QTest::newRow("Flag") << "Flag" << QVariant("F1");
        // Names are matched as they stand in the field table, so a name that isn't in it gives an
        // invalid QVariant even though the entry has a description.
        QTest::newRow("not a title") << "Beschreibung" << QVariant();
    }
    void flagByName()
    {
        QFETCH(QString, name);
        QFETCH(QVariant, expected);
        OV_FlagEntry f;
        f.setDescription(QStringLiteral("desc"));
        QVERIFY(f.setValue(QStringLiteral("Flag"), QStringLiteral("F1")));
        QCOMPARE(f.value(name), expected);
        QCOMPARE(f.flag(), QStringLiteral("F1"));
    }

    void flagBinding()
    {
        OrveloItem other(QStringLiteral("Medien"));
        // Number 359 is written under "Medien" here, while the flag entry's own table uses it for
        // "Active". What a number refers to thus depends on the definition the item is bound to.
        other.setValue(359, QStringLiteral("B1"));
        const OV_FlagEntry f(other);
        QCOMPARE(f.dataDefName(), QStringLiteral("Flags"));
        // Binding the new entry to "Flags" must work on its own copy, so the item it was built
        // from has to stay with "Medien".
        QCOMPARE(other.dataDefName(), QStringLiteral("Medien"));
        QCOMPARE(OV_FlagEntry::fieldTitles().size(), 4);
        QCOMPARE(OV_FlagEntry::fieldIds().value(QStringLiteral("Active")), 359);
        OV_FlagEntry g;
        const QUuid id = QUuid::createUuid();
        g.setId(id);
        // toUuid() also converts from bytes and text, so this check holds whichever form the id is
        // stored in.
        QCOMPARE(g.value(QStringLiteral("Id")).toUuid(), id);
    }
};

IV_TEST_CLASS(TestConcreteTexts)
#include "tst_concrete_texts.moc"
