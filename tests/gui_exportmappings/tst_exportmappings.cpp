// The export mappings window over the real main window's controller: a
// mapping laid out in the editor is stored and drives the CSV export in
// its column order; stored encodings; the delete question; the refusals
// without "Export setup".

#include "ArticleGenerator.h"
#include "BackendFixture.h"
#include "FileDialogChoice.h"
#include "MainWindowFixture.h"
#include "ScreenShot.h"
#include "RightsUsers.h"
#include "TestMain.h"
#include "TestTimeouts.h"

#include "app/MainController.h"
#include "app/mainwindow/MainWindow.h"
#include "core/OV_PathHelper.h"
#include "core/shell/OV_PathSettings.h"
#include "core/items/OV_ScopeDefinition.h"
#include "core/items/OV_UserDefinition.h"
#include "core/items/OV_UserXClient.h"
#include "core/items/OV_UserXUsergroup.h"
#include "core/items/OV_UsergroupXscopes.h"
#include "core/items/Orvelo_UserGroup.h"
#include "datadefadmin/ORVMapEntryModel.h"
#include "datadefadmin/OV_DataDefinitionItem.h"
#include "datadefadmin/OV_MapExportDataProxyModel.h"
#include "db/ORV_Db_Controller.h"
#include "db/tables/OV_Scope_Db_Object.h"
#include "db/tables/OV_UserGroups_Db_Object.h"
#include "db/tables/OV_UserGroups_X_Scope_Db_Object.h"
#include "db/tables/OV_User_Db_Object.h"
#include "db/tables/OV_User_X_Clients_Db_Object.h"
#include "db/tables/OV_User_X_UserGroups_Db_Object.h"
#include "gui/articlelist/SelectAssortment.h"
#include "gui/csvexport/FormEditExportMapping.h"
#include "gui/csvexport/FormMapping.h"
#include "gui/csvexport/MappingDialog.h"
#include "models/OV_MappingController.h"
#include "profiles/OV_MappingStore.h"
#include "users/OV_AccessRights.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <QFocusEvent>
#include <QTimer>
#include <QTreeView>

#include <memory>

namespace {

using Scope = OV_AccessRights::Scope;
// Both users of the rights test get this password, so the sign-in there matches what addUser() was
// given.
const QString kPassword = QStringLiteral("Pa55 wort");

// The proxy row of a field path ("article,EAN"), searched depth first.
QModelIndex fieldRow(const QAbstractItemModel *model, const QString &path, const QModelIndex &parent = QModelIndex())
{
    // Each row is tested before its children. The row's path is a string list, so {"article",
    // "EAN"} joins to "article,EAN" and must equal the whole argument, case included; asking for
    // "EAN" alone does not find that row.
    for (int row = 0; row < model->rowCount(parent); ++row) {
        const QModelIndex index = model->index(row, 0, parent);
        if (index.data(OV_DataDefinitionItem::FieldNamePath).toStringList().join(QLatin1Char(',')) == path)
            return index;
        // The subtree is searched before the next sibling. An invalid result from it means only
        // that this branch lacks the field, so the loop goes on instead of returning.
        if (model->hasChildren(index)) {
            const QModelIndex found = fieldRow(model, path, index);
            if (found.isValid())
                return found;
        }
    }
    // An invalid index stands for "not found"; layOut() turns it into false.
    return QModelIndex();
}

// The fields dragged from the editor's tree onto its column list, in order.
bool layOut(FormEditExportMapping *editor, const QStringList &paths)
{
    // The drops follow the list, so the order of the paths becomes the order of the columns. A
    // failure stops at once and leaves the fields dropped before it in the editor.
    for (const QString &path : paths) {
        const QModelIndex field = fieldRow(editor->dataProxy(), path);
        if (!field.isValid())
            return false;
        // The unique_ptr takes the mime object that mimeData() returns and frees it at the end of
        // each turn, after the drop has read it.
        std::unique_ptr<QMimeData> data(editor->dataProxy()->mimeData({field}));
        // Row -1 with an invalid parent is Qt's form of a drop on the list as a whole and not at a
        // given row. The column order tests rely on such a drop adding the field after the earlier
        // ones. A null mime object is caught first, because the drop is handed the bare pointer.
        if (!data || !editor->entryModel()->dropMimeData(data.get(), Qt::CopyAction, -1, 0, QModelIndex()))
            return false;
    }
    return true;
}

// Reads the database through a new store on each call, so a test sees what was written and not
// what a dialog's model holds. A load without a value becomes an empty list, which callers can't
// tell from "no mappings".
QList<OV_MappingDefinition> storedExportMappings()
{
    return OV_MappingStore(ORV_Db_Controller::instance()->connection())
        .loadAll(OV_MappingDefinition::ExportMapping)
        .value_or(QList<OV_MappingDefinition>());
}

// The result points into the caller's list and is valid only while that list lives. With a
// temporary list it must be used or copied within the same statement, as the callers here do. With
// equal names the first one is returned.
const OV_MappingDefinition *byName(const QList<OV_MappingDefinition> &list, const QString &name)
{
    for (const OV_MappingDefinition &m : list)
        if (m.name() == name)
            return &m;
    return nullptr;
}

// Answers the dialogs of a run: the file dialog with the target, the
// assortment chooser with the pool, every message box with `answer`;
// records what it saw.
class DialogUser
{
public:
    // The timer also fires in the nested event loop that a modal dialog runs. That is why an
    // object of this class must exist before the click that opens the dialog: the click may not
    // return until act() has answered.
    DialogUser()
    {
        QObject::connect(&m_timer, &QTimer::timeout, [this] { act(); });
        m_timer.start(10);
    }
    // Target, assortment and answer are read when a dialog is found, not when the object is made,
    // so set them before the click.
    QString target;
    QUuid assortment;
    QMessageBox::StandardButton answer = QMessageBox::Ok;
    // One entry for each dialog answered, in order: "file:folder|name", "assortment:title", or
    // "title|text" for a message box.
    QStringList seen;

private:
    // Handles the one active modal window of this tick; dialogs that follow one another are met by
    // later ticks. With no modal window, or one of another kind, nothing is done or recorded.
    void act()
    {
        QWidget *modal = QApplication::activeModalWidget();
        if (auto *files = qobject_cast<QFileDialog *>(modal)) {
            // The proposal is recorded before the target is chosen, since choosing replaces it.
            // value(0) gives an empty string if nothing is proposed.
            const QFileInfo proposed(files->selectedFiles().value(0));
            seen << QStringLiteral("file:") + proposed.absolutePath() + QLatin1Char('|') + proposed.fileName();
            chooseInFileDialog(files, target);
            // accept() is protected in QFileDialog, so it is called by name through the meta
            // object.
            QMetaObject::invokeMethod(files, "accept");
        } else if (auto *select = qobject_cast<SelectAssortment *>(modal)) {
            seen << QStringLiteral("assortment:") + select->windowTitle();
            QComboBox *combo = select->comboBox();
            // The assortment is found by its id and not by its shown text. If no row has the id,
            // the chooser keeps the row it started with.
            for (int row = 0; row < combo->count(); ++row)
                if (combo->model()->index(row, 0).data(357).toUuid() == assortment)
                    combo->setCurrentIndex(row);
            select->findChild<QPushButton *>(QStringLiteral("btOK"))->click();
        } else if (auto *box = qobject_cast<QMessageBox *>(modal)) {
            seen << box->windowTitle() + QLatin1Char('|') + box->text();
            // A click: the static question reads the clicked button.
            QAbstractButton *button = box->button(answer) ? box->button(answer) : box->button(QMessageBox::Ok);
            // A box without the wanted button is answered with its Ok button, so a run set to Yes
            // also gets past a plain notice that follows the question. A box with neither button
            // is ended by done(), or the test would wait in it.
            if (button)
                button->click();
            else
                box->done(QMessageBox::Ok);
        }
    }
    QTimer m_timer;
};

} // namespace

// The slots run in the order they are declared and share one backend and one main window. Mappings
// are not cleared between them, so each test uses a name of its own and finds its mapping by name.
// The rights test comes last because it adds users.
class TestExportMappings : public QObject
{
    Q_OBJECT
    BackendFixture fixture;
    // Parent of the dialogs that openDialog() makes; it has to outlive them.
    std::unique_ptr<MainWindow> window;
    // Filled by seedPool(); the export test compares the written file with its pool articles.
    ArticleGenerator::Dataset data;
    QTemporaryDir dir;

    // The dialog works on the controllers of the running program. The caller owns it, and the
    // unique_ptr deletes it at the end of the test, before its parent window goes.
    std::unique_ptr<MappingDialog> openDialog()
    {
        MainController *c = MainController::instance();
        return std::make_unique<MappingDialog>(&c->mappingController(), &c->importExportController(),
                                               &c->assortmentProxyModel(), window.get());
    }
    // A mapping stored through the editor as a user makes it.
    bool makeMapping(MappingDialog *dialog, const QString &name, const QStringList &paths, const QString &encoding,
                     bool shoot = false)
    {
        // Goes through the editor's own buttons and fields, and returns true only if the mapping
        // is found in the database after Save. A field that can't be laid out ends it before the
        // save.
        dialog->listPage()->findChild<QPushButton *>(QStringLiteral("btNewMapping"))->click();
        FormEditExportMapping *editor = dialog->editorPage();
        if (!layOut(editor, paths))
            return false;
        editor->findChild<QLineEdit *>(QStringLiteral("edName"))->setText(name);
        auto *encodings = editor->findChild<QComboBox *>(QStringLiteral("encoding_cb"));
        // The encoding must be one of the box's texts: findText() gives -1 for another one, and
        // that would leave the box without a selection.
        encodings->setCurrentIndex(encodings->findText(encoding));
        // The dialog is shown only for the picture; the clicks work on the hidden dialog too.
        if (shoot) {
            dialog->show();
            IvTest::shoot(dialog, "export-mapping-editor.png");
        }
        editor->findChild<QPushButton *>(QStringLiteral("btSave"))->click();
        return byName(storedExportMappings(), name) != nullptr;
    }
    // Looks the name up in the list's model and not in the database. The index is good only until
    // the model changes, so callers ask again after each step instead of keeping it.
    QModelIndex listRow(MappingDialog *dialog, const QString &name) const
    {
        OV_MappingDefinitionModel *model = dialog->listPage()->model();
        for (int row = 0; row < model->rowCount(); ++row)
            if (model->index(row, 0).data(OV_MappingDefinition::FieldName).toString() == name)
                return model->index(row, 0);
        return QModelIndex();
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(dir.isValid());
        // The order of these steps counts: the window opens on the backend, and the pool is seeded
        // last. problem() is asked only if setUp() returns false; an empty text means success.
        IV_REQUIRE_NO_PROBLEM(fixture.setUp(QStringLiteral("expmap")) ? QString() : fixture.problem());
        QCOMPARE(MainWindowFixture::openOnBackend(fixture, window), QString());
        QCOMPARE(MainWindowFixture::seedPool(3, 39, &data), QString());
    }
    void cleanupTestCase()
    {
        // The window is null if the set-up stopped early. It is destroyed before the backend it
        // works on is torn down.
        if (window)
            window->close();
        window.reset();
        fixture.tearDown();
    }

    // The columns of the editor, stored, then exported from the list by
    // "Start Export": the main file has them in the editor's order.
    void laidOutMappingDrivesTheExport_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QStringList>("paths");
        QTest::addColumn<QString>("encoding");
        QTest::newRow("name first") << "Shop name first" << QStringList{"article,ARTIKELNAME", "article,EAN"} << "UTF8";
        // The same two fields as in the row above, in the other order, so a fixed column order in
        // the export would fail one of the two.
        QTest::newRow("EAN first, CP1252")
            << "Shop 2" << QStringList{"article,EAN", "article,ARTIKELNAME"} << "ANSI(CP1252)";
        // The proposed file stays in the export folder.
        QTest::newRow("name with folder steps") << "../x" << QStringList{"article,EAN", "article,ARTIKELNAME"} << "ISO8859-1";
    }
    // Takes one mapping all the way: made in the editor, read back from the database, selected in
    // the list, exported by the button, and the file then read line by line.
    void laidOutMappingDrivesTheExport()
    {
        QFETCH(QString, name);
        QFETCH(QStringList, paths);
        QFETCH(QString, encoding);
        const QString folder = dir.filePath(QStringLiteral("export"));
        QVERIFY(QDir().mkpath(folder));
        // Set before the export starts, because the file dialog's proposal is checked against this
        // folder.
        QVERIFY(OV_PathSettings::instance()->setValue(OV_PathSettings::ExportCSV, folder));
        auto dialog = openDialog();
        // Pictures are taken for one data row only. The QByteArray makes this a comparison of the
        // text and not of two pointers.
        const bool shots = IvTest::shotsWanted() && QTest::currentDataTag() == QByteArray("name first");
        QVERIFY(makeMapping(dialog.get(), name, paths, encoding, shots));
        // Copied within the statement: the list that byName() points into is gone at its end.
        const OV_MappingDefinition stored = *byName(storedExportMappings(), name);
        QCOMPARE(stored.encoding(), encoding);
        QCOMPARE(stored.mappingEntries().size(), paths.size());
        // The list shows the new mapping as its last row.
        FormMapping *list = dialog->listPage();
        QCOMPARE(list->model()->index(list->model()->rowCount() - 1, 0).data(OV_MappingDefinition::FieldName).toString(),
                 name);
        // Making the row current fills the entry model with that mapping's columns, which the next
        // check counts.
        list->mappingView()->setCurrentIndex(listRow(dialog.get(), name));
        QCOMPARE(list->entryModel()->rowCount(), paths.size());
        if (shots)
            IvTest::shoot(dialog.get(), "export-mapping-list.png");

        DialogUser user;
        // Capitals: no second extension.
        user.target = dir.filePath(QStringLiteral("run %1.CSV").arg(QTest::currentDataTag()));
        user.assortment = data.poolAssortmentId;
        list->findChild<QPushButton *>(QStringLiteral("btExportcsv"))->click();
        // A reference and not a copy, so the wait below sees entries that are added later.
        const QStringList &seen = user.seen;
        // Waits for the file dialog, the assortment chooser and the closing message. Their order
        // is checked below by position.
        QVERIFY(QTest::qWaitFor([&seen] { return seen.size() >= 3; }, IvTest::scaledTimeout(IvTest::programWaitMs)));
        // Only the start is compared, up to the blank after the name; the rest of the file name is
        // left open. For "../x" the folder part must still be the export folder itself. Both
        // arguments go into one arg() call, so a percent sign in the name can't be taken for a
        // place marker.
        const QString proposed = QStringLiteral("file:%1|IVcsvExport %2 ").arg(folder, OV_PathHelper::cleanPart(name));
        QVERIFY2(user.seen.value(0).startsWith(proposed), qPrintable(user.seen.value(0)));
        QCOMPARE(user.seen.value(1), QStringLiteral("assortment:Select Assortment to Export"));
        QCOMPARE(user.seen.value(2), QStringLiteral("Orvelo Itemvault - CSV Export|CSVs exported successfully"));

        // The target ends in ".CSV". An extension test that minds the case would have written "run
        // name first.CSV.csv" instead.
        QVERIFY(!QFile::exists(user.target + QStringLiteral(".csv")));
        QFile file(user.target);
        QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(user.target));
        const QStringList header = QString::fromUtf8(file.readLine()).trimmed().split(QLatin1Char(';'));
        QCOMPARE(header.size(), paths.size());
        // The header cell has to end with the last part of the path: for "article,EAN" that is
        // "EAN". Quotes are removed first, and a prefix or another case is accepted.
        for (int i = 0; i < paths.size(); ++i) {
            QString cell = header.at(i);
            cell.remove(QLatin1Char('"'));
            QVERIFY2(cell.endsWith(paths.at(i).section(QLatin1Char(','), -1), Qt::CaseInsensitive),
                     qPrintable(header.join(QLatin1Char('|'))));
        }
        // The column to read depends on the layout: 1 for "name first", 0 for the rows that start
        // with the EAN.
        const int eanColumn = paths.indexOf(QStringLiteral("article,EAN"));
        QStringList eans;
        while (!file.atEnd()) {
            const QString line = QString::fromLatin1(file.readLine()).trimmed();
            if (!line.isEmpty())
                eans << line.split(QLatin1Char(';')).value(eanColumn).remove(QLatin1Char('"'));
        }
        // The count is checked as well, since the search below would not notice a row that is
        // doubled or doesn't belong to the pool.
        QCOMPARE(eans.size(), data.pool.size());
        for (const auto &article : std::as_const(data.pool))
            QVERIFY2(eans.contains(article.ean), qPrintable(eans.join(QLatin1Char(','))));
    }

    // Stored encodings: one of the list's in another case is that entry;
    // one the list lacks is shown and stored back unchanged.
    void storedEncodingKept_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("saved");
        QTest::newRow("list entry") << "ISO8859-1" << "ISO8859-1";
        QTest::newRow("other case") << "ansi(cp1252)" << "ANSI(CP1252)";
        QTest::newRow("unknown") << "UTF-16LE" << "UTF-16LE";
    }
    // Works on an editor alone, without a dialog or a stored mapping. A first mapping is set
    // before and after the tested one, so the box is also checked for what a change of mapping
    // leaves behind.
    void storedEncodingKept()
    {
        QFETCH(QString, stored);
        QFETCH(QString, saved);
        FormEditExportMapping editor;
        OV_MappingDefinition first;
        first.setEncoding(QStringLiteral("UTF8"));
        editor.setMapping(first);
        OV_MappingDefinition mapping;
        mapping.setName(QStringLiteral("Enc"));
        mapping.setEncoding(stored);
        editor.setMapping(mapping);
        QCOMPARE(editor.findChild<QComboBox *>(QStringLiteral("encoding_cb"))->currentText(), saved);
        QCOMPARE(editor.mapping().encoding(), saved);
        // The next mapping's list has no trace of it.
        editor.setMapping(first);
        QCOMPARE(editor.findChild<QComboBox *>(QStringLiteral("encoding_cb"))->count(),
                 FormEditExportMapping::encodings().size());
    }

    // "Delete mapping" asks; No keeps the row and the table, Yes deletes both.
    void deleteAsks()
    {
        auto dialog = openDialog();
        const QString name = QStringLiteral("To delete");
        QVERIFY(makeMapping(dialog.get(), name, {QStringLiteral("article,EAN")}, QStringLiteral("UTF8")));
        FormMapping *list = dialog->listPage();
        // No comes first, because the mapping has to survive it for the turn with Yes. Each turn
        // gets a new DialogUser, so its record starts empty.
        for (const auto answer : {QMessageBox::No, QMessageBox::Yes}) {
            list->mappingView()->setCurrentIndex(listRow(dialog.get(), name));
            DialogUser user;
            user.answer = answer;
            list->findChild<QPushButton *>(QStringLiteral("btDeleteMapping"))->click();
            // The click returns only after the question is answered, so the record can be compared
            // without waiting.
            QCOMPARE(user.seen, QStringList{QStringLiteral("Delete Mapping|Do you want to delete the Mapping \"%1\"?").arg(name)});
            const bool kept = answer == QMessageBox::No;
            QCOMPARE(listRow(dialog.get(), name).isValid(), kept);
            QCOMPARE(byName(storedExportMappings(), name) != nullptr, kept);
        }
    }

    // The description is stored when its field loses the focus, for the
    // row that was current then.
    void descriptionStoredOnFocusOut()
    {
        auto dialog = openDialog();
        const QString name = QStringLiteral("Described");
        QVERIFY(makeMapping(dialog.get(), name, {QStringLiteral("article,EAN")}, QStringLiteral("UTF8")));
        FormMapping *list = dialog->listPage();
        list->mappingView()->setCurrentIndex(listRow(dialog.get(), name));
        auto *description = list->findChild<QTextEdit *>(QStringLiteral("teMappingDescription"));
        description->setPlainText(QStringLiteral("Für den Shop"));
        // The event is sent straight to the field, so the test doesn't depend on the window really
        // having the focus. sendEvent() returns after it has been handled.
        QFocusEvent out(QEvent::FocusOut, Qt::MouseFocusReason);
        QApplication::sendEvent(description, &out);
        // Moves off the row before the checks, so that the text is looked up by name and not taken
        // from whatever is current.
        list->mappingView()->setCurrentIndex(list->model()->index(0, 0));
        QCOMPARE(byName(storedExportMappings(), name)->description(), QStringLiteral("Für den Shop"));
        QCOMPARE(listRow(dialog.get(), name).data(OV_MappingDefinition::FieldDescription).toString(),
                 QStringLiteral("Für den Shop"));
    }

    // The chooser accepted untouched gives the list's first assortment.
    void chooserStartsOnTheFirstRow()
    {
        QAbstractItemModel *assortments = &MainController::instance()->assortmentProxyModel();
        QVERIFY(assortments->rowCount() > 0);
        SelectAssortment select(window.get());
        select.setAssortments(assortments, 1, 357);
        // A zero timer fires once exec() runs its event loop; a click made before exec() would
        // come too early.
        QTimer::singleShot(0, &select, [&select] { select.findChild<QPushButton *>(QStringLiteral("btOK"))->click(); });
        QCOMPARE(select.exec(), int(QDialog::Accepted));
        QCOMPARE(select.assortmentId(), assortments->index(0, 0).data(357).toUuid());
        // Two null ids would be equal in the comparison above, so this makes sure a real
        // assortment was returned.
        QVERIFY(!select.assortmentId().isNull());
    }

    // With the rights in force and a user without "Export setup": the window
    // opens, its write buttons are disabled with the scope's tool tip, and a
    // save from the editor and a delete reached anyway write nothing.
    void refusedWithoutExportSetup()
    {
        // A mapping made while everything is still allowed.
        auto dialog = openDialog();
        const QString name = QStringLiteral("Guarded");
        QVERIFY(makeMapping(dialog.get(), name, {QStringLiteral("article,EAN")}, QStringLiteral("UTF8")));

        const QUuid client = ORV_Db_Controller::instance()->clientId();
        QVERIFY(RightsUsers::addUser(QStringLiteral("root"), QStringLiteral("Administration"), kPassword, client));
        QVERIFY(RightsUsers::addUser(QStringLiteral("ivo"), QStringLiteral("Import setup"), kPassword, client));
        OV_AccessRights *rights = OV_AccessRights::instance();
        QCOMPARE(rights->signIn(QStringLiteral("ivo"), kPassword), OV_AccessRights::SignIn::SignedIn);
        rights->refresh();
        // A precondition of all that follows: the refusals are expected only while the rights are
        // in force.
        QVERIFY(rights->inForce());
        const QString refusal = OV_AccessRights::refusalText(Scope::ExportSetup);

        // Opening the window is not a write, so the action stays enabled for this user.
        QVERIFY(window->findChild<QAction *>(QStringLiteral("actionCSV_Export_Profiles"))->isEnabled());
        {
            bool opened = false;
            // Queued before trigger(), which returns only when the modal dialog is closed. The
            // lambda closes it, and has run by the time the flag is read.
            QTimer::singleShot(0, [&] {
                if (auto *shown = qobject_cast<MappingDialog *>(QApplication::activeModalWidget())) {
                    opened = true;
                    shown->close();
                }
            });
            window->findChild<QAction *>(QStringLiteral("actionCSV_Export_Profiles"))->trigger();
            QVERIFY(opened);
        }
        // This dialog was opened before the sign-in and its New button worked then, so the buttons
        // must have followed the change of rights.
        for (QWidget *control : {static_cast<QWidget *>(dialog->listPage()->findChild<QPushButton *>(QStringLiteral("btNewMapping"))),
                                 static_cast<QWidget *>(dialog->listPage()->findChild<QPushButton *>(QStringLiteral("btDeleteMapping"))),
                                 static_cast<QWidget *>(dialog->editorPage()->findChild<QPushButton *>(QStringLiteral("btSave")))}) {
            QVERIFY(!control->isEnabled());
            QCOMPARE(control->toolTip(), refusal);
        }
        // Taken as a baseline because earlier tests leave their mappings stored; the end compares
        // with these counts and not with fixed numbers.
        const QList<OV_MappingDefinition> before = storedExportMappings();
        const int rows = dialog->listPage()->model()->rowCount();
        // A new mapping saved from the editor.
        {
            DialogUser user;
            // The slot is called by name: click() does nothing on a disabled button, and the
            // refusal inside the slot is what is tested here.
            QMetaObject::invokeMethod(dialog->listPage(), "on_btNewMapping_clicked");
            QVERIFY(layOut(dialog->editorPage(), {QStringLiteral("article,EAN")}));
            dialog->editorPage()->findChild<QLineEdit *>(QStringLiteral("edName"))->setText(QStringLiteral("Sneaky"));
            QMetaObject::invokeMethod(dialog->editorPage(), "on_btSave_clicked");
            QCOMPARE(user.seen.size(), 1);
            QVERIFY(user.seen.first().endsWith(QLatin1Char('|') + refusal));
        }
        // An edit of the stored one, saved.
        {
            DialogUser user;
            dialog->listPage()->mappingView()->setCurrentIndex(listRow(dialog.get(), name));
            // Edit isn't among the buttons checked as disabled, so it is clicked normally; the
            // refusal is expected only at Save.
            dialog->listPage()->findChild<QPushButton *>(QStringLiteral("btEditMapping"))->click();
            dialog->editorPage()->findChild<QLineEdit *>(QStringLiteral("edName"))->setText(QStringLiteral("Renamed"));
            QMetaObject::invokeMethod(dialog->editorPage(), "on_btSave_clicked");
            QCOMPARE(user.seen.size(), 1);
        }
        // A delete answered with Yes.
        {
            DialogUser user;
            user.answer = QMessageBox::Yes;
            dialog->listPage()->mappingView()->setCurrentIndex(listRow(dialog.get(), name));
            QMetaObject::invokeMethod(dialog->listPage(), "on_btDeleteMapping_clicked");
            // Two boxes: first the question, answered with Yes, then the refusal.
            QCOMPARE(user.seen.size(), 2);
            QVERIFY(user.seen.last().endsWith(QLatin1Char('|') + refusal));
        }
        QCOMPARE(dialog->listPage()->model()->rowCount(), rows);
        QVERIFY(listRow(dialog.get(), name).isValid());
        const QList<OV_MappingDefinition> after = storedExportMappings();
        QCOMPARE(after.size(), before.size());
        QVERIFY(byName(after, name));
        // The old name is still there and the new one is not, so the refused edit neither renamed
        // the mapping nor stored a second one.
        QVERIFY(!byName(after, QStringLiteral("Renamed")));
        QVERIFY(!byName(after, QStringLiteral("Sneaky")));
        // The rights object is shared by the whole program, so the user is signed out again.
        rights->signOut();
    }
};

IV_TEST_CLASS(TestExportMappings)
#include "tst_exportmappings.moc"
