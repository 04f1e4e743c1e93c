/*
 * Checks the settings when the dialog is built and, on Start, runs the import in stages: read the
 * import file, match it against the files of the source folder, get the list of pairs from the
 * library and hand that list to a copy task. The stages before the copy run inside the click
 * handler, while the copy goes on after the handler has returned. The finish handler then saves
 * the rows and resets the form. The library object and m_copying carry the state from the one to
 * the other. Past the input checks, an early stop and the finish handler both emit importEnded.
 */
#include "gui/media/OV_Import_Orvelo_Pictures.h"

#include "core/shell/OV_PathSettings.h"
#include "db/ORV_Db_Controller.h"
#include "gui/widgets/OV_SmoothProgressBar.h"
#include "media/OV_CopyPicturesTask.h"
#include "media/OV_LIB_Import_Orvelo_Pictures.h"

#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QString nowText()
{
    return QDateTime::currentDateTime().toString(Qt::TextDate);
}

} // namespace

// The form is built first because the later steps write into its labels. Each early return leaves
// m_usable false, which is how the caller learns that the dialog must not be run.
OV_Import_Orvelo_Pictures::OV_Import_Orvelo_Pictures(QWidget *parent)
    : QDialog(parent)
{
    buildForm();
    m_mediaFolder = OV_PathSettings::instance()->value(OV_PathSettings::MediaPath).toString();
    if (m_mediaFolder.isEmpty()) {
        QMessageBox::critical(this, tr("Set Path Settings"), tr("Please enter a media path in the path settings!"));
        return;
    }
    // Without the prefix the pictures would get wrong names.
    const OV_Result<QString> prefix = OV_LIB_Import_Orvelo_Pictures::currentClientPrefix();
    if (!prefix) {
        QMessageBox::critical(this, tr("Error"), tr("Can not read the client: %1").arg(prefix.errorMessage()));
        return;
    }
    m_usable = true;
    label_target_path->setText(m_mediaFolder);
    // The label also stores the value: the input check and the library read the prefix back from
    // its text. A client prefix "AB" is therefore shown and used as "ab".
    label_orvelo_prefix->setText(prefix->toLower());
    m_logFolder = OV_ProductImageLog::folder(QStringLiteral("Orvelo_Image_import"));
    le_path_of_log_file->setText(m_logFolder);
}

OV_Import_Orvelo_Pictures::~OV_Import_Orvelo_Pictures() = default;

// Object names are part of the behaviour here, since the button and combo box slots are connected
// by name. Renaming a widget without its on_<name>_<signal> slot breaks the connection without a
// compile error.
void OV_Import_Orvelo_Pictures::buildForm()
{
    setObjectName(QStringLiteral("OV_Import_Orvelo_Pictures"));
    setWindowTitle(tr("Orvelo® Itemvault - Orvelo Image Import"));
    resize(712, 396);
    auto *group = new QGroupBox(tr("Import Settings"), this);
    group->setObjectName(QStringLiteral("groupBox"));
    auto *grid = new QGridLayout;
    grid->setObjectName(QStringLiteral("gridLayout"));
    // Returns the pointer with its own type, so a widget can be created, named and assigned or
    // added to a layout in one expression.
    const auto named = [](auto *widget, const char *name) {
        widget->setObjectName(QLatin1String(name));
        return widget;
    };
    le_path_of_import_file = named(new QLineEdit, "le_path_of_import_file");
    le_path_of_source_picture = named(new QLineEdit, "le_path_of_source_picture");
    le_path_of_log_file = named(new QLineEdit, "le_path_of_log_file");
    le_path_of_log_file->setReadOnly(true);
    auto *selectFile = named(new QPushButton(QStringLiteral("...")), "pb_select_import_file");
    auto *selectFolder = named(new QPushButton(QStringLiteral("...")), "pb_select_source_picture");
    label_target_path = named(new QLabel(tr("No path defined in the path settings")), "label_target_path");
    label_orvelo_prefix = named(new QLabel, "label_orvelo_prefix");
    // This text is passed to the library as the suffix when a run starts, so it is more than a
    // caption.
    label_suffix = named(new QLabel(QStringLiteral("b")), "label_suffix");
    auto *names = new QHBoxLayout;
    names->setObjectName(QStringLiteral("horizontalLayout_3"));
    names->addWidget(label_orvelo_prefix);
    names->addWidget(named(new QLabel(QStringLiteral(" / ")), "label_7"));
    names->addWidget(label_suffix);
    names->addWidget(named(new QLabel(tr(" - Photorealistic image (Color or Black and White)")), "label_8"));
    names->addStretch();
    cb_import_options = named(new QComboBox, "cb_import_options");
    // The order of the entries matters, because the slot turns the index into importOption: 0
    // skips and 1 replaces.
    cb_import_options->addItems({tr("Skip existing"), tr("Replace existing")});
    grid->addWidget(named(new QLabel(tr("Import File:")), "label"), 0, 0);
    grid->addWidget(le_path_of_import_file, 0, 1);
    grid->addWidget(selectFile, 0, 2);
    grid->addWidget(named(new QLabel(tr("Path of source picture:")), "label_3"), 2, 0);
    grid->addWidget(le_path_of_source_picture, 2, 1);
    grid->addWidget(selectFolder, 2, 2);
    grid->addWidget(named(new QLabel(tr("Log File:")), "label_2"), 4, 0);
    grid->addWidget(le_path_of_log_file, 4, 1);
    grid->addWidget(named(new QLabel(tr("Target Directory of Import:")), "label_4"), 5, 0);
    grid->addWidget(label_target_path, 5, 1);
    grid->addWidget(named(new QLabel(tr("Orvelo Prefix / Suffix:")), "label_5"), 6, 0);
    grid->addLayout(names, 6, 1);
    grid->addWidget(named(new QLabel(tr("Import Options:")), "label_6"), 7, 0);
    grid->addWidget(cb_import_options, 7, 1);
    label_process_now = named(new QLabel, "label_process_now");
    label_process_now->setEnabled(false);
    progressbar_import_orvelo_picture = named(new QProgressBar, "progressbar_import_orvelo_picture");
    progressbar_import_orvelo_picture->setValue(0);
    label_how_many = named(new QLabel, "label_how_many");
    pb_start_button = named(new QPushButton(tr("Start Import")), "pb_start_button");
    pb_start_button->setDefault(true);
    pb_Close_Window = named(new QPushButton(tr("Close")), "pb_Close_Window");
    auto *inner = new QVBoxLayout(group);
    inner->addLayout(grid);
    inner->addWidget(label_process_now);
    inner->addWidget(progressbar_import_orvelo_picture);
    auto *countRow = new QHBoxLayout;
    countRow->addStretch();
    countRow->addWidget(label_how_many);
    inner->addLayout(countRow);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(pb_start_button);
    buttons->addWidget(pb_Close_Window);
    inner->addLayout(buttons);
    auto *outer = new QVBoxLayout(this);
    outer->addWidget(group);
    // This searches the children of the dialog, so it has to come after the layouts are installed:
    // most widgets are created without a parent and get one only then.
    QMetaObject::connectSlotsByName(this);
    // The member must take the returned bar, because the start handler connects the progress
    // signals to this pointer.
    progressbar_import_orvelo_picture = OV_SmoothProgressBar::replace(progressbar_import_orvelo_picture);
}

void OV_Import_Orvelo_Pictures::on_pb_select_import_file_clicked()
{
    const QString file = QFileDialog::getOpenFileName(this, tr("Select import file"), m_startFolder);
    // A cancelled file dialog returns an empty string, and the path entered before is kept.
    if (!file.isEmpty())
        le_path_of_import_file->setText(file);
}

void OV_Import_Orvelo_Pictures::on_pb_select_source_picture_clicked()
{
    const QString folder = QFileDialog::getExistingDirectory(this, tr("Select image dir"), m_startFolder);
    m_startFolder = folder;
    Q_EMIT folderChosen(folder);
    if (!folder.isEmpty())
        le_path_of_source_picture->setText(folder);
}

void OV_Import_Orvelo_Pictures::on_cb_import_options_currentIndexChanged(int index)
{
    // Every index other than 1, including -1 for no selection, falls back to skipping, so existing
    // images are replaced only on an explicit choice.
    importOption = index == 1 ? 1 : 0;
}

void OV_Import_Orvelo_Pictures::on_pb_Close_Window_clicked()
{
    reject();
}

// Escape, the close button of the window and pb_Close all arrive here, so this one check covers
// every way the user can close the dialog.
void OV_Import_Orvelo_Pictures::reject()
{
    // The copy writes into the media folder and its rows follow it.
    if (m_copying)
        return;
    QDialog::reject();
}

// Returns true only with the log open. The log is opened last, so a missing prefix or an empty
// field does not leave an empty log file behind.
bool OV_Import_Orvelo_Pictures::checkInputsAndOpenLog()
{
    if (label_orvelo_prefix->text().isEmpty()) {
        QMessageBox::critical(this, tr("No prefix set"), tr("Please insert a prefix in your client settings!"));
        return false;
    }
    if (le_path_of_import_file->text().isEmpty() || le_path_of_source_picture->text().isEmpty()
        || le_path_of_log_file->text().isEmpty() || label_target_path->text().isEmpty()) {
        QMessageBox::critical(this, tr("Empty input fields"), tr("Please enter all input fields."));
        return false;
    }
    if (!log.open(le_path_of_log_file->text(), QStringLiteral("log_file_orvelo_image_import"))) {
        QMessageBox::critical(this, tr("Could not open log file"), tr("The log file could not be opened!"));
        return false;
    }
    return true;
}

// Ends a run before the copy stage. It need not enable the buttons again, because they are
// disabled only after the last call to this method.
void OV_Import_Orvelo_Pictures::stop(const QString &text)
{
    write_to_log_file(text);
    Q_EMIT importEnded();
}

void OV_Import_Orvelo_Pictures::on_pb_start_button_clicked()
{
    if (!checkInputsAndOpenLog())
        return;
    // The constructor only read the path as a setting; whether the folder exists is checked at
    // each start, as it may have gone since.
    if (!QDir(m_mediaFolder).exists()) {
        const QString text = tr("\"%1\" does not exist.").arg(m_mediaFolder);
        generate_MessageBox(text, OV_LIB_Import_Orvelo_Pictures::Error);
        stop(text);
        return;
    }
    const QString sourceFolder = le_path_of_source_picture->text();
    // Plain file names without a path, and only from the folder itself: entryList does not descend
    // into subfolders.
    const QStringList sourceFiles = QDir(sourceFolder).entryList(QDir::Files | QDir::NoDotAndDotDot);
    write_to_log_file(tr("Started import at: %1").arg(nowText()));
    label_process_now->setEnabled(true);
    // Each run gets a new library object. The one of the previous run is destroyed here together
    // with its connections, so a second run does not log lines or show boxes twice.
    library = std::make_unique<OV_LIB_Import_Orvelo_Pictures>(label_orvelo_prefix->text(), label_suffix->text());
    library->setClientId(ORV_Db_Controller::instance()->clientId());
    // The library gets its yes/no answers through this callback, which blocks until the box is
    // closed; anything but Yes counts as no.
    library->setQuestion([this](const QString &title, const QString &text) {
        return QMessageBox::question(this, title, text, QMessageBox::Yes | QMessageBox::No, QMessageBox::NoButton)
            == QMessageBox::Yes;
    });
    auto *pictures = library.get();
    connect(pictures, &OV_LIB_Import_Orvelo_Pictures::process_max, progressbar_import_orvelo_picture,
            &QProgressBar::setMaximum);
    connect(pictures, &OV_LIB_Import_Orvelo_Pictures::process_progress, progressbar_import_orvelo_picture,
            &QProgressBar::setValue);
    connect(pictures, &OV_LIB_Import_Orvelo_Pictures::log_output, this, &OV_Import_Orvelo_Pictures::write_to_log_file);
    connect(pictures, &OV_LIB_Import_Orvelo_Pictures::message_to_Box, this,
            &OV_Import_Orvelo_Pictures::generate_MessageBox);
    connect(pictures, &OV_LIB_Import_Orvelo_Pictures::how_many, label_how_many, &QLabel::setText);

    label_process_now->setText(tr("Read File"));
    OV_LIB_Import_Orvelo_Pictures::EanTable table;
    if (!library->readImportFile(le_path_of_import_file->text(), table)) {
        stop(tr("Could not read the input file from path \"%1\"").arg(le_path_of_import_file->text()));
        return;
    }
    // The log line names only the source folder, while the box names both paths. The run ends
    // without stop(), which would write one more line to the log.
    if (!library->filterAvailablePictures(table, sourceFiles)) {
        write_to_log_file(tr("No picture name found in \"%1\".").arg(sourceFolder));
        generate_MessageBox(tr("No matching picture name in your path:\n\"%1\"\nand picture source path\n\"%2\"")
                                .arg(le_path_of_import_file->text(), sourceFolder),
                            OV_LIB_Import_Orvelo_Pictures::Error);
        Q_EMIT importEnded();
        return;
    }
    progressbar_import_orvelo_picture->reset();
    label_process_now->setText(tr("Import Pictures"));
    m_pairs = library->importPictures(table, importOption);
    // An empty list is an error only when replacing. When skipping, it can simply mean that there
    // is nothing new to copy, and the run goes on to its normal end.
    if (importOption != 0 && m_pairs.isEmpty()) {
        generate_MessageBox(tr("No images found!"), OV_LIB_Import_Orvelo_Pictures::Error);
        stop(tr("No images found!"));
        return;
    }
    progressbar_import_orvelo_picture->reset();
    progressbar_import_orvelo_picture->setMaximum(int(m_pairs.size()));
    label_process_now->setText(tr("Copying the pictures"));
    // A second start during the copy would replace the library object, which the finish handler
    // still needs to save the rows.
    pb_start_button->setEnabled(false);
    pb_Close_Window->setEnabled(false);
    m_copying = true;
    auto *task = new OV_CopyPicturesTask(m_pairs, sourceFolder, m_mediaFolder);
    OV_WorkerTask::connectProgress(task, progressbar_import_orvelo_picture, nullptr, nullptr);
    connect(task, &OV_WorkerTask::logLine, this, &OV_Import_Orvelo_Pictures::write_to_log_file);
    // The dialog is the context object, so Qt drops this connection when the dialog is destroyed.
    // The order of the conditions matters: saveImport comes before the test of the error text, so
    // it also runs after a copy that ended with an error, and the pictures written until then
    // still get their rows. A failed save is reported only if the copy gave no error of its own;
    // otherwise the error of the copy is shown.
    connect(task, &OV_WorkerTask::taskFinished, this, [this, task](bool ok, const QString &error) {
        // The rows follow the pictures written.
        if (library && !library->saveImport(task->writtenPairs(), m_mediaFolder) && error.isEmpty()) {
            copy_finished(false, tr("The pictures could not be recorded."));
            return;
        }
        copy_finished(ok, error);
    });
    // Started last, when the signals are connected and m_copying is set, so that no line or result
    // of the task is missed.
    OV_WorkerTask::start(task);
}

void OV_Import_Orvelo_Pictures::copy_finished(bool success, const QString &error)
{
    m_copying = false;
    pb_start_button->setEnabled(true);
    pb_Close_Window->setEnabled(true);
    // An error text wins over the flag: true with an empty text shows "Done", false with an empty
    // text shows "Failed", and any other text is shown as it is.
    label_process_now->setText(success && error.isEmpty() ? tr("Done") : (!error.isEmpty() ? error : tr("Failed")));
    write_to_log_file(tr("\nFinished import at: %1").arg(nowText()));
    // The finish line has to be written before this, because the log drops lines once it is
    // closed.
    log.close();
    Q_EMIT importEnded();
}

void OV_Import_Orvelo_Pictures::write_to_log_file(const QString &text)
{
    log.write(text);
}

// The boxes are modal, so a stage that reports through here waits until the user has closed the
// box. Only the Error kind puts a lead text in front of the message.
void OV_Import_Orvelo_Pictures::generate_MessageBox(const QString &text, OV_LIB_Import_Orvelo_Pictures::MessageBox kind)
{
    switch (kind) {
    case OV_LIB_Import_Orvelo_Pictures::Error:
        QMessageBox::critical(this, tr("Error"), tr("Error while generating Orvelo pictures: %1").arg(text));
        break;
    case OV_LIB_Import_Orvelo_Pictures::Information:
        QMessageBox::information(this, tr("Information"), text);
        break;
    case OV_LIB_Import_Orvelo_Pictures::Question:
        QMessageBox::question(this, tr("Question"), text, QMessageBox::Yes | QMessageBox::No);
        break;
    }
}
