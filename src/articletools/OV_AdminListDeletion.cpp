/*
 * Builds and runs one DELETE for the chosen kind. adminDeletionStatement() supplies the table, the
 * extra condition and its values; run() checks the input, quotes the names, leaves a marker for
 * the id list and passes everything to runForIds() inside a transaction scope. The result comes
 * back as the scope's error text.
 */
#include "articletools/OV_AdminListDeletion.h"

#include "db/OV_TableFailure.h"
#include "db/OV_TransactionScope.h"
#include "db/Orvelo_DB_BaseObject.h"
#include "db/tables/OV_ArticleStatements.h"
#include "db/tables/OV_Dimension_Db_Object.h"
#include "db/tables/Orvelo_Medien_DB_Object.h"
#include "db/tables/Orvelo_MedienVerwendung_Db_Object.h"
#include "db/tables/Orvelo_Price_Db_Object.h"

#include <QMetaType>
#include <QVariant>
#include <QVariantList>

namespace OV_AdminListDeletion {

namespace {

// The table, the condition besides the ids and its values for one kind.
struct KindStatement
{
    // Points to the table object's shared instance; it is not owned here.
    Orvelo_DB_BaseObject *table;
    QString condition; // column names quoted by the statement builder below
    // One name for each numbered marker in the condition, in the same order; the values likewise
    // match its question marks.
    QStringList columns;
    QVariantList values;
};

// The date enters the EkPrices values alone. The last kind is returned after the switch, so every
// path returns a statement.
KindStatement adminDeletionStatement(Kind kind, const QDate &pricesBefore)
{
    switch (kind) {
    case Kind::EkPrices:
        return {Orvelo_Price_Db_Object::instance(), QStringLiteral("%1 < ? AND %2 = ?"),
                {QStringLiteral("GUELTIGKEITSBEGINN"), QStringLiteral("PriceType")},
                {QVariant(pricesBefore), 2}};
    case Kind::GermanTexts:
        return {Orvelo_MedienVerwendung_Db_Object::instance(), QStringLiteral("%1 = ?"),
                {QStringLiteral("LanguageId")}, {234}};
    case Kind::OrveloMedia:
        return {Orvelo_Medien_DB_Object::instance(), QStringLiteral("%1 = ?"), {QStringLiteral("DOKUMENTART")},
                {QStringLiteral("ORV")}};
    case Kind::AabDimensions:
        break;
    }
    return {OV_Dimension_Db_Object::instance(), QStringLiteral("%1 = ?"), {QStringLiteral("MASSANGABE")},
            {QStringLiteral("AAB")}};
}

} // namespace

QString run(Kind kind, const QList<QUuid> &articleIds, const QDate &pricesBefore)
{
    const KindStatement statement = adminDeletionStatement(kind, pricesBefore);
    Orvelo_DB_BaseObject &table = *statement.table;
    // Tested before the empty id list, so an unusable date is reported even when there are no
    // articles.
    if (kind == Kind::EkPrices && !pricesBefore.isValid())
        return QStringLiteral("No valid date for the prices to delete.");
    // No articles count as success, and no transaction is opened.
    if (articleIds.isEmpty())
        return QString();
    OV_ArticleStatements sql(table);
    QString condition = statement.condition;
    // Each arg() fills the lowest marker left, so the first column replaces %1 and the second %2.
    // This must be done before the condition joins the text below, whose own %1 is kept for the
    // ids.
    for (const QString &column : statement.columns)
        condition = condition.arg(sql.quote(column));
    const QString text = QStringLiteral("DELETE FROM ") + sql.quote(table.tableName()) + QStringLiteral(" WHERE ")
                         + sql.quote(QStringLiteral("ArticleId")) + QStringLiteral(" IN (%1) AND ") + condition;
    // These values are bound after the ids because their question marks follow the IN list. Dates
    // are converted by the statement helper; numbers and texts are passed as they are.
    QVariantList after;
    for (const QVariant &value : statement.values)
        after.append(value.typeId() == QMetaType::QDate ? sql.value(value, QMetaType::QDate) : value);
    Orvelo_DB_Connection &connection = table.connection();
    return OV_TransactionScope::run(connection, [&]() {
        return OV_TableResult(sql.runForIds(QStringLiteral("Delete lists:"), text, {}, articleIds, after), table);
    }).errorMessage();
}

} // namespace OV_AdminListDeletion
