// The item mapping step of the partner import: the GDSN entries of the
// item range, the GPC class, the retailer code and the mapping file's
// default values, applied to the base article and its package articles.
#include "import/partner/CorvanaXMLImport.h"

#include "core/datadef/OV_DataObjectManager.h"
#include "core/items/OrveloItem.h"

#include <QCoreApplication>

#include <exception>

namespace {
namespace corvanamappings {

QString tr(const char *text)
{
    return QCoreApplication::translate("CorvanaXMLImport", text);
}

// Indexes of the rule's targets in the article list.
QList<qsizetype> targetsOf(int level, qsizetype count)
{
    // With three articles, LevelBase gives index 0, LevelPack gives 1 and 2, and another level
    // gives 0, 1 and 2; index 0 is the base article. Where no article fits, the list is empty and
    // the loops of applyDefaultValues do nothing.
    QList<qsizetype> targets;
    if (level == LevelBase) {
        if (count > 0)
            targets.append(0);
        return targets;
    }
    for (qsizetype i = level == LevelPack ? 1 : 0; i < count; ++i)
        targets.append(i);
    return targets;
}

} // namespace corvanamappings
} // namespace

// The list must hold the base article at index 0, because first() is called without a check, in
// the handler too. An exception skips the steps after it, but what earlier steps wrote stays in
// the articles and the caller still gets true, so failures show up in errors and not in the
// result.
bool CorvanaXMLImport::applyItemMappings(const QDomElement &item, QList<Orvelo_Artikel> &articles,
                                         QList<OV_ImportError> &errors)
{
    try {
        // The item is passed twice: the ItemRangeName value and the fields of the entries'
        // conditions are both read from it.
        applyGdsnMapping(articles.first(), item, item, QStringLiteral("ItemRangeName"), errors);
        readGpcClassification(item, articles, errors);
        readGalecCodelec(item, articles, errors);
        // Runs last. A default replaces whatever the field holds, and the replacements compare
        // values that the steps above may have set, so moving this up changes both outcomes.
        applyDefaultValues(articles, errors);
    } catch (const std::exception &e) {
        const QString text = QString::fromLocal8Bit(e.what());
        errors.append(itemError(17, text.isEmpty() ? corvanamappings::tr("Unknown exception") : text,
                                QStringLiteral("Package"), articles.first().ean(), QString(), true));
    }
    return true;
}

bool CorvanaXMLImport::readGalecCodelec(const QDomElement &item, QList<Orvelo_Artikel> &articles,
                                        QList<OV_ImportError> &)
{
    // The code goes to the base article alone, as a KeyValues row with the key CODELEC. Without a
    // code, or when no row can be created, nothing is added and no error is reported.
    const QString code = codeKey(item.firstChildElement(QStringLiteral("GalecCodelec")));
    if (code.isEmpty())
        return true;
    const OV_DataObjectManager *manager = OV_DataObjectManager::instance();
    std::unique_ptr<OrveloItem> row(manager->createItem(QStringLiteral("KeyValues")));
    if (!row)
        return true;
    row->setValue(QStringLiteral("Key"), QStringLiteral("CODELEC"));
    row->setValue(QStringLiteral("LanguageId"), 1);
    row->setValue(QStringLiteral("Value1"), code);
    articles.first().addToListSequenced(manager->dataDefNo(QStringLiteral("KeyValues")), row.get());
    return true;
}

void CorvanaXMLImport::applyDefaultValues(QList<Orvelo_Artikel> &articles, QList<OV_ImportError> &errors)
{
    const DefaultValuesTable &table = m_mapping->defaultValues;
    // Replacements apply on their own too (they were skipped without simple
    // or key values).
    if (articles.isEmpty() || table.isEmpty())
        return;
    const OV_DataObjectManager *manager = OV_DataObjectManager::instance();
    // This article item is never stored; convertFieldValue needs it to find the field id and the
    // converted value for a rule's field name.
    std::unique_ptr<OrveloItem> scratch(manager->createItem(QStringLiteral("article")));
    if (!scratch)
        return;
    // Simple values first, then key values, then replacements: a replacement can therefore act on
    // a default written a moment before.
    for (const SimpleValueRule &rule : table.simpleValues) {
        for (const qsizetype i : corvanamappings::targetsOf(rule.level, articles.size())) {
            Orvelo_Artikel &target = articles[i];
            QVariant value;
            int fieldId = 0;
            // A refused value leaves the target's field as it was; the loop goes on with the next
            // article.
            if (convertFieldValue(rule.value.toString(), value, fieldId, *scratch, rule.name, target.ean(), errors))
                target.setValue(fieldId, value);
        }
    }
    const int keyValuesNo = manager->dataDefNo(QStringLiteral("KeyValues"));
    for (const KeyValueRule &rule : table.keyValues) {
        for (const qsizetype i : corvanamappings::targetsOf(rule.level, articles.size())) {
            Orvelo_Artikel &target = articles[i];
            std::unique_ptr<OrveloItem> row(manager->createItem(QStringLiteral("KeyValues")));
            if (!row)
                return;
            row->setValue(QStringLiteral("Key"), rule.key);
            row->setValue(QStringLiteral("LanguageId"), 1);
            const std::pair<const char *, const QString *> texts[] = {
                {"Value1", &rule.value1}, {"Value2", &rule.value2}, {"Value3", &rule.value3}};
            for (const auto &[field, text] : texts) {
                // An empty text leaves its field unset. A text that fails the conversion is left
                // out as well, but the row is still added with its key and the other values.
                if (text->isEmpty())
                    continue;
                QVariant value;
                int fieldId = 0;
                if (convertFieldValue(*text, value, fieldId, *row, QLatin1String(field), target.ean(), errors))
                    row->setValue(fieldId, value);
            }
            target.addToListSequenced(keyValuesNo, row.get());
        }
    }
    for (const ReplaceValueRule &rule : table.replaceValues) {
        // Both sides are compared in upper case. An empty source value matches an empty field, so
        // such a rule fills gaps.
        const QString expectedUpper = rule.sourceValue.toString().toUpper();
        const QString expected = cleanText(expectedUpper);
        for (const qsizetype i : corvanamappings::targetsOf(rule.level, articles.size())) {
            Orvelo_Artikel &target = articles[i];
            // The field is read afresh for each rule, so replacements chain in table order: with A
            // to B followed by B to C on one field, an A ends as C.
            const QString currentUpper = target.value(rule.destinationField).toString().toUpper();
            if (cleanText(currentUpper) != expected)
                continue;
            // Rules for LevelBase are stricter: the texts must also agree before cleanText, so a
            // difference that cleanText removes is enough to keep the old value. Rules for the
            // other levels accept such a difference, on the base article too.
            if (rule.level == LevelBase && currentUpper != expectedUpper)
                continue;
            target.setValue(rule.destinationField, rule.destinationValue);
        }
    }
}
