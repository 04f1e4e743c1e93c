/*
 * Moves table definitions as a JSON array between the tree model, the configuration database and
 * files. Both ways of loading end in showLoaded, which fills the model, reports what it refused
 * and unlocks the database save; a failed database load empties the model and locks the save
 * again. Saving to the database compares the tree with what is stored at that moment, asks, checks
 * the rights and only then writes. The context menu offers actions by the kind of the current
 * item, and these change the model alone until a save.
 */
#include "gui/datadefadmin/FormEditTableDefItems.h"

#include "core/FileHelpers.h"
#include "db/OV_ConfigManager.h"
#include "gui/datadefadmin/OV_TableDefItemDelegate.h"
#include "gui/users/OV_RightsGuard.h"
#include "ui_FormEditTableDefItems.h"

#include <QAction>
#include <QFile>
#include <QFileDialog>
#include <QHash>
#include <QInputDialog>
#include <QItemSelectionModel>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QMap>
#include <QMenu>
#include <QMessageBox>
#include <QSet>

#include <algorithm>

namespace {

using TdKinds = OV_TableDefTreeItem;

// Indexes the definitions so that two arrays can be compared regardless of order. Of several with
// the same name the last one counts, and one without a name is filed under the empty string.
QHash<QString, QJsonObject> tdTablesByName(const QJsonArray &tables)
{
    QHash<QString, QJsonObject> byName;
    for (const QJsonValue &table : tables) {
        const QJsonObject object = table.toObject();
        byName.insert(object.value(QLatin1String("tableName")).toString(), object);
    }
    return byName;
}

} // namespace

FormEditTableDefItems::FormEditTableDefItems(QWidget *parent) : QWidget(parent), ui(new Ui::FormEditTableDefItems)
{
    ui->setupUi(this);
    QTreeView *view = ui->tvTableDefItems;
    view->setModel(&m_model);
    view->setContextMenuPolicy(Qt::CustomContextMenu);
    view->setSelectionBehavior(QAbstractItemView::SelectItems);
    // The view does not take ownership of a delegate, so it is made the parent to have the
    // delegate deleted with it.
    view->setItemDelegate(new OV_TableDefItemDelegate(view));
    view->setDragDropMode(QAbstractItemView::DragDrop);
    view->setAcceptDrops(true);
    view->viewport()->setAcceptDrops(true);
    view->setDragEnabled(true);
    view->setDropIndicatorShown(true);
    // Makes a plain drag propose a move, so that dragging reorders rather than duplicates where
    // the model supports moving.
    view->setDefaultDropAction(Qt::MoveAction);
    // Nothing loaded: storing would replace the stored definitions by none.
    ui->btSaveConfig->setEnabled(false);
}

FormEditTableDefItems::~FormEditTableDefItems()
{
    delete ui;
}

// Matches tables by name and compares their whole JSON objects. From A, B to an edited A and a new
// C, it reports A as changed, C as added and B as removed; a renamed table therefore shows up as
// one added and one removed.
QStringList FormEditTableDefItems::changedTables(const QJsonArray &before, const QJsonArray &after)
{
    const QHash<QString, QJsonObject> old = tdTablesByName(before);
    const QHash<QString, QJsonObject> now = tdTablesByName(after);
    QStringList changed;
    QStringList added;
    QStringList removed;
    for (auto it = now.cbegin(); it != now.cend(); ++it) {
        if (!old.contains(it.key()))
            added.append(it.key());
        else if (old.value(it.key()) != it.value())
            changed.append(it.key());
    }
    for (auto it = old.cbegin(); it != old.cend(); ++it)
        if (!now.contains(it.key()))
            removed.append(it.key());
    QStringList lines;
    const auto line = [&lines](const QString &label, QStringList names) {
        if (names.isEmpty())
            return;
        // The names were gathered from a hash, whose order is arbitrary; sorting makes the text
        // the same each time. The list is taken by value, so the sort works on a copy.
        names.sort();
        lines.append(label + names.join(QStringLiteral(", ")));
    };
    line(tr("Changed: "), changed);
    line(tr("Added: "), added);
    line(tr("Removed: "), removed);
    // The stored order is the order of the tree.
    if (lines.isEmpty() && before != after)
        lines.append(tr("Changed: the order of the tables"));
    return lines;
}

void FormEditTableDefItems::on_btSaveConfig_clicked()
{
    OV_ConfigManager *config = OV_ConfigManager::instance();
    QJsonArray stored;
    // The stored array is read again here instead of being remembered from the load, so the listed
    // changes are also right when the tree was filled from a file or the database has changed
    // since. Without it there is nothing to compare with, and the save stops.
    if (!config->loadSqlTablesArray(stored)) {
        QMessageBox::critical(this, tr("Save config to DB"), config->lastError());
        return;
    }
    const QJsonArray tables = m_model.document();
    const QStringList changes = changedTables(stored, tables);
    // No lines means that the two arrays are equal, since a mere change of order yields a line
    // too.
    if (changes.isEmpty()) {
        QMessageBox::information(this, tr("Save config to DB"), tr("No table definition changes."));
        return;
    }
    const QString question = tr("Store the table definitions in the database? They take effect at the next "
                                "connection.\n\n%1")
                                 .arg(changes.join(QLatin1Char('\n')));
    if (QMessageBox::question(this, tr("Save config to DB"), question) != QMessageBox::Yes)
        return;
    // Asked after the confirmation and directly before the write, so looking at the list of
    // changes needs no right.
    if (!OV_RightsGuard::allowed(this, OV_AccessRights::Scope::DataModel))
        return;
    if (!config->saveSqlTablesArray(tables))
        QMessageBox::critical(this, tr("Save config to DB"), config->lastError());
}

// Returns the kind of the current item, not of the selection, which can span several kinds; -1
// stands for no current item.
int FormEditTableDefItems::currentKind() const
{
    const QModelIndex current = ui->tvTableDefItems->currentIndex();
    return current.isValid() ? current.data(TdKinds::KindRole).toInt() : -1;
}

QMenu *FormEditTableDefItems::menu(QMenu *&menu,
                                   const QList<QPair<QString, void (FormEditTableDefItems::*)()>> &entries)
{
    // The menu is passed as a reference to the member pointer, so the first call builds it and
    // later calls find it there. The entries are read only on that first call: varying them
    // afterwards has no effect. The widget is the menu's parent and deletes it.
    if (!menu) {
        menu = new QMenu(this);
        for (const auto &entry : entries) {
            QAction *action = menu->addAction(entry.first);
            action->setShortcut(QKeySequence());
            connect(action, &QAction::triggered, this, entry.second);
        }
    }
    return menu;
}

void FormEditTableDefItems::on_tvTableDefItems_customContextMenuRequested(const QPoint &position)
{
    QMenu *chosen = nullptr;
    switch (currentKind()) {
    case TdKinds::Table:
        chosen = menu(m_tableMenu, {{tr("delete selected Tables"), &FormEditTableDefItems::deleteSelectedTables},
                                    {tr("add table"), &FormEditTableDefItems::addNewTable}});
        break;
    case TdKinds::Columns:
        chosen = menu(m_columnsMenu, {{tr("add fields"), &FormEditTableDefItems::addFields}});
        break;
    case TdKinds::Column:
        chosen = menu(m_columnMenu, {{tr("delete selected fields"), &FormEditTableDefItems::deleteFields}});
        break;
    case TdKinds::ForeignKeys:
        chosen = menu(m_foreignKeysMenu, {{tr("add froeign key"), &FormEditTableDefItems::addForeignKey}});
        break;
    // Other kinds, and a click with no current item, get no menu. Each branch that goes on has set
    // the pointer used below.
    default:
        return;
    }
    // The position is relative to the viewport; mapping it from the view itself would shift the
    // menu by the header's height. popup returns at once, so the chosen action runs later, from
    // the event loop.
    chosen->popup(ui->tvTableDefItems->viewport()->mapToGlobal(position));
}

void FormEditTableDefItems::addFields()
{
    bool ok = false;
    const int count = QInputDialog::getInt(this, tr("Create fields"), tr("Enter number of fields to create"), 1, 1,
                                           2147483647, 1, &ok);
    // Tested after the dialog because events are processed while it is open and the insertion
    // relies on the item that is current now.
    if (!ok || currentKind() != TdKinds::Columns)
        return;
    // New fields go in front of the existing ones: with a count of 3 they take rows 0 to 2 and the
    // former first field moves to row 3. Children hang on column 0, hence the sibling of whichever
    // cell is current.
    m_model.insertRows(0, count, ui->tvTableDefItems->currentIndex().siblingAtColumn(0));
}

void FormEditTableDefItems::deleteFields()
{
    removeSelectedRows();
}

void FormEditTableDefItems::deleteSelectedTables()
{
    removeSelectedRows();
}

void FormEditTableDefItems::removeSelectedRows()
{
    // Distinct rows per parent, removed from the last to the first.
    QMap<QPersistentModelIndex, QSet<int>> rows;
    for (const QModelIndex &index : ui->tvTableDefItems->selectionModel()->selectedIndexes())
        rows[QPersistentModelIndex(index.parent())].insert(index.row());
    for (auto it = rows.cbegin(); it != rows.cend(); ++it) {
        QList<int> ordered(it.value().cbegin(), it.value().cend());
        // Descending order keeps the remaining numbers valid. For rows 1 and 3, removing 3 first
        // leaves row 1 in place; removing 1 first would turn the old row 4 into row 3 and delete
        // that instead.
        std::sort(ordered.begin(), ordered.end(), std::greater<int>());
        for (int row : ordered)
            m_model.removeRow(row, it.key());
    }
}

void FormEditTableDefItems::addForeignKey()
{
    if (currentKind() != TdKinds::ForeignKeys)
        return;
    const QModelIndex current = ui->tvTableDefItems->currentIndex().siblingAtColumn(0);
    m_model.insertRows(current.row(), 1, current);
}

void FormEditTableDefItems::addNewTable()
{
    if (currentKind() != TdKinds::Table)
        return;
    // The new table takes the current one's place: with row 2 current it is inserted at row 2 and
    // the current table moves to row 3. The invalid parent denotes the top level.
    m_model.insertRows(ui->tvTableDefItems->currentIndex().row(), 1, QModelIndex());
}

void FormEditTableDefItems::showLoaded(const QJsonArray &tables)
{
    const QStringList refused = m_model.setDocument(tables);
    // Unlocked after a file load too, so a definition file reaches the database by loading it and
    // then saving.
    ui->btSaveConfig->setEnabled(true);
    if (!refused.isEmpty())
        QMessageBox::warning(this, tr("Load table def"), refused.join(QLatin1Char('\n')));
}

void FormEditTableDefItems::on_btLoadConfigFormDB_clicked()
{
    OV_ConfigManager *config = OV_ConfigManager::instance();
    QJsonArray tables;
    if (!config->loadSqlTablesArray(tables)) {
        // What was read is unknown: nothing may be stored over it.
        m_model.setTableDefinitions({});
        ui->btSaveConfig->setEnabled(false);
        QMessageBox::critical(this, tr("Load config from DB"), config->lastError());
        return;
    }
    showLoaded(tables);
}

void FormEditTableDefItems::on_btSaveConfigToFile_clicked()
{
    const QString fileName = QFileDialog::getSaveFileName(this, tr("Save table def "));
    if (fileName.isEmpty())
        return;
    // The array is wrapped in an object under the key that on_btLoadConfigFromfile_clicked looks
    // up; the two must stay the same for saved files to load again.
    const QJsonObject object{{QStringLiteral("sqlTables"), m_model.document()}};
    const OV_Result<> saved = saveFileContent(fileName, QJsonDocument(object).toJson(QJsonDocument::Indented));
    if (!saved)
        QMessageBox::critical(this, tr("Save table def "), saved.errorMessage());
}

void FormEditTableDefItems::on_btLoadConfigFromfile_clicked()
{
    const QString fileName = QFileDialog::getOpenFileName(this, tr("Load table def"));
    if (fileName.isEmpty())
        return;
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        QMessageBox::critical(this, tr("Load table def"), file.errorString());
        return;
    }
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &parseError);
    // A file that cannot be opened or parsed leaves the tree and the save button as they were,
    // unlike a failed load from the database.
    if (parseError.error != QJsonParseError::NoError) {
        QMessageBox::critical(this, tr("error"),
                              tr("OV_ConfigManager datatypes json parse error : %1").arg(parseError.errorString()));
        return;
    }
    showLoaded(document.object().value(QStringLiteral("sqlTables")).toArray());
}
