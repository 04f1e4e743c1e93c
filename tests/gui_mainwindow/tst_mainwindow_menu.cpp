// The article list's context menu on the real main window over a generated
// pool: its entries, marking, and deleting and recovering articles with the
// questions answered as a user would.

#include "ArticleGenerator.h"
#include "MainWindowFixture.h"
#include "TestMain.h"

#include "app/MainController.h"
#include "articlelist/OV_ArticleListTreeModel.h"
#include "articlelist/OV_ArticleListTreeProxyModel.h"
#include "core/items/OV_ArticleListItem.h"
#include "core/shell/OV_PathSettings.h"
#include "db/ORV_Db_Controller.h"

#include "ui_MainWindow.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QTreeView>

#include <memory>

namespace {

// The model is reached through the controller singleton and not through a window, so a test can
// clear its cache after closing one window and before opening the next.
OV_ArticleListTreeModel &menuListModel()
{
    return MainController::instance()->articleListModel();
}

// Both halves are needed: a model that has not begun to load is not loading either, and only the
// row count tells that state from a finished load. An empty list therefore never counts as loaded,
// and a test waiting for it runs into its timeout.
bool menuListLoaded()
{
    return !menuListModel().isLoading() && menuListModel().rowCount() > 0;
}

// Answers the modal windows as they appear: a message box by the button
// with the next text, a file dialog with the given file, any other dialog
// by accepting it. Records "title|text" of every message box and the file
// dialog's title and start folder.
class MenuAnswers
{
public:
    // Create the object before the call that opens a modal window. That call blocks in the
    // window's own event loop, where the 20 ms timer still fires and gives the answers. The texts
    // are used up one per message box, in the order the boxes appear.
    explicit MenuAnswers(QStringList buttons, QString file = QString())
        : m_buttons(std::move(buttons))
        , m_file(std::move(file))
    {
        // The lambda holds a bare this. That holds up because the timer is a member: it stops and
        // drops the connection when the object is destroyed.
        QObject::connect(&m_timer, &QTimer::timeout, [this] { answer(); });
        m_timer.start(20);
    }
    QStringList boxes;
    QString fileDialog;

private:
    // File dialogs come before the check against m_last because they are served on every tick; a
    // message box or other dialog is served once.
    void answer()
    {
        QWidget *modal = QApplication::activeModalWidget();
        // A file dialog still filling its folder view may ignore the name:
        // it is given again on every tick until the dialog closes.
        if (auto *files = qobject_cast<QFileDialog *>(modal)) {
            // Only the first tick records the folder, since a later one would read whatever folder
            // the dialog shows by then.
            if (fileDialog.isEmpty())
                fileDialog = files->windowTitle() + QLatin1Char('|') + files->directory().absolutePath();
            // This is the object name of the name field in Qt's own file dialog. A dialog without
            // such a child is accepted with the name it already has.
            if (auto *name = files->findChild<QLineEdit *>(QStringLiteral("fileNameEdit")))
                name->setText(m_file);
            // QFileDialog declares accept() protected while QDialog has it public. The call
            // through the base is virtual and still runs the file dialog's version.
            static_cast<QDialog *>(files)->accept();
            return;
        }
        // A window can still be the active modal one on the next tick, for example during the 200
        // ms before a plain dialog is accepted. Without this check it would be answered, and a box
        // recorded, several times.
        if (!modal || modal == m_last)
            return;
        if (auto *box = qobject_cast<QMessageBox *>(modal)) {
            // Set before the click, so that a tick in an event loop started by the click does not
            // take the same box for a new one.
            m_last = modal;
            boxes << box->windowTitle() + QLatin1Char('|') + box->text();
            // Once the texts run out the wanted text is empty and the box ends with Ok below. With
            // {"Cancel"} the first box is cancelled and a second one gets Ok.
            const QString wanted = m_buttons.isEmpty() ? QString() : m_buttons.takeFirst();
            for (QAbstractButton *button : box->buttons()) {
                // Button texts may carry the mark of a keyboard shortcut: "&Yes" has to match
                // "Yes". text() returns a copy, so the button itself keeps its mark.
                if (button->text().remove(QLatin1Char('&')) == wanted) {
                    button->click();
                    return;
                }
            }
            box->done(QMessageBox::Ok);
        } else if (auto *dialog = qobject_cast<QDialog *>(modal)) {
            m_last = modal;
            // The dialog is the context of the single shot: if it is destroyed within the 200 ms,
            // the call is dropped.
            QTimer::singleShot(200, dialog, &QDialog::accept);
        }
    }
    QStringList m_buttons;
    QString m_file;
    QTimer m_timer;
    // A QPointer turns null when its window is destroyed, so a later window created at the same
    // address is not mistaken for one already answered.
    QPointer<QWidget> m_last;
};

} // namespace

// Each test opens a window of its own, waits for the list, runs menu entries through
// runArticleMenuEntry and checks the boxes, the list or the database. The seeded pool is shared
// and Qt Test runs the slots in the order they are declared, so a test finds the articles as the
// earlier ones left them: one has been flagged and recovered by the time exportSelectedRows runs.
class MainWindowMenuTest : public QObject
{
    Q_OBJECT

    MainWindowFixture fixture;
    // Filled once by seedPool. articleValue uses it to turn an article id into the EAN its query
    // needs.
    ArticleGenerator::Dataset data;

    // Selects row 0 over all columns, which selectedRows() requires, and drops any selection the
    // window made itself. The row becomes the current one too. The list must be loaded: without a
    // row the index is invalid and the returned id is null.
    QUuid selectFirstRow(MainWindow &w)
    {
        QTreeView *view = w.form()->tvArticles;
        const QModelIndex first = view->model()->index(0, 0);
        view->selectionModel()->select(first, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        view->setCurrentIndex(first);
        return first.data(OV_ArticleListItem::FieldId).toUuid();
    }

    // Reads the stored value past the list, so a test sees what was really written. An id outside
    // the pool, a failed query or a missing row gives an invalid QVariant, whose toInt() is 0.
    QVariant articleValue(const QUuid &id, const char *column)
    {
        for (const auto &a : data.pool) {
            if (a.id != id)
                continue;
            QSqlQuery query(ORV_Db_Controller::instance()->connection().database());
            // A column name cannot be bound as a value, so it is put into the statement text; the
            // callers pass literals. The condition on BaseArticleId leaves out rows that refer to
            // a base article.
            query.prepare(QStringLiteral("SELECT %1 FROM Article WHERE EAN = ? AND BaseArticleId IS NULL")
                              .arg(QLatin1String(column)));
            query.addBindValue(a.ean);
            if (query.exec() && query.next())
                return query.value(0);
        }
        return QVariant();
    }

private Q_SLOTS:
    void initTestCase()
    {
        // The generator's functions return an error text, empty on success. Comparing with an
        // empty string prints that text when the step fails.
        QCOMPARE(ArticleGenerator::loadModel(), QString());
        auto w = fixture.open();
        QCOMPARE(MainWindowFixture::seedPool(60, 7, &data), QString());
        QTRY_VERIFY(!menuListModel().isLoading());
        QVERIFY(w->close());
        // The tree loaded so far may predate the seeded articles. Dropping it makes the next
        // window read the list anew.
        menuListModel().clearTreeCache();
    }

    // Adding and deleting wait while the editor is disabled (a deleted
    // current article); "Enable edit product" is offered then.
    void entriesFollowTheEditor_data()
    {
        QTest::addColumn<bool>("editable");
        QTest::newRow("editor enabled") << true;
        QTest::newRow("editor disabled") << false;
    }
    void entriesFollowTheEditor()
    {
        QFETCH(bool, editable);
        auto w = fixture.open();
        QTRY_VERIFY_WITH_TIMEOUT(menuListLoaded(), 20000);
        w->form()->ArtikelTab->setEnabled(editable);
        // The caller owns the menu, and its actions are read while it lives.
        std::unique_ptr<QMenu> menu(w->buildArticleContextMenu());
        QStringList texts;
        QList<bool> enabled;
        for (QAction *a : menu->actions()) {
            // Separators are kept as "-", so a position in texts is the same position in enabled
            // and in the menu.
            texts << (a->isSeparator() ? QStringLiteral("-") : a->text());
            enabled << a->isEnabled();
        }
        // The whole menu is compared, so a new entry has to be added here, and the positions used
        // below shift with it. Separators count: "Update Data Status" is at 10 because those at 7
        // and 9 come before it.
        QCOMPARE(texts, (QStringList{QStringLiteral("Add Products To Assortment"), QStringLiteral("Delete Products"),
                                     QStringLiteral("Recover Products"), QStringLiteral("Enable edit product"),
                                     QStringLiteral("eClass Migration"), QStringLiteral("Clean up lists"), QStringLiteral("Export selected rows as csv"),
                                     QStringLiteral("-"), QStringLiteral("Shop preview"),
                                     QStringLiteral("-"), QStringLiteral("Update Data Status"),
                                     QStringLiteral("-"), QStringLiteral("Mark Selected Products"),
                                     QStringLiteral("Mark Shown Products"), QStringLiteral("Unmark All Products"),
                                     QStringLiteral("-"), QStringLiteral("Expand All"),
                                     QStringLiteral("Collpase All")}));
        QCOMPARE(enabled.at(0), editable);
        QCOMPARE(enabled.at(1), editable);
        QCOMPARE(enabled.at(2), true);
        // This entry runs against its neighbours: it is offered just when the editor is disabled.
        QCOMPARE(enabled.at(3), !editable);
        QCOMPARE(enabled.at(4), editable);
        QCOMPARE(enabled.at(5), editable);
        // The client here calculates no data status.
        QCOMPARE(enabled.at(10), false);
        // Runs for both data rows: a disabled editor gets enabled, and an enabled one has to stay
        // so.
        w->runArticleMenuEntry(MainWindow::MenuEnableEdit);
        QVERIFY(w->form()->ArtikelTab->isEnabled());
    }

    void marking()
    {
        auto w = fixture.open();
        QTRY_VERIFY_WITH_TIMEOUT(menuListLoaded(), 20000);
        OV_ArticleListTreeProxyModel &proxy = MainController::instance()->articleListProxyModel();
        // The marks are kept in the controller's proxy model and not in the window, so the test
        // starts from none whatever was marked before.
        proxy.clearChecked();
        const QUuid id = selectFirstRow(*w);
        w->runArticleMenuEntry(MainWindow::MenuMarkSelected);
        QCOMPARE(proxy.checkedArticleIds(), QList<QUuid>{id});
        w->runArticleMenuEntry(MainWindow::MenuMarkShown);
        // The first row was marked already and must not count twice: the number of marks equals
        // the number of rows shown.
        QCOMPARE(proxy.checkedCount(), w->form()->tvArticles->model()->rowCount());
        // Marking the shown rows also gives up the selection.
        QVERIFY(w->form()->tvArticles->selectionModel()->selectedRows().isEmpty());
        w->runArticleMenuEntry(MainWindow::MenuUnmarkAll);
        QCOMPARE(proxy.checkedCount(), 0);
    }

    // Without a selection the deletion only says so.
    void deleteWithoutSelection()
    {
        auto w = fixture.open();
        QTRY_VERIFY_WITH_TIMEOUT(menuListLoaded(), 20000);
        // A freshly loaded window makes its first article current, so an empty selection has to be
        // forced.
        w->form()->tvArticles->clearSelection();
        MenuAnswers answers({});
        w->runArticleMenuEntry(MainWindow::MenuDelete);
        // Comparing the whole list also proves that no question followed the notice.
        QCOMPARE(answers.boxes, QStringList{QStringLiteral("Orvelo Itemvault - Delete product(s)|"
                                                           "Please choose product(s) to delete.")});
    }

    // Cancel writes nothing; the delete flag hides the article and says so;
    // recovery brings it back.
    void deleteFlagAndRecover()
    {
        auto w = fixture.open();
        QTRY_VERIFY_WITH_TIMEOUT(menuListLoaded(), 20000);
        const int shown = w->form()->tvArticles->model()->rowCount();
        const QUuid id = selectFirstRow(*w);
        {
            // Each MenuAnswers gets a block of its own, so its timer is gone before the next one
            // starts. Two living objects would both try to answer the same box.
            MenuAnswers answers({QStringLiteral("Cancel")});
            w->runArticleMenuEntry(MainWindow::MenuDelete);
            QCOMPARE(answers.boxes.size(), 1);
        }
        QCOMPARE(articleValue(id, "Deleted").toInt(), 0);
        {
            // The first text answers the question, the second closes the report that follows; the
            // checks below look at the report.
            MenuAnswers answers({QStringLiteral("Set delete flag"), QStringLiteral("OK")});
            w->runArticleMenuEntry(MainWindow::MenuDelete);
            QCOMPARE(answers.boxes.size(), 2);
            QVERIFY2(answers.boxes.last().startsWith(QStringLiteral("Orvelo Itemvault - delete products|")),
                     qPrintable(answers.boxes.join(QLatin1Char('\n'))));
            QVERIFY2(answers.boxes.last().contains(QStringLiteral("flagged as deleted")),
                     qPrintable(answers.boxes.last()));
        }
        QCOMPARE(articleValue(id, "Deleted").toInt(), 1);
        QCOMPARE(articleValue(id, "ArticleState").toInt(), 20);
        // The list may drop the row after the call has returned, so the count is polled.
        QTRY_COMPARE(w->form()->tvArticles->model()->rowCount(), shown - 1);

        // Shown again among the recoverable ones, then recovered.
        w->form()->rbRestorableArticle->click();
        QTreeView *view = w->form()->tvArticles;
        // The view works on proxy rows, while the article is looked up in the source model. The
        // mapping gives an invalid index for a row the filter hides, so the check below also
        // proves that the radio button lets flagged articles through.
        const QModelIndex row = MainController::instance()->articleListProxyModel().mapFromSource(
            menuListModel().indexOfArticle(id));
        QVERIFY(row.isValid());
        view->selectionModel()->select(row, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        {
            MenuAnswers answers({QStringLiteral("Yes"), QStringLiteral("OK")});
            w->runArticleMenuEntry(MainWindow::MenuRecover);
            QCOMPARE(answers.boxes.first(), QStringLiteral("Orvelo Itemvault - restore products|"
                                                           "Restore 1 selected products?"));
        }
        QCOMPARE(articleValue(id, "Deleted").toInt(), 0);
        QCOMPARE(articleValue(id, "ArticleState").toInt(), 15);
        // The list reloads and shows the article as active again.
        const auto reloaded = [] { return menuListLoaded(); };
        if (!QTest::qWaitFor(reloaded, 20000))
            qWarning() << "reload state" << menuListModel().isLoading() << menuListModel().rowCount();
        QVERIFY(reloaded());
        // Looked up again because an index taken before the reload no longer holds.
        const QModelIndex back = menuListModel().indexOfArticle(id);
        QVERIFY(back.isValid());
        QCOMPARE(back.data(OV_ArticleListItem::FieldDeleted).toBool(), false);
    }

    // Only flagged articles are recovered; an active one gives the refusal.
    void recoverActiveRefused()
    {
        auto w = fixture.open();
        QTRY_VERIFY_WITH_TIMEOUT(menuListLoaded(), 20000);
        const QUuid id = selectFirstRow(*w);
        // The state is compared with its own earlier value and not with a fixed number, since the
        // first row may be the article that the recovery test left at 15.
        const int state = articleValue(id, "ArticleState").toInt();
        MenuAnswers answers({});
        w->runArticleMenuEntry(MainWindow::MenuRecover);
        QCOMPARE(answers.boxes, QStringList{QStringLiteral("Orvelo Itemvault - restore products|"
                                                           "There are no products to restore.")});
        QCOMPARE(articleValue(id, "ArticleState").toInt(), state);
    }

    // The selected rows with every list field, in selection order; a text
    // holding the separator or a quote stays one value; the assortment by
    // its name. A target that cannot be written says so and leaves nothing.
    void exportSelectedRows_data()
    {
        QTest::addColumn<bool>("writable");
        QTest::newRow("written") << true;
        QTest::newRow("folder is a file") << false;
    }
    void exportSelectedRows()
    {
        QFETCH(bool, writable);
        // The text has the separator, quotes and a character that takes four bytes in UTF-8, so
        // quoting and encoding are tested together.
        const QString text = QStringLiteral("Schraube; \"M6\" 🔩");
        {
            QSqlQuery query(ORV_Db_Controller::instance()->connection().database());
            // Without a WHERE every article gets the text, so whichever rows are picked below
            // contain it.
            query.prepare(QStringLiteral("UPDATE Article SET TEXT1 = ?"));
            query.addBindValue(text);
            QVERIFY2(query.exec(), qPrintable(query.lastError().text()));
        }
        // The update went past the list; a cached tree would still hold the old texts.
        menuListModel().clearTreeCache();
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString export_folder = dir.filePath(QStringLiteral("Exporte ä"));
        QVERIFY(QDir().mkpath(export_folder));
        // The file dialog has to start in this folder, which the check of answers.fileDialog
        // confirms. The space and the umlaut in its name are part of the test.
        OV_PathSettings::instance()->setValue(OV_PathSettings::ExportCSV, export_folder);
        QString target = export_folder + QStringLiteral("/Auswahl.csv");
        if (!writable) {
            // A plain file stands where the target path needs a folder. Opening a file below it
            // fails for every user, which missing write permission would not ensure.
            QFile blocker(export_folder + QStringLiteral("/kein Ordner"));
            QVERIFY(blocker.open(QIODevice::WriteOnly));
            target = blocker.fileName() + QStringLiteral("/Auswahl.csv");
        }

        auto w = fixture.open();
        QTRY_VERIFY_WITH_TIMEOUT(menuListLoaded(), 20000);
        QTreeView *view = w->form()->tvArticles;
        QAbstractItemModel *shown = view->model();
        QVERIFY(shown->rowCount() >= 3);
        // The window makes the first article current once loaded; the user
        // selects after that.
        QTRY_VERIFY(view->selectionModel()->currentIndex().isValid());
        // Row 2 is picked before row 0, against the order on screen, so the file shows whether the
        // export follows the selection.
        QList<QModelIndex> picked{shown->index(2, 0), shown->index(0, 0)};
        for (const QModelIndex &row : picked)
            view->selectionModel()->select(row, QItemSelectionModel::Select | QItemSelectionModel::Rows);
        QCOMPARE(view->selectionModel()->selectedRows(0).size(), 2);
        MenuAnswers answers({}, target);
        w->runArticleMenuEntry(MainWindow::MenuExportSelectedCsv);
        QCOMPARE(answers.fileDialog, QStringLiteral("Open File|") + export_folder);
        if (!writable) {
            QCOMPARE(answers.boxes.size(), 1);
            QVERIFY2(answers.boxes.first().startsWith(QStringLiteral("Error open file|Error trying to open file:\n")),
                     qPrintable(answers.boxes.first()));
            // The blocking file is still alone in the folder: the failed export left no partial
            // file.
            QCOMPARE(QDir(export_folder).entryList(QDir::Files | QDir::NoDotAndDotDot),
                     QStringList{QStringLiteral("kein Ordner")});
            return;
        }
        QCOMPARE(answers.boxes, QStringList{QStringLiteral("Done|Export finished!")});
        QFile file(target);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // Splitting at line breaks works because the test text has none inside a value.
        const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
        QVERIFY2(lines.size() == 4, qPrintable(lines.join(QChar(0x2424)))); // header, two rows, the empty rest after the last line break
        QCOMPARE(lines.last(), QString());

        const QHash<int, QString> names = menuListModel().headerTexts();
        QList<int> keys = names.keys();
        // A QHash has no order. The file's columns are expected by ascending field number, so the
        // position of a key in the sorted list is the position of its value in a row.
        std::sort(keys.begin(), keys.end());
        const QStringList header = lines.at(0).split(QLatin1Char(';'));
        QCOMPARE(header.size(), keys.size());
        // The usual CSV quoting: the value is enclosed in quotes and each quote inside it is
        // doubled.
        const QString quoted = QStringLiteral("\"Schraube; \"\"M6\"\" 🔩\"");
        // The assortment an article row belongs to as the list shows it:
        // manufacturer short code and name.
        const auto assortmentNameOf = [](const QString &ean) {
            QSqlQuery query(ORV_Db_Controller::instance()->connection().database());
            query.prepare(QStringLiteral("SELECT s.HerstellerKuerzel, s.AssortmentName FROM Assortments s JOIN Article a ON "
                                         "a.AssortmentId = s.Id WHERE a.EAN = ? AND a.BaseArticleId IS NULL"));
            query.addBindValue(ean);
            return query.exec() && query.next() ? query.value(0).toString() + QLatin1Char(' ') + query.value(1).toString()
                                                : QString();
        };
        // indexOf gives -1 for a missing field, which at() does not accept, so both fields are
        // checked first.
        QVERIFY(keys.contains(OV_ArticleListItem::FieldEan));
        QVERIFY(keys.contains(OV_ArticleListItem::FieldAssortmentId));
        for (int n = 0; n < 2; ++n) {
            const QString line = lines.at(n + 1);
            QVERIFY2(line.endsWith(QLatin1Char(';')), qPrintable(line));
            // The quoted text is one value: the row has one value per field.
            QString rest = line;
            QVERIFY2(rest.contains(quoted), qPrintable(line));
            // The quoted value holds a separator of its own; with "T" in its place, splitting at
            // ";" yields exactly one piece per field.
            rest.replace(quoted, QStringLiteral("T"));
            QStringList values = rest.split(QLatin1Char(';'));
            // A row ends with a separator, unlike the header, so "a;b;" splits into "a", "b" and
            // an empty piece that is taken off before counting.
            QCOMPARE(values.takeLast(), QString());
            QCOMPARE(values.size(), keys.size());
            // The picked indexes belong to the proxy and are not persistent: they hold only as
            // long as the list has not changed since they were picked.
            const QModelIndex source = MainController::instance()->articleListProxyModel().mapToSource(picked.at(n));
            const QString ean = source.data(OV_ArticleListItem::FieldEan).toString();
            QCOMPARE(values.at(keys.indexOf(OV_ArticleListItem::FieldEan)), ean);
            const QString assortmentName = assortmentNameOf(ean);
            QVERIFY(assortmentName.size() > 1);
            QCOMPARE(values.at(keys.indexOf(OV_ArticleListItem::FieldAssortmentId)), assortmentName);
        }
    }
};

IV_TEST_CLASS(MainWindowMenuTest)
#include "tst_mainwindow_menu.moc"
