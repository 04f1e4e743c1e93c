// Saving an assortment as an exchange file into a chosen folder from the
// real main window, and the merge of single-article data-status results.

#include "ArticleGenerator.h"
#include "MainWindowFixture.h"
#include "TestMain.h"

#include "app/MainController.h"
#include "articlelist/OV_ArticleListTreeModel.h"
#include "db/ORV_Db_Controller.h"
#include "db/OV_SqlValue.h"
#include "db/dialect/OV_SqlDriver.h"
#include "gui/articlelist/SelectAssortment.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QXmlStreamReader>

namespace {

using Results = MainWindow::ClassificationResults;

// Answers the dialogs of the save: the folder chooser with folder (or
// cancels it when folder is empty), the assortment choice with the
// assortment of the given id, message boxes with OK. Records the chooser's
// title and the name it was seeded with, the choice's title and every box
// as "title|text".
class SaveAnswers
{
public:
    // The timer runs from construction on, so build the object just before the call that opens the
    // dialogs. Its ticks arrive inside the event loop of the open dialog, which is how a blocking
    // save gets its answers.
    SaveAnswers(QString folder, QUuid assortmentId)
        : m_folder(std::move(folder))
        , m_assortmentId(assortmentId)
    {
        QObject::connect(&m_timer, &QTimer::timeout, [this] { answer(); });
        m_timer.start(20);
    }
    QString chooser;
    QString choiceTitle;
    QStringList boxes;

private:
    // Runs on every tick. The folder chooser is handled anew each time, while the other dialogs
    // are answered once and then remembered in m_last.
    void answer()
    {
        QWidget *modal = QApplication::activeModalWidget();
        if (auto *files = qobject_cast<QFileDialog *>(modal)) {
            // The name field is a child of Qt's own widget dialog. The pointer may be null, so
            // both uses below test it first.
            auto *name = files->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
            // Recorded on the first tick only, because the folder path overwrites the seeded name
            // later. The text holds at least the "|", so a non-empty chooser also means "already
            // seen", even without a seed: "Export xml|".
            if (chooser.isEmpty())
                chooser = files->windowTitle() + QLatin1Char('|') + (name ? name->text() : QString());
            if (m_folder.isEmpty()) {
                files->reject();
                return;
            }
            // A chooser still filling its folder view may ignore the name:
            // it is given again on every tick until the chooser closes.
            if (name)
                name->setText(m_folder);
            // accept() is protected in QFileDialog but public in QDialog. The call is virtual, so
            // the file dialog's own version still runs.
            static_cast<QDialog *>(files)->accept();
            // Leaves m_last untouched, so the next tick can come back to a chooser that did not
            // close.
            return;
        }
        // A dialog that is still closing may be seen by several ticks. Without this test its box
        // would be recorded more than once.
        if (!modal || modal == m_last)
            return;
        m_last = modal;
        if (auto *select = qobject_cast<SelectAssortment *>(modal)) {
            choiceTitle = select->windowTitle();
            QComboBox *combo = select->comboBox();
            // Selects the row by id and not by its text or position. If no row carries the id, the
            // dialog's own selection stays and is accepted.
            for (int row = 0; row < combo->count(); ++row) {
                if (combo->model()->index(row, 0).data(Orvelo_Assortment::FieldIdUuid).toUuid() == m_assortmentId)
                    combo->setCurrentIndex(row);
            }
            select->accept();
        } else if (auto *box = qobject_cast<QMessageBox *>(modal)) {
            boxes << box->windowTitle() + QLatin1Char('|') + box->text();
            box->done(QMessageBox::Ok);
        }
    }
    QString m_folder;
    QUuid m_assortmentId;
    QTimer m_timer;
    // A QPointer turns null when the dialog is destroyed, so a later dialog created at the same
    // address is not mistaken for an answered one.
    QPointer<QWidget> m_last;
};

// The pool's id as the connection stores it.
QVariant poolId()
{
    Orvelo_DB_Connection &connection = ORV_Db_Controller::instance()->connection();
    // The id is converted for the dialect and driver in use, so that the WHERE clauses below
    // compare it in the form the rows hold.
    return OV_SqlValue::toSql(QVariant(MainController::instance()->poolAssortmentId()), QMetaType::QUuid,
                              OV_SqlDialect::dialect(connection.dialectKind()), OV_SqlDriver(connection.driverName()));
}

// The column name is put into the SQL text because a placeholder can only stand for a value. A
// failed query or a missing row gives an invalid QVariant, whose toInt() is 0 and so matches
// neither 41 nor 42.
QVariant poolValue(const QString &column)
{
    QSqlQuery query(ORV_Db_Controller::instance()->connection().database());
    query.prepare(QStringLiteral("SELECT %1 FROM Assortments WHERE Id = ?").arg(column));
    query.addBindValue(poolId());
    return query.exec() && query.next() ? query.value(0) : QVariant();
}

bool setPool(const QString &shortCode, int reference)
{
    QSqlQuery query(ORV_Db_Controller::instance()->connection().database());
    query.prepare(QStringLiteral("UPDATE Assortments SET HerstellerKuerzel = ?, DATENAUSTAUSCHREFERENZ = ? WHERE Id = ?"));
    query.addBindValue(shortCode);
    query.addBindValue(reference);
    query.addBindValue(poolId());
    if (!query.exec())
        qWarning("%s", qPrintable(query.lastError().text()));
    // Exactly one row must change: an id that matches nothing gives 0 and a failed statement -1,
    // and both return false.
    return query.numRowsAffected() == 1;
}

// Returns -1 on failure, which can never equal the article count read from the file, since that
// one starts at 0.
int poolArticleCount()
{
    QSqlQuery query(ORV_Db_Controller::instance()->connection().database());
    query.prepare(QStringLiteral("SELECT count(*) FROM Article WHERE AssortmentId = ?"));
    query.addBindValue(poolId());
    return query.exec() && query.next() ? query.value(0).toInt() : -1;
}

} // namespace

class MainWindowSaveXmlTest : public QObject
{
    Q_OBJECT

    MainWindowFixture fixture;

private Q_SLOTS:
    void initTestCase()
    {
        // These helpers return a text that is empty on success. Comparing it, instead of only
        // testing it, prints the reason when the setup fails.
        QCOMPARE(ArticleGenerator::loadModel(), QString());
        auto w = fixture.open();
        QCOMPARE(MainWindowFixture::seedPool(5, 3), QString());
        QTRY_VERIFY(!MainController::instance()->articleListModel().isLoading());
        QVERIFY(w->close());
    }

    // The chooser is seeded with "<short code>_<reference>.xml" when both
    // are known; the file "<short code>_i.xml" lands in the chosen folder
    // with the raised reference and every article of the assortment. A
    // cancelled chooser or a file that cannot be placed leaves nothing.
    void saveXml_data()
    {
        QTest::addColumn<QString>("shortCode");
        // The outcome steers the test: "written" expects a file, "cancelled" gives the chooser no
        // folder, and "blocked" puts a folder where the file should go.
        QTest::addColumn<QString>("outcome");
        QTest::addColumn<QString>("seed");
        QTest::newRow("written") << QStringLiteral("ACME") << QStringLiteral("written")
                                 << QStringLiteral("ACME_41.xml");
        QTest::newRow("no short code") << QString() << QStringLiteral("written") << QString();
        QTest::newRow("chooser cancelled") << QStringLiteral("ACME") << QStringLiteral("cancelled")
                                           << QStringLiteral("ACME_41.xml");
        QTest::newRow("name taken by a folder") << QStringLiteral("ACME") << QStringLiteral("blocked")
                                                << QStringLiteral("ACME_41.xml");
    }
    void saveXml()
    {
        QFETCH(QString, shortCode);
        QFETCH(QString, outcome);
        QFETCH(QString, seed);
        // The rows share one database and a successful save raises the reference to 42, so each
        // row sets it back to 41 before its window opens.
        QVERIFY(setPool(shortCode, 41));
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        // The blank and the umlaut check that the chosen path survives unchanged on its way to the
        // file.
        const QString folder = dir.filePath(QStringLiteral("Austausch ä"));
        QVERIFY(QDir().mkpath(folder));
        // A missing short code is replaced by "_", so the names are "ACME_i.xml" and "__i.xml".
        const QString fileName = (shortCode.isEmpty() ? QStringLiteral("_") : shortCode) + QStringLiteral("_i.xml");
        if (outcome == QLatin1String("blocked"))
            QVERIFY(QDir(folder).mkdir(fileName));
        // Taken after the blocking folder is made: the blocked row must still find that one entry
        // afterwards, the cancelled row an empty list.
        const QStringList before = QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);

        auto w = fixture.open();
        QTRY_VERIFY_WITH_TIMEOUT(!MainController::instance()->articleListModel().isLoading(), 20000);
        QCOMPARE(w->currentAssortmentId(), MainController::instance()->poolAssortmentId());
        SaveAnswers answers(outcome == QLatin1String("cancelled") ? QString() : folder,
                            MainController::instance()->poolAssortmentId());
        w->saveXML();
        QCOMPARE(answers.chooser, QStringLiteral("Export xml|") + seed);

        if (outcome != QLatin1String("written")) {
            // Hidden entries are listed too, so a leftover partial file with a dot name would show
            // up here.
            QCOMPARE(QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), before);
            // A save that wrote nothing must not use up a number, so the reference is still 41.
            QCOMPARE(poolValue(QStringLiteral("DATENAUSTAUSCHREFERENZ")).toInt(), 41);
            if (outcome == QLatin1String("cancelled")) {
                // A cancelled chooser ends the save before the assortment is asked for, and
                // without a message.
                QCOMPARE(answers.choiceTitle, QString());
                QCOMPARE(answers.boxes, QStringList());
            } else {
                QCOMPARE(answers.boxes.size(), 1);
                QVERIFY2(answers.boxes.first().startsWith(QStringLiteral("Error|")), qPrintable(answers.boxes.first()));
            }
            return;
        }
        QCOMPARE(answers.choiceTitle, QStringLiteral("Select Assortment to Export"));
        QCOMPARE(answers.boxes, QStringList{QStringLiteral("export|export done")});
        QCOMPARE(QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList{fileName});
        QCOMPARE(poolValue(QStringLiteral("DATENAUSTAUSCHREFERENZ")).toInt(), 42);

        QFile file(QDir(folder).filePath(fileName));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QXmlStreamReader xml(&file);
        QString reference;
        // The marker tells a missing element from an empty one. Without a short code the element
        // must still be there and be empty; if it were absent, "(none)" would fail the comparison.
        QString code = QStringLiteral("(none)");
        int articles = 0;
        // readElementText() moves the reader to the element's end tag, and the next readNext()
        // goes on from there. Broken XML also ends this loop, which is why hasError() is checked
        // after it.
        while (!xml.atEnd()) {
            if (xml.readNext() != QXmlStreamReader::StartElement)
                continue;
            if (xml.name() == QLatin1String("DATENAUSTAUSCHREFERENZ"))
                reference = xml.readElementText();
            else if (xml.name() == QLatin1String("HERSTELLERKUERZEL"))
                code = xml.readElementText();
            else if (xml.name() == QLatin1String("ARTIKEL"))
                ++articles;
        }
        QVERIFY2(!xml.hasError(), qPrintable(xml.errorString()));
        QCOMPARE(reference, QStringLiteral("42"));
        QCOMPARE(code, shortCode);
        QCOMPARE(articles, poolArticleCount());
        // Guards the comparison above against passing with zero articles on both sides.
        QVERIFY(articles > 0);
    }

    // A result is merged only into results that hold entries: a new article
    // whole, a new key of a known article whole, known keys per id.
    void mergeResults()
    {
        const QUuid a = QUuid::createUuid(), b = QUuid::createUuid();
        const QUuid x = QUuid::createUuid(), y = QUuid::createUuid(), z = QUuid::createUuid();
        Results into;
        // Article a is known to both sides. In its ECLASS entries x is replaced, y is kept and z
        // is added, which leaves three; its ETIM key and the whole of article b come only from the
        // other side.
        into[a][QStringLiteral("ECLASS")] = {{x, QStringLiteral("old x")}, {y, QStringLiteral("keep y")}};
        Results from;
        from[a][QStringLiteral("ECLASS")] = {{x, QStringLiteral("new x")}, {z, QStringLiteral("add z")}};
        from[a][QStringLiteral("ETIM")] = {{y, QStringLiteral("etim y")}};
        from[b][QStringLiteral("ECLASS")] = {{z, QStringLiteral("b z")}};

        Results expected;
        expected[a][QStringLiteral("ECLASS")] = {
            {x, QStringLiteral("new x")}, {y, QStringLiteral("keep y")}, {z, QStringLiteral("add z")}};
        expected[a][QStringLiteral("ETIM")] = {{y, QStringLiteral("etim y")}};
        expected[b][QStringLiteral("ECLASS")] = {{z, QStringLiteral("b z")}};
        MainWindow::mergeClassificationResults(into, from);
        QCOMPARE(into, expected);

        // The window starts without results and so keeps none.
        auto w = fixture.open();
        // The same results go through the window's slot this time. With nothing to merge into,
        // even complete entries are dropped.
        w->singleArticlePsResult(from);
        QVERIFY(w->classificationResults().isEmpty());
    }
};

IV_TEST_CLASS(MainWindowSaveXmlTest)
#include "tst_mainwindow_savexml.moc"
