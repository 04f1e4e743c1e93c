/*
 * Drives the dialogs and the desktop style as a user would: a test builds a dialog, finds its
 * inner widgets by object name, clicks or edits them and compares what they show and cause. The
 * synchronisation dialog works on a recording service, so clicks come back as counters and saved
 * strings. The style tests compare single pixels of a grabbed widget, or widths. Application
 * style, clipboard and the logger's instance are shared by the tests, so a test sets them to a
 * known value before relying on them. Modal boxes must have their answer prepared before the click
 * that opens them.
 */
#include "ComboFit.h"
#include "GuiTestMain.h"

#include "core/shell/OV_Logger.h"
#include "gui/OV_DesktopStyle.h"
#include "gui/dialogs/AboutItemvaultDialog.h"
#include "gui/dialogs/AttributionsDialog.h"
#include "gui/dialogs/DialogDatabaseError.h"
#include "gui/dialogs/ErrorListDialog.h"
#include "gui/dialogs/HelpDialog.h"
#include "gui/dialogs/OV_MaintenanceLogDialog.h"
#include "gui/dialogs/OV_SyncService.h"
#include "gui/dialogs/SettingsDialog.h"
#include "gui/dialogs/SupportDialog.h"
#include "gui/dialogs/SynchronisationDialog.h"

#include <QApplication>
#include <QPixmap>
#include <QIcon>
#include <QComboBox>
#include <QHBoxLayout>
#include <QClipboard>
#include <QDialog>
#include <QHeaderView>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMainWindow>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProxyStyle>
#include <QPushButton>
#include <QStandardItemModel>
#include <QStringListModel>
#include <QTabBar>
#include <QTableView>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <cstdlib>
#include <memory>

namespace {

// Keeps its whole state in public members, so that a test can preset what the dialog will read and
// look up what it did. The dialogs get a plain pointer to it, so it is declared before the dialog
// and destroyed after it.
class FakeSync : public OV_SyncService
{
public:
    // The flag is set before the signal, so a slot that asks isRunning() while handling it already
    // gets true.
    void startSync() override
    {
        running = true;
        emit SyncRunningChanged(true);
    }
    // Leaves running as it is and emits nothing. The time between the request and the report can
    // thus be observed, and the test itself sends SyncRunningChanged(false).
    void requestStop() override { ++stopRequests; } // stops at its next step
    bool isRunning() const override { return running; }
    QString destinationDir() const override { return dest; }
    void setDestinationDir(const QString &d) override { dest = d; }
    QString subDirTemplate() const override { return templ; }
    void setSubDirTemplate(const QString &t) override { templ = t; }
    // Adds one entry per call, holding both settings as they are at that moment, so number, order
    // and content of the saves can be checked. With the preset values an entry reads
    // "/srv/sync/Ausgang|kunden/". The setters alone leave no entry.
    void saveSettings() override { saved << dest + QLatin1Char('|') + templ; }
    // The model stays a member of this object; the caller gets a pointer that must not be deleted.
    QAbstractItemModel *messageLog() override { return &log; }
    bool createTables() override
    {
        ++creates;
        return true;
    }
    bool dropTables() override
    {
        ++drops;
        return true;
    }
    // Opens nothing and returns the preset text at once. An empty text plays the cancelled choice.
    QString selectVariable(QWidget *) override { return variable; }

    bool running = false;
    int stopRequests = 0, creates = 0, drops = 0;
    QString dest = QStringLiteral("/srv/sync/Ausgang");
    QString templ = QStringLiteral("kunden/");
    QString variable;
    QStringList saved;
    QStringListModel log;
};

// Searches the whole tree below w for both the object name and the type T, so a renamed widget or
// one of another class stops the test here in builds with assertions. The result belongs to w and
// must not be used after it is gone.
template <class T>
T *child(QWidget &w, const char *name)
{
    T *c = w.findChild<T *>(QLatin1String(name));
    Q_ASSERT(c);
    return c;
}

// Adds a line in two steps, which matters to listeners: insertRows reports the new row while it is
// still empty, and setData fills it afterwards. A view that reacts to the insert therefore finds
// the newest text in the row before. The row number is taken before the insert: with 2 lines
// present the new one gets row 2.
void appendLine(QStringListModel &m, const QString &line)
{
    const int row = m.rowCount();
    m.insertRows(row, 1);
    m.setData(m.index(row), line);
}

// A window is fixed only if both limits equal the size; the current size alone would not show
// whether a user could still change it.
bool isFixed(const QWidget &w, QSize size)
{
    return w.minimumSize() == size && w.maximumSize() == size;
}

} // namespace

// The desktop style as the application's style while it lives.
class DesktopStyleInUse
{
public:
    // The name is read in the initialiser, before setStyle replaces the style. The application
    // owns the style it is given and deletes it when another follows, so a pointer to the former
    // one could not be kept.
    DesktopStyleInUse()
        : m_before(qApp->style()->name())
    {
        qApp->setStyle(new OV_DesktopStyle);
    }
    // Creates the former style anew from its name. Declare this object before the widgets of a
    // test, so that they are destroyed while the desktop style is still in use.
    ~DesktopStyleInUse() { qApp->setStyle(m_before); }

private:
    QString m_before;
};

// Qt Test calls the private slots in their order of declaration; a slot ending in _data fills the
// rows for the slot of the same name, which then runs once for each row.
class TestDialogs : public QObject
{
    Q_OBJECT

private slots:
    void resources_drawnImagesLoad_data();
    void resources_drawnImagesLoad();
    void resources_styleSheet();
    void desktopStyle_paintsTheProductColours_data();
    void desktopStyle_paintsTheProductColours();
    void desktopStyle_selectedTabHasRoomForBoldText();
    void desktopStyle_comboFitsItsWidestItem_data();
    void desktopStyle_comboFitsItsWidestItem();

    void sync_showsStateAsReported();
    void sync_logFollowsOneRowBehind();
    void sync_dropAsksFirst_data();
    void sync_dropAsksFirst();
    void sync_createTablesWithoutQuestion();
    void sync_addVariable_data();
    void sync_addVariable();
    void sync_editedFolderIsSaved();
    void sync_chosenFolderIsSaved_data();
    void sync_chosenFolderIsSaved();

    void support_showsLinks();
    void about_showsVersionsAndYear();
    void attributions_showsNotices();
    void help_documentsScriptObjects();
    void databaseError_showsAndCopiesTheData_data();
    void databaseError_showsAndCopiesTheData();
    void errorList_showsMessageAndErrors_data();
    void errorList_showsMessageAndErrors();

    void logWindow_linesFromWorkerArriveQueued();
    void logWindow_dropsLinesWhileFlagOff();
    void logWindow_followsShowAndClose();
    void logWindow_copiesToClipboard();

    void screenshots_whenAsked();
};

void TestDialogs::resources_drawnImagesLoad_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QSize>("size");
    // Values go into a row in the order of the addColumn calls. A plain literal is stored as a
    // QString and so fits the first column; a value of another type would stop the test at run
    // time.
    QTest::newRow("splash") << ":/images/Splashscreens/startup_PROD.png" << QSize(890, 660);
    QTest::newRow("about") << ":/images/Splashscreens/about.jpg" << QSize(500, 500);
    QTest::newRow("support") << ":/images/Splashscreens/support.jpg" << QSize(500, 500);
    QTest::newRow("background") << ":/images/Transparent_Hintergrund.jpg" << QSize(64, 64);
    QTest::newRow("cancel") << ":/images/Icons/other_rightspacer/cancel.png" << QSize(48, 32);
    QTest::newRow("save") << ":/images/Icons/other_rightspacer/save.png" << QSize(48, 32);
    QTest::newRow("plus") << ":/images/Icons/other_rightspacer/plus.png" << QSize(48, 32);
    QTest::newRow("minus") << ":/images/Icons/other_rightspacer/minus.png" << QSize(48, 32);
    QTest::newRow("delete") << ":/images/Icons/other/delete.png" << QSize(32, 32);
    QTest::newRow("search") << ":/images/Icons/toolbar/search.png" << QSize(32, 32);
}

void TestDialogs::resources_drawnImagesLoad()
{
    QFETCH(QString, name);
    QFETCH(QSize, size);
    const QImage img(name);
    QVERIFY2(!img.isNull(), qPrintable(name));
    QCOMPARE(img.size(), size);
    // Something was drawn: more than one colour.
    const QRgb first = img.pixel(0, 0);
    // Looks at every second pixel in both directions and ends both loops at the first that differs
    // from the corner. A 64 x 64 image takes at most 32 * 32 = 1024 looks.
    bool varied = false;
    for (int y = 0; y < img.height() && !varied; y += 2)
        for (int x = 0; x < img.width() && !varied; x += 2)
            varied = img.pixel(x, y) != first;
    // The one row with "Transparent" in its path, the background, may be of a single colour; the
    // others must show a second one.
    QVERIFY(varied || name.contains(QLatin1String("Transparent")));
}

void TestDialogs::resources_styleSheet()
{
    // The program applies it; any text there would put every widget under
    // Qt's style-sheet style, whose cost the desktop style avoids.
    QFile f(QStringLiteral(":/files/orvelo_style.qss"));
    // Opening is checked on its own, because a missing resource would read as empty text too and
    // pass the comparison below.
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(QString::fromUtf8(f.readAll()), QString());
}

// The kind decides in the test which widget is built and which pixel is read. The expected colours
// come from the style's own functions, so a changed palette needs no change here.
void TestDialogs::desktopStyle_paintsTheProductColours_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QColor>("colour");
    QTest::newRow("button") << QStringLiteral("button") << OV_DesktopStyle::buttonColour();
    QTest::newRow("default button border") << QStringLiteral("default") << OV_DesktopStyle::accent();
    QTest::newRow("header section") << QStringLiteral("header") << OV_DesktopStyle::headerColour();
    QTest::newRow("header line") << QStringLiteral("header line") << OV_DesktopStyle::headerLineColour();
    QTest::newRow("selected row") << QStringLiteral("selection") << OV_DesktopStyle::accent();
    QTest::newRow("main window") << QStringLiteral("window") << OV_DesktopStyle::windowColour();
    QTest::newRow("dialog") << QStringLiteral("dialog") << OV_DesktopStyle::windowColour();
}

void TestDialogs::desktopStyle_paintsTheProductColours()
{
    QFETCH(QString, kind);
    QFETCH(QColor, colour);
    // Declared before the widget, so the widget is destroyed first and never outlives the style it
    // was drawn with.
    const DesktopStyleInUse style;
    std::unique_ptr<QWidget> widget;
    QPoint at;
    QPushButton *button = nullptr;
    if (kind == QLatin1String("button") || kind == QLatin1String("default")) {
        // Small in a larger window, the mouse away from it.
        widget = std::make_unique<QWidget>();
        // The parent owns the button; the pointer is kept only to find its geometry after the
        // grab.
        button = new QPushButton(QStringLiteral("Import"), widget.get());
        button->setGeometry(10, 10, 100, 30);
        button->setDefault(kind == QLatin1String("default"));
    } else if (kind.startsWith(QLatin1String("header"))) {
        // Both header kinds use this view and differ only in the pixel read later. setModel does
        // not take ownership, so the model is made a child of the view and goes with it.
        auto *model = new QStandardItemModel(2, 2);
        auto *view = new QTableView;
        model->setParent(view);
        view->setModel(model);
        widget.reset(view);
    } else if (kind == QLatin1String("selection")) {
        auto *model = new QStringListModel({QStringLiteral("4012345678901"), QStringLiteral("4012345678902")});
        auto *view = new QListView;
        model->setParent(view);
        view->setModel(model);
        // In the view's default single selection mode, making a row current also selects it, which
        // gives it the selection colour.
        view->setCurrentIndex(model->index(0));
        widget.reset(view);
    } else if (kind == QLatin1String("window")) {
        widget = std::make_unique<QMainWindow>();
    } else {
        widget = std::make_unique<QDialog>();
    }
    widget->resize(240, 120);
    widget->show();
    QVERIFY(QTest::qWaitForWindowExposed(widget.get()));
    // Moves the mouse to the lower right corner of the 240 x 120 widget, so that no hover colour
    // falls on the button, which covers only x 10 to 109 and y 10 to 39.
    QTest::mouseMove(widget.get(), QPoint(230, 110));
    const QImage image = widget->grab().toImage();
    if (kind == QLatin1String("button")) {
        // Four pixels below the upper edge, at (60, 14): inside the border but above the label,
        // where only the fill is seen.
        at = button->geometry().topLeft() + QPoint(50, 4);
    } else if (kind == QLatin1String("default")) {
        // The topmost pixel row of the button, at (60, 10), belongs to the border.
        at = button->geometry().topLeft() + QPoint(50, 0);
    } else if (kind.startsWith(QLatin1String("header"))) {
        // The header is a child of the view, so its origin is mapped into the grabbed image. The
        // fill is read 2 pixels below the header's top, in the middle of the first section; the
        // line is its last pixel row, height - 1.
        auto *header = static_cast<QTableView *>(widget.get())->horizontalHeader();
        const QPoint origin = header->mapTo(widget.get(), QPoint(0, 0));
        at = kind == QLatin1String("header")
               ? origin + QPoint(header->sectionSize(0) / 2, 2)
               : origin + QPoint(header->sectionSize(0) / 2, header->height() - 1);
    } else if (kind == QLatin1String("selection")) {
        auto *view = static_cast<QListView *>(widget.get());
        // visualRect counts from the viewport, which lies inside the view's frame, hence the
        // mapping. The point is close to the right end of the row, clear of the 13 digits at its
        // left.
        const QRect row = view->visualRect(view->model()->index(0, 0));
        at = view->viewport()->mapTo(view, QPoint(row.right() - 2, row.center().y()));
    } else {
        at = QPoint(image.width() / 2, image.height() / 2);
    }
    // Scale for a device pixel ratio other than 1.
    at = QPoint(int(at.x() * image.devicePixelRatio()), int(at.y() * image.devicePixelRatio()));
    // Within a few steps: a style may shade a fill slightly.
    const QColor seen = image.pixelColor(at);
    // The largest difference of the three channels counts, not their sum. Expected (200, 200,
    // 200), a seen (197, 203, 200) gives 3 and passes, while (204, 200, 200) gives 4 and fails.
    const int off = std::max({std::abs(seen.red() - colour.red()), std::abs(seen.green() - colour.green()),
                              std::abs(seen.blue() - colour.blue())});
    if (off > 3)
        QFAIL(qPrintable(QStringLiteral("%1 at (%2, %3), expected %4").arg(seen.name()).arg(at.x()).arg(at.y()).arg(colour.name())));
}

// Expects the bar to be wider than under the platform's style by exactly the room that bold text
// needs, no less and no more.
void TestDialogs::desktopStyle_selectedTabHasRoomForBoldText()
{
    const QStringList texts{QStringLiteral("Artikel Basisdaten und Klassifikation"), QStringLiteral("Preise")};
    // The width a tab bar asks for under a style.
    auto barWidth = [&texts](QStyle *style) {
        // The bar is asked for its size hint without being shown. setStyle leaves ownership with
        // the caller, and the bar is gone before the style, as it lives only in this call.
        QTabBar bar;
        bar.setStyle(style);
        for (const QString &text : texts)
            bar.addTab(text);
        return bar.sizeHint().width();
    };
    QFont bold = QApplication::font("QTabBar");
    bold.setBold(true);
    // Adds up the surplus of every tab, because each of them may become the selected one. If bold
    // took 12 pixels more for the first text and 3 for the second, the bar would have to be 15
    // wider.
    int extra = 0;
    for (const QString &text : texts)
        extra += QFontMetrics(bold).horizontalAdvance(text)
               - QFontMetrics(QApplication::font("QTabBar")).horizontalAdvance(text);
    // With a font whose bold is no wider, the comparison below would hold without any extra room
    // and prove nothing.
    QVERIFY(extra > 0);
    // Without a base style given, a proxy style passes everything on to the platform's default
    // style, which serves as the measure here.
    QProxyStyle platform;
    OV_DesktopStyle desktop;
    QCOMPARE(barWidth(&desktop), barWidth(&platform) + extra);
}

// Emoji and the Cherokee letters usually come from a fallback font, so their widths can differ
// from what the box's own font would suggest. The icon row adds a picture beside the text.
void TestDialogs::desktopStyle_comboFitsItsWidestItem_data()
{
    QTest::addColumn<QStringList>("items");
    QTest::addColumn<bool>("icons");
    const QString emoji = QStringLiteral("Baumarkt Süd – Sortiment 🛠 12");
    QTest::newRow("plain") << QStringList{QStringLiteral("Article pool"), QStringLiteral("default")} << false;
    QTest::newRow("emoji") << QStringList{QStringLiteral("Article pool"), emoji} << false;
    QTest::newRow("emoji with icons") << QStringList{emoji, QStringLiteral("de Deutsch")} << true;
    QTest::newRow("region language") << QStringList{QStringLiteral("Plattdüütsch 🏴"), QStringLiteral("ᏣᎳᎩ")} << false;
}

// A combo box sized to its items shows each of them whole, as the filter
// pane's assortment box must.
void TestDialogs::desktopStyle_comboFitsItsWidestItem()
{
    QFETCH(QStringList, items);
    QFETCH(bool, icons);
    const DesktopStyleInUse style;
    QWidget window;
    auto *layout = new QHBoxLayout(&window);
    auto *combo = new QComboBox;
    // The size hint then follows the widest item, and the fixed policy below makes the layout use
    // exactly that hint. The window's 900 pixels leave room for it, so the box is not squeezed.
    combo->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    combo->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    layout->addWidget(combo);
    layout->addStretch();
    QPixmap icon(16, 16);
    icon.fill(Qt::darkMagenta);
    for (const QString &item : std::as_const(items))
        icons ? combo->addItem(QIcon(icon), item) : combo->addItem(item);
    window.resize(900, 60);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // The box shows only its current item, so each is made current in turn while the width stays
    // the one found for the widest.
    for (int i = 0; i < combo->count(); ++i) {
        combo->setCurrentIndex(i);
        QVERIFY2(comboShowsWholeText(combo), qPrintable(QStringLiteral("%1 in %2 px").arg(items.at(i)).arg(combo->width())));
    }
}

void TestDialogs::sync_showsStateAsReported()
{
    FakeSync sync;
    // Set without a signal, so the dialog can know of the running state only by asking while it is
    // built.
    sync.running = true;
    SynchronisationDialog d(&sync);
    QCOMPARE(d.windowTitle(), QStringLiteral("Orvelo\u00AEItemvault - Synchronisation"));
    auto *status = child<QLineEdit>(d, "edSyncStatus");
    QVERIFY(status->isReadOnly());
    QCOMPARE(status->text(), QStringLiteral("running"));
    QCOMPARE(child<QLineEdit>(d, "edDestPath")->text(), sync.dest);
    QCOMPARE(child<QLineEdit>(d, "edSubDirTemplate")->text(), sync.templ);

    // The click must reach the service as one request, yet the text stays: the dialog shows what
    // is reported, not what was asked for.
    child<QPushButton>(d, "btStopSync")->click();
    QCOMPARE(sync.stopRequests, 1);
    QCOMPARE(status->text(), QStringLiteral("running"));
    // The manager reaches its next step and reports; the report is queued.
    emit sync.SyncRunningChanged(false);
    // No event has been processed since the emit, so a queued report cannot have arrived; a direct
    // connection would already show "stopped". QTRY_COMPARE then runs the event loop until the
    // text changes or its time is up.
    QCOMPARE(status->text(), QStringLiteral("running"));
    QTRY_COMPARE(status->text(), QStringLiteral("stopped"));

    // The service starts within the click, so its flag is true at once, while the text again waits
    // for the queued report.
    child<QPushButton>(d, "btStartSync")->click();
    QVERIFY(sync.running);
    QTRY_COMPARE(status->text(), QStringLiteral("running"));
}

// The view moves at the insert of a row, when appendLine has not filled it yet, and so goes to the
// last complete line. After one line there is no current row, after two it is row 0, after three
// row 1.
void TestDialogs::sync_logFollowsOneRowBehind()
{
    FakeSync sync;
    SynchronisationDialog d(&sync);
    auto *view = child<QListView>(d, "lvSyncMessages");
    // The view must work on the service's own model; with a copy the later lines would not appear.
    QCOMPARE(view->model(), &sync.log);
    appendLine(sync.log, QStringLiteral("sync running..."));
    QVERIFY(!view->currentIndex().isValid());
    appendLine(sync.log, QStringLiteral("Sortiment „Küche“ 🍳"));
    QCOMPARE(view->currentIndex().row(), 0);
    appendLine(sync.log, QStringLiteral("sync stopped..."));
    QCOMPARE(view->currentIndex().row(), 1);
}

void TestDialogs::sync_dropAsksFirst_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<int>("drops");
    QTest::newRow("no leaves the tables") << int(QMessageBox::No) << 0;
    QTest::newRow("yes drops") << int(QMessageBox::Yes) << 1;
}

void TestDialogs::sync_dropAsksFirst()
{
    QFETCH(int, answer);
    QFETCH(int, drops);
    FakeSync sync;
    SynchronisationDialog d(&sync);
    // Must exist before the click, which returns only when its slot is done, box included. By then
    // the title and text are recorded, and a list of exactly one entry also shows that a second
    // box did not follow.
    GuiTest::MessageBoxAnswerer boxes(answer);
    child<QPushButton>(d, "btDropTables")->click();
    QCOMPARE(boxes.titles, QStringList { QStringLiteral("drop tables") });
    QCOMPARE(boxes.texts, QStringList { QStringLiteral("warning all tables are dropped! drop tables now ?") });
    QCOMPARE(sync.drops, drops);
    QCOMPARE(sync.creates, 0);
}

// The answerer is here to record: empty texts after the click show that no question came up.
void TestDialogs::sync_createTablesWithoutQuestion()
{
    FakeSync sync;
    SynchronisationDialog d(&sync);
    GuiTest::MessageBoxAnswerer boxes;
    child<QPushButton>(d, "btCreateTables")->click();
    QCOMPARE(sync.creates, 1);
    QCOMPARE(sync.drops, 0);
    QVERIFY(boxes.texts.isEmpty());
}

// The preset template "kunden/" has 7 characters, so position 7 is its end. A selection of 6 from
// 0 covers "kunden" and leaves the slash, which gives "$Jahr$/". The last row has no variable and
// must change nothing.
void TestDialogs::sync_addVariable_data()
{
    QTest::addColumn<QString>("variable");
    QTest::addColumn<int>("selectFrom");
    QTest::addColumn<int>("selectLength");
    QTest::addColumn<QString>("result");
    QTest::newRow("at the cursor") << "ArticleName" << 7 << 0 << "kunden/$ArticleName$";
    QTest::newRow("at the start") << "GLN" << 0 << 0 << "$GLN$kunden/";
    QTest::newRow("replaces a selection") << "Jahr" << 0 << 6 << "$Jahr$/";
    QTest::newRow("cancelled") << "" << 7 << 0 << "kunden/";
}

void TestDialogs::sync_addVariable()
{
    QFETCH(QString, variable);
    QFETCH(int, selectFrom);
    QFETCH(int, selectLength);
    QFETCH(QString, result);
    FakeSync sync;
    sync.variable = variable;
    SynchronisationDialog d(&sync);
    auto *templ = child<QLineEdit>(d, "edSubDirTemplate");
    templ->setCursorPosition(selectFrom);
    // setSelection also moves the cursor, to the end of the selected part, so it is used only when
    // something is to be replaced.
    if (selectLength)
        templ->setSelection(selectFrom, selectLength);
    // A known text makes it visible whether the clipboard was touched: the cancelled row must find
    // "before" again, the others "$name$".
    QApplication::clipboard()->setText(QStringLiteral("before"));
    child<QPushButton>(d, "btAddVariable")->click();
    QCOMPARE(templ->text(), result);
    QCOMPARE(QApplication::clipboard()->text(),
             variable.isEmpty() ? QStringLiteral("before") : QLatin1Char('$') + variable + QLatin1Char('$'));
    // Pasting does not end editing: nothing reaches the manager yet.
    QCOMPARE(sync.templ, QStringLiteral("kunden/"));
    QVERIFY(sync.saved.isEmpty());
}

// The two fields are saved separately, each when its editing ends. A folder that does not exist is
// accepted as typed.
void TestDialogs::sync_editedFolderIsSaved()
{
    FakeSync sync;
    SynchronisationDialog d(&sync);
    auto *dest = child<QLineEdit>(d, "edDestPath");
    dest->setText(QStringLiteral("/nicht/vorhanden/📦"));
    // setText does not count as finished editing, so the signal a user would cause by Enter or
    // leaving the field is sent by hand.
    emit dest->editingFinished();
    auto *templ = child<QLineEdit>(d, "edSubDirTemplate");
    templ->setText(QStringLiteral("$GLN$/$Jahr$"));
    emit templ->editingFinished();
    QCOMPARE(sync.dest, QStringLiteral("/nicht/vorhanden/📦"));
    QCOMPARE(sync.templ, QStringLiteral("$GLN$/$Jahr$"));
    // The first entry pairs the new folder with the old template, because the second field was not
    // edited yet; the second entry holds both new values.
    QCOMPARE(sync.saved, QStringList({ QStringLiteral("/nicht/vorhanden/📦|kunden/"),
                                       QStringLiteral("/nicht/vorhanden/📦|$GLN$/$Jahr$") }));
}

void TestDialogs::sync_chosenFolderIsSaved_data()
{
    QTest::addColumn<bool>("cancel");
    QTest::newRow("chosen") << false;
    QTest::newRow("cancelled") << true;
}

void TestDialogs::sync_chosenFolderIsSaved()
{
    QFETCH(bool, cancel);
    QTemporaryDir root;
    const QString start = root.filePath(QStringLiteral("start"));
    const QString chosen = root.filePath(QStringLiteral("Ziel ✈"));
    // Both folders really exist; the temporary folder removes them with itself at the end.
    QVERIFY(QDir().mkpath(start) && QDir().mkpath(chosen));
    FakeSync sync;
    // Set before the dialog is built, as it takes the shown path from the service at that time.
    // The chooser must then start in this folder.
    sync.dest = start;
    SynchronisationDialog d(&sync);
    GuiTest::FolderChooserAnswer answer(cancel ? QString() : chosen);
    child<QPushButton>(d, "btSelecteDestDir")->click();
    // Shows that the chooser was asked at all; otherwise the cancelled row would pass even with a
    // button that does nothing.
    QVERIFY(answer.seen);
    QCOMPARE(answer.title, QStringLiteral("Select sync destination directory"));
    QCOMPARE(answer.start, start);
    QCOMPARE(child<QLineEdit>(d, "edDestPath")->text(), cancel ? start : chosen);
    QCOMPARE(sync.dest, cancel ? start : chosen);
    // A chosen folder is stored and saved once without a further edit; after a cancel there is no
    // save.
    QCOMPARE(sync.saved.size(), cancel ? 0 : 1);
}

void TestDialogs::support_showsLinks()
{
    SupportDialog d;
    QCOMPARE(d.windowTitle(), QStringLiteral("Orvelo\u00AE Itemvault - Support"));
    QVERIFY(isFixed(d, QSize(500, 500)));
    QVERIFY(d.styleSheet().contains(QLatin1String(":/images/Splashscreens/support.jpg")));
    // Pairs each label with the link kind it must carry, without tying the test to the address or
    // number itself.
    const struct { const char *label; const char *scheme; } rows[] = {
        { "lbPhoneNumber", "href=\"tel:" }, { "lbEmailAddress", "href=\"mailto:" },
        { "lbTicketSystem", "href=\"https://" }, { "lbWebsite", "href=\"https://" } };
    for (const auto &row : rows) {
        auto *l = child<QLabel>(d, row.label);
        QVERIFY2(l->text().contains(QLatin1String(row.scheme)), row.label);
        // Only with this property does a label open a link itself; otherwise it just emits
        // linkActivated.
        QVERIFY(l->openExternalLinks());
        QCOMPARE(l->textFormat(), Qt::RichText);
    }
    d.show();
    QVERIFY(QTest::qWaitForWindowExposed(&d));
}

void TestDialogs::about_showsVersionsAndYear()
{
    AboutItemvaultDialog d;
    QCOMPARE(d.windowTitle(), QStringLiteral("Orvelo\u00AE Itemvault - About Itemvault"));
    QVERIFY(isFixed(d, QSize(500, 500)));
    QCOMPARE(child<QLabel>(d, "lbProjName")->text(), QStringLiteral("Orvelo\u00AE Itemvault"));
    QCOMPARE(child<QLabel>(d, "lbVersion")->text(), QStringLiteral("Version 5.21.0.373"));
    QCOMPARE(child<QLabel>(d, "labelDBVersion")->text(), QStringLiteral("DB Version of executable 1"));
    QVERIFY(child<QLabel>(d, "lbRights")->text().contains(QString::number(QDate::currentDate().year())));
    // Called with a fixed year, which shows that the notice uses the year it is given.
    QVERIFY(AboutItemvaultDialog::rightsNotice(2031).contains(QLatin1String("2031")));
}

// Looks for a word from each notice rather than its wording, so that the texts can be updated
// freely.
void TestDialogs::attributions_showsNotices()
{
    AttributionsDialog d;
    QCOMPARE(d.windowTitle(), QStringLiteral("Orvelo\u00AE Itemvault - Attributions"));
    QVERIFY(isFixed(d, QSize(744, 542)));
    QCOMPARE(child<QTabWidget>(d, "tabWidget")->currentIndex(), 0);
    auto *ssl = child<QPlainTextEdit>(d, "txtOpenSSL");
    QVERIFY(ssl->isReadOnly());
    QVERIFY(ssl->toPlainText().contains(QLatin1String("OpenSSL")));
    QVERIFY(child<QPlainTextEdit>(d, "txtQt")->toPlainText().contains(QLatin1String("Qt")));
    child<QPushButton>(d, "pbClose")->click();
    QVERIFY(!d.isVisible());
}

void TestDialogs::help_documentsScriptObjects()
{
    HelpDialog d;
    QCOMPARE(d.windowTitle(), QStringLiteral("Orvelo\u00AE Itemvault - Validation Documentation"));
    QVERIFY(d.isModal());
    // Searched as plain text, so tags between words do not matter and an escaped ">" counts as the
    // character, as the last part below needs.
    const QString text = child<QTextEdit>(d, "textEdit")->toPlainText();
    for (const char *part : { "Validation Script Engine Documentation", "Base Object:", "Article:", "Hash:", "List:",
                              "orvconsole:", "Examples:", "MedienTextGroup Sample:",
                              "Sample to check Package Volume:", "getHash(listID, dataDef) =>" })
        QVERIFY2(text.contains(QLatin1String(part)), part);
}

void TestDialogs::databaseError_showsAndCopiesTheData_data()
{
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("data");
    QTest::newRow("plain") << QStringLiteral("Import error : Duplicate entry 'x' for key 'PRIMARY'")
                           << QStringLiteral("tabledef tablename :ImportProfile");
    // Covers what a text field could alter: line ends of two characters, a tab, and a line of over
    // 400 characters that would wrap in a window of normal width.
    QTest::newRow("long lines, tabs, CRLF")
        << QStringLiteral("Import error : statement failed")
        << (QStringLiteral("values :\r\n1,") + QString(400, QLatin1Char('x')) + QStringLiteral("\r\n2,\tcol"));
    QTest::newRow("emoji and right-to-left")
        << QStringLiteral("Import error : 😀 لا يمكن") << QStringLiteral("Name,Größe 😀\nשם");
    QTest::newRow("empty data") << QStringLiteral("Import error : ") << QString();
}

// The dialog shows both texts unchanged, keeps long data lines unwrapped,
// copies exactly the data and returns once closed.
void TestDialogs::databaseError_showsAndCopiesTheData()
{
    QFETCH(QString, message);
    QFETCH(QString, data);
    // Makes the row with empty data meaningful: copying nothing must still replace this text.
    QApplication::clipboard()->setText(QStringLiteral("before"));
    // Read inside the modal loop, compared after it: a failed check must not
    // leave the dialog open.
    bool found = false;
    QString title, shownError, shownData, copied;
    // Starts with the opposite of the expected mode, so a value that was never read fails the
    // check.
    QPlainTextEdit::LineWrapMode wrap = QPlainTextEdit::WidgetWidth;
    // showError blocks until the dialog is closed, so the work inside it is queued beforehand and
    // runs once the dialog's own event loop turns. Capturing by reference is possible because this
    // function's variables outlive that loop.
    QTimer::singleShot(0, qApp, [&] {
        auto *d = qobject_cast<DialogDatabaseError *>(QApplication::activeModalWidget());
        if (!d)
            return;
        found = true;
        title = d->windowTitle();
        shownError = child<QPlainTextEdit>(*d, "teDbError")->toPlainText();
        auto *shown = child<QPlainTextEdit>(*d, "teData");
        shownData = shown->toPlainText();
        wrap = shown->lineWrapMode();
        child<QPushButton>(*d, "btCopyToClipboard")->click();
        copied = QApplication::clipboard()->text();
        // Ends the modal loop, so that showError returns. It comes last, after everything needed
        // has been read from the dialog.
        child<QPushButton>(*d, "btcloose")->click();
    });
    DialogDatabaseError::showError(nullptr, message, data);
    QVERIFY(found);
    QVERIFY(!QApplication::activeModalWidget());
    QCOMPARE(title, QStringLiteral("Orvelo\u00AE Itemvault - Database Error"));
    QCOMPARE(shownError, message);
    // A plain text field gives back every line end as a single "\n": "values :\r\n1," is read as
    // "values :\n1,". The replacement works on a copy, as replace changes the string it is called
    // on.
    QCOMPARE(shownData, QString(data).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    QCOMPARE(wrap, QPlainTextEdit::NoWrap);
    // Compared with the shown text, whose line ends are already single, and not with the raw data.
    QCOMPARE(copied, shownData);
}

void TestDialogs::errorList_showsMessageAndErrors_data()
{
    QTest::addColumn<QStringList>("errors");
    QTest::newRow("none") << QStringList();
    QTest::newRow("several") << QStringList { QStringLiteral("bild_01.jpg: Zugriff verweigert"),
                                              QStringLiteral("画像.png: not found"), QStringLiteral("tab\there") };
}

void TestDialogs::errorList_showsMessageAndErrors()
{
    QFETCH(QStringList, errors);
    ErrorListDialog d;
    QCOMPARE(d.windowTitle(), QStringLiteral("Error"));
    d.setMessage(QStringLiteral("not all images could be exported"));
    // Set first and then replaced: the second call must drop "old" instead of adding to it. In the
    // row without errors the list has to end up empty.
    d.setErrors({ QStringLiteral("old") });
    d.setErrors(errors);
    QCOMPARE(child<QLabel>(d, "lbDescription")->text(), QStringLiteral("not all images could be exported"));
    QAbstractItemModel *m = child<QListView>(d, "lvErrors")->model();
    QCOMPARE(m->rowCount(), errors.size());
    for (int i = 0; i < errors.size(); ++i)
        QCOMPARE(m->index(i, 0).data().toString(), errors.at(i));
    // A dialog's result is Rejected until it is closed otherwise, so a button without effect would
    // fail here.
    child<QPushButton>(d, "btOk")->click();
    QCOMPARE(d.result(), int(QDialog::Accepted));
}

void TestDialogs::logWindow_linesFromWorkerArriveQueued()
{
    OV_Logger *logger = OV_Logger::instance();
    OV_MaintenanceLogDialog d;
    QCOMPARE(d.windowTitle(), QStringLiteral("Orvelo\u00AE Itemvault - Log Output"));
    d.followLogger(logger);
    // Switched on before the worker starts, because lines that come while the flag is off are not
    // kept. It is switched off again at the end, since the later tests use the same logger.
    logger->setDialogVisible(true);

    // The signal is emitted on the worker thread while the dialog lives on the main one, so the
    // text may only be added there, through the event queue.
    QThread *worker = QThread::create([logger] {
        for (int i = 0; i < 50; ++i)
            emit logger->addDialogText(QStringLiteral("Zeile %1 ✓").arg(i));
    });
    worker->start();
    // wait() blocks the main thread without processing events. All 50 lines are therefore emitted
    // but still queued when the text is compared with empty.
    QVERIFY(worker->wait(5000));
    delete worker;
    // Nothing was added on the worker thread.
    QCOMPARE(d.text(), QString());
    // Lines are joined without a final line end, so 50 of them hold 49 breaks.
    QTRY_VERIFY(d.text().count(QLatin1Char('\n')) == 49);
    const QStringList lines = d.text().split(QLatin1Char('\n'));
    // Queued calls from one thread arrive in the order they were sent, and the lines must keep it.
    for (int i = 0; i < 50; ++i)
        QCOMPARE(lines.at(i), QStringLiteral("Zeile %1 ✓").arg(i));
    logger->setDialogVisible(false);
}

void TestDialogs::logWindow_dropsLinesWhileFlagOff()
{
    OV_Logger *logger = OV_Logger::instance();
    OV_MaintenanceLogDialog d;
    d.followLogger(logger);
    // A first line with the flag on proves that the connection works; otherwise a missing second
    // line would say nothing about the flag.
    logger->setDialogVisible(true);
    emit logger->addDialogText(QStringLiteral("kept"));
    QTRY_COMPARE(d.text(), QStringLiteral("kept"));
    logger->setDialogVisible(false);
    d.show(); // open, but the flag is off
    emit logger->addDialogText(QStringLiteral("dropped"));
    // Runs the event loop for a while, giving a queued line the chance to arrive. An absence
    // cannot be waited for with QTRY_COMPARE, which would be content at once.
    QTest::qWait(20);
    QCOMPARE(d.text(), QStringLiteral("kept"));
}

void TestDialogs::logWindow_followsShowAndClose()
{
    OV_Logger *logger = OV_Logger::instance();
    OV_MaintenanceLogDialog d;
    d.followLogger(logger);
    // The flag shows and hides the dialog within the call, as the checks right after it need no
    // event loop, and the window does not block the others.
    logger->setDialogVisible(true);
    QVERIFY(d.isVisible());
    QVERIFY(!d.isModal());
    emit logger->addDialogText(QStringLiteral("bleibt"));
    QTRY_COMPARE(d.text(), QStringLiteral("bleibt"));
    logger->setDialogVisible(false);
    QVERIFY(!d.isVisible());
    logger->setDialogVisible(true);
    QCOMPARE(d.text(), QStringLiteral("bleibt")); // closing only hides
    logger->setDialogVisible(false);
}

void TestDialogs::logWindow_copiesToClipboard()
{
    OV_MaintenanceLogDialog d;
    // Shows that copying an empty log replaces the clipboard's text instead of leaving it.
    QApplication::clipboard()->setText(QStringLiteral("alt"));
    child<QPushButton>(d, "pbCopyToClipboard")->click();
    QCOMPARE(QApplication::clipboard()->text(), QString());

    // This dialog does not follow the logger: the lines are handed to addText directly and are
    // there at once. The flag is on only for these two calls.
    OV_Logger::instance()->setDialogVisible(true);
    d.addText(QStringLiteral("eins"));
    d.addText(QStringLiteral("zwei 🚀"));
    OV_Logger::instance()->setDialogVisible(false);
    child<QPushButton>(d, "pbCopyToClipboard")->click();
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("eins\nzwei 🚀"));
}

// IV_SCREENSHOT_DIR=<folder>: writes the dialogs as PNG for a person to look at.
void TestDialogs::screenshots_whenAsked()
{
    const QString dir = qEnvironmentVariable("IV_SCREENSHOT_DIR");
    if (dir.isEmpty())
        QSKIP("IV_SCREENSHOT_DIR not set");
    QVERIFY(QDir().mkpath(dir));
    // Only the name is kept, as setStyle deletes the former style; the last line of this test
    // restores it.
    const QString styleBefore = qApp->style()->name();
    qApp->setStyle(new OV_DesktopStyle);
    // A failed check inside leaves only this lambda, so the test is marked as failed but the
    // remaining pictures are still written. The file name's ending selects the image format.
    auto shoot = [&](QWidget &w, const char *name) {
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QVERIFY(w.grab().save(QDir(dir).filePath(QLatin1String(name))));
    };
    {
        // Answers a message box that might come up while the settings are built or shown, which
        // would otherwise wait for a person. The block ends it before the next dialog.
        GuiTest::MessageBoxAnswerer boxes;
        SettingsDialog d;
        shoot(d, "path-settings.png");
    }
    AboutItemvaultDialog about;
    shoot(about, "about.png");
    SupportDialog support;
    shoot(support, "support.png");
    FakeSync sync;
    // Gives the picture a line in the message list.
    appendLine(sync.log, QStringLiteral("sync running..."));
    SynchronisationDialog syncDialog(&sync);
    shoot(syncDialog, "synchronisation.png");
    // The splash picture is no dialog, so it is written straight from the resource.
    QVERIFY(QImage(QStringLiteral(":/images/Splashscreens/startup_PROD.png"))
                .save(QDir(dir).filePath(QStringLiteral("splash-image.png"))));
    qApp->setStyle(styleBefore);
}

// The class carries Q_OBJECT inside a .cpp, so its moc file has to be included after the class, at
// the end.
GUI_TEST_CLASS(TestDialogs)
#include "tst_dialogs.moc"
