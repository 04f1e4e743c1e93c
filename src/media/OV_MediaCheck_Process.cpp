/*
 * Runs one media check from the database rows to the report files. runMediaCheck loads the
 * client's media, on request downloads web media and merges the saved rows back, creates
 * product-format images and GS1 derivates, and then has the controller compare the rows with the
 * media folder. After these stages writeResults puts the findings into the result and into text
 * files that share one name prefix. The summary has to come last, because it counts what the
 * earlier stages left in the result. articleEans has to be filled before the first report, since
 * findings are matched to products through it. The download factory and the image step are hooks
 * for the whole program, guarded by one mutex.
 */
#include "media/OV_MediaCheck_Process.h"

#include "core/FileHelpers.h"
#include "core/OV_PictureReader.h"
#include "core/shell/OV_PathSettings.h"
#include "db/dialect/OV_SqlDialect.h"
#include "db/tables/OV_Gs1DerivateBuilder.h"
#include "db/tables/Orvelo_Medien_DB_Object.h"
#include "media/OV_MediaCheckController.h"
#include "media/OV_MediaCheck_ProductImages.h"
#include "media/OV_Execute_Download.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QMutex>
#include <QSqlError>
#include <QSqlQuery>

namespace {

// Info messages pass this category by default, so the lines of note() show up without any logging
// rule; debug messages would need one.
Q_LOGGING_CATEGORY(checkLog, "itemvault.media.check", QtInfoMsg)

using M = Orvelo_Medien;
using C = OV_MediaCheckController;

// Without noquote the text would be logged in quotation marks and the backslashes of native paths
// would be doubled.
void note(const QString &text)
{
    qCInfo(checkLog).noquote() << text;
}

// Guards both hooks below. The mutex is not recursive and the download factory is called while it
// is held, so a factory must not call setDownloadsFactory or setProductImageStep: it would wait
// for itself.
QMutex &hooksMutex()
{
    static QMutex mutex;
    return mutex;
}

// The media download job as the check sees it.
class JobDownloads : public OV_MediaCheckDownloads
{
public:
    QList<M> download(const QList<M> &media, QObject *progressDialog) override
    {
        return m_job.download(media, progressDialog);
    }
    QList<M> downloadedMedia() const override { return m_job.downloadedMedia(); }
    QHash<QUuid, QList<M>> downloadedByArticle() const override { return m_job.downloadedByArticle(); }
    QList<M> failedMedia() const override { return m_job.failedMedia(); }
    QHash<M, QString> failureReasons() const override { return m_job.failureReasons(); }
    QStringList errors() const override { return m_job.errors(); }

private:
    // Lives as long as the adapter, because the lists and reasons are asked for after download()
    // has returned and have to come from the same job.
    OV_Execute_Download m_job;
};

// Each call of the returned factory makes a new job, so one check does not see the downloads of
// another.
OV_MediaCheck_Process::DownloadsFactory defaultDownloads()
{
    return [] { return std::unique_ptr<OV_MediaCheckDownloads>(new JobDownloads); };
}

// Starts with the default on first use. The reference is to shared state, so callers hold
// hooksMutex() while they use it.
OV_MediaCheck_Process::DownloadsFactory &downloadsFactory()
{
    static OV_MediaCheck_Process::DownloadsFactory factory = defaultDownloads();
    return factory;
}

// Empty until setProductImageStep fills it; runMediaCheck takes an empty step as the sign to use
// makeProductImages.
OV_MediaCheck_Process::ProductImageStep &productImageStep()
{
    static OV_MediaCheck_Process::ProductImageStep step;
    return step;
}

// Walks the whole list for each line, which is fine for the few names of one EAN; the report
// lines, which can be many, go through UniqueLines instead.
void appendOnce(QStringList &list, const QString &line)
{
    if (!list.contains(line))
        list.append(line);
}

// Lines in their first order, each once; a set answers the repeats, so
// that long lists stay linear.
class UniqueLines
{
public:
    void add(const QString &line)
    {
        if (!m_seen.contains(line)) {
            m_seen.insert(line);
            m_lines.append(line);
        }
    }
    const QStringList &lines() const { return m_lines; }

private:
    // Holds the same strings as m_lines. QString shares its data, so the set costs no second copy
    // of the texts.
    QSet<QString> m_seen;
    QStringList m_lines;
};

// Works on its own copy, so the caller's list keeps its repeats; of equal lines the first one
// stays, in its place.
QStringList withoutRepeats(QStringList list)
{
    list.removeDuplicates();
    return list;
}

QString activated(bool on)
{
    return on ? QStringLiteral("activated ") : QStringLiteral("not activated ");
}

QString pathSetting(int kind)
{
    return OV_PathSettings::instance()->value(kind).toString();
}

// Product-format images from the KMZ main images, with the controller's
// KMZ collection and file check; the step's errors are write errors.
void makeProductImages(OV_MediaCheck_Process &process, QList<M> &media, QStringList &writeErrors)
{
    OV_MediaCheckController *controller = process.controller();
    OV_MediaCheck_ProductImages step;
    // The callbacks capture the plain controller pointer. They end with the step at the end of
    // this function, so they do not outlive the call.
    step.setKmzCollector([controller](const QList<M> &list, OV_MediaCheck_ProductImages::MediaByArticle &kmz,
                                      OV_MediaCheck_ProductImages::MediaByArticle &orvelo) {
        // collectKmzImages reports a highest sequence through its last argument, but the step's
        // callback has no place for it, so the number ends here.
        int maxSequence = 0;
        return controller->collectKmzImages(list, kmz, orvelo, maxSequence);
    });
    step.setFileCheck([controller](const QString &source, const QString &folder) {
        return controller->imageFileExistsIn(source, QDir(folder));
    });
    step.setDbConnection(process.connection());
    step.setClientId(process.clientId());
    step.setMediaFolder(pathSetting(OV_PathSettings::MediaPath));
    // The step's signals are passed on as signals of the process. Being direct, they arrive while
    // createProductImages is still running, without an event loop in between.
    QObject::connect(&step, &OV_MediaCheck_ProductImages::setLabelText, &process,
                     &OV_MediaCheck_Process::setLabelText, Qt::DirectConnection);
    QObject::connect(&step, &OV_MediaCheck_ProductImages::setValue, &process, &OV_MediaCheck_Process::setValue,
                     Qt::DirectConnection);
    QObject::connect(&step, &OV_MediaCheck_ProductImages::setMaximum, &process,
                     &OV_MediaCheck_Process::setMaximum, Qt::DirectConnection);
    QObject::connect(&step, &OV_MediaCheck_ProductImages::logOutput, &note);
    step.createProductImages(media);
    // Read only after createProductImages has returned. The lists are added to the process, which
    // runMediaCheck emptied at its start, and it copies them into the result afterwards.
    process.createdImages += step.createdImages;
    process.failedImages += step.failedImages;
    // Merges by article: an article that already has an entry gets the new number, the others keep
    // theirs.
    process.maxSequenceByArticle.insert(step.maxSequenceByArticle);
    writeErrors += step.errors;
}

// Used for the downloaded and the changed media. It has two spaces after the equals sign where
// fromEanFile, used for not found files and GS1 derivates, has one, so the two are not
// interchangeable when report lines are compared as text.
const QString fromEanChanged = QStringLiteral(" from product with ean =  ");
const QString fromEanFile = QStringLiteral(" from product with ean = ");

} // namespace

// The controller comes from instance() and is not owned here. Its settings may stem from another
// check, which is why runMediaCheck sets them again before it uses the controller.
OV_MediaCheck_Process::OV_MediaCheck_Process(const Orvelo_DB_Connection &connection, const QUuid &clientId)
    : m_connection(connection)
    , m_clientId(clientId)
    , m_controller(OV_MediaCheckController::instance())
{
}

OV_MediaCheck_Process::~OV_MediaCheck_Process() = default;

// An empty factory brings back the default, so the stored one can be called without a test. The
// change counts for jobs made from then on; a running check keeps the job it has.
void OV_MediaCheck_Process::setDownloadsFactory(const DownloadsFactory &factory)
{
    QMutexLocker lock(&hooksMutex());
    downloadsFactory() = factory ? factory : defaultDownloads();
}

// An empty step switches back to the built-in image creation. A running check that has already
// copied the step goes on with its copy.
void OV_MediaCheck_Process::setProductImageStep(const ProductImageStep &step)
{
    QMutexLocker lock(&hooksMutex());
    productImageStep() = step;
}

// Fills the article ids, EANs and deleted marks with one query and keeps them for the life of the
// object, so later changes in the database are not seen by this process. After a failure
// m_articlesLoaded stays false and the next call tries again.
bool OV_MediaCheck_Process::loadClientArticles()
{
    if (m_articlesLoaded)
        return true;
    const OV_SqlDialect &dialect = OV_SqlDialect::sqlDialect();
    QSqlQuery query(m_connection.database());
    // The rows are read once from first to last, so the driver need not keep the ones already
    // passed.
    query.setForwardOnly(true);
    // The client is stored with the assortment, not with the article, hence the join. %1 is the Id
    // column of both tables. One arg() call fills in the names together, so a percent sign inside
    // a name would not be taken for another placeholder.
    const QString sql = QStringLiteral("SELECT a.%1, a.%2, a.%3 FROM %4 a INNER JOIN %5 s ON s.%1 = a.%6 WHERE s.%7 = ?")
                            .arg(dialect.quote(QStringLiteral("Id")), dialect.quote(QStringLiteral("EAN")),
                                 dialect.quote(QStringLiteral("Deleted")), dialect.quote(QStringLiteral("Article")),
                                 dialect.quote(QStringLiteral("Assortments")),
                                 dialect.quote(QStringLiteral("AssortmentId")),
                                 dialect.quote(QStringLiteral("ClientId")));
    if (!query.prepare(sql)) {
        note(QStringLiteral("Loading the client's articles failed: ") + query.lastError().text());
        return false;
    }
    query.addBindValue(dialect.uuidValue(m_clientId));
    if (!query.exec()) {
        note(QStringLiteral("Loading the client's articles failed: ") + query.lastError().text());
        return false;
    }
    while (query.next()) {
        const QUuid id = OV_SqlDialect::variantToUuid(query.value(0));
        // A row without a usable id could not be matched to any medium, and a null id in the set
        // would let in media that have no article.
        if (id.isNull())
            continue;
        m_clientArticles.insert(id);
        const QString ean = query.value(1).toString();
        // An article without an EAN stays in m_clientArticles, so its media are still checked, but
        // it gets no entry in m_eans and therefore no line in the reports that name the product.
        if (!ean.isEmpty())
            m_eans.insert(id, ean);
        if (query.value(2).toBool())
            m_deletedArticles.insert(id);
    }
    // Set only after the loop, so an early return above cannot pass for a finished load.
    m_articlesLoaded = true;
    return true;
}

// Reads the rows of all clients and keeps those whose article belongs to this client. With
// checkedColumnsOnly the rows carry just the columns listed below, which is too little for
// downloads and product images; runMediaCheck asks for it only when neither is wanted.
QList<Orvelo_Medien> OV_MediaCheck_Process::loadMedia(bool mainImageOnly, bool deletedArticles,
                                                      bool checkedColumnsOnly)
{
    Orvelo_Medien_DB_Object table;
    table.setConnection(m_connection);
    // What the comparison, its reports and the PNG check read; the key
    // finds the row for the columns the check writes.
    static const QStringList checkedColumns {
        QStringLiteral("ArticleId"),    QStringLiteral("Sequence"),        QStringLiteral("DOKUMENTART"),
        QStringLiteral("QUELLE"),       QStringLiteral("Filename"),        QStringLiteral("DOKUMENTTYP"),
        QStringLiteral("REIHENFOLGE"),  QStringLiteral("CHECKSUM"),        QStringLiteral("FileLastChanged"),
        QStringLiteral("KMZMainImage"), QStringLiteral("DownloadedFileName")};
    const auto select = [&](QList<M> &rows, const QVariantList &values, int whereDefId) {
        if (checkedColumnsOnly)
            table.selectColumns(rows, checkedColumns, values, whereDefId);
        else
            table.select(rows, values, whereDefId);
    };
    QList<M> rows;
    if (mainImageOnly) {
        // Two reads into the same list: first the rows marked as main image, then those of the
        // kind "ORV".
        select(rows, {QVariant(true)}, Orvelo_Medien_DB_Object::WhereMainImage);
        select(rows, {QVariant(QStringLiteral("ORV"))}, Orvelo_Medien_DB_Object::WhereKind);
    } else {
        select(rows, {}, -1);
    }
    QList<M> media;
    // If the articles cannot be loaded, the list stays empty. Nothing is checked then, rather than
    // the media of other clients.
    if (loadClientArticles()) {
        for (const M &row : std::as_const(rows)) {
            if (m_clientArticles.contains(row.articleId()))
                media.append(row);
        }
    }
    if (deletedArticles)
        removeDeletedArticlesMedia(media);
    return media;
}

// Keeps the list as it is when no article is deleted or the articles could not be loaded. It
// relies on the set that loadClientArticles filled, so it costs no further query after loadMedia.
void OV_MediaCheck_Process::removeDeletedArticlesMedia(QList<Orvelo_Medien> &media)
{
    if (!loadClientArticles() || m_deletedArticles.isEmpty())
        return;
    media.removeIf([this](const M &medium) { return m_deletedArticles.contains(medium.articleId()); });
}

// A failed load gives an empty hash, not an error; the caller then sees each article as one
// without an EAN.
QHash<QUuid, QString> OV_MediaCheck_Process::loadArticleEans()
{
    return loadClientArticles() ? m_eans : QHash<QUuid, QString>();
}

// Both conditions count: the row is not yet marked as downloaded and its source is a URL. Rows
// with a local source are left out whatever their mark says.
QList<Orvelo_Medien> OV_MediaCheck_Process::undownloadedWebMedia(const QList<Orvelo_Medien> &media)
{
    QList<M> web;
    for (const M &medium : media) {
        if (!medium.value(M::FieldDownloaded).toBool() && C::isUrl(medium.value(M::FieldQuelle).toString()))
            web.append(medium);
    }
    return web;
}

// Drops repeated "STR" media first and then filters by document type. For example, two equal STR
// rows and one URL row become one STR and one URL row; with downloadUrl alone the URL row is left,
// with downloadNotUrl alone the STR row. With neither flag nothing is chosen.
QList<Orvelo_Medien> OV_MediaCheck_Process::selectMediaToDownload(QList<Orvelo_Medien> media, bool downloadUrl,
                                                                 bool downloadNotUrl)
{
    if (media.isEmpty())
        return media;
    QList<M> unique;
    QSet<M> strSeen;
    for (const M &medium : std::as_const(media)) {
        // Only the type "STR", in upper or lower case, is reduced to one row each. Equal rows of
        // other types all stay in the list.
        if (medium.dokumentTyp().toUpper() == QLatin1String("STR")) {
            if (strSeen.contains(medium))
                continue;
            strSeen.insert(medium);
        }
        unique.append(medium);
    }
    if (downloadUrl && downloadNotUrl)
        return unique;
    QList<M> chosen;
    for (const M &medium : std::as_const(unique)) {
        // This is the document type, not the form of the source: a medium with a web address as
        // source but another type counts as "not URL" here.
        const bool url = medium.dokumentTyp().toUpper() == QLatin1String("URL");
        if ((downloadUrl && url) || (downloadNotUrl && !url))
            chosen.append(medium);
    }
    return chosen;
}

// Puts the rows as saved after the download in the place of the old ones, so that the later stages
// work with the new values. Rows that were not downloaded stay as they were, and a downloaded row
// without a match is left out.
QList<Orvelo_Medien> OV_MediaCheck_Process::mergeDownloadedMedia(const QList<Orvelo_Medien> &media,
                                                                const QList<Orvelo_Medien> &downloaded)
{
    if (media.isEmpty())
        return media;
    // Equal counts are taken to mean that the whole list was downloaded. With 3 media and 3
    // downloaded rows the downloaded list is returned, in its own order; with 3 media and 1
    // downloaded row one entry of the copy is replaced.
    if (media.size() == downloaded.size())
        return downloaded;
    QList<M> merged = media;
    // Positions by article, in list order, so that each downloaded row finds
    // its first match without a walk over the whole list.
    QHash<QUuid, QList<qsizetype>> byArticle;
    for (qsizetype i = 0; i < merged.size(); ++i)
        byArticle[merged.at(i).articleId()].append(i);
    for (const M &item : downloaded) {
        const auto positions = byArticle.constFind(item.articleId());
        if (positions == byArticle.constEnd())
            continue;
        for (const qsizetype i : positions.value()) {
            M &medium = merged[i];
            // Article, source and sequence together identify the row. Replacing it changes none of
            // the three, so the positions in byArticle stay valid for the next item. The break
            // leaves later rows with the same values untouched.
            if (medium.quelle() == item.quelle() && medium.sequence() == item.sequence()) {
                medium = item;
                break;
            }
        }
    }
    return merged;
}

void OV_MediaCheck_Process::createGs1Derivates()
{
    // Cleared before the readiness test, so that a builder that is not ready leaves an empty hash
    // and not the derivates of an earlier run. writeResults then writes no GS1 report.
    gs1ByArticle.clear();
    OV_Gs1DerivateBuilder builder(m_connection, pathSetting(OV_PathSettings::MediaPath));
    if (!builder.readiness()) {
        note(QStringLiteral("GS1 derivates not created: ") + builder.readiness().errorMessage());
        return;
    }
    builder.updateDerivates();
    gs1ByArticle = builder.createdDerivates();
}

// The download stage alone, for one assortment: it needs no loaded process and writes no reports.
// Articles marked as deleted are included, because the query asks for the assortment only. An
// empty list can mean nothing to do or a failure; the errors, if the caller passes a list, tell
// the two apart for failed database reads.
QList<Orvelo_Medien> OV_MediaCheck_Process::downloadAssortmentMedia(const Orvelo_DB_Connection &connection,
                                                                    const QUuid &assortmentId, bool downloadUrl,
                                                                    bool downloadNotUrl, QStringList *errors)
{
    if (!downloadUrl && !downloadNotUrl)
        return {};
    // Logged, and told to the caller's errors.
    const auto failed = [errors](const QString &text) {
        // Returns an empty list so that each failed step below can report and leave in one
        // statement.
        note(text);
        if (errors)
            errors->append(text);
        return QList<M>();
    };
    const OV_SqlDialect &dialect = OV_SqlDialect::sqlDialect();
    Orvelo_DB_Connection handle = connection;
    QSqlQuery query(handle.database());
    QSet<QUuid> articles;
    if (!query.prepare(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?")
                           .arg(dialect.quote(QStringLiteral("Id")), dialect.quote(QStringLiteral("Article")),
                                dialect.quote(QStringLiteral("AssortmentId")))))
        return failed(QStringLiteral("Loading the assortment's articles failed: ") + query.lastError().text());
    query.addBindValue(dialect.uuidValue(assortmentId));
    if (!query.exec())
        return failed(QStringLiteral("Loading the assortment's articles failed: ") + query.lastError().text());
    while (query.next())
        articles.insert(OV_SqlDialect::variantToUuid(query.value(0)));
    Orvelo_Medien_DB_Object table;
    table.setConnection(connection);
    const QList<M> rows = table.select({}, -1);
    // An empty list of rows alone does not show whether the table is empty or the read failed, so
    // the error text decides.
    if (!table.lastError().isEmpty())
        return failed(QStringLiteral("Loading the assortment's media failed: ") + table.lastError());
    QList<M> media;
    for (const M &row : rows) {
        if (articles.contains(row.articleId()))
            media.append(row);
    }
    const QList<M> toLoad = selectMediaToDownload(undownloadedWebMedia(media), downloadUrl, downloadNotUrl);
    if (toLoad.isEmpty())
        return {};
    std::unique_ptr<OV_MediaCheckDownloads> downloads;
    {
        // The lock covers only the making of the job. Holding it during the download, which
        // blocks, would keep other checks and the two setters waiting until the end.
        QMutexLocker lock(&hooksMutex());
        downloads = downloadsFactory()();
    }
    if (!downloads)
        return {};
    const QList<M> downloaded = downloads->download(toLoad, nullptr);
    // Asked after download(), since the job collects its errors while it runs.
    if (errors)
        *errors += downloads->errors();
    return downloaded;
}

// Takes the first name that is not empty: the file name, then the name given at the download, then
// the source. A medium that was never downloaded can thus appear in a report with its URL.
QString OV_MediaCheck_Process::reportName(const Orvelo_Medien &medium)
{
    QString name = medium.value(M::FieldFileName).toString();
    if (name.isEmpty())
        name = medium.value(C::FieldDownloadedFileName).toString();
    if (name.isEmpty())
        name = medium.value(M::FieldQuelle).toString();
    return name;
}

// A failed write does not stop the check. It becomes a line in writeErrors, which the summary
// counts and lists, so reports have to be written before the summary.
void OV_MediaCheck_Process::writeReport(OV_MediaCheckProcess_Result &result, const QString &path,
                                        const QByteArray &text)
{
    const OV_Result<> saved = saveFileContent(path, text);
    if (!saved) {
        result.writeErrors.append(QDir::toNativeSeparators(path) + QStringLiteral(": ") + saved.errorMessage());
        note(QStringLiteral("Report not written: ") + result.writeErrors.constLast());
    }
}

// No lines means no file at all, unlike writeReport, which also writes an empty text. The line
// breaks stand between the lines only: "a" and "b" become "a\r\nb", with none at the end.
void OV_MediaCheck_Process::writeLines(OV_MediaCheckProcess_Result &result, const QString &path,
                                       const QStringList &lines)
{
    if (!lines.isEmpty())
        writeReport(result, path, lines.join(QStringLiteral("\r\n")).toUtf8());
}

// Turns each missing file into one line per article that has an EAN. A name with two articles, of
// which one has an EAN, gives one line.
QStringList OV_MediaCheck_Process::notFoundLines(const QHash<QString, QList<QUuid>> &notFoundByName) const
{
    QStringList lines;
    for (auto it = notFoundByName.constBegin(); it != notFoundByName.constEnd(); ++it) {
        if (it.key().isEmpty())
            continue;
        // A missing file without any article is still reported, by its name alone.
        if (it.value().isEmpty()) {
            lines.append(it.key());
            continue;
        }
        for (const QUuid &id : it.value()) {
            const auto ean = articleEans.constFind(id);
            if (ean != articleEans.constEnd())
                lines.append(it.key() + fromEanFile + ean.value());
        }
    }
    return lines;
}

// One stage per call, chosen by mode; an unknown mode does nothing. Each stage reads its own
// source: the download job, the lists of the process or the controller. That source has to be
// complete before the call. Lines with a product text need the article's EAN in articleEans and
// are left out without it.
void OV_MediaCheck_Process::writeResults(int mode, bool needDownload, const QString &stamp,
                                         OV_MediaCheckProcess_Result &result, OV_MediaCheckOptions options,
                                         OV_MediaCheckDownloads *downloads)
{
    switch (mode) {
    case ModeDownload: {
        QHash<QUuid, QList<M>> byArticle;
        // Without a job the result already holds the reasons that runMediaCheck entered, and the
        // report of media not downloaded below is written from those.
        if (downloads) {
            result.downloaded += downloads->downloadedMedia();
            result.notDownloaded += downloads->failedMedia();
            result.notDownloadedReasons = downloads->failureReasons();
            byArticle = downloads->downloadedByArticle();
        }
        UniqueLines lines;
        QHash<QString, QList<M>> byEan;
        for (auto it = byArticle.constBegin(); it != byArticle.constEnd(); ++it) {
            const auto ean = articleEans.constFind(it.key());
            if (ean == articleEans.constEnd())
                continue;
            for (const M &medium : it.value()) {
                lines.add(reportName(medium) + fromEanChanged + ean.value());
                // Articles that share an EAN end up in one list, so a medium is tested before it
                // is added.
                QList<M> &list = byEan[ean.value()];
                if (!list.contains(medium))
                    list.append(medium);
            }
        }
        result.downloadedByEan = byEan;
        writeLines(result, stamp + QStringLiteral("_downloadedMedia.txt"), lines.lines());
        UniqueLines failed;
        // With a reason the line reads, for example, "a.jpg - Error: no download job"; an empty
        // reason leaves the name alone. UniqueLines is needed because different media can have the
        // same name and reason.
        for (auto it = result.notDownloadedReasons.constBegin(); it != result.notDownloadedReasons.constEnd(); ++it)
            failed.add(reportName(it.key())
                                   + (it.value().isEmpty() ? QString() : QStringLiteral(" - Error: ") + it.value()));
        writeLines(result, stamp + QStringLiteral("_notDownloadedMedia.txt"), failed.lines());
        return;
    }
    case ModeProductImages:
        if (!options.productImages)
            return;
        writeLines(result, stamp + QStringLiteral("_createdOrveloImages.txt"), createdImages);
        writeLines(result, stamp + QStringLiteral("_failedOrveloImages.txt"), failedImages);
        return;
    case ModeGs1: {
        // gs1ByArticle is empty both when nothing was created and when the builder was not ready,
        // and in neither case is a file written.
        if (!options.gs1Derivates || gs1ByArticle.isEmpty())
            return;
        QString text;
        QStringList lines;
        for (auto it = gs1ByArticle.constBegin(); it != gs1ByArticle.constEnd(); ++it) {
            const auto ean = articleEans.constFind(it.key());
            if (ean == articleEans.constEnd())
                continue;
            for (const QString &name : it.value()) {
                const QString line = name + fromEanFile + ean.value();
                text += line + QStringLiteral("\r\n");
                note(QStringLiteral("Created GS1 derivate :") + line);
                lines.append(line);
            }
        }
        writeReport(result, stamp + QStringLiteral("_GS1Derivates.txt"), text.toUtf8());
        // The file lists each created derivate; the result, and with it the number in the summary,
        // counts equal lines once.
        result.gs1Derivates = withoutRepeats(lines);
        return;
    }
    case ModeCheck: {
        UniqueLines lines;
        QHash<QString, QStringList> changedByEan;
        // The controller's lists describe its latest run, so this stage is valid only after
        // checkMedia and before the controller is used for another check.
        const QHash<QUuid, QStringList> changed = m_controller->changedByArticle();
        for (auto it = changed.constBegin(); it != changed.constEnd(); ++it) {
            const auto ean = articleEans.constFind(it.key());
            if (ean == articleEans.constEnd())
                continue;
            for (const QString &name : it.value()) {
                lines.add(name + fromEanChanged + ean.value());
                // Grouped by EAN, not by article: two articles with the same EAN and the same
                // changed file give one name here.
                appendOnce(changedByEan[ean.value()], name);
            }
        }
        writeLines(result, stamp + QStringLiteral("_changedMedia.txt"), lines.lines());
        result.changedByEan = changedByEan;
        const QHash<QString, QList<QUuid>> notFound = m_controller->notFoundByName();
        if (!notFound.isEmpty()) {
            QString text;
            for (auto it = notFound.constBegin(); it != notFound.constEnd(); ++it) {
                for (const QUuid &id : it.value()) {
                    const auto ean = articleEans.constFind(id);
                    if (ean != articleEans.constEnd())
                        text += it.key() + fromEanFile + ean.value() + QStringLiteral("\r\n");
                }
            }
            writeReport(result, stamp + QStringLiteral("_notFoundMedia.txt"), text.toUtf8());
        }
        if (options.pngTransparency) {
            const QStringList png = m_controller->pngWithoutTransparency();
            writeLines(result, stamp + QStringLiteral("_PNGWithoutTransparency.txt"), png);
            result.pngWithoutTransparency = withoutRepeats(png);
        }
        result.notFound = withoutRepeats(notFoundLines(notFound));
        // Taken straight from the controller and not through the EANs, so it can also hold changed
        // files of articles that have no EAN and are missing in changedByEan.
        result.changedFiles = withoutRepeats(m_controller->changedFileNames());
        result.unreadableFiles = m_controller->unreadableFiles();
        result.wrongKindFiles = m_controller->wrongKindFiles();
        writeLines(result, stamp + QStringLiteral("_notAPictureOfItsKind.txt"), result.wrongKindFiles);
        // The sources the controller refused join the unreadable files with their reason. This has
        // to follow the assignment of unreadableFiles above, which replaces the list.
        for (const QString &source : m_controller->refusedSources())
            result.unreadableFiles.append(source + QStringLiteral(": outside the media folder"));
        result.writeErrors += m_controller->writeErrors();
        return;
    }
    case ModeSummary:
        writeSummary(needDownload, stamp, result, options);
        return;
    default:
        return;
    }
}

// Builds the option lines and the counts once and uses them twice, for the file and for the log,
// so both show the same figures. Counts of stages that were not requested are left out instead of
// being shown as 0.
void OV_MediaCheck_Process::writeSummary(bool needDownload, const QString &stamp,
                                         OV_MediaCheckProcess_Result &result, const OV_MediaCheckOptions &options)
{
    QStringList optionLines;
    if (!needDownload) {
        optionLines << QStringLiteral("Downloading images not activated ");
    } else {
        optionLines << QStringLiteral("Downloading images with docArt is URL ") + activated(options.downloadUrl)
                    << QStringLiteral("Downloading images with docArt is not URL ") + activated(options.downloadNotUrl);
    }
    optionLines << QStringLiteral("Creating Orvelo Images ") + activated(options.productImages)
                << QStringLiteral("Creating GS1 derivates ") + activated(options.gs1Derivates)
                << QStringLiteral("Checking PNG Transparency ") + activated(options.pngTransparency);
    // Counts names per EAN. Two changed files under one EAN and one of them again under a second
    // EAN make 3, although changedFiles holds only 2 names.
    qsizetype changed = 0;
    for (const QStringList &names : std::as_const(result.changedByEan))
        changed += names.size();
    QList<std::pair<QString, qsizetype>> counts {{QStringLiteral("Changed media: "), changed},
                                                 {QStringLiteral("Not found media: "), result.notFound.size()}};
    if (needDownload)
        counts << std::pair {QStringLiteral("Downloaded Media: "), result.downloaded.size()}
               << std::pair {QStringLiteral("Not downloaded Media: "), result.notDownloadedReasons.size()};
    if (options.productImages)
        counts << std::pair {QStringLiteral("Generated Orvelo Images: "), result.createdImages.size()}
               << std::pair {QStringLiteral("Failed Orvelo Images: "), result.failedImages.size()};
    if (options.gs1Derivates)
        counts << std::pair {QStringLiteral("Created GS1 derivates: "), result.gs1Derivates.size()};
    if (options.pngTransparency)
        counts << std::pair {QStringLiteral("PNG transparency media: "), result.pngWithoutTransparency.size()};
    // Includes the sources outside the media folder, which the check stage added to this list.
    if (!result.unreadableFiles.isEmpty())
        counts << std::pair {QStringLiteral("Unreadable media: "), result.unreadableFiles.size()};
    const QString summaryPath = stamp + QStringLiteral("_checkMediaResult.txt");
    // Failures so far, and the summary's own when it cannot be written.
    const qsizetype errorsBefore = result.writeErrors.size();
    if (errorsBefore > 0)
        counts << std::pair {QStringLiteral("Write errors: "), errorsBefore};

    QString text;
    for (const QString &line : std::as_const(optionLines))
        text += line + QStringLiteral("\r\n");
    for (const auto &[label, count] : std::as_const(counts))
        text += label + QString::number(count) + QStringLiteral("\r\n");
    // Bounded by the count taken above, so the texts in the file match the number in the "Write
    // errors" line.
    for (int i = 0; i < errorsBefore; ++i)
        text += result.writeErrors.at(i) + QStringLiteral("\r\n");
    writeReport(result, summaryPath, text.toUtf8());

    note(QStringLiteral("############################ Result ")
         + QDateTime::currentDateTime().toString(QStringLiteral("dd-MM-yyyy--hh-mm-ss"))
         + QStringLiteral(" ########################### "));
    for (const QString &line : std::as_const(optionLines))
        note(line);
    for (const auto &[label, count] : std::as_const(counts))
        note(label + QString::number(count));
}

// Runs the stages in a fixed order and blocks until the last report is written. The result is
// added to and not emptied first, so the caller passes a new one to get the figures of this run
// alone. progressDialog goes only to the download job; the other progress is sent through the
// signals of the process.
void runMediaCheck(OV_MediaCheck_Process &process, const OV_MediaCheckOptions &options,
                   OV_MediaCheckProcess_Result &result, QObject *progressDialog)
{
    note(QStringLiteral("Checking media..."));
    // One settings read for the pictures of the whole check.
    const OV_PictureReader::LimitScope pictureLimit;
    // The process can be used for several checks, and the image lists are added to during a run,
    // so those of the last run have to go first.
    process.createdImages.clear();
    process.failedImages.clear();
    process.articleEans.clear();
    std::unique_ptr<OV_MediaCheckDownloads> downloads;
    OV_MediaCheck_Process::ProductImageStep imageStep;
    {
        // Makes the job and copies the image step in one locked block. The rest of the check uses
        // these two without the lock, and a hook that is changed meanwhile has no effect on this
        // run.
        QMutexLocker lock(&hooksMutex());
        if (downloadsFactory())
            downloads = downloadsFactory()();
        imageStep = productImageStep();
    }
    const bool needDownload = options.needDownload();
    // A maximum of 0 stands for work of unknown length; with a Qt progress bar behind the signal
    // it shows as a busy indicator.
    emit process.setMaximum(0);
    emit process.setLabelText(OV_MediaCheck_Process::tr("Loading media from database ..."));
    // Downloads and product-format images work on whole rows.
    QList<Orvelo_Medien> media = process.loadMedia(options.mainImageOnly, options.deletedArticles,
                                                   !needDownload && !options.productImages);

    const QString reportFolder = pathSetting(OV_PathSettings::MediaValidationPath);
    if (!QFileInfo::exists(reportFolder))
        QDir().mkpath(reportFolder);
    // The time is taken once, before the long stages, so the reports of one run share their prefix
    // and differ only in endings such as "_changedMedia.txt".
    const QString stamp =
        reportFolder + QLatin1Char('/') + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd_hhmmss"));
    // Has to come before the first writeResults; with an empty hash the reports would leave out
    // the lines that name a product.
    process.articleEans = process.loadArticleEans();

    if (needDownload) {
        const QList<Orvelo_Medien> web = OV_MediaCheck_Process::undownloadedWebMedia(media);
        if (!web.isEmpty()) {
            note(QStringLiteral("Downloading images..."));
            emit process.setLabelText(OV_MediaCheck_Process::tr("Downloading images..."));
            const QList<Orvelo_Medien> toLoad =
                OV_MediaCheck_Process::selectMediaToDownload(web, options.downloadUrl, options.downloadNotUrl);
            if (downloads) {
                const QList<Orvelo_Medien> downloaded = downloads->download(toLoad, progressDialog);
                result.writeErrors += downloads->errors();
                // The image step and the check below get the merged list, so files that were just
                // downloaded are compared by their new rows and not by the old ones.
                media = OV_MediaCheck_Process::mergeDownloadedMedia(media, downloaded);
            } else {
                // Without a job each chosen medium gets a reason, because both the report and the
                // summary count go by the reasons and not by the notDownloaded list.
                for (const Orvelo_Medien &medium : toLoad)
                    result.notDownloadedReasons.insert(medium, QStringLiteral("no download job"));
                result.notDownloaded += toLoad;
            }
            process.writeResults(OV_MediaCheck_Process::ModeDownload, needDownload, stamp, result, options,
                                 downloads.get());
            note(QStringLiteral("Done Downloading images..."));
        }
    }
    emit process.setValue(0);

    if (options.productImages) {
        note(QStringLiteral("Create Orvelo images..."));
        // A set step takes the place of the built-in one completely. It has no access to
        // writeErrors and reports through the lists of the process, which are copied into the
        // result below.
        if (imageStep)
            imageStep(process, media);
        else
            makeProductImages(process, media, result.writeErrors);
        result.createdImages += process.createdImages;
        result.failedImages += process.failedImages;
        process.writeResults(OV_MediaCheck_Process::ModeProductImages, needDownload, stamp, result, options,
                             downloads.get());
        note(QStringLiteral("Done creating Orvelo images..."));
    }
    if (options.gs1Derivates) {
        note(QStringLiteral("Create GS1 image name..."));
        // Runs before the report stage because ModeGs1 reads gs1ByArticle, which this call fills.
        process.createGs1Derivates();
        process.writeResults(OV_MediaCheck_Process::ModeGs1, needDownload, stamp, result, options, downloads.get());
        note(QStringLiteral("Done creating GS1 image name..."));
    }

    OV_MediaCheckController *controller = process.controller();
    // The controller is shared, so connection and options are set for each run; otherwise it would
    // go on with those of the check before.
    controller->setConnection(process.connection());
    controller->setDeletedArticles(options.deletedArticles);
    controller->setMainImageOnly(options.mainImageOnly);
    controller->setDownloadUrl(options.downloadUrl);
    controller->setDownloadNotUrl(options.downloadNotUrl);
    const QString mediaFolder = pathSetting(OV_PathSettings::MediaPath);
    // Direct connections pass the progress on while checkMedia blocks this thread. The handles are
    // kept so that exactly these links can be removed again.
    const QList<QMetaObject::Connection> links {
        QObject::connect(controller, &OV_MediaCheckController::setMaximum, &process,
                         &OV_MediaCheck_Process::setMaximum, Qt::DirectConnection),
        QObject::connect(controller, &OV_MediaCheckController::setValue, &process, &OV_MediaCheck_Process::setValue,
                         Qt::DirectConnection),
        QObject::connect(controller, &OV_MediaCheckController::progressValueChanged, &process,
                         &OV_MediaCheck_Process::setValue, Qt::DirectConnection),
        QObject::connect(controller, &OV_MediaCheckController::progressTextChanged, &process,
                         &OV_MediaCheck_Process::setLabelText, Qt::DirectConnection)};
    controller->checkMedia(mediaFolder, media);
    if (options.pngTransparency)
        controller->checkPngTransparency(media);
    controller->checkIfGroupDocumentsChanged(mediaFolder);
    emit process.setMaximum(0);
    emit process.setLabelText(OV_MediaCheck_Process::tr("Writing media check result ..."));
    // The controller outlives this check. Links left in place would bring this process the
    // progress of later checks, and twice if it ran again itself.
    for (const QMetaObject::Connection &link : links)
        QObject::disconnect(link);

    note(QStringLiteral("Checking media..."));
    // Reads what the controller calls above have collected, so it has to follow them and precede
    // any other use of the controller.
    process.writeResults(OV_MediaCheck_Process::ModeCheck, needDownload, stamp, result, options, downloads.get());
    note(QStringLiteral("Done checking media..."));
    // Last, since its figures are the sizes of the lists that the earlier stages filled, write
    // errors of the other reports included.
    process.writeResults(OV_MediaCheck_Process::ModeSummary, needDownload, stamp, result, options, downloads.get());
}
