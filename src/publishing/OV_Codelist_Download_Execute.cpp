#include "publishing/OV_Codelist_Download_Execute.h"

#include "classsystem/OV_Codelist_Update.h"
#include "publishing/OV_Codelist_Download_Execute_Async.h"

#include <QEventLoop>

OV_Codelist_Download_Execute::OV_Codelist_Download_Execute(QObject *parent)
    : QObject(parent)
    , m_thread(new OV_Codelist_Download_Execute_Async)
{
    connect(m_thread, &OV_Codelist_Download_Execute_Async::error, this, &OV_Codelist_Download_Execute::Error);
    connect(m_thread, &QThread::finished, this, &OV_Codelist_Download_Execute::Finished);
}

OV_Codelist_Download_Execute::~OV_Codelist_Download_Execute()
{
    // The thread's destructor waits for a download still running.
    m_thread->deleteLater();
}

QString OV_Codelist_Download_Execute::start(const QString &address, QObject *progress)
{
    m_path.clear();
    if (m_thread->isRunning() || m_thread->isFinished())
        return QString();
    QEventLoop loop;
    connect(m_thread, &QThread::finished, &loop, &QEventLoop::quit);
    if (progress) {
        connect(m_thread, SIGNAL(downloaded(int)), progress, SLOT(setValue(int)));
        connect(progress, SIGNAL(canceled()), m_thread, SLOT(quit()), Qt::DirectConnection);
    }
    connect(m_thread, &OV_Codelist_Download_Execute_Async::filepath, this, &OV_Codelist_Download_Execute::filepath);
    connect(m_thread, &OV_Codelist_Download_Execute_Async::done, this, &OV_Codelist_Download_Execute::done);
    m_thread->setAddress(address);
    m_thread->start(QThread::InheritPriority);
    loop.exec();
    return m_thread->savedPath();
}

void OV_Codelist_Download_Execute::Error(const QString &text)
{
    Q_EMIT error(text);
}

void OV_Codelist_Download_Execute::Finished()
{
    Q_EMIT finished();
}

void OV_Codelist_Download_Execute::filepath(const QString &path)
{
    m_path = path;
    Q_EMIT sendFilepath(path);
}

OV_Result<> OV_Codelist_Download_Execute::downloadAndImport(OV_Codelist_Update &update)
{
    update.error(QString());
    OV_Codelist_Download_Execute executor;
    connect(&executor, &OV_Codelist_Download_Execute::error, &update, &OV_Codelist_Update::error);
    connect(&executor, &OV_Codelist_Download_Execute::done, &update, &OV_Codelist_Update::done);
    QString downloadError;
    connect(&executor, &OV_Codelist_Download_Execute::error, &update,
            [&downloadError](const QString &text) { downloadError = text; });
    const QString path = executor.start(update.Url);
    if (path.isEmpty() || !downloadError.isEmpty())
        update.error(downloadError.isEmpty() ? OV_Codelist_Update::tr("No codelist file downloaded.")
                                             : OV_Codelist_Update::tr("No codelist file downloaded.")
                                                   + QLatin1Char(' ') + downloadError);
    return update.outcome();
}
