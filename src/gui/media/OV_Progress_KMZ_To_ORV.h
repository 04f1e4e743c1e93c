#pragma once

#include "gui/media/OV_ProductImageLog.h"
#include "media/OV_MediaCheck_ProductImages.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;

// Product-format images for the POOL assortment from the KMZ main images:
// one run per dialog on a pool thread, with progress, a log file and the
// counts of articles made and skipped. The dialog does not close while the
// run goes on.
class OV_Progress_KMZ_To_ORV : public QDialog
{
    Q_OBJECT
public:
    explicit OV_Progress_KMZ_To_ORV(QWidget *parent = nullptr);
    ~OV_Progress_KMZ_To_ORV() override;

    bool isRunning() const { return m_running; }

Q_SIGNALS:
    void runEnded();

public Q_SLOTS:
    void reject() override;

private Q_SLOTS:
    void on_pb_Close_clicked();
    void on_pb_Start_clicked();
    void logOutput(const QString &text);
    void copy_finished(bool success, const QString &error);

private:
    void buildForm();
    void showCounts(int products, const OV_MediaCheck_ProductImages::Counts &counts);

    OV_ProductImageLog log;
    bool m_running = false;
    QProgressBar *progressBar = nullptr;
    QLabel *label_processed_items = nullptr;
    QLabel *lbDone = nullptr;
    QLineEdit *le_log_output = nullptr;
    QPushButton *pb_Start = nullptr;
    QPushButton *pb_Close = nullptr;
};
