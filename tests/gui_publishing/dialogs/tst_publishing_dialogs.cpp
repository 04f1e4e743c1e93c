// The publishing dialogs on the program's database, offscreen: a publish
// of an assortment through the dialog with its progress, confirmation and
// result windows; a failing publish shows its error and no "finished";
// the option boxes follow their rules; the history dialog lists what an
// action handed over, filters, chooses a redo and exports CSV byte for
// byte.

#include "ArticleGenerator.h"
#include "DialogDbFixture.h"
#include "TestMain.h"

#include "core/datadef/OV_DataObjectManager.h"
#include "core/shell/OV_PathSettings.h"
#include "db/ORV_Db_Controller.h"
#include "export/OV_AssortmentPublisher.h"
#include "export/OV_ExportProfileWorker.h"
#include "gui/publishing/ContinuePublishDialog.h"
#include "gui/publishing/PublishHistoryDialog.h"
#include "gui/publishing/PublishResultDialog.h"
#include "gui/publishing/PublishingDialog.h"
#include "publishing/OV_AssortmentPublisher_Async.h"
#include "publishing/OV_PublishActionsModel.h"
#include "xml/Xsd_Info.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMessageBox>
#include <QProgressBar>
#include <QProgressDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStandardItemModel>
#include <QStringListModel>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeView>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QSet>

namespace {

// Searches all descendants and needs both the type and the object name to match, else the result
// is null. Callers that chain a call onto it rely on the name existing in the dialog, so renaming
// a widget there means changing it here too.
template<typename T>
T *child(QWidget *parent, const char *name)
{
    return parent->findChild<T *>(QString::fromLatin1(name));
}

// Answers the windows a publish opens, from a timer: progress windows are
// left to close themselves, the confirmation is accepted or cancelled, the
// result dialog is read (and drawn when asked) and closed, message boxes
// are recorded as "title|text" and answered. A progress window of the
// chosen step (0 preparation, 1 publish) is cancelled when it opens
// (cancelAtValue -1) or when its bar reaches cancelAtValue: both come before
// the window's step has ended, as the step's end is queued behind them.
class WindowUser : public QObject
{
public:
    // A click that starts a publish returns only after its modal windows are closed, so the test
    // function cannot answer them itself. The timer still fires in the nested event loops of those
    // windows and does it instead; a WindowUser therefore has to exist before the click.
    WindowUser()
    {
        connect(&m_timer, &QTimer::timeout, this, &WindowUser::act);
        m_timer.start(10);
        // Installed on the application so that it sees the events of every widget: the progress
        // windows are made inside the dialog and the test never gets a pointer to them.
        qApp->installEventFilter(this);
    }
    // Tests keep one helper alive at a time by giving each its own scope. The marks "ivSeen" and
    // "ivStep" sit on the windows, not in the helper, so of two live helpers one would miss the
    // windows the other had taken.
    ~WindowUser() override { qApp->removeEventFilter(this); }
    // Steps count from 0, so -1 matches no window and nothing is cancelled.
    int cancelStep = -1;
    int cancelAtValue = -1;
    // Counts the progress windows shown so far; its value before the increment is the step number
    // of the window being opened.
    int progressWindows = 0;
    QStringList progressTitles;
    // The label of each cancelled window, read after the click. Its size also tells how many
    // cancels were made.
    QStringList cancelledLabels;
    bool continuePublish = true;
    // The button to press in message boxes. A box without that button gets Ok instead, so a helper
    // set to Yes for a question also closes the plain "finished" box that follows.
    int boxAnswer = QMessageBox::Ok;
    QString shotFile;
    QStringList boxes;
    // Class names of the windows answered, in order. Progress windows are left out, which lets a
    // test compare the whole list.
    QStringList windows;
    // Five texts for each result dialog: published articles, validation errors, published media,
    // export type, media export type. They are appended, so a second publish under the same helper
    // would start at index 5; the tests take a new helper and read from 0.
    QStringList resultFields;
    QStringList resultErrors;
    // Replaced at each confirmation, unlike the lists that grow.
    QStringList continueErrors;
    // Rows of a history list to redo (0: close the history), and the tab
    // of that list.
    int redoRows = 0;
    // Used both for isLoaded() and as the index into the view names in act(), so the enum's values
    // and that array must keep the same order.
    int redoTab = PublishHistoryDialog::TabArticles;
    // Articles of the history to redo, chosen by id (instead of redoRows).
    QSet<QUuid> redoArticles;
    // Ids of the rows selected in the history answered last, for comparison with what the redo
    // then published.
    QSet<QUuid> historyRedoIds;

protected:
    // Returns false on every path, so the event still reaches its window: this filter watches and
    // clicks but swallows nothing.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        auto *progress = qobject_cast<QProgressDialog *>(watched);
        // A window that is hidden and shown again sends Show again. The property, set at the first
        // time, keeps it from being counted as a further step.
        if (event->type() != QEvent::Show || !progress || progress->property("ivStep").isValid())
            return false;
        const int step = progressWindows++;
        progress->setProperty("ivStep", step);
        progressTitles << progress->windowTitle();
        if (step != cancelStep)
            return false;
        auto *button = progress->findChild<QPushButton *>();
        if (cancelAtValue < 0) {
            // Clicks while the Show event is still being handled, before the window can display
            // any progress.
            cancelIn(progress, button);
            return false;
        }
        auto *bar = progress->findChild<QProgressBar *>();
        // The progress window is the context object, so the connection ends with it and later
        // windows are not affected.
        connect(bar, &QProgressBar::valueChanged, progress, [this, progress, button](int value) {
            // The bar may jump over the wanted value, hence ">=": with 10 asked, a step from 7 to
            // 12 cancels at 12. The isEnabled() test stops later values from clicking a button
            // that is already disabled, which cancelIn would record as a failure.
            if (value >= cancelAtValue && button->isEnabled())
                cancelIn(progress, button);
        });
        return false;
    }

private:
    void cancelIn(QProgressDialog *progress, QPushButton *button)
    {
        // QVERIFY leaves only this helper function: the failure is recorded, no label is added,
        // and the publish runs on to its end.
        QVERIFY(button && button->isEnabled());
        button->click();
        // Read after the click, so it is the text the window shows once it has been told to stop.
        cancelledLabels << progress->labelText();
    }

    void act()
    {
        // With windows nested one inside the other this is the innermost, so they are answered
        // from the inside out.
        QWidget *modal = QApplication::activeModalWidget();
        // A window can stay visible for a few ticks after its answer. The mark keeps it from being
        // answered and recorded twice.
        if (!modal || !modal->isVisible() || modal->property("ivSeen").toBool())
            return;
        // Left unmarked and unrecorded; cancelling one of these is the event filter's task.
        if (qobject_cast<QProgressDialog *>(modal))
            return;
        // A history is answered once its articles are there.
        auto *history = qobject_cast<PublishHistoryDialog *>(modal);
        if (history && !history->isLoaded(redoTab))
            return;
        // Set only after the loading test above, so a history that is still reading is tried again
        // at the next tick.
        modal->setProperty("ivSeen", true);
        windows << QString::fromLatin1(modal->metaObject()->className());
        if (auto *box = qobject_cast<QMessageBox *>(modal)) {
            boxes << box->windowTitle() + QLatin1Char('|') + box->text();
            // The answer is stored as int because tests feed it from int data columns; here it
            // becomes the button type again.
            QAbstractButton *b = box->button(QMessageBox::StandardButton(boxAnswer));
            if (!b)
                b = box->button(QMessageBox::Ok);
            // A box with neither the wanted button nor Ok is ended with result 0, so that no test
            // hangs on a window nobody answers.
            if (b)
                b->click();
            else
                box->done(0);
        } else if (history) {
            // In the order of the history's tab numbers.
            const char *views[] = {"tvArticles", "tvMedia", "tvGroupSystem", "tvGroupMap"};
            history->findChild<QTabWidget *>(QStringLiteral("tabWidget"))->setCurrentIndex(redoTab);
            auto *view = history->findChild<QTreeView *>(QString::fromLatin1(views[redoTab]));
            historyRedoIds.clear();
            // Ids win over a row count: with redoArticles filled, redoRows is ignored and all rows
            // are searched.
            const bool byId = !redoArticles.isEmpty();
            // By count, the first redoRows rows are taken, at most as many as exist: with 2 asked
            // and 1 row there, one is selected.
            for (int row = 0; row < (byId ? view->model()->rowCount() : redoRows) && row < view->model()->rowCount(); ++row) {
                const QModelIndex first = view->model()->index(row, 0);
                if (byId && !redoArticles.contains(QUuid(first.data().toString())))
                    continue;
                // Select without Clear adds to the selection, so the rows of earlier rounds stay
                // chosen.
                view->selectionModel()->select(first, QItemSelectionModel::Select | QItemSelectionModel::Rows);
                // Group entries are chosen by their entry id.
                historyRedoIds.insert(redoTab == PublishHistoryDialog::TabArticles ? QUuid(first.data().toString())
                                                                                   : first.data(Qt::UserRole + 1).toUuid());
            }
            // Queued: the redo asks in a box of its own, which this timer
            // answers once this call has returned.
            QMetaObject::invokeMethod(history->findChild<QPushButton *>(QString::fromLatin1(redoRows > 0 || byId ? "btRedo" : "btClose")),
                                      &QAbstractButton::click, Qt::QueuedConnection);
        } else if (auto *confirm = qobject_cast<ContinuePublishDialog *>(modal)) {
            continueErrors = static_cast<QStringListModel *>(child<QListView>(confirm, "lvErrors")->model())->stringList();
            child<QPushButton>(confirm, continuePublish ? "btPiublish" : "btCancel")->click();
        } else if (auto *result = qobject_cast<PublishResultDialog *>(modal)) {
            // The order of these names fixes the indexes that tests use on resultFields: 0 is the
            // article count, 3 the export type.
            for (const char *name : {"edPublishedArticles", "edValidationErrors", "edPublishedMedia", "edExportType", "edMediaExportType"})
                resultFields << child<QLineEdit>(result, name)->text();
            resultErrors = static_cast<QStringListModel *>(child<QListView>(result, "lvErrors")->model())->stringList();
            // Drawn before btOk is clicked, while the dialog is still up with its values.
            if (!shotFile.isEmpty())
                result->grab().save(shotFile);
            child<QPushButton>(result, "btOk")->click();
        }
    }
    QTimer m_timer;
};

} // namespace

// One database and one generated assortment serve the whole class, while folders, channel,
// actions, history and reference number are set anew before each data row. A number runs through
// all tests: init() stores 6 as the assortment's reference, the dialog shows the next one, 7, and
// a publish writes a file ending in "_7.xml" and leaves 7 stored. A second publish in the same
// test then uses 8.
class TestPublishingDialogs : public QObject
{
    Q_OBJECT

    DialogDbFixture m_db;
    // The text of a failed set-up, empty when all went well. init() tests it again, so no row runs
    // on a database that was never prepared.
    QString m_problem;
    // Replaced by each init(); the former folder is deleted with its object, and with it the files
    // of the previous row.
    std::unique_ptr<QTemporaryDir> m_dir;
    // Filled by the first init() and then kept, so article ids, EANs and deleted flags are the
    // same in all tests.
    ArticleGenerator::Dataset m_data;
    QUuid m_channelId;

    QString exportFolder() const { return m_dir->path() + QStringLiteral("/export"); }
    QString cookieFolder() const { return m_dir->path() + QStringLiteral("/cookie"); }
    // Quotes a table or column name for the database in use. Values never go through here; they
    // are bound to "?" marks.
    QString q(const char *name) const { return m_db.dialect().quote(QString::fromLatin1(name)); }

    // Lists hidden files too, so a prepared file left under a hidden name would show up in a
    // comparison with an empty list. Sorting makes the result comparable as a list.
    static QStringList filesIn(const QString &folder)
    {
        QStringList files = QDir(folder).entryList(QDir::Files | QDir::Hidden);
        files.sort();
        return files;
    }

    // A complete publish with "deleted Products" (checked by choosing
    // Complete) hands over every article of the assortment, deleted ones
    // too; the fixture has some of both.
    int completeArticles() const
    {
        // Counts the deleted ones only to prove the mix; the result is the size of the whole
        // assortment.
        int deleted = 0;
        for (const ArticleGenerator::Article &a : m_data.assortment)
            deleted += a.deleted ? 1 : 0;
        // If the generated articles were all live or all deleted, the result is -1. No real count
        // equals that, so the comparing test fails instead of passing without having tested
        // deleted articles.
        return deleted > 0 && deleted < m_data.assortment.size() ? int(m_data.assortment.size()) : -1;
    }

    // A dialog on the seeded assortment.
    std::unique_ptr<PublishingDialog> openDialog()
    {
        auto dialog = std::make_unique<PublishingDialog>();
        auto *combo = child<QComboBox>(dialog.get(), "AssortmentCb");
        for (int row = 0; row < combo->count(); ++row) {
            // The model keeps the assortment's id under this role in column 0. Choosing by id does
            // not depend on the order or the names in the list; without a match the dialog keeps
            // its own choice.
            if (combo->model()->index(row, 0).data(Qt::UserRole + 101).toUuid() == m_data.assortmentId)
                combo->setCurrentIndex(row);
        }
        return dialog;
    }

    // Like m_db.exec it returns the error text, empty on success, so callers compare it with
    // QString().
    QString setPartnerShortName(const QString &name)
    {
        return m_db.exec(QStringLiteral("UPDATE %1 SET %2 = ? WHERE %3 = ?").arg(q("Clients"), q("PartnerShortname"), q("Id")),
                         {name, m_db.uuid(m_db.clientId())});
    }

private Q_SLOTS:
    void initTestCase()
    {
        // The article items' fields, as the program's start-up loads them.
        m_problem = ArticleGenerator::loadModel();
        // The database is set up only if the model loaded, which keeps the first problem from
        // being overwritten by a later one.
        if (m_problem.isEmpty())
            m_problem = m_db.setUp(QStringLiteral("gui_publishing"));
        IV_REQUIRE_NO_PROBLEM(m_problem);
    }

    void init()
    {
        IV_REQUIRE_NO_PROBLEM(m_problem);
        // A fresh folder for each row, so the file lists compared below hold this row's files
        // alone.
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(QDir().mkpath(exportFolder()));
        QVERIFY(QDir().mkpath(cookieFolder()));
        // The path settings are shared by the whole program and tests change them: one points the
        // cookie path at a plain file. They are therefore set again here for each row.
        OV_PathSettings::instance()->setValue(OV_PathSettings::IvuExport, exportFolder());
        OV_PathSettings::instance()->setValue(OV_PathSettings::IvuCookie, cookieFolder());
        // Clears what a publish writes and the channels. Articles and assortment stay, since
        // generating them again would change the ids held in m_data.
        QCOMPARE(m_db.clear({QStringLiteral("PublishingChannels"), QStringLiteral("PublishingActions"),
                             QStringLiteral("PublishHistoryArticles"), QStringLiteral("PublishHistoryMedia"),
                             QStringLiteral("PublishHistoryGroupSystemEntries"), QStringLiteral("PublishHistoryGroupMapEntries"),
                             QStringLiteral("ArticlePublishState")}),
                 QString());
        // True for the first row only. The data is random by its new ids, so it has to be written
        // to the database and kept in m_data together.
        if (m_data.assortment.isEmpty()) {
            ArticleGenerator::Profile profile;
            profile.poolArticles = 12;
            profile.clientId = m_db.clientId();
            profile.poolAssortmentId = QUuid::createUuid();
            profile.assortmentId = QUuid::createUuid();
            m_data = ArticleGenerator::generate(profile);
            QCOMPARE(ArticleGenerator::write(ORV_Db_Controller::instance()->connection(), m_data), QString());
        }
        const QUuid supplierId = QUuid::createUuid();
        QCOMPARE(m_db.exec(QStringLiteral("INSERT INTO %1 (%2, %3, %4) VALUES (?, ?, ?)").arg(q("Supplier"), q("Id"), q("Lastname"), q("City")),
                           {m_db.uuid(supplierId), QStringLiteral("Groß 工具"), QStringLiteral("Köln")}),
                 QString());
        // Puts the reference number back to 6, whatever the previous test published. The short
        // name set beside it becomes the first part of the export file's name, as in
        // "Ü-Kürzel_7.xml".
        QCOMPARE(m_db.exec(QStringLiteral("UPDATE %1 SET %2 = ?, %3 = ?, %4 = ? WHERE %5 = ?")
                               .arg(q("Assortments"), q("HerstellerKuerzel"), q("DATENAUSTAUSCHREFERENZ"), q("InternalSupplierId"), q("Id")),
                           {QStringLiteral("Ü-Kürzel"), 6, m_db.uuid(supplierId), m_db.uuid(m_data.assortmentId)}),
                 QString());
        // Some tests set a partner short name; this takes it away again for the others.
        QCOMPARE(setPartnerShortName(QString()), QString());
        // One fixed time for all articles of the assortment. It is the value the opening test
        // expects in the dialog, and it undoes the later time that the redo test gives to one
        // article.
        QCOMPARE(m_db.exec(QStringLiteral("UPDATE %1 SET %2 = ? WHERE %3 = ?").arg(q("Article"), q("LastChanged"), q("AssortmentId")),
                           {QDateTime(QDate(2026, 12, 1), QTime(10, 11, 12)), m_db.uuid(m_data.assortmentId)}),
                 QString());
        // The channel table was just emptied, so this is the one channel and a dialog opens on it
        // without any choice.
        m_channelId = QUuid::createUuid();
        QCOMPARE(m_db.exec(QStringLiteral("INSERT INTO %1 (%2, %3, %4) VALUES (?, ?, ?)").arg(q("PublishingChannels"), q("Id"), q("Name"), q("Active")),
                           {m_db.uuid(m_channelId), QStringLiteral("Webshop Ä 🛒"), true}),
                 QString());
    }

    void cleanupTestCase() { m_db.tearDown(); }

    void openingShowsAssortmentAndChannel()
    {
        auto dialog = openDialog();
        QCOMPARE(dialog->windowTitle(), QStringLiteral("Orvelo® Itemvault - Publish Assortment"));
        QCOMPARE(dialog->assortmentId(), m_data.assortmentId);
        QCOMPARE(dialog->channelId(), m_channelId);
        QCOMPARE(child<QComboBox>(dialog.get(), "ChannelCb")->currentText(), QStringLiteral("Webshop Ä 🛒"));
        // The box shows the number the next publish will take: the stored 6 plus 1.
        QCOMPARE(child<QSpinBox>(dialog.get(), "sbDataExchangeRefNo")->value(), 7);
        QCOMPARE(child<QLineEdit>(dialog.get(), "publishingPath_tb")->text(), exportFolder());
        QCOMPARE(child<QLineEdit>(dialog.get(), "tbLastChange")->text(), QStringLiteral("01.12.2026 10:11:12"));
        // No action exists yet for this channel, so there is no last publish to show.
        QCOMPARE(child<QLineEdit>(dialog.get(), "tbLastPublish")->text(), QString());
        QCOMPARE(dialog->actionsModel()->rowCount(), 0);
    }

    // The boxes after a sequence of clicks: checked / enabled, and so the
    // options a publish takes from them.
    // A read that fails is told once the dialog is up, not shown as an
    // empty field or list; the dialog stays open.
    void unreadableDataIsShown_data()
    {
        // The table column is the table made unreadable. ownAssortments tells whether the dialog
        // reads the assortment list itself or gets a ready model.
        QTest::addColumn<QString>("table");
        QTest::addColumn<bool>("ownAssortments");
        QTest::addColumn<QString>("text");
        QTest::newRow("assortment list") << QStringLiteral("Assortments") << true
                                         << QStringLiteral("The assortments could not be read: ");
        // The list and the reference number both come from Assortments. Passing a ready list skips
        // the first read, so the failure of the second can be seen on its own.
        QTest::newRow("reference number") << QStringLiteral("Assortments") << false
                                          << QStringLiteral("The data exchange reference number could not be read: ");
        QTest::newRow("channels") << QStringLiteral("PublishingChannels") << false
                                  << QStringLiteral("The publishing channels could not be read: ");
        QTest::newRow("actions") << QStringLiteral("PublishingActions") << false
                                 << QStringLiteral("The publishing actions could not be read: ");
        QTest::newRow("last article change") << QStringLiteral("Article") << false
                                             << QStringLiteral("The last article change could not be read: ");
    }
    void unreadableDataIsShown()
    {
        QFETCH(QString, table);
        QFETCH(bool, ownAssortments);
        QFETCH(QString, text);
        // Built like the dialog's own list, with the id under the same role that openDialog()
        // searches, so the dialog can work with it as with a list it read.
        QStandardItemModel assortments;
        auto *idCell = new QStandardItem(QStringLiteral("A"));
        idCell->setData(m_data.assortmentId, Qt::UserRole + 101);
        assortments.appendRow({idCell, new QStandardItem(QStringLiteral("Sortiment Ä"))});
        // Renaming the table makes each read of it fail while its rows stay intact, so nothing has
        // to be generated again afterwards.
        const QString away = table + QStringLiteral("_away");
        QCOMPARE(m_db.exec(QStringLiteral("ALTER TABLE %1 RENAME TO %2").arg(m_db.dialect().quote(table), m_db.dialect().quote(away))),
                 QString());
        // QCOMPARE and QVERIFY leave the function at a failure. The guard puts the table back on
        // such a path; otherwise the following tests would fail too.
        auto restore = qScopeGuard([&] {
            m_db.exec(QStringLiteral("ALTER TABLE %1 RENAME TO %2").arg(m_db.dialect().quote(away), m_db.dialect().quote(table)));
        });
        // The dialog reads its data while it is being built, so the table must be away exactly
        // during this statement.
        std::unique_ptr<PublishingDialog> dialog = ownAssortments ? openDialog()
                                                                  : std::make_unique<PublishingDialog>(nullptr, &assortments);
        // The guard is switched off because the rename is now done by hand: its error text can be
        // checked here, which a guard cannot do.
        restore.dismiss();
        QCOMPARE(m_db.exec(QStringLiteral("ALTER TABLE %1 RENAME TO %2").arg(m_db.dialect().quote(away), m_db.dialect().quote(table))),
                 QString());
        WindowUser user;
        dialog->show();
        QTRY_VERIFY_WITH_TIMEOUT(!user.boxes.isEmpty(), 5000);
        // The boxes of the opening open one inside the other: all are
        // answered once none is left.
        QTRY_VERIFY_WITH_TIMEOUT(!QApplication::activeModalWidget(), 5000);
        // One failed read gives one message. That holds for the assortment list too, although the
        // reference number comes from the same missing table.
        QCOMPARE(user.boxes.size(), 1);
        const QString prefix = QStringLiteral("Error|") + text;
        // The text must go on after the prefix, so the database's own reason has to be part of the
        // message.
        QVERIFY2(user.boxes.first().startsWith(prefix) && user.boxes.first().size() > prefix.size(),
                 qPrintable(user.boxes.first()));
        QVERIFY(dialog->isVisible());
    }

    // Each row clicks the named buttons in order and then looks at one box. Checked and enabled
    // are separate columns because a box can keep its check while it is locked.
    void optionBoxesFollowTheirRules_data()
    {
        QTest::addColumn<QStringList>("clicks");
        QTest::addColumn<QString>("box");
        QTest::addColumn<bool>("checked");
        QTest::addColumn<bool>("enabled");
        const QStringList none;
        QTest::newRow("opening: deleted products off") << none << QStringLiteral("deletedProducts_cb") << false << false;
        QTest::newRow("opening: media of deleted off") << none << QStringLiteral("deletedProductsMedia_cb") << false << false;
        QTest::newRow("opening: packages on") << none << QStringLiteral("packExport_cb") << true << true;
        QTest::newRow("opening: trim texts shown on") << none << QStringLiteral("trimmTxts_cb") << true << true;
        QTest::newRow("opening: media check off") << none << QStringLiteral("checkmedia_cb") << false << false;
        QTest::newRow("complete: deleted products on") << QStringList{QStringLiteral("products_complete_rb")}
                                                       << QStringLiteral("deletedProducts_cb") << true << true;
        // Going back to Delta takes away the check that Complete had set, and locks the box.
        QTest::newRow("complete then delta") << QStringList{QStringLiteral("products_complete_rb"), QStringLiteral("products_delta_rb")}
                                             << QStringLiteral("deletedProducts_cb") << false << false;
        QTest::newRow("products off clears options") << QStringList{QStringLiteral("publish_Products_cb")}
                                                     << QStringLiteral("packExport_cb") << false << false;
        // The mode keeps its choice while products are off, unlike the package option in the row
        // above, which loses its check.
        QTest::newRow("products off disables mode") << QStringList{QStringLiteral("publish_Products_cb")}
                                                    << QStringLiteral("products_delta_rb") << true << false;
        QTest::newRow("media on: media of deleted enabled, off") << QStringList{QStringLiteral("publish_Media_cb")}
                                                                 << QStringLiteral("deletedProductsMedia_cb") << false << true;
        // Two conditions stack here: turning media on is not enough, the download box also waits
        // for checkmedia_cb, as the next row shows.
        QTest::newRow("media on: download boxes wait for the check") << QStringList{QStringLiteral("publish_Media_cb")}
                                                                     << QStringLiteral("downloadUrl_cb") << false << false;
        QTest::newRow("media check enables downloads") << QStringList{QStringLiteral("publish_Media_cb"), QStringLiteral("checkmedia_cb")}
                                                       << QStringLiteral("downloadUrl_cb") << false << true;
        QTest::newRow("packages off: prices off") << QStringList{QStringLiteral("packExport_cb")}
                                                  << QStringLiteral("calculatePacksPrices_cb") << false << false;
        QTest::newRow("packages off: inherit possible") << QStringList{QStringLiteral("packExport_cb")}
                                                        << QStringLiteral("inheriPacks_cb") << false << true;
        // Exporting packages and inheriting them exclude each other: packExport_cb has to be off
        // before inheriPacks_cb can be clicked, and is then locked.
        QTest::newRow("inherit packages: no export of packages") << QStringList{QStringLiteral("packExport_cb"), QStringLiteral("inheriPacks_cb")}
                                                                 << QStringLiteral("packExport_cb") << false << false;
    }
    void optionBoxesFollowTheirRules()
    {
        QFETCH(QStringList, clicks);
        QFETCH(QString, box);
        QFETCH(bool, checked);
        QFETCH(bool, enabled);
        auto dialog = openDialog();
        dialog->show();
        for (const QString &name : clicks) {
            // Looked up by the common base class, as the names in a row belong to check boxes and
            // radio buttons alike.
            auto *button = dialog->findChild<QAbstractButton *>(name);
            // A click on a disabled button does nothing, so without this test a row could pass on
            // a state its clicks never reached.
            QVERIFY2(button && button->isEnabled(), qPrintable(name));
            button->click();
        }
        auto *target = dialog->findChild<QAbstractButton *>(box);
        QVERIFY(target);
        QCOMPARE(target->isChecked(), checked);
        QCOMPARE(target->isEnabled(), enabled);
    }

    void nothingChosenStartsNothing()
    {
        auto dialog = openDialog();
        dialog->show();
        // Products are on and media off when the dialog opens, so this one click leaves nothing
        // chosen.
        child<QCheckBox>(dialog.get(), "publish_Products_cb")->click();
        WindowUser user;
        // Returns only when the message box has been answered by the helper, so the results can be
        // checked right after it.
        child<QPushButton>(dialog.get(), "publishBtn")->click();
        QCOMPARE(user.boxes, QStringList{QStringLiteral("Orvelo Itemvault - Publish Assortment|Error! you have to choose between article uplaod and media upload or both together.")});
        QCOMPARE(filesIn(exportFolder()), QStringList());
        QCOMPARE(m_db.count(QStringLiteral("PublishingActions")), 0);
    }

    // A complete publish of the products, with media asked for too: the
    // media warning is confirmed, the result dialog shows this run's
    // numbers and the warning, then "finished"; the dialog shows the new
    // action. A failing publish (cookie folder unusable) shows the error
    // and nothing else, and leaves nothing behind.
    void publishThroughTheDialog_data()
    {
        QTest::addColumn<bool>("cookieBlocked");
        QTest::newRow("publish") << false;
        QTest::newRow("cookie folder unusable") << true;
    }
    void publishThroughTheDialog()
    {
        QFETCH(bool, cookieBlocked);
        QCOMPARE(setPartnerShortName(QStringLiteral("TN-ß")), QString());
        if (cookieBlocked) {
            // A plain file where a folder is expected: nothing can be created beneath it, so
            // writing the cookie fails whatever rights the user running the test has.
            const QString blocker = m_dir->path() + QStringLiteral("/blocker");
            QFile block(blocker);
            QVERIFY(block.open(QIODevice::WriteOnly));
            block.close();
            OV_PathSettings::instance()->setValue(OV_PathSettings::IvuCookie, blocker);
        }
        // An empty media folder: every medium is reported as not copied.
        OV_PathSettings::instance()->setValue(OV_PathSettings::MediaPath, QString(m_dir->path() + QStringLiteral("/medien")));
        QVERIFY(QDir().mkpath(m_dir->path() + QStringLiteral("/medien")));
        auto dialog = openDialog();
        dialog->show();
        // Complete applies to the products alone. Media keep their own mode, which is why the
        // result below shows "Complete" and then "Delta".
        child<QRadioButton>(dialog.get(), "products_complete_rb")->click();
        child<QCheckBox>(dialog.get(), "publish_Media_cb")->click();
        WindowUser user;
        // Pictures of the dialogs are written only if this environment variable names a folder;
        // the checks do not depend on it.
        const QString shots = qEnvironmentVariable("IV_SHOT_DIR");
        if (!shots.isEmpty() && !cookieBlocked)
            user.shotFile = shots + QStringLiteral("/publish-result-dialog.png");
        child<QPushButton>(dialog.get(), "publishBtn")->click();

        // The media copy's failures were collected as one error and
        // confirmed before publishing.
        QVERIFY2(user.continueErrors.size() == 1, qPrintable(user.continueErrors.join(QLatin1Char('\n'))));
        // The reported source path starts with the media folder set above, so the copy did look
        // there.
        QVERIFY2(user.continueErrors.first().startsWith(QStringLiteral("can not copy file from: ") + m_dir->path() + QStringLiteral("/medien/")),
                 qPrintable(user.continueErrors.first()));
        if (cookieBlocked) {
            QCOMPARE(user.boxes, QStringList{QStringLiteral("Orvelo Itemvault - Publish Assortment|Error! the chosen Assortment couldn't be published. Can not write upload information (Cookie)")});
            QVERIFY(!user.windows.contains(QStringLiteral("PublishResultDialog")));
            QCOMPARE(filesIn(exportFolder()), QStringList());
            // The cookie is written late in a publish, so this shows that the file and the
            // database rows made before it are withdrawn, not merely never begun.
            QCOMPARE(m_db.count(QStringLiteral("PublishingActions")), 0);
            QCOMPARE(dialog->actionsModel()->rowCount(), 0);
            // The number was not used up: the box still offers 7.
            QCOMPARE(child<QSpinBox>(dialog.get(), "sbDataExchangeRefNo")->value(), 7);
            return;
        }
        QCOMPARE(user.boxes, QStringList{QStringLiteral("Publish finished|The publish has finished.")});
        // All articles of the assortment, no validation errors, and no media, since not one could
        // be copied from the empty folder.
        QCOMPARE(user.resultFields, (QStringList{QString::number(completeArticles()), QStringLiteral("0"), QStringLiteral("0"),
                                                 QStringLiteral("Complete"), QStringLiteral("Delta")}));
        // The warning confirmed before the publish is the one the result lists afterwards; none is
        // lost or added.
        QCOMPARE(user.resultErrors, user.continueErrors);
        QCOMPARE(filesIn(exportFolder()), QStringList{QStringLiteral("Ü-Kürzel_7.xml")});
        QCOMPARE(filesIn(cookieFolder()).size(), 1);
        QCOMPARE(dialog->actionsModel()->rowCount(), 1);
        QCOMPARE(dialog->actionsModel()->index(0, OV_PublishActionsModel::ColPublishCounter).data().toInt(), 7);
        // The action carries 7, so the box moves on to 8 without the dialog being opened again.
        QCOMPARE(child<QSpinBox>(dialog.get(), "sbDataExchangeRefNo")->value(), 8);
        QVERIFY(!child<QLineEdit>(dialog.get(), "tbLastPublish")->text().isEmpty());
        if (!shots.isEmpty()) {
            dialog->resize(891, 818);
            QApplication::processEvents();
            QVERIFY(dialog->grab().save(shots + QStringLiteral("/publishing-dialog.png")));
        }
    }

    // "Check changed media" runs a media check before the two publish
    // steps, with its own progress window and report files.
    void mediaCheckBeforePublish_data()
    {
        QTest::addColumn<bool>("check");
        QTest::newRow("check on") << true;
        QTest::newRow("check off") << false;
    }
    void mediaCheckBeforePublish()
    {
        QFETCH(bool, check);
        QCOMPARE(setPartnerShortName(QStringLiteral("TN")), QString());
        QTemporaryDir reports;
        // Set before the dialog runs its check, as the report is written during the click below.
        // The folder goes away with its object at the end of the test.
        OV_PathSettings::instance()->setValue(OV_PathSettings::MediaValidationPath, reports.path());
        auto dialog = openDialog();
        dialog->show();
        child<QCheckBox>(dialog.get(), "publish_Media_cb")->click();
        if (check)
            child<QCheckBox>(dialog.get(), "checkmedia_cb")->click();
        WindowUser user;
        child<QPushButton>(dialog.get(), "publishBtn")->click();
        // Preparation and publish have a window each; the check adds a third in front of them.
        QCOMPARE(user.progressWindows, check ? 3 : 2);
        // Compares two truth values, so it also fails if the check's window appears although the
        // box is off.
        QCOMPARE(user.progressTitles.first() == QLatin1String("Check media"), check);
        QCOMPARE(QDir(reports.path()).entryList({QStringLiteral("*_checkMediaResult.txt")}).size(), check ? 1 : 0);
        QCOMPARE(m_db.count(QStringLiteral("PublishingActions")), 1);
    }

    // Cancelling the confirmation publishes nothing and says so with no
    // "finished" box.
    void cancelledConfirmationPublishesNothing()
    {
        QCOMPARE(setPartnerShortName(QStringLiteral("TN")), QString());
        auto dialog = openDialog();
        dialog->show();
        child<QCheckBox>(dialog.get(), "publish_Media_cb")->click();
        WindowUser user;
        // The helper presses btCancel in the confirmation instead of the publish button.
        user.continuePublish = false;
        child<QPushButton>(dialog.get(), "publishBtn")->click();
        // The full list of answered windows: neither a result dialog nor a message box came after
        // the cancel.
        QCOMPARE(user.windows, QStringList{QStringLiteral("ContinuePublishDialog")});
        QCOMPARE(m_db.count(QStringLiteral("PublishingActions")), 0);
        // Nor the prepared file under its temporary name.
        QCOMPARE(filesIn(exportFolder()), QStringList());
        QCOMPARE(filesIn(cookieFolder()), QStringList());
    }

    // The number in the database, which is that of the last publish: 6 from init(), 7 after one
    // publish. The spin box shows one more. It stands among the test slots, but QtTest takes only
    // slots returning void as tests, so it is not run as one.
    int storedReference()
    {
        return m_db.scalar(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?").arg(q("DATENAUSTAUSCHREFERENZ"), q("Assortments"), q("Id")),
                           {m_db.uuid(m_data.assortmentId)})
            .toInt();
    }

    // Cancel in a progress window. In the preparation nothing is stored:
    // no file under any name, no cookie, no action or history rows, the
    // reference number unchanged, and the dialog says "cancelled"; the
    // next publish works. Once the publish step has begun storing, the
    // cancel comes too late: the publication stands whole and the dialog
    // says so.
    void cancelInTheProgressWindow_data()
    {
        // step and atValue go straight into the helper's cancelStep and cancelAtValue. -1 cancels
        // as the window opens, 0 at the first change of its bar, 10 once the bar has got that far.
        QTest::addColumn<int>("step");
        QTest::addColumn<int>("atValue");
        QTest::addColumn<bool>("published");
        QTest::newRow("preparation, at its start") << 0 << -1 << false;
        QTest::newRow("preparation, at its first progress") << 0 << 0 << false;
        QTest::newRow("publish step, while storing") << 1 << 10 << true;
    }
    void cancelInTheProgressWindow()
    {
        QFETCH(int, step);
        QFETCH(int, atValue);
        QFETCH(bool, published);
        auto dialog = openDialog();
        dialog->show();
        child<QRadioButton>(dialog.get(), "products_complete_rb")->click();
        {
            // In a scope of its own, so that this helper is gone before the second publish gets
            // another one that cancels nothing.
            WindowUser user;
            user.cancelStep = step;
            user.cancelAtValue = atValue;
            child<QPushButton>(dialog.get(), "publishBtn")->click();
            // Proves that a cancel was really clicked. Without it a row could pass on a publish
            // that just ran through.
            QCOMPARE(user.cancelledLabels.size(), 1);
            // The window stayed up after the click, saying it stops.
            QVERIFY(!user.windows.contains(QStringLiteral("PublishResultDialog")) || published);
            // A cancelled preparation never reaches the second window. A cancel in the publish
            // step still ends with the result dialog and then a box of its own wording.
            if (!published) {
                QCOMPARE(user.progressWindows, 1);
                QCOMPARE(user.boxes, QStringList{QStringLiteral("Orvelo Itemvault - Publish Assortment|The publish was cancelled. Nothing was published.")});
                QCOMPARE(user.windows, QStringList{QStringLiteral("QMessageBox")});
            } else {
                QCOMPARE(user.progressWindows, 2);
                QCOMPARE(user.windows, (QStringList{QStringLiteral("PublishResultDialog"), QStringLiteral("QMessageBox")}));
                QCOMPARE(user.boxes, QStringList{QStringLiteral("Publish finished|The cancel came too late: the publish had begun storing and has finished.")});
            }
        }
        // One publication or none; the counts below are all derived from it.
        const int actions = published ? 1 : 0;
        QCOMPARE(filesIn(exportFolder()), published ? QStringList{QStringLiteral("Ü-Kürzel_7.xml")} : QStringList());
        QCOMPARE(filesIn(cookieFolder()).size(), actions);
        QCOMPARE(m_db.count(QStringLiteral("PublishingActions")), actions);
        // One history row for each article handed over, so a publication that stands must have all
        // of them, not just those stored up to the click.
        QCOMPARE(m_db.count(QStringLiteral("PublishHistoryArticles")), published ? completeArticles() : 0);
        QCOMPARE(m_db.count(QStringLiteral("ArticlePublishState")) > 0, published);
        // A late cancel uses up 7 like a normal publish; an early one leaves the 6 from init().
        QCOMPARE(storedReference(), published ? 7 : 6);
        QCOMPARE(dialog->actionsModel()->rowCount(), actions);
        QCOMPARE(child<QSpinBox>(dialog.get(), "sbDataExchangeRefNo")->value(), published ? 8 : 7);

        // The next publish runs as usual.
        WindowUser user;
        // The same dialog is used again, which shows that the cancel left no state in it that
        // would stop the next run.
        child<QPushButton>(dialog.get(), "publishBtn")->click();
        QCOMPARE(user.boxes, QStringList{QStringLiteral("Publish finished|The publish has finished.")});
        QCOMPARE(filesIn(exportFolder()).size(), actions + 1);
        // A cancelled preparation did not use its number, so the next file is again 7; after the
        // late cancel it is 8.
        QVERIFY(filesIn(exportFolder()).contains(published ? QStringLiteral("Ü-Kürzel_8.xml") : QStringLiteral("Ü-Kürzel_7.xml")));
        QCOMPARE(m_db.count(QStringLiteral("PublishingActions")), actions + 1);
        QCOMPARE(storedReference(), published ? 8 : 7);
    }

    // A publish step cancelled before it began storing rolls everything
    // back: the prepared file is removed, nothing is stored, and the step
    // reports the cancel as its error.
    void cancelledPublishStepStoresNothing()
    {
        // A reference to the publisher's own settings, so the assignments below change what the
        // jobs read. They are reset first because a publish in an earlier test leaves its choices
        // there.
        OV_PublishSettings &settings = OV_AssortmentPublisher::instance()->settings();
        settings = OV_PublishSettings();
        settings.channelId = m_channelId;
        settings.assortmentId = m_data.assortmentId;
        settings.articleExport = true;
        settings.deltaExport = false;
        settings.exportPackages = true;
        // Makes a job as the program would run it, but for calling run() directly on this thread.
        // setAutoDelete(false) leaves the unique_ptr as the one owner, so the job can still be
        // looked at after its run.
        const auto stepOf = [](int mode) {
            auto job = std::make_unique<OV_AssortmentPublisher_Async>(mode);
            job->setAutoDelete(false);
            job->setConnection(ORV_Db_Controller::instance()->connection());
            job->setXsdInfo(Xsd_Info::current());
            job->setClientId(ORV_Db_Controller::instance()->clientId());
            return job;
        };
        auto prepare = stepOf(OV_AssortmentPublisher_Async::Prepare);
        // The spy has to be connected before run(), which sends the signal before it returns.
        QSignalSpy prepared(prepare.get(), &OV_AssortmentPublisher_Async::prepFinished);
        prepare->run();
        QCOMPARE(prepared.size(), 1);
        QVERIFY2(prepared.first().at(0).toBool(), qPrintable(prepared.first().at(1).toString()));
        // The prepared file's path is how the two steps are linked: the first leaves it in the
        // shared settings, and the second works on that file.
        QVERIFY(!settings.pendingFile.isEmpty());
        QVERIFY(QFile::exists(settings.pendingFile));

        auto publish = stepOf(OV_AssortmentPublisher_Async::Publish);
        QSignalSpy finished(publish.get(), &OV_AssortmentPublisher_Async::publishFinished);
        QSignalSpy done(publish.get(), &OV_AssortmentPublisher_Async::done);
        // Cancelled before run(), so the cancel is certain to come before anything is stored.
        // Doing it through the progress window would leave that to timing.
        publish->cancel();
        publish->run();
        QCOMPARE(finished.size(), 1);
        // The signal's first argument is the success, the second the error text.
        QCOMPARE(finished.first().at(0).toBool(), false);
        QCOMPARE(finished.first().at(1).toString(), OV_ExportProfileWorker::cancelledText());
        // The job reports its end after a cancel too, so whoever waits for it is not left waiting.
        QCOMPARE(done.size(), 1);
        // The prepared file existed a moment ago, so the empty folder shows that the cancelled
        // step removed it.
        QCOMPARE(filesIn(exportFolder()), QStringList());
        QCOMPARE(filesIn(cookieFolder()), QStringList());
        QCOMPARE(m_db.count(QStringLiteral("PublishingActions")), 0);
        QCOMPARE(m_db.count(QStringLiteral("PublishHistoryArticles")), 0);
        QCOMPARE(m_db.count(QStringLiteral("ArticlePublishState")), 0);
        QCOMPARE(storedReference(), 6);
    }

    // The history of a publish: counts per tab, a filter, a redo of two
    // chosen articles, and an action without history.
    void historyListsFiltersAndRedoes()
    {
        auto dialog = openDialog();
        child<QRadioButton>(dialog.get(), "products_complete_rb")->click();
        {
            WindowUser user;
            child<QPushButton>(dialog.get(), "publishBtn")->click();
            QVERIFY2(user.boxes == QStringList{QStringLiteral("Publish finished|The publish has finished.")}, qPrintable(user.boxes.join(QLatin1Char('\n'))));
        }
        QCOMPARE(dialog->actionsModel()->rowCount(), 1);
        // A copy of the row's item: the history is built from the action's values and does not
        // need the dialog's list.
        const OrveloItem action = dialog->actionsModel()->items().first();
        PublishHistoryDialog history(action);
        // The four lists are read in the background. The macro runs the event loop until all have
        // arrived, for at most 30 seconds.
        QTRY_VERIFY_WITH_TIMEOUT(history.isLoaded(0) && history.isLoaded(1) && history.isLoaded(2) && history.isLoaded(3), 30000);
        auto *tabs = child<QTabWidget>(&history, "tabWidget");
        const int published = completeArticles();
        QCOMPARE(tabs->tabText(0), QStringLiteral("Articles (%1)").arg(published));
        QCOMPARE(tabs->tabText(1), QStringLiteral("Media (0)"));
        // isHidden() and not isVisible(): this history is never shown, so all its children would
        // count as not visible.
        QVERIFY(child<QLabel>(&history, "lbEmpty")->isHidden());
        QVERIFY(child<QLabel>(&history, "lbAction")->text().contains(QStringLiteral("Data exchange Ref. N° 7  |  State: Pending")));
        // The first 17 characters are "PublishHistory_7_"; what follows is the action's time,
        // which differs from run to run.
        QCOMPARE(history.exportBaseName().left(17), QStringLiteral("PublishHistory_7_"));

        auto *view = child<QTreeView>(&history, "tvArticles");
        auto *redo = child<QPushButton>(&history, "btRedo");
        // With no row selected the redo covers all rows shown, and the button says so.
        QCOMPARE(redo->text(), QStringLiteral("Redo publish (all shown articles)..."));
        QVERIFY(redo->isEnabled());
        // A filter on one EAN leaves its row; the tab keeps the full count.
        const QString ean = view->model()->index(0, 1).data().toString();
        child<QLineEdit>(&history, "edFilter")->setText(ean);
        // The view's model is the filtered one, so its row count follows the filter while the
        // tab's text does not.
        QCOMPARE(view->model()->rowCount(), 1);
        QCOMPARE(tabs->tabText(0), QStringLiteral("Articles (%1)").arg(published));
        child<QLineEdit>(&history, "edFilter")->setText(QStringLiteral("kein Treffer ✗"));
        QCOMPARE(view->model()->rowCount(), 0);
        // Redo and export work on the rows shown, so with none left both are locked.
        QVERIFY(!redo->isEnabled());
        QVERIFY(!child<QPushButton>(&history, "btExportCsv")->isEnabled());
        child<QLineEdit>(&history, "edFilter")->clear();

        // Two rows are added to the selection one after the other. Their index numbers count in
        // the view's order after the filter was cleared.
        view->selectionModel()->select(view->model()->index(0, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
        view->selectionModel()->select(view->model()->index(1, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
        QCOMPARE(redo->text(), QStringLiteral("Redo publish (2 selected articles)..."));
        // Taken from the view before the click, independent of what the dialog later reports as
        // chosen.
        const QSet<QUuid> chosen{QUuid(view->model()->index(0, 0).data().toString()), QUuid(view->model()->index(1, 0).data().toString())};
        WindowUser user;
        user.boxAnswer = QMessageBox::Yes;
        redo->click();
        QCOMPARE(user.boxes.size(), 1);
        QVERIFY(user.boxes.first().startsWith(QStringLiteral("Redo publish|Publish 2 article(s) again?")));
        // The dialog was never run with exec(); a confirmed redo still ends it as accepted, and
        // the caller then fetches the choice through the redo getters.
        QCOMPARE(history.result(), int(QDialog::Accepted));
        QCOMPARE(history.redoMode(), int(PublishHistoryDialog::RedoArticles));
        QCOMPARE(history.redoArticleIds(), chosen);
        QVERIFY(history.redoMediaSources().isEmpty());
    }

    // The reference number typed over: asked, stored, and the next
    // publish carries it; a "No" stores nothing.
    void overwrittenReferenceNumber_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<int>("stored");
        QTest::addColumn<QString>("file");
        // The typed number is stored as if it were the last one used, so typing 19 makes the next
        // file number 20.
        QTest::newRow("yes") << int(QMessageBox::Yes) << 19 << QStringLiteral("Ü-Kürzel_20.xml");
        QTest::newRow("no") << int(QMessageBox::No) << 6 << QStringLiteral("Ü-Kürzel_7.xml");
    }
    void overwrittenReferenceNumber()
    {
        QFETCH(int, answer);
        QFETCH(int, stored);
        QFETCH(QString, file);
        auto dialog = openDialog();
        dialog->show();
        auto *spin = child<QSpinBox>(dialog.get(), "sbDataExchangeRefNo");
        {
            WindowUser user;
            user.boxAnswer = answer;
            // Setting a value by code does not send editingFinished, which comes from the user
            // leaving the box, so it is sent by hand on the next line.
            spin->setValue(19);
            emit spin->editingFinished();
            QCOMPARE(user.boxes, QStringList{QStringLiteral("Orvelo Itemvault - Publish|You are overwriting the Data Ref. Nr.. Continue?")});
        }
        QCOMPARE(m_db.scalar(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?").arg(q("DATENAUSTAUSCHREFERENZ"), q("Assortments"), q("Id")),
                             {m_db.uuid(m_data.assortmentId)})
                     .toInt(),
                 stored);
        {
            // The same number again asks nothing.
            WindowUser user;
            emit spin->editingFinished();
            // After Yes, 19 is the stored number and there is nothing to ask. After No it is still
            // not stored, so the question comes again; this helper does not answer Yes, and the
            // file name below shows that the 6 stayed.
            QCOMPARE(user.boxes.size(), answer == QMessageBox::Yes ? 0 : 1);
        }
        child<QRadioButton>(dialog.get(), "products_complete_rb")->click();
        WindowUser user;
        child<QPushButton>(dialog.get(), "publishBtn")->click();
        QCOMPARE(user.boxes, QStringList{QStringLiteral("Publish finished|The publish has finished.")});
        QCOMPARE(filesIn(exportFolder()), QStringList{file});
    }

    // A reference number the database refuses is said; nothing is stored
    // and the box keeps the typed number.
    void refusedReferenceNumberIsShown()
    {
        auto dialog = openDialog();
        dialog->show();
        auto *spin = child<QSpinBox>(dialog.get(), "sbDataExchangeRefNo");
        // The failure is made inside the database, in the syntax of the backend in use: each
        // UPDATE of Assortments is refused with a known text, while reads go on working, so the
        // dialog itself opens normally.
        const QString trigger = BackendFixture::backend() == BackendFixture::Sqlite
            ? QStringLiteral("CREATE TRIGGER iv_fail_reference BEFORE UPDATE ON %1 "
                             "BEGIN SELECT RAISE(ABORT, 'injected failure'); END")
            : QStringLiteral("CREATE TRIGGER iv_fail_reference BEFORE UPDATE ON %1 "
                             "FOR EACH ROW SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'injected failure'");
        QCOMPARE(m_db.exec(trigger.arg(q("Assortments"))), QString());
        // Kept outside the scope so that the boxes can be checked after the trigger is dropped. A
        // failing check leaves the function, and a trigger still in place would then break the
        // UPDATE in each following init().
        QStringList boxes;
        {
            WindowUser user;
            user.boxAnswer = QMessageBox::Yes;
            spin->setValue(19);
            emit spin->editingFinished();
            boxes = user.boxes;
        }
        QCOMPARE(m_db.exec(QStringLiteral("DROP TRIGGER iv_fail_reference")), QString());
        // First the question, then the error: the write is tried only after a Yes.
        QCOMPARE(boxes.size(), 2);
        QCOMPARE(boxes.first(), QStringLiteral("Orvelo Itemvault - Publish|You are overwriting the Data Ref. Nr.. Continue?"));
        QVERIFY2(boxes.last().startsWith(QStringLiteral("Orvelo Itemvault - Publish Assortment|The data exchange reference "
                                                        "number could not be written: "))
                     && boxes.last().contains(QStringLiteral("injected failure")),
                 qPrintable(boxes.last()));
        QCOMPARE(m_db.scalar(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?").arg(q("DATENAUSTAUSCHREFERENZ"), q("Assortments"), q("Id")),
                             {m_db.uuid(m_data.assortmentId)})
                     .toInt(),
                 6);
        // Box and database now differ, 19 against 6.
        QCOMPARE(spin->value(), 19);
    }

    // A second channel: changing it shows its own (no) actions and last
    // publish; the reference number stays.
    void channelChangeReloadsActions()
    {
        const QUuid other = QUuid::createUuid();
        QCOMPARE(m_db.exec(QStringLiteral("INSERT INTO %1 (%2, %3, %4) VALUES (?, ?, ?)").arg(q("PublishingChannels"), q("Id"), q("Name"), q("Active")),
                           {m_db.uuid(other), QStringLiteral("Katalog 工具"), true}),
                 QString());
        auto dialog = openDialog();
        auto *channels = child<QComboBox>(dialog.get(), "ChannelCb");
        QCOMPARE(channels->count(), 2);
        const int otherRow = channels->findText(QStringLiteral("Katalog 工具"));
        // There are exactly two rows, 0 and 1, so the difference from 1 gives the other one.
        // Searching by name avoids relying on the order in which the channels are listed.
        const int firstRow = 1 - otherRow;
        channels->setCurrentIndex(firstRow);
        child<QRadioButton>(dialog.get(), "products_complete_rb")->click();
        {
            WindowUser user;
            child<QPushButton>(dialog.get(), "publishBtn")->click();
            QCOMPARE(user.boxes, QStringList{QStringLiteral("Publish finished|The publish has finished.")});
        }
        QCOMPARE(dialog->actionsModel()->rowCount(), 1);
        QVERIFY(!child<QLineEdit>(dialog.get(), "tbLastPublish")->text().isEmpty());
        channels->setCurrentIndex(otherRow);
        QCOMPARE(dialog->channelId(), other);
        QCOMPARE(dialog->actionsModel()->rowCount(), 0);
        QCOMPARE(child<QLineEdit>(dialog.get(), "tbLastPublish")->text(), QString());
        // The number belongs to the assortment and not to the channel: the publish on the first
        // channel moved it to 8 for both.
        QCOMPARE(child<QSpinBox>(dialog.get(), "sbDataExchangeRefNo")->value(), 8);
        channels->setCurrentIndex(firstRow);
        // Changing back reads the first channel's action again, so it was only out of view.
        QCOMPARE(dialog->actionsModel()->rowCount(), 1);
    }

    // Delta (the opening mode) hands over the live articles only; a redo
    // chosen in the history of that action, opened by a double click on
    // its row, publishes exactly the chosen articles as a new action, in
    // the mode the dialog shows (Complete here).
    void deltaPublishThenRedoFromHistory()
    {
        auto dialog = openDialog();
        dialog->show();
        {
            WindowUser user;
            child<QPushButton>(dialog.get(), "publishBtn")->click();
            QCOMPARE(user.boxes, QStringList{QStringLiteral("Publish finished|The publish has finished.")});
            // Nothing was published before: every article goes out.
            QCOMPARE(user.resultFields.value(0), QString::number(m_data.assortment.size()));
            QCOMPARE(user.resultFields.value(3), QStringLiteral("Delta"));
        }
        {
            auto *view = child<QTreeView>(dialog.get(), "tvPublishingActions");
            QCOMPARE(view->model()->rowCount(), 1);
            // Chosen before the redo, because a redo takes its mode from the dialog and not from
            // the action it repeats.
            child<QRadioButton>(dialog.get(), "products_complete_rb")->click();
            WindowUser user;
            // Takes the first two rows of the article tab, the helper's default tab.
            user.redoRows = 2;
            user.boxAnswer = QMessageBox::Yes;
            // A double click on the state column edits it and opens nothing.
            emit view->doubleClicked(view->model()->index(0, OV_PublishActionsModel::ColState));
            // Gives the event loop time for about ten ticks of the helper, so a window that opens
            // with a delay would still be caught.
            QTest::qWait(100);
            QCOMPARE(user.windows, QStringList());
            emit view->doubleClicked(view->model()->index(0, OV_PublishActionsModel::ColArticleCount));
            // The redo goes on after the signal has returned, so the test waits for the last box.
            // On a timeout the message lists the windows and boxes seen so far, which shows where
            // it stopped.
            QTRY_VERIFY2_WITH_TIMEOUT(user.boxes.contains(QStringLiteral("Publish finished|The publish has finished.")),
                                      qPrintable(user.windows.join(QLatin1Char(',')) + QLatin1Char('/') + user.boxes.join(QLatin1Char(','))), 60000);
            QCOMPARE(user.historyRedoIds.size(), 2);
            QCOMPARE(user.resultFields.value(0), QStringLiteral("2"));
            QCOMPARE(user.resultFields.value(3), QStringLiteral("Complete"));
            QCOMPARE(dialog->actionsModel()->rowCount(), 2);
            // The redo's action is found by its number: the first publish was 7, so the redo is 8.
            // Counting by action keeps the rows of the first publish out.
            QCOMPARE(m_db.count(QStringLiteral("PublishHistoryArticles"),
                                q("PublishingActionId") + QStringLiteral(" IN (SELECT %1 FROM %2 WHERE %3 = ?)").arg(q("Id"), q("PublishingActions"), q("PublishCounter")),
                                {8}),
                     2);
            QCOMPARE(filesIn(exportFolder()), (QStringList{QStringLiteral("Ü-Kürzel_7.xml"), QStringLiteral("Ü-Kürzel_8.xml")}));
        }
        // Another delta finds nothing changed: nothing is handed over.
        child<QRadioButton>(dialog.get(), "products_delta_rb")->click();
        WindowUser again;
        child<QPushButton>(dialog.get(), "publishBtn")->click();
        // The user is still told that the publish finished, although there was nothing to hand
        // over.
        QCOMPARE(again.boxes, QStringList{QStringLiteral("Publish finished|The publish has finished.")});
        QCOMPARE(again.resultFields.value(0), QStringLiteral("0"));
        // An empty delta makes no action, no file and no cookie, so all three counts stay at the 2
        // of the first publish and the redo.
        QCOMPARE(dialog->actionsModel()->rowCount(), 2);
        QCOMPARE(filesIn(exportFolder()).size(), 2);
        QCOMPARE(filesIn(cookieFolder()).size(), 2);
    }

    // A redo of three articles (one deleted, one changed since the first
    // publish, one unchanged) publishes with the dialog's choices as its
    // boxes show them: the deleted article only with "deleted Products"
    // checked, in Delta only the changed one; the new action records the
    // mode, and the publisher gets both deleted-products options.
    void redoPublishesWithTheDialogsChoices_data()
    {
        // The clicks are made after the first publish, starting from Complete with "deleted
        // Products" checked. An empty list therefore means that very state.
        QTest::addColumn<QStringList>("clicks");
        QTest::addColumn<bool>("delta");
        QTest::addColumn<bool>("deletedProducts");
        QTest::addColumn<bool>("mediaOfDeleted");
        QTest::newRow("complete, deleted products checked") << QStringList{} << false << true << false;
        QTest::newRow("complete, deleted products unchecked") << QStringList{QStringLiteral("deletedProducts_cb")} << false
                                                              << false << false;
        QTest::newRow("delta") << QStringList{QStringLiteral("products_delta_rb")} << true << false << false;
        // The order matters: the box for media of deleted products is locked until media are
        // turned on.
        QTest::newRow("media of deleted products checked")
            << QStringList{QStringLiteral("publish_Media_cb"), QStringLiteral("deletedProductsMedia_cb")} << false << true << true;
    }
    void redoPublishesWithTheDialogsChoices()
    {
        QFETCH(QStringList, clicks);
        QFETCH(bool, delta);
        QFETCH(bool, deletedProducts);
        QFETCH(bool, mediaOfDeleted);
        // Points into m_data, which does not change after the first init(), so the pointers hold
        // for the whole test.
        const ArticleGenerator::Article *deleted = nullptr;
        QList<const ArticleGenerator::Article *> live;
        // Takes the first deleted article and the first two live ones. One of the live ones is
        // changed later, so that each of the three stands for one case.
        for (const ArticleGenerator::Article &a : m_data.assortment) {
            if (a.deleted && !deleted)
                deleted = &a;
            else if (!a.deleted && live.size() < 2)
                live.append(&a);
        }
        QVERIFY(deleted && live.size() == 2);
        const ArticleGenerator::Article *changed = live.at(0);
        const ArticleGenerator::Article *unchanged = live.at(1);

        auto dialog = openDialog();
        dialog->show();
        child<QRadioButton>(dialog.get(), "products_complete_rb")->click();
        {
            WindowUser user;
            child<QPushButton>(dialog.get(), "publishBtn")->click();
            // The first publish is a full one, so all three articles are in its history and can be
            // chosen there.
            QCOMPARE(user.boxes, QStringList{QStringLiteral("Publish finished|The publish has finished.")});
            QCOMPARE(user.resultFields.value(0), QString::number(completeArticles()));
        }
        // One article changes after the publish.
        QCOMPARE(m_db.exec(QStringLiteral("UPDATE %1 SET %2 = ? WHERE %3 = ?").arg(q("Article"), q("LastChanged"), q("Id")),
                           {QDateTime::currentDateTime().addSecs(3600), m_db.uuid(changed->id)}),
                 QString());
        for (const QString &name : std::as_const(clicks)) {
            auto *button = dialog->findChild<QAbstractButton *>(name);
            QVERIFY2(button && button->isEnabled(), qPrintable(name));
            button->click();
        }
        // The boxes show what the redo will use.
        QCOMPARE(child<QRadioButton>(dialog.get(), "products_delta_rb")->isChecked(), delta);
        // The expected settings are first compared with the boxes, so a later difference lies
        // between the boxes and the redo and not in the clicks.
        QCOMPARE(child<QCheckBox>(dialog.get(), "deletedProducts_cb")->isChecked(), deletedProducts);
        QCOMPARE(child<QCheckBox>(dialog.get(), "deletedProductsMedia_cb")->isChecked(), mediaOfDeleted);

        auto *view = child<QTreeView>(dialog.get(), "tvPublishingActions");
        QCOMPARE(view->model()->rowCount(), 1);
        WindowUser user;
        // Chosen by id, since the rows' order in the history is not known here.
        user.redoArticles = {deleted->id, changed->id, unchanged->id};
        user.boxAnswer = QMessageBox::Yes;
        emit view->doubleClicked(view->model()->index(0, OV_PublishActionsModel::ColArticleCount));
        QTRY_VERIFY2_WITH_TIMEOUT(user.boxes.contains(QStringLiteral("Publish finished|The publish has finished.")),
                                  qPrintable(user.windows.join(QLatin1Char(',')) + QLatin1Char('/') + user.boxes.join(QLatin1Char(','))), 60000);
        // All three were found and selected in the history. What is left out later is therefore
        // dropped by the publish and not by the choice.
        QCOMPARE(user.historyRedoIds, user.redoArticles);

        // The publisher keeps the settings of its last run, which makes visible what the dialog
        // handed over.
        const OV_PublishSettings &used = OV_AssortmentPublisher::instance()->settings();
        QCOMPARE(used.deltaExport, delta);
        QCOMPARE(used.exportDeletedArticles, deletedProducts);
        QCOMPARE(used.exportDeletedMedia, mediaOfDeleted);
        // The restriction carries all three ids in each row, even where the mode then leaves some
        // of them out.
        QCOMPARE(used.restrictToArticleIds, user.redoArticles);

        // Delta keeps just the changed article. Complete takes both live ones and adds the deleted
        // one if its box is checked, so the counts are 1, 3 or 2.
        const QStringList published = delta ? QStringList{changed->ean}
                                            : deletedProducts ? QStringList{deleted->ean, changed->ean, unchanged->ean}
                                                              : QStringList{changed->ean, unchanged->ean};
        QCOMPARE(user.resultFields.value(0), QString::number(published.size()));
        QCOMPARE(user.resultFields.value(3), delta ? QStringLiteral("Delta") : QStringLiteral("Complete"));
        QCOMPARE(dialog->actionsModel()->rowCount(), 2);
        // The new action records the mode; its history and its file hold
        // exactly the published articles.
        QCOMPARE(m_db.scalar(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?").arg(q("Delta"), q("PublishingActions"), q("PublishCounter")), {8})
                     .toBool(),
                 delta);
        // A condition for the rows of action 8 alone. The number is bound by the caller as the
        // first value, and further conditions can be appended after it.
        const QString ofRedo = q("PublishingActionId") + QStringLiteral(" IN (SELECT %1 FROM %2 WHERE %3 = ?)").arg(q("Id"), q("PublishingActions"), q("PublishCounter"));
        QCOMPARE(m_db.count(QStringLiteral("PublishHistoryArticles"), ofRedo, {8}), int(published.size()));
        QFile redone(exportFolder() + QStringLiteral("/Ü-Kürzel_8.xml"));
        QVERIFY(redone.open(QIODevice::ReadOnly));
        const QByteArray xml = redone.readAll();
        // Each article is looked up in the history and in the file, and for the ones left out both
        // must say no. Comparing counts alone would not notice a wrong article in place of the
        // right one.
        for (const ArticleGenerator::Article *a : {deleted, changed, unchanged}) {
            const bool expected = published.contains(a->ean);
            QCOMPARE(m_db.count(QStringLiteral("PublishHistoryArticles"), ofRedo + QStringLiteral(" AND ") + q("ArticleId") + QStringLiteral(" = ?"),
                                {8, m_db.uuid(a->id)}),
                     expected ? 1 : 0);
            // Searches the raw bytes for the EAN, so the article may not appear anywhere in the
            // file, not even in a reference.
            QVERIFY2(xml.contains(a->ean.toUtf8()) == expected, qPrintable(a->ean));
        }
    }

    // A redo chosen on a group tab of the history hands over the chosen
    // group entries alone: a new action without articles or media, history
    // rows for those entries only, and a document without articles.
    void groupRedoFromHistory_data()
    {
        QTest::addColumn<int>("tab");
        // The history table and its id column differ for the two kinds of group entry; the rest of
        // the test is the same for both.
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("idColumn");
        QTest::newRow("group system") << int(PublishHistoryDialog::TabGroupSystem)
                                      << QStringLiteral("PublishHistoryGroupSystemEntries") << QStringLiteral("GroupSystemEntryId");
        QTest::newRow("group map") << int(PublishHistoryDialog::TabGroupMap) << QStringLiteral("PublishHistoryGroupMapEntries")
                                   << QStringLiteral("GroupMapEntryId");
    }
    void groupRedoFromHistory()
    {
        QFETCH(int, tab);
        QFETCH(QString, table);
        QFETCH(QString, idColumn);
        const QStringList groupTables = {QStringLiteral("GroupSystem"), QStringLiteral("GroupSystemEntry"), QStringLiteral("GroupMap"),
                                         QStringLiteral("GroupMapEntry"), QStringLiteral("AssortmentXGroupMap")};
        QCOMPARE(m_db.clear(groupTables), QString());
        // init() does not clear these tables, so the group rows have to go here, also when a check
        // fails halfway. Left behind, they would be published by the tests that follow.
        const auto cleanUp = qScopeGuard([&] { m_db.clear(groupTables); });
        // A group system with two entries, its group map with two articles,
        // linked to the assortment.
        const QUuid system = QUuid::createUuid();
        const QUuid map = QUuid::createUuid();
        // Builds the INSERT from column and value pairs with one "?" for each: two pairs give
        // (a,b) and (?,?). Ids are recognised by their type and turned into the form the database
        // in use stores.
        const auto insert = [this](const QString &tableName, const QList<std::pair<QString, QVariant>> &values) {
            QStringList columns;
            QStringList marks;
            QVariantList bound;
            for (const auto &[column, value] : values) {
                columns << m_db.dialect().quote(column);
                marks << QStringLiteral("?");
                bound << (value.metaType().id() == QMetaType::QUuid ? m_db.uuid(value.toUuid()) : value);
            }
            return m_db.exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                 .arg(m_db.dialect().quote(tableName), columns.join(QLatin1Char(',')), marks.join(QLatin1Char(','))),
                             bound);
        };
        QCOMPARE(insert(QStringLiteral("GroupSystem"), {{"Id", system}, {"Name", QStringLiteral("Sortiment Ä")}}), QString());
        for (const QString &group : {QStringLiteral("G-Öl 1"), QStringLiteral("G-工具 2")})
            QCOMPARE(insert(QStringLiteral("GroupSystemEntry"), {{"Id", QUuid::createUuid()}, {"GroupSystemId", system},
                                                                 {"GroupId", group}, {"GroupName", QString(group + QStringLiteral(" 🛠"))}}),
                     QString());
        // The chain runs from the group system to its map, from the map to its entries, and by
        // AssortmentXGroupMap to the assortment.
        QCOMPARE(insert(QStringLiteral("GroupMap"), {{"Id", map}, {"GroupSystemId", system}, {"Name", QStringLiteral("Zuordnung")}}), QString());
        for (int i = 0; i < 2; ++i)
            QCOMPARE(insert(QStringLiteral("GroupMapEntry"), {{"Id", QUuid::createUuid()}, {"GroupMapId", map},
                                                              {"EAN", m_data.assortment.at(i).ean}, {"Group", QStringLiteral("G-Öl 1")},
                                                              {"ArticleId", m_data.assortment.at(i).id}}),
                     QString());
        // Without this row nothing would tie the map to the assortment that is being published.
        QCOMPARE(insert(QStringLiteral("AssortmentXGroupMap"), {{"AssortmentId", m_data.assortmentId}, {"GroupMapId", map}}), QString());

        auto dialog = openDialog();
        dialog->show();
        child<QRadioButton>(dialog.get(), "products_complete_rb")->click();
        {
            WindowUser user;
            child<QPushButton>(dialog.get(), "publishBtn")->click();
            QCOMPARE(user.boxes, QStringList{QStringLiteral("Publish finished|The publish has finished.")});
        }
        // Both kinds of entry have two rows after the full publish, so a redo of one can be told
        // from a redo of all.
        QCOMPARE(m_db.count(table), 2);
        {
            auto *view = child<QTreeView>(dialog.get(), "tvPublishingActions");
            WindowUser user;
            user.redoTab = tab;
            // Selects the first entry on the chosen tab; its id is then read from a role and not
            // from the text in column 0.
            user.redoRows = 1;
            user.boxAnswer = QMessageBox::Yes;
            emit view->doubleClicked(view->model()->index(0, OV_PublishActionsModel::ColArticleCount));
            QTRY_VERIFY2_WITH_TIMEOUT(user.boxes.contains(QStringLiteral("Publish finished|The publish has finished.")),
                                      qPrintable(user.windows.join(QLatin1Char(',')) + QLatin1Char('/') + user.boxes.join(QLatin1Char(','))), 60000);
            QVERIFY2(user.boxes.first().startsWith(QStringLiteral("Redo publish|Publish 1 group")), qPrintable(user.boxes.first()));
            QCOMPARE(user.historyRedoIds.size(), 1);
            // A null id would mean that the role gave nothing, and the comparison with the
            // database further down would then be worthless.
            QVERIFY(!user.historyRedoIds.contains(QUuid()));
            QCOMPARE(user.resultFields.value(0), QStringLiteral("0"));
            QCOMPARE(dialog->actionsModel()->rowCount(), 2);

            // The redo's action: no article, no medium, one history row of
            // the chosen entry and nothing else.
            const QString ofRedo = q("PublishingActionId") + QStringLiteral(" IN (SELECT %1 FROM %2 WHERE %3 = ?)").arg(q("Id"), q("PublishingActions"), q("PublishCounter"));
            QCOMPARE(m_db.scalar(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?").arg(q("ArticleCount"), q("PublishingActions"), q("PublishCounter")), {8}).toInt(), 0);
            QCOMPARE(m_db.scalar(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?").arg(q("MediaCount"), q("PublishingActions"), q("PublishCounter")), {8}).toInt(), 0);
            QCOMPARE(m_db.count(QStringLiteral("PublishHistoryArticles"), ofRedo, {8}), 0);
            QCOMPARE(m_db.count(table, ofRedo, {8}), 1);
            // The group table of the other tab, which the redo must leave without rows.
            const QString other = table == QLatin1String("PublishHistoryGroupMapEntries") ? QStringLiteral("PublishHistoryGroupSystemEntries")
                                                                                          : QStringLiteral("PublishHistoryGroupMapEntries");
            QCOMPARE(m_db.count(other, ofRedo, {8}), 0);
            // Matches the id in the history row with the one selected, so it is the chosen entry
            // and not its neighbour.
            QCOMPARE(m_db.count(table, ofRedo + QStringLiteral(" AND ") + q(idColumn.toLatin1().constData()) + QStringLiteral(" = ?"),
                                {8, m_db.uuid(*user.historyRedoIds.cbegin())}),
                     1);
        }
        QCOMPARE(filesIn(exportFolder()), (QStringList{QStringLiteral("Ü-Kürzel_7.xml"), QStringLiteral("Ü-Kürzel_8.xml")}));
        QFile redone(exportFolder() + QStringLiteral("/Ü-Kürzel_8.xml"));
        QVERIFY(redone.open(QIODevice::ReadOnly));
        const QByteArray xml = redone.readAll();
        // The tag is searched with ">" and with a space after it, because a plain "<ARTIKEL" would
        // also match "<ARTIKELGRUPPENMAP", which the group map redo does write.
        QVERIFY(!xml.contains("<ARTIKEL>") && !xml.contains("<ARTIKEL "));
        // Exactly one element of the chosen kind; the space ends the tag name here as well.
        QCOMPARE(int(xml.count(tab == PublishHistoryDialog::TabGroupSystem ? "<GRUPPENSYSTEM " : "<ARTIKELGRUPPENMAP ")), 1);
    }

    // The action exists only in memory under a new id, so the history finds no rows for it in the
    // database. This pins the empty state: zero on each tab, a notice, and locked buttons.
    void historyWithoutRows()
    {
        OrveloItem action;
        // Has to come before the values: fields are set by number, and the numbers are looked up
        // by name in this definition.
        action.setDataDef(OV_DataObjectManager::instance()->dataDef(QStringLiteral("PublishingActions")));
        const QHash<QString, int> &ids = action.dataDef().fieldIdsByName();
        action.setValue(ids.value(QStringLiteral("Id")), QUuid::createUuid());
        action.setValue(ids.value(QStringLiteral("Date")), QDateTime(QDate(2026, 12, 15), QTime(21, 5, 9)));
        action.setValue(ids.value(QStringLiteral("PublishCounter")), 12);
        action.setValue(ids.value(QStringLiteral("State")), QStringLiteral("Pending"));
        PublishHistoryDialog history(action);
        QTRY_VERIFY_WITH_TIMEOUT(history.isLoaded(0) && history.isLoaded(1) && history.isLoaded(2) && history.isLoaded(3), 30000);
        auto *tabs = child<QTabWidget>(&history, "tabWidget");
        QCOMPARE((QStringList{tabs->tabText(0), tabs->tabText(1), tabs->tabText(2), tabs->tabText(3)}),
                 (QStringList{QStringLiteral("Articles (0)"), QStringLiteral("Media (0)"), QStringLiteral("Group system (0)"),
                              QStringLiteral("Group map (0)")}));
        QCOMPARE(child<QLabel>(&history, "lbEmpty")->text(), QStringLiteral("No history was recorded for this publishing action."));
        QVERIFY(!child<QLabel>(&history, "lbEmpty")->isHidden());
        QVERIFY(!child<QPushButton>(&history, "btRedo")->isEnabled());
        QVERIFY(!child<QPushButton>(&history, "btExportCsv")->isEnabled());
        // Made of the action's number, date and time: 12, then 15.12.2026 as 20261215, then
        // 21:05:09 as 210509, with the hour, minute and second each filled up to two digits.
        QCOMPARE(history.exportBaseName(), QStringLiteral("PublishHistory_12_20261215_210509"));
        QCOMPARE(child<QLabel>(&history, "lbAction")->text(),
                 QStringLiteral("Publish of 15.12.2026 21:05:09  |  Data exchange Ref. N° 12  |  State: Pending"));
    }

    // The media tab exported as CSV: byte-order mark,
    // header, rows sorted by source, quoted where a field needs it.
    void historyCsvExportBytes_data()
    {
        // The chosen name is what a user would type, the written name what csvFileName makes of
        // it. An ending is added only if there is none, and ".CSV" in capitals counts as one.
        QTest::addColumn<QString>("chosenName");
        QTest::addColumn<QString>("writtenName");
        QTest::newRow("name without ending") << QStringLiteral("verlauf ä") << QStringLiteral("verlauf ä.csv");
        QTest::newRow("ending in capitals kept") << QStringLiteral("VERLAUF.CSV") << QStringLiteral("VERLAUF.CSV");
    }
    void historyCsvExportBytes()
    {
        QFETCH(QString, chosenName);
        QFETCH(QString, writtenName);
        const QUuid actionId = QUuid::createUuid();
        // The action is written straight to the table instead of being published, which gives the
        // test full control over its media rows.
        QCOMPARE(m_db.exec(QStringLiteral("INSERT INTO %1 (%2, %3, %4, %5, %6, %7) VALUES (?, ?, ?, ?, ?, ?)")
                               .arg(q("PublishingActions"), q("Id"), q("ChannelId"), q("AssortmentId"), q("Date"), q("State"), q("PublishCounter")),
                           {m_db.uuid(actionId), m_db.uuid(m_channelId), m_db.uuid(m_data.assortmentId),
                            QDateTime(QDate(2026, 12, 15), QTime(8, 0, 0)), QStringLiteral("Pending"), 3}),
                 QString());
        // One name with a line break, one with the separator, one with a quote and one that needs
        // no quoting, inserted in an order that differs from the sorted one. The last has no
        // DokArt, so its middle field is empty.
        const QList<QStringList> media = {{QStringLiteral("zeile\nzwei.png"), QStringLiteral("B_"), QStringLiteral("MD")},
                                          {QStringLiteral("bild;1.jpg"), QStringLiteral("B_"), QStringLiteral("JPG")},
                                          {QStringLiteral("sa\"ge 工具.png"), QStringLiteral("D_"), QStringLiteral("PNG")},
                                          {QStringLiteral("plain ü.png"), QString(), QStringLiteral("PNG")}};
        for (const QStringList &m : media)
            QCOMPARE(m_db.exec(QStringLiteral("INSERT INTO %1 (%2, %3, %4, %5, %6) VALUES (?, ?, ?, ?, ?)")
                                   .arg(q("PublishHistoryMedia"), q("Id"), q("PublishingActionId"), q("Quelle"), q("DokArt"), q("DokType")),
                               {m_db.uuid(QUuid::createUuid()), m_db.uuid(actionId), m.at(0), m.at(1), m.at(2)}),
                     QString());
        std::unique_ptr<PublishingDialog> dialog = openDialog();
        QCOMPARE(dialog->actionsModel()->rowCount(), 1);
        PublishHistoryDialog history(dialog->actionsModel()->items().first());
        history.show();
        // Waits for the media list alone, as that is the tab exported below.
        QTRY_VERIFY_WITH_TIMEOUT(history.isLoaded(1), 30000);
        // The export writes the tab in front, so the media tab has to be chosen first.
        child<QTabWidget>(&history, "tabWidget")->setCurrentIndex(1);
        QVERIFY(child<QPushButton>(&history, "btExportCsv")->isEnabled());
        WindowUser user;
        const QString written = m_dir->path() + QLatin1Char('/') + writtenName;
        QCOMPARE(PublishHistoryDialog::csvFileName(m_dir->path() + QLatin1Char('/') + chosenName), written);
        QVERIFY(history.exportCsv(written));
        QCOMPARE(user.boxes, QStringList{QStringLiteral("Export publish history|4 rows exported to %1").arg(written)});
        QFile file(written);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // Rows end in CR LF, while the line break inside a field stays a bare LF. A field is
        // quoted if it holds ";", a quote or a line break, and an inner quote is doubled: sa"ge
        // becomes "sa""ge". The leading three bytes mark the file as UTF-8.
        const QByteArray expected = QByteArray("\xEF\xBB\xBF") + "Quelle;DokArt;DokType\r\n"
                                    + "\"bild;1.jpg\";B_;JPG\r\n" + QString(QStringLiteral("plain ü.png;;PNG\r\n")).toUtf8()
                                    + QString(QStringLiteral("\"sa\"\"ge 工具.png\";D_;PNG\r\n")).toUtf8()
                                    + "\"zeile\nzwei.png\";B_;MD\r\n";
        QCOMPARE(file.readAll(), expected);

        // A folder in place of the file: the error is shown, nothing written.
        user.boxes.clear();
        // A folder cannot be opened as a file for writing, so this fails on each system and for
        // each user.
        const QString folder = m_dir->path() + QStringLiteral("/ordner.csv");
        QVERIFY(QDir().mkpath(folder));
        QVERIFY(!history.exportCsv(folder));
        QCOMPARE(user.boxes, QStringList{QStringLiteral("Export publish history|Can not open file : %1  for writing").arg(folder)});
    }
};

IV_TEST_CLASS(TestPublishingDialogs)
#include "tst_publishing_dialogs.moc"
