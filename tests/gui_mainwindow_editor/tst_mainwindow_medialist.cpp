// Pictures added to the current article from the real window's editor: the
// "Add Images" button with files chosen in its file dialog (siblings of
// other picture extensions come along), and picture files dropped on the
// media list (other files are refused); each runs the image import dialog,
// whose import writes the media rows and copies the files.

#include "ArticleGenerator.h"
#include "BackendFixture.h"
#include "FileDialogChoice.h"
#include "MainWindowFixture.h"
#include "MessageBoxCloser.h"
#include "TestMain.h"

#include "app/MainController.h"
#include "articlelist/OV_ArticleListTreeModel.h"
#include "core/datadef/OV_DataObjectManager.h"
#include "core/items/OV_ArticleListItem.h"
#include "core/items/Orvelo_Medien.h"
#include "db/tables/Orvelo_Medien_DB_Object.h"
#include "gui/editor/ORVUi.h"
#include "gui/editor/OV_ItemObject.h"
#include "gui/editor/uikit/OV_TableView.h"
#include "gui/media/ImportImageDialog.h"

#include "ui_MainWindow.h"

#include <QApplication>
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QFileDialog>
#include <QImage>
#include <QMimeData>
#include <QPointer>
#include <QPushButton>
#include <QSet>
#include <QSignalSpy>
#include <QSortFilterProxyModel>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeView>

#include <memory>

namespace {

MainController *mediaListController()
{
    return MainController::instance();
}

// The sources of the article's stored media rows, sorted.
QStringList storedSources(const QUuid &article)
{
    // Read from the table and not from the view, so a case can tell what is stored from what is
    // listed. Only file names are kept, so the folder part of a stored source plays no role in the
    // comparisons; duplicates stay in the list.
    QList<Orvelo_Medien> rows;
    Orvelo_Medien_DB_Object::instance()->select(rows, {article}, Orvelo_Medien_DB_Object::WhereArticle);
    QStringList sources;
    for (const Orvelo_Medien &row : std::as_const(rows))
        sources.append(QFileInfo(row.value(Orvelo_Medien::FieldQuelle).toString()).fileName());
    sources.sort();
    return sources;
}

// Runs the modal dialogs as they appear: the file dialog chooses the file,
// the import dialog imports; records the class names seen.
class MediaListDialogs : public QObject
{
public:
    explicit MediaListDialogs(const QString &chosen) : m_chosen(chosen)
    {
        // Qt timers also fire inside the nested event loop of a modal dialog, so polling goes on
        // while the caller is blocked in a click. The object therefore has to exist before the
        // action that opens a dialog.
        connect(&m_timer, &QTimer::timeout, this, &MediaListDialogs::poll);
        m_timer.start(10);
    }
    // What appeared, in order: a fixed word for a file or import dialog, "title|text" for a
    // message box. Cases compare the whole list, so an unexpected dialog fails them too.
    QStringList seen;
    // File names the import dialog offered when it was first seen, read before its import button
    // is clicked.
    QStringList importList;

private:
    void poll()
    {
        // Null while no modal widget is up; each cast then gives null and the poll does nothing.
        QWidget *modal = QApplication::activeModalWidget();
        if (auto *files = qobject_cast<QFileDialog *>(modal)) {
            // The dialog's own API: the file chosen, the dialog ended as
            // accepted (its selection is what the caller reads).
            if (firstSeen(files))
                seen << QStringLiteral("file dialog");
            // A selection other than the chosen file is added to the record, so the case fails on
            // its comparison and shows what was selected instead.
            const QStringList selected = chooseInFileDialog(files, m_chosen);
            if (selected != QStringList{m_chosen})
                seen << QStringLiteral("file dialog selected ") + selected.join(QLatin1Char(';'));
            // QFileDialog redeclares done() as protected, QDialog has it public. The call is
            // virtual, so the file dialog's own handling still runs.
            static_cast<QDialog *>(files)->done(QDialog::Accepted);
        } else if (auto *import = qobject_cast<ImportImageDialog *>(modal); import && firstSeen(import)) {
            seen << QStringLiteral("import dialog");
            for (const Orvelo_Medien &row : std::as_const(import->imageModel()->rows))
                importList << row.value(Orvelo_Medien::FieldQuelle).toUrl().fileName();
            importList.sort();
            // Clicked from the event loop: a box the import shows is
            // answered by the next poll.
            QPushButton *button = import->findChild<QPushButton *>(QStringLiteral("btImport"));
            // The button is the context object of the call, so the click is dropped if the dialog
            // is destroyed first. Later polls that meet the same dialog skip this branch through
            // firstSeen(), so it is clicked once.
            QTimer::singleShot(0, button, &QPushButton::click);
        } else if (auto *box = qobject_cast<QMessageBox *>(modal)) {
            seen << box->windowTitle() + QLatin1Char('|') + box->text();
            box->done(QMessageBox::Ok);
        }
    }
    // Full path for the file dialog; empty in the drop cases, which expect no file dialog.
    QString m_chosen;
    // Dialogs already answered (a deleted one's address may come again).
    QList<QPointer<QObject>> m_imported;
    // True once per living dialog. Polls come every 10 ms and usually meet the same dialog several
    // times; without this check each of them would record it again.
    bool firstSeen(QObject *dialog)
    {
        // A QPointer turns null when its object is destroyed. Dropping those entries first lets a
        // new dialog at a reused address count as new.
        m_imported.removeAll(nullptr);
        for (const QPointer<QObject> &seenBefore : std::as_const(m_imported)) {
            if (seenBefore == dialog)
                return false;
        }
        m_imported.append(dialog);
        return true;
    }
    QTimer m_timer;
};

// The view's drop handler, reached as the drag manager reaches it.
struct MediaListDropAccess : OV_TableView
{
    // Naming the protected handler through the derived struct is allowed, and the resulting member
    // pointer can be called on a plain OV_TableView. No object of this struct is needed, and an
    // override in the view's real class is still reached.
    static auto handler() { return &MediaListDropAccess::dropEvent; }
};

} // namespace

// All cases share one window, one article pool and one media folder, and imported rows are not
// removed afterwards. Each case therefore measures against the sources its article had at the
// start, not against an empty list.
class MainWindowMediaListTest : public QObject
{
    Q_OBJECT

    BackendFixture fixture;
    ArticleGenerator::Dataset data;
    std::unique_ptr<MainWindow> window;
    // Target of the copies for all cases. The button cases check only that a file of the imported
    // name exists here, so names must differ between cases, or a copy left by an earlier one would
    // satisfy the check.
    QTemporaryDir mediaFolder;
    int m_case = 0;

    QTreeView *articleView() const { return window->form()->tvArticles; }

    bool showArticle(const QUuid &id)
    {
        return mainWindowShowArticle(articleView(), id);
    }

    // A shown article of its own for each case.
    QUuid nextArticle()
    {
        // Walks the top-level rows, skipping null and repeated ids, and picks by a running counter
        // that wraps around: with eight ids, calls 0 to 7 give each id once and call 8 gives the
        // first again. An empty list gives a null id, which the callers check.
        const QAbstractItemModel *model = articleView()->model();
        QList<QUuid> ids;
        for (int row = 0; row < model->rowCount(); ++row) {
            const QUuid id = model->index(row, 0).data(OV_ArticleListItem::FieldId).toUuid();
            if (!id.isNull() && !ids.contains(id))
                ids.append(id);
        }
        return ids.isEmpty() ? QUuid() : ids.value(m_case++ % ids.size());
    }
    static QStringList sorted(QStringList list)
    {
        list.sort();
        return list;
    }

    OV_TableView *mediaView() const
    {
        return qobject_cast<OV_TableView *>(mediaListController()->ui().viewForDataDef(QStringLiteral("Medien")));
    }

    // The sources the editor's media list shows, sorted.
    QStringList listedSources() const
    {
        QStringList sources;
        OV_TableView *view = mediaView();
        // The position of the field in the configured column list serves as the model column. If
        // the field were not configured this would be -1, and each row would yield an empty name.
        const int sourceColumn = int(OV_DataObjectManager::instance()->tableViewFieldIds(QStringLiteral("Medien")).indexOf(
            Orvelo_Medien::FieldQuelle));
        for (int row = 0; view && row < view->model()->rowCount(); ++row)
            sources.append(QFileInfo(view->model()->index(row, sourceColumn).data().toString()).fileName());
        sources.sort();
        return sources;
    }

    // Brings the widget's page to the front in each tab widget around it, however deeply they are
    // nested.
    static void showPageOf(QWidget *widget)
    {
        QList<std::pair<QTabWidget *, QWidget *>> pages;
        // QTabWidget keeps its pages in an inner stacked widget, so a page's tab widget is its
        // grandparent. indexOf() rules out grandchildren that are not pages. Prepending makes the
        // outermost tabs switch first.
        for (QWidget *w = widget; w && w->parentWidget(); w = w->parentWidget()) {
            auto *tabs = qobject_cast<QTabWidget *>(w->parentWidget()->parentWidget());
            if (tabs && tabs->indexOf(w) >= 0)
                pages.prepend({tabs, w});
        }
        for (const auto &[tabs, page] : pages)
            tabs->setCurrentWidget(page);
    }

    // Writes the files of the case into a folder of its own: pictures, or
    // text where the name says ".txt" or starts with "text-".
    static bool writeFiles(const QString &folder, const QStringList &names)
    {
        for (const QString &name : names) {
            const QString path = folder + QLatin1Char('/') + name;
            if (name.endsWith(QLatin1String(".txt")) || name.startsWith(QLatin1String("text-"))) {
                QFile file(path);
                if (!file.open(QIODevice::WriteOnly) || file.write("kein Bild") < 0)
                    return false;
                continue;
            }
            QImage picture(16, 8, QImage::Format_RGB32);
            picture.fill(Qt::darkCyan);
            const QString suffix = QFileInfo(name).suffix().toLower();
            // The format is passed explicitly, chosen from the lower-cased suffix: "GROSS.JPG" is
            // written as JPG, as is any suffix other than tif and png. TIFF needs Qt's image
            // format plugin; without it save() returns false and the case stops at its check of
            // writeFiles().
            if (!picture.save(path, suffix == QLatin1String("tif") ? "TIFF" : suffix == QLatin1String("png") ? "PNG" : "JPG"))
                return false;
        }
        return true;
    }

private slots:
    void initTestCase()
    {
        IV_REQUIRE_NO_PROBLEM(fixture.setUp(QStringLiteral("mwmedia")) ? QString() : fixture.problem());
        QCOMPARE(ArticleGenerator::loadModel(), QString());
        window = std::make_unique<MainWindow>(fixture.connectionText());
        MainController *controller = mediaListController();
        // The connection is made asynchronously after the window is constructed; seeding and
        // loading wait until it is settled.
        QVERIFY(QTest::qWaitFor([controller] { return !controller->connectionPending(); }, 20000));
        QVERIFY(controller->isConnected());
        ArticleGenerator::Profile profile;
        profile.poolArticles = 8;
        profile.seed = 53;
        profile.sparePartPercent = 0;
        QCOMPARE(MainWindowFixture::seedPool(profile, &data), QString());
        window->show();
        // The spy is set up before the reload, and its count is tested before wait(): wait() only
        // notices signals emitted after it starts, so one emitted during reloadArticleList() would
        // otherwise end in a timeout.
        QSignalSpy finished(&controller->articleListModel(), &OV_ArticleListTreeModel::loadArticleFinished);
        window->reloadArticleList();
        QVERIFY(!finished.isEmpty() || finished.wait(20000));
        QVERIFY(QTest::qWaitFor(mainWindowListLoaded, 20000));
        QVERIFY(mediaFolder.isValid());
        controller->importMediaController().setMediaPath(controller->clientId(), mediaFolder.path());
    }
    void cleanup()
    {
        // A failed case leaves no import dialog behind.
        for (QWidget *top : QApplication::topLevelWidgets()) {
            if (auto *dialog = qobject_cast<ImportImageDialog *>(top))
                dialog->reject();
        }
    }
    void cleanupTestCase()
    {
        // The window works on the fixture's connection, so it goes before the fixture is torn
        // down.
        window.reset();
        fixture.tearDown();
    }

    void addImagesButtonImportsChosenFiles_data()
    {
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<QString>("chosen");
        // List these in sorted order: they are compared directly with the sorted names from the
        // import dialog.
        QTest::addColumn<QStringList>("imported");

        QTest::newRow("one picture") << QStringList{"bild-1.jpg"} << "bild-1.jpg" << QStringList{"bild-1.jpg"};
        QTest::newRow("siblings come along")
            << QStringList{"teil.jpg", "teil.png", "teil.tif", "teil.txt"} << "teil.jpg"
            << QStringList{"teil.jpg", "teil.png", "teil.tif"};
        QTest::newRow("upper-case extension: no siblings")
            << QStringList{"GROSS.JPG", "GROSS.png"} << "GROSS.JPG" << QStringList{"GROSS.JPG"};
        // The drop's check: a file named as a picture that is none.
        QTest::newRow("text named as a picture") << QStringList{"text-falsch.jpg"} << "text-falsch.jpg" << QStringList{};
    }
    void addImagesButtonImportsChosenFiles()
    {
        QFETCH(QStringList, files);
        QFETCH(QString, chosen);
        QFETCH(QStringList, imported);
        QTemporaryDir source;
        QVERIFY(writeFiles(source.path(), files));
        const QUuid id = nextArticle();
        QVERIFY(!id.isNull());
        QVERIFY(showArticle(id));
        const QStringList before = storedSources(id);
        QCOMPARE(listedSources(), before);
        QPushButton *button = nullptr;
        // Found by its caption within the article tab; should several buttons carry it, the last
        // one is used.
        for (QPushButton *b : window->form()->ArtikelTab->findChildren<QPushButton *>()) {
            if (b->text() == QLatin1String("Add Images"))
                button = b;
        }
        QVERIFY(button);
        showPageOf(button);

        MediaListDialogs dialogs(source.filePath(chosen));
        button->click();
        if (imported.isEmpty()) {
            QTRY_COMPARE(dialogs.seen, (QStringList{QStringLiteral("file dialog"),
                                                    QStringLiteral("Add Images|Not a picture:\n") + chosen}));
            // Time for a late import dialog to show up; the record must still hold just the file
            // dialog and the refusal.
            QTest::qWait(200);
            QCOMPARE(dialogs.seen.size(), 2);
            QCOMPARE(storedSources(id), before);
            return;
        }
        // Waits for the stored rows first, as the import may finish after click() returns. The sum
        // is sorted again because appending breaks the order: {"z.jpg"} plus {"teil.jpg"} must
        // compare as {"teil.jpg", "z.jpg"}.
        QTRY_COMPARE_WITH_TIMEOUT(storedSources(id), sorted(before + imported), 20000);
        QCOMPARE(dialogs.seen, (QStringList{QStringLiteral("file dialog"), QStringLiteral("import dialog")}));
        QCOMPARE(dialogs.importList, imported);
        QTRY_COMPARE(listedSources(), sorted(before + imported));
        for (const QString &name : std::as_const(imported))
            QVERIFY2(QFileInfo::exists(mediaFolder.filePath(name)), qPrintable(name));
    }

    void dropOnMediaListTakesPictures_data()
    {
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<QStringList>("imported");
        // Keep the order of the dropped files: the names are joined in this order to form the
        // expected message text.
        QTest::addColumn<QStringList>("refused");

        QTest::newRow("two pictures") << QStringList{"tropfen-1.png", "tropfen-2.jpg"}
                                      << QStringList{"tropfen-1.png", "tropfen-2.jpg"} << QStringList{};
        QTest::newRow("a text file among pictures") << QStringList{"gut.png", "text-schlecht.png"}
                                                    << QStringList{"gut.png"} << QStringList{"text-schlecht.png"};
        QTest::newRow("no picture at all") << QStringList{"notiz.txt"} << QStringList{} << QStringList{"notiz.txt"};
    }
    void dropOnMediaListTakesPictures()
    {
        QFETCH(QStringList, files);
        QFETCH(QStringList, imported);
        QFETCH(QStringList, refused);
        QTemporaryDir source;
        QVERIFY(writeFiles(source.path(), files));
        const QUuid id = nextArticle();
        QVERIFY(!id.isNull());
        QVERIFY(showArticle(id));
        const QStringList before = storedSources(id);
        OV_TableView *view = mediaView();
        QVERIFY(view);
        showPageOf(view);
        QVERIFY(view->acceptDrops());

        // The drop event keeps only a pointer to this data, so it has to outlive the event.
        QMimeData mime;
        QList<QUrl> urls;
        for (const QString &name : std::as_const(files))
            urls.append(QUrl::fromLocalFile(source.filePath(name)));
        mime.setUrls(urls);
        MediaListDialogs dialogs{QString()};
        QDropEvent drop(QPointF(view->viewport()->rect().center()), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        // Handed to the view as the drag manager does once the view took
        // the drag.
        QSignalSpy dropped(view, &OV_TableView::mimeDataDroped);
        (view->*MediaListDropAccess::handler())(&drop);
        // Checked without waiting: the signal has to be emitted while the handler runs.
        QCOMPARE(dropped.size(), 1);

        // The refusal comes before the import dialog. For "gut.png" and "text-schlecht.png" the
        // record is the box naming "text-schlecht.png", then "import dialog"; for "notiz.txt"
        // alone it is just the box.
        QStringList expectedSeen;
        if (!refused.isEmpty())
            expectedSeen << QStringLiteral("Add Images|Not a picture:\n") + refused.join(QLatin1Char('\n'));
        if (!imported.isEmpty()) {
            expectedSeen << QStringLiteral("import dialog");
            QTRY_COMPARE_WITH_TIMEOUT(storedSources(id), sorted(before + imported), 20000);
        }
        QTRY_COMPARE(dialogs.seen, expectedSeen);
        // Nothing more comes.
        QTest::qWait(200);
        QCOMPARE(dialogs.seen, expectedSeen);
        // With nothing imported this equals the state before the drop, so it also proves that a
        // refused file leaves no row.
        QCOMPARE(storedSources(id), sorted(before + imported));
        QCOMPARE(listedSources(), sorted(before + imported));
        QCOMPARE(dialogs.importList, imported);
    }
};

IV_TEST_CLASS(MainWindowMediaListTest)

#include "tst_mainwindow_medialist.moc"
