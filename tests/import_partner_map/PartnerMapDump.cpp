/*
 * Renders one named section of a CorvanaMapping as a string that a test can compare. section()
 * picks the table by name and in most cases hands it to map(), which walks the table and calls a
 * renderer for each value. The renderers build on list() and conditions(), so nested data shows as
 * nested brackets. Separators inside values are not escaped, so the text serves for comparison but
 * can't be parsed back reliably. Nothing here changes the mapping or keeps state.
 */
#include "PartnerMapDump.h"

#include <QStringList>

namespace {
namespace partnermapdump {

// An empty list gives "[]", and so does a list with one empty text; where that difference matters
// the caller has to add the size.
QString list(const QStringList &texts)
{
    return QLatin1Char('[') + texts.join(QLatin1Char(',')) + QLatin1Char(']');
}

// Two conditions come out as "[f:[a,b],g:[c]]". The inner brackets keep a field's values apart
// from the next field, since both levels are separated by commas.
QString conditions(const QList<FieldCondition> &fields)
{
    QStringList parts;
    for (const FieldCondition &c : fields)
        parts.append(c.field + QLatin1Char(':') + list(c.values));
    return list(parts);
}

// A typed value: its type name and text; "-" for no value.
QString typed(const QVariant &value)
{
    // An invalid variant is "-", while a valid but empty text is "QString " with nothing after the
    // blank. The type name also separates the number 5, "int 5", from the text "QString 5".
    if (!value.isValid())
        return QStringLiteral("-");
    return QString::fromLatin1(value.typeName()) + QLatin1Char(' ') + value.toString();
}

// The renderer may be a lambda or one of the functions here; it only has to turn a value into a
// QString. An empty table gives an empty string without brackets.
template<typename Map, typename Render>
QString map(const Map &table, Render render)
{
    QStringList parts;
    for (auto it = table.cbegin(); it != table.cend(); ++it)
        parts.append(QStringLiteral("%1=%2").arg(it.key()).arg(render(it.value())));
    return parts.join(QLatin1Char(';'));
}

QString gdsn(const QList<CorvanaGdsnEntry> &entries)
{
    QStringList parts;
    for (const CorvanaGdsnEntry &e : entries) {
        // The kind is asked before the matching accessor is called. An entry of neither kind is
        // still written, as "none", so the number and order of entries stay visible.
        if (e.isSourceDest()) {
            const CorvanaGdsnSourceDestEntry p = e.sourceDestEntry();
            parts.append(QStringLiteral("sd(%1,%2,%3,%4)").arg(p.source, p.destination, p.constant, list(p.packageTypes)));
        } else if (e.isBool()) {
            const CorvanaGdsnBoolEntry p = e.boolEntry();
            parts.append(QStringLiteral("bool(%1,%2,%3)").arg(p.destination, list(p.packageTypes), conditions(p.conditions)));
        } else {
            parts.append(QStringLiteral("none"));
        }
    }
    return list(parts);
}

QString eClassEntries(const QList<CorvanaEClassMapEntry> &entries)
{
    QStringList parts;
    // The field names carry their count in front, which tells no names, "0[]", from one empty
    // name, "1[]". The first arg() fills three places at once; each later one fills the lowest
    // place still open, so the order of the calls is the order of the columns.
    for (const CorvanaEClassMapEntry &e : entries)
        parts.append(QStringLiteral("%1|%2|%3|%4|%5|%6|%7")
                         .arg(e.attributeId, QString::number(e.fieldNames.size()) + list(e.fieldNames), e.mappingId)
                         .arg(e.fieldType)
                         .arg(e.corvanaUnit)
                         .arg(e.orvUnit)
                         .arg(e.integerMeasure ? QStringLiteral("int") : QStringLiteral("real")));
    return list(parts);
}

// The three groups are written even when they are empty: a table without rules reads "simple[]
// keys[] replace[]". Levels are shown as numbers, and simple and replacement values go through
// typed(), so a value of the wrong type makes a difference.
QString defaults(const DefaultValuesTable &table)
{
    QStringList simple, keys, replace;
    for (const SimpleValueRule &r : table.simpleValues)
        simple.append(QStringLiteral("%1:%2:%3").arg(r.name, typed(r.value)).arg(int(r.level)));
    for (const KeyValueRule &r : table.keyValues)
        keys.append(QStringLiteral("%1:%2/%3/%4:%5").arg(r.key, r.value1, r.value2, r.value3).arg(r.level));
    for (const ReplaceValueRule &r : table.replaceValues)
        replace.append(QStringLiteral("%1:%2>%3:%4")
                           .arg(r.destinationField, typed(r.sourceValue), typed(r.destinationValue))
                           .arg(int(r.level)));
    return QStringLiteral("simple%1 keys%2 replace%3").arg(list(simple), list(keys), list(replace));
}

// Three levels nest here. A value v for package EA, with field f having to be x, gives
// "v[EA[f:[x]]]" inside the list of values.
QString displays(const DisplayKeyValueRule &rule)
{
    QStringList values;
    for (const DisplayValue &v : rule.values) {
        QStringList packs;
        for (const PackageCondition &p : v.conditions)
            packs.append(p.packageType + conditions(p.fields));
        values.append(v.value + list(packs));
    }
    return QStringLiteral("%1|%2|%3").arg(rule.name, rule.defaultValue, list(values));
}

QString palletMark(const PalletMarkRule &rule)
{
    QStringList marks;
    for (const PalletMarkValue &v : rule.values)
        marks.append(v.value + conditions(v.conditions));
    return QStringLiteral("%1|%2|%3|%4").arg(rule.destinationField, rule.defaultValue, rule.packageType, list(marks));
}

} // namespace partnermapdump
} // namespace

// Section names are matched exactly, including case. An unknown name gives the same empty string
// as an empty table drawn by map(), so a misspelt name looks like a section that loaded nothing.
QString PartnerMapDump::section(const CorvanaMapping &m, const QString &name)
{
    using namespace partnermapdump;
    const auto number = [](int n) { return QString::number(n); };
    // Return types are written out on the lambdas that join texts because, with Qt's string
    // builder switched on, + yields a helper object that refers to its operands and not a QString.
    const auto text = [](const QString &t) -> QString { return t; };
    if (name == QLatin1String("PackagesHierarchieMapping"))
        return map(m.packagesHierarchieMapping, number);
    if (name == QLatin1String("SDPriorityList"))
        return map(m.sdPriorityList, number);
    if (name == QLatin1String("PackagesTypesMapping"))
        return map(m.packagesTypesMapping, text);
    if (name == QLatin1String("DocTypesMapping"))
        return map(m.docTypesMapping, text);
    if (name == QLatin1String("DocArtsMapping")) {
        QStringList parts;
        for (const CorvanaDocArtRange &r : m.docArtsMapping)
            parts.append(QStringLiteral("%1-%2:%3").arg(r.from).arg(r.to).arg(r.docArt));
        return list(parts);
    }
    if (name == QLatin1String("GDSNMapping"))
        return map(m.gdsnMapping, gdsn);
    if (name == QLatin1String("DefaultValues"))
        return defaults(m.defaultValues);
    if (name == QLatin1String("ProductUnitMapping"))
        return map(m.productUnitMapping, [](const ProductUnitRule &r) -> QString {
            return QStringLiteral("%1|%2|%3|%4").arg(r.packageType, r.productUnit, r.defaultUnit, conditions(r.conditions));
        });
    if (name == QLatin1String("DisplayKeyValuesMapping"))
        return map(m.displayKeyValuesMapping, displays);
    if (name == QLatin1String("PalletMarkMapping"))
        return map(m.palletMarkMapping, palletMark);
    if (name == QLatin1String("Text1LanguagesPriorityMapping"))
        return map(m.text1LanguagesPriorityMapping, text);
    if (name == QLatin1String("GS1DefaultData"))
        return map(m.gs1DefaultData, list);
    // The inner table uses the same "=" and ";" as the outer one, so braces mark where it ends:
    // "a={f=[x];g=[y]};b={}".
    if (name == QLatin1String("LeaderMapping"))
        return map(m.leaderMapping, [](const QMap<QString, QStringList> &fields) -> QString {
            return QLatin1Char('{') + map(fields, list) + QLatin1Char('}');
        });
    if (name == QLatin1String("SeasonalityMapping"))
        return map(m.seasonalityMapping, [](const SeasonalityRule &r) -> QString {
            QStringList parts;
            for (const SeasonalityCondition &c : r.conditions)
                parts.append(c.result + list(c.values));
            return QStringLiteral("%1|%2|%3").arg(r.field, r.keyValueName, list(parts));
        });
    if (name == QLatin1String("PackagingConditionsMapping"))
        return map(m.packagingConditionsMapping, [](const PackagingConditionRule &r) -> QString {
            QStringList parts;
            for (const PackagingCondition &c : r.conditions)
                parts.append(c.value + list(c.packageTypes));
            return r.keyValueName + list(parts);
        });
    // Field and values stand together without the colon that conditions() puts between them:
    // "k=f[a,b]".
    if (name == QLatin1String("ValidationMapping"))
        return map(m.validationMapping, [](const FieldCondition &c) -> QString { return c.field + list(c.values); });
    if (name == QLatin1String("ImportLanguages"))
        return list(m.importLanguages);
    if (name == QLatin1String("eClassesMapping"))
        return map(m.eClassesMapping, [](const QMap<QString, QList<CorvanaEClassMapEntry>> &fields) -> QString {
            return QLatin1Char('{') + map(fields, eClassEntries) + QLatin1Char('}');
        });
    // The quotes make an empty value, or one with blanks at its ends, visible.
    if (name == QLatin1String("HerstellerILNMapping"))
        return map(m.herstellerILNMapping, [](const QString &t) -> QString { return QLatin1Char('"') + t + QLatin1Char('"'); });
    // Only the number of entries is given, so two tables of the same size read alike whatever they
    // contain.
    if (name == QLatin1String("TradeItemMapping"))
        return QString::number(m.tradeItemMapping.size());
    return QString();
}
