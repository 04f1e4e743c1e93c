// The classification section of the shop preview: one tab per known
// classification system, the class and its attributes with their values in
// the page's language.

#include "shoppreview/OV_ShopPreview.h"
#include "shoppreview/OV_ShopPreviewHtml.h"

#include "core/datadef/OV_WhereElement.h"
#include "core/items/OV_ClassSystem.h"
#include "db/tables/OV_ClassSystemClasses_Db_Object.h"
#include "db/tables/OV_ClassSystemProperty_Db_Object.h"
#include "db/tables/OV_ClassSystemValue_Db_Object.h"
#include "db/tables/OV_ClassSystem_Db_Object.h"
#include "models/OV_FieldComparators.h"

#include <QMap>
#include <QRegularExpression>
#include <QUuid>

#include <algorithm>

using namespace OV_ShopPreviewHtml;

namespace {

// The where definitions by system that join the translations.
enum ClassWhere { ClassesOfSystem = 1 };
// The number is handed to select() of the property table as its bySystem argument. Each table
// numbers its own where definitions, so this one is 2 while the class and value tables use 1; the
// three are not interchangeable.
enum PropertyWhere { PropertiesOfSystem = 2 };
enum ValueWhere { ValuesOfSystem = 1 };

bool isNumberText(const QString &text)
{
    // "12,5" is a number as "12.5" is.
    bool ok = false;
    QString(text).replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok);
    return ok;
}

// True only for three capital letters followed by three digits: "ABC123" is a code, "abc123" and
// "AB1234" are not. loadClassification() uses it to collect the codes to look up and valueTexts()
// to pick the code to show, so both have to share this one test.
bool isValueCode(const QString &text)
{
    static const QRegularExpression code(QStringLiteral("^[A-Z][A-Z][A-Z]\\d\\d\\d$"));
    return !text.isEmpty() && !isNumberText(text) && code.match(text).hasMatch();
}

// Rows of the table whose key column is one of the keys, for one system:
// one read for all keys (the where definition selects by system and joins
// the translations; the keys are OR-ed filters).
template<typename Table>
QList<OrveloItem> rowsOfKeys(Table *table, const QUuid &systemId, const QString &keyColumn, QStringList keys,
                             int bySystem)
{
    // Repeated and empty keys are dropped first, so each key adds one filter. With no key left, or
    // for a system without an id, the table is not read at all; going on without filters would no
    // longer limit the rows to the wanted keys.
    keys.removeDuplicates();
    keys.removeAll(QString());
    if (systemId.isNull() || keys.isEmpty())
        return {};
    QList<OV_WhereElement> filters;
    for (const QString &key : std::as_const(keys)) {
        OV_WhereElement element(keyColumn, OV_WhereElement::Equal, key);
        // The first filter is not OR-connected, the later ones are: keys A, B and C give "A or B
        // or C".
        element.orConnected = !filters.isEmpty();
        filters << element;
    }
    // The rows are collected as plain OrveloItem, so rowsFor() and translated() work alike for
    // classes, properties and values.
    QList<OrveloItem> out;
    const auto rows = table->select({QVariant(systemId)}, bySystem, -1, -1, {}, false, filters);
    for (const auto &row : rows)
        out << row;
    return out;
}

// The rows whose key field equals the key.
QList<OrveloItem> rowsFor(const QList<OrveloItem> &rows, int keyFieldId, const QString &key)
{
    // The order of the rows is kept, so the first hit here is also the first hit of the read. An
    // empty result is normal for a key the table does not know.
    QList<OrveloItem> out;
    for (const OrveloItem &row : rows)
        if (row.value(keyFieldId).toString() == key)
            out << row;
    return out;
}

// The translation in the language, else in English.
QString translated(const QList<OrveloItem> &rows, int textFieldId, int languageFieldId, const QString &language)
{
    // For "FR" the French text wins; without a French row, or with only blank ones, the "EN" text
    // is taken. If that is missing too the result is empty, and the caller has to supply its own
    // fallback.
    const QString text = OV_ShopPreview::translationFor(rows, textFieldId, languageFieldId, language);
    return text.isEmpty() ? OV_ShopPreview::translationFor(rows, textFieldId, languageFieldId, QStringLiteral("EN"))
                          : text;
}

} // namespace

// Each row holds the code of the system, the name shown on its tab, and the name under which both
// the article data and the class system table are matched. An article entry "BOSS-ISPC" is thus
// shown as "ISPC". The position of a row is also the position of its tab, so reordering the rows
// reorders the page. loadClassification() reads all three columns by index, so a new row needs all
// three.
const QList<QStringList> &OV_ShopPreview::classificationSystems()
{
    static const QList<QStringList> systems{
        {QStringLiteral("E_CLASS_6_2"), QStringLiteral("eCl@ss 6.2"), QStringLiteral("eClass 6.2")},
        {QStringLiteral("E_CLASS_11_1"), QStringLiteral("eCl@ss 11.1"), QStringLiteral("eClass 11.1")},
        {QStringLiteral("E_CLASS_11_0"), QStringLiteral("eCl@ss 11.0"), QStringLiteral("eClass 11.0")},
        {QStringLiteral("E_CLASS_10_1"), QStringLiteral("eCl@ss 10.1"), QStringLiteral("eClass 10.1")},
        {QStringLiteral("E_CLASS_9_1"), QStringLiteral("eCl@ss 9.1"), QStringLiteral("eClass 9.1")},
        {QStringLiteral("E_CLASS_9_0"), QStringLiteral("eCl@ss 9.0"), QStringLiteral("eClass 9.0")},
        {QStringLiteral("E_CLASS_8_1"), QStringLiteral("eCl@ss 8.1"), QStringLiteral("eClass 8.1")},
        {QStringLiteral("E_CLASS_5_1"), QStringLiteral("eCl@ss 5.1"), QStringLiteral("eClass 5.1")},
        {QStringLiteral("E_CLASS_4_1"), QStringLiteral("eCl@ss 4.1"), QStringLiteral("eClass 4.1")},
        {QStringLiteral("UNSPSC"), QStringLiteral("UNSPSC"), QStringLiteral("UNSPSC")},
        {QStringLiteral("ISPC"), QStringLiteral("ISPC"), QStringLiteral("BOSS-ISPC")},
        {QStringLiteral("UFIPA"), QStringLiteral("UFIPA"), QStringLiteral("UFIPA")},
        {QStringLiteral("UFIPA_SPEC"), QStringLiteral("UFIPA_SPEC"), QStringLiteral("UFIPA_SPEC")},
        {QStringLiteral("NEXMART"), QStringLiteral("NEXMART"), QStringLiteral("nexMartClass")},
    };
    return systems;
}

// Makes names comparable despite case and spaces: " eClass 6.2" and "ECLASS6.2" both become
// "eclass6.2". Both sides of a comparison have to go through it.
QString OV_ShopPreview::normalizedName(const QString &text)
{
    return text.trimmed().toLower().remove(QLatin1Char(' '));
}

QString OV_ShopPreview::translationFor(const QList<OrveloItem> &rows, int textFieldId, int languageFieldId,
                                       const QString &language)
{
    // Only the language of the row is cut at the hyphen, so "en-GB" matches "EN" but the caller
    // must pass a language without region. A row with a blank text is passed over, which lets a
    // later row of the same language supply the text.
    for (const OrveloItem &row : rows) {
        const QString rowLanguage = row.value(languageFieldId).toString().section(QLatin1Char('-'), 0, 0);
        const QString text = row.value(textFieldId).toString().trimmed();
        if (!text.isEmpty() && rowLanguage.compare(language, Qt::CaseInsensitive) == 0)
            return text;
    }
    return QString();
}

// Turns the article's classification items into the entries that classificationHtml() draws. Each
// item is matched to a known system, its attributes and values are sorted, the ids and codes they
// need are gathered, and then the properties and coded values are read in one go each before the
// attributes are built.
void OV_ShopPreview::loadClassification()
{
    // On a German page the group description and attribute names come straight from the article;
    // on other pages the class system tables are asked first. The language is the bare upper-case
    // code, "en-us" giving "EN", as translationFor() and valueTexts() expect.
    const bool isGerman = m_languageCode.startsWith(QLatin1String("de"));
    const QString language = m_languageCode.section(QLatin1Char('-'), 0, 0).toUpper();

    // Ids by normalized name, read once for all items. A system without a row here yields a null
    // id below: its tab still appears, but with the article's own texts, since rowsOfKeys()
    // returns nothing for a null id.
    QHash<QString, QUuid> systemIds;
    for (const OV_ClassSystem &system : OV_ClassSystem_Db_Object::instance()->select(QVariantList()))
        systemIds.insert(normalizedName(system.value(OV_ClassSystem::FieldName).toString()),
                         system.value(OV_ClassSystem::FieldId).toUuid());
    const QList<QStringList> &systems = classificationSystems();

    // Keyed by the position in classificationSystems(), so the sorted map yields the tab order
    // whatever the order of the article's items.
    QMap<int, ClassificationEntry> byRow;
    for (const OrveloItem &item : articleList(QStringLiteral("Classification"))) {
        const QString key = normalizedName(itemText(item, QStringLiteral("System")));
        const auto row = std::find_if(systems.cbegin(), systems.cend(),
                                      [&key](const QStringList &system) { return normalizedName(system.at(2)) == key; });
        // An item whose system is not in the list gets no tab.
        if (row == systems.cend())
            continue;
        const QUuid systemId = systemIds.value(key);
        ClassificationEntry entry;
        entry.systemCode = row->at(0);
        entry.systemName = row->at(1);
        entry.groupId = itemText(item, QStringLiteral("GroupId"));
        entry.groupDescription = itemText(item, QStringLiteral("GroupDescription"));
        if (!isGerman) {
            QString text;
            if (!systemId.isNull()) {
                const QList<OrveloItem> classes = rowsOfKeys(OV_ClassSystemClasses_Db_Object::instance(), systemId,
                                                             QStringLiteral("ClassCode"), {entry.groupId},
                                                             ClassesOfSystem);
                text = translated(classes, OV_ClassSystemClasses_Db_Object::translationFieldId,
                                  OV_ClassSystemClasses_Db_Object::isoLanguageCodeFieldId, language);
            }
            // Without a translated class name the article's description is used, and without that
            // the group id, so the heading is blank only when all three are.
            if (text.isEmpty())
                text = entry.groupDescription.isEmpty() ? entry.groupId : entry.groupDescription;
            entry.groupDescription = text;
        }

        // Sorting comes before the gathering loop because propertyIds and valueRows are later read
        // with the index of the sorted attributes. The stable sort leaves attributes that compare
        // equal in their given order.
        QList<OrveloItem> attributes = item.list(QStringLiteral("ClassifiAttribs"));
        std::stable_sort(attributes.begin(), attributes.end(), OV_FieldOrder::byAttributeId);
        // propertyIds and valueRows get exactly one element per attribute, even an empty one, to
        // stay parallel to attributes. codes has no such tie: an attribute without a coded value
        // adds nothing.
        QStringList propertyIds;
        QStringList codes;
        QList<QList<OrveloItem>> valueRows;
        for (const OrveloItem &attribute : std::as_const(attributes)) {
            propertyIds << itemText(attribute, QStringLiteral("AttributeId"));
            QList<OrveloItem> values = attribute.list(QStringLiteral("ClassAttribValues"));
            std::stable_sort(values.begin(), values.end(), OV_FieldOrder::bySequence);
            for (const OrveloItem &value : std::as_const(values)) {
                const QString text = itemText(value, QStringLiteral("Value"));
                // One code per attribute is enough, as valueTexts() shows only the first. Of the
                // values "12", "ABC001", "ABC002" only "ABC001" is looked up. The sorted rows go
                // into valueRows so that valueTexts() meets the same code first.
                if (isValueCode(text)) {
                    codes << text;
                    break;
                }
            }
            valueRows << values;
        }
        auto *propertyTable = OV_ClassSystemProperty_Db_Object::instance();
        // Two reads per classification item instead of two per attribute; the loop below picks
        // each attribute's rows out of these lists.
        const QList<OrveloItem> properties
            = rowsOfKeys(propertyTable, systemId, QStringLiteral("PropertyId"), propertyIds, PropertiesOfSystem);
        const QList<OrveloItem> codedValues = rowsOfKeys(OV_ClassSystemValue_Db_Object::instance(), systemId,
                                                         QStringLiteral("ValueId"), codes, ValuesOfSystem);
        const int propertyIdField = propertyTable->tableDef().fieldId(QStringLiteral("PropertyId"));
        const int valueIdField = OV_ClassSystemValue_Db_Object::instance()->tableDef().fieldId(QStringLiteral("ValueId"));

        for (int i = 0; i < attributes.size(); ++i) {
            const OrveloItem &attribute = attributes.at(i);
            ClassificationAttribute out;
            out.attributeId = propertyIds.at(i);
            out.name = itemText(attribute, QStringLiteral("Description"));
            const QList<OrveloItem> own = out.attributeId.isEmpty() ? QList<OrveloItem>()
                                                                    : rowsFor(properties, propertyIdField, out.attributeId);
            // The unit is taken from the first row, in whatever language that row is, and for
            // German pages too.
            if (!own.isEmpty())
                out.unit = own.first().value(OV_ClassSystemProperty_Db_Object::unitShortNameFieldId).toString().trimmed();
            if (!isGerman) {
                // Name on a page that is not German: the translated property name, else the
                // article's description, else the attribute id.
                QString text = translated(own, OV_ClassSystemProperty_Db_Object::translationFieldId,
                                          OV_ClassSystemProperty_Db_Object::isoLanguageCodeFieldId, language);
                if (text.isEmpty())
                    text = out.name;
                out.name = text.isEmpty() ? out.attributeId : text;
            }
            out.values = valueTexts(valueRows.at(i), systemId, language, codedValues, valueIdField);
            entry.attributes << out;
        }
        // When two items name the same system, the later one replaces the earlier, so a system
        // never has two tabs.
        const int index = int(row - systems.cbegin());
        byRow.insert(index, entry);
    }
    m_data.classifications = byRow.values();
    // The selected tab survives a reload while its index still exists; with 2 entries an index of
    // 2 falls back to 0. classificationHtml() indexes the entries with it unchecked and relies on
    // this step.
    if (m_selectedClassification >= m_data.classifications.size() || m_selectedClassification < 0)
        m_selectedClassification = 0;
}

// Picks the texts to show for one attribute, in three steps: a value code decides alone; otherwise
// the words in the page's language are followed by the numbers; if that gives nothing, the words
// marked "GB" are used. The rows must already be in display order, and codedValues must hold the
// rows read for the codes.
QStringList OV_ShopPreview::valueTexts(const QList<OrveloItem> &rows, const QUuid &systemId, const QString &language,
                                       const QList<OrveloItem> &codedValues, int valueIdField)
{
    QStringList values;
    for (const OrveloItem &row : rows) {
        const QString text = itemText(row, QStringLiteral("Value"));
        if (!isValueCode(text))
            continue;
        // Without a system id no translation can be looked up, so the code itself is shown, as it
        // also is when the lookup finds no text.
        if (systemId.isNull())
            return {text};
        const QString shown = translated(rowsFor(codedValues, valueIdField, text),
                                         OV_ClassSystemValue_Db_Object::translationFieldId,
                                         OV_ClassSystemValue_Db_Object::isoLanguageCodeFieldId, language);
        return {shown.isEmpty() ? text : shown};
    }
    const auto languageOf = [](const OrveloItem &row) {
        return itemText(row, QStringLiteral("Language")).trimmed().toUpper();
    };
    // Numbers are left to the next loop, because they are wanted whatever language their row has.
    for (const OrveloItem &row : rows) {
        const QString text = itemText(row, QStringLiteral("Value"));
        if (!text.isEmpty() && !isNumberText(text) && languageOf(row) == language)
            values << text;
    }
    // A number repeated for several languages is listed once. For "EN", the rows "rot" (DE), "red"
    // (EN), "12,5" (DE) and "12,5" (EN) give "red" and "12,5".
    for (const OrveloItem &row : rows) {
        const QString text = itemText(row, QStringLiteral("Value"));
        if (isNumberText(text) && !values.contains(text))
            values << text;
    }
    // Reached only when there is neither a word in the page's language nor a number: on a French
    // page "rot" (DE) and "red" (GB) give "red".
    if (values.isEmpty())
        for (const OrveloItem &row : rows) {
            const QString text = itemText(row, QStringLiteral("Value"));
            if (!text.isEmpty() && languageOf(row) == QLatin1String("GB"))
                values << text;
        }
    return values;
}

// Draws the tab row and, below it, only the selected entry. With no entries the result is empty,
// so the page gets no box and no heading either.
QString OV_ShopPreview::classificationHtml() const
{
    const QList<ClassificationEntry> &entries = m_data.classifications;
    if (entries.isEmpty())
        return QString();
    const int sel = m_selectedClassification;
    QString tabs = QStringLiteral("<table cellpadding=\"6\" cellspacing=\"0\"><tr>");
    for (int i = 0; i < entries.size(); ++i) {
        const bool selected = i == sel;
        // The tab number in the "preview:" link is the index into the entries, the same numbering
        // as m_selectedClassification. The style attribute is filled on its own first and then
        // inserted as an argument, since fill() does not look for placeholders inside arguments.
        tabs += fill(QStringLiteral("<td%1><a href=\"preview:class/%2\" style=\"color:%3;\">%4</a></td>"),
                     {selected ? fill(QStringLiteral(" style=\"border-bottom:2px solid %1;\""),
                                      {QString::fromLatin1(accentColour)})
                               : QString(),
                      QString::number(i), selected ? QString::fromLatin1(accentColour) : QStringLiteral("#666666"),
                      escape(entries.at(i).systemName)});
    }
    tabs += QStringLiteral("</tr></table>");
    const ClassificationEntry &entry = entries.at(sel);
    const QString muted = QString::fromLatin1(mutedColour);
    QString body = tabs
        + fill(QStringLiteral("<table width=\"100%\" cellpadding=\"4\" cellspacing=\"0\"><tr><td><b>%1</b>&nbsp;<span "
                              "style=\"font-size:11px; color:%2;\">%3</span></td><td align=\"right\" "
                              "style=\"color:%2;\">%4</td></tr></table>"),
               {escape(entry.groupDescription), muted, escape(entry.groupId), escape(entry.systemName)});
    if (!entry.attributes.isEmpty()) {
        body += QStringLiteral("<table width=\"100%\" cellpadding=\"8\" cellspacing=\"0\">");
        for (int j = 0; j < entry.attributes.size(); ++j) {
            const ClassificationAttribute &attribute = entry.attributes.at(j);
            QStringList values;
            // The values are escaped one by one before joining, because the cell they end up in is
            // inserted as HTML.
            for (const QString &value : attribute.values)
                values << escape(value);
            // A unit of "1" is not printed: the value "10" with unit "mm" shows "10 mm", with unit
            // "1" just "10".
            const QString unit = attribute.unit == QLatin1String("1") ? QString() : escape(attribute.unit);
            body += fill(QStringLiteral("<tr%1><td width=\"15%\" style=\"color:%2;\">%3</td><td width=\"25%\">%4</td>"
                                        "<td>%5</td></tr>"),
                         {rowBackground(j), muted, escape(attribute.attributeId), escape(attribute.name),
                          values.join(QStringLiteral(", ")) + QStringLiteral("&nbsp;") + unit});
        }
        body += QStringLiteral("</table>");
    }
    return sectionBox(label(QStringLiteral("Classification")), body);
}
