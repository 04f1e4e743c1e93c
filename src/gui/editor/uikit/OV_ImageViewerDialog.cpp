/*
 * Loads a picture file into a label inside a scroll area and zooms it by resizing that label,
 * which stretches its pixmap to fit. A path given to the constructor goes through loadFile() to
 * showImage(), which keeps the unscaled image and resets the zoom to 1.0; scaleImage() then works
 * from these two. A failed load in the constructor is remembered in m_loadFailed, and showEvent()
 * closes the dialog once it is up.
 */
#include "gui/editor/uikit/OV_ImageViewerDialog.h"

#include "gui/editor/uikit/OV_ImageLabel.h"

#include "ui_OV_ImageViewerDialog.h"

#include <QFileInfo>
#include <QImageReader>
#include <QLabel>
#include <QMessageBox>
#include <QPixmap>
#include <QScrollBar>
#include <QShowEvent>
#include <QWheelEvent>

#include <cmath>

OV_ImageViewerDialog::OV_ImageViewerDialog(const QString &path, QWidget *parent)
    : QDialog(parent)
    , ui(new Ui::OV_ImageViewerDialog)
{
    ui->setupUi(this);
    setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint);
    // Created without a parent: setWidget() below hands the label to the scroll area, which then
    // deletes it.
    m_imageLabel = new QLabel;
    m_imageLabel->setBackgroundRole(QPalette::Base);
    m_imageLabel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    m_imageLabel->setScaledContents(true);
    ui->scrollArea->setBackgroundRole(QPalette::Dark);
    ui->scrollArea->setVisible(false);
    ui->scrollArea->setWidget(m_imageLabel);
    // The caller shows the dialog after construction: a failed load closes
    // it as soon as it is shown.
    m_loadFailed = !path.isEmpty() && !loadFile(path);
}

OV_ImageViewerDialog::~OV_ImageViewerDialog()
{
    delete ui;
}

bool OV_ImageViewerDialog::loadFile(const QString &path)
{
    setWindowTitle(tr("Orvelo® Itemvault - Image Preview"));
    if (path.isEmpty())
        return false;
    if (!QFileInfo(path).isFile()) {
        QMessageBox::critical(this, windowTitle(), tr("file %1 not found.").arg(path));
        return false;
    }
    QImageReader reader(path);
    // Goes by the file's content and not its extension, so a PNG named .jpg still loads.
    reader.setDecideFormatFromContent(true);
    const QImage image = reader.read();
    if (image.isNull()) {
        QMessageBox::critical(this, windowTitle(), tr("Can't load \"%1\"").arg(path));
        return false;
    }
    showImage(image, path);
    return true;
}

void OV_ImageViewerDialog::showImage(const QImage &image, const QString &path)
{
    m_image = image;
    m_loadFailed = false;
    m_imageLabel->setPixmap(QPixmap::fromImage(image));
    m_scaleFactor = 1.0;
    ui->scrollArea->setVisible(true);
    m_imageLabel->adjustSize();
    setWindowTitle(tr("Preview of \"%1\"").arg(QFileInfo(path).fileName()));
    setStyleSheet(image.hasAlphaChannel() ? OV_ImageLabel::checkerboardStyleSheet() : QString());
    m_imageLabel->adjustSize();
}

void OV_ImageViewerDialog::zoomIn()
{
    scaleImage(1.2);
}

void OV_ImageViewerDialog::zoomOut()
{
    scaleImage(0.8);
}

void OV_ImageViewerDialog::normalSize()
{
    m_imageLabel->adjustSize();
    m_scaleFactor = 1.0;
}

// The scroll bars move so that the point in the middle stays there: with factor 1.2, value 100 and
// page step 400 the centre was at 300; the new value 1.2 * 100 + 0.2 * 400 / 2 = 160 puts it at
// 360, which is 1.2 * 300.
void OV_ImageViewerDialog::scaleImage(double factor)
{
    m_scaleFactor *= factor;
    // At a limit the picture keeps its size.
    if (m_scaleFactor > maximumScale()) {
        m_scaleFactor = maximumScale();
        return;
    }
    if (m_scaleFactor < minimumScale()) {
        m_scaleFactor = minimumScale();
        return;
    }
    // Sized from the stored image and the total factor, not from the label's current size, so
    // rounding does not add up over many steps.
    const QSize own = m_image.size();
    m_imageLabel->resize(int(std::lround(own.width() * m_scaleFactor)),
                         int(std::lround(own.height() * m_scaleFactor)));
    // Keep the centre in view.
    for (QScrollBar *bar : {ui->scrollArea->horizontalScrollBar(), ui->scrollArea->verticalScrollBar()})
        bar->setValue(int(factor * bar->value() + ((factor - 1) * bar->pageStep() / 2)));
}

void OV_ImageViewerDialog::on_pbZoomIn_clicked()
{
    zoomIn();
}

void OV_ImageViewerDialog::on_pbZoomOut_clicked()
{
    zoomOut();
}

void OV_ImageViewerDialog::on_pbClose_clicked()
{
    close();
}

void OV_ImageViewerDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Queued, because the dialog is still being shown here; reject() runs once control is back in
    // the event loop.
    if (m_loadFailed)
        QMetaObject::invokeMethod(this, &QDialog::reject, Qt::QueuedConnection);
}

void OV_ImageViewerDialog::wheelEvent(QWheelEvent *event)
{
    event->accept();
}
