// "Export selected rows as csv" of the article list's context menu: the
// selected rows with every field of the list model, one ";"-separated line
// each, in selection order.

#include "app/mainwindow/MainWindow.h"

#include "app/MainController.h"
#include "articlelist/OV_ArticleListTreeModel.h"
#include "core/FileHelpers.h"
#include "core/items/OV_ArticleListItem.h"
#include "core/shell/OV_PathSettings.h"
#include "csvexport/OV_CsvWriter.h"
#include "gui/articlelist/OV_AssortmentDelegate.h"

#include <QFileDialog>
#include <QLocale>
#include <QMessageBox>

#include <algorithm>

void MainWindow::exportSelectedRowsCsv()
{
    const QString folder = OV_PathSettings::instance()->value(OV_PathSettings::ExportCSV).toString();
    const QString path = QFileDialog::getSaveFileName(this, tr("Open File"), folder, QStringLiteral("*.csv"));
    if (path.isEmpty())
        return;

    // Every field of the list model by ascending field key.
    const QHash<int, QString> names = listModel()->headerTexts();
    QList<int> keys = names.keys();
    std::sort(keys.begin(), keys.end());

    QStringList header;
    for (int key : std::as_const(keys))
        header << OV_CsvWriter::exactCsvField(names.value(key));
    QString text = header.join(QLatin1Char(';')) + QLatin1Char('\n');
    for (const QModelIndex &row : selectedListRows()) {
        for (int key : std::as_const(keys)) {
            const QVariant value = row.data(key);
            const QString shown = key == OV_ArticleListItem::FieldAssortmentId
                                      ? assortmentDelegate()->displayText(value, QLocale())
                                      : value.toString();
            text += OV_CsvWriter::exactCsvField(shown) + QLatin1Char(';');
        }
        text += QLatin1Char('\n');
    }

    const OV_Result<> saved = saveFileContent(path, text.toUtf8());
    if (!saved) {
        QMessageBox::critical(this, tr("Error open file"), tr("Error trying to open file:\n%1").arg(saved.errorMessage()));
        return;
    }
    QMessageBox::information(this, tr("Done"), tr("Export finished!"));
}
