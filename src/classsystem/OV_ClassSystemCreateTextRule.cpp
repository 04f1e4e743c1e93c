/*
 * Builds a text from a template whose bracketed tokens stand for attribute values, a headline or a
 * class name. On first use evaluate resolves group references, dropping groups without values and
 * expanding the others, then turns the template into a format string with numbered placeholders
 * and a token list, both stored in the rule. It then renders the placeholders in one pass, looking
 * up property and value names in tables shared by all rules and kept per class system. Those
 * tables are filled on demand or set from outside, and a mutex guards them.
 */
#include "core/items/OV_ClassSystemCreateTextRule.h"

#include "db/OV_TableObjectOn.h"
#include "db/Orvelo_DB_Connection.h"
#include "db/tables/OV_ClassSystemPropertiesGroups_DB_Object.h"
#include "db/tables/OV_ClassSystemProperty_Db_Object.h"
#include "db/tables/OV_ClassSystemValue_Db_Object.h"
#include "db/tables/OV_ClassificationAttributesValues_Db_Object.h"

#include <QDebug>
#include <QMutex>
#include <QMutexLocker>
#include <QSet>
#include <QStringList>

#include <algorithm>

namespace {

const QString groupMark = QStringLiteral("group.");
// A group text that keeps bringing in references stops growing here.
constexpr qsizetype maxExpandedLength = 64 * 1024;

// One mutex covers both maps. A table that was loaded empty is still an entry, so a class system
// without rows is not queried again until clearTables.
struct Tables
{
    QMutex mutex;
    QHash<QUuid, QHash<QString, OV_ClassSystemCreateTextRule::Property>> properties;
    QHash<QUuid, QHash<QString, QString>> valueNames;
};

// The static is built on first use, which C++ makes thread-safe. The function does not lock:
// callers must hold the mutex while they touch the maps.
Tables &tables()
{
    static Tables t;
    return t;
}

// The separator and the body of a token.
struct TokenParts
{
    QString separator;
    QString body;
};

// A leading quoted part is the separator: ", "+C1 in a token gives the separator comma and space
// and the body +C1. Without a leading quote the whole token is the body. With an unclosed quote
// everything after it is the separator and the body is empty.
TokenParts splitToken(const QString &token)
{
    if (!token.startsWith(QLatin1Char('"')))
        return {QString(), token};
    const qsizetype close = token.indexOf(QLatin1Char('"'), 1);
    if (close < 0)
        return {token.mid(1), QString()};
    return {token.mid(1, close - 1), token.mid(close + 1)};
}

// The group number between "group." and the closing bracket, or -1.
int groupNumber(const QString &text, qsizetype mark, qsizetype close)
{
    // Blanks around the number are allowed, so "group. 12 ]" gives 12. Anything that is not a
    // whole number gives -1, which matches no group because loadGroups skips negative ids.
    bool ok = false;
    const int number = text.mid(mark + groupMark.size(), close - mark - groupMark.size()).trimmed().toInt(&ok);
    return ok ? number : -1;
}

// One "[... group.N]" reference of a template: its opening bracket (the
// previous reference's when it has none of its own), "group." and the
// closing bracket.
struct GroupReference
{
    qsizetype open = -1;
    qsizetype mark = -1;
    qsizetype close = -1;
    int number = -1;
};

// Walks the group references of a template from left to right.
class GroupReferenceScan
{
public:
    explicit GroupReferenceScan(const QString &text) : m_text(text) {}
    // The next reference, false after the last one or an unclosed one.
    bool next(GroupReference &ref)
    {
        ref.mark = m_text.indexOf(groupMark, m_from);
        if (ref.mark < 0)
            return false;
        ref.open = m_text.lastIndexOf(QLatin1Char('['), ref.mark);
        if (ref.open < 0)
            ref.open = m_previousOpen;
        m_previousOpen = ref.open;
        ref.close = m_text.indexOf(QLatin1Char(']'), ref.mark);
        if (ref.close < 0)
            return false;
        // The next search starts at this closing bracket, so the same "group." is not found twice
        // in an unchanged text.
        m_from = ref.close;
        ref.number = groupNumber(m_text, ref.mark, ref.close);
        return true;
    }

private:
    // A reference, not a copy: expandGroups changes the string during the scan, and later searches
    // run on the changed text from the position in m_from. The string must outlive the scan.
    const QString &m_text;
    qsizetype m_from = 0;
    qsizetype m_previousOpen = -1;
};

// The bracketed tokens of a text, brackets excluded.
QStringList bracketedTokens(const QString &text)
{
    // Brackets do not nest, and an unclosed one ends the search: "a[X]b[Y" gives only X. An empty
    // pair gives an empty token.
    QStringList tokens;
    qsizetype from = 0;
    while (true) {
        const qsizetype open = text.indexOf(QLatin1Char('['), from);
        if (open < 0)
            break;
        const qsizetype close = text.indexOf(QLatin1Char(']'), open + 1);
        if (close < 0)
            break;
        tokens.append(text.mid(open + 1, close - open - 1));
        from = close + 1;
    }
    return tokens;
}

} // namespace

QString OV_ClassSystemCreateTextRule::attributeValueText(const AttributeValues &attributeValues,
                                                         const QString &code)
{
    // Several rows of one attribute are joined with a comma. An unknown code gives an empty text,
    // which the callers take as "no value".
    QStringList values;
    for (const OrveloItem &row : attributeValues.value(code))
        values.append(row.value(OV_ClassificationAttributesValues_Db_Object::valueFieldId).toString());
    return values.join(QStringLiteral(", "));
}

void OV_ClassSystemCreateTextRule::loadGroups()
{
    // Leaves groupsLoaded unset while the language, class system name or connection is missing, so
    // a later call can still load.
    if (groupsLoaded || languageCode.isEmpty() || classSystemName.isEmpty() || !connection)
        return;
    // Set before the query, so a result without rows does not lead to a new query on each call.
    groupsLoaded = true;
    auto table = tableObjectOn<OV_ClassSystemPropertiesGroups_DB_Object>(*connection);
    const QList<OrveloItem> rows = table->select({languageCode.toUpper(), classSystemName},
                                                 OV_ClassSystemPropertiesGroups_DB_Object::WhereLanguageSystem);
    for (const OrveloItem &row : rows) {
        const int id = row.value(10306).toInt();
        // The first row of an id wins; later rows with the same id are ignored.
        if (id < 0 || groups.contains(id))
            continue;
        groups.insert(id, {id, row.value(10308).toString(), row.value(10309).toString()});
    }
}

void OV_ClassSystemCreateTextRule::removeEmptyGroups(QString &templateText,
                                                     const AttributeValues &attributeValues) const
{
    if (templateText.isEmpty() || !templateText.contains(groupMark) || attributeValues.isEmpty())
        return;
    QList<std::pair<qsizetype, qsizetype>> marked; // opening bracket, reference length
    GroupReferenceScan scan(templateText);
    GroupReference ref;
    while (scan.next(ref)) {
        if (ref.open < 0 || !groups.contains(ref.number))
            continue;
        const qsizetype open = ref.open;
        const QString reference = templateText.mid(open, ref.close - open + 1).trimmed();
        const OV_ClassSystemPropertiesGroup &group = groups[ref.number];
        // A group goes only when as many of its tokens lack a value as its template has opening
        // brackets. With a name without brackets and the template [A][B], 2 are expected: if A and
        // B are both without values the reference is marked, if only A is, the count stays at 1
        // and the group is kept.
        const qsizetype expected = group.GroupTemplate.count(QLatin1Char('['));
        qsizetype empty = 0;
        for (const QString &token : bracketedTokens(group.GroupName + group.GroupTemplate)) {
            QString rest = splitToken(token).body;
            if (rest.isEmpty())
                continue;
            if ((rest.startsWith(QLatin1Char('+')) || rest.startsWith(QLatin1Char('#'))) && rest.size() > 6)
                rest.remove(0, 1);
            if (attributeValueText(attributeValues, rest).isEmpty())
                ++empty;
            if (empty == expected) {
                marked.append({open, reference.size()});
                break;
            }
        }
    }
    // Removal runs from the right end to the left, so the positions still to be handled stay
    // valid. With references at 0 and 20, removing the one at 0 first would shift the other.
    std::sort(marked.begin(), marked.end(), [](const auto &a, const auto &b) { return a.first > b.first; });
    for (const auto &[open, length] : marked)
        templateText.remove(open, length);
}

void OV_ClassSystemCreateTextRule::expandGroups(QString &templateText) const
{
    GroupReferenceScan scan(templateText);
    GroupReference ref;
    // The size is tested before each step, so a group that refers to itself cannot expand for
    // ever. The last replacement may still take the text past the limit, and references left over
    // then stay in it.
    while (templateText.size() <= maxExpandedLength && scan.next(ref)) {
        if (ref.open < 0 || !groups.contains(ref.number))
            continue;
        // What stands between the bracket and "group." becomes the separator once its quotes are
        // gone: [", "group.3] puts a comma and a space before the group's name and template.
        QString separator = templateText.mid(ref.open + 1, ref.mark - ref.open - 1);
        separator.remove(QLatin1Char('"'));
        const QString reference = templateText.mid(ref.open, ref.close - ref.open + 1).trimmed();
        const OV_ClassSystemPropertiesGroup &group = groups[ref.number];
        const QString text = group.GroupName + group.GroupTemplate;
        // Replaces every occurrence of the same reference text at once, not just the one found by
        // the scan.
        if (!reference.isEmpty() && !text.isEmpty())
            templateText.replace(reference, separator + text);
    }
}

QString OV_ClassSystemCreateTextRule::evaluate(const QString &classCode, const AttributeValues &attributeValues,
                                               const QHash<QString, QString> &valueTranslations,
                                               const QString &headline)
{
    // A stored format means the template was parsed before: it is not read again, and the stored
    // tokens are used. Format and tokens belong together, because placeholder n means token n,
    // counted from 1.
    QString format = value(FieldFormat).toString();
    QStringList tokens;
    if (format.isEmpty()) {
        QString work = value(FieldTemplate).toString();
        if (work.contains(groupMark)) {
            // Removal has to come before expansion, since it looks for the group references that
            // expansion replaces with their content.
            loadGroups();
            if (!groups.isEmpty()) {
                removeEmptyGroups(work, attributeValues);
                expandGroups(work);
            }
        }
        qDebug().noquote() << "sText : " << work;
        // Literal percent signs are doubled, so that only placeholders
        // stand alone.
        const auto literal = [](QString text) { return text.replace(QLatin1Char('%'), QStringLiteral("%%")); };
        // Example: Size [A] at 5%["-"B] becomes the format Size %1 at 5%%%2 with the tokens A and
        // "-"B. The separator stays inside its token and is split off only when rendering.
        while (true) {
            const qsizetype open = work.indexOf(QLatin1Char('['));
            const qsizetype close = open < 0 ? -1 : work.indexOf(QLatin1Char(']'), open + 1);
            if (close < 0)
                break; // an unclosed bracket stays literal text
            format += literal(work.left(open));
            tokens.append(work.mid(open + 1, close - open - 1));
            work = work.mid(close + 1);
            format += QLatin1Char('%') + QString::number(tokens.size());
        }
        format += literal(work);
        setValue(FieldFormat, format);
        setValue(FieldTokens, tokens);
    } else {
        tokens = value(FieldTokens).toStringList();
    }

    QHash<QString, Property> properties;
    QHash<QString, QString> valueNames;
    // Without a connection only tables that are already in the cache are used, for instance those
    // given through setPropertyTable.
    if (connection) {
        loadPropertyTable(classSystemId, *connection);
        loadValueNameTable(classSystemId, *connection);
    }
    // These are copies taken under the lock, so rendering needs no lock and is not affected when
    // another thread clears the tables.
    properties = propertyTable(classSystemId);
    valueNames = valueNameTable(classSystemId);

    const auto render = [&](const QString &token, bool useSeparator) -> QString {
        const TokenParts parts = splitToken(token);
        const QString separator = useSeparator ? parts.separator : QString();
        const QString &body = parts.body;
        QString out;
        if (body == QLatin1String("HEADLINE"))
            return separator + headline;
        if (body == QLatin1String("CLASSNAME"))
            return separator + classNames.value(classCode);
        // The "+" form writes the property name before each part. With the separator ", ", the
        // name Width, the unit mm and the value 10||20 it gives ", Width: 10 mm, Width: 20 mm". A
        // part found among the value names is shown by that name and gets no unit.
        if (body.startsWith(QLatin1Char('+'))) {
            const QString code = body.mid(1);
            const Property property = properties.value(code);
            const QString values = attributeValueText(attributeValues, code);
            if (values.isEmpty())
                return out;
            for (const QString &rawPart : values.split(QStringLiteral("||"))) {
                const QString part = rawPart.trimmed();
                out += separator + property.name + QStringLiteral(": ");
                if (valueNames.contains(part))
                    out += valueNames.value(part);
                else
                    out += property.unit.isEmpty() ? part : part + QLatin1Char(' ') + property.unit;
            }
            return out;
        }
        const QString code = body.startsWith(QLatin1Char('#')) ? body.mid(1) : body;
        const Property property = properties.value(code);
        const QString values = attributeValueText(attributeValues, code);
        // A Bool property shows its own name, and only if the whole value text equals this code.
        // Any other value renders as nothing, without a separator.
        if (property.dataType == QLatin1String("Bool")) {
            if (values == QLatin1String("CAA016") && !property.name.isEmpty())
                out = separator + property.name;
            return out;
        }
        if (values.isEmpty())
            return out;
        for (const QString &rawPart : values.split(QStringLiteral("||"))) {
            // A part without a registered name is shown as it is; one whose registered name is
            // empty adds neither separator nor text. Unlike in the "+" form, the unit also follows
            // named values.
            const QString part = rawPart.trimmed();
            if (!valueNames.contains(part))
                out += separator + part;
            else if (!valueNames.value(part).isEmpty())
                out += separator + valueNames.value(part);
            if (!property.unit.isEmpty())
                out += QLatin1Char(' ') + property.unit;
        }
        return out;
    };

    // One pass over the format string: a value that holds "%2" stays text.
    QString result;
    for (qsizetype i = 0; i < format.size(); ++i) {
        const QChar c = format.at(i);
        if (c != QLatin1Char('%')) {
            result += c;
            continue;
        }
        // Turns the doubled sign from the parsing step back into one and skips its second half, so
        // it is not taken for the start of a placeholder.
        if (i + 1 < format.size() && format.at(i + 1) == QLatin1Char('%')) {
            result += QLatin1Char('%');
            ++i;
            continue;
        }
        qsizetype end = i + 1;
        while (end < format.size() && format.at(end).isDigit())
            ++end;
        // A percent sign without digits gives 0 here. Like a number beyond the token list, it is
        // left out of the result.
        const int number = format.mid(i + 1, end - i - 1).toInt();
        i = end - 1;
        if (number < 1 || number > tokens.size())
            continue;
        const qsizetype percent = result.indexOf(QLatin1Char('%'));
        // While the result is still empty the separator is dropped, so the text does not begin
        // with one when the first tokens had no value.
        const bool useSeparator = !(percent < 0 ? result : result.left(percent)).isEmpty();
        QString rendered = render(tokens.at(number - 1), useSeparator);
        // The lookup uses the complete rendered text, including separator, property name and unit:
        // ", red" is found only under ", red", not under "red". A text without an entry stays as
        // it is.
        const auto translated = valueTranslations.constFind(rendered);
        if (translated != valueTranslations.constEnd())
            rendered = translated.value();
        result += rendered;
    }
    return result;
}

// The lock is released during the query, so other threads are not held up by the database. Two
// threads may therefore load the same table, which is why the id is checked again before
// inserting: the table already there stays. Of several rows with the same code the last one
// counts.
void OV_ClassSystemCreateTextRule::loadPropertyTable(const QUuid &classSystemId, Orvelo_DB_Connection &connection)
{
    {
        QMutexLocker lock(&tables().mutex);
        if (tables().properties.contains(classSystemId))
            return;
    }
    auto table = tableObjectOn<OV_ClassSystemProperty_Db_Object>(connection);
    QHash<QString, Property> loaded;
    for (const OV_ClassSystemProperty &row : table->select({classSystemId}, 2))
        loaded.insert(row.value(10309).toString(),
                      {row.value(10311).toString(),
                       row.value(OV_ClassSystemProperty_Db_Object::dataTypeNameFieldId).toString(),
                       row.value(OV_ClassSystemProperty_Db_Object::unitShortNameFieldId).toString()});
    QMutexLocker lock(&tables().mutex);
    if (!tables().properties.contains(classSystemId))
        tables().properties.insert(classSystemId, loaded);
}

// Locks in the same two steps as loadPropertyTable. Empty names are kept, because render treats
// them differently from missing ones.
void OV_ClassSystemCreateTextRule::loadValueNameTable(const QUuid &classSystemId, Orvelo_DB_Connection &connection)
{
    {
        QMutexLocker lock(&tables().mutex);
        if (tables().valueNames.contains(classSystemId))
            return;
    }
    auto table = tableObjectOn<OV_ClassSystemValue_Db_Object>(connection);
    QHash<QString, QString> loaded;
    for (const OV_ClassSystemValue &row : table->select({classSystemId}, 4))
        loaded.insert(row.value(10309).toString(), row.value(10311).toString());
    QMutexLocker lock(&tables().mutex);
    if (!tables().valueNames.contains(classSystemId))
        tables().valueNames.insert(classSystemId, loaded);
}

// Returns a copy, or an empty table for a class system that is not in the cache; it does not load
// anything.
QHash<QString, OV_ClassSystemCreateTextRule::Property>
OV_ClassSystemCreateTextRule::propertyTable(const QUuid &classSystemId)
{
    QMutexLocker lock(&tables().mutex);
    return tables().properties.value(classSystemId);
}

QHash<QString, QString> OV_ClassSystemCreateTextRule::valueNameTable(const QUuid &classSystemId)
{
    QMutexLocker lock(&tables().mutex);
    return tables().valueNames.value(classSystemId);
}

// Replaces an existing table. Afterwards loadPropertyTable finds the id and does not query, so the
// given table stays in use until it is set again or cleared.
void OV_ClassSystemCreateTextRule::setPropertyTable(const QUuid &classSystemId, const QHash<QString, Property> &table)
{
    QMutexLocker lock(&tables().mutex);
    tables().properties.insert(classSystemId, table);
}

void OV_ClassSystemCreateTextRule::setValueNameTable(const QUuid &classSystemId, const QHash<QString, QString> &table)
{
    QMutexLocker lock(&tables().mutex);
    tables().valueNames.insert(classSystemId, table);
}

// Empties both maps under one lock, so no other thread sees only one of them cleared. The next
// evaluate with a connection loads its class system again, and tables given by the setters are
// gone too.
void OV_ClassSystemCreateTextRule::clearTables()
{
    QMutexLocker lock(&tables().mutex);
    tables().properties.clear();
    tables().valueNames.clear();
}
