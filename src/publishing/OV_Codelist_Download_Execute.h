#pragma once
// The caller's side of one code-list download: starts the download thread,
// waits for it in a local event loop (the caller's events keep running) and
// hands back the saved file's path. downloadAndImport fetches a code-list
// file and imports it through the code-list update.

#include "core/items/OV_Result.h"

#include <QObject>
#include <QString>

class OV_Codelist_Download_Execute_Async;
class OV_Codelist_Update;

class OV_Codelist_Download_Execute : public QObject
{
    Q_OBJECT
public:
    explicit OV_Codelist_Download_Execute(QObject *parent = nullptr);
    ~OV_Codelist_Download_Execute() override;

    // Runs the download; the saved file's path, empty when nothing was
    // saved. A progress object, when given, gets setValue(int) and may end
    // the download with its canceled() signal (a QProgressDialog does both).
    QString start(const QString &address, QObject *progress = nullptr);
    QString lastPath() const { return m_path; }

    // Downloads update.Url and imports it with update (its done slot: the
    // file is deleted after a successful import). An error, also the
    // update's outcome, when nothing was downloaded or the import failed.
    static OV_Result<> downloadAndImport(OV_Codelist_Update &update);

public Q_SLOTS:
    void Error(const QString &error);
    void Finished();
    void filepath(const QString &path);

Q_SIGNALS:
    void finished();
    void error(QString error);
    void sendFilepath(QString filepath);
    void done(QString path);

private:
    OV_Codelist_Download_Execute_Async *m_thread = nullptr;
    QString m_path;
};
