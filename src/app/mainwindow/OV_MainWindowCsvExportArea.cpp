/*
 * Exports articles as CSV, either through the export dialog or directly from the selected rows.
 * The direct path takes its columns from the list model's header texts, builds the whole text in
 * memory and writes it in one step. The MainWindow methods at the end just forward to the area.
 */
#include "app/mainwindow/OV_MainWindowCsvExportArea.h"

#include "app/MainController.h"
#include "app/mainwindow/MainWindow.h"
#include "articlelist/OV_ArticleListTreeModel.h"
#include "core/FileHelpers.h"
#include "core/items/OV_ArticleListItem.h"
#include "core/shell/OV_PathSettings.h"
#include "csvexport/OV_CsvWriter.h"
#include "db/ORV_Db_Controller.h"
#include "gui/articlelist/OV_AssortmentDelegate.h"
#include "gui/csvexport/CsvExportDialog.h"
#include "ui_MainWindow.h"

#include <QFileDialog>
#include <QLocale>
#include <QMessageBox>

#include <algorithm>

OV_MainWindowCsvExportArea::OV_MainWindowCsvExportArea(MainWindow *window)
    : OV_MainWindowArea(window)
{
    handle(window->form()->actioncsv_txt, &OV_MainWindowCsvExportArea::exportCsv);
}

void OV_MainWindowCsvExportArea::exportCsv()
{
    MainController *controller = MainController::instance();
    CsvExportDialog dialog(&controller->importExportController(), &controller->assortmentModel(),
                           ORV_Db_Controller::instance()->connection(), window());
    dialog.setWindowFlags(Qt::Window);
    dialog.exec();
}

void OV_MainWindowCsvExportArea::exportSelectedRows()
{
    // The configured CSV export folder is where the file dialog starts; the user may choose
    // another one. An empty path means the dialog was cancelled.
    const QString folder = OV_PathSettings::instance()->value(OV_PathSettings::ExportCSV).toString();
    const QString path =
        QFileDialog::getSaveFileName(window(), MainWindow::tr("Open File"), folder, QStringLiteral("*.csv"));
    if (path.isEmpty())
        return;

    // Every field of the list model by ascending field key.
    const QHash<int, QString> names = MainController::instance()->articleListModel().headerTexts();
    // A QHash has no defined order, so the keys are sorted once. Header and rows both walk this
    // same list, which keeps each value under its own heading; keys 7, 2 and 5 give the columns 2,
    // 5, 7.
    QList<int> keys = names.keys();
    std::sort(keys.begin(), keys.end());

    QStringList header;
    for (int key : std::as_const(keys))
        header << OV_CsvWriter::exactCsvField(names.value(key));
    QString text = header.join(QLatin1Char(';')) + QLatin1Char('\n');
    for (const QModelIndex &row : window()->selectedListRows()) {
        for (int key : std::as_const(keys)) {
            // The field key doubles as the item role, so fields without a visible column are
            // exported too.
            const QVariant value = row.data(key);
            // The assortment field holds an id; the list's delegate turns it into the text the
            // user sees in the list.
            const QString shown = key == OV_ArticleListItem::FieldAssortmentId
                                      ? window()->assortmentDelegate()->displayText(value, QLocale())
                                      : value.toString();
            text += OV_CsvWriter::exactCsvField(shown) + QLatin1Char(';');
        }
        text += QLatin1Char('\n');
    }

    // Nothing is written before this point. An empty selection still gives a file with the header
    // line.
    const OV_Result<> saved = saveFileContent(path, text.toUtf8());
    if (!saved) {
        QMessageBox::critical(window(), MainWindow::tr("Error open file"),
                              MainWindow::tr("Error trying to open file:\n%1").arg(saved.errorMessage()));
        return;
    }
    QMessageBox::information(window(), MainWindow::tr("Done"), MainWindow::tr("Export finished!"));
}

void MainWindow::on_actioncsv_txt_triggered()
{
    area<OV_MainWindowCsvExportArea>()->exportCsv();
}

void MainWindow::exportSelectedRowsCsv()
{
    area<OV_MainWindowCsvExportArea>()->exportSelectedRows();
}
