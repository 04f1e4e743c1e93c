// The media check dialogs offscreen: the options a user gives (untouched,
// ticked, cancelled by button, Escape or the window's close) and the result
// dialog's tabs, titles, labels and lines for the options a check ran with.

#include "DesktopApplication.h"
#include "TestApplication.h"
#include "TestMain.h"

#include "gui/mediacheck/CheckMediaResultDlg.h"
#include "gui/mediacheck/checkMediaOptionsDialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QStringListModel>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

// Drives the options dialog with synthetic clicks and keys and fills the result dialog by hand,
// then reads the widgets back by object name; no media check is run. Each test builds its own
// dialog, so no state passes from one to the next. The options side shows the dialog, clicks
// boxes, leaves it and reads the result code or the options. The result side constructs the dialog
// from a set of options, hands it results or media lists and compares tab titles, label texts and
// list lines through the helpers.
IV_TEST_APPLICATION(IvTest::DesktopApplication)

namespace {

using M = Orvelo_Medien;

// Each call takes a new article id, so two media never share one, even with equal source and
// sequence. Without a file name the field is left unset rather than set to an empty string.
M medium(const QString &source, const QString &fileName = QString(), int sequence = 1)
{
    M item;
    item.setValue(M::FieldArticleId, QUuid::createUuid());
    item.setValue(M::FieldSequence, sequence);
    item.setValue(M::FieldQuelle, source);
    if (!fileName.isEmpty())
        item.setValue(M::FieldFileName, fileName);
    return item;
}

QStringList lines(const QWidget &dialog, const char *listView)
{
    // The view is looked up by object name, so renaming a list in the form shows up here as the
    // "<no list>" entry instead of a null access. A check on size alone would count that entry as
    // one line.
    const auto *view = dialog.findChild<QListView *>(QLatin1String(listView));
    const auto *model = view ? qobject_cast<QStringListModel *>(view->model()) : nullptr;
    QStringList list = model ? model->stringList() : QStringList {QStringLiteral("<no list>")};
    // Some tests fill the dialog from a QHash, whose iteration order is not fixed. Sorting makes
    // the comparison stable, so expected lists must be written in sorted order and the order on
    // screen is not tested.
    list.sort();
    return list;
}

QStringList tabPages(const QWidget &dialog)
{
    QStringList names;
    const auto *tabs = dialog.findChild<QTabWidget *>(QStringLiteral("tabWidget"));
    // Each entry is "objectName=title" in tab order, so one comparison covers which pages are
    // there, their sequence and their counts.
    for (int i = 0; i < tabs->count(); ++i)
        names << tabs->widget(i)->objectName() + QLatin1Char('=') + tabs->tabText(i);
    return names;
}

// With IV_SHOT_DIR set, the dialog as shown goes there as a PNG.
void saveShot(QWidget &dialog, const QString &name)
{
    const QString shots = qEnvironmentVariable("IV_SHOT_DIR");
    if (shots.isEmpty())
        return;
    dialog.show();
    // QVERIFY returns from this helper only; the test is marked failed, but the calling test
    // function goes on.
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QVERIFY(dialog.grab().save(shots + QLatin1Char('/') + name));
}

} // namespace

class TestMediaCheckDialogs : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // The boxes ticked (by object name) before OK, and the seven answers in
    // the order deletedArticles, mainImageOnly, downloadUrl, downloadNotUrl,
    // productImages, gs1Derivates, pngTransparency.
    void options_data()
    {
        QTest::addColumn<QStringList>("toggled");
        QTest::addColumn<QList<bool>>("answers");
        // With no click the answers are the dialog's defaults. The rows below are these values
        // with the clicked boxes flipped.
        QTest::newRow("untouched") << QStringList() << QList<bool> {true, false, false, true, false, false, false};
        // Each click inverts a default: deletedArticles goes from true to false, mainImageOnly
        // from false to true. The gs1 box is hidden and not clicked, so the sixth answer stays
        // false.
        QTest::newRow("all toggled")
            << QStringList {"deletedArticles_cbx", "mainImageOnly_cbx", "downloadUrl_cbx", "downloadNotUrl_cbx",
                            "orveloImages_cb", "pngTransparency_cb"}
            << QList<bool> {false, true, true, false, true, false, true};
        // Turning downloadNotUrl off does not turn downloadUrl on; both may be off together.
        QTest::newRow("both downloads off") << QStringList {"downloadNotUrl_cbx"}
                                            << QList<bool> {true, false, false, false, false, false, false};
    }
    void options()
    {
        QFETCH(QStringList, toggled);
        QFETCH(QList<bool>, answers);
        checkMediaOptionsDialog dialog;
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        if (toggled.isEmpty())
            saveShot(dialog, QStringLiteral("media-check-options.png"));
        // isVisible() is false for every child of a dialog that is not shown, so this check means
        // something only after the show() and wait above.
        QVERIFY(!dialog.findChild<QCheckBox *>(QStringLiteral("gs1_cb"))->isVisible());
        QVERIFY(!dialog.findChild<QLabel *>(QStringLiteral("label_5"))->isVisible());
        for (const QString &name : toggled) {
            auto *box = dialog.findChild<QCheckBox *>(name);
            QVERIFY2(box, qPrintable(name));
            // The click goes near the left edge, on the indicator. A click in the middle could
            // miss when the box is laid out wider than its text, as a check box reacts only within
            // its indicator and label.
            QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, QPoint(5, box->height() / 2));
        }
        QTest::mouseClick(dialog.findChild<QPushButton *>(QStringLiteral("ok_btn")), Qt::LeftButton);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        const OV_MediaCheckOptions o = dialog.options();
        // The order must match the answers column. The outer parentheses keep the commas inside
        // the braces from splitting the macro's arguments.
        QCOMPARE((QList<bool> {o.deletedArticles, o.mainImageOnly, o.downloadUrl, o.downloadNotUrl, o.productImages,
                               o.gs1Derivates, o.pngTransparency}),
                 answers);
        QVERIFY(o.path.isEmpty());
    }

    void leavingRejects_data()
    {
        QTest::addColumn<int>("how");
        QTest::newRow("Cancel") << 0;
        QTest::newRow("Escape") << 1;
        QTest::newRow("window closed") << 2;
    }
    void leavingRejects()
    {
        QFETCH(int, how);
        checkMediaOptionsDialog dialog;
        // Queued before exec(), which blocks until the dialog is left; the action runs once exec()
        // has started its event loop.
        QTimer::singleShot(0, &dialog, [&dialog, how] {
            if (how == 0)
                QTest::mouseClick(dialog.findChild<QPushButton *>(QStringLiteral("cancel_btn")), Qt::LeftButton);
            else if (how == 1)
                QTest::keyClick(&dialog, Qt::Key_Escape);
            else
                dialog.close();
        });
        QCOMPARE(dialog.exec(), int(QDialog::Rejected));
    }

    // Which pages a check's options leave, and their titles once filled.
    void resultTabs_data()
    {
        QTest::addColumn<bool>("download");
        QTest::addColumn<bool>("png");
        QTest::addColumn<bool>("images");
        QTest::addColumn<bool>("gs1");
        QTest::addColumn<QStringList>("pages");
        // The count is of distinct name and EAN pairs: 4001 gives a.jpg and b.jpg, 4002 gives
        // a.jpg, and the entry without EAN gives none, which makes 3.
        const QString changed = QStringLiteral("tabMediaUpdated=Changed media 3");
        const QString notFound = QStringLiteral("tabMediaNotFound=Not found media 2");
        QTest::newRow("nothing on") << false << false << false << false << QStringList {changed, notFound};
        // The download title has no number, as this test hands over no media lists. The images
        // title counts the 2 created images and not the failed one.
        QTest::newRow("everything on")
            << true << true << true << true
            << QStringList {changed, notFound, "tabMediaDownload=Downloadable medias",
                            "tabPNGWithoutTransparency=PNG without transparency 1", "tabOrveloImages=Orvelo Images 2",
                            "tabGS1Derivates=GS1 Derivates 1"};
        QTest::newRow("images only") << false << false << true << false
                                     << QStringList {changed, notFound, "tabOrveloImages=Orvelo Images 2"};
    }
    void resultTabs()
    {
        QFETCH(bool, download);
        QFETCH(bool, png);
        QFETCH(bool, images);
        QFETCH(bool, gs1);
        QFETCH(QStringList, pages);
        OV_MediaCheckOptions options;
        // The download column sets downloadNotUrl alone.
        options.downloadNotUrl = download;
        options.pngTransparency = png;
        options.productImages = images;
        options.gs1Derivates = gs1;
        OV_MediaCheckProcess_Result result;
        // One name twice for one EAN, once for another; an entry without EAN.
        result.changedByEan.insert(QStringLiteral("4001"), {QStringLiteral("a.jpg"), QStringLiteral("a.jpg"), QStringLiteral("b.jpg")});
        result.changedByEan.insert(QStringLiteral("4002"), {QStringLiteral("a.jpg")});
        result.changedByEan.insert(QString(), {QStringLiteral("c.jpg")});
        result.notFound = {QStringLiteral("gone.jpg - from product where ean =  4003"),
                           QStringLiteral("sub/old.png - from product where ean =  4004")};
        result.pngWithoutTransparency = {QStringLiteral("/m/p.png")};
        result.createdImages = {QStringLiteral("x00001.jpg from a.jpg"), QStringLiteral("x00002.jpg from b.jpg")};
        result.failedImages = {QStringLiteral("c.jpg")};
        result.gs1Derivates = {QStringLiteral("g.jpg from product with ean = 4001")};
        CheckMediaResultDlg dialog(options);
        dialog.setResult(result);
        QCOMPARE(tabPages(dialog), pages);
        // The five names put in give three lines: the repeated a.jpg of 4001 appears once, and
        // c.jpg is left out for want of an EAN.
        QCOMPARE(lines(dialog, "lvMediaUpdated"),
                 QStringList({QStringLiteral("a.jpg - from product where ean =  4001"),
                              QStringLiteral("a.jpg - from product where ean =  4002"),
                              QStringLiteral("b.jpg - from product where ean =  4001")}));
        // Pages left out still hold their lines.
        QCOMPARE(lines(dialog, "lvGenerated").size(), 2);
        QCOMPARE(lines(dialog, "lvFailed"), QStringList {QStringLiteral("c.jpg")});
        // The input can serve as the expected value because it is already in sorted order.
        QCOMPARE(lines(dialog, "lvMediaNotFound"), result.notFound);
        if (!download && !png && !images && !gs1)
            saveShot(dialog, QStringLiteral("media-check-result.png"));
    }

    void downloadLines()
    {
        OV_MediaCheckOptions options;
        options.downloadUrl = true;
        CheckMediaResultDlg dialog(options);
        const auto *downloaded = dialog.findChild<QLabel *>(QStringLiteral("downloaded_lb"));
        const auto *notDownloaded = dialog.findChild<QLabel *>(QStringLiteral("notDownloaded_lb"));
        // Empty lists leave the labels without a number in brackets.
        dialog.setDownloadedMedia({});
        dialog.setNotDownloadedMedia({});
        QCOMPARE(downloaded->text(), QStringLiteral("Downloaded "));
        QCOMPARE(notDownloaded->text(), QStringLiteral("Not downloaded"));
        QHash<QString, QList<M>> byEan;
        byEan.insert(QStringLiteral("4001"), {medium(QStringLiteral("http://h/a.jpg")),
                                              medium(QStringLiteral("http://h/b.jpg"), QStringLiteral("b-name.jpg"), 2)});
        // A medium without EAN counts in the label but gets no line: 2 + 1 makes "(3)", while the
        // list below holds two.
        byEan.insert(QString(), {medium(QStringLiteral("http://h/c.jpg"))});
        dialog.setDownloadedMedia(byEan);
        QCOMPARE(downloaded->text(), QStringLiteral("Downloaded (3)"));
        // A line shows the file name where there is one, else the source.
        QCOMPARE(lines(dialog, "lvDownloadAllMedia"),
                 QStringList({QStringLiteral("b-name.jpg - from product where ean =  4001"),
                              QStringLiteral("http://h/a.jpg - from product where ean =  4001")}));
        QHash<M, QString> failed;
        failed.insert(medium(QStringLiteral("http://h/d.jpg")), QStringLiteral("404"));
        // An empty error text leaves out the " - Error: " part of the line.
        failed.insert(medium(QStringLiteral("http://h/e.jpg"), QString(), 2), QString());
        dialog.setNotDownloadedMedia(failed);
        QCOMPARE(notDownloaded->text(), QStringLiteral("Not downloaded (2)"));
        QCOMPARE(lines(dialog, "lvDownloadChangedMedia"),
                 QStringList({QStringLiteral("http://h/d.jpg - Error: 404"), QStringLiteral("http://h/e.jpg")}));
    }

    void problemsShowOnlyWithLines()
    {
        CheckMediaResultDlg dialog(OV_MediaCheckOptions {});
        OV_MediaCheckProcess_Result result;
        // An empty result leaves just two pages. The same dialog is then filled again, so the
        // problems page has to appear on a later call too.
        dialog.setResult(result);
        QCOMPARE(tabPages(dialog).size(), 2);
        result.writeErrors = {QStringLiteral("/r/x_checkMediaResult.txt: No such file or directory")};
        result.unreadableFiles = {QStringLiteral("/m/a.jpg: Permission denied")};
        dialog.setResult(result);
        // Both kinds of problem share the page and its count: 1 write error and 1 unreadable file
        // make 2.
        QCOMPARE(tabPages(dialog).constLast(), QStringLiteral("tabProblems=Not written or not readable 2"));
        QCOMPARE(lines(dialog, "lvProblems").size(), 2);
    }
};

// The moc include has to follow the class, since its Q_OBJECT stands in a .cpp file.
IV_TEST_CLASS(TestMediaCheckDialogs)
#include "tst_mediacheck_dialogs.moc"
