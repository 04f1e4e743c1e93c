// The group-map CSV import and export dialogs of the main window.

#include "app/MainController.h"
#include "app/mainwindow/MainWindow.h"

#include "gui/groupsystem/GroupMapExportDialog.h"
#include "gui/groupsystem/GroupMapImportDialog.h"

#include <QByteArray>
#include <QStringListModel>
#include <QTextCodec>

namespace {

// The names of the text codecs Qt offers, sorted case-sensitively.
QStringList codecNames()
{
    QStringList names;
    for (const QByteArray &name : QTextCodec::availableCodecs())
        names << QString::fromLatin1(name);
    names.sort(Qt::CaseSensitive);
    names.removeDuplicates();
    return names;
}

} // namespace

void MainWindow::on_actionImport_product_group_allocation_triggered()
{
    QStringListModel codecs(codecNames());
    GroupMapImportDialog dialog(&MainController::instance()->assortmentModel, &codecs, this);
    dialog.exec();
}

void MainWindow::on_actionExport_GroupMaps_triggered()
{
    GroupMapExportDialog dialog(&MainController::instance()->assortmentModel, QString(), QString(), this);
    dialog.exec();
}
