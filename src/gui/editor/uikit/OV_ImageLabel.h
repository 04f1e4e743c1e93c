#pragma once

#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QPointer>
#include <QSize>
#include <QString>

class OV_ImportMediaController;
class QMimeData;

// The editor's picture: shows the picture of a media source scaled into
// itself. Local files are decoded on the global thread pool, so a large or
// slow file never blocks the window; only the latest request is shown. A
// missing or unreadable picture shows a placeholder text. A click opens the
// preview of the picture's local copy; drops are handed on.
class OV_ImageLabel : public QLabel
{
    Q_OBJECT
public:
    explicit OV_ImageLabel(QWidget *parent = nullptr);
    ~OV_ImageLabel() override;

    // The media controller every label asks; null until the main controller
    // sets it.
    static void setMediaController(OV_ImportMediaController *controller);
    static OV_ImportMediaController *mediaController();

    void setImage(const QString &source);
    QString source() const { return m_source; }
    int requestSerial() const { return m_requestSerial; }
    // A load of the latest request is still running.
    bool isLoading() const { return m_loading; }

    // The local copy of a source that the preview opens: the file name of
    // the source ("\" read as "/" unless it is a web address) in the folder.
    static QString previewPath(const QString &source, const QString &mediaFolder);
    // The style sheet that puts a checkerboard behind transparent parts.
    static QString checkerboardStyleSheet();
    static QString missingPictureText();
    static QString unreadablePictureText();

Q_SIGNALS:
    void dropImageDataFromLabel(const QMimeData *pMimeData);
    // The latest request has ended: its picture is shown (true) or the
    // placeholder (false).
    void imageLoaded(bool shown);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dragLeaveEvent(QDragLeaveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    QSize targetSize() const;
    void loadLocal(const QString &path, int serial);
    void finishLoad(int serial, const QPixmap &pixmap, const QString &failure);
    void openPreview(const QString &path);

    int m_requestSerial = 0;
    QString m_source;
    bool m_loading = false;
};
