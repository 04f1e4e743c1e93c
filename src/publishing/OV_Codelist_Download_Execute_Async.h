#pragma once
// The thread of one code-list download: runs an OV_Codelist_Downloader in
// its own event loop until the download reports done, error or finished.
// Its signals reach the caller's thread queued, in the order they were sent.

#include <QString>
#include <QThread>

class OV_Codelist_Download_Execute_Async : public QThread
{
    Q_OBJECT
public:
    explicit OV_Codelist_Download_Execute_Async(QObject *parent = nullptr);
    ~OV_Codelist_Download_Execute_Async() override;

    void setAddress(const QString &address) { m_address = address; }
    QString address() const { return m_address; }
    // The saved file's path; empty until a download succeeded.
    QString savedPath() const { return m_savedPath; }

Q_SIGNALS:
    void downloaded(int count);
    void done(QString path);
    void error(QString error);
    void filepath(QString path);

protected:
    void run() override;

private:
    QString m_address;
    QString m_savedPath;
};
