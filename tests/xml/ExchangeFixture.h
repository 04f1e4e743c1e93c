/*
 * Turns exchange XML into an Assortment and back, and reports where two item trees differ. A round
 * trip takes bytes from sample, passes them through readDocument and writeDocument, reads the
 * result again and hands both sides to compareLists or compareItems. The comparison recurses
 * through values, lists, groups and nested items and appends one line per difference to a shared
 * list, which stays empty when the compared data agrees.
 */
#pragma once
// Reading and writing whole exchange documents for the round-trip tests, and
// a comparison of items by their data (values, lists, groups), not by state.

#include "core/QtCompat.h"
#include "core/datadef/OV_DataDef.h"
#include "core/items/OV_GroupItem.h"
#include "core/items/OV_GroupMap.h"
#include "core/items/Orvelo_Artikel.h"
#include "xml/Orveloxml_StreamReader.h"
#include "xml/Orveloxml_StreamWriter.h"

#include <QBuffer>
#include <QDate>
#include <QDateTime>
#include <QFile>
#include <QSet>
#include <QStringList>
#include <QXmlStreamReader>

namespace ExchangeFixture {

// A file that can't be opened gives an empty array, just as an empty file does, so a misspelt name
// surfaces in whatever uses the bytes.
inline QByteArray sample(const char *name)
{
    QFile file(QStringLiteral(IV_TEST_DATA_DIR "/") + QString::fromLatin1(name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Carries the result of one read to one write. readDocument fills it by position, so the order of
// the fields matters.
struct Assortment
{
    Orvelo_Header header;
    QList<Orvelo_Artikel> articles;
    QList<OrveloItem> staffelgruppen;
    QList<OrveloItem> kalkulationsgruppen;
    QList<OrveloItem> groupSystemEntries;
    QList<OrveloItem> groupMapEntries;
};

inline Assortment readDocument(const QByteArray &doc, QList<Orveloxml_ReadError> *errors = nullptr)
{
    Orveloxml_StreamReader reader;
    reader.read(doc);
    // Assigned, not appended: a list reused for a second read holds that read's errors alone.
    if (errors)
        *errors = reader.errors();
    // Must follow the field order of Assortment. The four group lists share one type, so the
    // compiler would accept two of them swapped.
    return {reader.header(), reader.articleList, reader.staffelgruppen, reader.kalkulationsgruppen,
            reader.groupSystemEntries, reader.groupMapEntries};
}

inline QXmlStreamAttributes modeNew()
{
    QXmlStreamAttributes a;
    a.append(QStringLiteral("mode"), QStringLiteral("new"));
    return a;
}

// The flag buffered picks which of the writer's two device setters is used; the calls after it are
// the same for both. The argument is a non-const reference, so a caller holding a const Assortment
// passes a copy.
inline QByteArray writeDocument(Assortment &a, bool buffered, bool formatting, bool shorten = true)
{
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    {
        // The writer is destroyed at the end of this block, before the buffer is read, so anything
        // its destructor does to the device is done by then.
        Orveloxml_StreamWriter writer;
        if (buffered)
            writer.setBufferedDevice(&out);
        else
            writer.setDevice(&out);
        writer.setAutoFormatting(formatting);
        writer.writeStart(a.header);
        writer.writeArticles(a.articles, {}, shorten);
        writer.writeItems(QStringLiteral("STAFFELGRUPPE"), QStringLiteral("STAFFELGRUPPEType"), a.staffelgruppen,
                          modeNew());
        writer.writeItems(QStringLiteral("KALKULATIONSGRUPPE"), QStringLiteral("KALKULATIONSGRUPPEType"),
                          a.kalkulationsgruppen, modeNew());
        writer.writeItems(QStringLiteral("GRUPPENSYSTEM"), QStringLiteral("GRUPPENSYSTEMType"), a.groupSystemEntries,
                          modeNew());
        writer.writeItems(QStringLiteral("ARTIKELGRUPPENMAP"), QStringLiteral("ARTIKELGRUPPENMAPType"),
                          a.groupMapEntries, modeNew());
        writer.writeEnd();
        // An error gives an empty array instead of a partial document.
        if (writer.hasError())
            return QByteArray();
    }
    return out.data();
}

// "parent/child" for every element of a document.
inline QSet<QString> elementPairs(const QByteArray &doc)
{
    QSet<QString> pairs;
    QStringList open;
    QXmlStreamReader xml(doc);
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            // With nothing open the index is -1 and value() gives an empty string, so the root is
            // recorded without a parent: <A><B/><B/></A> yields "/A" and, once, "A/B".
            pairs.insert(open.value(open.size() - 1) + QLatin1Char('/') + xml.name().toString());
            open.append(xml.name().toString());
        } else if (xml.isEndElement()) {
            open.removeLast();
        }
    }
    return pairs;
}

// A value as the format keeps it: doubles to two decimals (four for PREIS),
// date-times as dates.
inline QString normalized(const QString &field, const QVariant &v)
{
    // A null value becomes the empty string, so it equals a value the other side lacks.
    if (Qt5Compat::isNull(v))
        return QString();
    switch (v.userType()) {
    case QMetaType::Double:
        // Rounding to text hides differences the format can't hold: 12.34567 becomes "12.3457" for
        // PREIS and "12.35" elsewhere.
        return QString::number(v.toDouble(), 'f', field == QLatin1String("PREIS") ? 4 : 2);
    case QMetaType::QDateTime:
        return v.toDateTime().date().toString(Qt::ISODate);
    case QMetaType::QDate:
        return v.toDate().toString(Qt::ISODate);
    default:
        return v.toString();
    }
}

// Fields the reader sets itself or that identify records, not data.
inline bool skippedField(const QString &field)
{
    static const QSet<QString> skipped{"Changed", "Id", "ArticleId", "ParentId", "MasterId", "LastChanged",
                                       "CreateDate", "SEQUENCE", "Sequence", "Seq_No"};
    return skipped.contains(field);
}

// Treats a as the expected side and walks its entries, looking each up in b. The argument where
// grows with the recursion, so a message shows its path: entry 1 of list 7 gives
// "ARTIKEL0/7[1].PREIS: 1.5000 != 1.6000".
inline void compareItems(const OrveloItem &a, const OrveloItem &b, const QString &where, QStringList &diffs)
{
    const QHash<int, QString> names = a.dataDef().fieldNamesById();
    for (auto it = a.values().cbegin(); it != a.values().cend(); ++it) {
        const QString field = names.value(it.key(), QString::number(it.key()));
        if (skippedField(field) || it.value().userType() == QMetaType::QUuid)
            continue;
        const QString expected = normalized(field, it.value());
        const QString actual = normalized(field, b.values().value(it.key()));
        // The four strings go in with one arg() call, so a value that itself contains "%2" is not
        // expanded again.
        if (expected != actual)
            diffs << QStringLiteral("%1.%2: %3 != %4").arg(where, field, expected, actual);
    }
    for (auto it = a.dynamicLists().cbegin(); it != a.dynamicLists().cend(); ++it) {
        // A missing list reads as an empty one, so absent and empty count as equal. On a size
        // mismatch the entries are skipped, as they pair up by position.
        const QList<OrveloItem> other = b.dynamicLists().value(it.key());
        const QString list = where + QLatin1Char('/') + QString::number(it.key());
        if (other.size() != it.value().size()) {
            diffs << QStringLiteral("%1: %2 entries != %3").arg(list).arg(it.value().size()).arg(other.size());
            continue;
        }
        for (int i = 0; i < other.size(); ++i)
            compareItems(it.value().at(i), other.at(i), list + QLatin1Char('[') + QString::number(i) + QLatin1Char(']'),
                         diffs);
    }
    if (a.groups().size() != b.groups().size())
        diffs << QStringLiteral("%1: %2 groups != %3").arg(where).arg(a.groups().size()).arg(b.groups().size());
    for (auto it = a.groups().cbegin(); it != a.groups().cend(); ++it) {
        if (!b.groups().contains(it.key())) {
            diffs << QStringLiteral("%1: group missing").arg(where);
            continue;
        }
        compareItems(it.value(), b.groups().value(it.key()), where + QStringLiteral("/group"), diffs);
    }
    // An item b lacks is compared as a default-constructed one, so its absence shows as
    // differences in its values.
    for (auto it = a.items().cbegin(); it != a.items().cend(); ++it)
        compareItems(it.value(), b.items().value(it.key()), where + QStringLiteral("/item") + QString::number(it.key()),
                     diffs);
}

// Pairs entries by index, so the order counts. Different lengths return a single message without
// comparing any entry.
inline QStringList compareLists(const QList<OrveloItem> &a, const QList<OrveloItem> &b, const QString &what)
{
    QStringList diffs;
    if (a.size() != b.size())
        return {QStringLiteral("%1: %2 != %3 entries").arg(what).arg(a.size()).arg(b.size())};
    for (int i = 0; i < a.size(); ++i)
        compareItems(a.at(i), b.at(i), what + QString::number(i), diffs);
    return diffs;
}

} // namespace ExchangeFixture
