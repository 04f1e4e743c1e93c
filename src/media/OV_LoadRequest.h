#pragma once

#include <QImage>
#include <QObject>
#include <QPixmap>

// The result of one picture load. A local load is complete when it is
// returned (pending false) and never emits finished; a web load is pending
// and emits finished once when its reply has been read.
class OV_LoadRequest : public QObject
{
    Q_OBJECT
public:
    explicit OV_LoadRequest(bool pending, const QPixmap &pixmap = QPixmap(), QObject *parent = nullptr);

    QPixmap pixmap() const { return m_pixmap; }
    bool isPending() const { return m_pending; }

Q_SIGNALS:
    void finished();

public Q_SLOTS:
    // Reads the sending reply's body as a picture.
    void networkRequestFinished();

private:
    bool m_pending;
    QImage m_image;
    QPixmap m_pixmap;
};
