/*
 * Shows a media source on the label by one of two routes: a file the controller finds locally is
 * decoded on a pool thread, anything else comes as a load request from the controller. Both routes
 * end in finishLoad, which drops outdated results by their serial and emits imageLoaded. An empty
 * source or a missing controller ends inside setImage without that signal. A mouse press starts a
 * separate full-size decode for the preview, which does not touch the serial.
 */
#include "gui/editor/uikit/OV_ImageLabel.h"

#include "gui/editor/uikit/OV_ImageViewerDialog.h"
#include "media/OV_ImportMediaController.h"
#include "media/OV_LoadRequest.h"

#include <QDragEnterEvent>
#include <QDragLeaveEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QFutureWatcher>
#include <QImageReader>
#include <QMessageBox>
#include <QMouseEvent>
#include <QRegularExpression>
#include <QUrl>
#include <QtConcurrent/QtConcurrentRun>

namespace {

// One controller shared by all labels and not owned by them. The QPointer turns null when the
// controller is destroyed, so callers must test the result.
QPointer<OV_ImportMediaController> &imageLabelController()
{
    static QPointer<OV_ImportMediaController> controller;
    return controller;
}

// Reads a picture file, scaled to fit size when one is given; runs on any
// thread. A null image for a missing or unreadable file.
QImage imageLabelReadFile(const QString &path, const QSize &size)
{
    if (!QFileInfo(path).isFile())
        return QImage();
    QImageReader reader(path);
    // The content decides, not the suffix: a PNG named .jpg still reads.
    reader.setDecideFormatFromContent(true);
    const QSize full = reader.size();
    // A 4000 x 3000 picture for a 400 x 400 target is read as 400 x 300; a 100 x 50 one is
    // enlarged to 400 x 200. An invalid size, as openPreview passes, reads the full picture.
    if (full.isValid() && size.isValid() && !size.isEmpty())
        reader.setScaledSize(full.scaled(size, Qt::KeepAspectRatio));
    return reader.read();
}

// Setting a style sheet polishes the widget again even when the text is
// the same; the editor sets the label on every article it shows.
void imageLabelSetStyleSheet(QLabel *label, const QString &styleSheet)
{
    if (label->styleSheet() != styleSheet)
        label->setStyleSheet(styleSheet);
}

bool imageLabelIsWebAddress(const QString &source)
{
    // Static, so the pattern is built once. It only looks for "http" in lower case at the very
    // start, which covers https as well.
    static const QRegularExpression web(QStringLiteral("^http.*"),
                                        QRegularExpression::DotMatchesEverythingOption);
    return web.match(source).hasMatch();
}

} // namespace

OV_ImageLabel::OV_ImageLabel(QWidget *parent)
    : QLabel(parent)
{
    setFrameShape(QFrame::StyledPanel);
    setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
}

OV_ImageLabel::~OV_ImageLabel() = default;

void OV_ImageLabel::setMediaController(OV_ImportMediaController *controller)
{
    imageLabelController() = controller;
}

OV_ImportMediaController *OV_ImageLabel::mediaController()
{
    return imageLabelController().data();
}

QString OV_ImageLabel::checkerboardStyleSheet()
{
    return QStringLiteral("border-image:url(:/images/Transparent_Hintergrund.jpg);");
}

QString OV_ImageLabel::missingPictureText()
{
    return tr("No picture");
}

QString OV_ImageLabel::unreadablePictureText()
{
    return tr("Picture can't be shown");
}

QSize OV_ImageLabel::targetSize() const
{
    // A label of 200 x 150 gives 196 x 146.
    return size() - QSize(4, 4);
}

void OV_ImageLabel::setImage(const QString &source)
{
    // Cleared before the controller test: without a controller the label keeps no source, and
    // mousePressEvent then does nothing.
    m_source.clear();
    // Whatever is still loading belongs to an earlier source now.
    ++m_requestSerial;
    m_loading = false;
    OV_ImportMediaController *controller = mediaController();
    if (!controller) {
        imageLabelSetStyleSheet(this, QString());
        setText(QStringLiteral("MediaController not set !!"));
        return;
    }
    m_source = source;
    clear();
    imageLabelSetStyleSheet(this, QString());
    if (source.isEmpty())
        return;
    // Captured by the callbacks below. If this load has serial 5 and another setImage raises the
    // counter to 6, the late result is recognised and dropped.
    const int serial = m_requestSerial;
    const QUrl url(source, QUrl::TolerantMode);
    const QString path = controller->localImagePath(url);
    if (!path.isEmpty()) {
        loadLocal(path, serial);
        return;
    }
    // Web sources come as a request of the controller, pending or complete.
    QPointer<OV_LoadRequest> request = controller->loadImage(url, targetSize());
    if (!request) {
        finishLoad(serial, QPixmap(), missingPictureText());
        return;
    }
    if (request->isPending()) {
        m_loading = true;
        // As a child of the label, a request still running is destroyed along with it.
        request->setParent(this);
        connect(request, &OV_LoadRequest::finished, this, [this, request, serial]() {
            if (!request)
                return;
            finishLoad(serial, request->pixmap(), unreadablePictureText());
            // The request is still emitting its signal here, so it may only be deleted later. The
            // completed request at the end of this method can be deleted directly.
            request->deleteLater();
        });
        return;
    }
    finishLoad(serial, request->pixmap(), unreadablePictureText());
    delete request;
}

void OV_ImageLabel::loadLocal(const QString &path, int serial)
{
    m_loading = true;
    auto *watcher = new QFutureWatcher<QImage>(this);
    // Connected before setFuture, so that a quick read can't finish unnoticed. The worker returns
    // a QImage because pixmaps belong to the GUI thread; the conversion happens in this slot. If
    // the label goes first, its child watcher goes too and the slot never runs.
    connect(watcher, &QFutureWatcher<QImage>::finished, this, [this, watcher, serial, path]() {
        const QImage image = watcher->result();
        watcher->deleteLater();
        finishLoad(serial, QPixmap::fromImage(image),
                   QFileInfo(path).isFile() ? unreadablePictureText() : missingPictureText());
    });
    watcher->setFuture(QtConcurrent::run(imageLabelReadFile, path, targetSize()));
}

void OV_ImageLabel::finishLoad(int serial, const QPixmap &pixmap, const QString &failure)
{
    // A later setImage has taken over.
    if (serial != m_requestSerial)
        return;
    m_loading = false;
    if (pixmap.isNull()) {
        imageLabelSetStyleSheet(this, QString());
        setText(failure);
        Q_EMIT imageLoaded(false);
        return;
    }
    // targetSize is asked again because the label may have been resized while the picture loaded.
    setPixmap(pixmap.scaled(targetSize(), Qt::KeepAspectRatio, Qt::FastTransformation));
    imageLabelSetStyleSheet(this, pixmap.hasAlphaChannel() ? checkerboardStyleSheet() : QString());
    Q_EMIT imageLoaded(true);
}

QString OV_ImageLabel::previewPath(const QString &source, const QString &mediaFolder)
{
    QString path = source;
    const bool web = imageLabelIsWebAddress(path);
    if (!web)
        path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    // With the folder "/media", "pics\cat.jpg" gives "/media/cat.jpg". For a web address the query
    // is left out and escapes are decoded, so "a%20b.png" becomes "a b.png".
    const QString fileName = web ? QUrl(path).fileName(QUrl::FullyDecoded) : QFileInfo(path).fileName();
    return QStringLiteral("%1/%2").arg(mediaFolder, fileName);
}

void OV_ImageLabel::mousePressEvent(QMouseEvent *event)
{
    QLabel::mousePressEvent(event);
    OV_ImportMediaController *controller = mediaController();
    if (m_source.isEmpty() || !controller)
        return;
    const QString path = previewPath(m_source, controller->currentMediaPath());
    // Without a copy in the media folder the press has no effect and shows no message, even if the
    // label displays the picture.
    if (!QFileInfo(path).isFile())
        return;
    openPreview(path);
}

void OV_ImageLabel::openPreview(const QString &path)
{
    // The preview decodes the full picture; the window stays live meanwhile.
    auto *watcher = new QFutureWatcher<QImage>(this);
    connect(watcher, &QFutureWatcher<QImage>::finished, this, [this, watcher, path]() {
        const QImage image = watcher->result();
        watcher->deleteLater();
        if (image.isNull()) {
            QMessageBox::critical(this, tr("Error"), tr("Can't load \"%1\"").arg(path));
            return;
        }
        auto *viewer = new OV_ImageViewerDialog(QString(), this);
        // open() returns at once, so the viewer must outlive this slot and frees itself when
        // closed.
        viewer->setAttribute(Qt::WA_DeleteOnClose);
        viewer->showImage(image, path);
        viewer->setModal(true);
        viewer->open();
    });
    watcher->setFuture(QtConcurrent::run(imageLabelReadFile, path, QSize()));
}

void OV_ImageLabel::dragEnterEvent(QDragEnterEvent *event)
{
    // Every drag is accepted whatever it carries; judging the data is left to the receiver of
    // dropImageDataFromLabel.
    event->acceptProposedAction();
}

void OV_ImageLabel::dragMoveEvent(QDragMoveEvent *event)
{
    event->acceptProposedAction();
}

void OV_ImageLabel::dragLeaveEvent(QDragLeaveEvent *event)
{
    event->accept();
}

void OV_ImageLabel::dropEvent(QDropEvent *event)
{
    // The mime data is only lent for the duration of the drop: receivers must read it during the
    // signal and not keep the pointer.
    Q_EMIT dropImageDataFromLabel(event->mimeData());
    event->acceptProposedAction();
}
