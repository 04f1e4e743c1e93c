/*
 * Produces an article text by gathering the stored attribute values and handing them to the rule
 * that fits the article's class, text type and language. createText leads the way: it resolves the
 * names and ids, groups the values by attribute, equips a copy of the rule with its surroundings
 * and lets the rule evaluate itself. What depends on the class system or language is read on first
 * need and kept in the members for the creator's lifetime. The article's values are selected anew
 * for each text.
 */
#include "classsystem/OV_ClassificationTextCreator.h"

#include "core/items/KQ_Language.h"
#include "core/items/OV_ClassSystem.h"
#include "db/OV_TableObjectOn.h"
#include "db/tables/OV_ClassSystemClasses_Db_Object.h"
#include "db/tables/OV_ClassSystemCreateTextRule_Db_Object.h"
#include "db/tables/OV_ClassSystemValue_Db_Object.h"
#include "db/tables/OV_ClassSystem_Db_Object.h"
#include "db/tables/OV_ClassificationAttributesValues_Db_Object.h"
#include "db/tables/OV_Language_Db_Object.h"

OV_ClassificationTextCreator::OV_ClassificationTextCreator(QObject *parent)
    : QObject(parent)
{
}

const QHash<QString, int> &OV_ClassificationTextCreator::textTypes()
{
    static const QHash<QString, int> types{{QStringLiteral("LANGTEXT"), 100},
                                           {QStringLiteral("UEBERSCHRIFT"), 101},
                                           {QStringLiteral("KURZTEXT"), 102},
                                           {QStringLiteral("LANGTEXTGETRENNT"), 103}};
    return types;
}

void OV_ClassificationTextCreator::setConnection(const Orvelo_DB_Connection &connection)
{
    // Caches already filled are kept, so the connection should be set before the first text is
    // made.
    m_connection = connection;
    m_ownConnection = true;
}

Orvelo_DB_Connection &OV_ClassificationTextCreator::connection()
{
    // Returns a reference because createText passes its address on to the rule.
    return m_ownConnection ? m_connection : OV_ClassSystem_Db_Object::instance()->connection();
}

QUuid OV_ClassificationTextCreator::classSystemId(const QString &name)
{
    const auto found = m_classSystems.constFind(name);
    if (found != m_classSystems.constEnd())
        return found.value();
    auto table = tableObjectOn<OV_ClassSystem_Db_Object>(connection());
    const QList<OV_ClassSystem> rows = table->select({name}, OV_ClassSystem_Db_Object::ByName);
    // An unknown name is not remembered, so the next call asks the database again.
    if (rows.isEmpty())
        return QUuid();
    const QUuid id = rows.first().value(10306).toUuid();
    m_classSystems.insert(name, id);
    return id;
}

QString OV_ClassificationTextCreator::createText(const QString &classSystemName, const QString &textTypeName,
                                                 const QUuid &articleId, int languageId, const QString &headline)
{
    // An unknown text type ends here, before the database is asked.
    const auto type = textTypes().constFind(textTypeName);
    if (type == textTypes().constEnd())
        return QString();
    const QUuid systemId = classSystemId(classSystemName);
    if (systemId.isNull())
        return QString();
    const QString language = languageCode(languageId);

    auto values = tableObjectOn<OV_ClassificationAttributesValues_Db_Object>(connection());
    const QList<OrveloItem> rows = values->select({classSystemName, articleId, language}, 1);
    if (rows.isEmpty())
        return QString();
    // The class is taken from the first row alone; the rows were selected for one class system,
    // article and language.
    const QString classCode = rows.first().value(OV_ClassificationAttributesValues_Db_Object::groupIdFieldId).toString();
    OV_ClassSystemCreateTextRule::AttributeValues attributeValues;
    // An attribute with several values keeps them all in the order selected: two rows with code
    // "A1" become one key with a list of two. Rows without a code are left out.
    for (const OrveloItem &row : rows) {
        const QString code = row.value(OV_ClassificationAttributesValues_Db_Object::attributeIdFieldId).toString();
        if (!code.isEmpty())
            attributeValues[code].append(row);
    }

    // ruleFor returns by value, so the names, language and connection set below belong to this
    // text and do not alter the cached rule.
    OV_ClassSystemCreateTextRule rule = ruleFor(systemId, classCode, type.value(), languageId);
    rule.classNames = classNames(systemId, language);
    rule.languageCode = language;
    rule.classSystemName = classSystemName;
    rule.classSystemId = systemId;
    // Only the address is stored; it refers to the member or to the shared table object's
    // connection, not to a temporary, and so holds through evaluate.
    rule.connection = &connection();
    // The groups are read once per class system and language.
    const QPair<QString, QString> groupKey(classSystemName, language);
    // Groups already read are handed over with the loaded mark set. Otherwise they are loaded only
    // for a template that mentions "group.", after the rule has received its class system,
    // language and connection. An empty result is kept as well.
    const auto groups = m_groups.constFind(groupKey);
    if (groups != m_groups.constEnd()) {
        rule.groups = groups.value();
        rule.groupsLoaded = true;
    } else if (rule.value(OV_ClassSystemCreateTextRule::FieldTemplate).toString().contains(QStringLiteral("group."))) {
        rule.loadGroups();
        m_groups.insert(groupKey, rule.groups);
    }
    return rule.evaluate(classCode, attributeValues, valueTranslations(systemId, language), headline);
}

OV_ClassSystemCreateTextRule OV_ClassificationTextCreator::ruleFor(const QUuid &classSystemId,
                                                                   const QString &classCode, int textTypeId,
                                                                   int languageId)
{
    const QPair<QUuid, int> key(classSystemId, languageId);
    // One select fetches the rules of all classes and text types for this system and language, so
    // texts for other classes need no further query. A pair without rules is remembered as an
    // empty table.
    auto cached = m_rules.find(key);
    if (cached == m_rules.end()) {
        auto table = tableObjectOn<OV_ClassSystemCreateTextRule_Db_Object>(connection());
        QHash<QString, QHash<int, OV_ClassSystemCreateTextRule>> byClass;
        // Of two rows with the same class code and type, the later one replaces the earlier.
        for (const OV_ClassSystemCreateTextRule &row :
             table->select({classSystemId, languageId}, OV_ClassSystemCreateTextRule_Db_Object::WhereSystemLanguage))
            byClass[row.value(OV_ClassSystemCreateTextRule_Db_Object::classCodeFieldId).toString()].insert(
                row.value(OV_ClassSystemCreateTextRule::FieldType).toInt(), row);
        cached = m_rules.insert(key, byClass);
    }
    // A missing class or text type yields a default-constructed rule rather than an error.
    return cached.value().value(classCode).value(textTypeId);
}

OV_ClassificationTextCreator::Translations OV_ClassificationTextCreator::readTranslations(bool classes,
                                                                                         const QUuid &classSystemId)
{
    Translations result;
    // The language is put in upper case to match the codes from languageCode: a row marked "de" is
    // found under "DE". A repeated code within a language keeps the last translation read.
    const auto file = [&](const OrveloItem &row, int codeField, int translationField, int languageField) {
        result[row.value(languageField).toString().toUpper()].insert(row.value(codeField).toString(),
                                                                     row.value(translationField).toString());
    };
    // The two tables hold the code under different field ids, 10310 for classes and 10309 for
    // values, hence the field arguments of the helper.
    if (classes) {
        auto table = tableObjectOn<OV_ClassSystemClasses_Db_Object>(connection());
        for (const OrveloItem &row : table->select({classSystemId}, 1))
            file(row, 10310, OV_ClassSystemClasses_Db_Object::translationFieldId,
                 OV_ClassSystemClasses_Db_Object::isoLanguageCodeFieldId);
    } else {
        auto table = tableObjectOn<OV_ClassSystemValue_Db_Object>(connection());
        for (const OV_ClassSystemValue &row : table->select({classSystemId}, 1))
            file(row, 10309, OV_ClassSystemValue_Db_Object::translationFieldId,
                 OV_ClassSystemValue_Db_Object::isoLanguageCodeFieldId);
    }
    return result;
}

QHash<QString, QString> OV_ClassificationTextCreator::classNames(const QUuid &classSystemId,
                                                                 const QString &languageCode)
{
    // The cache is keyed by class system only, because one read brings in all its languages; a
    // second language costs no query. The language code must be in upper case, and an unknown one
    // gives an empty table.
    auto cached = m_classNames.find(classSystemId);
    if (cached == m_classNames.end())
        cached = m_classNames.insert(classSystemId, readTranslations(true, classSystemId));
    return cached.value().value(languageCode);
}

QHash<QString, QString> OV_ClassificationTextCreator::valueTranslations(const QUuid &classSystemId,
                                                                        const QString &languageCode)
{
    // Works like classNames but on the value table, with a cache of its own, since class codes and
    // value codes are separate sets.
    auto cached = m_valueTranslations.find(classSystemId);
    if (cached == m_valueTranslations.end())
        cached = m_valueTranslations.insert(classSystemId, readTranslations(false, classSystemId));
    return cached.value().value(languageCode);
}

QString OV_ClassificationTextCreator::languageCode(int languageId)
{
    // The whole language table is read at the first call; as long as it yields no rows, later
    // calls read it again.
    if (m_languageCodes.isEmpty()) {
        auto table = tableObjectOn<OV_Language_Db_Object>(connection());
        for (const KQ_Language &row : table->allLanguages())
            m_languageCodes.insert(row.value(KQ_Language::FieldId).toInt(), row.value(KQ_Language::FieldIso).toString().toUpper());
    }
    // An unknown id gives an empty code, which createText passes on to its select as it is.
    return m_languageCodes.value(languageId);
}
