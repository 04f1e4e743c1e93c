// Product numbers of a run's partner articles that stored pool articles of
// the same kind already carry: "New" and "Old" rows of the duplicate report.
#include "import/partner/CorvanaXMLImport.h"

#include "core/items/Orvelo_Artikel.h"
#include "db/tables/Orvelo_Artikel_Db_Object.h"
#include "import/OV_ImportLogRows.h"

#include <QCoreApplication>

#include <algorithm>

namespace {
namespace corvanadup {

// Reads a field by name as text. A field without a value, or whose value has no text form, comes
// out empty, and isBase and the report rows take that as "not given".
QString text(const Orvelo_Artikel &article, const char *field)
{
    return article.value(QLatin1String(field)).toString();
}

// The base article is recognised solely by its missing outer package EAN. Both the choice of
// counterparts and the base flag of a report row go through this test, so they cannot disagree.
bool isBase(const Orvelo_Artikel &article)
{
    return article.outerPackageEan().isEmpty();
}

// Fills what a "New" and an "Old" row have in common. File name, error text and creation date
// differ between the two and are set by the caller afterwards.
OV_ImportHstDuplicatesReport row(int statusCode, const QString &productNumber, const Orvelo_Artikel &article)
{
    OV_ImportHstDuplicatesReport report;
    report.setStatus(statusCode);
    report.setProductNumber(productNumber);
    report.setEan(article.ean());
    report.setPackageEan(text(article, "UMVERPACKUNGEAN"));
    report.setPackageType(text(article, "VERPACKUNGSART"));
    report.setBasicProduct(isBase(article));
    return report;
}

} // namespace corvanadup
} // namespace

// Tells whether the article is to be reported against the stored articles of its product number.
// Example: for a base article with EAN B, stored base articles A and C and a stored package D,
// kept is A and C, none has EAN B, and counterpart becomes A.
bool CorvanaXMLImport::findDuplicateCounterpart(const Orvelo_Artikel &article, const QList<Orvelo_Artikel> &stored,
                                                Orvelo_Artikel &counterpart)
{
    const bool base = corvanadup::isBase(article);
    QList<Orvelo_Artikel> kept;
    for (const Orvelo_Artikel &candidate : stored)
        if (corvanadup::isBase(candidate) == base)
            kept.append(candidate);
    // Nothing of the same kind is stored: a package does not clash with a base article, nor the
    // other way round.
    if (kept.isEmpty())
        return false;
    // The same EAN means the stored article is this very article, so its number is no duplicate.
    // All candidates are searched before a counterpart is picked, because the match may come late
    // in the list.
    for (const Orvelo_Artikel &candidate : std::as_const(kept))
        if (candidate.ean() == article.ean())
            return false;
    if (base) {
        // The caller sorts the list by EAN, so the first one kept is the lowest EAN of that kind.
        counterpart = kept.first();
        return true;
    }
    const QString type = corvanadup::text(article, "VERPACKUNGSART");
    for (const Orvelo_Artikel &candidate : std::as_const(kept)) {
        if (corvanadup::text(candidate, "VERPACKUNGSART") == type) {
            counterpart = candidate;
            return true;
        }
    }
    // Another package of the product number without this type: reported
    // against the counterpart as it stands.
    return true;
}

void CorvanaXMLImport::checkDuplicateProductNumbers(const QUuid &poolId, QList<OV_ImportHstDuplicatesReport> &report,
                                                    Orvelo_Artikel_Db_Object &table) const
{
    // Leaves before the query when the run registered nothing or no pool is given.
    if (m_duplicateRegister.isEmpty() || poolId.isNull())
        return;
    // Sorted product numbers and file names: two runs give the same rows.
    QStringList numbers;
    for (auto it = m_duplicateRegister.cbegin(); it != m_duplicateRegister.cend(); ++it)
        if (!it.key().isEmpty() && !it.value().isEmpty())
            numbers.append(it.key());
    numbers.sort();
    QList<Orvelo_Artikel> pool;
    // One query covers all numbers of the run. Its result is then split by product number below,
    // so that each number finds its stored articles without a further query.
    table.selectByManufacturerNumbers(numbers, pool, poolId);
    QHash<QString, QList<Orvelo_Artikel>> storedByNumber;
    for (const Orvelo_Artikel &article : std::as_const(pool))
        storedByNumber[corvanadup::text(article, "ARTIKELNUMMERHST")].append(article);
    // A stable order of the candidates: by EAN.
    for (QList<Orvelo_Artikel> &list : storedByNumber)
        std::sort(list.begin(), list.end(),
                  [](const Orvelo_Artikel &a, const Orvelo_Artikel &b) { return a.ean() < b.ean(); });
    const QString message = QCoreApplication::translate(
        "CorvanaXMLImport", "Duplicated product number - product number already used for another base product.");
    for (const QString &number : std::as_const(numbers)) {
        const QList<Orvelo_Artikel> stored = storedByNumber.value(number);
        if (stored.isEmpty())
            continue;
        // In this const method the operator returns a temporary hash, and binding it to a const
        // reference keeps it alive for the whole loop body.
        const QHash<QString, QList<Orvelo_Artikel>> &files = m_duplicateRegister[number];
        QStringList fileNames = files.keys();
        fileNames.sort();
        for (const QString &fileName : std::as_const(fileNames)) {
            // Declared inside the file loop, so a counterpart found for one file does not reach
            // the rows of the next.
            Orvelo_Artikel counterpart;
            for (const Orvelo_Artikel &article : files.value(fileName)) {
                if (!findDuplicateCounterpart(article, stored, counterpart))
                    continue;
                // Each hit appends its two rows directly one after the other, the partner's
                // article first. The adjacency is what shows which "Old" row answers which "New"
                // row.
                OV_ImportHstDuplicatesReport added =
                    corvanadup::row(OV_ImportHstDuplicatesReport::NewCode, number, article);
                added.setFileName(fileName);
                added.setError(message);
                report.append(added);
                OV_ImportHstDuplicatesReport old =
                    corvanadup::row(OV_ImportHstDuplicatesReport::OldCode, number, counterpart);
                // The stored article gets its creation date in place of a file name and an error.
                // Without a valid date the text is empty.
                old.setCreateDate(
                    counterpart.value(QStringLiteral("CreateDate")).toDateTime().toString(Qt::ISODate));
                report.append(old);
            }
        }
    }
}
