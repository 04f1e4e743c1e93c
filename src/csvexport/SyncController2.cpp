/*
 * Builds the whole export as one string and then writes it through a file that replaces its target
 * only on commit. exportCsv takes the titles from the header model, lets buildSyncCsvHeader fix
 * the order of the columns, and passes both to buildSyncCsvText, which fills each column by its
 * name. Rows and articles run in parallel: position n in both lists stands for the same article.
 * The header model is the only state of the object and must be set before an export.
 */
#include "csvexport/SyncController2.h"

#include <QAbstractItemModel>
#include <QDate>
#include <QDateTime>
#include <QSaveFile>
#include <QTextStream>

#include <algorithm>

namespace {

// Marks a field that is not to be exported; buildSyncCsvText leaves the column empty for it and
// does not count it as filled.
const QString kNotAvailable = QStringLiteral("Not_Available");
const QString kListSeparator = QStringLiteral("::");

// Names the lists that are cut to their newest records when an article has more records than
// mapped columns.
bool isPriceList(const QString &list)
{
    return list == QLatin1String("VK_PREIS") || list == QLatin1String("EK_PREIS")
        || list == QLatin1String("VK_M_US_PREIS");
}

} // namespace

SyncController2::SyncController2(QObject *parent) : QObject(parent) {}

// Created on the first call and never deleted; as a QObject it belongs to the thread that made
// that call.
SyncController2 *SyncController2::instance()
{
    static SyncController2 *const object = new SyncController2;
    return object;
}

// Titles stand in model column order, because buildSyncCsvText uses a title's position as the
// index into a row. Without a model the list is empty, which exportCsv reports as a header error.
QStringList SyncController2::viewColumnTitles() const
{
    QStringList titles;
    if (!m_headerModel)
        return titles;
    for (int c = 0; c < m_headerModel->columnCount(); ++c)
        titles.append(m_headerModel->headerData(c, Qt::Horizontal).toString());
    return titles;
}

SyncController2::Outcome SyncController2::exportCsv(const QString &fileName, const QList<ORVMapEntry> &entries,
                                                    const QList<QStringList> &rows,
                                                    const QList<Orvelo_Artikel> &articles)
{
    QString path = fileName;
    if (!path.endsWith(QLatin1String(".csv")))
        path += QStringLiteral(".csv");
    // A return before commit discards what was written, so a file already at this path keeps its
    // content.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return {false, tr("error"), tr("can not write file : ") + path};
    const QStringList titles = viewColumnTitles();
    const QStringList header = buildSyncCsvHeader(entries);
    if (titles.isEmpty() || header.isEmpty())
        return {false, tr("Error"), tr("CSV File can't be exported: Error in the header !!!")};
    if (rows.isEmpty() || articles.isEmpty())
        return {false, tr("Error"), tr("CSV File can't be exported: Error while reading articles!!!")};
    const QString text = buildSyncCsvText(rows, articles, header, titles, entries);
    if (text.isEmpty())
        return {false, tr("Error"), tr("CSV File can't be exported!!!")};
    {
        // The stream lives in its own block so that its destructor flushes the buffer into the
        // file before commit runs.
        QTextStream out(&file);
        // Written in one stated encoding, whatever the platform's default.
        out.setEncoding(QStringConverter::Utf8);
        out << text;
    }
    if (!file.commit())
        return {false, tr("error"), tr("can not write file : ") + path};
    return {true, tr("Success"), tr("CSV File exported successfully")};
}

// Places mapped definitions at their columns and fills the gaps with the remaining article fields.
// With fields A, B, C and A mapped to columns 1 and 3, one repeat gives 3 + 1 = 4 columns, and the
// result is A, B, A, C.
QStringList SyncController2::buildSyncCsvHeader(const QList<ORVMapEntry> &entries)
{
    const QHash<int, QString> names = Orvelo_Artikel::articleFieldNames();
    QList<int> ids = names.keys();
    // A QHash has no fixed order; sorting by id keeps the order of the filled-in fields stable
    // between runs.
    std::sort(ids.begin(), ids.end());
    QStringList fieldNames;
    for (int id : std::as_const(ids))
        fieldNames.append(names.value(id));
    QSet<QString> seen;
    int repeats = 0;
    for (const ORVMapEntry &entry : entries) {
        if (seen.contains(entry.dataDefinition()))
            ++repeats;
        seen.insert(entry.dataDefinition());
    }
    QStringList header(fieldNames.size() + repeats);
    for (const ORVMapEntry &entry : entries) {
        // Entry columns count from 1 here. An entry outside the header is skipped, and of two
        // entries for the same column the later one stays.
        const int at = entry.column() - 1;
        if (at >= 0 && at < header.size())
            header[at] = entry.dataDefinition();
    }
    qsizetype next = 0;
    for (qsizetype i = 0; i < header.size(); ++i) {
        if (!header.at(i).isEmpty())
            continue;
        // Fields already in the header are passed over, so filling a gap never adds a second copy
        // of a name.
        while (next < fieldNames.size() && header.contains(fieldNames.at(next)))
            ++next;
        // With no field left, the remaining gaps stay empty names, for example when two entries
        // share one column.
        if (next >= fieldNames.size())
            break;
        header[i] = fieldNames.at(next++);
    }
    return header;
}

// Produces the header line and one line per row. Each field, the last one included, is followed by
// a semicolon, and a value that can't be found still yields an empty field, so that later columns
// keep their place.
QString SyncController2::buildSyncCsvText(const QList<QStringList> &rows, const QList<Orvelo_Artikel> &articles,
                                          const QStringList &header, const QStringList &viewTitles,
                                          const QList<ORVMapEntry> &entries)
{
    QString text;
    for (const QString &name : header)
        text += name + QLatin1Char(';');
    text += QLatin1Char('\n');
    QHash<QString, int> entryCounts;
    for (const ORVMapEntry &entry : entries)
        entryCounts[entry.dataDefinition()] += 1;
    for (qsizetype n = 0; n < rows.size(); ++n) {
        const QStringList &row = rows.at(n);
        QHash<QString, int> filled;
        for (const QString &name : header) {
            QString field;
            const qsizetype split = name.indexOf(kListSeparator);
            if (split < 0) {
                const qsizetype column = viewTitles.indexOf(name);
                if (column >= 0 && column < row.size())
                    field = row.at(column);
            } else if (n < articles.size()) {
                const QString list = name.left(split);
                const QString fieldName = name.mid(split + kListSeparator.size());
                // k is how many entries map this column name, i how many values this row has
                // already received for the field name.
                const int k = entryCounts.value(name);
                const int i = filled.value(fieldName);
                QList<OrveloItem> records = articles.at(n).list(list);
                if (isPriceList(list) && records.size() > k)
                    records = newestPrices(records, k);
                // Repeated columns are filled from the back: with k = 3 and three records they
                // take records 2, 1 and 0. For a price list that was cut to k, the newest price
                // therefore stands in the last of them.
                const int index = k - i - 1;
                if (i < k && index >= 0 && index < records.size()) {
                    const QString value = syncCsvFieldValue(records.at(index), list, fieldName);
                    if (value != kNotAvailable) {
                        field = value;
                        filled[fieldName] += 1;
                    }
                }
            }
            text += field + QLatin1Char(';');
        }
        text += QLatin1Char('\n');
    }
    return text;
}

QDate SyncController2::validityStart(const OrveloItem &price)
{
    const QVariant value = price.value(QStringLiteral("GUELTIGKEITSBEGINN"));
    if (value.metaType().id() == QMetaType::QDate)
        return value.toDate();
    if (value.metaType().id() == QMetaType::QDateTime)
        return value.toDateTime().date();
    const QString text = value.toString().trimmed();
    // Eight digits are tried first; ISO text has separators and fails that format. The cut to ten
    // characters drops a time part after the ISO date.
    QDate date = QDate::fromString(text, QStringLiteral("ddMMyyyy"));
    if (!date.isValid())
        date = QDate::fromString(text.left(10), Qt::ISODate);
    return date;
}

// Gives one of three results: the field's text, an empty text for a price that starts in the
// future, or kNotAvailable for an excluded field or an unlisted list. The empty text still counts
// as a filled column in buildSyncCsvText.
QString SyncController2::syncCsvFieldValue(const OrveloItem &record, const QString &list, const QString &field)
{
    static const QSet<QString> plainLists{
        QStringLiteral("MASSE"), QStringLiteral("REFERENZ"), QStringLiteral("ZUSATZSTEUER"), QStringLiteral("ZUSATZEAN"),
        QStringLiteral("HAUPTARTIKEL"), QStringLiteral("TEXT_AUFGEDRUCKT"), QStringLiteral("USP"),
        QStringLiteral("ZUBEHOER"), QStringLiteral("KOMPONENTEN"), QStringLiteral("CROSS_SELLING"),
        QStringLiteral("VERFUEGBAR"), QStringLiteral("ZIELMAERKTE"), QStringLiteral("NONPUBLICGLN"),
        QStringLiteral("VK_M_US_PREIS"), QStringLiteral("EIGENSCHAFTEN"), QStringLiteral("ABGABEDATEN"),
        QStringLiteral("SCHLUESSELWORTE"), QStringLiteral("ARTIKELTEXTE"), QStringLiteral("MEDIENTEXTE"),
        QStringLiteral("VERPACKUNGSMATERIAL"), QStringLiteral("HANDHABUNGSVORSCHRIFTEN"),
        QStringLiteral("GEFAHRGUTANGABENPRICAT"), QStringLiteral("GEFAEHRLICHKEITSANGABEN"), QStringLiteral("RSAETZE"),
        QStringLiteral("SSAETZE")};
    const QString value = record.value(field).toString();
    if (list == QLatin1String("MEDIEN"))
        return field == QLatin1String("MEDIENGUELTIGKEIT") || field == QLatin1String("MEDIENVERWENDUNG") ? kNotAvailable
                                                                                                       : value;
    if (list == QLatin1String("EK_PREIS") || list == QLatin1String("VK_PREIS")) {
        if (field == QLatin1String("PREISSTAFFEL") || field == QLatin1String("PREISSTUFE"))
            return kNotAvailable;
        // A price that is not valid yet is not written.
        const QDate start = validityStart(record);
        // A price that starts today is written, and so is one without a readable start.
        return start.isValid() && start > QDate::currentDate() ? QString() : value;
    }
    if (list == QLatin1String("KLASSIFIKATION"))
        return field == QLatin1String("MERKMALE") ? kNotAvailable : value;
    if (list == QLatin1String("GEFAHRGUTANGABENSINFOS"))
        return field == QLatin1String("SONDERVORSCHRIFTENFELD") ? kNotAvailable : value;
    return plainLists.contains(list) ? value : kNotAvailable;
}

QList<OrveloItem> SyncController2::newestPrices(const QList<OrveloItem> &prices, int n)
{
    QList<OrveloItem> sorted = prices;
    std::stable_sort(sorted.begin(), sorted.end(), [](const OrveloItem &a, const OrveloItem &b) {
        // A null QDate compares lower than a valid one, so prices without a readable start go to
        // the end and are cut first.
        return validityStart(a) > validityStart(b);
    });
    // A length of -1 would make mid return the whole list, hence the lower bound of 0.
    return sorted.mid(0, std::max(0, n));
}
