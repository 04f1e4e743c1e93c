// The fixed-column list models: columns, header texts, editability, what
// each cell shows, and the Qt model contract (QAbstractItemModelTester) over
// filled rows, alone and behind the field-selection proxy.

#include "TestMain.h"

#include "models/OV_ImportConstraintModels.h"
#include "models/OV_SelectFieldsProxyFilterModel.h"
#include "models/OV_SupplierModel.h"

#include <QAbstractItemModelTester>
#include <QTest>

#include <functional>
#include <memory>

namespace {

using Factory = std::function<OV_ItemModelBase *()>;

const QHash<QString, Factory> &factories()
{
    static const QHash<QString, Factory> all = {
        {QStringLiteral("supplier"), [] { return new OV_SupplierModel; }},
        {QStringLiteral("import constraint"), [] { return new OV_ImportConstraintModel; }},
        {QStringLiteral("import constraint entry"), [] { return new OV_ImportConstraintEntryModel; }},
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
        for (int field = 356; field <= 370; ++field)
            item.setValue(field, QStringLiteral("r%1 f%2").arg(row).arg(field));
        rows.append(item);
    }
    rows[0].setValue(358, QStringLiteral("Müller & Söhne 😀 \u0007"));
    return rows;
}

} // namespace

class TestListModels : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void columns_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<QList<int>>("fields");
        QTest::addColumn<QStringList>("headers");
        QTest::addColumn<bool>("editable");

        QTest::newRow("supplier")
            << QStringLiteral("supplier") << QList<int>{358, 359, 360, 365, 361, 364, 366, 367, 368, 369}
            << QStringList{"Company", "Firstname", "Lastname", "Contact", "Street", "Zipcode", "Phone",
                           "E-mail", "City", "Country"}
            << false;
        QTest::newRow("import constraint") << QStringLiteral("import constraint") << QList<int>{357}
                                           << QStringList{"Name"} << true;
        QTest::newRow("import constraint entry")
            << QStringLiteral("import constraint entry") << QList<int>{356, 357, 358, 360}
            << QStringList{"column", "operator", "value", "column2"} << true;
    }

    void columns()
    {
        QFETCH(QString, model);
        QFETCH(QList<int>, fields);
        QFETCH(QStringList, headers);
        QFETCH(bool, editable);

        std::unique_ptr<OV_ItemModelBase> m(factories().value(model)());
        QAbstractItemModelTester tester(m.get(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        const QList<OrveloItem> rows = sampleRows();
        m->setItems(rows);
        QCOMPARE(m->rowCount(), rows.size());
        QCOMPARE(m->columnCount(), fields.size());
        for (int column = 0; column < fields.size(); ++column) {
            QCOMPARE(m->headerData(column, Qt::Horizontal).toString(), headers.at(column));
            for (int row = 0; row < rows.size(); ++row) {
                const QModelIndex index = m->index(row, column);
                QCOMPARE(m->data(index).toString(), rows.at(row).value(fields.at(column)).toString());
                QCOMPARE(m->flags(index).testFlag(Qt::ItemIsEditable), editable);
            }
        }
    }

    // The proxy forwards data, flags and edits unchanged, sorted or not.
    void proxyForwards()
    {
        OV_ImportConstraintEntryModel source;
        source.setItems(sampleRows());
        OV_SelectFieldsProxyFilterModel proxy;
        QAbstractItemModelTester tester(&proxy, QAbstractItemModelTester::FailureReportingMode::QtTest);
        proxy.setSourceModel(&source);
        proxy.sort(2, Qt::DescendingOrder);
        QCOMPARE(proxy.rowCount(), 3);
        // Row 0 holds the highest text of field 358: "r2 f358" > "Müller...".
        QCOMPARE(proxy.data(proxy.index(0, 2)).toString(), QStringLiteral("r2 f358"));
        QCOMPARE(proxy.flags(proxy.index(0, 1)), source.flags(source.index(2, 1)));
        QVERIFY(proxy.setData(proxy.index(0, 1), QStringLiteral("ÄÖÜ ∑")));
        QCOMPARE(source.data(source.index(2, 1)).toString(), QStringLiteral("ÄÖÜ ∑"));
        QCOMPARE(proxy.data(proxy.index(0, 1), 357).toString(), QStringLiteral("ÄÖÜ ∑"));
    }
};

IV_TEST_CLASS(TestListModels)
#include "tst_list_models.moc"
