/*
 * Checks the small records that hang below the header and the rules by which they take values.
 * Most tests are table-driven: makeHeaderRecord turns a kind into a record, which is then used
 * through OrveloItem by element name or by id. Whether a second write replaces the first depends
 * on the class, and an unset field reads differently from an unknown one. The later tests use the
 * concrete classes for typed setters, copies, nested records and the second spelling of some
 * attribute group flags. Records are built afresh in each test or row, as a value left over would
 * change the outcome of the first-wins cases.
 */
#include "TestMain.h"

#include "xml/Orvelo_ABO.h"
#include "xml/Orvelo_Abgabedaten.h"
#include "xml/Orvelo_Attributsgruppen.h"
#include "core/items/Orvelo_Bereich.h"
#include "xml/Orvelo_Tax.h"
#include "xml/Orvelo_VerpackunsMaterial.h"
#include "xml/Orvelo_Zielsysteme.h"

#include <QSet>
#include <QTest>

#include <memory>

namespace {

// BEREICH has no branch and is reached through the last return, as is any misspelled kind. Such a
// typo shows up as failing names or values of the area record, not as an error about the kind.
std::unique_ptr<OrveloItem> makeHeaderRecord(const QString &kind)
{
    if (kind == QLatin1String("ABO"))
        return std::make_unique<Orvelo_ABO>();
    if (kind == QLatin1String("ZIELSYSTEME"))
        return std::make_unique<Orvelo_Zielsysteme>();
    if (kind == QLatin1String("ATTRIBUTSGRUPPEN"))
        return std::make_unique<Orvelo_Attributsgruppen>();
    if (kind == QLatin1String("VERPACKUNGSMATERIAL"))
        return std::make_unique<Orvelo_VerpackunsMaterial>();
    if (kind == QLatin1String("ZUSATZSTEUER"))
        return std::make_unique<Orvelo_Tax>();
    if (kind == QLatin1String("ABGABEDATEN"))
        return std::make_unique<Orvelo_Abgabedaten>();
    return std::make_unique<Orvelo_Bereich>();
}

} // namespace

class TestRecordsHeader : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void fieldNames_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QStringList>("names");
        QTest::newRow("abo") << "ABO" << QStringList{"F_PRICAT", "F_MAIL", "F_SINFOS", "F_CEPFM", "F_ORVELOXML"};
        // DOWNLOAD and ABO are listed as fields although setValue refuses them: they are nested
        // records, reached through children() or their own getters.
        QTest::newRow("targets") << "ZIELSYSTEME" << QStringList{"SHOP", "ORDERCHECK", "MEDIA", "DOWNLOAD", "ABO"};
        QTest::newRow("groups") << "ATTRIBUTSGRUPPEN"
                                << QStringList{"AG_BASIS", "AG_PREISE", "AG_LOGISTIK", "AG_REFERENZEN", "AG_MEDIEN",
                                               "AG_KLASSIFIKATION", "AG_STAFFELGRUPPEN", "AG_KALKULATIONSGRUPPEN",
                                               "AG_MARKETINGARTIKEL", "AG_GRUPPENSYSTEM", "AG_ARTIKELGRUPPENZUO",
                                               "AG_MARTIKELGRUPPENZUO"};
        QTest::newRow("area") << "BEREICH" << QStringList{"LAND"};
        QTest::newRow("tax") << "ZUSATZSTEUER" << QStringList{"STEUERART", "STEUERPFLICHTIG"};
        QTest::newRow("levy") << "ABGABEDATEN" << QStringList{"ABGABEART", "ABGABEBETRAG"};
        QTest::newRow("packaging") << "VERPACKUNGSMATERIAL" << QStringList{"MATERIAL", "GEWICHT", "GEWICHTEINHEIT"};
    }
    void fieldNames()
    {
        QFETCH(QString, kind);
        QFETCH(QStringList, names);
        const auto record = makeHeaderRecord(kind);
        const QStringList got = record->fieldNames();
        // The sizes are compared as well because the sets below ignore order and also swallow
        // duplicates; a name listed twice would otherwise pass unnoticed.
        QCOMPARE(got.size(), names.size());
        QCOMPARE(QSet<QString>(got.cbegin(), got.cend()), QSet<QString>(names.cbegin(), names.cend()));
    }

    // Writing a flag twice: first or last value wins; unknown ids refuse.
    void writePolicy_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QVariant>("first");
        QTest::addColumn<QVariant>("second");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<QVariant>("result");
        QTest::newRow("abo last wins") << "ABO" << "F_MAIL" << QVariant(true) << QVariant(false) << true << QVariant(false);
        QTest::newRow("targets first wins") << "ZIELSYSTEME" << "SHOP" << QVariant(true) << QVariant(false) << true << QVariant(true);
        QTest::newRow("groups first wins") << "ATTRIBUTSGRUPPEN" << "AG_BASIS" << QVariant(true) << QVariant(false) << true
                                           << QVariant(true);
        // A stored false counts as set. The first-wins rule asks whether a value is present, not
        // whether it is true, so the later true has no effect.
        QTest::newRow("false then true stays false") << "ZIELSYSTEME" << "MEDIA" << QVariant(false) << QVariant(true) << true
                                                     << QVariant(false);
        QTest::newRow("area last wins") << "BEREICH" << "LAND" << QVariant("DE") << QVariant("FR") << true << QVariant("FR");
        // The number is turned into text on the way in: 5 comes back as the string "5", and the
        // type check in writePolicy would reject an int here.
        QTest::newRow("area number as text") << "BEREICH" << "LAND" << QVariant(5) << QVariant(5) << true << QVariant("5");
        QTest::newRow("tax type first wins") << "ZUSATZSTEUER" << "STEUERART" << QVariant("SACEM") << QVariant("RCP") << true
                                             << QVariant("SACEM");
        // The tax type is not compared with a list of known codes. "NOCODE" is accepted and, being
        // the first value, also keeps "RCP" out.
        QTest::newRow("tax type unchecked") << "ZUSATZSTEUER" << "STEUERART" << QVariant("NOCODE") << QVariant("RCP") << true
                                            << QVariant("NOCODE");
        QTest::newRow("tax flag first wins") << "ZUSATZSTEUER" << "STEUERPFLICHTIG" << QVariant(true) << QVariant(false)
                                             << true << QVariant(true);
        // The text "0" becomes false when it is stored, and that false then holds against the
        // later true.
        QTest::newRow("tax flag from text") << "ZUSATZSTEUER" << "STEUERPFLICHTIG" << QVariant("0") << QVariant(true)
                                            << true << QVariant(false);
        QTest::newRow("levy type last wins") << "ABGABEDATEN" << "ABGABEART" << QVariant("A") << QVariant("B") << true << QVariant("B");
        QTest::newRow("levy amount point") << "ABGABEDATEN" << "ABGABEBETRAG" << QVariant(1) << QVariant("12.5") << true
                                           << QVariant(12.5);
        // Only a point works as the decimal sign. "12,5" cannot be read as a number, yet the write
        // is accepted and puts 0.0 in place of the earlier 1, so a bad amount does not leave the
        // old one standing.
        QTest::newRow("levy amount comma is 0") << "ABGABEDATEN" << "ABGABEBETRAG" << QVariant(1) << QVariant("12,5") << true
                                                << QVariant(0.0);
        QTest::newRow("levy amount no number") << "ABGABEDATEN" << "ABGABEBETRAG" << QVariant(1) << QVariant("abc") << true
                                               << QVariant(0.0);
        QTest::newRow("material last wins") << "VERPACKUNGSMATERIAL" << "MATERIAL" << QVariant("10DE") << QVariant("20AT")
                                            << true << QVariant("20AT");
        // The weight is kept as an int, so the text "12" comes back as the number 12. A text that
        // is no number gives 0 and replaces the earlier 3, as the next row shows.
        QTest::newRow("weight integer") << "VERPACKUNGSMATERIAL" << "GEWICHT" << QVariant(3) << QVariant("12") << true
                                        << QVariant(12);
        QTest::newRow("weight no number is 0") << "VERPACKUNGSMATERIAL" << "GEWICHT" << QVariant(3) << QVariant("x") << true
                                               << QVariant(0);
        // Flags follow QVariant's rule for texts: empty, "0" and "false" give false, and other
        // texts give true, "ja" included. These rows use the ABO record, where the last value
        // wins, so the second text decides the result.
        QTest::newRow("text false") << "ABO" << "F_CEPFM" << QVariant("true") << QVariant("false") << true << QVariant(false);
        QTest::newRow("text 0") << "ABO" << "F_CEPFM" << QVariant("1") << QVariant("0") << true << QVariant(false);
        QTest::newRow("empty text") << "ABO" << "F_CEPFM" << QVariant("x") << QVariant("") << true << QVariant(false);
        QTest::newRow("other text is true") << "ABO" << "F_SINFOS" << QVariant(false) << QVariant("ja") << true << QVariant(true);
        // For a refused name both writes return false, and reading gives a valid bool false. The
        // result column therefore holds QVariant(false) and not an empty QVariant.
        QTest::newRow("nested DOWNLOAD refused") << "ZIELSYSTEME" << "DOWNLOAD" << QVariant(true) << QVariant(true) << false
                                                 << QVariant(false);
        QTest::newRow("nested ABO refused") << "ZIELSYSTEME" << "ABO" << QVariant(true) << QVariant(true) << false << QVariant(false);
        QTest::newRow("name of another class") << "ABO" << "SHOP" << QVariant(true) << QVariant(true) << false << QVariant(false);
        QTest::newRow("case differs") << "ABO" << "f_mail" << QVariant(true) << QVariant(true) << false << QVariant(false);
        // AG_PREIS is understood by fieldIdForTargetSystemName but not by setValue, which accepts
        // the element name AG_PREISE. The two sets of names must not be mixed when a record is
        // filled.
        QTest::newRow("tag map spelling is no element") << "ATTRIBUTSGRUPPEN" << "AG_PREIS" << QVariant(true) << QVariant(true)
                                                        << false << QVariant(false);
    }
    void writePolicy()
    {
        QFETCH(QString, kind);
        QFETCH(QString, name);
        QFETCH(QVariant, first);
        QFETCH(QVariant, second);
        QFETCH(bool, accepted);
        QFETCH(QVariant, result);
        const auto record = makeHeaderRecord(kind);
        QCOMPARE(record->setValue(name, first), accepted);
        QCOMPARE(record->setValue(name, second), accepted);
        const QVariant got = record->value(name);
        // Types are compared first because QVariant treats equal numbers of different types as
        // equal: an int 0 would pass for the expected 0.0, or for false.
        QCOMPARE(got.metaType(), result.metaType());
        QCOMPARE(got, result);
    }

    void unsetAndUnknownIds_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("id");
        QTest::addColumn<bool>("valid"); // false: not set (invalid); true: bool false for an unknown id
        QTest::newRow("abo flag unset") << "ABO" << 0 << false;
        QTest::newRow("abo last flag unset") << "ABO" << 4 << false;
        // Ids count from 0, so the five ABO flags have 0 to 4, and 5 is the first id without a
        // field. The other end id rows follow the same pattern.
        QTest::newRow("abo end id") << "ABO" << 5 << true;
        QTest::newRow("targets flag unset") << "ZIELSYSTEME" << 2 << false;
        // Nested records own an id, but value() and setValue() treat it like an unknown one: 3 and
        // 4 read as false here, while the unset flag with id 2 reads as invalid.
        QTest::newRow("targets DOWNLOAD id") << "ZIELSYSTEME" << 3 << true;
        QTest::newRow("targets ABO id") << "ZIELSYSTEME" << 4 << true;
        QTest::newRow("groups last flag unset") << "ATTRIBUTSGRUPPEN" << 11 << false;
        QTest::newRow("groups end id") << "ATTRIBUTSGRUPPEN" << 12 << true;
        QTest::newRow("groups negative id") << "ATTRIBUTSGRUPPEN" << -1 << true;
        QTest::newRow("area unset") << "BEREICH" << 0 << false;
        QTest::newRow("area end id") << "BEREICH" << 1 << true;
        QTest::newRow("tax flag unset") << "ZUSATZSTEUER" << 1 << false;
        QTest::newRow("tax end id") << "ZUSATZSTEUER" << 2 << true;
        QTest::newRow("levy amount unset") << "ABGABEDATEN" << 1 << false;
        QTest::newRow("levy end id") << "ABGABEDATEN" << 2 << true;
        QTest::newRow("weight unset") << "VERPACKUNGSMATERIAL" << 1 << false;
        QTest::newRow("packaging end id") << "VERPACKUNGSMATERIAL" << 3 << true;
    }
    void unsetAndUnknownIds()
    {
        QFETCH(QString, kind);
        QFETCH(int, id);
        QFETCH(bool, valid);
        const auto record = makeHeaderRecord(kind);
        const QVariant got = record->value(id);
        QCOMPARE(got.isValid(), valid);
        if (valid) {
            QCOMPARE(got.metaType(), QMetaType::fromType<bool>());
            QVERIFY(!got.toBool());
            // Reading false could be mistaken for a stored flag, so the refused write is what
            // proves that no field stands behind this id.
            QVERIFY(!record->setValue(id, true));
        }
    }

    void typedSettersReplace()
    {
        Orvelo_Zielsysteme targets;
        QVERIFY(targets.setValue(QStringLiteral("SHOP"), true));
        // setValue would keep the first true here, but the typed setter replaces it. Code that has
        // to change a value already set in a first-wins record needs the typed setter.
        targets.setShop(false);
        QCOMPARE(targets.value(Orvelo_Zielsysteme::Shop), QVariant(false));
        QVERIFY(!targets.shop());
        // Never set, and still false: the typed getter does not tell an unset flag from a false
        // one. value() does, as it returns an invalid QVariant for the unset flag.
        QVERIFY(!targets.orderCheck());

        Orvelo_Attributsgruppen groups;
        QVERIFY(groups.setValue(QStringLiteral("AG_MEDIEN"), false));
        groups.setAgMedien(true);
        QVERIFY(groups.agMedien());
        groups.setAgMartikelgruppenzuo(true);
        QCOMPARE(groups.value(QStringLiteral("AG_MARTIKELGRUPPENZUO")), QVariant(true));
    }

    void copiesDoNotSeeWrites()
    {
        Orvelo_ABO a;
        // Built before a is written, so the check below would fail if default-built records went
        // on sharing their data after a write.
        Orvelo_ABO b;
        QVERIFY(a.setValue(Orvelo_ABO::FPricat, true));
        QVERIFY(!b.value(Orvelo_ABO::FPricat).isValid());
        Orvelo_ABO c(a);
        c.setFPricat(false);
        QVERIFY(a.fPricat());
        QVERIFY(!c.fPricat());
    }

    void levyCopyKeepsAmount()
    {
        Orvelo_Abgabedaten levy;
        QVERIFY(levy.setValue(Orvelo_Abgabedaten::Abgabebetrag, 3.5));
        const Orvelo_Abgabedaten copy(levy);
        // The last value wins for the amount, so this write really changes levy to 9.0; the copy
        // has to hold its 3.5 on its own.
        QVERIFY(levy.setValue(Orvelo_Abgabedaten::Abgabebetrag, 9.0));
        QCOMPARE(copy.value(Orvelo_Abgabedaten::Abgabebetrag), QVariant(3.5));
    }

    void nestedFormats()
    {
        Orvelo_ABO x;
        x.setFMail(true);
        Orvelo_Zielsysteme targets;
        // setAbo stores the state of x at this moment. Clearing the flag in x afterwards does not
        // reach targets, and the DOWNLOAD record, though it has the same flags, is not touched
        // either.
        targets.setAbo(x);
        x.setFMail(false);
        QVERIFY(targets.abo().fMail());
        QVERIFY(!targets.download().fMail());

        // A change through children() reaches this record only.
        Orvelo_Zielsysteme copy(targets);
        const QList<OrveloItem *> nested = copy.children(QStringLiteral("ABO"));
        QCOMPARE(nested.size(), 1);
        // The nested record is an ABO, where the last value wins, so false can replace the copied
        // true. The write lands in copy alone: its pointers came from copy, and targets still
        // reads true.
        QVERIFY(nested.first()->setValue(QStringLiteral("F_MAIL"), false));
        QVERIFY(!copy.abo().fMail());
        QVERIFY(targets.abo().fMail());
        QVERIFY(x.setValue(QStringLiteral("F_SINFOS"), true));
        QVERIFY(!targets.abo().fSinfos());

        QCOMPARE(copy.children(QStringLiteral("DOWNLOAD")).size(), 1);
        // children() answers for nested records; a plain flag such as SHOP gives an empty list, so
        // callers have to check the size before they use first().
        QVERIFY(copy.children(QStringLiteral("SHOP")).isEmpty());
        QVERIFY(!copy.setValue(Orvelo_Zielsysteme::Download, true));
        QVERIFY(!copy.download().fPricat());
    }

    // The target-system spelling of two flags maps onto the schema's element.
    void targetSystemNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("id");
        // The int casts matter: the column is declared as int, and QTest checks the type of each
        // value streamed into a row, so a bare enum value would not fit.
        QTest::newRow("prices, target system") << "AG_PREIS" << int(Orvelo_Attributsgruppen::Preise);
        QTest::newRow("prices, schema") << "AG_PREISE" << int(Orvelo_Attributsgruppen::Preise);
        // Easily confused with the schema's AG_MARKETINGARTIKEL, which is a field of its own. The
        // spelling with ZUO at the end belongs to Martikelgruppenzuo.
        QTest::newRow("marketing, target system") << "AG_MARKETINGARTIKELZUO" << int(Orvelo_Attributsgruppen::Martikelgruppenzuo);
        QTest::newRow("marketing, schema") << "AG_MARTIKELGRUPPENZUO" << int(Orvelo_Attributsgruppen::Martikelgruppenzuo);
        QTest::newRow("same spelling") << "AG_BASIS" << int(Orvelo_Attributsgruppen::Basis);
        QTest::newRow("unknown") << "AG_NOPE" << int(Orvelo_Attributsgruppen::EndId);
    }
    void targetSystemNames()
    {
        QFETCH(QString, name);
        QFETCH(int, id);
        QCOMPARE(Orvelo_Attributsgruppen::fieldIdForTargetSystemName(name), id);
        // The way back is compared by id, not by name, because two spellings share one id:
        // AG_PREISE gives Preise, whose target name is AG_PREIS, and that gives Preise again.
        // EndId stands for no field, so it is left out.
        if (id != Orvelo_Attributsgruppen::EndId) {
            const QString back = Orvelo_Attributsgruppen::targetSystemName(id);
            QCOMPARE(Orvelo_Attributsgruppen::fieldIdForTargetSystemName(back), id);
        }
    }
    void targetSystemSpelling()
    {
        QCOMPARE(Orvelo_Attributsgruppen::targetSystemName(Orvelo_Attributsgruppen::Preise), QStringLiteral("AG_PREIS"));
        QCOMPARE(Orvelo_Attributsgruppen::targetSystemName(Orvelo_Attributsgruppen::Martikelgruppenzuo),
                 QStringLiteral("AG_MARKETINGARTIKELZUO"));
        // A flag whose spelling is the same on both sides comes back under its schema name.
        QCOMPARE(Orvelo_Attributsgruppen::targetSystemName(Orvelo_Attributsgruppen::Logistik), QStringLiteral("AG_LOGISTIK"));
    }
};

IV_TEST_CLASS(TestRecordsHeader)
#include "tst_records_header.moc"
