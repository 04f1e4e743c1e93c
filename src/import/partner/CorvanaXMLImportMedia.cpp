// The stored media of the pool by article EAN, read once per run, and the
// main image of each resource group with the adding of the group's media
// to the base article.
#include "import/partner/CorvanaXMLImport.h"

#include "core/datadef/OV_DataObjectManager.h"
#include "core/items/OV_ImportError.h"
#include "core/items/Orvelo_Artikel.h"
#include "core/items/Orvelo_Medien.h"
#include "db/OV_TableFailure.h"
#include "db/tables/Orvelo_Medien_DB_Object.h"

#include <QCoreApplication>

#include <algorithm>

namespace {
namespace corvanamedia {

QString tr(const char *text)
{
    return QCoreApplication::translate("CorvanaXMLImport", text);
}

// Changes the medium in place, so callers must pass the object that is later added to the article
// and not a copy.
void makeMainImage(Orvelo_Medien &media)
{
    media.setValue(QStringLiteral("KMZMainImage"), true);
    media.setValue(QStringLiteral("DOKUMENTART"), QStringLiteral("KMZ"));
    media.setValue(QStringLiteral("REIHENFOLGE"), 1);
}

} // namespace corvanamedia
} // namespace

// Builds the index that storedArticleId reads. A null pool id gives an empty index without a
// query, and a failed select is returned as the table's failure. Rows without an article id or EAN
// are left out.
OV_Result<CorvanaXMLImport::StoredMediaIndex>
CorvanaXMLImport::loadStoredMediaIndex(Orvelo_Medien_DB_Object &table, const QUuid &poolId)
{
    StoredMediaIndex index;
    QList<Orvelo_Medien> rows;
    if (poolId.isNull())
        return index;
    if (!table.select(rows, {QVariant(poolId)}, Orvelo_Medien_DB_Object::WhereAssortment))
        return OV_TableFailure(table);
    const int eanField = table.tableDef().fieldId(QStringLiteral("Article.EAN"));
    // Several pool articles with one EAN: the list of the smallest id, so
    // that every run takes the same one.
    for (const Orvelo_Medien &row : std::as_const(rows)) {
        const QUuid articleId = row.articleId();
        // If the table definition has no Article.EAN field, the EAN counts as empty for all rows
        // and the index stays empty.
        const QString ean = eanField < 0 ? QString() : row.value(eanField).toString();
        if (articleId.isNull() || ean.isEmpty())
            continue;
        StoredArticleMedia &entry = index[ean];
        // A smaller article id takes the entry over and drops the media collected so far. With ids
        // 1 < 2 and rows in the order 2, 1, 2, the first row is collected, then discarded for
        // article 1, and the third is passed over.
        if (entry.articleId.isNull() || articleId < entry.articleId) {
            entry.articleId = articleId;
            entry.media.clear();
        }
        if (entry.articleId == articleId)
            entry.media.append(row);
    }
    // Sorted once the lists are complete; the stable sort keeps rows with equal sequence numbers
    // in the order of the select.
    for (StoredArticleMedia &entry : index)
        std::stable_sort(entry.media.begin(), entry.media.end(),
                         [](const Orvelo_Medien &a, const Orvelo_Medien &b) { return a.sequence() < b.sequence(); });
    return index;
}

// Gives a null id for an empty or unknown EAN, so callers can test with isNull().
QUuid CorvanaXMLImport::storedArticleId(const QString &ean) const
{
    return ean.isEmpty() ? QUuid() : m_storedMediaIndex.value(ean).articleId;
}

// Makes the first candidate the main image, in place, and returns the reports for the caller to
// append. No candidates or a single one give no report; with two or more there is one report per
// candidate, the chosen one included.
QList<OV_ImportError> CorvanaXMLImport::chooseMainImage(MainImageCandidates &candidates) const
{
    QList<OV_ImportError> reports;
    if (candidates.isEmpty())
        return reports;
    QStringList sources;
    int count = 0;
    for (Orvelo_Medien &candidate : candidates) {
        sources.append(candidate.value(QStringLiteral("QUELLE")).toString());
        // Numbering starts at 2 because makeMainImage gives the chosen one 1 afterwards: three
        // candidates end as 1, 3, 4. Swapping the two steps would overwrite the 1.
        candidate.setValue(QStringLiteral("REIHENFOLGE"), count + 2);
        ++count;
    }
    Orvelo_Medien &chosen = candidates.first();
    corvanamedia::makeMainImage(chosen);
    if (candidates.size() < 2)
        return reports;
    const QString chosenSource = chosen.value(QStringLiteral("QUELLE")).toString();
    for (const QString &source : std::as_const(sources))
        reports.append(itemError(0,
                                 corvanamedia::tr("Has more than one KMZ as main image \"%1\". Will use the KMZ "
                                                  "image \"%2\"")
                                     .arg(source, chosenSource),
                                 QStringLiteral("KMZMainImage"), m_itemEan, QString(), true));
    return reports;
}

// Settles the main image of one group and then adds its media to the base article. The kmz
// candidates go before the sab ones, and ordinary media are promoted only if both tables are
// empty.
void CorvanaXMLImport::endResourceGroup(ResourceGroup &group, Orvelo_Artikel &base, QList<OV_ImportError> &errors)
{
    // Candidates not chosen stay ordinary media of the group.
    MainImageCandidates *marked = !group.kmz.isEmpty() ? &group.kmz : !group.sab.isEmpty() ? &group.sab : nullptr;
    if (marked) {
        errors += chooseMainImage(*marked);
        // Merging must follow chooseMainImage, as the values are copied here and a later change to
        // a candidate would not reach group.media. Candidates sharing a key with ordinary media go
        // behind them in that key's list.
        for (MainImageCandidates *table : {&group.kmz, &group.sab})
            for (auto it = table->cbegin(); it != table->cend(); ++it)
                group.media[it.key()].append(it.value());
    } else if (!group.media.isEmpty()) {
        const int lowest = group.media.firstKey();
        // A reference, so the promoted medium is changed where it stands and is not added twice.
        // The list under the lowest key must not be empty.
        Orvelo_Medien &promoted = group.media.first().first();
        corvanamedia::makeMainImage(promoted);
        errors.append(itemError(0,
                                corvanamedia::tr("No main KMZ-image found. Took the SAB with the lowst number wich "
                                                 "was \"%1\".")
                                    .arg(lowest),
                                QStringLiteral("KMZMainImage"), base.ean(),
                                promoted.value(QStringLiteral("QUELLE")).toString(), true));
    }
    const int medien = OV_DataObjectManager::instance()->dataDefNo(QStringLiteral("Medien"));
    for (QList<Orvelo_Medien> &list : group.media)
        for (Orvelo_Medien &media : list)
            base.addToListSequenced(medien, &media);
}
