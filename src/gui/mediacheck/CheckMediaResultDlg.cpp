/*
 * Shows the findings of a finished media check as plain text lines, with one list model behind
 * each list view. The constructor binds the models and drops the tabs of kinds the check was not
 * asked for. setResult then hands the fields of the result to the setters, which turn them into
 * lines, fill their model and in most cases put the line count into the tab title. The pages of
 * dropped tabs still exist, so a setter may fill a list whose tab is not shown.
 */
#include "gui/mediacheck/CheckMediaResultDlg.h"

#include "core/shell/OV_PathSettings.h"
#include "media/OV_MediaCheck_Process.h"
#include "ui_CheckMediaResultDlg.h"

#include <QAbstractItemView>
#include <QDesktopServices>
#include <QListView>
#include <QStringListModel>
#include <QUrl>

namespace {

// Joins a media name and the key of its product, so "a.jpg" under key 123 gives "a.jpg - from
// product where ean =  123".
const QString fromEan = QStringLiteral(" - from product where ean =  ");

// Keeps the order of first appearance, which a set would lose. The search is linear, so the cost
// grows with the square of the number of lines.
void appendOnce(QStringList &list, const QString &line)
{
    if (!list.contains(line))
        list.append(line);
}

} // namespace

// The models are children of the dialog and go with it. Expects the options the check really ran
// with, since they decide which tabs remain.
CheckMediaResultDlg::CheckMediaResultDlg(OV_MediaCheckOptions options, QWidget *parent)
    : QDialog(parent)
    , ui(new Ui::CheckMediaResultDlg)
    , m_changed(new QStringListModel(this))
    , m_notFound(new QStringListModel(this))
    , m_downloaded(new QStringListModel(this))
    , m_notDownloaded(new QStringListModel(this))
    , m_png(new QStringListModel(this))
    , m_generated(new QStringListModel(this))
    , m_failed(new QStringListModel(this))
    , m_gs1(new QStringListModel(this))
    , m_problems(new QStringListModel(this))
{
    ui->setupUi(this);
    ui->lvMediaUpdated->setModel(m_changed);
    ui->lvMediaNotFound->setModel(m_notFound);
    ui->lvDownloadAllMedia->setModel(m_downloaded);
    ui->lvDownloadChangedMedia->setModel(m_notDownloaded);
    ui->lvPNGWithoutTransparency->setModel(m_png);
    ui->lvGenerated->setModel(m_generated);
    ui->lvFailed->setModel(m_failed);
    ui->lvGS1Derivates->setModel(m_gs1);
    ui->lvProblems->setModel(m_problems);
    // The titles are set while the pages are still tabs, because indexOf gives -1 for a page that
    // has been removed.
    ui->tabWidget->setTabText(ui->tabWidget->indexOf(ui->tabMediaDownload), tr("Downloadable medias"));
    m_download = options.needDownload();
    m_pngTransparency = options.pngTransparency;
    m_productImages = options.productImages;
    m_gs1Derivates = options.gs1Derivates;
    // The index is looked up at each call, since every removal shifts the tabs behind it.
    // removeTab takes the page out of the tab bar but does not delete it, so the ui pointers to
    // its widgets stay valid.
    const auto removeUnless = [this](bool keep, QWidget *page) {
        if (!keep)
            ui->tabWidget->removeTab(ui->tabWidget->indexOf(page));
    };
    removeUnless(m_download, ui->tabMediaDownload);
    removeUnless(m_pngTransparency, ui->tabPNGWithoutTransparency);
    removeUnless(m_productImages, ui->tabOrveloImages);
    removeUnless(m_gs1Derivates, ui->tabGS1Derivates);
    // The problems page starts out removed whatever the options say; setProblems adds it again
    // once there are lines.
    removeUnless(false, ui->tabProblems);
    ui->tabWidget->setCurrentIndex(0);
}

CheckMediaResultDlg::~CheckMediaResultDlg()
{
    // Frees the struct of pointers only; the widgets themselves are children of the dialog.
    delete ui;
}

// Does nothing for a page whose tab was removed, so setters need not ask which options were on.
void CheckMediaResultDlg::retitle(QWidget *page, const QString &title)
{
    const int index = ui->tabWidget->indexOf(page);
    if (index >= 0)
        ui->tabWidget->setTabText(index, title);
}

// Turns a map of product key to media names into lines. The order of products is that of the hash
// and thus arbitrary. The title counts the lines shown, after empty keys and repeated lines have
// dropped out.
void CheckMediaResultDlg::setChangedMedia(const QHash<QString, QStringList> &changed)
{
    m_changedHash = changed;
    QStringList lines;
    for (auto it = changed.constBegin(); it != changed.constEnd(); ++it) {
        if (it.key().isEmpty())
            continue;
        for (const QString &name : it.value())
            appendOnce(lines, name + fromEan + it.key());
    }
    m_changed->setStringList(lines);
    retitle(ui->tabMediaUpdated, tr("Changed media %1").arg(lines.size()));
}

void CheckMediaResultDlg::setNotFoundMedia(const QStringList &lines)
{
    m_notFound->setStringList(lines);
    retitle(ui->tabMediaNotFound, tr("Not found media %1").arg(lines.size()));
}

// The count in the label and the number of lines can differ: three media under one key, two of
// them with the same report name, give "Downloaded (3)" above two lines.
void CheckMediaResultDlg::setDownloadedMedia(const QHash<QString, QList<Orvelo_Medien>> &downloaded)
{
    m_downloadedHash = downloaded;
    QStringList lines;
    qsizetype count = 0;
    for (auto it = downloaded.constBegin(); it != downloaded.constEnd(); ++it) {
        // Counted before the test for an empty key, so media without a key are in the total but
        // not in the list.
        count += it.value().size();
        if (it.key().isEmpty())
            continue;
        for (const Orvelo_Medien &medium : it.value())
            appendOnce(lines, OV_MediaCheck_Process::reportName(medium) + fromEan + it.key());
    }
    m_downloaded->setStringList(lines);
    // With nothing downloaded the label keeps the text from the form.
    if (!downloaded.isEmpty())
        ui->downloaded_lb->setText(tr("Downloaded (%1)").arg(count));
}

// Here the medium is the key and the reason is the value. The reason is added after " - Error: "
// only when there is one, so a medium without a reason shows just its name.
void CheckMediaResultDlg::setNotDownloadedMedia(const QHash<Orvelo_Medien, QString> &notDownloaded)
{
    m_notDownloadedHash = notDownloaded;
    QStringList lines;
    for (auto it = notDownloaded.constBegin(); it != notDownloaded.constEnd(); ++it)
        appendOnce(lines, OV_MediaCheck_Process::reportName(it.key())
                              + (it.value().isEmpty() ? QString() : QStringLiteral(" - Error: ") + it.value()));
    m_notDownloaded->setStringList(lines);
    if (!notDownloaded.isEmpty())
        ui->notDownloaded_lb->setText(tr("Not downloaded (%1)").arg(notDownloaded.size()));
}

void CheckMediaResultDlg::setPngWithoutTransparency(const QStringList &paths)
{
    m_png->setStringList(paths);
    retitle(ui->tabPNGWithoutTransparency, tr("PNG without transparency %1").arg(paths.size()));
}

void CheckMediaResultDlg::setProductImages(const QStringList &lines)
{
    m_generated->setStringList(lines);
    retitle(ui->tabOrveloImages, tr("Orvelo Images %1").arg(lines.size()));
}

// Changes no title: the tab's count is set by setProductImages and covers the created images.
void CheckMediaResultDlg::setFailedProductImages(const QStringList &lines)
{
    m_failed->setStringList(lines);
}

void CheckMediaResultDlg::setGs1Derivates(const QStringList &lines)
{
    m_gs1->setStringList(lines);
    retitle(ui->tabGS1Derivates, tr("GS1 Derivates %1").arg(lines.size()));
}

// May be called repeatedly: the tab comes and goes with the lines, and the two index tests keep it
// from being added twice or removed when absent.
void CheckMediaResultDlg::setProblems(const QStringList &lines)
{
    m_problems->setStringList(lines);
    const int index = ui->tabWidget->indexOf(ui->tabProblems);
    // The page is added at the end with an empty title; the retitle below supplies the text, or
    // does nothing if the tab has just been removed.
    if (lines.isEmpty() && index >= 0)
        ui->tabWidget->removeTab(index);
    else if (!lines.isEmpty() && index < 0)
        ui->tabWidget->addTab(ui->tabProblems, QString());
    retitle(ui->tabProblems, tr("Not written or not readable %1").arg(lines.size()));
}

void CheckMediaResultDlg::setResult(const OV_MediaCheckProcess_Result &result)
{
    setNotFoundMedia(result.notFound);
    setChangedMedia(result.changedByEan);
    setDownloadedMedia(result.downloadedByEan);
    setProductImages(result.createdImages);
    setFailedProductImages(result.failedImages);
    setPngWithoutTransparency(result.pngWithoutTransparency);
    setGs1Derivates(result.gs1Derivates);
    setNotDownloadedMedia(result.notDownloadedReasons);
    // Three lists share the one tab, in this order. Two write errors, one unreadable file and no
    // file of the wrong kind give three lines and a title ending in 3.
    setProblems(result.writeErrors + result.unreadableFiles + result.wrongKindFiles);
}

void CheckMediaResultDlg::on_btOk_clicked()
{
    accept();
}

void CheckMediaResultDlg::on_btShowLogDir_clicked()
{
    QDesktopServices::openUrl(
        QUrl::fromLocalFile(OV_PathSettings::instance()->value(OV_PathSettings::MediaValidationPath).toString()));
}
