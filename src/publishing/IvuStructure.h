#pragma once
// The folders the uploader program reads: the export folder (product file
// and dated media folders) and the cookie folder, both from the path
// settings. Names built from assortment data go through the path helper.

#include <QDateTime>
#include <QObject>
#include <QString>

class Orvelo_Assortment;

class IvuStructure : public QObject
{
    Q_OBJECT
public:
    explicit IvuStructure(QObject *parent = nullptr);

    // Creates the cookie folder when missing; false when the setting is
    // empty or the folder cannot be made.
    bool prepareCookieFolder();
    QString cookieFolder() const { return m_cookieFolder; }

    // "<export>/<K>_<M>_<ddMMyy_hhmmss>" into datedFolder and its "/media"
    // sub-folder into mediaFolder(); M is the stored reference + 1. The time
    // stamp is taken by the first call and kept. Creates nothing; false when
    // the export setting is empty.
    bool createExportFolders(const Orvelo_Assortment &assortment, QString &datedFolder);
    QString mediaFolder() const { return m_mediaFolder; }
    QDateTime timeStamp() const { return m_timeStamp; }

    // The export folder, created when missing, with a trailing separator;
    // empty when the setting is empty or the folder is unusable.
    static QString exportFolder();
    // The same for the cookie folder.
    static QString preparedCookieFolder();

private:
    QString m_cookieFolder;
    QString m_mediaFolder;
    QDateTime m_timeStamp;
};
