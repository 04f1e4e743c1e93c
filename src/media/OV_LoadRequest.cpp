/*
 * Holds one loaded picture; networkRequestFinished finds its reply through sender(), so a signal
 * of the reply has to call it, not plain code.
 */
#include "media/OV_LoadRequest.h"

#include <QNetworkReply>

OV_LoadRequest::OV_LoadRequest(bool pending, const QPixmap &pixmap, QObject *parent)
    : QObject(parent), m_pending(pending), m_pixmap(pixmap)
{
}

void OV_LoadRequest::networkRequestFinished()
{
    if (auto *reply = qobject_cast<QNetworkReply *>(sender())) {
        reply->deleteLater();
        m_image = QImage::fromData(reply->readAll());
        m_pixmap = QPixmap::fromImage(m_image);
    }
    Q_EMIT finished();
}
