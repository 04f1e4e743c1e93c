// The article sub-record models, one table of cases over all nineteen: the
// columns and headers of each record class, values with real-world text,
// inserted and removed rows, and refused edits.

#include "ExchangeArticles.h"
#include "TestMain.h"

#include "articlelist/Orvelo_SubRecordModels.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTest>

#include <functional>
#include <memory>

using ModelFactory = std::function<OV_RecordTableModel *()>;
// Test data columns travel through Qt's meta-type system, which has to know the std::function
// type. The macro belongs at global scope, hence its place before the namespace.
Q_DECLARE_METATYPE(ModelFactory)

namespace {

// Wraps the construction of a model in a function, so one table of cases can serve models of
// different classes. M has to derive from OV_RecordTableModel for the pointer to convert. The
// caller owns the new model; the tests put it into a unique_ptr.
template<typename M>
ModelFactory factory()
{
    return [] { return new M; };
}

// The header texts in column order, so the position of a name in the result is also its column
// number.
QStringList headers(const QAbstractItemModel &model)
{
    QStringList result;
    for (int c = 0; c < model.columnCount(); ++c)
        result.append(model.headerData(c, Qt::Horizontal).toString());
    return result;
}

// The models fill rows only with default records; the test fills its own.
class FilledMediaTexts : public Orvelo_MedientexteModel
{
public:
    void append(const Orvelo_Medientexte &record)
    {
        // The new row is announced before the record is appended, since rowCount() still gives its
        // future position: 0 and 0 for the first record, 1 and 1 for the second. Both calls have
        // to enclose the append, or attached views would not learn of the row.
        beginInsertRows(QModelIndex(), rowCount(), rowCount());
        m_records.append(record);
        endInsertRows();
    }
};

} // namespace

// Eighteen of the models come from the table in addModelRows. The one for additional EANs has its
// own test, because its columns follow the article field table, which is loaded at run time, and
// cannot be written down as a fixed list.
class TestSubRecordModels : public QObject
{
    Q_OBJECT

    void addModelRows()
    {
        // This function is not a slot, so Qt Test does not run it as a test. The two _data slots
        // below call it to share the same cases.
        QTest::addColumn<ModelFactory>("make");
        QTest::addColumn<QStringList>("header");
        // Purchase and sales prices show the same fields, so both cases use this one list.
        const QStringList price {"ArticleId", "PriceType", "Sequence", "LAND", "GUELTIGKEITSBEGINN",
                                 "UMSATZSTEUER", "WAEHRUNG", "PREIS", "PREISBASIS", "MASSEINHEIT"};
        QTest::newRow("classification") << factory<Orvelo_KlassifikationsModel>()
                                        << QStringList {"SYSTEM", "GRUPPE", "GRUPPENID", "MERKMALE"};
        QTest::newRow("keywords") << factory<Orvelo_SchluesselwortModel>()
                                  << QStringList {"SPRACHE", "SCHLUESSELWORT"};
        QTest::newRow("purchase prices") << factory<Orvelo_EKPreisModel>() << price;
        QTest::newRow("sales prices") << factory<Orvelo_PriceModel>() << price;
        QTest::newRow("components") << factory<Orvelo_KomponentenModel>() << QStringList {"EAN", "ANZAHL"};
        // SPRACHE comes last because its field id, 376, is the highest of the class;
        // columnsReachFieldIds lists the ids.
        QTest::newRow("article texts") << factory<Orvelo_ArtikeltexteModel>()
                                       << QStringList {"ArticleId", "LanguageId", "TextGroupId", "TextTypeId",
                                                       "Text", "Locked", "TextCreationState", "SPRACHE"};
        QTest::newRow("media texts") << factory<Orvelo_MedientexteModel>()
                                     << QStringList {"SPRACHE", "UEBERSCHRIFT", "GATTUNG", "LANGTEXT",
                                                     "LANGTEXTGETRENNT", "KURZTEXT", "MARKETINGTEXT",
                                                     "KATALOGTEXT", "HINTERGRUNDTEXT", "WEBTEXT", "KEYWORDS"};
        QTest::newRow("references") << factory<Orvelo_ReferenzModel>() << QStringList {"CODE", "NUMMER"};
        QTest::newRow("taxes") << factory<Orvelo_ZusatzsteuerModel>()
                               << QStringList {"STEUERART", "STEUERPFLICHTIG"};
        QTest::newRow("packaging material") << factory<Orvelo_VerpackungsmaterialModel>()
                                            << QStringList {"MATERIAL", "GEWICHT", "GEWICHTEINHEIT"};
        QTest::newRow("handling") << factory<Orvelo_HandhabungsvorschriftenModel>()
                                  << QStringList {"HANDHABUNGSVORSCHRIFT"};
        QTest::newRow("dangerous goods") << factory<Orvelo_GefahrgutangabenpricatModel>()
                                         << QStringList {"GEFAHRGUTANGABEPRICAT"};
        QTest::newRow("dangerous goods details")
            << factory<Orvelo_GefahrgutAnagbeInfosModel>()
            << QStringList {"AGSAUTO", "GEFAHRGUTKENNZEICHNUNG", "STOFFNUMMER", "TECHNISCHER_NAME",
                            "GEFAHRNUMMER", "VERPACKUNGSGRUPPE", "GEFAHRGUTZIFFER", "EXPLOSIONSMENGE",
                            "TUNNELBESCHRAENKUNG", "SONDERVORSCHRIFTENFELD"};
        QTest::newRow("hazard statements") << factory<Orvelo_GefaehrlichkeitsangabenMode>()
                                           << QStringList {"GEFAEHRLICHKEITSMERKMALE", "Mode"};
        QTest::newRow("R phrases") << factory<Orvelo_RsaetzeModel>() << QStringList {"RSATZ"};
        QTest::newRow("S phrases") << factory<Orvelo_SsaetzeModel>() << QStringList {"SSATZ"};
        QTest::newRow("properties") << factory<Orvelo_EigenschaftenModel>()
                                    << QStringList {"MERKMAL", "MERKMALSWERT"};
        QTest::newRow("levies") << factory<Orvelo_AbgabedatenModel>()
                                << QStringList {"ABGABEART", "ABGABEBETRAG"};
    }

private Q_SLOTS:
    void initTestCase() { QVERIFY(ExchangeArticles::initFields()); }

    void columnsAndHeaders_data() { addModelRows(); }
    // A fresh model: no rows; one column per field of the record class.
    void columnsAndHeaders()
    {
        QFETCH(ModelFactory, make);
        QFETCH(QStringList, header);
        // Owns the model that the factory created and deletes it when the test function leaves,
        // also after a failed check.
        std::unique_ptr<OV_RecordTableModel> model(make());
        QCOMPARE(model->rowCount(), 0);
        QCOMPARE(headers(*model), header);
        QVERIFY(!model->headerData(0, Qt::Vertical).isValid());
        const QVariant outside = model->headerData(model->columnCount(), Qt::Horizontal);
        // Compares the type because an invalid QVariant would turn into an empty string as well.
        QCOMPARE(outside.typeId(), QMetaType::QString);
        QVERIFY(outside.toString().isEmpty());
        QVERIFY(!model->isModified());
    }

    // Uses the shared table for its "make" column; the headers in it are not needed here.
    void insertEditRemove_data() { addModelRows(); }
    void insertEditRemove()
    {
        QFETCH(ModelFactory, make);
        std::unique_ptr<OV_RecordTableModel> model(make());
        QAbstractItemModelTester tester(model.get(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        QSignalSpy inserted(model.get(), &QAbstractItemModel::rowsInserted);
        QVERIFY(model->insertRows(5, 1)); // clamped to 0
        QCOMPARE(inserted.count(), 1);
        // rowsInserted carries the parent, the first row and the last row, so argument 1 is where
        // the row really went: 0, not the requested 5.
        QCOMPARE(inserted.first().at(1).toInt(), 0);
        // Two rows before the existing one make three, enough to try a removal that overlaps the
        // end.
        QVERIFY(model->insertRows(0, 2));
        QCOMPARE(model->rowCount(), 3);
        QVERIFY(model->isModified());
        const QModelIndex cell = model->index(1, 0);
        QVERIFY(model->flags(cell).testFlag(Qt::ItemIsEditable));
        // Edits are refused in both roles. The article list model differs here, as it accepts the
        // display role.
        QVERIFY(!model->setData(cell, QStringLiteral("x"), Qt::EditRole));
        QVERIFY(!model->setData(cell, QStringLiteral("x"), Qt::DisplayRole));
        QVERIFY(!cell.data(Qt::ToolTipRole).isValid());
        // Rows 2 and 3 are asked for, but the last one is 2. The call is refused as a whole and
        // row 2 stays.
        QVERIFY(!model->removeRows(2, 2));
        QCOMPARE(model->rowCount(), 3);
        // Removes rows 0 and 1, which leaves one row, so index(1, 0) below is out of range.
        QVERIFY(model->removeRows(0, 2));
        QCOMPARE(model->rowCount(), 1);
        QVERIFY(!model->index(1, 0).isValid());
    }

    // Values of records read by field, through the column of that field.
    void valuesShowInTheirColumns_data()
    {
        // The header is also the name under which the record takes the text, so one string picks
        // both the field and the column.
        QTest::addColumn<QString>("header");
        QTest::addColumn<QString>("text");
        QTest::newRow("German") << QStringLiteral("LANGTEXT") << QStringLiteral("Schraube für Holz – verzinkt");
        QTest::newRow("Japanese") << QStringLiteral("UEBERSCHRIFT") << QStringLiteral("ねじ 木工用");
        QTest::newRow("Arabic") << QStringLiteral("KURZTEXT") << QStringLiteral("برغي خشب");
        // The last emoji consists of two code points, a hand and a skin tone, which have to stay
        // together.
        QTest::newRow("emoji") << QStringLiteral("KEYWORDS") << QStringLiteral("🔩;🪵;👍🏽");
        QTest::newRow("control characters") << QStringLiteral("WEBTEXT") << QStringLiteral("a\tb\r\n\x7f");
        QTest::newRow("language") << QStringLiteral("SPRACHE") << QStringLiteral("gsw-CH");
    }
    void valuesShowInTheirColumns()
    {
        QFETCH(QString, header);
        QFETCH(QString, text);
        Orvelo_Medientexte record;
        // Fails here if the record class has no field of that name, before the model comes into
        // play.
        QVERIFY(record.setValue(header, text));
        FilledMediaTexts model;
        model.append(record);
        // indexOf gives -1 for a missing header, which the next check catches.
        const int column = int(headers(model).indexOf(header));
        QVERIFY(column >= 0);
        QCOMPARE(model.index(0, column).data().toString(), text);
        QCOMPARE(model.index(0, column).data(Qt::EditRole).toString(), text);
        // A single field was set, so the other columns must give invalid values. This would show a
        // text that appears in more than its own column.
        for (int c = 0; c < model.columnCount(); ++c) {
            if (c != column)
                QVERIFY(!model.index(0, c).data().isValid());
        }
    }

    // Columns of classes whose ids do not start at 0 still reach their fields.
    void columnsReachFieldIds_data()
    {
        // "ids" lists the field id behind each column, in column order. For the classification
        // model column 0 stands for id 2 and column 3 for id 5; a model that used the column
        // number as the id would ask for fields 0 to 3.
        QTest::addColumn<ModelFactory>("make");
        QTest::addColumn<QList<int>>("ids");
        QTest::newRow("classification") << factory<Orvelo_KlassifikationsModel>() << QList<int> {2, 3, 4, 5};
        QTest::newRow("prices") << factory<Orvelo_PriceModel>()
                                << QList<int> {358, 359, 360, 361, 362, 363, 364, 365, 366, 367};
        // The ids may also have gaps: column 6 is id 363 and column 7 is id 376, so adding a fixed
        // offset to the column would not do.
        QTest::newRow("article texts") << factory<Orvelo_ArtikeltexteModel>()
                                       << QList<int> {357, 358, 359, 360, 361, 362, 363, 376};
        QTest::newRow("references") << factory<Orvelo_ReferenzModel>() << QList<int> {0, 1};
    }
    void columnsReachFieldIds()
    {
        QFETCH(ModelFactory, make);
        QFETCH(QList<int>, ids);
        std::unique_ptr<OV_RecordTableModel> model(make());
        QList<int> shown;
        for (int c = 0; c < model->columnCount(); ++c)
            shown.append(model->fieldIdForColumn(c));
        QCOMPARE(shown, ids);
        // A column past the end answers -1, which is not a field id.
        QCOMPARE(model->fieldIdForColumn(model->columnCount()), -1);
    }

    // Additional EANs are articles: columns as the article list model's.
    void additionalEans()
    {
        Orvelo_ZusatzeanModel model;
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        const QHash<int, QString> names = Orvelo_Artikel::articleFieldNames();
        QCOMPARE(model.columnCount(), int(names.size()));
        // Compared with a fresh article list model, so the expectation follows the loaded field
        // table, whatever fields it holds.
        QCOMPARE(headers(model), headers(Orvelo_ArtikelModel()));
        QVERIFY(headers(model).contains(QStringLiteral("EAN")));
        QVERIFY(model.insertRows(0, 2));
        // The columns match those of the article list model, but the editing does not: here the
        // display role is refused too.
        QVERIFY(!model.setData(model.index(0, 0), QStringLiteral("x"), Qt::DisplayRole));
        // An inserted row is a default article, which has no value for the first column.
        QVERIFY(!model.index(0, 0).data().isValid());
        QVERIFY(model.removeRows(1, 1));
        QCOMPARE(model.rowCount(), 1);
    }
};

IV_TEST_CLASS(TestSubRecordModels)
#include "tst_subrecord_models.moc"
