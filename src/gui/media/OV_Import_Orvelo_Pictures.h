#pragma once

#include "gui/media/OV_ProductImageLog.h"
#include "media/OV_LIB_Import_Orvelo_Pictures.h"

#include <QDialog>

#include <memory>

class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;

// The picture package import: an import file of "EAN;picture" lines, a
// folder with the pictures and whether existing product-format images are
// skipped or replaced. The pictures are copied on a pool thread; their rows
// are saved afterwards for the pictures written. The dialog does not close
// while the copy runs.
class OV_Import_Orvelo_Pictures : public QDialog
{
    Q_OBJECT
public:
    explicit OV_Import_Orvelo_Pictures(QWidget *parent = nullptr);
    ~OV_Import_Orvelo_Pictures() override;

    // Where the file dialogs open.
    void setStartFolder(const QString &folder) { m_startFolder = folder; }
    // False when the dialog cannot run (no media folder, the client not
    // read): a box told why, and the caller does not run it.
    bool isUsable() const { return m_usable; }
    bool isCopying() const { return m_copying; }

Q_SIGNALS:
    // A folder the user chose.
    void folderChosen(const QString &folder);
    // The run ended (after the copy, or at once when it stopped early).
    void importEnded();

public Q_SLOTS:
    void reject() override;

private Q_SLOTS:
    void on_pb_select_import_file_clicked();
    void on_pb_start_button_clicked();
    void on_pb_Close_Window_clicked();
    void on_pb_select_source_picture_clicked();
    void write_to_log_file(const QString &text);
    void generate_MessageBox(const QString &text, OV_LIB_Import_Orvelo_Pictures::MessageBox kind);
    void on_cb_import_options_currentIndexChanged(int index);
    void copy_finished(bool success, const QString &error);

private:
    void buildForm();
    bool checkInputsAndOpenLog();
    void stop(const QString &text);

    int importOption = 0;
    std::unique_ptr<OV_LIB_Import_Orvelo_Pictures> library;
    OV_ProductImageLog log;
    QString m_logFolder;
    QString m_mediaFolder;
    QString m_startFolder;
    QList<QStringList> m_pairs;
    bool m_usable = false;
    bool m_copying = false;

    QLineEdit *le_path_of_import_file = nullptr;
    QLineEdit *le_path_of_source_picture = nullptr;
    QLineEdit *le_path_of_log_file = nullptr;
    QLabel *label_target_path = nullptr;
    QLabel *label_orvelo_prefix = nullptr;
    QLabel *label_suffix = nullptr;
    QComboBox *cb_import_options = nullptr;
    QLabel *label_process_now = nullptr;
    QProgressBar *progressbar_import_orvelo_picture = nullptr;
    QLabel *label_how_many = nullptr;
    QPushButton *pb_start_button = nullptr;
    QPushButton *pb_Close_Window = nullptr;
};
