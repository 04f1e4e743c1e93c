/*
 * Exports ECLASS values through a dialog of their own, and writes an empty-form template for one
 * class as an xlsx file. The template export builds a small dialog in code whose group list
 * follows the chosen system and starts from the class manager's current system and class. The
 * choice is then resolved to two ids, turned into rows, and written only after a file name is
 * given; each step that yields nothing ends the export.
 */
#include "app/mainwindow/OV_MainWindowEClassValuesArea.h"

#include "app/mainwindow/MainWindow.h"

#include "classsystem/OV_ClassSystemManager.h"
#include "core/items/OV_ClassSystem.h"
#include "db/tables/OV_ClassSystemClasses_Db_Object.h"
#include "db/tables/OV_ClassSystem_Db_Object.h"
#include "eclass/OV_eClassTemplate.h"
#include "gui/eclass/OV_eClassExportDialog.h"
#include "ui_MainWindow.h"

#include <QComboBox>
#include <QCompleter>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QMessageBox>

namespace {
namespace eclassvaluesmenu {

// Field ids of the class table's own columns.
constexpr int classIdField = 10306;
constexpr int classCodeField = 10310;
constexpr int classNameField = 10312;

// The classes of the system in the group box: "<code>  <name>", the class id
// as item data; none chosen afterwards.
void fillGroups(QComboBox *groups, const QUuid &systemId)
{
    // Cleared before the null check, so that a missing system leaves an empty box rather than the
    // classes of the previous one.
    groups->clear();
    if (systemId.isNull())
        return;
    const QList<OrveloItem> classes = OV_ClassSystemClasses_Db_Object::instance()->select({systemId}, 1);
    for (const OrveloItem &row : classes) {
        // The translated name is preferred, with the class table's own name as fallback. Code 123
        // and name Pump give "123  Pump", with two spaces between; typed text has to match this
        // form exactly.
        const QString translation = row.value(OV_ClassSystemClasses_Db_Object::translationFieldId).toString();
        const QString name = translation.isEmpty() ? row.value(classNameField).toString() : translation;
        groups->addItem(row.value(classCodeField).toString() + QStringLiteral("  ") + name, row.value(classIdField));
    }
    // Adding the first item to an empty combo box makes it current; this undoes that, so no class
    // counts as chosen until the user picks one.
    groups->setCurrentIndex(-1);
    groups->clearEditText();
}

} // namespace eclassvaluesmenu
} // namespace

OV_MainWindowEClassValuesArea::OV_MainWindowEClassValuesArea(MainWindow *window)
    : OV_MainWindowArea(window)
{
    handle(window->form()->actionExport_eClass, &OV_MainWindowEClassValuesArea::exportValues);
    handle(window->form()->actionExport_eClass_Template, &OV_MainWindowEClassValuesArea::exportTemplate);
}

void OV_MainWindowEClassValuesArea::exportValues()
{
    OV_eClassExportDialog dialog(window()->currentAssortmentId(), window());
    dialog.setWindowFlag(Qt::Window);
    // Given separately from the id passed to the constructor, and before exec so that it is in
    // place when the dialog runs.
    dialog.setAssortmentGln(window()->currentAssortmentGln());
    dialog.exec();
}

void OV_MainWindowEClassValuesArea::exportTemplate()
{
    const QString title = MainWindow::tr("Export eClass template");
    const QList<OV_ClassSystem> systems = OV_ClassSystem_Db_Object::instance()->select({});
    if (systems.isEmpty()) {
        QMessageBox::information(window(), title, MainWindow::tr("No classification systems found."));
        return;
    }

    QDialog dialog(window());
    dialog.setWindowTitle(title);
    // The layout hands the widgets added below to the dialog as parent, so they are deleted with
    // it and need no delete here.
    auto *form = new QFormLayout(&dialog);
    auto *systemBox = new QComboBox;
    systemBox->setObjectName(QStringLiteral("systemBox"));
    auto *groupBox = new QComboBox;
    groupBox->setObjectName(QStringLiteral("groupBox"));
    groupBox->setEditable(true);
    // Without this, pressing Enter would add the typed text as a new item that has no class id.
    groupBox->setInsertPolicy(QComboBox::NoInsert);
    groupBox->setMinimumWidth(340);
    // Works on the box's own model, so suggestions follow each refill. It can only be set once the
    // box is editable, as it belongs to the line edit.
    auto *completer = new QCompleter(groupBox->model(), groupBox);
    completer->setCompletionMode(QCompleter::PopupCompletion);
    // Finds a class by any part of its code or name, not just by its beginning.
    completer->setFilterMode(Qt::MatchContains);
    completer->setCaseSensitivity(Qt::CaseInsensitive);
    groupBox->setCompleter(completer);
    form->addRow(MainWindow::tr("System:"), systemBox);
    form->addRow(MainWindow::tr("Group:"), groupBox);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    form->addRow(buttons);
    connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);

    for (const OV_ClassSystem &system : systems)
        systemBox->addItem(system.name(), system.id());
    // Connected after the systems are added, so the automatic selection of the first one does not
    // query the classes yet.
    connect(systemBox, &QComboBox::currentIndexChanged, groupBox, [systemBox, groupBox] {
        eclassvaluesmenu::fillGroups(groupBox, systemBox->currentData().toUuid());
    });

    OV_ClassSystemManager *manager = OV_ClassSystemManager::instance();
    const QUuid lastSystem = manager->currentClassSystemId();
    if (!lastSystem.isNull()) {
        // A remembered system that is no longer in the list gives -1 and leaves the first system
        // selected.
        const int index = systemBox->findData(lastSystem, Qt::UserRole, Qt::MatchExactly);
        if (index >= 0)
            systemBox->setCurrentIndex(index);
    }
    // Needed even though the signal fills the box too: when the first system stays selected, the
    // index does not change and no signal comes. It must also precede the search for the last
    // class, which looks through these items.
    eclassvaluesmenu::fillGroups(groupBox, systemBox->currentData().toUuid());
    const QUuid lastClass = manager->currentClassId();
    if (!lastClass.isNull()) {
        const int index = groupBox->findData(lastClass, Qt::UserRole, Qt::MatchExactly);
        if (index >= 0)
            groupBox->setCurrentIndex(index);
    }

    if (dialog.exec() != QDialog::Accepted)
        return;

    const QUuid systemId = systemBox->currentData().toUuid();
    // Typed text names a group only when it is an item's text exactly.
    if (groupBox->currentIndex() < 0 || groupBox->currentText() != groupBox->itemText(groupBox->currentIndex())) {
        // Typing does not move the current index, so with item 3 selected and another text typed,
        // index 3 would still give its class id. The search is case-sensitive: "123  pump" does
        // not match "123  Pump", the index becomes -1, and the user is asked to select a group.
        groupBox->setCurrentIndex(
            groupBox->findText(groupBox->currentText(), Qt::MatchExactly | Qt::MatchCaseSensitive));
    }
    const QUuid classId = groupBox->currentIndex() >= 0 ? groupBox->currentData().toUuid() : QUuid();
    if (systemId.isNull() || classId.isNull()) {
        QMessageBox::information(window(), title, MainWindow::tr("Please select a system and a group."));
        return;
    }

    const QString systemName = systemBox->currentText();
    // Read once and used for the rows, the message about missing attributes and the proposed file
    // name.
    const OV_eClassTemplate::ClassText classText = OV_eClassTemplate::classText(classId);
    const QList<QStringList> rows = OV_eClassTemplate::rows(systemId, systemName, classId, classText);
    // Checked before the save dialog, so no file name is asked for when there is nothing to write.
    if (rows.isEmpty()) {
        QMessageBox::information(window(), title,
                                 MainWindow::tr("The selected classification \"%1\" has no attributes.")
                                     .arg(classText.name));
        return;
    }

    const QString proposed = OV_eClassTemplate::proposedFileName(systemName, classText.code);
    QString fileName = QFileDialog::getSaveFileName(window(), title, proposed, MainWindow::tr("*.xlsx"));
    if (fileName.isEmpty())
        return;
    // From here on the adjusted name is used, both for writing and in the messages, so the user
    // sees the name of the actual file.
    fileName = OV_eClassTemplate::withXlsxSuffix(fileName);

    // There are three outcomes: success, a file that could not be created, recognised by its error
    // code, and any other error, shown with its own text.
    const OV_Result<> written = OV_eClassTemplate::write(fileName, rows);
    if (written)
        QMessageBox::information(window(), title, MainWindow::tr("Template exported successfully:\n%1").arg(fileName));
    else if (written.error().code() == OV_eClassTemplate::NotCreatedCode)
        QMessageBox::critical(window(), title, MainWindow::tr("Could not create the xlsx file!"));
    else
        QMessageBox::critical(window(), title,
                              MainWindow::tr("Could not write file \"%1\":\n%2").arg(fileName, written.errorMessage()));
}
