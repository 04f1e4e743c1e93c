/*
 * Copies the pairs one after another and checks for cancellation between them, so a copy already
 * begun is not interrupted by that check. Failed copies and cancellation both leave the result
 * true; what was achieved is read from m_written.
 */
#include "media/OV_CopyPicturesTask.h"

#include "media/OV_LIB_Import_Orvelo_Pictures.h"

#include <QCoreApplication>
#include <QFile>

OV_CopyPicturesTask::OV_CopyPicturesTask(const QList<QStringList> &pairs, const QString &sourceFolder,
                                         const QString &targetFolder, QObject *parent)
    : OV_WorkerTask(parent)
    , m_pairs(pairs)
    , m_sourceFolder(sourceFolder)
    , m_targetFolder(targetFolder)
{
}

bool OV_CopyPicturesTask::execute(QString &error)
{
    Q_UNUSED(error)
    emitProgressRange(0, int(m_pairs.size()));
    QFile file;
    int handled = 0;
    for (const QStringList &pair : std::as_const(m_pairs)) {
        if (isCancelled())
            break;
        // Counted before the length check, so progress stays in step with the list: if the second
        // of three pairs is too short, the values are 1 and 3.
        ++handled;
        if (pair.size() < 2)
            continue;
        if (OV_LIB_Import_Orvelo_Pictures::copyPicture(pair.at(0), pair.at(1), m_sourceFolder, m_targetFolder, file))
            m_written.append(pair);
        else
            emitLogLine(QCoreApplication::translate("OV_CopyPicturesTask", "Failed to copy picture \"%1\" to \"%2\".")
                            .arg(pair.at(0), pair.at(1)));
        emitProgressValue(handled);
    }
    emitProgressValue(int(m_pairs.size()), true);
    return true;
}
