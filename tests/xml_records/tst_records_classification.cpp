/*
 * Runs the record classes around classification through their common OrveloItem interface: fields
 * by id and by name, child lists, and copying. Most tests are tables whose rows name a record
 * kind, which makeRecord turns into an empty object, so one test body serves several classes. The
 * classes differ in two ways that the tables carry as flags: whether the first or the last write
 * counts, and what an unknown field reads as. Child records hang below their parents as
 * classification, feature and value, and the last test checks that copies of such a tree stay
 * separate.
 */
#include "TestMain.h"

#include "xml/Orvelo_Eigenschaften.h"
#include "xml/Orvelo_Klassifikation.h"
#include "xml/Orvelo_Komponenten.h"
#include "xml/Orvelo_Merkmal.h"
#include "xml/Orvelo_Merkmalswert.h"
#include "xml/Orvelo_Referenz.h"
#include "xml/Orvelo_Schluesselwoerter.h"

#include <QTest>

#include <memory>

namespace {

// The caller owns the record. It is destroyed through a pointer to the base class, so OrveloItem
// needs a virtual destructor.
std::unique_ptr<OrveloItem> makeRecord(const QString &kind)
{
    if (kind == QLatin1String("KLASSIFIKATION"))
        return std::make_unique<Orvelo_Klassifikation>();
    if (kind == QLatin1String("MERKMALE"))
        return std::make_unique<Orvelo_Merkmal>();
    if (kind == QLatin1String("MERKMALSWERTE"))
        return std::make_unique<Orvelo_Merkmalswert>();
    if (kind == QLatin1String("SCHLUESSELWORTE"))
        return std::make_unique<Orvelo_Schluesselwoerter>();
    if (kind == QLatin1String("REFERENZ"))
        return std::make_unique<Orvelo_Referenz>();
    if (kind == QLatin1String("KOMPONENTEN"))
        return std::make_unique<Orvelo_Komponenten>();
    // Any kind not matched above ends here, including a misspelt one. A new class needs its own
    // branch, or its rows would run against Orvelo_Eigenschaften.
    return std::make_unique<Orvelo_Eigenschaften>();
}

// The id is fixed by this call: Orvelo_Merkmal keeps the first write, so a test cannot rename the
// feature later.
Orvelo_Merkmal feature(const QString &id)
{
    Orvelo_Merkmal m;
    m.setValue(Orvelo_Merkmal::Id, id);
    return m;
}

} // namespace

class TestRecordsClassification : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Each row ties a name to its id, and both have to reach the same field. Only the rows of
    // KLASSIFIKATION let a later write win. ANZAHL of the components is left out because it holds
    // a number; componentCount covers it.
    void fields_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("id");
        QTest::addColumn<bool>("firstWins");
        QTest::newRow("class system") << "KLASSIFIKATION" << "SYSTEM" << 2 << false;
        QTest::newRow("class group") << "KLASSIFIKATION" << "GRUPPE" << 3 << false;
        QTest::newRow("class group id") << "KLASSIFIKATION" << "GRUPPENID" << 4 << false;
        QTest::newRow("feature id") << "MERKMALE" << "ID" << 0 << true;
        QTest::newRow("feature description") << "MERKMALE" << "BESCHREIBUNG" << 1 << true;
        QTest::newRow("feature unit") << "MERKMALE" << "EINHEIT" << 2 << true;
        QTest::newRow("feature order") << "MERKMALE" << "REIHENFOLGE" << 3 << true;
        QTest::newRow("value language") << "MERKMALSWERTE" << "SPRACHE" << 0 << true;
        QTest::newRow("value order") << "MERKMALSWERTE" << "REIHENFOLGE" << 1 << true;
        QTest::newRow("value") << "MERKMALSWERTE" << "WERT" << 2 << true;
        QTest::newRow("keyword language") << "SCHLUESSELWORTE" << "SPRACHE" << 0 << true;
        QTest::newRow("keyword") << "SCHLUESSELWORTE" << "SCHLUESSELWORT" << 1 << true;
        QTest::newRow("reference code") << "REFERENZ" << "CODE" << 0 << true;
        QTest::newRow("reference number") << "REFERENZ" << "NUMMER" << 1 << true;
        QTest::newRow("component gtin") << "KOMPONENTEN" << "EAN" << 0 << true;
        QTest::newRow("property name") << "EIGENSCHAFTEN" << "MERKMAL" << 0 << true;
        QTest::newRow("property value") << "EIGENSCHAFTEN" << "MERKMALSWERT" << 1 << true;
    }
    // Each text: absent reads invalid, written reads its text, a number is
    // stored as text, an empty text stays apart from an absent one, and the
    // write policy of the class decides a second write.
    void fields()
    {
        QFETCH(QString, kind);
        QFETCH(QString, name);
        QFETCH(int, id);
        QFETCH(bool, firstWins);
        const auto record = makeRecord(kind);
        QVERIFY(!record->value(id).isValid());
        QVERIFY(!record->value(name).isValid());
        QVERIFY(record->setValue(name, QStringLiteral("2BP")));
        // One write goes by name and the next by id, so the result also proves that both reach the
        // same field. A first-wins class still reads "2BP", the classification reads "WSP". The
        // second write returns true even where it changes nothing, so the result of setValue does
        // not tell whether the value was taken.
        QVERIFY(record->setValue(id, QStringLiteral("WSP")));
        QCOMPARE(record->value(id), QVariant(firstWins ? QStringLiteral("2BP") : QStringLiteral("WSP")));
        // A new record of the same kind has to stay empty after the writes above; otherwise
        // records would be writing into data shared by all new ones.
        QVERIFY(!makeRecord(kind)->value(id).isValid());

        const auto numbered = makeRecord(kind);
        QVERIFY(numbered->setValue(id, 5));
        QCOMPARE(numbered->value(name), QVariant(QStringLiteral("5")));

        const auto empty = makeRecord(kind);
        // An invalid QVariant is not ignored: it is stored as an empty text, and the field reads
        // as valid from then on.
        QVERIFY(empty->setValue(id, QVariant()));
        QCOMPARE(empty->value(id), QVariant(QString("")));
        QVERIFY(empty->setValue(id, QStringLiteral("x")));
        // The empty text counts as the first write. A first-wins class therefore refuses "x" and
        // stays empty, while the classification takes it, so being empty equals firstWins in both
        // cases.
        QCOMPARE(empty->value(id).toString().isEmpty(), firstWins);
    }

    void unknown_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QList<int>>("ids");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<bool>("readsInvalid");
        // Id 5 is MERKMALE in the id table of the classification, yet it is refused like an
        // unknown id, because the features are a child list and not a value. "system" fails
        // because names are case-sensitive.
        QTest::newRow("classification") << "KLASSIFIKATION" << QList<int>{0, 1, 5, 6, 7, -1}
                                        << QStringList{"MERKMALE", "system", "LOCALE"} << true;
        // MERKMALSWERTE is a child list as well and cannot be written as a value. "id" differs
        // from the valid "ID" only in case.
        QTest::newRow("feature") << "MERKMALE" << QList<int>{4, 5, -1}
                                 << QStringList{"MERKMALSWERTE", "typ", "id"} << false;
        QTest::newRow("feature value") << "MERKMALSWERTE" << QList<int>{3}
                                       << QStringList{"LOCALE", "wert"} << false;
        QTest::newRow("keyword") << "SCHLUESSELWORTE" << QList<int>{2} << QStringList{"LOCALE"} << false;
        QTest::newRow("reference") << "REFERENZ" << QList<int>{2} << QStringList{"LOCALE", "code"} << false;
        QTest::newRow("component") << "KOMPONENTEN" << QList<int>{2} << QStringList{"anzahl"} << false;
        QTest::newRow("property") << "EIGENSCHAFTEN" << QList<int>{2} << QStringList{"Merkmal"} << false;
    }
    // Ids and names the class does not hold refuse writes and read as false
    // (an invalid QVariant on the classification).
    void unknown()
    {
        QFETCH(QString, kind);
        QFETCH(QList<int>, ids);
        QFETCH(QStringList, names);
        QFETCH(bool, readsInvalid);
        const auto record = makeRecord(kind);
        // QVariant(false) is itself a valid value. For the classes that return it, isValid() is
        // true for an unknown field and false for a known one that was not written, so callers
        // cannot use it to ask whether a field exists.
        const QVariant unknownValue = readsInvalid ? QVariant() : QVariant(false);
        for (int id : ids) {
            QVERIFY2(!record->setValue(id, QStringLiteral("x")), qPrintable(QString::number(id)));
            QCOMPARE(record->value(id), unknownValue);
        }
        for (const QString &name : names) {
            QVERIFY2(!record->setValue(name, QStringLiteral("x")), qPrintable(name));
            QCOMPARE(record->value(name), unknownValue);
        }
    }

    // The names include the child lists MERKMALE and MERKMALSWERTE, although setValue refuses
    // both. Code that loops over fieldNames() has to expect fields it can reach only through
    // children().
    void fieldNames_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QStringList>("names");
        QTest::newRow("classification") << "KLASSIFIKATION" << QStringList{"SYSTEM", "GRUPPE", "GRUPPENID", "MERKMALE"};
        QTest::newRow("feature") << "MERKMALE" << QStringList{"ID", "BESCHREIBUNG", "EINHEIT", "REIHENFOLGE", "MERKMALSWERTE"};
        QTest::newRow("feature value") << "MERKMALSWERTE" << QStringList{"SPRACHE", "REIHENFOLGE", "WERT"};
        QTest::newRow("keyword") << "SCHLUESSELWORTE" << QStringList{"SPRACHE", "SCHLUESSELWORT"};
        QTest::newRow("reference") << "REFERENZ" << QStringList{"CODE", "NUMMER"};
        QTest::newRow("component") << "KOMPONENTEN" << QStringList{"EAN", "ANZAHL"};
        QTest::newRow("property") << "EIGENSCHAFTEN" << QStringList{"MERKMAL", "MERKMALSWERT"};
    }
    void fieldNames()
    {
        QFETCH(QString, kind);
        QFETCH(QStringList, names);
        QStringList actual = makeRecord(kind)->fieldNames();
        // Both lists are sorted, so the test fixes which names exist but not their order.
        actual.sort();
        names.sort();
        QCOMPARE(actual, names);
    }

    // The tables are static and need no record. The checks include ids that fields() cannot cover:
    // the child list at 5 in the classification and the numeric ANZAHL at 1 in the components.
    void idTables()
    {
        QCOMPARE(Orvelo_Komponenten::idTable().value(0), QStringLiteral("EAN"));
        QCOMPARE(Orvelo_Komponenten::idTable().value(1), QStringLiteral("ANZAHL"));
        QCOMPARE(Orvelo_Klassifikation::idTable().value(5), QStringLiteral("MERKMALE"));
        QCOMPARE(Orvelo_Merkmal::idTable().value(3), QStringLiteral("REIHENFOLGE"));
        QCOMPARE(Orvelo_Merkmalswert::idTable().value(1), QStringLiteral("REIHENFOLGE"));
        QCOMPARE(Orvelo_Referenz::idTable().value(1), QStringLiteral("NUMMER"));
    }

    void componentCount_data()
    {
        QTest::addColumn<QVariant>("written");
        QTest::addColumn<int>("expected");
        QTest::newRow("text") << QVariant(QStringLiteral("3")) << 3;
        QTest::newRow("int") << QVariant(12) << 12;
        // A text that is not a whole number becomes 0; "2.5" is neither cut to 2 nor rounded to 3.
        QTest::newRow("not whole") << QVariant(QStringLiteral("2.5")) << 0;
        QTest::newRow("no number") << QVariant(QStringLiteral("drei")) << 0;
    }
    void componentCount()
    {
        QFETCH(QVariant, written);
        QFETCH(int, expected);
        Orvelo_Komponenten component;
        QVERIFY(!component.value(QStringLiteral("ANZAHL")).isValid());
        // anzahl() gives 0 for an absent count, just as for a written 0. Only value() tells them
        // apart, being invalid while nothing was written.
        QCOMPARE(component.anzahl(), 0);
        QVERIFY(component.setValue(QStringLiteral("ANZAHL"), written));
        // The first write holds here too, even if it could not be converted: "drei" is accepted,
        // stored as 0, and 99 no longer replaces it.
        QVERIFY(component.setValue(1, 99));
        const QVariant read = component.value(1);
        // The stored type is int whichever type was written. toInt() alone would not show this,
        // since it also converts a text such as "3".
        QCOMPARE(read.metaType().id(), QMetaType::Int);
        QCOMPARE(read.toInt(), expected);
        QCOMPARE(component.anzahl(), expected);
        QCOMPARE(Orvelo_Komponenten().anzahl(), 0);
    }

    void childrenOfEmptyRecords()
    {
        Orvelo_Klassifikation classification;
        QVERIFY(classification.children(QStringLiteral("MERKMALE")).isEmpty());
        // Asking for children under the name of a value field gives an empty list and not an
        // error.
        QVERIFY(classification.children(QStringLiteral("SYSTEM")).isEmpty());
        Orvelo_Merkmal m;
        QVERIFY(m.children(QStringLiteral("MERKMALSWERTE")).isEmpty());
        QVERIFY(m.children(QStringLiteral("ID")).isEmpty());
    }

    void childrenInListOrder()
    {
        Orvelo_Klassifikation classification;
        classification.appendChild(feature(QStringLiteral("A")));
        classification.appendChild(feature(QStringLiteral("B")));
        const QList<OrveloItem *> features = classification.children(QStringLiteral("MERKMALE"));
        QCOMPARE(features.size(), 2);
        QCOMPARE(features.at(0)->value(QStringLiteral("ID")), QVariant(QStringLiteral("A")));
        QCOMPARE(features.at(1)->value(QStringLiteral("ID")), QVariant(QStringLiteral("B")));
        // The classification answers only for its own list. Values are asked for at the feature
        // that holds them, one level further down.
        QVERIFY(classification.children(QStringLiteral("MERKMALSWERTE")).isEmpty());
        // A new classification has no features, so those appended above belong to that one object.
        QVERIFY(Orvelo_Klassifikation().children(QStringLiteral("MERKMALE")).isEmpty());
    }

    // Writes through the pointers of one copy reach no other copy, at any
    // level of the classification -> feature -> value tree.
    void copiesAreIndependent()
    {
        Orvelo_Merkmalswert value;
        value.setValue(Orvelo_Merkmalswert::Wert, QStringLiteral("rot"));
        Orvelo_Merkmal m = feature(QStringLiteral("F1"));
        // The tree is built from the leaf upwards: the value goes into the feature before the
        // feature goes into the classification. What was appended is separate from m afterwards,
        // which the checks on m below confirm.
        m.appendChild(value);
        Orvelo_Klassifikation first;
        first.setValue(Orvelo_Klassifikation::System, QStringLiteral("ETIM"));
        first.appendChild(m);

        Orvelo_Klassifikation copy(first);
        // value(0) returns a null pointer for an empty list, where at(0) would assert, so the
        // following check can report a missing child.
        OrveloItem *copyFeature = copy.children(QStringLiteral("MERKMALE")).value(0);
        QVERIFY(copyFeature);
        // EINHEIT and SPRACHE were not set before copying. If they turned up in the first tree,
        // this write or the one to the value below would have crossed over.
        QVERIFY(copyFeature->setValue(QStringLiteral("EINHEIT"), QStringLiteral("mm")));
        OrveloItem *copyValue = copyFeature->children(QStringLiteral("MERKMALSWERTE")).value(0);
        QVERIFY(copyValue);
        QVERIFY(copyValue->setValue(QStringLiteral("SPRACHE"), QStringLiteral("de")));

        OrveloItem *firstFeature = first.children(QStringLiteral("MERKMALE")).value(0);
        QVERIFY(firstFeature);
        QVERIFY(!firstFeature->value(QStringLiteral("EINHEIT")).isValid());
        OrveloItem *firstValue = firstFeature->children(QStringLiteral("MERKMALSWERTE")).value(0);
        QVERIFY(!firstValue->value(QStringLiteral("SPRACHE")).isValid());
        QCOMPARE(firstValue->value(QStringLiteral("WERT")), QVariant(QStringLiteral("rot")));

        // Now the other direction: a write into the first tree must reach neither the copy nor m,
        // the feature it was built from.
        QVERIFY(firstFeature->setValue(QStringLiteral("BESCHREIBUNG"), QStringLiteral("Farbe")));
        QVERIFY(!copy.children(QStringLiteral("MERKMALE")).value(0)->value(QStringLiteral("BESCHREIBUNG")).isValid());
        QVERIFY(!m.value(QStringLiteral("BESCHREIBUNG")).isValid());
        QVERIFY(!m.value(QStringLiteral("EINHEIT")).isValid());
        QCOMPARE(copy.value(QStringLiteral("SYSTEM")), QVariant(QStringLiteral("ETIM")));

        Orvelo_Klassifikation assigned;
        // Assignment stands on its own line because initialising assigned with first would call
        // the copy constructor, which is already covered above.
        assigned = first;
        // The classification takes the last write, so ECLASS replaces ETIM in assigned, while id
        // 2, SYSTEM, in first keeps the old text.
        QVERIFY(assigned.setValue(QStringLiteral("SYSTEM"), QStringLiteral("ECLASS")));
        QCOMPARE(first.value(2), QVariant(QStringLiteral("ETIM")));
        QCOMPARE(assigned.childCount(), 1);
    }
};

// Q_OBJECT in a source file needs the moc output included behind the class.
IV_TEST_CLASS(TestRecordsClassification)
#include "tst_records_classification.moc"
