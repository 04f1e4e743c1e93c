// The picture package import of OV_LIB_Import_Orvelo_Pictures.
#include "media/OV_LIB_Import_Orvelo_Pictures.h"

#include "core/OV_PathHelper.h"
#include "core/items/Orvelo_Artikel.h"
#include "db/OV_TableFailure.h"
#include "db/OV_TransactionScope.h"
#include "db/tables/Orvelo_Artikel_Db_Object.h"
#include "db/tables/Orvelo_Assortment_Db_Object.h"
#include "db/tables/Orvelo_Medien_DB_Object.h"
#include "media/OV_MediaCheck_ProductImages.h"

#include <QDateTime>
#include <QFile>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QTextCodec>

#include <algorithm>

namespace {

enum PackageField { PackageChanged = 367, PackageDownloadedFileName = 381 };

// UTF-8 or UTF-16/32 by their byte-order mark, UTF-8 when the bytes are
// valid UTF-8, else Windows-1252.
QString decodedText(const QByteArray &bytes)
{
    // A byte-order mark decides first. The decoder drops the mark from the text, so the first EAN
    // does not begin with an invisible character.
    if (const auto marked = QStringConverter::encodingForData(bytes)) {
        QStringDecoder decoder(*marked);
        return decoder(bytes);
    }
    QStringDecoder utf8(QStringConverter::Utf8);
    const QString text = utf8(bytes);
    // Windows-1252 text with accented letters is rarely valid UTF-8, so a decoding error points to
    // that encoding: the byte FC is invalid in UTF-8 and becomes "ü" in the fallback.
    if (!utf8.hasError())
        return text;
    QTextCodec *codec = QTextCodec::codecForName("Windows-1252");
    return codec ? codec->toUnicode(bytes) : QString::fromLatin1(bytes);
}

bool isHeader(const QString &line)
{
    return line.contains(QLatin1String("GTIN")) || line.contains(QLatin1String("EAN"));
}

QString packageSource(const Orvelo_Medien &media)
{
    return media.value(Orvelo_Medien::FieldQuelle).toString();
}

} // namespace

// For failures that end a whole step. In importPictures, trouble with a single EAN goes to the log
// only.
void OV_LIB_Import_Orvelo_Pictures::error(const QString &text)
{
    Q_EMIT log_output(text);
    Q_EMIT message_to_Box(text, Error);
}

bool OV_LIB_Import_Orvelo_Pictures::readImportFile(const QString &fileName, EanTable &eanTable)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        Q_EMIT log_output(QStringLiteral("Can not open %1: %2").arg(fileName, file.errorString()));
        return !eanTable.isEmpty();
    }
    // The pattern tries \r\n first, so a Windows line end is one break. Taken as two, it would
    // leave an empty line between, which readLines refuses.
    QStringList lines = decodedText(file.readAll()).split(QRegularExpression(QStringLiteral("\r\n|\n|\r")));
    // The end of the last line is no line of its own.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return readLines(lines, eanTable);
}

// Checks the number of lines and their form before storing anything, so a bad line leaves eanTable
// as it was. An empty line in the middle has no ";" and is refused as well.
bool OV_LIB_Import_Orvelo_Pictures::readLines(const QStringList &lines, EanTable &eanTable)
{
    // The header counts towards the limit: a header and 5000 articles make 5001 lines and are
    // refused.
    if (lines.size() > maxImportLines) {
        Q_EMIT log_output(QStringLiteral("Too many articles"));
        Q_EMIT message_to_Box(QStringLiteral("Too many articles!\n(Max. %1)").arg(maxImportLines), Error);
        return false;
    }
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (lines.at(i).count(QLatin1Char(';')) != 1) {
            Q_EMIT message_to_Box(QStringLiteral("No valid import file.\nError in line %1").arg(i + 1), Error);
            Q_EMIT log_output(QStringLiteral("Error at line: %1\n\nLine: %2").arg(i + 1).arg(lines.at(i)));
            return false;
        }
    }
    // The header has already passed the line check above, so it needs its single ";" too. It is
    // left out of the progress maximum because the loop below skips it.
    const bool header = !lines.isEmpty() && isHeader(lines.first());
    Q_EMIT process_max(int(lines.size() - (header ? 1 : 0)));
    int inserted = 0;
    for (qsizetype i = header ? 1 : 0; i < lines.size(); ++i) {
        // For "4001;a.jpg" the separator is at 4, which gives EAN "4001" and picture "a.jpg".
        // Neither part is trimmed, so a space becomes part of the value.
        const qsizetype separator = lines.at(i).indexOf(QLatin1Char(';'));
        const QString ean = lines.at(i).left(separator);
        if (eanTable.contains(ean)) {
            Q_EMIT log_output(QStringLiteral("%1: already exits in the import file. The first one will be taken.").arg(ean));
            continue;
        }
        eanTable.insert(ean, lines.at(i).mid(separator + 1));
        Q_EMIT process_progress(++inserted);
    }
    return !eanTable.isEmpty();
}

bool OV_LIB_Import_Orvelo_Pictures::filterAvailablePictures(EanTable &eanTable, const QStringList &sourceFiles)
{
    // A picture has to equal an entry of sourceFiles exactly, including case and folder part. The
    // set spares a search through the whole list for every EAN.
    const QSet<QString> files(sourceFiles.cbegin(), sourceFiles.cend());
    for (auto it = eanTable.begin(); it != eanTable.end();) {
        if (files.contains(it.value())) {
            ++it;
            continue;
        }
        Q_EMIT log_output(QStringLiteral("EAN \"%1\" not found.\n\"%2\" was not found in your source path.")
                              .arg(it.key(), it.value()));
        // erase invalidates the iterator it is given and returns the next entry, so the loop must
        // not advance once more.
        it = eanTable.erase(it);
    }
    return !eanTable.isEmpty();
}

// Picks the rows that count as the article's present product-format images. A row with another
// prefix or suffix is logged and left out, so an article with only such rows is treated as having
// none and gets a new picture. The log lines take the EAN from currentEan, which the caller has to
// set first.
QList<Orvelo_Medien> OV_LIB_Import_Orvelo_Pictures::existingOrveloMedia(const QList<Orvelo_Medien> &media)
{
    QList<Orvelo_Medien> existing;
    for (const Orvelo_Medien &row : media) {
        if (!row.dokumentArt().contains(QLatin1String("ORV")))
            continue;
        const QString source = packageSource(row);
        if (!source.contains(prefix))
            Q_EMIT log_output(QStringLiteral("%1: has a Orvelo image but with a wrong prefix \"%2\". Will be skipped")
                                  .arg(currentEan, source));
        else if (!source.contains(suffix))
            Q_EMIT log_output(QStringLiteral("%1: has a Orvelo image but with a wrong suffix \"%2\". Will be skipped")
                                  .arg(currentEan, source));
        else
            existing.append(row);
    }
    return existing;
}

// Plans the import in two stages. It first reads the POOL assortment, the articles, their media
// and the used numbers in bulk, and gives up with a message when one of these is not available.
// Then it decides EAN by EAN from that data. The plan stays in m_pending under the target name
// until saveImport picks it up; a new call drops the earlier plan.
QList<QStringList> OV_LIB_Import_Orvelo_Pictures::importPictures(const EanTable &eanTable, int option)
{
    m_pending.clear();
    QStringList eans = eanTable.keys();
    // The hash returns its keys in no fixed order; after sorting, new numbers are handed out in
    // the order of the EANs.
    std::sort(eans.begin(), eans.end());
    productCount = int(eans.size());
    Q_EMIT process_max(productCount);

    Orvelo_Medien_DB_Object &media = mediaTable();
    Orvelo_Assortment_Db_Object assortments;
    assortments.setConnection(media.connection());
    const QUuid pool = assortments.poolAssortmentId(m_clientId);
    if (pool.isNull()) {
        error(QStringLiteral("The client has no POOL assortment: no picture can be imported."));
        return {};
    }
    Orvelo_Artikel_Db_Object articleTable;
    articleTable.setConnection(media.connection());
    Orvelo_Artikel_Db_Object::ArticleList articles;
    if (!articleTable.selectByEans(eans, articles, pool, false)) {
        error(QStringLiteral("Can not read the articles: ") + articleTable.lastError());
        return {};
    }
    // When two articles share an EAN, the later one in the list takes the picture.
    QHash<QString, QUuid> articleByEan;
    QList<QUuid> ids;
    for (const Orvelo_Artikel &article : std::as_const(articles)) {
        articleByEan.insert(article.value(int(Orvelo_Artikel_Db_Object::FieldEan)).toString(), article.id());
        ids.append(article.id());
    }
    QList<Orvelo_Medien> rows;
    const OV_Result<> loaded = OV_MediaCheck_ProductImages::loadMediaOf(media.connection(), ids, rows);
    if (!loaded) {
        error(QStringLiteral("Can not read the media: ") + loaded.errorMessage());
        return {};
    }
    QHash<QUuid, QList<Orvelo_Medien>> mediaByArticle;
    for (const Orvelo_Medien &row : std::as_const(rows))
        mediaByArticle[row.articleId()].append(row);
    // Loaded before the loop so that a failure is reported once and stops the import. Inside the
    // loop it would show only as an empty name, which is logged as "No free number".
    loadUsedNumbers();
    if (loadFailed) {
        error(QStringLiteral("Can not read the numbers in use: no picture can be imported."));
        return {};
    }

    QList<QStringList> pairs;
    int processed = 0;
    for (const QString &ean : std::as_const(eans)) {
        currentEan = ean;
        Q_EMIT log_output(QStringLiteral("\n") + ean + QStringLiteral(": in process "));
        const QString source = eanTable.value(ean);
        const auto article = articleByEan.constFind(ean);
        if (article == articleByEan.cend()) {
            Q_EMIT log_output(QStringLiteral("%1: Could not be created. GTIN not available").arg(ean));
        } else {
            const QList<Orvelo_Medien> all = mediaByArticle.value(*article);
            const QList<Orvelo_Medien> existing = existingOrveloMedia(all);
            Pending pending;
            QString target;
            bool makeNew = existing.isEmpty();
            if (!existing.isEmpty() && option == 0) {
                Q_EMIT log_output(QStringLiteral("%1: Already has a Orvelo image. Will be skipped").arg(ean));
            } else if (!existing.isEmpty()) {
                QString list;
                for (const Orvelo_Medien &row : existing)
                    list += QStringLiteral("\n") + packageSource(row);
                // Asked only when there are at least two images and a question function is set;
                // without one the answer counts as No.
                const bool remove = existing.size() > 1 && m_question
                    && m_question(QStringLiteral("Delete the Orvelo images"),
                                  QStringLiteral("EAN \"%1\" has more than one Orvelo image.\n"
                                                 "Do you want to delete those Orvelo images:%2")
                                      .arg(ean, list));
                if (remove) {
                    // After a Yes a fresh row takes the place of all existing ones. The deletion
                    // is only noted here and waits for saveImport.
                    pending.deletions = existing;
                    makeNew = true;
                } else {
                    // Otherwise the first existing row is renewed under its own name, so the copy
                    // overwrites the old picture, and further rows stay as they are.
                    target = packageSource(existing.first());
                    pending.row = existing.first();
                }
            }
            if (makeNew) {
                target = nextFreeImageName(source);
                if (target.isEmpty()) {
                    Q_EMIT log_output(QStringLiteral("%1: Could not be created. No free number").arg(ean));
                } else {
                    // Taken over all media of the article, not just its product-format ones: with
                    // the sequences 1, 2 and 5 the new row gets 6, and an article without media
                    // starts at 1.
                    int sequence = 0;
                    for (const Orvelo_Medien &row : all)
                        sequence = qMax(sequence, row.sequence());
                    pending.isNew = true;
                    pending.row.setValue(Orvelo_Medien::FieldArticleId, *article);
                    pending.row.setValue(Orvelo_Medien::FieldQuelle, target);
                    pending.row.setDokumentArt(QStringLiteral("ORV"));
                    pending.row.setDokumentTyp(QStringLiteral("JPG"));
                    pending.row.setValue(Orvelo_Medien::FieldSequence, sequence + 1);
                    Q_EMIT log_output(QStringLiteral("%1: Generated Name: %2").arg(ean, target));
                }
            }
            if (!target.isEmpty()) {
                // Keeps the picture's name from the package, because the row's source holds the
                // numbered target name.
                pending.row.setValue(PackageDownloadedFileName, source);
                m_pending.insert(target, pending);
                pairs.append({source, target});
                Q_EMIT log_output(pending.isNew ? QStringLiteral("%1: %2 created; New entry created for %1").arg(ean, target)
                                                : QStringLiteral("%1: %2 exists in EAN %1. Has been replaced.").arg(ean, target));
            }
        }
        ++processed;
        Q_EMIT how_many(QStringLiteral("%1 processed of %2 products").arg(processed).arg(productCount));
        Q_EMIT process_progress(processed);
    }
    return pairs;
}

// Saves the part of the plan whose pictures were really written. A pair missing from writtenPairs
// changes nothing, and the deletions planned with it do not happen either.
bool OV_LIB_Import_Orvelo_Pictures::saveImport(const QList<QStringList> &writtenPairs, const QString &mediaFolder)
{
    QList<Orvelo_Medien> inserts;
    QList<Orvelo_Medien> updates;
    QList<Orvelo_Medien> deletions;
    QStringList newPictures;
    const QDateTime now = QDateTime::currentDateTime();
    for (const QStringList &pair : writtenPairs) {
        // value(1) yields an empty string for a pair that is too short. A target that the last
        // importPictures did not plan is passed over.
        const auto pending = m_pending.constFind(pair.value(1));
        if (pending == m_pending.cend())
            continue;
        Orvelo_Medien row = pending->row;
        const QString path = OV_PathHelper::childPath(mediaFolder, pair.value(1));
        // Works on a copy of the planned row. The picture has to be in the folder by now, or the
        // row would be saved as one without a file.
        describePicture(row, path);
        row.setValue(PackageChanged, now);
        if (pending->isNew) {
            row.setState(OrveloItem::StateNew, true);
            inserts.append(row);
            newPictures.append(path);
        } else {
            row.setState(OrveloItem::StateModified);
            row.setChanged(true);
            updates.append(row);
        }
        deletions += pending->deletions;
    }
    // Deletions need no test of their own: they are planned only together with a new row.
    if (inserts.isEmpty() && updates.isEmpty())
        return true;
    Orvelo_Medien_DB_Object &media = mediaTable();
    // A failure returned from the lambda skips the steps after it. The table object works on the
    // same connection the transaction is opened on, which is what puts its three kinds of writes
    // into it.
    const OV_Result<> saved = OV_TransactionScope::run(media.connection(), [&]() -> OV_Result<> {
        for (const Orvelo_Medien &row : std::as_const(deletions)) {
            if (!media.deleteRecords(row))
                return OV_TableFailure(media);
        }
        if (!inserts.isEmpty() && !media.insertMulti(inserts))
            return OV_TableFailure(media);
        if (!updates.isEmpty() && !media.update(updates))
            return OV_TableFailure(media);
        return {};
    });
    if (saved)
        return true;
    // Only pictures of new rows are removed, since no saved row names them now. A replaced picture
    // belongs to a row that still exists.
    for (const QString &path : std::as_const(newPictures))
        QFile::remove(path);
    error(QStringLiteral("Insert / Update error:\n\n") + saved.errorMessage());
    return false;
}
