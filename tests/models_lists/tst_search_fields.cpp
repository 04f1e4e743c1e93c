// The search field list: fixed sub-table rows and labelled article columns,
// sorted by label, the empty choice first; built once per process.

#include "TestMain.h"

#include "db/tables/Orvelo_Artikel_Db_Object.h"
#include "models/SearchFieldModel.h"

#include <QAbstractItemModelTester>
#include <QTest>

namespace {

using S = SearchFieldModel;

// Labels in row order, not sorted here, so a test can compare this list with a sorted copy of
// itself to check the order of the rows.
QStringList labels(const QList<OrveloItem> &rows)
{
    QStringList result;
    for (const OrveloItem &row : rows)
        result.append(row.value(S::FieldLabel).toString());
    return result;
}

// Returns the first row whose field name matches, or nullptr if there is none. The pointer leads
// into the caller's list, so that list must outlive it and stay unchanged; the tests keep theirs
// const.
const OrveloItem *rowNamed(const QList<OrveloItem> &rows, const QString &name)
{
    for (const OrveloItem &row : rows) {
        if (row.value(S::FieldName).toString() == name)
            return &row;
    }
    return nullptr;
}

} // namespace

// builtRows() feeds buildRows() hand-made columns, so each rule can be checked with known input;
// processModel() checks the same rules on the shared instance, filled from the real article table
// definition.
class TestSearchFields : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void builtRows()
    {
        // Each column stands for one case: plain text, date with time, date alone, empty label,
        // excluded column, a label starting outside the basic plane, a lower-case label. NOLABEL
        // and AssortmentId drop out, so 7 - 2 = 5 columns join the 12 fixed rows.
        const QList<OV_SqlField> fields{
            OV_SqlField(QStringLiteral("TEXT1"), QMetaType::QString),
            OV_SqlField(QStringLiteral("LastChanged"), QMetaType::QDateTime),
            OV_SqlField(QStringLiteral("LIEFERDATUM"), QMetaType::QDate),
            OV_SqlField(QStringLiteral("NOLABEL"), QMetaType::QString),
            OV_SqlField(QStringLiteral("AssortmentId"), QMetaType::QUuid),
            OV_SqlField(QStringLiteral("EMOJI"), QMetaType::QString),
            OV_SqlField(QStringLiteral("lower"), QMetaType::QString),
        };
        const QHash<QString, QString> columnLabels{
            {"TEXT1", "Text 1"}, {"LastChanged", "Geändert am"}, {"LIEFERDATUM", "Lieferdatum"},
            {"NOLABEL", ""}, {"AssortmentId", "Sortiment"}, {"EMOJI", "😀 Symbol"}, {"lower", "aaa"}};
        // AssortmentId has the label "Sortiment" but is also named in the exclusion set, which
        // shows that exclusion wins over a label.
        const QList<OrveloItem> rows =
            S::buildRows(fields, columnLabels, {QStringLiteral("AssortmentId")});

        // 12 fixed rows and the five labelled, searchable columns.
        QCOMPARE(rows.size(), 17);
        // Still in the model's own order here: the check for the empty first label has to come
        // before the sort, which would move an empty label to the front by itself.
        QStringList sorted = labels(rows);
        QCOMPARE(sorted.first(), QString());
        QCOMPARE(rows.first().value(S::FieldName).toString(), QString());
        // QString's operator< compares code units and ignores the locale, so the expected order is
        // the same on every machine.
        std::sort(sorted.begin(), sorted.end());
        QCOMPARE(labels(rows), sorted);
        // Code-unit order: capitals, then "aaa", then the emoji.
        QCOMPARE(labels(rows).last(), QStringLiteral("😀 Symbol"));
        // 'a' is U+0061, above the capitals; the emoji is stored as a surrogate pair whose first
        // unit is 0xD83D, above 'a'.
        QCOMPARE(labels(rows).at(labels(rows).size() - 2), QStringLiteral("aaa"));

        QVERIFY(!rowNamed(rows, QStringLiteral("NOLABEL")));
        QVERIFY(!rowNamed(rows, QStringLiteral("AssortmentId")));
        const OrveloItem *changed = rowNamed(rows, QStringLiteral("LastChanged"));
        QVERIFY(changed);
        QCOMPARE(changed->value(S::FieldTable).toString(), QStringLiteral("Article"));
        QCOMPARE(changed->value(S::FieldValueKind), QVariant(14));
        QVERIFY(!changed->value(S::FieldKeyColumn).isValid());
        // A date without a time gets no value kind, just like text; among the passed columns the
        // kind 14 goes to the QDateTime one.
        QVERIFY(!rowNamed(rows, QStringLiteral("LIEFERDATUM"))->value(S::FieldValueKind).isValid());
        QVERIFY(!rowNamed(rows, QStringLiteral("TEXT1"))->value(S::FieldValueKind).isValid());

        // Flag is not among the columns passed in, so this row comes from the fixed part of the
        // list.
        const OrveloItem *flag = rowNamed(rows, QStringLiteral("Flag"));
        QVERIFY(flag);
        QCOMPARE(flag->value(S::FieldLabel).toString(), QStringLiteral("Flag"));
        QCOMPARE(flag->value(S::FieldTable).toString(), QStringLiteral("Flags"));
        QCOMPARE(flag->value(S::FieldKeyColumn).toString(), QStringLiteral("Id"));
        QCOMPARE(flag->value(S::FieldLinkColumn).toString(), QStringLiteral("ArticleId"));
        QCOMPARE(flag->value(S::FieldViaTable).toString(), QStringLiteral("ArticleXFlag"));
        const OrveloItem *maker = rowNamed(rows, QStringLiteral("HerstellerKuerzel"));
        QCOMPARE(maker->value(S::FieldKeyColumn).toString(), QStringLiteral("AssortmentId"));
        QCOMPARE(maker->value(S::FieldLinkColumn).toString(), QStringLiteral("Id"));
        // A fixed row can carry the value kind too, although no column of that name and type was
        // passed in.
        QCOMPARE(rowNamed(rows, QStringLiteral("GUELTIGKEITSBEGINN"))->value(S::FieldValueKind), QVariant(14));
    }

    void processModel()
    {
        SearchFieldModel *model = SearchFieldModel::instance();
        QAbstractItemModelTester tester(model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        const int rowCount = model->rowCount();
        // More than the 12 fixed rows, so at least one article column was added.
        QVERIFY(rowCount > 12);
        // A second call must return the same object and must not append the rows again.
        QCOMPARE(SearchFieldModel::instance(), model);
        QCOMPARE(model->rowCount(), rowCount);
        QCOMPARE(model->columnCount(), 3);
        QCOMPARE(model->data(model->index(0, 0)).toString(), QString());

        const QList<OrveloItem> rows = model->items();
        QStringList sorted = labels(rows);
        std::sort(sorted.begin(), sorted.end());
        QCOMPARE(labels(rows), sorted);
        // Every labelled, searchable article column has its row; the others none.
        const QHash<QString, QString> columnLabels = Orvelo_Artikel_Db_Object::columnLabels();
        const QSet<QString> excluded = Orvelo_Artikel_Db_Object::searchExcludedColumns();
        // Makes sure the exclusion set holds a known entry; with an empty set the loop below would
        // not test exclusion at all.
        QVERIFY(excluded.contains(QStringLiteral("ArticleState")));
        for (const OV_SqlField &field : Orvelo_Artikel_Db_Object::instance()->tableDef().fields()) {
            // value() gives an empty string for a column without an entry, so a missing label and
            // an empty one count alike.
            const bool searchable = !columnLabels.value(field.name()).isEmpty() && !excluded.contains(field.name());
            bool found = false;
            for (const OrveloItem &row : rows) {
                // The table is compared as well, so a sub-table row with the same column name is
                // not taken for the article column.
                if (row.value(S::FieldName).toString() == field.name()
                    && row.value(S::FieldTable).toString() == QLatin1String("Article")) {
                    found = true;
                    QCOMPARE(row.value(S::FieldValueKind).isValid(), field.type() == QMetaType::QDateTime);
                }
            }
            // Checked in both directions: a missing row and a surplus row both fail, and the
            // message names the column.
            QVERIFY2(found == searchable, qPrintable(field.name()));
        }
    }
};

IV_TEST_CLASS(TestSearchFields)
#include "tst_search_fields.moc"
