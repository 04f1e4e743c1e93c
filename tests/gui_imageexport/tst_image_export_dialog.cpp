// The image export dialog per back end: the form's start state and its
// refusals, an assortment's media copied on the pool (product-format images
// one folder up), "Changed since" bounding the selection and an unchanged
// second run copying nothing, failures listed under "not all images could
// be exported" (each run's list its own), names kept inside the folder, and
// Cancel stopping the run at the next file.

#include "DataStateDb.h"
#include "FileDialogChoice.h"
#include "MediaTestFiles.h"
#include "ScreenShot.h"
#include "SkipGuard.h"
#include "DesktopApplication.h"
#include "TestApplication.h"
#include "TestMain.h"

#include "gui/dialogs/ErrorListDialog.h"
#include "gui/media/ExportImagesToLocalDirectoryDialog.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMessageBox>
#include <QProgressDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>

IV_TEST_APPLICATION(IvTest::DesktopApplication)

namespace {

// The one change time of all media here. A bound a day later (3 January 2020) leaves them out, a
// day earlier (1 January) takes them in.
const QDateTime changedAt(QDate(2020, 1, 2), QTime(3, 4, 5), Qt::UTC);

// Answers the modal windows of a run: every box and error list with OK,
// recording them as "title|text" and "message|error|error..."; onTick runs
// first on every tick.
class Answers
{
public:
    Answers()
    {
        QObject::connect(&m_timer, &QTimer::timeout, [this] { act(); });
        // The ticks also come inside the event loops of modal windows, so a window opened by a
        // click is answered while that click has not yet returned.
        m_timer.start(10);
    }
    QStringList boxes;
    QList<QStringList> errorLists;
    bool sawProgress = false;
    std::function<void()> onTick;
    // The folder a file dialog is answered with; empty: Cancel.
    QString folder;

private:
    void act()
    {
        if (onTick)
            onTick();
        QWidget *modal = QApplication::activeModalWidget();
        if (auto *list = qobject_cast<ErrorListDialog *>(modal)) {
            // The message comes first and the errors after it, so a list with two failures has
            // three entries.
            QStringList shown {list->findChild<QLabel *>(QStringLiteral("lbDescription"))->text()};
            const QAbstractItemModel *rows = list->findChild<QListView *>(QStringLiteral("lvErrors"))->model();
            for (int r = 0; r < rows->rowCount(); ++r)
                shown.append(rows->index(r, 0).data().toString());
            errorLists.append(shown);
            // Taken before accept(), which closes the list.
            IvTest::shoot(list, "image-export-errors.png");
            list->accept();
        } else if (auto *box = qobject_cast<QMessageBox *>(modal)) {
            boxes.append(box->windowTitle() + QLatin1Char('|') + box->text());
            box->accept();
        } else if (auto *files = qobject_cast<QFileDialog *>(modal)) {
            if (folder.isEmpty()) {
                files->reject();
            } else {
                chooseInFileDialog(files, folder);
                // accept() is protected in QFileDialog, so it is called by name through the
                // meta-object.
                QMetaObject::invokeMethod(files, "accept");
            }
        } else if (qobject_cast<QProgressDialog *>(modal)) {
            // A progress dialog is noted and left open; closing it here would interfere with the
            // run. cancelStops() presses its button from onTick.
            sawProgress = true;
        }
    }
    QTimer m_timer;
};

} // namespace

class TestImageExportDialog : public QObject
{
    Q_OBJECT
    DataStateDb db;
    // Set once in initTestCase() and checked by init() before each test, so a back end that did
    // not come up is reported for each of them.
    QString problem;
    QTemporaryDir dir;
    QString media;
    QString target;
    QUuid assortment;
    QUuid a1;
    // Handed to the dialogs by address, so it has to outlive them. init() refills it between
    // tests, when the dialog of the last one is gone.
    QStandardItemModel assortments;

    void addMedium(const QUuid &article, int sequence, const QString &source,
                   const QString &kind = QStringLiteral("KMZ"))
    {
        QCOMPARE(db.insert(QStringLiteral("Medien"), {{QStringLiteral("ArticleId"), article},
                                                      {QStringLiteral("Sequence"), sequence},
                                                      {QStringLiteral("DOKUMENTART"), kind},
                                                      {QStringLiteral("DOKUMENTTYP"), QStringLiteral("JPG")},
                                                      {QStringLiteral("QUELLE"), source},
                                                      {QStringLiteral("Changed"), changedAt}}),
                 QString());
    }
    void file(const QString &name, const QByteArray &content = QByteArray())
    {
        // Without content a file holds its own relative name, so a copy shows which file it was
        // made from.
        QVERIFY(MediaTestFiles::writeFile(media + QLatin1Char('/') + name, content.isEmpty() ? name.toUtf8() : content));
    }
    std::unique_ptr<ExportImagesToLocalDirectoryDialog> dialog(const QString &folder)
    {
        auto d = std::make_unique<ExportImagesToLocalDirectoryDialog>(media, &assortments, db.connection, folder);
        // Index 1 is S1, the assortment with the article, in the order init() fills the list.
        d->findChild<QComboBox *>(QStringLiteral("cbAssortment"))->setCurrentIndex(1);
        return d;
    }
    static void setChangedSince(ExportImagesToLocalDirectoryDialog &d, const QDateTime &since)
    {
        // An invalid time stands for the full export. A valid one is converted because the field
        // works in local time, while changedAt is in UTC.
        if (since.isValid()) {
            d.findChild<QRadioButton *>(QStringLiteral("rbChangedSince"))->setChecked(true);
            d.findChild<QDateTimeEdit *>(QStringLiteral("dtChangedSince"))->setDateTime(since.toLocalTime());
        } else {
            d.findChild<QRadioButton *>(QStringLiteral("rbFullExport"))->setChecked(true);
        }
    }
    static void exportNow(ExportImagesToLocalDirectoryDialog &d)
    {
        // The click returns when the run is over, so the tests read lastOutcome() right after it.
        // An Answers has to exist if a window may come up, or nobody would close it.
        QTest::mouseClick(d.findChild<QPushButton *>(QStringLiteral("btExport")), Qt::LeftButton);
    }
    static QStringList files(const QString &folder)
    {
        // QDir::System also lists links whose target is missing, so a stray link would not go
        // unseen. Folders are left out, which lets a folder be checked for files despite its
        // subfolders.
        QStringList names = QDir(folder).entryList(QDir::Files | QDir::System);
        names.sort();
        return names;
    }

private Q_SLOTS:
    void initTestCase()
    {
        problem = db.setUp(QStringLiteral("image_export"));
        QVERIFY(dir.isValid());
        media = dir.filePath(QStringLiteral("medien"));
        // One level deeper than the media folder, so the folder above the target, where ORV images
        // go, is not the root of the test's files.
        target = dir.filePath(QStringLiteral("export/media"));
    }
    // Assortment S1 (the second of the list) with article A1.
    void init()
    {
        IV_REQUIRE_NO_PROBLEM(problem);
        // Emptied along with the other data, so that what one test published does not decide what
        // the next one selects.
        for (const char *table : {"ArticlePublishStatehistory", "ArticlePublishState"})
            BackendFixture::exec(db.connection.database(), QStringLiteral("DELETE FROM ") + db.sqlTable(QLatin1String(table)));
        db.clear();
        // Takes the copies, links and marker files of the last test with it. The directory itself
        // goes too; mkpath() creates it again with its parents.
        QDir(dir.path()).removeRecursively();
        QVERIFY(QDir().mkpath(media));
        QVERIFY(QDir().mkpath(target));
        // S0 stays without articles, so a dialog that took the wrong row of the list would export
        // nothing.
        const QUuid other = db.addAssortment(db.clientId, QStringLiteral("S0"));
        assortment = db.addAssortment(db.clientId, QStringLiteral("S1"));
        a1 = db.addArticle(assortment, QStringLiteral("4000000000011"));
        QCOMPARE(db.errors, QStringList());
        assortments.clear();
        // clear() drops the columns as well, so their number is set again before the rows are
        // added.
        assortments.setColumnCount(2);
        for (const auto &[id, name] : {std::pair {other, "S0"}, std::pair {assortment, "S1"}}) {
            auto *key = new QStandardItem;
            // The id goes into column 0 under a role of its own and the name into column 1, so the
            // text shown and the key stay apart.
            key->setData(id, 357);
            assortments.appendRow({key, new QStandardItem(QLatin1String(name))});
        }
    }
    void cleanupTestCase() { db.tearDown(); }

    void startStateAndRefusals()
    {
        auto d = dialog(QStringLiteral("/gibt/es/nicht"));
        auto *date = d->findChild<QDateTimeEdit *>(QStringLiteral("dtChangedSince"));
        QVERIFY(d->findChild<QRadioButton *>(QStringLiteral("rbChangedSince"))->isChecked());
        QVERIFY(date->isEnabled());
        // The field starts at the current time; two minutes either way allow for a slow start.
        QVERIFY(qAbs(date->dateTime().secsTo(QDateTime::currentDateTime())) < 120);
        d->findChild<QRadioButton *>(QStringLiteral("rbFullExport"))->setChecked(true);
        QVERIFY(!date->isEnabled());
        Answers answers;
        exportNow(*d);
        QCOMPARE(answers.boxes, QStringList {QStringLiteral("error|export path /gibt/es/nicht does not exists!")});
        // With an existing folder the first refusal no longer applies, so the next run gets as far
        // as the missing assortment.
        d->findChild<QLineEdit *>(QStringLiteral("edExportPath"))->setText(target);
        IvTest::shoot(d.get(), "image-export-dialog.png");
        d->findChild<QComboBox *>(QStringLiteral("cbAssortment"))->setCurrentIndex(-1);
        exportNow(*d);
        // value() gives an empty string if the second box did not come, so the comparison fails
        // with a message instead of reading past the end.
        QCOMPARE(answers.boxes.value(1), QStringLiteral("error|Assortment id invalid!"));
        QVERIFY(!answers.sawProgress);
    }

    // "..." puts the chosen folder into the field and reports it to be
    // remembered; Cancel there changes nothing.
    void folderChoice()
    {
        auto d = dialog(QStringLiteral("/vorher"));
        QSignalSpy chosen(d.get(), &ExportImagesToLocalDirectoryDialog::exportFolderChosen);
        auto *button = d->findChild<QPushButton *>(QStringLiteral("btSelectExportPath"));
        auto *path = d->findChild<QLineEdit *>(QStringLiteral("edExportPath"));
        Answers answers;
        // The folder of the Answers is still empty, so this first file dialog is cancelled; the
        // second one is given the target.
        QTest::mouseClick(button, Qt::LeftButton);
        QCOMPARE(path->text(), QStringLiteral("/vorher"));
        QCOMPARE(chosen.size(), 0);
        answers.folder = target;
        QTest::mouseClick(button, Qt::LeftButton);
        QCOMPARE(path->text(), target);
        QCOMPARE(chosen.size(), 1);
        QCOMPARE(chosen.first().first().toString(), target);
    }

    // Copied on the pool; "Changed since" after the media's change leaves
    // them out; a second unchanged run copies nothing.
    void copiesThenNothingUnchanged()
    {
        // A plain name, one in a subfolder whose separator is an encoded backslash (%5C), and one
        // of kind ORV, which belongs one folder up.
        addMedium(a1, 1, QStringLiteral("a.jpg"));
        addMedium(a1, 2, QStringLiteral("sub%5Cb.jpg"));
        addMedium(a1, 3, QStringLiteral("orv00001b.jpg"), QStringLiteral("ORV"));
        for (const char *name : {"a.jpg", "sub/b.jpg", "orv00001b.jpg"})
            file(QLatin1String(name));
        Answers answers;
        auto d = dialog(target);

        // The bound is a day after the change, so nothing is selected and the total is 0, not
        // merely the number of copies.
        setChangedSince(*d, changedAt.addDays(1));
        exportNow(*d);
        QCOMPARE(d->lastOutcome().total, 0);
        QCOMPARE(files(target), QStringList());

        setChangedSince(*d, changedAt.addDays(-1));
        exportNow(*d);
        QCOMPARE(d->lastOutcome().copied, 3);
        // The subfolder is not kept: "sub/b.jpg" arrives as "b.jpg" next to "a.jpg". With the ORV
        // image above, that makes the three copies.
        QCOMPARE(files(target), (QStringList {"a.jpg", "b.jpg"}));
        QCOMPARE(files(QFileInfo(target).absolutePath()), QStringList {"orv00001b.jpg"});
        QFile in(target + QStringLiteral("/b.jpg"));
        QVERIFY(in.open(QIODevice::ReadOnly));
        // The content is the name given to file(), which proves that the copy came from the
        // subfolder.
        QCOMPARE(in.readAll(), QByteArray("sub/b.jpg"));

        // Published now: the same choice again selects nothing, even with
        // the copies gone.
        QDir(target).removeRecursively();
        // The folder has to exist again, as a missing export folder is refused with a box before
        // anything is selected.
        QVERIFY(QDir().mkpath(target));
        // The bound is still a day before the change, so by date all three would be selected
        // again. The total of 0 comes from what the last run recorded.
        exportNow(*d);
        QCOMPARE(d->lastOutcome().total, 0);
        QCOMPARE(files(target), QStringList());
        QCOMPARE(answers.boxes, QStringList());
        QCOMPARE(answers.errorLists, QList<QStringList>());
        QVERIFY(d->lastOutcome().recorded);
    }

    // Each run lists its own failures, the export is no success.
    void failuresListed()
    {
        // One good file and two kinds of failure: "unreadable-b.jpg" exists but the open hook
        // refuses it, and "fehlt.jpg" is never created.
        addMedium(a1, 1, QStringLiteral("a.jpg"));
        addMedium(a1, 2, QStringLiteral("unreadable-b.jpg"));
        addMedium(a1, 3, QStringLiteral("fehlt.jpg"));
        file(QStringLiteral("a.jpg"));
        file(QStringLiteral("unreadable-b.jpg"));
        Answers answers;
        auto d = dialog(target);
        setChangedSince(*d, QDateTime());
        exportNow(*d);
        exportNow(*d);
        QCOMPARE(answers.errorLists.size(), 2);
        for (const QStringList &shown : std::as_const(answers.errorLists)) {
            // The message and two errors. If the second run kept the failures of the first, its
            // list would have five entries.
            QCOMPARE(shown.size(), 3);
            QCOMPARE(shown.first(), QStringLiteral("not all images could be exported"));
            QVERIFY2(shown.join(QLatin1Char('\n')).contains(QStringLiteral("unreadable-b.jpg  to : ")), qPrintable(shown.join('\n')));
            QVERIFY(shown.join(QLatin1Char('\n')).contains(QStringLiteral("fehlt.jpg")));
        }
        // The failures do not stop the run: the good file is there, and no empty or partial file
        // is left for the other two.
        QCOMPARE(files(target), QStringList {"a.jpg"});
        QCOMPARE(answers.boxes, QStringList());
    }

    void namesStayInside_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("kind");
        // Seen from export/media, "../aussen.jpg" leads to export/aussen.jpg and two steps up lead
        // to the root of the test's files. For ORV, which starts in export, one step up is enough
        // to reach that root.
        QTest::newRow("parent") << QStringLiteral("../aussen.jpg") << QStringLiteral("KMZ");
        QTest::newRow("parent, backslash") << QStringLiteral("..%5C..%5Caussen.jpg") << QStringLiteral("KMZ");
        QTest::newRow("dots only") << QStringLiteral("..") << QStringLiteral("KMZ");
        QTest::newRow("parent, ORV") << QStringLiteral("../aussen.jpg") << QStringLiteral("ORV");
        // A link of the target folder leading out is not written through.
        QTest::newRow("link in target") << QStringLiteral("link.jpg") << QStringLiteral("KMZ");
    }
    // Nothing is written outside the target folder (for ORV the one above);
    // the name is listed as a failure.
    void namesStayInside()
    {
        QFETCH(QString, source);
        QFETCH(QString, kind);
        const QString outside = dir.filePath(QStringLiteral("aussen.jpg"));
        // Both places a name could lead to hold a known file beforehand, and their content is
        // compared after the run.
        QVERIFY(MediaTestFiles::writeFile(outside, "draussen"));
        QVERIFY(MediaTestFiles::writeFile(dir.filePath(QStringLiteral("export/aussen.jpg")), "draussen"));
        // This source exists and can be read, so in the link case the failure can come only from
        // the link in the target.
        file(QStringLiteral("link.jpg"), "drinnen");
        QVERIFY(QFile::link(outside, target + QStringLiteral("/link.jpg")));
        addMedium(a1, 1, source, kind);
        Answers answers;
        auto d = dialog(target);
        setChangedSince(*d, QDateTime());
        exportNow(*d);
        QCOMPARE(d->lastOutcome().copied, 0);
        QCOMPARE(answers.errorLists.size(), 1);
        // The message and one error, as each row has a single medium.
        QCOMPARE(answers.errorLists.first().size(), 2);
        for (const QString &path : {outside, dir.filePath(QStringLiteral("export/aussen.jpg"))}) {
            QFile in(path);
            QVERIFY(in.open(QIODevice::ReadOnly));
            QCOMPARE(in.readAll(), QByteArray("draussen"));
        }
        // The link must not have been replaced by a copy either; it stays as it was set up.
        QVERIFY(QFileInfo(target + QStringLiteral("/link.jpg")).isSymLink());
        QCOMPARE(files(target), QStringList {"link.jpg"});
        QCOMPARE(files(dir.path()), QStringList {"aussen.jpg"});
    }

    // Cancel while the second of three files is read: that one is finished,
    // the third never opened.
    void cancelStops()
    {
        for (int n = 1; n <= 3; ++n) {
            const QString name = QStringLiteral("hold-%1.jpg").arg(n);
            addMedium(a1, n, name);
            file(name);
        }
        Answers answers;
        QStringList released;
        answers.onTick = [&] {
            for (const QString &waiting : QDir(media).entryList({QStringLiteral("*.waiting")}, QDir::Files)) {
                // ".waiting" has 8 characters, so "hold-1.jpg.waiting" gives "hold-1.jpg". The
                // markers are not deleted, so files already released are passed over on later
                // ticks.
                const QString held = waiting.chopped(8);
                if (released.contains(held))
                    continue;
                // One file already released means that this is the second. Cancel is pressed
                // before its ".go" is written, so the run is certain to be inside that read when
                // the request comes. The ticks go on meanwhile because the held read does not
                // block the GUI thread.
                if (released.size() == 1) {
                    auto *progress = qobject_cast<QProgressDialog *>(QApplication::activeModalWidget());
                    QVERIFY(progress);
                    IvTest::shoot(progress, "image-export-progress.png");
                    QTest::mouseClick(progress->findChild<QPushButton *>(), Qt::LeftButton);
                }
                released.append(held);
                QVERIFY(MediaTestFiles::writeFile(media + QLatin1Char('/') + held + QStringLiteral(".go"), "go"));
            }
        };
        auto d = dialog(target);
        setChangedSince(*d, QDateTime());
        exportNow(*d);
        // A third file opened for reading would have left its marker and been released too, so two
        // entries show that it was not touched.
        QCOMPARE(released.size(), 2);
        QVERIFY(d->lastOutcome().stopped);
        QCOMPARE(d->lastOutcome().copied, 2);
        // Sorted because the order in which the files are read is not assumed; files() returns its
        // names sorted as well.
        released.sort();
        QCOMPARE(files(target), released);
        QCOMPARE(answers.boxes,
                 QStringList {QStringLiteral("Orvelo® Itemvault - local eport|Export cancelled after 2 of 3 files.")});
        // The article is not recorded while a medium of it was left: the
        // next run selects all three and copies the one left.
        setChangedSince(*d, changedAt.addDays(-1));
        // Every read goes on, also of the copies compared in the target.
        answers.onTick = [&] {
            for (const QString &folder : {media, target}) {
                // Writing a ".go" again on each tick does no harm, as the hook looks only at
                // whether it exists.
                for (const QString &waiting : QDir(folder).entryList({QStringLiteral("*.waiting")}, QDir::Files))
                    MediaTestFiles::writeFile(folder + QLatin1Char('/') + waiting.chopped(8) + QStringLiteral(".go"), "go");
            }
        };
        exportNow(*d);
        // The two files copied before are selected again but found unchanged in the target, so
        // they count in the total and not among the copies.
        QCOMPARE(d->lastOutcome().total, 3);
        QCOMPARE(d->lastOutcome().copied, 1);
    }
};

IV_TEST_CLASS(TestImageExportDialog)
#include "tst_image_export_dialog.moc"
