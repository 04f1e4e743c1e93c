/*
 * Runs one download job in the calling thread and keeps its results. The items whose source text
 * begins with http go to a new download manager, a local event loop waits for its finished or
 * canceled signal, and the rows fetched are then saved, each as an update or an insert. The
 * manager lives on after the run, because the result getters read from it; the next download
 * replaces it.
 */
#include "media/OV_Execute_Download.h"

#include "core/shell/OV_PathSettings.h"
#include "db/ORV_Db_Controller.h"
#include "db/OV_TableFailure.h"
#include "db/OV_TransactionScope.h"
#include "db/Orvelo_DB_Connection.h"
#include "db/tables/Orvelo_Medien_DB_Object.h"
#include "media/OV_DownloadManager.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QLoggingCategory>
#include <QRegularExpression>
#include <QSet>
#include <QSqlDatabase>
#include <QThread>

namespace {
namespace executedownload {

Q_LOGGING_CATEGORY(lcDownloadJob, "itemvault.media.download", QtInfoMsg)

constexpr int fieldDownloadedFileName = 381;

// Only the start of the text counts, in lower case. The dot option lets a text with line breaks
// match as a whole too.
bool isWebSourceText(const QString &text)
{
    static const QRegularExpression web(QRegularExpression::anchoredPattern(QStringLiteral("http.*")),
                                        QRegularExpression::DotMatchesEverythingOption);
    return web.match(text).hasMatch();
}

// The stored sequences of an article are read once, at its first row, and decide between update
// and insert for its other rows as well. The first table error ends the work with that error.
OV_Result<> saveOn(Orvelo_DB_Connection &connection, const QList<Orvelo_Medien> &media)
{
    Orvelo_Medien_DB_Object table;
    table.setConnection(connection);
    return OV_TransactionScope::run(connection, [&]() -> OV_Result<> {
        QHash<QUuid, QSet<int>> stored;
        for (const Orvelo_Medien &row : media) {
            const QUuid article = row.articleId();
            if (!stored.contains(article)) {
                QList<Orvelo_Medien> rows;
                if (!table.select(rows, {article}, Orvelo_Medien_DB_Object::WhereArticle))
                    return OV_TableFailure(table);
                QSet<int> sequences;
                for (const Orvelo_Medien &existing : std::as_const(rows))
                    sequences.insert(existing.sequence());
                stored.insert(article, sequences);
            }
            QSet<int> &sequences = stored[article];
            if (sequences.contains(row.sequence())) {
                if (!table.update(QList<Orvelo_Medien>{row}, -1))
                    return OV_TableFailure(table);
            } else {
                if (!table.insert(QList<Orvelo_Medien>{row}, -1))
                    return OV_TableFailure(table);
                // A second row of the same key in the list must find the first one. With sequences
                // 1 and 2 stored, rows 2, 3, 3 become an update, an insert and an update.
                sequences.insert(row.sequence());
            }
        }
        return {};
    });
}

} // namespace executedownload
} // namespace

using namespace executedownload;

OV_Execute_Download::OV_Execute_Download() = default;

OV_Execute_Download::~OV_Execute_Download()
{
    // The manager is created without a parent, so it is owned and deleted here.
    delete m_manager;
}

OV_Result<> OV_Execute_Download::saveMedia(const QList<Orvelo_Medien> &media)
{
    if (media.isEmpty())
        return {};
    Orvelo_DB_Connection &main = ORV_Db_Controller::instance()->connection();
    // A Qt database connection may be used only in the thread that opened it, so the shared one
    // serves the main thread alone.
    if (QThread::currentThread() == QCoreApplication::instance()->thread())
        return saveOn(main, media);
    // A worker thread saves on a connection of its own.
    OV_Result<> saved;
    QString name;
    {
        // The block ends the life of both connection objects before removeDatabase, which must not
        // run while a QSqlDatabase of that name is still held.
        Orvelo_DB_Connection own(main);
        name = own.cloneConnection();
        if (name.isEmpty())
            return OV_ResultError(own.lastError());
        saved = saveOn(own, media);
        // With false the lookup does not open the connection again if it is closed.
        QSqlDatabase clone = QSqlDatabase::database(name, false);
        clone.close();
    }
    QSqlDatabase::removeDatabase(name);
    return saved;
}

QList<Orvelo_Medien> OV_Execute_Download::download(const QList<Orvelo_Medien> &media, QObject *progress)
{
    // This ends the results of the former run: the getters read the new manager from here on.
    delete m_manager;
    m_manager = new OV_DownloadManager;
    m_cancelled = false;
    m_errors.clear();
    m_manager->setMediaPath(OV_PathSettings::instance()->value(OV_PathSettings::MediaPath).toString());
    if (progress) {
        // Called by name, so the progress object needs no common base class. The direct call sets
        // the maximum before the first value arrives.
        QMetaObject::invokeMethod(progress, "setMaximum", Qt::DirectConnection, Q_ARG(int, int(media.size())));
        connect(m_manager, SIGNAL(downloaded(int)), progress, SLOT(setValue(int)));
        if (progress->metaObject()->indexOfSignal("canceled()") >= 0)
            connect(progress, SIGNAL(canceled()), this, SLOT(cancel()));
    }
    if (media.isEmpty()) {
        Q_EMIT finished();
        return {};
    }
    m_manager->setTotalCount(int(media.size()));
    for (const Orvelo_Medien &item : media) {
        const QString source = item.value(Orvelo_Medien::FieldQuelle).toString();
        if (!source.isEmpty() && isWebSourceText(source))
            m_manager->enqueue(item);
    }
    QEventLoop loop;
    bool ended = false;
    // The loop is the context object of both connections, so they end with it and the lambdas
    // cannot touch the locals after the return.
    connect(m_manager, &OV_DownloadManager::finished, &loop, [&] {
        ended = true;
        loop.quit();
    });
    connect(m_manager, &OV_DownloadManager::canceled, &loop, [&] {
        ended = true;
        m_cancelled = true;
        loop.quit();
    });
    // Checked after the signals are connected, so that a cancel made before or during the set-up
    // is passed on and its canceled signal is heard.
    if (m_cancelRequested.load())
        m_manager->requestCancel();
    // Queued, so the first download starts inside the loop; a run that ends at once then has a
    // running loop to quit.
    QMetaObject::invokeMethod(m_manager, "startNextDownload", Qt::QueuedConnection, Q_ARG(bool, false));
    // A quit before exec has no effect, so a run already ended must not enter the loop, which
    // would wait without end.
    if (!ended)
        loop.exec();
    // The result can be dropped, as a report that failed is also in reportErrors, read next.
    if (!m_cancelled)
        static_cast<void>(m_manager->writeReport());
    // The manager has logged them.
    for (const QString &failure : m_manager->reportErrors())
        fail(failure);
    const QList<Orvelo_Medien> fetched = m_manager->downloadedMedia();
    const OV_Result<> saved = saveMedia(fetched);
    // A failed save is reported, but the fetched media are still returned, since their files are
    // in the folder.
    if (!saved) {
        const QString message = QStringLiteral("Orvelo_Medien_DB_Object insert / update failed: ")
                                + saved.errorMessage() + QStringLiteral("\r\n");
        qCInfo(lcDownloadJob).noquote() << message;
        fail(message);
    }
    Q_EMIT finished();
    return fetched;
}

void OV_Execute_Download::fail(const QString &message)
{
    // Stored before the signal, so a slot of error finds the message in errors().
    m_errors.append(message);
    Q_EMIT error(message);
}

void OV_Execute_Download::cancel()
{
    // The flag is kept for download to read, as there may be no manager yet to tell.
    m_cancelRequested.store(true);
    if (m_manager)
        m_manager->requestCancel();
}

// Like the getters below, empty before the first download.
QList<Orvelo_Medien> OV_Execute_Download::downloadedMedia() const
{
    return m_manager ? m_manager->downloadedMedia() : QList<Orvelo_Medien>();
}

QHash<QUuid, QList<Orvelo_Medien>> OV_Execute_Download::downloadedByArticle() const
{
    return m_manager ? m_manager->downloadedByArticle() : QHash<QUuid, QList<Orvelo_Medien>>();
}

QList<Orvelo_Medien> OV_Execute_Download::failedMedia() const
{
    return m_manager ? m_manager->failedMedia() : QList<Orvelo_Medien>();
}

QHash<Orvelo_Medien, QString> OV_Execute_Download::failureReasons() const
{
    return m_manager ? m_manager->failureReasons() : QHash<Orvelo_Medien, QString>();
}

QString OV_Execute_Download::reportFile() const
{
    return m_manager ? m_manager->lastReportFile() : QString();
}

QString mediaSourceText(const Orvelo_Medien &item)
{
    // The stored text as it is: read as a URL, a drive letter would turn
    // into a lower-case scheme.
    QString text = item.value(Orvelo_Medien::FieldQuelle).toString();
    text.replace(QStringLiteral("%5C"), QStringLiteral("\\"));
    const QString downloaded = item.value(fieldDownloadedFileName).toString();
    if (isWebSourceText(text) && !downloaded.isEmpty())
        return downloaded;
    return text;
}
