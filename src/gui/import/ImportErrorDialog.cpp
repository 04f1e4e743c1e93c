/*
 * Shows errors or plain texts in a table, the text of the imported file and, on request, the
 * change log. The caller fills the dialog through its setters and then opens it; the change log is
 * the exception, as only its path is stored and the file is read when the user asks.
 */
#include "gui/import/ImportErrorDialog.h"

#include "core/OV_CsvReader.h"
#include "models/OV_ImportErrorModel.h"

#include "ui_ImportErrorDialog.h"

#include <QFile>
#include <QStringListModel>
#include <QTextCodec>

namespace {

// The whole file as UTF-8 text; false when it cannot be opened.
bool readText(const QString &path, QString &text)
{
    QFile file(path);
    // On failure text stays untouched, and on_btLoadLog_clicked keeps what its tab shows.
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly))
        return false;
    text = QString::fromUtf8(file.readAll());
    return true;
}

} // namespace

ImportErrorDialog::ImportErrorDialog(QWidget *parent)
    : QDialog(parent)
    , m_errors(new OV_ImportErrorModel(this))
    , m_messages(new QStringListModel(this))
    , ui(new Ui::ImportErrorDialog)
{
    ui->setupUi(this);
    ui->edChangedItems->setCurrentIndex(0);
    ui->tvErrors->setModel(m_errors);
    ui->tvErrors->setRootIsDecorated(false);
    fitColumns();
    ui->edImportFile->setLineWrapMode(QPlainTextEdit::NoWrap);
}

ImportErrorDialog::~ImportErrorDialog()
{
    delete ui;
}

void ImportErrorDialog::fitColumns()
{
    // Asks the view for its model, since setMessages puts m_messages in place of m_errors.
    const QAbstractItemModel *shown = ui->tvErrors->model();
    for (int c = 0; shown && c < shown->columnCount(); ++c)
        ui->tvErrors->resizeColumnToContents(c);
}

void ImportErrorDialog::setErrors(const QList<OV_ImportError> &errors)
{
    m_errors->resetRows(errors);
    fitColumns();
}

void ImportErrorDialog::setMessages(const QStringList &texts)
{
    m_messages->setStringList(texts);
    ui->tvErrors->setModel(m_messages);
    fitColumns();
}

bool ImportErrorDialog::loadImportFile(const QString &path, const QString &codePage)
{
    QFile file(path);
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = file.read(shownFileBytes);
    // A file of exactly shownFileBytes is at its end and counts as whole; with one byte more the
    // note appears.
    const bool cut = !file.atEnd();
    QString text = OV_CsvReader::decode(bytes, OV_CsvReader::codecForCodePage(codePage),
                                        QTextCodec::codecForName("UTF-8"));
    // The text ends at the first NUL character.
    const qsizetype nul = text.indexOf(QChar(0));
    // Cut before the note is added, or the note would be lost with the text after the NUL.
    if (nul >= 0)
        text.truncate(nul);
    if (cut)
        text += QLatin1Char('\n')
            + tr("(Only the first %1 MB of the file are shown.)").arg(shownFileBytes / (1024 * 1024));
    ui->edImportFile->setPlainText(text);
    return true;
}

void ImportErrorDialog::setChangeLogFile(const QString &path)
{
    m_changeLogPath = path;
    ui->lbChangedLog->setText(path);
}

void ImportErrorDialog::on_btOk_clicked()
{
    accept();
}

void ImportErrorDialog::on_tvErrors_doubleClicked(const QModelIndex &)
{
}

// The file is read again at each click, so lines written since the last one show up.
void ImportErrorDialog::on_btLoadLog_clicked()
{
    QString text;
    if (readText(m_changeLogPath, text))
        ui->teChangedItems->setPlainText(text);
}
