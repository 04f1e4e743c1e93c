/*
 * Builds the list of searchable fields and keeps it in one shared model. On first use, instance()
 * reads the article table's fields, labels and exclusions and passes them to buildRows(), which
 * joins them with the fixed sub-table rows and sorts the result. buildRows() takes the article
 * data as arguments, so it can be called without the shared model.
 */
#include "models/SearchFieldModel.h"

#include "db/tables/Orvelo_Artikel_Db_Object.h"

#include <algorithm>

namespace {

// One row that does not come from the article columns; a null pointer in key, link or via means
// the row gets no such value.
struct FixedRow
{
    const char *name;
    const char *label;
    const char *table;
    const char *key;
    const char *link;
    const char *via;
    bool date;
};

// The context given to QT_TRANSLATE_NOOP must stay the one buildRows() translates with, or the
// labels are not found in the translations.
const FixedRow kFixedRows[] = {
    {"", QT_TRANSLATE_NOOP("OV_ItemModelBase", ""), "", nullptr, nullptr, nullptr, false},
    {"System", QT_TRANSLATE_NOOP("OV_ItemModelBase", "Class System"), "Classification", "Id", "ArticleId",
     "Classification", false},
    {"GroupId", QT_TRANSLATE_NOOP("OV_ItemModelBase", "Klassen Id"), "Classification", "Id", "ArticleId",
     "Classification", false},
    {"HerstellerKuerzel", QT_TRANSLATE_NOOP("OV_ItemModelBase", "HerstellerKuerzel"), "Assortments",
     "AssortmentId", "Id", "Assortments", false},
    {"QUELLE", QT_TRANSLATE_NOOP("OV_ItemModelBase", "Medien Quelle"), "Medien", "Id", "ArticleId", "Medien", false},
    {"DOKUMENTART", QT_TRANSLATE_NOOP("OV_ItemModelBase", "Medien Dokumentart"), "Medien", "Id", "ArticleId",
     "Medien", false},
    {"DOKUMENTTYP", QT_TRANSLATE_NOOP("OV_ItemModelBase", "Medien Dokumenttyp"), "Medien", "Id", "ArticleId",
     "Medien", false},
    {"PriceType", QT_TRANSLATE_NOOP("OV_ItemModelBase", "Price Type"), "Prices", "Id", "ArticleId", "Prices", false},
    {"PREIS", QT_TRANSLATE_NOOP("OV_ItemModelBase", "Price"), "Prices", "Id", "ArticleId", "Prices", false},
    {"WAEHRUNG", QT_TRANSLATE_NOOP("OV_ItemModelBase", "Price Currency"), "Prices", "Id", "ArticleId", "Prices",
     false},
    {"Flag", QT_TRANSLATE_NOOP("OV_ItemModelBase", "Flag"), "Flags", "Id", "ArticleId", "ArticleXFlag", false},
    {"GUELTIGKEITSBEGINN", QT_TRANSLATE_NOOP("OV_ItemModelBase", "Price valid from"), "Prices", "Id", "ArticleId",
     "Prices", true},
};

void setText(OrveloItem &item, int field, const char *text)
{
    if (text)
        item.setValue(field, QString::fromLatin1(text));
}

} // namespace

SearchFieldModel::SearchFieldModel()
{
    columns = {FieldLabel, FieldName, FieldTable};
}

SearchFieldModel *SearchFieldModel::instance()
{
    // The initialiser runs once per process, so this function does not pick up later changes to
    // the article fields.
    static SearchFieldModel *const model = [] {
        auto *created = new SearchFieldModel;
        Orvelo_Artikel_Db_Object *articles = Orvelo_Artikel_Db_Object::instance();
        created->resetRows(buildRows(articles->tableDef().fields(), Orvelo_Artikel_Db_Object::columnLabels(),
                                     Orvelo_Artikel_Db_Object::searchExcludedColumns()));
        return created;
    }();
    return model;
}

QList<OrveloItem> SearchFieldModel::buildRows(const QList<OV_SqlField> &articleFields,
                                              const QHash<QString, QString> &labels, const QSet<QString> &excluded)
{
    QList<OrveloItem> rows;
    for (const FixedRow &fixed : kFixedRows) {
        OrveloItem row;
        setText(row, FieldName, fixed.name);
        row.setValue(FieldLabel, OV_ItemModelBase::tr(fixed.label));
        setText(row, FieldTable, fixed.table);
        setText(row, FieldKeyColumn, fixed.key);
        setText(row, FieldLinkColumn, fixed.link);
        setText(row, FieldViaTable, fixed.via);
        if (fixed.date)
            row.setValue(FieldValueKind, DateValueKind);
        rows.append(row);
    }
    for (const OV_SqlField &field : articleFields) {
        // A column without a label is left out, so offering a new one takes an entry in labels,
        // not just a field in the table.
        const QString label = labels.value(field.name());
        if (label.isEmpty() || excluded.contains(field.name()))
            continue;
        OrveloItem row;
        row.setValue(FieldName, field.name());
        row.setValue(FieldLabel, label);
        row.setValue(FieldTable, QStringLiteral("Article"));
        // Only QDateTime columns are marked as dates; key, link and via stay unset for article
        // columns.
        if (field.type() == QMetaType::QDateTime)
            row.setValue(FieldValueKind, DateValueKind);
        rows.append(row);
    }
    // Compares code units, so case counts and capitals come first: "Price Type" sorts before
    // "Price valid from" because 'T' is below 'v'. Equal labels keep the order they were added in,
    // fixed rows first.
    std::stable_sort(rows.begin(), rows.end(), [](const OrveloItem &a, const OrveloItem &b) {
        return a.value(FieldLabel).toString() < b.value(FieldLabel).toString();
    });
    return rows;
}
