/*
 * Builds the input of an import benchmark and checks what an import left behind. writeSource turns
 * row numbers into a semicolon-separated file, each line built from its number alone, so a run can
 * be repeated with the same data. prepare readies the database for that file and returns the id of
 * the profile it seeded. clearArticles empties the written tables for another import, and
 * tableCounts with sameCounts compares its rows with the first one's. kImportTables ties these
 * together: its order is the delete order and also tells which table a count belongs to.
 */
#pragma once
// The supplier file of the import benchmarks and the database around it:
// the file's rows, the pool and supplier assortments with the profile from
// the committed fixture (IV_BENCH_IMPORT_FIXTURE), and the tables an import
// writes with their row counts.

#include "ArticleGenerator.h"
#include "ImportProfileSeed.h"

#include "core/items/Orvelo_Assortment.h"
#include "db/ORV_Db_Controller.h"
#include "db/dialect/OV_SqlDialect.h"
#include "db/tables/Orvelo_Assortment_Db_Object.h"

#include <QDate>
#include <QFile>
#include <QSqlQuery>
#include <QStringList>
#include <QTextStream>
#include <QUuid>

#include <cstdio>
#include <utility>

namespace BenchImport {

// Equals the GTIN column plus the nineteen names of kFieldOrder; the header in writeSource adds
// three more after them, 23 in total.
inline const int kColumns = 20;
// The order has to match the values sourceRow appends after the GTIN: header and rows are joined
// separately, and nothing checks that they line up.
inline const QStringList kFieldOrder{
    QStringLiteral("ARTIKELNAME"), QStringLiteral("ARTIKELNUMMERHST"), QStringLiteral("TEXT1"), QStringLiteral("TEXT2"),
    QStringLiteral("MARKENNAME"), QStringLiteral("STATUS"), QStringLiteral("FARBE"), QStringLiteral("MARKETINGNAME"),
    QStringLiteral("BONTEXT"), QStringLiteral("BONKURZTEXT"), QStringLiteral("KONFEKTIONSGROESSE"),
    QStringLiteral("ISBN"), QStringLiteral("ISSN"), QStringLiteral("HERSTELLER"), QStringLiteral("KATALOGSEITE"),
    QStringLiteral("BESTELLMENGEMIN"), QStringLiteral("FUELLMENGE"), QStringLiteral("FUELLMENGENEINHEIT"),
    QStringLiteral("AUSLAUFDATUM")};

inline QString fixture()
{
    // The macro must expand to a string literal, since QStringLiteral works at compile time, and a
    // source file that includes this header needs it defined.
    return QStringLiteral(IV_BENCH_IMPORT_FIXTURE);
}

// One line of the supplier file.
inline QStringList sourceRow(qint64 i)
{
    static const char *status[] = {"A", "B", "C"};
    // Values that carry i in full, such as the name and the "N-" number, differ from row to row,
    // while those taken modulo repeat: TEXT2 after 1000 rows, MARKETINGNAME after 97.
    QStringList row;
    // The division leaves twelve digits for gtin13: row 7 passes 401234500007.
    row << ArticleGenerator::gtin13(4012345000000LL / 10 + i);
    // Number formats are mixed: BESTELLMENGEMIN has a decimal comma (i = 123 gives "23,23"),
    // FUELLMENGE and PREIS a point. PREIS runs from 1.00 to 50.99 and repeats after 5000 rows.
    // Zero padding keeps ISBN at thirteen digits and ISSN at eight, so i = 42 gives 9780000000042
    // and 00000042. AUSLAUFDATUM stays within 2027, GUELTIGKEITSBEGINN between 01.01.2026 and
    // 31.03.2026.
    row << QStringLiteral("Artikel %1 – Kühn & Söhne").arg(i) << QStringLiteral("N-%1").arg(i)
        << QStringLiteral("Beschreibung %1: Edelstahl, spülmaschinenfest ✓").arg(i)
        << QStringLiteral("Zweiter Text %1").arg(i % 1000) << QStringLiteral("Würth-Ähnlich")
        << QString::fromLatin1(status[i % 3]) << QStringLiteral("Grün") << QStringLiteral("Marke %1").arg(i % 97)
        << QStringLiteral("Bon %1").arg(i) << QStringLiteral("B%1").arg(i % 1000) << QStringLiteral("XL")
        << QStringLiteral("978%1").arg(i % 1000000000, 10, 10, QLatin1Char('0'))
        << QStringLiteral("%1").arg(i % 10000, 8, 10, QLatin1Char('0')) << QStringLiteral("Kühn GmbH")
        << QStringLiteral("S. %1").arg(i % 400) << QStringLiteral("%1,%2").arg(i % 100).arg(i % 100, 2, 10, QLatin1Char('0'))
        << QStringLiteral("0.75") << QStringLiteral("LTR")
        << QDate(2027, 1, 1).addDays(i % 365).toString(QStringLiteral("dd.MM.yyyy"))
        << QString::number(1 + (i % 5000) / 100.0, 'f', 2)
        << QDate(2026, 1, 1).addDays(i % 90).toString(QStringLiteral("dd.MM.yyyy"))
        << QStringLiteral("Use %1 with care – ½ Stück").arg(i % 700);
    return row;
}

inline bool writeSource(const QString &path, qint64 n)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    QTextStream out(&file);
    out << QStringLiteral("GTIN;") << kFieldOrder.join(QLatin1Char(';'))
        << QStringLiteral(";PREIS;GUELTIGKEITSBEGINN;VERWENDUNGSHINWEIS") << '\n';
    // The fields are joined without quoting, which works only while no text in sourceRow contains
    // a semicolon, a double quote or a line break. With n = 0 the file holds just its header.
    for (qint64 i = 0; i < n; ++i)
        out << sourceRow(i).join(QLatin1Char(';')) << '\n';
    // The stream buffers its output, so a write error may reach file.error() only after this
    // flush.
    out.flush();
    return file.error() == QFile::NoError;
}

inline int count(Orvelo_DB_Connection &connection, const QString &table)
{
    const OV_SqlDialect &d = OV_SqlDialect::dialect(connection.dialectKind());
    QSqlQuery q(connection.database());
    // A new result stands before its first row, hence next() before value(). -1 marks a failed
    // query and cannot be confused with an empty table's 0.
    return q.exec(QStringLiteral("SELECT COUNT(*) FROM ") + d.quote(table)) && q.next() ? q.value(0).toInt() : -1;
}

// The pool, a supplier assortment and the profile; the profile id.
inline QUuid prepare(ORV_Db_Controller &controller, const QString &source, QUuid *poolId, QUuid *targetId)
{
    Orvelo_DB_Connection &connection = controller.connection();
    Orvelo_Assortment_Db_Object assortments;
    assortments.setConnection(connection);
    *poolId = assortments.poolAssortmentId(controller.clientId());
    // poolId was just set by the lookup above, but targetId still holds what the caller passed:
    // null means find or create the assortment, any other id is used as it stands. The pairs hold
    // pointers, so ids found or made here reach the caller.
    for (auto [id, code] : {std::pair<QUuid *, QString>{poolId, QStringLiteral("POOL")},
                            std::pair<QUuid *, QString>{targetId, QStringLiteral("LIEFERANT")}}) {
        if (!id->isNull())
            continue;
        // An assortment that already has this code for the client is reused instead of being
        // inserted again.
        const QList<Orvelo_Assortment> found =
            assortments.select({code, controller.clientId()}, Orvelo_Assortment_Db_Object::ByAssortmentIdAndClient);
        if (!found.isEmpty()) {
            *id = found.first().id();
            continue;
        }
        Orvelo_Assortment a;
        a.setId(QUuid::createUuid());
        a.setGln(code);
        a.setClientId(controller.clientId());
        a.setName(code == QLatin1String("POOL") ? QStringLiteral("Artikelpool") : QStringLiteral("Lieferant – Beispiel"));
        if (!assortments.insertAssortment(a)) {
            std::fprintf(stderr, "assortment: %s\n", qPrintable(assortments.lastError()));
            return QUuid();
        }
        *id = a.id();
    }
    // The texts' language list, seeded as the program seeds it.
    QString error;
    // An empty list counts as failure, whether or not error was given a text.
    if (ArticleGenerator::textLanguages(connection, &error).isEmpty()) {
        std::fprintf(stderr, "languages: %s\n", qPrintable(error));
        return QUuid();
    }
    ImportProfileSeed::Options options;
    // Relies on the loop above having filled targetId.
    options.assortmentId = *targetId;
    options.importPath = source;
    ImportProfileSeed::Seeded seeded;
    // The returned text is empty on success, and only then is seeded.profileId handed on.
    error = ImportProfileSeed::seed(connection, options, &seeded, fixture());
    if (!error.isEmpty()) {
        std::fprintf(stderr, "profile: %s\n", qPrintable(error));
        return QUuid();
    }
    return seeded.profileId;
}

// The tables an import writes, children first.
inline const QStringList kImportTables{QStringLiteral("Textshistory"), QStringLiteral("Texts"), QStringLiteral("Priceshistory"),
                                QStringLiteral("Prices"), QStringLiteral("ArticleXFlag"),
                                QStringLiteral("Articlehistory"), QStringLiteral("Article")};

inline bool clearArticles(Orvelo_DB_Connection &connection)
{
    const OV_SqlDialect &d = OV_SqlDialect::dialect(connection.dialectKind());
    QSqlQuery q(connection.database());
    // A failed delete ends the loop with the tables before it already emptied, as no transaction
    // is opened here.
    for (const QString &table : kImportTables) {
        if (!q.exec(QStringLiteral("DELETE FROM ") + d.quote(table)))
            return false;
    }
    return true;
}

// Rows per table of kImportTables.
inline QList<int> tableCounts(Orvelo_DB_Connection &connection)
{
    // A table that cannot be counted adds -1 instead of being left out, so position t still
    // belongs to kImportTables.at(t).
    QList<int> counts;
    for (const QString &table : kImportTables)
        counts << count(connection, table);
    return counts;
}

inline QString countsText(const QList<int> &counts)
{
    // counts must not be longer than kImportTables, which is indexed by the same t. The result
    // reads like "Textshistory 0, Texts 5".
    QStringList parts;
    for (qsizetype t = 0; t < counts.size(); ++t)
        parts << QStringLiteral("%1 %2").arg(kImportTables.at(t)).arg(counts.at(t));
    return parts.join(QStringLiteral(", "));
}

// False (and why on stderr) when a side wrote other row counts than the
// first import.
inline bool sameCounts(const QString &label, const char *side, const QList<int> &expected, const QList<int> &found)
{
    // The lists are compared position by position, so surplus rows in one table cannot make up for
    // missing rows in another.
    if (expected == found)
        return true;
    std::fprintf(stderr, "%s %s: rows %s, the first import wrote %s\n", qPrintable(label), side,
                 qPrintable(countsText(found)), qPrintable(countsText(expected)));
    return false;
}

} // namespace BenchImport
