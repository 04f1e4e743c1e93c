#pragma once

#include "media/OV_WorkerTask.h"

#include <QList>
#include <QString>
#include <QStringList>

// Copies pictures into product-format images on a pool thread: each pair
// [source name, target name] from the source folder into the target folder
// (OV_LIB_Import_Orvelo_Pictures::copyPicture). A failed picture is logged
// and the others go on; writtenPairs holds the pairs written.
class OV_CopyPicturesTask : public OV_WorkerTask
{
    Q_OBJECT
public:
    OV_CopyPicturesTask(const QList<QStringList> &pairs, const QString &sourceFolder, const QString &targetFolder,
                        QObject *parent = nullptr);

    // Complete once taskFinished has been emitted.
    QList<QStringList> writtenPairs() const { return m_written; }

protected:
    bool execute(QString &error) override;

private:
    QList<QStringList> m_pairs;
    QString m_sourceFolder;
    QString m_targetFolder;
    QList<QStringList> m_written;
};
