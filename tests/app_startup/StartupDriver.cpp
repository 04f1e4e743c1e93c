/*
 * Drives the application from inside its own process: an event filter on the application object
 * notices each top-level window when it first shows, and a handler chosen by the window's type
 * reports it, takes a picture and clicks on. Handlers print EVENT lines to stdout and save PNG
 * files into the scenario's shots folder. The scenario name in g_scenario picks the path through
 * the main window: sign-in, price edit, validation or the full tour of editor, dialogs and filter.
 * Longer paths are chained through timers and then() callbacks, so the event loop keeps running
 * between steps. installStartupDriver() has to run before the QApplication is constructed, because
 * the startup hook reads g_installed at that moment.
 */
#include "StartupDriver.h"
#include "TestTimeouts.h"

#include "app/MainController.h"
#include "app/mainwindow/MainWindow.h"
#include "articlelist/OV_ArticleListTreeModel.h"
#include "articlelist/OV_ArticleListTreeProxyModel.h"
#include "core/items/OV_ArticleListItem.h"
#include "db/ORV_Db_Controller.h"
#include "gui/dialogs/formDatabaseSettings.h"
#include "datadefadmin/OV_DataDefinitionItemModel.h"
#include "gui/editor/UIWidgetsDialog.h"
#include "gui/editor/uikit/OV_ImageViewerDialog.h"
#include "core/datadef/OV_DataObjectManager.h"
#include "gui/editor/ORVUi.h"
#include "gui/users/OV_SignInDialog.h"
#include "BlockedEanProfile.h"
#include "gui/validation/ExecuteValidationDialog.h"
#include "gui/validation/ValidationErrorDialog.h"
#include "validation/OV_ValidationDefEntry.h"
#include "validation/OV_ValidationGroup.h"
#include "validation/OV_ValidationProfileEntry.h"
#include "validation/OV_ValidationStore.h"

#include "ui_MainWindow.h"

#include <QAbstractButton>
#include <QAction>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPointer>
#include <QProgressDialog>
#include <QStyledItemDelegate>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>
#include <QRegularExpression>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QTreeView>
#include <QDir>
#include <QTemporaryDir>
#include <QFile>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QSplashScreen>
#include <QSplitter>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QUuid>
#include <QTabWidget>
#include <QStatusBar>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <functional>

namespace {

StartupScenario g_scenario;
// Stays false unless installStartupDriver() was called, so a program that merely links this code
// starts without the filter.
bool g_installed = false;

// The event loop's longest pause from the splash on, beaten by a timer.
struct Heartbeat
{
    QTimer timer;
    QElapsedTimer sinceTick;
    // The largest gap between two ticks in milliseconds. It includes the timer's own interval, so
    // about 5 means that nothing held up the loop.
    qint64 longestMs = 0;
};
// Null until a splash screen shows; the handlers test it, since a start without a splash has no
// pause to report.
Heartbeat *g_heartbeat = nullptr;

void startHeartbeat()
{
    // A second splash keeps the running measurement, so the longest pause counts from the first
    // one.
    if (g_heartbeat)
        return;
    g_heartbeat = new Heartbeat;
    g_heartbeat->timer.setInterval(5);
    QObject::connect(&g_heartbeat->timer, &QTimer::timeout, [] {
        // A timer cannot fire while the event loop is blocked, so the blocked time shows up in the
        // gap before the next tick: after 400 ms without events restart() returns about 400 and
        // sets the clock back to zero.
        g_heartbeat->longestMs = std::max(g_heartbeat->longestMs, g_heartbeat->sinceTick.restart());
    });
    // The clock starts before the timer because the first tick already calls restart(), which
    // gives no meaningful value on a clock that was never started.
    g_heartbeat->sinceTick.start();
    g_heartbeat->timer.start();
}

// One event is one output line: the kind is its first word and everything after that is the text.
void report(const QString &kind, const QString &text)
{
    QString flat = text;
    // A line break in the text would split the event over two lines, so it is written as a
    // backslash and an n.
    flat.replace(QLatin1Char('\n'), QStringLiteral("\\n"));
    std::printf("EVENT %s %s\n", qPrintable(kind), flat.toUtf8().constData());
    // Output to a pipe is buffered in blocks; flushing each line lets a reader follow the run, and
    // keeps the events printed so far if the process ends abruptly.
    std::fflush(stdout);
}

void shoot(QWidget *widget, const QString &name)
{
    // Without a shots folder no picture is taken, while the rest of the run stays the same.
    if (g_scenario.shotsFolder.isEmpty())
        return;
    QDir().mkpath(g_scenario.shotsFolder);
    // Pending layout requests first: a label whose text just grew is cut otherwise.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    widget->grab().save(g_scenario.shotsFolder + QLatin1Char('/') + name + QStringLiteral(".png"));
}

// Makes a file name part from a title or class name. Lower-casing comes first because the pattern
// keeps just a-z and 0-9; each run of other characters, umlauts included, becomes a single dash,
// so "Preise & Maße" gives "preise-ma-e".
QString slug(const QString &text)
{
    QString s = text.toLower();
    s.replace(QRegularExpression(QStringLiteral("[^a-z0-9]+")), QStringLiteral("-"));
    return s;
}

void onProfileDialog(formDatabaseSettings *dialog)
{
    // The controls are looked up by object name, so renaming them in the dialog breaks this step.
    // A missing combo box is reported as an empty text.
    auto *type = dialog->findChild<QComboBox *>(QStringLiteral("DatabaseCb"));
    report(QStringLiteral("dialog"), type ? type->currentText() : QString());
    shoot(dialog, QStringLiteral("login-dialog"));
    // The "cancel" scenario leaves the dialog by its cancel button; any other scenario connects
    // with the profile the dialog already shows.
    const QString button = g_scenario.name == QLatin1String("cancel") ? QStringLiteral("Cancel_btn")
                                                                      : QStringLiteral("Connect_btn");
    if (auto *b = dialog->findChild<QAbstractButton *>(button))
        b->click();
}

void onMessageBox(QMessageBox *box)
{
    // The pause measurement ends with the first message box, which covers a start that stops at a
    // message before the main window. The object is kept, so a later window reports the same final
    // value again.
    if (g_heartbeat) {
        report(QStringLiteral("stall"), QString::number(g_heartbeat->longestMs));
        g_heartbeat->timer.stop();
    }
    report(QStringLiteral("message"), box->windowTitle() + QStringLiteral(" | ") + box->text());
    shoot(box, QStringLiteral("message-") + slug(box->windowTitle()));
    // Closes the box. If it was opened with exec(), the code behind it waits until this happens.
    box->accept();
}

// Runs then() once the article list has loaded (at most two minutes).
void afterArticleLoad(MainWindow *window, const std::function<void()> &then)
{
    // Timer and connection both belong to the window, so the polling ends if the window is
    // destroyed.
    auto *timer = new QTimer(window);
    // On the heap because it has to outlive this function; the tick that ends the wait deletes it.
    auto *clock = new QElapsedTimer;
    clock->start();
    QObject::connect(timer, &QTimer::timeout, window, [timer, clock, then] {
        const OV_ArticleListTreeModel &list = MainController::instance()->articleListModel();
        // Both a finished load and an elapsed time limit get past this line, so then() also runs
        // after a timeout, with the rows present by then.
        if (list.isLoading() && clock->elapsed() < IvTest::scaledTimeout(IvTest::programWaitMs))
            return;
        // Stopped before then() is called: then() may open dialogs that run their own event loop,
        // and a timer still active would tick there, use the deleted clock and call then() a
        // second time.
        timer->stop();
        // The timer is sending the signal being handled here, so it may not be deleted directly.
        timer->deleteLater();
        report(QStringLiteral("loaded"), QStringLiteral("%1 rows after %2 ms")
                                             .arg(list.rowCount())
                                             .arg(clock->elapsed()));
        delete clock;
        then();
    });
    timer->start(100);
}

// The filter panel open, a search and the spare parts shown.
void useFilterPanel(MainWindow *window)
{
    Ui::MainWindow *form = window->form();
    form->cB_Show_Filters->click();
    form->sparPart_rb->click();
    QTreeView *list = form->tvArticles;
    // A large list is searched in the background: the shot waits for the
    // filtered rows.
    auto *proxy = qobject_cast<OV_ArticleListTreeProxyModel *>(list->model());
    // The spy has to exist before the click, or a searchApplied emitted during the click would go
    // unnoticed.
    QSignalSpy applied(proxy, &OV_ArticleListTreeProxyModel::searchApplied);
    form->edSearch->setText(QStringLiteral("M8/9"));
    form->pb_Search_Grid->click();
    // wait() looks for a further emission, so it is entered only while the search is pending and
    // nothing has arrived yet; otherwise it would sit out the whole time limit.
    if (proxy && proxy->searchPending() && applied.isEmpty())
        applied.wait(IvTest::scaledTimeout(IvTest::programWaitMs));
    // Opens the first row, so the picture shows its children too if it has any.
    list->expand(list->model()->index(0, 0));
    report(QStringLiteral("count"), form->lbArticleCount->text());
}

void continueAfterEditor(MainWindow *window);

// Runs then() once the editor shows an article (at most a minute).
void afterEditorBound(MainWindow *window, const std::function<void()> &then)
{
    // The same polling pattern as in afterArticleLoad(). The condition asks for any bound article,
    // so one that is already there ends the wait on the first tick, and the time limit ends it
    // without one; then() has to cope with a null article.
    auto *timer = new QTimer(window);
    auto *clock = new QElapsedTimer;
    clock->start();
    QObject::connect(timer, &QTimer::timeout, window, [timer, clock, then] {
        if (!MainController::instance()->ui().itemObject().article() && clock->elapsed() < IvTest::scaledTimeout(IvTest::programWaitMs))
            return;
        timer->stop();
        timer->deleteLater();
        delete clock;
        then();
    });
    timer->start(100);
}

// Page by page, each shot once the event loop has shown the page; then().
void shootEditorPage(MainWindow *window, int page, const std::function<void()> &then)
{
    QTabWidget *tabs = window->form()->ArtikelTab;
    // Past the last page the chain ends. The count is asked anew at each step, so pages added or
    // removed meanwhile are respected.
    if (page >= tabs->count()) {
        then();
        return;
    }
    tabs->setCurrentIndex(page);
    QTimer::singleShot(300, window, [window, tabs, page, then] {
        // Pages are numbered from 1 with two digits, which keeps the files in page order: page 0
        // titled "Preise" is saved as "editor-01-preise".
        shoot(window, QStringLiteral("editor-%1-%2").arg(page + 1, 2, 10, QLatin1Char('0')).arg(slug(tabs->tabText(page))));
        // Called from the timer's callback, not from the previous step itself, so the call depth
        // does not grow with the number of pages.
        shootEditorPage(window, page + 1, then);
    });
}

// The generated assortment article repeats every value of its base
// article, so the editor would show every value as its own. The shown
// article keeps only the fields that differ from its base, its name and
// number: the rest and its prices come from the base (shown inherited).
QString thinOutVariant(const QUuid &id)
{
    // Works on the application's own open connection, so the changes below land in the database
    // the main window is showing.
    QSqlDatabase db = ORV_Db_Controller::instance()->connection().database();
    // Reads one article by its id. A failed query and an unknown id both give an empty record,
    // which the callers check with isEmpty().
    const auto row = [&db](const QUuid &rowId) {
        QSqlQuery query(db);
        query.prepare(QStringLiteral("SELECT * FROM Article WHERE Id = ?"));
        // Ids are kept as the 16 bytes of RFC 4122, so a QUuid is converted before it is bound and
        // converted back after reading.
        query.addBindValue(rowId.toRfc4122());
        return query.exec() && query.next() ? query.record() : QSqlRecord();
    };
    const QSqlRecord variant = row(id);
    if (variant.isEmpty())
        return QStringLiteral("article not found");
    // A NULL in the column becomes an empty byte array and then a null QUuid, which the next lines
    // treat as "no base article".
    const QUuid baseId = QUuid::fromRfc4122(variant.value(QStringLiteral("BaseArticleId")).toByteArray());
    const QSqlRecord base = baseId.isNull() ? QSqlRecord() : row(baseId);
    if (base.isEmpty())
        return QStringLiteral("no base article");
    // Columns that keep their value even when it equals the base article's: keys, state, dates,
    // name and number. Column names are compared without regard to case.
    static const QStringList kept{QStringLiteral("Id"), QStringLiteral("AssortmentId"), QStringLiteral("BaseArticleId"),
                                  QStringLiteral("ClientId"), QStringLiteral("EAN"), QStringLiteral("ArticleState"),
                                  QStringLiteral("Deleted"), QStringLiteral("Published"), QStringLiteral("CreateDate"),
                                  QStringLiteral("LastChanged"), QStringLiteral("ARTIKELNAME"),
                                  QStringLiteral("ARTIKELNUMMERHST")};
    QStringList inherited;
    for (int i = 0; i < variant.count(); ++i) {
        const QString name = variant.fieldName(i);
        // A column is cleared when both records hold a value and the two are equal as text. With
        // "12" in both it becomes NULL; with "12" and "13", or NULL on either side, it is left
        // alone.
        if (kept.contains(name, Qt::CaseInsensitive) || variant.isNull(i) || base.isNull(name)
            || variant.value(i).toString() != base.value(name).toString())
            continue;
        // Column names cannot be bound as parameters, so they go into the statement text, quoted
        // the way the driver requires.
        inherited << db.driver()->escapeIdentifier(name, QSqlDriver::FieldName) + QStringLiteral(" = NULL");
    }
    QSqlQuery update(db);
    // With nothing to clear, the UPDATE would have an empty SET list, which is not valid SQL.
    if (!inherited.isEmpty()) {
        update.prepare(QStringLiteral("UPDATE Article SET %1 WHERE Id = ?").arg(inherited.join(QStringLiteral(", "))));
        update.addBindValue(id.toRfc4122());
        if (!update.exec())
            return update.lastError().text();
    }
    QSqlQuery prices(db);
    prices.prepare(QStringLiteral("DELETE FROM Prices WHERE ArticleId = ?"));
    prices.addBindValue(id.toRfc4122());
    if (!prices.exec())
        return prices.lastError().text();
    // shootEditorPages() recognises success by the last word, "inherited", so this text and that
    // check have to change together. The other return texts must not end with it.
    return QStringLiteral("%1 fields and the prices inherited").arg(inherited.size());
}

// Every page of the generated editor for the first article of the second
// assortment's list that has a base article (with its lists), then back to
// the first assortment.
void shootEditorPages(MainWindow *window, const std::function<void()> &then)
{
    Ui::MainWindow *form = window->form();
    // Without a second assortment the reason is reported and the tour goes on with then(), so the
    // program still reaches its end.
    if (form->cbAssortments->count() < 2) {
        report(QStringLiteral("editor"), QStringLiteral("no second assortment"));
        then();
        return;
    }
    window->setAssortmentIndex(1);
    afterArticleLoad(window, [window, form, then] {
        // From here on the list holds the second assortment's rows, or as many as had arrived when
        // the wait ran out.
        QTreeView *list = form->tvArticles;
        // The first listed article that has a base article.
        QModelIndex shown = list->model()->index(0, 0);
        QString thinned;
        // At most 200 rows are tried. An article without a base is left unchanged and the next one
        // follows; the first success ends the loop, so later articles keep their values.
        for (int row = 0; row < qMin(list->model()->rowCount(), 200); ++row) {
            const QModelIndex candidate = list->model()->index(row, 0);
            thinned = thinOutVariant(candidate.data(OV_ArticleListItem::FieldId).toUuid());
            if (thinned.endsWith(QStringLiteral("inherited"))) {
                shown = candidate;
                break;
            }
        }
        report(QStringLiteral("variant"), thinned);
        // The selection follows the database change, so the editor is asked for the article after
        // its fields were cleared. If no row qualified, this is still the first row.
        list->setCurrentIndex(shown);
        afterEditorBound(window, [window, form, then] {
            const OrveloItem *article = MainController::instance()->ui().itemObject().article();
            report(QStringLiteral("editor"), article ? article->value(QStringLiteral("EAN")).toString()
                                                     : QStringLiteral("no article"));
            // The editor gets most of the width while its pages are shot.
            const QList<int> sizes = form->ArticleSplitter->sizes();
            int total = 0;
            for (int size : sizes)
                total += size;
            // The list keeps a third and the editor gets the rest: a total of 1200 is split into
            // 400 and 800. Taking the remainder by subtraction loses no pixel to rounding.
            if (sizes.size() == 2)
                form->ArticleSplitter->setSizes({total / 3, total - total / 3});
            // The old splitter sizes are captured by value, since they are needed again after the
            // last page, long after this function has returned.
            shootEditorPage(window, 0, [window, form, then, sizes] {
                form->ArticleSplitter->setSizes(sizes);
                form->ArtikelTab->setCurrentIndex(0);
                window->setAssortmentIndex(0);
                afterArticleLoad(window, then);
            });
        });
    });
}

// Like shoot(), but it hands the picture back so that it can be combined with others before save()
// writes it.
QImage grabbed(QWidget *widget)
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    return widget->grab().toImage();
}

void save(const QImage &image, const QString &name)
{
    if (g_scenario.shotsFolder.isEmpty())
        return;
    QDir().mkpath(g_scenario.shotsFolder);
    image.save(g_scenario.shotsFolder + QLatin1Char('/') + name + QStringLiteral(".png"));
}

// The editor from its page tabs down to the row below the list.
QImage editorDownTo(QTabWidget *tabs, QAbstractItemView *view)
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    // The view's lower edge in the coordinates of the tab widget, plus 40 pixels for the row below
    // it. A view at y 120 with height 200 is cut at 360, or at the widget's own height if that is
    // smaller.
    const int bottom = view->mapTo(tabs, QPoint(0, view->height())).y() + 40;
    return tabs->grab(QRect(0, 0, tabs->width(), qMin(bottom, tabs->height()))).toImage();
}

// The two pictures one above the other, a grey bar between them.
QImage stacked(const QImage &top, const QImage &bottom)
{
    const int gap = 6;
    // As wide as the wider picture and as high as both plus the gap: 800x300 over 800x320 gives
    // 800x626. Beside a narrower picture the grey fill stays visible.
    QImage out(qMax(top.width(), bottom.width()), top.height() + gap + bottom.height(), QImage::Format_RGB32);
    out.fill(Qt::gray);
    QPainter painter(&out);
    painter.drawImage(0, 0, top);
    painter.drawImage(0, top.height() + gap, bottom);
    return out;
}

// A cell's text as its view shows it.
QString shownText(QAbstractItemView *view, const QModelIndex &cell)
{
    // The model returns the raw value; the delegate turns it into the displayed text using the
    // view's locale. Without a QStyledItemDelegate the raw value is returned as text.
    const auto *delegate = qobject_cast<QStyledItemDelegate *>(view->itemDelegateForIndex(cell));
    return delegate ? delegate->displayText(cell.data(), view->locale()) : cell.data().toString();
}

// The price list of the first listed article: its first price cell edited
// to "62,50" (typed in the UI locale), then committed with Return; the
// editing and the committed cell in one picture. Then the program quits.
void editPriceCell(MainWindow *window)
{
    Ui::MainWindow *form = window->form();
    QTreeView *list = form->tvArticles;
    list->setCurrentIndex(list->model()->index(0, 0));
    afterEditorBound(window, [window, form] {
        QTabWidget *tabs = form->ArtikelTab;
        QAbstractItemView *view = MainController::instance()->ui().viewForDataDef(QStringLiteral("VK_PREIS"));
        // Each early exit here triggers Quit; otherwise the main window would stay open and the
        // run would not end.
        if (!view) {
            report(QStringLiteral("price"), QStringLiteral("no price list"));
            form->actionQuit->trigger();
            return;
        }
        // The view may sit several levels deep in a page, so the page is found by ancestry. It has
        // to be the current one for the cell to be edited and photographed.
        for (int page = 0; page < tabs->count(); ++page) {
            if (tabs->widget(page)->isAncestorOf(view))
                tabs->setCurrentIndex(page);
        }
        // The editor gets most of the width.
        const QList<int> sizes = form->ArticleSplitter->sizes();
        // A quarter for the list and three quarters for the editor: sizes adding up to 1200 become
        // 300 and 900.
        if (sizes.size() == 2)
            form->ArticleSplitter->setSizes({(sizes[0] + sizes[1]) / 4, (sizes[0] + sizes[1]) * 3 / 4});
        const int fieldId = OV_DataObjectManager::instance()->detailFieldId(QStringLiteral("VK_PREIS"), QStringLiteral("PREIS"));
        // The column follows from the position of the field in the table's field list. If the
        // field is not listed, indexOf() gives -1 and index(0, -1) is an invalid cell, just as for
        // an empty price list; isValid() below catches both.
        const int column = int(OV_DataObjectManager::instance()->tableViewFieldIds(QStringLiteral("VK_PREIS")).indexOf(fieldId));
        const QModelIndex cell = view->model()->index(0, column);
        report(QStringLiteral("price"), QStringLiteral("locale %1, rows %2, before \"%3\"")
                                            .arg(QLocale().name())
                                            .arg(view->model()->rowCount())
                                            .arg(shownText(view, cell)));
        if (!cell.isValid()) {
            form->actionQuit->trigger();
            return;
        }
        // The delay lets the changed page and splitter sizes take effect before a cell editor is
        // placed in the view.
        QTimer::singleShot(300, window, [window, form, tabs, view, cell] {
            view->setCurrentIndex(cell);
            view->edit(cell);
            // For a cell being edited, indexWidget() returns the open editor; null here means that
            // the cell did not open one as a line edit.
            auto *edit = qobject_cast<QLineEdit *>(view->indexWidget(cell));
            if (!edit) {
                report(QStringLiteral("price"), QStringLiteral("no cell editor"));
                form->actionQuit->trigger();
                return;
            }
            edit->selectAll();
            edit->del();
            // Typed key by key, so the editor's input checks apply as for a user. The comma is the
            // decimal separator, which fits a locale such as German; the "price" event above names
            // the locale in use.
            QTest::keyClicks(edit, QStringLiteral("62,50"));
            report(QStringLiteral("price-typed"), edit->text());
            // Taken before Return, because committing closes the cell editor.
            const QImage editing = editorDownTo(tabs, view);
            QTest::keyClick(edit, Qt::Key_Return);
            // Committing and closing go through the event loop, so the result is read a moment
            // later.
            QTimer::singleShot(300, window, [form, tabs, view, cell, editing] {
                QSqlQuery stored(ORV_Db_Controller::instance()->connection().database());
                // Reads the price back from the database, so the event shows what was stored as
                // well as what the cell displays. The first row by Sequence is compared with the
                // first row of the view.
                stored.prepare(QStringLiteral("SELECT PREIS FROM Prices WHERE ArticleId = ? ORDER BY Sequence"));
                stored.addBindValue(MainController::instance()->ui().itemObject().article()->value(QStringLiteral("Id")).toUuid().toRfc4122());
                report(QStringLiteral("price-stored"),
                       QStringLiteral("shown \"%1\", stored %2, editor open %3")
                           .arg(shownText(view, cell),
                                stored.exec() && stored.next() ? stored.value(0).toString() : QStringLiteral("none"),
                                view->indexWidget(cell) ? QStringLiteral("yes") : QStringLiteral("no")));
                save(stacked(editing, editorDownTo(tabs, view)), QStringLiteral("price-cell-german"));
                form->actionQuit->trigger();
            });
        });
    });
}

// A profile whose one check fails on the first and the last listed article:
// its name, empty when it was not saved (*error says why).
QString seedValidationProfile(MainWindow *window, QString *error)
{
    QAbstractItemModel *grid = window->form()->tvArticles->model();
    const int rows = grid->rowCount();
    QStringList eans;
    // With 500 rows these are rows 0 and 499; a list with a single row gives the same EAN twice.
    for (int row : {0, rows - 1})
        eans << grid->index(row, 0).data(OV_ArticleListItem::FieldEan).toString();
    OV_ValidationProfileEntry profile;
    *error = saveBlockedEanProfile(eans, QStringLiteral("Gesperrte Artikel"), QStringLiteral("Stammdaten"),
                                   QStringLiteral("EAN gesperrt"), &profile);
    // An empty error text means that the profile was saved and its entry filled in.
    if (!error->isEmpty())
        return QString();
    return profile.name();
}

// Set by validateFromMenu() and read by onValidationRun(). The latter is started by the event
// filter when the dialog shows, so the name cannot be passed as an argument.
QString g_validationProfile;

// The menus from the menu bar down to the one holding the action, each
// with the entry that opens the next (the last with the action itself).
bool menuPath(QMenu *menu, QAction *target, QList<QPair<QMenu *, QAction *>> &path)
{
    // A depth-first search: this menu joins the path first and its entry is filled in while the
    // actions are tried. For Tools > Validation > Run the result is (Tools, Validation),
    // (Validation, Run).
    path.append({menu, nullptr});
    for (QAction *action : menu->actions()) {
        if (action == target) {
            path.last().second = target;
            return true;
        }
        path.last().second = action;
        // Hidden submenus are skipped, as a user could not open them. A failed search below has
        // removed its own step again, so path.last() is this menu on the next turn.
        if (action->menu() && action->isVisible() && menuPath(action->menu(), target, path))
            return true;
    }
    // The action is not below this menu, so its step is taken back and the caller's step is the
    // last one again.
    path.removeLast();
    return false;
}

// "Execute Validation" clicked in its opened menus; the window with the
// open menus drawn over it.
void validateFromMenu(MainWindow *window)
{
    QString error;
    g_validationProfile = seedValidationProfile(window, &error);
    if (g_validationProfile.isEmpty()) {
        report(QStringLiteral("validation-profile"), QStringLiteral("not saved: ") + error);
        window->form()->actionQuit->trigger();
        return;
    }
    report(QStringLiteral("validation-profile"), g_validationProfile);
    QAction *execute = window->form()->actionExecute_Validation;
    QMenuBar *bar = window->form()->menuBar;
    QList<QPair<QMenu *, QAction *>> path;
    bool found = false;
    for (QAction *top : bar->actions()) {
        // The first match wins; the flag keeps later top-level menus from adding to the path.
        if (!found && top->menu() && top->isVisible())
            found = menuPath(top->menu(), execute, path);
    }
    if (!found) {
        report(QStringLiteral("menu"), QStringLiteral("no menu with Execute Validation"));
        window->form()->actionQuit->trigger();
        return;
    }
    // The first menu opens under its title in the menu bar; each further one opens at the upper
    // right corner of the entry leading to it.
    QPoint where = bar->mapToGlobal(bar->actionGeometry(path.first().first->menuAction()).bottomLeft());
    for (const auto &[menu, entry] : path) {
        // popup() returns at once, where exec() would wait for a choice, so all menus of the path
        // can be open together.
        menu->popup(where);
        // The entry's geometry, needed for the next menu's position, is right only after the menu
        // has been laid out.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        menu->setActiveAction(entry);
        where = menu->mapToGlobal(menu->actionGeometry(entry).topRight());
    }
    QTimer::singleShot(400, window, [window, path, execute] {
        // Grabbing the window leaves out the menus, which are windows of their own. Each is
        // grabbed separately and drawn at its offset from the main window.
        QImage picture = grabbed(window);
        QPainter painter(&picture);
        for (const auto &step : path)
            painter.drawImage(step.first->mapToGlobal(QPoint()) - window->mapToGlobal(QPoint()), grabbed(step.first));
        // Ends the drawing on the picture before it is saved.
        painter.end();
        save(picture, QStringLiteral("validation-from-menu"));
        QStringList names;
        for (const auto &step : path)
            names << step.first->title().remove(QLatin1Char('&'));
        report(QStringLiteral("menu"), names.join(QLatin1Char('/')) + QLatin1Char('/') + execute->text()
                                           + (execute->isEnabled() ? QStringLiteral(" enabled") : QStringLiteral(" disabled")));
        QMenu *last = path.last().first;
        // Sends the click to the innermost menu, so the menu itself triggers the action and
        // closes, as it does for a user. The dialog that follows is picked up by the event filter.
        QTest::mouseClick(last, Qt::LeftButton, Qt::NoModifier, last->actionGeometry(execute).center());
    });
}

void onValidationRun(ExecuteValidationDialog *dialog)
{
    auto *profiles = dialog->findChild<QComboBox *>(QStringLiteral("ProfileCb"));
    // findText() returns -1 for a name that is not in the list, which leaves the combo box without
    // a selection.
    if (profiles)
        profiles->setCurrentIndex(profiles->findText(g_validationProfile));
    report(QStringLiteral("window"), QStringLiteral("ExecuteValidationDialog | ") + dialog->windowTitle());
    // The picture comes before the click on OK, as the click moves the dialog on.
    shoot(dialog, QStringLiteral("validation-run-dialog"));
    if (auto *ok = dialog->findChild<QPushButton *>(QStringLiteral("OkBtn")))
        ok->click();
}

void onFindings(ValidationErrorDialog *findings)
{
    QTableView *view = findings->view();
    report(QStringLiteral("findings"), QString::number(view->model()->rowCount()));
    // Enlarges the window to at least 900x420; a larger one keeps its size.
    findings->resize(qMax(findings->width(), 900), qMax(findings->height(), 420));
    view->setCurrentIndex(view->model()->index(0, 0));
    QTimer::singleShot(300, findings, [findings] {
        shoot(findings, QStringLiteral("validation-findings"));
        findings->close();
        const auto windows = QApplication::topLevelWidgets();
        // This handler knows only the findings window, so it looks for the main window among the
        // application's top-level widgets to quit from there.
        for (QWidget *widget : windows) {
            if (auto *window = qobject_cast<MainWindow *>(widget))
                window->form()->actionQuit->trigger();
        }
    });
}

void reportRights(MainWindow *window);

void onMainWindow(MainWindow *window)
{
    // The longest pause of the event loop while the start prepared the window.
    if (g_heartbeat) {
        report(QStringLiteral("stall"), QString::number(g_heartbeat->longestMs));
        g_heartbeat->timer.stop();
    }
    report(QStringLiteral("title"), window->windowTitle());
    report(QStringLiteral("assortment"), window->form()->cbAssortments->currentText());
    // This scenario ends here, without waiting for the article list: it is about the access rights
    // after the sign-in.
    if (g_scenario.name == QLatin1String("signin")) {
        reportRights(window);
        window->form()->actionQuit->trigger();
        return;
    }
    const QList<QLabel *> labels = window->statusBar()->findChildren<QLabel *>();
    for (QLabel *label : labels) {
        // The label is recognised by how its text begins, so a changed wording makes the
        // "connection" event disappear.
        if (label->text().startsWith(QStringLiteral("Connected to")))
            report(QStringLiteral("connection"), label->text());
    }
    // One picture in the middle of the load, with its progress.
    auto *middle = new QMetaObject::Connection;
    *middle = QObject::connect(&MainController::instance()->articleListModel(), &OV_ArticleListTreeModel::loadProgress,
                               window, [window, middle](int shown, int expected) {
                                   // The picture is taken at the first progress signal between a
                                   // third and the end: with 900 rows expected, at 300 to 899
                                   // shown. A load that jumps over this range gives no picture,
                                   // and an unknown total is ignored.
                                   if (expected <= 0 || shown < expected / 3 || shown >= expected)
                                       return;
                                   // Disconnected before the connection object is freed and before
                                   // the picture is taken, so no further progress signal can enter
                                   // this block.
                                   QObject::disconnect(*middle);
                                   delete middle;
                                   const auto *status = window->findChild<QLabel *>(QStringLiteral("lbStatus"));
                                   report(QStringLiteral("loading"), status ? status->text() : QString());
                                   shoot(window, QStringLiteral("main-window-loading"));
                               });
    afterArticleLoad(window, [window] {
        report(QStringLiteral("count"), window->form()->lbArticleCount->text());
        if (g_scenario.name == QLatin1String("price")) {
            editPriceCell(window);
            return;
        }
        if (g_scenario.name == QLatin1String("validation")) {
            validateFromMenu(window);
            return;
        }
        shoot(window, QStringLiteral("main-window"));
        // Any scenario without a branch of its own takes the full tour, which ends in
        // continueAfterEditor().
        shootEditorPages(window, [window] { continueAfterEditor(window); });
    });
}

// The UI designer on the editor's description and the image viewer on a
// picture written now; the dialog filter shoots and closes each.
void openEditorDialogs(MainWindow *window)
{
    UIWidgetsDialog designer(window);
    designer.setUiModel(MainController::instance()->ui().uiModel());
    designer.setDataTypeModel(OV_DataDefinitionItemSortFilterProxyModel::instance());
    designer.resize(1200, 800);
    // exec() blocks here in its own event loop. The event filter's zero timer fires inside that
    // loop, and onOtherDialog() takes the picture and rejects the dialog, which lets exec()
    // return.
    designer.exec();
    // A folder of this process: the test runs start in parallel.
    const QTemporaryDir folder;
    const QString picture = folder.filePath(QStringLiteral("iv-shot-picture.png"));
    // The viewer gets a picture of the main window as its file. The temporary folder is removed
    // when this function ends, after the viewer has been closed.
    if (folder.isValid() && window->grab().save(picture)) {
        OV_ImageViewerDialog viewer(picture, window);
        viewer.resize(900, 650);
        viewer.exec();
    }
}

void continueAfterEditor(MainWindow *window)
{
    openEditorDialogs(window);
    useFilterPanel(window);
    shoot(window, QStringLiteral("main-window-filter"));
    // Every dialog the main window offers now opens (and is closed again
    // by the filter) before the program quits.
    for (QAction *action : {window->form()->actionPaths, window->form()->actionAboutIV,
                            window->form()->actionORVN_Support, window->form()->actionAttributions,
                            window->form()->actionview_Assortment, window->form()->actionAssortment,
                            window->form()->actionSupplier}) {
        // Disabled actions are reported as well, so the output shows which dialogs were not
        // available.
        report(QStringLiteral("action"),
               action->objectName() + (action->isEnabled() ? QStringLiteral(" enabled") : QStringLiteral(" disabled")));
        if (action->isEnabled())
            action->trigger();
    }
    window->form()->actionQuit->trigger();
}

// One attempt per pair of the scenario, each refusal's message reported;
// Cancel when none is left.
void onSignInDialog(OV_SignInDialog *dialog, int done)
{
    // The parameter counts the attempts refused so far: 0 is the fresh dialog, and from 1 on the
    // message label holds the last refusal.
    if (done == 0) {
        report(QStringLiteral("signin"), dialog->windowTitle());
        shoot(dialog, QStringLiteral("sign-in-dialog"));
    } else {
        report(QStringLiteral("signin-refused"), dialog->findChild<QLabel *>(QStringLiteral("message_lb"))->text());
    }
    // signIn is a flat list of name, password, name, password. Attempt n uses the entries 2n and
    // 2n+1: with four entries, attempts 0 and 1 run, and at 2 the index 5 is out of range, so the
    // dialog is cancelled. A name without a password at the end is not used.
    if (2 * done + 1 >= g_scenario.signIn.size()) {
        dialog->findChild<QAbstractButton *>(QStringLiteral("cancel_btn"))->click();
        return;
    }
    dialog->findChild<QLineEdit *>(QStringLiteral("userName_tb"))->setText(g_scenario.signIn.at(2 * done));
    dialog->findChild<QLineEdit *>(QStringLiteral("password_tb"))->setText(g_scenario.signIn.at(2 * done + 1));
    // The next step once this attempt is refused (a signed-in dialog closes).
    const QPointer<OV_SignInDialog> guarded(dialog);
    // A successful sign-in closes the dialog and may destroy it, so it is reached only through the
    // guarded pointer afterwards.
    dialog->findChild<QAbstractButton *>(QStringLiteral("signIn_btn"))->click();
    QTimer::singleShot(0, [guarded, done] {
        // The next pair is tried only if the dialog is still open and has counted exactly this
        // refusal; in any other state the chain stops here.
        if (guarded && guarded->isVisible() && guarded->failedAttempts() == done + 1)
            onSignInDialog(guarded, done + 1);
    });
}

// The rights' state as the main window shows it after the sign-in.
void reportRights(MainWindow *window)
{
    const auto *note = window->findChild<QLabel *>(QStringLiteral("lbAccessRights"));
    report(QStringLiteral("rights"), note ? note->text() : QStringLiteral("(no note)"));
    QAction *users = window->form()->actionUser;
    // For a disabled action the tool tip is added to the event, as the place where the window can
    // tell why.
    report(QStringLiteral("action"), users->objectName() + (users->isEnabled() ? QStringLiteral(" enabled")
                                                                               : QStringLiteral(" disabled | ") + users->toolTip()));
}

void onOtherDialog(QDialog *dialog)
{
    // The name comes from the meta object, so dialogs of different classes get separate picture
    // names without being listed here.
    const QString name = QString::fromLatin1(dialog->metaObject()->className());
    report(QStringLiteral("window"), name + QStringLiteral(" | ") + dialog->windowTitle());
    // The validation's progress runs to its end.
    if (g_scenario.name == QLatin1String("validation") && qobject_cast<QProgressDialog *>(dialog))
        return;
    shoot(dialog, slug(name));
    // Rejecting ends a dialog opened with exec(), so the code that opened it continues as if the
    // user had cancelled.
    dialog->reject();
}

// Recognises new windows and starts their handlers. It watches without interfering: each path
// through the filter returns false, so events reach their receivers unchanged.
class Driver : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *object, QEvent *event) override
    {
        // The filter sees the events of all objects in the application's thread, so the cheapest
        // test comes first and drops nearly everything.
        if (event->type() != QEvent::Show || !object->isWidgetType())
            return false;
        auto *widget = static_cast<QWidget *>(object);
        // A property, not a pointer set: a later window may reuse an address.
        if (!widget->isWindow() || widget->property("ivDriverSeen").toBool())
            return false;
        // Each window is handled once. One that is hidden and shown again keeps the mark and is
        // not handled a second time.
        widget->setProperty("ivDriverSeen", true);
        // The splash is handled at once, within its show event, so the heartbeat starts before
        // further start-up work. The handlers for other windows run from a zero timer after the
        // event has been delivered, and the window as context drops the call if it is gone by
        // then. Specific types are tested before QDialog, because a QMessageBox, for one, is a
        // QDialog too and would end up in the last branch.
        if (auto *splash = qobject_cast<QSplashScreen *>(widget)) {
            report(QStringLiteral("splash"), QString());
            startHeartbeat();
            shoot(splash, QStringLiteral("splash"));
        } else if (auto *signIn = qobject_cast<OV_SignInDialog *>(widget)) {
            QTimer::singleShot(0, signIn, [signIn] { onSignInDialog(signIn, 0); });
        } else if (auto *dialog = qobject_cast<formDatabaseSettings *>(widget)) {
            QTimer::singleShot(0, dialog, [dialog] { onProfileDialog(dialog); });
        } else if (auto *box = qobject_cast<QMessageBox *>(widget)) {
            QTimer::singleShot(0, box, [box] { onMessageBox(box); });
        } else if (auto *run = qobject_cast<ExecuteValidationDialog *>(widget)) {
            QTimer::singleShot(0, run, [run] { onValidationRun(run); });
        } else if (auto *findings = qobject_cast<ValidationErrorDialog *>(widget)) {
            QTimer::singleShot(0, findings, [findings] { onFindings(findings); });
        } else if (auto *window = qobject_cast<MainWindow *>(widget)) {
            QTimer::singleShot(0, window, [window] { onMainWindow(window); });
        } else if (auto *other = qobject_cast<QDialog *>(widget)) {
            QTimer::singleShot(0, other, [other] { onOtherDialog(other); });
        }
        return false;
    }
};

void installOnApplication()
{
    // The hook runs for whatever application object is created; without a scenario, or in a
    // program without widgets, it does nothing.
    if (!g_installed || !qobject_cast<QApplication *>(QCoreApplication::instance()))
        return;
    // The application object owns the filter and deletes it at its own end.
    qApp->installEventFilter(new Driver(qApp));
}

} // namespace

// Registers the hook during static initialisation; Qt calls it while the application object is
// being constructed, before the program can show its first window.
Q_COREAPP_STARTUP_FUNCTION(installOnApplication)

void installStartupDriver(const StartupScenario &scenario)
{
    // Kept as a copy, since the handlers read it during the whole run and the caller's object may
    // be gone by then.
    g_scenario = scenario;
    g_installed = true;
}
