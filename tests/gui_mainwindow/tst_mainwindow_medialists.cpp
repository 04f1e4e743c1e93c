// The media list actions of the real window: "Delete images with import"
// asks with the number of rows it found before it deletes them (Cancel
// deletes nothing), "Import file list of missing assets" marks the listed
// rows changed and says how many were found, "Import images" reads the
// file attributes of an assortment's media rows from the media folder.

#include "FileDialogChoice.h"
#include "MainWindowFixture.h"
#include "TestMain.h"

#include "app/MainController.h"
#include "core/items/Orvelo_Assortment.h"
#include "db/ORV_Db_Controller.h"
#include "db/OV_SqlValue.h"
#include "db/dialect/OV_SqlDriver.h"
#include "gui/articlelist/SelectAssortment.h"

#include "ui_MainWindow.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QImage>
#include <QMessageBox>
#include <QPointer>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Converts an id to the form that the dialect and driver of the current connection bind. Insert,
// delete and count all go through here, so they compare the same representation.
QVariant listsUuid(const QUuid &id)
{
    Orvelo_DB_Connection &connection = ORV_Db_Controller::instance()->connection();
    return OV_SqlValue::toSql(QVariant(id), QMetaType::QUuid, OV_SqlDialect::dialect(connection.dialectKind()),
                              OV_SqlDriver(connection.driverName()));
}

// Returns an empty string on success and otherwise the error text of prepare or exec. The values
// are bound by position, so their order must follow the question marks in the statement.
QString listsExec(const QString &sql, const QVariantList &values)
{
    QSqlQuery query(ORV_Db_Controller::instance()->connection().database());
    if (!query.prepare(sql))
        return query.lastError().text();
    for (const QVariant &value : values)
        query.addBindValue(value);
    return query.exec() ? QString() : query.lastError().text();
}

// FileSize and AssetExists of the media row with the source, "missing"
// when there is none.
QString listsFileState(const QString &source)
{
    // The result has the form "size/exists". For example, "null/false" is a row whose file was
    // looked for and not found, and "null/null" is a row that was not touched. A failed query also
    // gives "missing".
    QSqlQuery query(ORV_Db_Controller::instance()->connection().database());
    query.prepare(QStringLiteral("SELECT FileSize, AssetExists FROM Medien WHERE QUELLE = ?"));
    query.addBindValue(source);
    if (!query.exec() || !query.next())
        return QStringLiteral("missing");
    const QVariant exists = query.value(1);
    // NULL has to be tested before toBool(), because a null variant converts to false and the two
    // states would look the same.
    return (query.value(0).isNull() ? QStringLiteral("null") : query.value(0).toString()) + QLatin1Char('/')
        + (exists.isNull() ? QStringLiteral("null") : (exists.toBool() ? QStringLiteral("true") : QStringLiteral("false")));
}

int listsMediaCount(const QUuid &article)
{
    QSqlQuery query(ORV_Db_Controller::instance()->connection().database());
    query.prepare(QStringLiteral("SELECT COUNT(*) FROM Medien WHERE ArticleId = ?"));
    query.addBindValue(listsUuid(article));
    // A failed query gives -1, which cannot be mistaken for the expected count of 0.
    return query.exec() && query.next() ? query.value(0).toInt() : -1;
}

// Runs the dialogs of an action as they are shown: the assortment chooser
// takes the assortment, the file dialog the file, message boxes are
// recorded ("title|text") and answered with the next of the answers. Each
// dialog is answered once its own event loop runs (a call queued when it
// is shown), not after a delay.
class ListsDialogs : public QObject
{
public:
    // The answers are used up in the order in which message boxes appear. Once the list is empty,
    // further boxes get Ok, so a test only lists the answers that matter to it.
    ListsDialogs(const QUuid &assortment, const QString &file, QList<QMessageBox::StandardButton> answers)
        : m_assortment(assortment), m_file(file), m_answers(std::move(answers))
    {
        qApp->installEventFilter(this);
    }
    ~ListsDialogs() override { qApp->removeEventFilter(this); }
    QStringList boxes;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        auto *dialog = qobject_cast<QDialog *>(watched);
        if (event->type() == QEvent::Show && dialog && dialog->isWindow()) {
            // The dialog can be closed or deleted between its Show event and the queued call. The
            // QPointer and the isVisible() test skip the answer in that case.
            QPointer<QDialog> shown(dialog);
            QMetaObject::invokeMethod(
                this, [this, shown] { if (shown && shown->isVisible()) answer(shown); }, Qt::QueuedConnection);
        }
        return QObject::eventFilter(watched, event);
    }

private:
    void answer(QDialog *dialog)
    {
        if (auto *select = qobject_cast<SelectAssortment *>(dialog)) {
            QComboBox *combo = select->comboBox();
            // If no row carries the assortment id, the current selection stays as it is and the
            // dialog is accepted all the same.
            for (int row = 0; row < combo->count(); ++row) {
                if (combo->model()->index(row, 0).data(Orvelo_Assortment::FieldIdUuid).toUuid() == m_assortment)
                    combo->setCurrentIndex(row);
            }
            select->accept();
        } else if (auto *files = qobject_cast<QFileDialog *>(dialog)) {
            // A selection other than the file shows as a box of its own.
            const QStringList selected = chooseInFileDialog(files, m_file);
            // The tests compare boxes exactly, so a wrong selection makes them fail and shows
            // which files were selected.
            if (selected != QStringList{m_file})
                boxes << QStringLiteral("file dialog|") + selected.join(QLatin1Char(';'));
            // done() is protected in QFileDialog but public in QDialog, hence the cast. The call
            // is virtual and still reaches the file dialog's own version.
            static_cast<QDialog *>(files)->done(QDialog::Accepted);
        } else if (auto *box = qobject_cast<QMessageBox *>(dialog)) {
            boxes << box->windowTitle() + QLatin1Char('|') + box->text();
            const QMessageBox::StandardButton answer = m_answers.isEmpty() ? QMessageBox::Ok : m_answers.takeFirst();
            // button() returns null when the box does not offer the wanted answer. The box is then
            // closed with done(), so the action goes on instead of waiting forever.
            QAbstractButton *button = box->button(answer);
            if (button)
                button->click();
            else
                box->done(answer);
        }
    }
    QUuid m_assortment;
    QString m_file;
    QList<QMessageBox::StandardButton> m_answers;
};

} // namespace

// One window and one seeded pool serve all tests of this class. Each test therefore calls
// addMedia() first to bring the media rows back to a known state.
class MainWindowMediaListsTest : public QObject
{
    Q_OBJECT
    MainWindowFixture fixture;
    ArticleGenerator::Dataset data;
    std::unique_ptr<MainWindow> window;
    QTemporaryDir dir;

    QString listFile(const QByteArray &text)
    {
        const QString path = dir.filePath(QStringLiteral("liste.csv"));
        QFile file(path);
        // The file is truncated, so each data row replaces the list of the one before. It is
        // closed when this method returns, which writes out the buffered text before the action
        // reads it.
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(text) != text.size())
            return QString();
        return path;
    }
    // Two media rows for each of the first two pool articles.
    QString addMedia()
    {
        // Old rows are deleted first, so repeated calls leave exactly two rows for each article.
        // The sources run from liste-0-1.jpg to liste-1-2.jpg, article index first, then sequence.
        // File size and existence are not set here, and the import test relies on them starting as
        // null.
        for (int a = 0; a < 2; ++a) {
            const QUuid id = data.pool.at(a).id;
            QString error = listsExec(QStringLiteral("DELETE FROM Medien WHERE ArticleId = ?"), {listsUuid(id)});
            // The loop condition stops at the first error, so a failed DELETE or INSERT is
            // returned and not overwritten by a later success.
            for (int s = 1; s <= 2 && error.isEmpty(); ++s)
                error = listsExec(QStringLiteral("INSERT INTO Medien (ArticleId, %1, DOKUMENTART, QUELLE) VALUES (?, ?, ?, ?)")
                                      .arg(OV_SqlDialect::dialect(ORV_Db_Controller::instance()->connection().dialectKind())
                                               .quote(QStringLiteral("Sequence"))),
                                  {listsUuid(id), s, QStringLiteral("KMZ"), QStringLiteral("liste-%1-%2.jpg").arg(a).arg(s)});
            if (!error.isEmpty())
                return error;
        }
        return QString();
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(dir.isValid());
        QCOMPARE(ArticleGenerator::loadModel(), QString());
        window = fixture.open();
        QVERIFY(MainController::instance()->isConnected());
        QCOMPARE(MainWindowFixture::seedPool(3, 11, &data), QString());
        // addMedia() and the tests index the first two pool articles without a check of their own.
        // When this slot fails, Qt Test runs none of the test functions.
        QVERIFY(data.pool.size() >= 2);
    }
    // The window is closed here, while the fixture that opened it still exists.
    void cleanupTestCase() { window.reset(); }

    void deleteAsksWithTheCount_data()
    {
        QTest::addColumn<QMessageBox::StandardButton>("answer");
        // The number of media rows the first article keeps: both of them after No, none after Yes.
        QTest::addColumn<int>("left");
        QTest::newRow("cancel deletes nothing") << QMessageBox::No << 2;
        QTest::newRow("yes deletes the listed rows") << QMessageBox::Yes << 0;
    }
    void deleteAsksWithTheCount()
    {
        QFETCH(QMessageBox::StandardButton, answer);
        QFETCH(int, left);
        QCOMPARE(addMedia(), QString());
        // Only the first article's EAN is listed. The second article's two rows must therefore
        // survive either answer, which the last comparison checks.
        const QString file = listFile(data.pool.at(0).ean.toUtf8() + "\n");
        QVERIFY(!file.isEmpty());
        ListsDialogs dialogs(data.poolAssortmentId, file, {answer});
        window->form()->actionDelete_images_with_import->trigger();
        // The 2 is the number of rows addMedia() created for the listed article. After Yes a
        // second box reports the deletion; the answer list is used up by then, so it gets Ok.
        QStringList expected{QStringLiteral("Delete images|Delete 2 media rows?")};
        if (answer == QMessageBox::Yes)
            expected << QStringLiteral("Deleted images|Deleted images");
        QCOMPARE(dialogs.boxes, expected);
        QCOMPARE(listsMediaCount(data.pool.at(0).id), left);
        QCOMPARE(listsMediaCount(data.pool.at(1).id), 2);
    }

    // The pool's media rows from the media folder: a file there gives its
    // size and AssetExists true, a missing one AssetExists false; without
    // the folder the window says so.
    void importImagesReadsTheMediaFolder_data()
    {
        QTest::addColumn<bool>("withFolder");
        QTest::newRow("media folder") << true;
        QTest::newRow("no media folder") << false;
    }
    void importImagesReadsTheMediaFolder()
    {
        QFETCH(bool, withFolder);
        QCOMPARE(addMedia(), QString());
        QTemporaryDir media;
        QVERIFY(media.isValid());
        QImage picture(4, 3, QImage::Format_RGB32);
        picture.fill(Qt::red);
        // Only the first of the four sources gets a file. The format is passed to save() because
        // the .jpg suffix would otherwise select JPEG; the test compares nothing but the size in
        // bytes.
        const QString present = media.filePath(QStringLiteral("liste-0-1.jpg"));
        QVERIFY(picture.save(present, "PNG"));
        MainController *controller = MainController::instance();
        // The controller outlives this test's temporary folder, so the previous path is kept and
        // put back at the end.
        const QString before = controller->importMediaController().currentMediaPath();
        // The folder "absent" is never created, so the path does not exist although its parent
        // does.
        const QString folder = withFolder ? media.path() : media.filePath(QStringLiteral("absent"));
        controller->importMediaController().setMediaPath(controller->clientId(), folder);
        ListsDialogs dialogs(data.poolAssortmentId, QString(), {});
        window->form()->actionImport_images->trigger();
        if (withFolder) {
            // The rows are polled with QTRY_COMPARE, so the test also holds if the attributes are
            // written after trigger() has returned. Only when both rows have their final state is
            // it checked that no box appeared.
            QTRY_COMPARE(listsFileState(QStringLiteral("liste-0-2.jpg")), QStringLiteral("null/false"));
            QTRY_COMPARE(listsFileState(QStringLiteral("liste-0-1.jpg")),
                         QString::number(QFileInfo(present).size()) + QStringLiteral("/true"));
            QCOMPARE(dialogs.boxes, QStringList());
        } else {
            QTRY_COMPARE(dialogs.boxes,
                         QStringList{QStringLiteral("Import Media Files|Media path: \"%1\" not found !").arg(folder)});
            // Once the message has been seen, the row must still be "null/null". A "null/false"
            // here would mean that the import had marked files as missing without having a folder
            // to look in.
            QCOMPARE(listsFileState(QStringLiteral("liste-0-2.jpg")), QStringLiteral("null/null"));
        }
        controller->importMediaController().setMediaPath(controller->clientId(), before);
    }

    void fileListMarksListedSources_data()
    {
        QTest::addColumn<QByteArray>("list");
        QTest::addColumn<QString>("box");
        // Both names are sources made by addMedia(), one for each article, hence the 2. The
        // expected text is the window title and the message, joined by a bar.
        QTest::newRow("all found") << QByteArray("liste-0-1.jpg\nliste-1-2.jpg\n")
                                   << "Info: |2 files was updated successfully. \nAll files was found.";
        // liste-0-1.jpg matches one row and fehlt.jpg matches none, so one file is updated and one
        // is reported as not found.
        QTest::newRow("one not found") << QByteArray("liste-0-1.jpg\nfehlt.jpg\n")
                                       << "Info: |1 files was updated successfully. \n1 not found files.";
        QTest::newRow("none found") << QByteArray("fehlt.jpg\n") << "Info: |No images to be updated.";
        // A file holding just a line break counts as an empty list and gives the error box, not
        // the "No images" message.
        QTest::newRow("empty list") << QByteArray("\n") << "Error: |The file list is empty.";
    }
    void fileListMarksListedSources()
    {
        QFETCH(QByteArray, list);
        QFETCH(QString, box);
        // Fresh rows for each data row, so marks set by an earlier list cannot affect this one.
        QCOMPARE(addMedia(), QString());
        const QString file = listFile(list);
        QVERIFY(!file.isEmpty());
        // This test picks no assortment, hence the null id. With no answers given, the message box
        // is closed with Ok.
        ListsDialogs dialogs(QUuid(), file, {});
        window->form()->actionImport_filelist->trigger();
        QCOMPARE(dialogs.boxes, QStringList{box});
    }
};

IV_TEST_CLASS(MainWindowMediaListsTest)

#include "tst_mainwindow_medialists.moc"
