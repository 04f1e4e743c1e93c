#include "publishing/OV_Codelist_Download_Execute_Async.h"

#include "publishing/OV_Codelist_Downloader.h"

#include <QDebug>

OV_Codelist_Download_Execute_Async::OV_Codelist_Download_Execute_Async(QObject *parent)
    : QThread(parent)
{
}

OV_Codelist_Download_Execute_Async::~OV_Codelist_Download_Execute_Async()
{
    quit();
    wait();
}

void OV_Codelist_Download_Execute_Async::run()
{
    // Created here: the downloader, its manager and the reply live on this thread.
    OV_Codelist_Downloader downloader;
    connect(&downloader, &OV_Codelist_Downloader::downloaded, &downloader, [this](int count) {
        qDebug() << "Download async: " << count;
        Q_EMIT downloaded(count);
    });
    connect(&downloader, &OV_Codelist_Downloader::done, &downloader, [this](const QString &path) {
        m_savedPath = path;
        Q_EMIT filepath(path);
        Q_EMIT done(path);
        quit();
    });
    connect(&downloader, &OV_Codelist_Downloader::error, &downloader, [this](const QString &text) {
        Q_EMIT error(text);
        quit();
    });
    connect(&downloader, &OV_Codelist_Downloader::finished, &downloader, [this] { quit(); });
    connect(&downloader, &OV_Codelist_Downloader::canceled, &downloader, [this] { quit(); });
    downloader.start(m_address);
    // Returns at once when the start already failed (quit before exec); a
    // quit() from outside (a cancelled progress dialog) ends it as well.
    exec();
}
