#pragma once

#include <QDialog>
#include <QImage>
#include <QString>

class QLabel;

namespace Ui {
class OV_ImageViewerDialog;
}

// The modal preview of a picture file with zoom in, zoom out and close.
// The zoom stays within minimumScale() and maximumScale().
class OV_ImageViewerDialog : public QDialog
{
    Q_OBJECT
public:
    explicit OV_ImageViewerDialog(const QString &path, QWidget *parent = nullptr);
    ~OV_ImageViewerDialog() override;

    // Shows the file; false (with a message) when it does not exist or is
    // no picture.
    bool loadFile(const QString &path);
    // Shows a picture already read from path.
    void showImage(const QImage &image, const QString &path);

    double scaleFactor() const { return m_scaleFactor; }
    QLabel *imageLabel() const { return m_imageLabel; }
    static constexpr double minimumScale() { return 0.2; }
    static constexpr double maximumScale() { return 5.0; }

public Q_SLOTS:
    void zoomIn();
    void zoomOut();
    void normalSize();
    void on_pbZoomIn_clicked();
    void on_pbZoomOut_clicked();
    void on_pbClose_clicked();

protected:
    void showEvent(QShowEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;

private:
    void scaleImage(double factor);

    Ui::OV_ImageViewerDialog *ui;
    double m_scaleFactor = 1.0;
    QLabel *m_imageLabel = nullptr;
    QImage m_image;
    bool m_loadFailed = false;
};
