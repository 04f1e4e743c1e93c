/*
 * Writes the dictionary from index arithmetic alone: classes, properties, values and units are
 * plain numbers, and small functions turn a number into its code, its IRDI and its links to
 * others. Since write calls the same functions where an entry is defined and where it is referred
 * to, the references match without any table being kept in memory. The same leaves and version
 * therefore give the same content. Changing a constant or a formula changes both ends together,
 * but some of the formulas rely on how the constants divide one another.
 */
#pragma once
// A generated classification dictionary of the size of a full release, in
// the classification XML the dictionary import reads: `leaves` leaf classes
// in a four-level tree (ten children a node), 2000 properties of the usual
// data types (every fourth with five allowed values out of 5000), 50 units,
// fifteen properties and one keyword per leaf class and two allowed values
// of its first enumerated property. Codes and IRDIs are invented
// ("9999-1#"). The lists come in the order unList, ccList, prList, vaList.

#include <QFile>
#include <QString>
#include <QStringList>
#include <QXmlStreamWriter>

namespace DictionaryGenerator {

// leafProperty and firstEnum depend on this number: it must share no factor with 131 to keep a
// leaf's properties distinct, and being a multiple of 4 lets the modulo there preserve the
// remainder that isEnum tests.
constexpr int propertyCount = 2000;
constexpr int valueCount = 5000;
constexpr int unitCount = 50;
constexpr int propertiesPerLeaf = 15;
constexpr int valuesPerEnum = 5;
// Must not exceed valuesPerEnum, or a leaf would allow values that its property does not list.
constexpr int allowedPerLeaf = 2;

inline const QStringList &dataTypes()
{
    // Built once on the first call; write asks for the list twice per property.
    static const QStringList types{
        QStringLiteral("STRING"),        QStringLiteral("STRING_TRANSLATABLE"), QStringLiteral("INTEGER_COUNT"),
        QStringLiteral("INTEGER_MEASURE"), QStringLiteral("REAL_COUNT"),       QStringLiteral("REAL_MEASURE"),
        QStringLiteral("REAL_CURRENCY"), QStringLiteral("RATIONAL_MEASURE"),   QStringLiteral("BOOLEAN"),
        QStringLiteral("DATE"),          QStringLiteral("TIME"),               QStringLiteral("TIMESTAMP"),
        QStringLiteral("URL")};
    return types;
}

// Classes per level (1..4) for the given number of leaves.
inline int classesAt(int level, int leaves)
{
    // Each step up divides by ten and rounds up, so the last, partly filled group of children
    // still gets a parent. 45 leaves give 5 classes on level 3 and one each on levels 2 and 1. The
    // parent index i / 10 used in write therefore always exists.
    int n = leaves;
    for (int l = 4; l > level; --l)
        n = (n + 9) / 10;
    return n;
}

inline QString classIrdi(int level, int index)
{
    // The letter after ZZ comes from the level, B for 1 up to E for 4, which keeps equal indexes
    // on different levels apart: level 4, index 42 gives 9999-1#01-ZZE000042#001.
    return QStringLiteral("9999-1#01-ZZ%1%2#001").arg(QChar(u'A' + level)).arg(index, 6, 10, QLatin1Char('0'));
}

// Two digits a level; the first level counts from 10.
inline QString classCode(int level, int index)
{
    QString code;
    int parts[4] = {0, 0, 0, 0};
    // Works from the class up to its root, taking one decimal digit of index per level. Level 4,
    // index 1234 fills the parts 5, 4, 3 and 11 from the back, giving "11030405"; its parent,
    // level 3, index 123, gives "11030400". The + 1 keeps used levels at 01 to 10, so 00 stands
    // only for levels below the class. The first part has two digits up to index 89, that is up to
    // 90,000 leaves; beyond that the code grows longer.
    for (int l = level; l >= 1; --l) {
        parts[l - 1] = l == 1 ? 10 + index : index % 10 + 1;
        index /= 10;
    }
    for (int p : parts)
        code += QStringLiteral("%1").arg(p, 2, 10, QLatin1Char('0'));
    return code;
}

inline QString unitIrdi(int u)
{
    return QStringLiteral("9999-1#05-ZZU%1#001").arg(u, 4, 10, QLatin1Char('0'));
}
inline QString propertyIrdi(int p)
{
    return QStringLiteral("9999-1#02-ZZA%1#001").arg(p, 5, 10, QLatin1Char('0'));
}
inline QString propertyCode(int p)
{
    // Has to keep the same number format as the middle part of propertyIrdi, since write puts both
    // on the same property: 37 gives ZZA00037.
    return QStringLiteral("ZZA%1").arg(p, 5, 10, QLatin1Char('0'));
}
inline QString valueIrdi(int v)
{
    return QStringLiteral("9999-1#07-ZZV%1#001").arg(v, 5, 10, QLatin1Char('0'));
}
inline QString keywordIrdi(int k)
{
    return QStringLiteral("9999-1#09-ZZK%1#001").arg(k, 6, 10, QLatin1Char('0'));
}
inline bool isEnum(int p)
{
    // True for 1, 5, 9 and so on, 500 of the 2000 properties.
    return p % 4 == 1;
}
inline int unitOf(int p)
{
    // Every third property has a unit, for example 51 has unit 1; -1 means none, which write turns
    // into an empty unitID.
    return p % 3 == 0 ? p % unitCount : -1;
}
inline int enumValue(int p, int t)
{
    // Consecutive blocks of five: property 1 has values 5 to 9, property 5 has 25 to 29. The
    // modulo makes properties 1000 apart share a block, so 1001 has 5 to 9 again. Only 1250 of the
    // 5000 values are referred to by a property; the rest appear in vaList alone.
    return (p * valuesPerEnum + t) % valueCount;
}
// The t-th property of leaf i (distinct for t < 15: 131 is prime to 2000).
inline int leafProperty(int leaf, int t)
{
    // Leaf 1 gets 7, 138, 269 and so on. Neighbouring leaves are shifted by 7, and leaves 2000
    // apart have the same list.
    return (leaf * 7 + t * 131) % propertyCount;
}
// The leaf's first enumerated property, or -1.
inline int firstEnum(int leaf)
{
    // With the present constants a match comes within the first four steps, as each step changes
    // the remainder by 4: leaf 0 finds 393 at t = 3. The -1 matters only if the constants or
    // formulas change.
    for (int t = 0; t < propertiesPerLeaf; ++t) {
        if (isEnum(leafProperty(leaf, t)))
            return leafProperty(leaf, t);
    }
    return -1;
}
inline int propertyValueRows()
{
    // 500 enumerated properties with five values each make 2500, the number of pr-va elements
    // write produces.
    int n = 0;
    for (int p = 0; p < propertyCount; ++p)
        n += isEnum(p) ? valuesPerEnum : 0;
    return n;
}

// Writes the dictionary of one release; false with the file's error.
inline bool write(const QString &path, int leaves, const QString &version, QString *error)
{
    QFile file(path);
    // Truncate discards an earlier dictionary at this path. error must not be null; it is set only
    // on failure.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        *error = file.errorString();
        return false;
    }
    QXmlStreamWriter x(&file);
    x.setAutoFormatting(true);
    x.setAutoFormattingIndent(1);
    x.writeStartDocument();
    x.writeStartElement(QStringLiteral("class-system"));
    x.writeAttribute(QStringLiteral("system"), QStringLiteral("eClass"));
    x.writeAttribute(QStringLiteral("version"), version);
    x.writeAttribute(QStringLiteral("URL"), QStringLiteral("https://dictionary.invalid/bench"));
    x.writeAttribute(QStringLiteral("licenseRequired"), QStringLiteral("false"));
    x.writeAttribute(QStringLiteral("lang"), QStringLiteral("en"));

    x.writeStartElement(QStringLiteral("unList"));
    for (int u = 0; u < unitCount; ++u) {
        // writeEmptyElement needs no writeEndElement; the attributes written next still belong to
        // it, until another element is started or ended.
        x.writeEmptyElement(QStringLiteral("un"));
        x.writeAttribute(QStringLiteral("id"), unitIrdi(u));
        x.writeAttribute(QStringLiteral("nameOfUnit"), QStringLiteral("unit %1").arg(u));
        x.writeAttribute(QStringLiteral("shortName"), QStringLiteral("u%1").arg(u));
        x.writeAttribute(QStringLiteral("definition"), QStringLiteral("generated unit %1").arg(u));
        x.writeAttribute(QStringLiteral("structuredName"), QStringLiteral("u%1").arg(u));
        x.writeAttribute(QStringLiteral("UnitId"), QStringLiteral("ZZU%1").arg(u, 4, 10, QLatin1Char('0')));
    }
    x.writeEndElement();

    x.writeStartElement(QStringLiteral("ccList"));
    // Going from the top level down puts each parent in the file before its children.
    for (int level = 1; level <= 4; ++level) {
        const int n = classesAt(level, leaves);
        for (int i = 0; i < n; ++i) {
            x.writeStartElement(QStringLiteral("cc"));
            const QString id = classIrdi(level, i);
            x.writeAttribute(QStringLiteral("id"), id);
            x.writeAttribute(QStringLiteral("code"), classCode(level, i));
            // Ten consecutive indexes share a parent. Top classes have none and get empty parent
            // attributes instead of missing ones.
            x.writeAttribute(QStringLiteral("parentID"), level == 1 ? QString() : classIrdi(level - 1, i / 10));
            x.writeAttribute(QStringLiteral("parentCode"), level == 1 ? QString() : classCode(level - 1, i / 10));
            x.writeAttribute(QStringLiteral("level"), QString::number(level));
            x.writeAttribute(QStringLiteral("subclass"), level < 4 ? QStringLiteral("true") : QStringLiteral("false"));
            x.writeAttribute(QStringLiteral("name"), QStringLiteral("Generated class %1-%2").arg(level).arg(i));
            if (level == 4) {
                x.writeStartElement(QStringLiteral("kwList"));
                x.writeEmptyElement(QStringLiteral("kw"));
                x.writeAttribute(QStringLiteral("id"), keywordIrdi(i));
                x.writeAttribute(QStringLiteral("code"), QStringLiteral("K%1").arg(i));
                x.writeAttribute(QStringLiteral("dataType"), QStringLiteral("STRING"));
                x.writeAttribute(QStringLiteral("ccID"), id);
                x.writeAttribute(QStringLiteral("name"), QStringLiteral("keyword %1").arg(i));
                x.writeEndElement();
                x.writeStartElement(QStringLiteral("cc-prList"));
                for (int t = 0; t < propertiesPerLeaf; ++t) {
                    const int p = leafProperty(i, t);
                    x.writeEmptyElement(QStringLiteral("cc-pr"));
                    // This is the code of the leaf class, repeated on each entry; the property's
                    // own code is in prCode.
                    x.writeAttribute(QStringLiteral("code"), classCode(level, i));
                    x.writeAttribute(QStringLiteral("prCode"), propertyCode(p));
                    x.writeAttribute(QStringLiteral("prID"), propertyIrdi(p));
                    // The first two of the fifteen properties are mandatory, seq runs in tens from
                    // 10 to 150, and the first five form group 1, the other ten group 2.
                    x.writeAttribute(QStringLiteral("mandatory"), t < 2 ? QStringLiteral("true") : QStringLiteral("false"));
                    x.writeAttribute(QStringLiteral("seq"), QString::number((t + 1) * 10));
                    x.writeAttribute(QStringLiteral("TextSeq"), QString::number(t + 1));
                    x.writeAttribute(QStringLiteral("group"), QString::number(t < 5 ? 1 : 2));
                }
                x.writeEndElement();
                const int p = firstEnum(i);
                x.writeStartElement(QStringLiteral("cc-pr-vaList"));
                // The test of p leaves the list empty for a leaf without an enumerated property.
                // The values are the first ones that prList gives the same property: leaf 0 has
                // property 393 and allows 1965 and 1966.
                for (int t = 0; p >= 0 && t < allowedPerLeaf; ++t) {
                    x.writeEmptyElement(QStringLiteral("cc-pr-va"));
                    x.writeAttribute(QStringLiteral("prID"), propertyIrdi(p));
                    x.writeAttribute(QStringLiteral("vaID"), valueIrdi(enumValue(p, t)));
                    x.writeAttribute(QStringLiteral("constraint"), QStringLiteral("false"));
                }
                x.writeEndElement();
            }
            x.writeEndElement();
        }
    }
    x.writeEndElement();

    x.writeStartElement(QStringLiteral("prList"));
    for (int p = 0; p < propertyCount; ++p) {
        x.writeStartElement(QStringLiteral("pr"));
        x.writeAttribute(QStringLiteral("id"), propertyIrdi(p));
        x.writeAttribute(QStringLiteral("code"), propertyCode(p));
        x.writeAttribute(QStringLiteral("definition"), QStringLiteral("generated property %1").arg(p));
        x.writeAttribute(QStringLiteral("unitID"), unitOf(p) >= 0 ? unitIrdi(unitOf(p)) : QString());
        x.writeAttribute(QStringLiteral("enum"), isEnum(p) ? QStringLiteral("true") : QStringLiteral("false"));
        // The thirteen types are handed out in turn, independently of isEnum and unitOf, so
        // enumerated properties and those with units occur with various types.
        x.writeAttribute(QStringLiteral("dataType"), dataTypes().at(p % dataTypes().size()));
        x.writeAttribute(QStringLiteral("orgDataType"), QStringLiteral("M..35"));
        x.writeAttribute(QStringLiteral("version"), QStringLiteral("1"));
        x.writeAttribute(QStringLiteral("multivalent"), QStringLiteral("false"));
        x.writeAttribute(QStringLiteral("length"), QStringLiteral("35"));
        x.writeAttribute(QStringLiteral("name"), QStringLiteral("Generated property %1").arg(p));
        if (isEnum(p)) {
            x.writeStartElement(QStringLiteral("pr-vaList"));
            for (int t = 0; t < valuesPerEnum; ++t) {
                x.writeEmptyElement(QStringLiteral("pr-va"));
                x.writeAttribute(QStringLiteral("vaID"), valueIrdi(enumValue(p, t)));
            }
            x.writeEndElement();
        }
        x.writeEndElement();
    }
    x.writeEndElement();

    x.writeStartElement(QStringLiteral("vaList"));
    // Runs over the full valueCount, so any vaID written above, already reduced modulo that count,
    // has its entry here.
    for (int v = 0; v < valueCount; ++v) {
        x.writeEmptyElement(QStringLiteral("va"));
        x.writeAttribute(QStringLiteral("id"), valueIrdi(v));
        x.writeAttribute(QStringLiteral("code"), QStringLiteral("V%1").arg(v));
        x.writeAttribute(QStringLiteral("nameShort"), QStringLiteral("V%1").arg(v));
        x.writeAttribute(QStringLiteral("name"), QStringLiteral("Generated value %1").arg(v));
    }
    x.writeEndElement();
    x.writeEmptyElement(QStringLiteral("formatTemplate"));
    x.writeAttribute(QStringLiteral("GroupId"), QStringLiteral("1"));
    x.writeAttribute(QStringLiteral("GroupName"), QStringLiteral("Main data"));
    // Names the codes of properties 1 and 2 in the form propertyCode gives them; a change to that
    // format has to be made here too.
    x.writeAttribute(QStringLiteral("GroupTemplate"), QStringLiteral("%ZZA00001% %ZZA00002%"));
    x.writeEndElement();
    x.writeEndDocument();
    // hasError covers writes that failed along the way, the flush what was still buffered in the
    // file. On failure the partly written file stays in place.
    if (x.hasError() || !file.flush()) {
        *error = file.errorString();
        return false;
    }
    return true;
}

} // namespace DictionaryGenerator
