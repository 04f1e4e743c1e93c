// "Execute Media Check" in the real main window: a cancelled options dialog
// starts nothing; OK runs the check behind a progress window that cannot
// cancel it, and the findings of this run show after that window closed.

#include "MainWindowFixture.h"
#include "TestMain.h"

#include "core/shell/OV_PathSettings.h"
#include "db/ORV_Db_Controller.h"
#include "db/dialect/OV_SqlDialect.h"

#include "ui_MainWindow.h"

#include <QAbstractButton>
#include <QApplication>
#include <QEvent>
#include <QImage>
#include <QPointer>
#include <QProgressDialog>
#include <QPushButton>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace {

// Answers the modal windows of one media-check action as they are shown:
// a window that opens and closes between two timer ticks is still seen.
class MediaCheckAnswers : public QObject
{
public:
    // A filter on qApp sees the events of the objects in the main thread, so dialogs need not be
    // known beforehand. Create this object before the action is triggered, since the windows
    // appear while trigger() is still running.
    explicit MediaCheckAnswers(bool accept)
        : m_accept(accept)
    {
        qApp->installEventFilter(this);
    }
    ~MediaCheckAnswers() override { qApp->removeEventFilter(this); }
    QStringList seen;
    // Both flags start with the value that fails the test, so a run in which no progress window or
    // no result window appears cannot pass by default.
    bool cancelEnabled = true;
    bool progressOpenWithResult = true;
    QStringList resultTabs;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Show events also arrive for child widgets such as buttons. The isWidgetType() test makes
        // the static_cast valid, and the window and modal tests drop the rest.
        if (event->type() == QEvent::Show && watched->isWidgetType()) {
            auto *window = static_cast<QWidget *>(watched);
            if (window->isWindow() && window->isModal())
                shown(window);
        }
        return QObject::eventFilter(watched, event);
    }

private:
    void shown(QWidget *modal)
    {
        // A repeated Show of the same window is recorded once. The QPointer turns null when that
        // window is deleted, so a new dialog at the same address still counts.
        if (modal == m_last)
            return;
        m_last = modal;
        seen << QString::fromLatin1(modal->metaObject()->className());
        if (auto *progress = qobject_cast<QProgressDialog *>(modal)) {
            m_progress = progress;
            // A progress window without a button counts as cancellable, so it fails the test like
            // an enabled button does. The state is read once, when the window is shown.
            const auto buttons = progress->findChildren<QPushButton *>();
            cancelEnabled = buttons.isEmpty() || buttons.first()->isEnabled();
            // Returning here keeps the progress window away from the reject() at the end, which
            // would close it while the check is running.
            return;
        }
        QPointer<QWidget> window(modal);
        if (seen.constLast() == QLatin1String("checkMediaOptionsDialog")) {
            const QString button = m_accept ? QStringLiteral("ok_btn") : QStringLiteral("cancel_btn");
            // Show is delivered before the dialog's own event loop runs, so the click is queued
            // for that loop. With the modal as context, the timer is dropped if the dialog is
            // destroyed first.
            QTimer::singleShot(0, modal, [window, button] {
                if (window)
                    QTest::mouseClick(window->findChild<QPushButton *>(button), Qt::LeftButton);
            });
            return;
        }
        if (seen.constLast() == QLatin1String("CheckMediaResultDlg")) {
            // A deleted progress window leaves m_progress null and gives false, the same as a
            // hidden one.
            progressOpenWithResult = m_progress && m_progress->isVisible();
            const auto *tabs = modal->findChild<QTabWidget *>(QStringLiteral("tabWidget"));
            for (int i = 0; tabs && i < tabs->count(); ++i)
                resultTabs << tabs->tabText(i);
        }
        // Unexpected modal dialogs are rejected too, so trigger() can return. Their class name
        // stays in seen, and the comparison then fails instead of the test hanging.
        if (qobject_cast<QDialog *>(modal))
            QTimer::singleShot(0, modal, [window] {
                if (auto *dialog = qobject_cast<QDialog *>(window.data()))
                    dialog->reject();
            });
    }
    bool m_accept;
    QPointer<QWidget> m_last;
    QPointer<QProgressDialog> m_progress;
};

} // namespace

class MainWindowMediaCheckTest : public QObject
{
    Q_OBJECT
    MainWindowFixture fixture;
    // The folders are members, so the paths put into the settings stay valid until the test object
    // is gone.
    QTemporaryDir media;
    QTemporaryDir reports;

    // One media row with a picture for the first pool article.
    QString seedMedia()
    {
        // An empty string means success here and in seedPool(). Any other text is the error, which
        // QCOMPARE against QString() then prints.
        const QString seeded = MainWindowFixture::seedPool(2, 34);
        if (!seeded.isEmpty())
            return seeded;
        Orvelo_DB_Connection &connection = ORV_Db_Controller::instance()->connection();
        const OV_SqlDialect &d = OV_SqlDialect::sqlDialect();
        QSqlQuery query(connection.database());
        if (!query.exec(QStringLiteral("SELECT Id FROM Article WHERE EAN IS NOT NULL")) || !query.next())
            return QStringLiteral("no article");
        const QVariant article = d.uuidValue(OV_SqlDialect::variantToUuid(query.value(0)));
        // The id has been read by now. The same query object is prepared again below, so its
        // SELECT is ended first.
        query.finish();
        if (!query.prepare(QStringLiteral("INSERT INTO Medien (ArticleId, Sequence, DOKUMENTART, QUELLE, DOKUMENTTYP) "
                                          "VALUES (?, 1, 'KMZ', 'bild.png', 'JPG')")))
            return query.lastError().text();
        query.addBindValue(article);
        if (!query.exec())
            return query.lastError().text();
        // The file name must equal the QUELLE of the row inserted above, so that the check finds
        // the picture under the media path.
        QImage image(6, 4, QImage::Format_RGB32);
        image.fill(Qt::green);
        if (!image.save(media.path() + QStringLiteral("/bild.png")))
            return QStringLiteral("picture not written");
        OV_PathSettings::instance()->setValue(OV_PathSettings::MediaPath, media.path());
        OV_PathSettings::instance()->setValue(OV_PathSettings::MediaValidationPath, reports.path());
        return QString();
    }

private Q_SLOTS:
    void cancelledOptionsStartNothing()
    {
        auto w = fixture.open();
        QVERIFY(w->form()->actionCheck_media->isEnabled());
        MediaCheckAnswers answers(false);
        w->form()->actionCheck_media->trigger();
        QCOMPARE(answers.seen, QStringList {QStringLiteral("checkMediaOptionsDialog")});
        QVERIFY(QDir(reports.path()).isEmpty());
    }

    void findingsAfterTheProgressWindow()
    {
        auto w = fixture.open();
        QCOMPARE(seedMedia(), QString());
        MediaCheckAnswers answers(true);
        w->form()->actionCheck_media->trigger();
        // The whole list is compared, so an extra message box or a different order of the windows
        // fails as well.
        QCOMPARE(answers.seen, QStringList({QStringLiteral("checkMediaOptionsDialog"), QStringLiteral("QProgressDialog"),
                                            QStringLiteral("CheckMediaResultDlg")}));
        QVERIFY(!answers.cancelEnabled);
        QVERIFY(!answers.progressOpenWithResult);
        QCOMPARE(answers.resultTabs, QStringList({QStringLiteral("Changed media 1"), QStringLiteral("Not found media 0"),
                                                  QStringLiteral("Downloadable medias")}));
    }
};

// The moc include below is needed because a class with Q_OBJECT is defined in a .cpp file.
IV_TEST_CLASS(MainWindowMediaCheckTest)
#include "tst_mainwindow_mediacheck.moc"
