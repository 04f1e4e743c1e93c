// The fixed-column list models: columns, header texts, editability, what
// each cell shows, and the Qt model contract (QAbstractItemModelTester) over
// filled rows, alone and behind the field-selection proxy.

#include "TestMain.h"

#include "models/OV_ExportProfileModels.h"
#include "models/OV_ImportConstraintModels.h"
#include "models/OV_ImportReplaceListModel.h"
#include "models/OV_StringPairModel.h"
#include "models/OV_StringVariantModel.h"
#include "models/OV_ValidationErrorModel.h"
#include "models/Orvelo_Clients_Model.h"
#include "models/ov_User_Model.h"
#include "models/OV_SelectFieldsProxyFilterModel.h"
#include "models/OV_SupplierModel.h"

#include <QAbstractItemModelTester>
#include <QTest>
#include <QUuid>

#include <functional>
#include <memory>

namespace {

using Factory = std::function<OV_ItemModelBase *()>;

// Maps the names used in the "model" column of columns_data() to functions that make the model.
// The table is built on the first call and kept for the whole run, but the models are not: a
// stored function allocates a new one per call, and the caller owns it. For a name that is not in
// the table, value() returns an empty std::function, and calling that throws
// std::bad_function_call, so a new test row needs its entry here.
const QHash<QString, Factory> &factories()
{
    static const QHash<QString, Factory> all = {
        {QStringLiteral("supplier"), [] { return new OV_SupplierModel; }},
        {QStringLiteral("import constraint"), [] { return new OV_ImportConstraintModel; }},
        {QStringLiteral("import constraint entry"), [] { return new OV_ImportConstraintEntryModel; }},
        {QStringLiteral("import replace list"), [] { return new OV_ImportReplaceListModel; }},
        {QStringLiteral("export profile"), [] { return new OV_ExportProfileModel; }},
        {QStringLiteral("export profile entry"), [] { return new OV_ExportProfileEntryModel; }},
        {QStringLiteral("validation error"), [] { return new OV_ValidationErrorModel(nullptr); }},
        {QStringLiteral("user"), [] { return new ov_User_Model; }},
        {QStringLiteral("client"), [] { return new Orvelo_Clients_Model(nullptr); }},
        {QStringLiteral("string pair"), [] { return new OV_StringPairModel; }},
        {QStringLiteral("string variant"), [] { return new OV_StringVariantModel; }},
    };
    return all;
}

// Rows whose every field 356..370 holds its own text, the first with
// real-world text.
QList<OrveloItem> sampleRows()
{
    QList<OrveloItem> rows;
    for (int row = 0; row < 3; ++row) {
        OrveloItem item;
        // The text names both row and field, so field 358 of row 1 reads "r1 f358" and a model
        // that mixes up rows or columns cannot pass by accident.
        for (int field = 356; field <= 370; ++field)
            item.setValue(field, QStringLiteral("r%1 f%2").arg(row).arg(field));
        // These ids lie outside the 356..370 block; the client columns use 1, 3, 4 and 5, the
        // export profile columns those from 10307 up.
        for (int field : {1, 3, 4, 5, 10307, 10308, 10309, 10330, 10332, 10333})
            item.setValue(field, QStringLiteral("r%1 f%2").arg(row).arg(field));
        // Typed fields: client id and selection flag, user and error ids.
        item.setValue(0, QUuid::createUuid());
        // True in the middle row and false in the other two, so both check states get compared.
        item.setValue(2, row == 1);
        // This write and the two after it replace texts set by the first loop, so they have to
        // come after it.
        item.setValue(357, QUuid::createUuid());
        item.setValue(360, QUuid::createUuid());
        // Gives the ints 0, 7 and 14.
        item.setValue(364, row * 7);
        rows.append(item);
    }
    // The first row brings in umlauts, an emoji that takes two UTF-16 units and a control
    // character, which the models must hand back unaltered.
    rows[0].setValue(358, QStringLiteral("Müller & Söhne 😀 \u0007"));
    rows[0].setValue(361, QStringLiteral("ज़ैनब 𝕏"));
    rows[0].setValue(10309, QStringLiteral("Профиль ✓"));
    return rows;
}

} // namespace

// Runs two tests over the rows of sampleRows(). columns() repeats for the data rows of
// columns_data(), with a newly made model each time, while proxyForwards() sets up its own source
// and proxy. In columns() the expected values are read from the plain rows the test keeps, not
// from the model under test.
class TestListModels : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void columns_data()
    {
        // Names and types here must match the QFETCH calls in columns(), and the values streamed
        // into a data row follow the order of these addColumn calls.
        QTest::addColumn<QString>("model");
        // Entry n is the field id shown by visible column n, so the length of the list is also the
        // expected column count.
        QTest::addColumn<QList<int>>("fields");
        QTest::addColumn<QStringList>("headers");
        QTest::addColumn<bool>("editable");
        // Fields of the columns past the visible ones.
        QTest::addColumn<QList<int>>("hidden");
        // The check-box column, -1 for none.
        QTest::addColumn<int>("checkColumn");

        // The fields do not run in column order: 365 is column 3, ahead of 361 in column 4. Column
        // 5 shows 364, which holds an int in the sample rows, so a number passes through here as
        // well as text.
        QTest::newRow("supplier")
            << QStringLiteral("supplier") << QList<int>{358, 359, 360, 365, 361, 364, 366, 367, 368, 369}
            << QStringList{"Company", "Firstname", "Lastname", "Contact", "Street", "Zipcode", "Phone",
                           "E-mail", "City", "Country"}
            << false << QList<int>{} << -1;
        QTest::newRow("import constraint") << QStringLiteral("import constraint") << QList<int>{357}
                                           << QStringList{"Name"} << true << QList<int>{} << -1;
        // Field 359 is skipped: the fourth column shows 360, which holds a QUuid in the sample
        // rows.
        QTest::newRow("import constraint entry")
            << QStringLiteral("import constraint entry") << QList<int>{356, 357, 358, 360}
            << QStringList{"column", "operator", "value", "column2"} << true << QList<int>{} << -1;
        QTest::newRow("import replace list") << QStringLiteral("import replace list") << QList<int>{357}
                                             << QStringList{"Listname"} << false << QList<int>{356} << -1;
        QTest::newRow("export profile") << QStringLiteral("export profile") << QList<int>{10309, 10307, 10308}
                                        << QStringList{"Profile name", "Id", "Client Id"} << false << QList<int>{}
                                        << -1;
        QTest::newRow("export profile entry")
            << QStringLiteral("export profile entry") << QList<int>{10309, 10307, 10333, 10330, 10332}
            << QStringList{"Entry name", "Id", "Export state", "Last Exportdate", "Last Mediaexportdate"} << false
            << QList<int>{} << -1;
        QTest::newRow("validation error")
            << QStringLiteral("validation error") << QList<int>{356, 358, 359, 362, 363, 361}
            << QStringList{"EAN", "Artikelnummer Hersteller", "Text1", "Error", "Customer Error", "Validation entry"}
            << false << QList<int>{} << -1;
        // One visible column and four further ones: column 1 gives field 363, column 2 gives 364,
        // column 3 gives 362 and column 4 gives 357.
        QTest::newRow("user") << QStringLiteral("user") << QList<int>{361} << QStringList{"Username"} << false
                              << QList<int>{363, 364, 362, 357} << -1;
        // Column 0 is the check box over field 2 and has an empty header. The hidden fields 0, 1
        // and 4 follow as columns 3, 4 and 5.
        QTest::newRow("client") << QStringLiteral("client") << QList<int>{2, 3, 5}
                                << QStringList{"", "Name", "Description"} << false << QList<int>{0, 1, 4} << 0;
        QTest::newRow("string pair") << QStringLiteral("string pair") << QList<int>{356, 357}
                                     << QStringList{"String1", "String2"} << true << QList<int>{} << -1;
        QTest::newRow("string variant") << QStringLiteral("string variant") << QList<int>{356}
                                        << QStringList{"Name"} << false << QList<int>{357} << -1;
    }

    void columns()
    {
        QFETCH(QString, model);
        QFETCH(QList<int>, fields);
        QFETCH(QStringList, headers);
        QFETCH(bool, editable);
        QFETCH(QList<int>, hidden);
        QFETCH(int, checkColumn);

        std::unique_ptr<OV_ItemModelBase> m(factories().value(model)());
        // Declared after the model, so it is destroyed first and does not outlive what it watches.
        // It is attached while the model is still empty and thus follows setItems() too.
        QAbstractItemModelTester tester(m.get(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        QList<OrveloItem> rows = sampleRows();
        // A user row answers 358 as its id (357): the sample keeps only 357.
        if (model == QLatin1String("user")) {
            for (OrveloItem &row : rows)
                row.setValue(358, QVariant());
        }
        m->setItems(rows);
        QCOMPARE(m->rowCount(), rows.size());
        QCOMPARE(m->columnCount(), fields.size());
        for (int column = 0; column < fields.size(); ++column) {
            QCOMPARE(m->headerData(column, Qt::Horizontal).toString(), headers.at(column));
            for (int row = 0; row < rows.size(); ++row) {
                const QModelIndex index = m->index(row, column);
                const QVariant expected = rows.at(row).value(fields.at(column));
                // A yes/no check column shows its box only.
                const bool boxOnly =
                    expected.typeId() == QMetaType::Bool && m->flags(index).testFlag(Qt::ItemIsUserCheckable);
                // Field 2 of the client is the one bool in the sample rows. In row 1 its display
                // value must be empty, its edit value true and its check state Checked.
                QCOMPARE(m->data(index), boxOnly ? QVariant() : expected);
                QCOMPARE(m->data(index, Qt::EditRole), expected);
                // Field ids from Qt::UserRole (256) up double as item roles. The client's 2, 3 and
                // 5 are left out because these numbers already are built-in roles; 2, for example,
                // is Qt::EditRole.
                if (fields.at(column) >= Qt::UserRole)
                    QCOMPARE(m->data(index, fields.at(column)), expected);
                if (column == checkColumn) {
                    QCOMPARE(m->data(index, Qt::CheckStateRole).toInt(),
                             int(expected.toBool() ? Qt::Checked : Qt::Unchecked));
                    QVERIFY(m->flags(index).testFlag(Qt::ItemIsUserCheckable));
                } else {
                    // An invalid value, not Unchecked, is what keeps a view from drawing a box.
                    QVERIFY(!m->data(index, Qt::CheckStateRole).isValid());
                    QCOMPARE(m->flags(index).testFlag(Qt::ItemIsEditable), editable);
                }
            }
        }
        // Hidden columns: past the column count, not counted by it.
        for (int i = 0; i < hidden.size(); ++i) {
            // For the import replace list, one visible field and i = 0 give column 1, which must
            // show 356. This depends on index() handing out an index past columnCount(), which
            // QAbstractItemModel::hasIndex() would refuse.
            const int column = int(fields.size()) + i;
            for (int row = 0; row < rows.size(); ++row)
                QCOMPARE(m->data(m->index(row, column)), rows.at(row).value(hidden.at(i)));
        }
    }

    // The proxy forwards data, flags and edits unchanged, sorted or not.
    void proxyForwards()
    {
        OV_ImportConstraintEntryModel source;
        source.setItems(sampleRows());
        OV_SelectFieldsProxyFilterModel proxy;
        // Attached before the source model, so taking on the source and sorting are watched as
        // well.
        QAbstractItemModelTester tester(&proxy, QAbstractItemModelTester::FailureReportingMode::QtTest);
        proxy.setSourceModel(&source);
        // Column 2 shows field 358. Descending order turns the source rows into 2, 1, 0, so proxy
        // row 0 stands for source row 2 in the checks below.
        proxy.sort(2, Qt::DescendingOrder);
        QCOMPARE(proxy.rowCount(), 3);
        // Row 0 holds the highest text of field 358: "r2 f358" > "Müller...".
        QCOMPARE(proxy.data(proxy.index(0, 2)).toString(), QStringLiteral("r2 f358"));
        QCOMPARE(proxy.flags(proxy.index(0, 1)), source.flags(source.index(2, 1)));
        // Column 1 is not the sort column, so the row keeps its place after the edit and proxy row
        // 0 can be read again.
        QVERIFY(proxy.setData(proxy.index(0, 1), QStringLiteral("ÄÖÜ ∑")));
        QCOMPARE(source.data(source.index(2, 1)).toString(), QStringLiteral("ÄÖÜ ∑"));
        // 357 is the field behind column 1: the proxy has to pass on field roles, not just the
        // display role.
        QCOMPARE(proxy.data(proxy.index(0, 1), 357).toString(), QStringLiteral("ÄÖÜ ∑"));
    }
};

// The Q_OBJECT class is declared in a source file, so moc's output has to be included after it for
// the build to link.
IV_TEST_CLASS(TestListModels)
#include "tst_list_models.moc"
