// The expert search dialog opened by the main window's "Search" action: the
// result line of a search with an excluded assortment, saved searches read
// back from the file, and the question before a search is overwritten.

#include "ArticleGenerator.h"
#include "BackendFixture.h"
#include "MainWindowFixture.h"
#include "TestMain.h"
#include "TestTimeouts.h"

#include "app/MainController.h"
#include "app/mainwindow/MainWindow.h"
#include "core/items/Orvelo_Assortment.h"
#include "db/ORV_Db_Controller.h"
#include "gui/articletools/ExpertSearch.h"
#include "models/ExpertSearchDefModel.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSet>
#include <QTest>
#include <QTimer>

#include <memory>

namespace {

// Answers the modal boxes as they appear: a name for the input box, the
// chosen button for message boxes ("title|text" recorded).
class ModalAnswerer
{
public:
    // Has to exist before the click that opens a box: the box blocks the caller in its own event
    // loop, and the timer fires inside that loop. The timer is a member, so the answering ends
    // with this object's scope.
    ModalAnswerer(const QString &name, QMessageBox::StandardButton answer)
    {
        QObject::connect(&m_timer, &QTimer::timeout, [this, name, answer] {
            // Null while no box is open; both casts then fail and the tick does nothing.
            QWidget *modal = QApplication::activeModalWidget();
            if (auto *input = qobject_cast<QInputDialog *>(modal)) {
                input->setTextValue(name);
                input->accept();
            } else if (auto *box = qobject_cast<QMessageBox *>(modal)) {
                boxes << box->windowTitle() + QLatin1Char('|') + box->text();
                // A box without the wanted button is closed with OK, so an unexpected plain
                // message ends up in the list instead of blocking the test.
                QAbstractButton *button = box->button(answer);
                (button ? button : box->button(QMessageBox::Ok))->click();
            }
        });
        m_timer.start(20);
    }
    // Holds message boxes but not the input box, in order of appearance. An empty list therefore
    // proves that no question was asked.
    QStringList boxes;

private:
    QTimer m_timer;
};

// Compares the id stored in the model under the assortment role, not the shown text. The -1 for an
// unknown id is also QComboBox's "nothing selected", so a test that needs the row to exist must
// check for >= 0 itself.
int rowOfId(const QComboBox *combo, const QUuid &id)
{
    for (int row = 0; row < combo->count(); ++row)
        if (combo->model()->index(row, 0).data(Orvelo_Assortment::FieldIdUuid).toUuid() == id)
            return row;
    return -1;
}

} // namespace

// The slots share one backend, one window and one set of articles, all made in initTestCase().
// Saved searches stay from slot to slot, so the order matters: savedSearchSurvivesRestart()
// expects exactly one stored search and has to run before the others that save.
class TestExpertSearchDialog : public QObject
{
    Q_OBJECT
    BackendFixture fixture;
    std::unique_ptr<MainWindow> window;
    // The generated rows, from which the tests work out what the dialog must show.
    ArticleGenerator::Dataset data;

    // Opens the dialog the way a user does and returns null if the action is missing or disabled
    // or the dialog did not appear, so that the caller's check fails instead of a crash. The
    // dialog belongs to the window; tests close it but do not delete it.
    ExpertSearch *openDialog()
    {
        QAction *action = window->findChild<QAction *>(QStringLiteral("actionSearch"));
        if (!action || !action->isEnabled())
            return nullptr;
        // The dialog is looked up right after this call, so the action must return with the dialog
        // open rather than run it as a blocking modal one.
        action->trigger();
        auto *dialog = window->findChild<ExpertSearch *>();
        return dialog && dialog->isVisible() ? dialog : nullptr;
    }
    // Returns null for an unknown name or another type, and most callers dereference the result
    // directly. Renaming a widget in the dialog thus breaks the tests at run time, not when they
    // are built.
    template<typename T>
    static T *child(QWidget *dialog, const char *name)
    {
        return dialog->findChild<T *>(QString::fromLatin1(name));
    }
    // Row 0: the field shown as label, the operator shown as text, the value.
    static void setCondition(QWidget *dialog, const QString &label, const QString &op, const QString &value)
    {
        // The order is field, operator, value, because the operator box must be enabled by the
        // choice of a field. A failed check in here leaves just this helper: the test is marked as
        // failed, but its next lines still run.
        auto *field = child<QComboBox>(dialog, "cbField");
        const int fieldRow = field->findText(label, Qt::MatchExactly | Qt::MatchCaseSensitive);
        QVERIFY2(fieldRow >= 0, qPrintable(label));
        field->setCurrentIndex(fieldRow);
        // setCurrentIndex() does not emit activated(), which Qt keeps for choices made by the
        // user, so it is emitted by hand to make the dialog react.
        Q_EMIT field->activated(fieldRow);
        auto *ops = child<QComboBox>(dialog, "cbOperator");
        QVERIFY(ops->isEnabled());
        ops->setCurrentIndex(ops->findText(op, Qt::MatchExactly | Qt::MatchCaseSensitive));
        // Stricter than >= 0: it rejects a text that was not found (-1) and also row 0, which does
        // not count as a chosen operator.
        QVERIFY(ops->currentIndex() > 0);
        auto *edit = child<QLineEdit>(dialog, "edValue");
        edit->setText(value);
    }
    void exclude(QWidget *dialog, const QUuid &assortmentId)
    {
        auto *combo = child<QComboBox>(dialog, "assortments_cb");
        // A null id clears the choice, which also undoes an exclusion left by an earlier search.
        combo->setCurrentIndex(assortmentId.isNull() ? -1 : rowOfId(combo, assortmentId));
        QVERIFY(assortmentId.isNull() || combo->currentIndex() >= 0);
    }
    QSet<QString> assortmentEans() const
    {
        QSet<QString> eans;
        for (const ArticleGenerator::Article &article : data.assortment)
            eans.insert(article.ean);
        return eans;
    }
    // Gives the first pool EAN that is, or is not, in the second assortment. It is empty when
    // there is no such article, which callers have to check.
    QString poolEan(bool inAssortment) const
    {
        const QSet<QString> eans = assortmentEans();
        for (const ArticleGenerator::Article &article : data.pool)
            if (eans.contains(article.ean) == inAssortment)
                return article.ean;
        return QString();
    }

private Q_SLOTS:
    void initTestCase()
    {
        // The helpers report trouble as text, so an empty string means success here and in the
        // comparisons below.
        IV_REQUIRE_NO_PROBLEM(fixture.setUp(QStringLiteral("guiexpertsearch")) ? QString() : fixture.problem());
        QCOMPARE(MainWindowFixture::openOnBackend(fixture, window), QString());
        MainController *controller = MainController::instance();
        // Six plain pool articles, half of them also in a second assortment.
        ArticleGenerator::Profile profile;
        profile.poolArticles = 6;
        profile.seed = 41;
        profile.details = false;
        // With packages, variants and spare parts off, the list holds one article for each
        // generated row, which the count at the end of this slot confirms.
        profile.packagePercent = 0;
        profile.variantPercent = 0;
        profile.sparePartPercent = 0;
        profile.assortmentPercent = 50;
        QCOMPARE(MainWindowFixture::seedPool(profile, &data), QString());
        // The share of 50 % does not promise both kinds of article. Later rows need an EAN inside
        // the second assortment and one outside it, so the second must be neither empty nor the
        // whole pool.
        QVERIFY(!data.assortment.isEmpty() && data.assortment.size() < data.pool.size());
        // The window was opened before the articles were written, so its assortments and its list
        // have to be read again.
        controller->updateAssortmentModel();
        window->findChild<QAction *>(QStringLiteral("actionRefresh"))->trigger();
        QTRY_VERIFY_WITH_TIMEOUT(mainWindowListLoaded(), IvTest::scaledTimeout(20000));
        QCOMPARE(window->currentAssortmentId(), controller->poolAssortmentId());
        QCOMPARE(controller->articleCount(), int(data.pool.size()));
    }
    void cleanupTestCase()
    {
        // The window is missing if initTestCase() failed early. It has to be gone before the
        // backend it works on is torn down.
        if (window)
            window->close();
        window.reset();
        fixture.tearDown();
    }

    // One condition, with and without the second assortment left out: the
    // line names the hits and the listed articles.
    void resultLine_data()
    {
        QTest::addColumn<QString>("op");
        QTest::addColumn<QString>("value"); // "%", which pool EAN, or "part" of one
        QTest::addColumn<bool>("excludeSecond");
        QTest::newRow("every EAN") << "contains" << "%" << false;
        // If the second assortment held two of the six articles, this row would expect 4 hits.
        QTest::newRow("every EAN, second left out") << "contains" << "%" << true;
        QTest::newRow("a part of an EAN, without wildcards") << "contains" << "part" << false;
        // Expects 0: the EAN matches, but its article is in the assortment that is left out.
        QTest::newRow("EAN of the second, left out") << "equal" << "in" << true;
        QTest::newRow("EAN only in the pool, second left out") << "equal" << "out" << true;
        // The EAN ruled out by the condition belongs to the excluded assortment anyway, so the
        // result equals that of "every EAN, second left out".
        QTest::newRow("not an EAN of the second, left out") << "not equal" << "in" << true;
    }
    void resultLine()
    {
        QFETCH(QString, op);
        QFETCH(QString, value);
        QFETCH(bool, excludeSecond);
        const bool part = value == QLatin1String("part");
        // mid(1, 11) drops the first digit and, for a 13-digit EAN, the last one too. The part
        // then sits in the middle, and a search for equality or for a prefix would miss it.
        const QString ean = value == QLatin1String("%") ? value
                            : part                      ? poolEan(false).mid(1, 11)
                                                        : poolEan(value == QLatin1String("in"));
        QVERIFY(!ean.isEmpty());
        // What the line must count, from the generated rows.
        const QSet<QString> left = excludeSecond ? assortmentEans() : QSet<QString>();
        int expected = 0;
        for (const ArticleGenerator::Article &article : data.pool) {
            // "%" is handled first because it is a wildcard to the search but a plain character to
            // QString::contains(), which would find it in no EAN.
            const bool meets = value == QLatin1String("%") ? true
                               : part                         ? article.ean.contains(ean)
                               : op == QLatin1String("equal") ? article.ean == ean
                                                              : article.ean != ean;
            expected += meets && !left.contains(article.ean) ? 1 : 0;
        }
        ExpertSearch *dialog = openDialog();
        QVERIFY(dialog);
        // Clears the dialog first, so that no condition of an earlier row or saved search takes
        // part.
        child<QPushButton>(dialog, "btReset")->click();
        setCondition(dialog, QStringLiteral("EAN"), op, ean);
        exclude(dialog, excludeSecond ? data.assortmentId : QUuid());
        child<QPushButton>(dialog, "btSearch")->click();
        // The total stays the size of the pool even when an assortment is excluded: with two of
        // six left out, the line reads 4 products (6 total).
        QCOMPARE(child<QLabel>(dialog, "lbDisplayCount")->text(),
                 QStringLiteral("The search resulted in %1 products (%2 total)").arg(expected).arg(data.pool.size()));
        // isVisibleTo() asks whether the label would show if the window did, so the check does not
        // depend on the window being on screen.
        QCOMPARE(window->expertSearchLabel()->isVisibleTo(window.get()), true);
        // Not the button used above: this one takes the result back, and the count line must be
        // empty afterwards.
        child<QPushButton>(dialog, "btnResetSearch")->click();
        QCOMPARE(child<QLabel>(dialog, "lbDisplayCount")->text(), QString());
        dialog->close();
    }

    // Saved through the dialog, the search is in the file; read again into
    // a new dialog it shows its condition and both assortments.
    void savedSearchSurvivesRestart()
    {
        MainController *controller = MainController::instance();
        ExpertSearch *dialog = openDialog();
        QVERIFY(dialog);
        child<QPushButton>(dialog, "btReset")->click();
        // The value carries a percent sign of its own, which must come back from the file
        // unchanged.
        setCondition(dialog, QStringLiteral("EAN"), QStringLiteral("contains"), QStringLiteral("40%"));
        exclude(dialog, data.assortmentId);
        {
            // Lives in its own block so that it cannot answer boxes of later steps. The name is
            // new, so the prepared "Yes" must go unused.
            ModalAnswerer answerer(QStringLiteral("Kept search"), QMessageBox::Yes);
            child<QPushButton>(dialog, "btSave")->click();
            QCOMPARE(answerer.boxes, QStringList());
        }
        dialog->close();
        QList<ExpertSearchDef> stored;
        // Reads the file directly; the model alone would not prove that saving reached the disk.
        QVERIFY(loadExpertSearchDefs(MainController::expertSearchFile(), stored));
        QCOMPARE(stored.size(), 1);
        QCOMPARE(stored.first().name(), QStringLiteral("Kept search"));

        // The list read again from the file, shown by a dialog made now.
        controller->expertSearchModel().resetRows({});
        controller->expertSearchModel().load(MainController::expertSearchFile());
        // The model was emptied before loading, so this one row can come from the file alone. It
        // also shows that emptying the model did not rewrite the file.
        QCOMPARE(controller->expertSearchModel().rowCount(), 1);
        ExpertSearchContext context;
        context.searches = &controller->expertSearchModel();
        context.notInAssortments = &controller->expertSearchAssortmentProxyModel();
        context.alternativeAssortments = &controller->publishAssortmentProxyModel();
        // No search is picked through the index, which is invalid, so the dialog is expected to
        // show the one that exists.
        ExpertSearch again(context, nullptr, QModelIndex(), controller->poolAssortmentId());
        QCOMPARE(child<QComboBox>(&again, "cbSearchDefinitions")->currentText(), QStringLiteral("Kept search"));
        QCOMPARE(child<QComboBox>(&again, "cbField")->currentText(), QStringLiteral("EAN"));
        QCOMPARE(child<QComboBox>(&again, "cbOperator")->currentText(), QStringLiteral("contains"));
        QCOMPARE(child<QLineEdit>(&again, "edValue")->text(), QStringLiteral("40%"));
        auto *notIn = child<QComboBox>(&again, "assortments_cb");
        QCOMPARE(notIn->currentIndex(), rowOfId(notIn, data.assortmentId));
    }

    // A search saved with an alternative assortment shows it when the dialog
    // is made with that search.
    void alternativeAssortmentShownAtConstruction()
    {
        MainController *controller = MainController::instance();
        ExpertSearchDefEntry entry;
        entry.setValue(ExpertSearchDefEntry::FieldFieldName, QStringLiteral("EAN"));
        entry.setValue(ExpertSearchDefEntry::FieldTableName, QStringLiteral("Article"));
        entry.setValue(ExpertSearchDefEntry::FieldOperator, int(ExpertSearchDefEntry::OpContains));
        entry.setValue(ExpertSearchDefEntry::FieldValue, QStringLiteral("%"));
        entry.setValue(ExpertSearchDefEntry::FieldLevel, 2);
        // This id is what makes it a search with an alternative assortment, and the box and radio
        // button below must reflect it.
        entry.setValue(ExpertSearchDefEntry::FieldInAssortment, data.assortmentId);
        ExpertSearchDef def;
        def.setName(QStringLiteral("Alternative"));
        def.setEntries({entry});
        // Declared before the dialog, which works on it through a pointer in the context, and
        // therefore destroyed after it.
        ExpertSearchDefModel searches;
        searches.insertRow(0, def, false);
        ExpertSearchContext context;
        context.searches = &searches;
        context.notInAssortments = &controller->expertSearchAssortmentProxyModel();
        context.alternativeAssortments = &controller->publishAssortmentProxyModel();
        ExpertSearch dialog(context, nullptr, QModelIndex(), controller->poolAssortmentId());
        auto *alternative = child<QComboBox>(&dialog, "alternAssortment_cb");
        QVERIFY(alternative->isEnabled());
        // Checked on its own because -1 on both sides would let the next comparison pass with
        // nothing selected.
        QVERIFY(rowOfId(alternative, data.assortmentId) >= 0);
        QCOMPARE(alternative->currentIndex(), rowOfId(alternative, data.assortmentId));
        QVERIFY(child<QRadioButton>(&dialog, "alternativ_rb")->isChecked());
    }

    // Saving under a name another saved search has asks first: "No" keeps
    // that search, "Yes" replaces it in place; the list keeps its size.
    void overwriteQuestion_data()
    {
        QTest::addColumn<bool>("yes");
        QTest::newRow("no") << false;
        QTest::newRow("yes") << true;
    }
    void overwriteQuestion()
    {
        QFETCH(bool, yes);
        MainController *controller = MainController::instance();
        ExpertSearch *dialog = openDialog();
        QVERIFY(dialog);
        auto *definitions = child<QComboBox>(dialog, "cbSearchDefinitions");
        for (const QString &name : {QStringLiteral("First"), QStringLiteral("Second")}) {
            // The slot runs once per row and the searches of the first run are still there, so
            // just the missing ones are made. Saving an existing name would bring up the question
            // too early.
            if (definitions->findText(name) >= 0)
                continue;
            child<QPushButton>(dialog, "btReset")->click();
            // The value equals the name, so the file later tells whether "First" was kept or
            // overwritten.
            setCondition(dialog, QStringLiteral("EAN"), QStringLiteral("equal"), name);
            ModalAnswerer answerer(name, QMessageBox::Yes);
            child<QPushButton>(dialog, "btSave")->click();
            QCOMPARE(answerer.boxes, QStringList());
        }
        const int rows = controller->expertSearchModel().rowCount();
        definitions->setCurrentIndex(definitions->findText(QStringLiteral("Second")));
        // Changed after "Second" is selected, since selecting a search fills this field with the
        // stored value.
        child<QLineEdit>(dialog, "edValue")->setText(QStringLiteral("changed"));
        {
            // The input box gets "First" while "Second" is selected, which makes it another
            // search's name. The yes or no goes to the question that follows.
            ModalAnswerer answerer(QStringLiteral("First"), yes ? QMessageBox::Yes : QMessageBox::No);
            child<QPushButton>(dialog, "btSave")->click();
            QCOMPARE(answerer.boxes,
                     QStringList{QStringLiteral("Save search|A search named \"First\" exists already. Do you want "
                                                "to overwrite it?")});
        }
        // Holds for both answers: "No" adds nothing, and "Yes" replaces a row instead of appending
        // one.
        QCOMPARE(controller->expertSearchModel().rowCount(), rows);
        QList<ExpertSearchDef> stored;
        QVERIFY(loadExpertSearchDefs(MainController::expertSearchFile(), stored));
        QCOMPARE(stored.size(), rows);
        int firsts = 0;
        for (const ExpertSearchDef &def : std::as_const(stored)) {
            if (def.name() != QLatin1String("First"))
                continue;
            ++firsts;
            // value(0) gives a default entry when a search has none, so that case fails the
            // comparison instead of reading out of range.
            QCOMPARE(def.entries().value(0).value(ExpertSearchDefEntry::FieldValue).toString(),
                     yes ? QStringLiteral("changed") : QStringLiteral("First"));
        }
        // Without this count the loop would also pass if "First" had vanished from the file; a 2
        // would mean a duplicate.
        QCOMPARE(firsts, 1);
        dialog->close();
    }

    // The window lists the saved searches by name; a double-click shows the
    // search of the clicked row, not the one stored at that row number.
    void doubleClickShowsTheClickedSearch()
    {
        MainController *controller = MainController::instance();
        QList<ExpertSearchDef> defs;
        // Stored in reverse order of name, so view row 0 is stored row 1 and the other way round.
        // A handler that used the clicked row number on the stored list would open the wrong
        // search.
        for (const QString &name : {QStringLiteral("zz last by name"), QStringLiteral("aa first by name")}) {
            ExpertSearchDefEntry entry;
            entry.setValue(ExpertSearchDefEntry::FieldFieldName, QStringLiteral("EAN"));
            entry.setValue(ExpertSearchDefEntry::FieldTableName, QStringLiteral("Article"));
            entry.setValue(ExpertSearchDefEntry::FieldOperator, int(ExpertSearchDefEntry::OpEqual));
            entry.setValue(ExpertSearchDefEntry::FieldValue, name);
            ExpertSearchDef def;
            def.setName(name);
            def.setEntries({entry});
            defs.append(def);
        }
        // Replaces the searches left by earlier slots, so the view has exactly these two rows.
        controller->expertSearchModel().resetRows(defs);
        auto *list = window->findChild<QListView *>(QStringLiteral("lvProductFilter"));
        QVERIFY(list);
        for (int row : {0, 1}) {
            // Taken from the view's own model, as a real double-click would deliver it, and not
            // from the stored list.
            const QModelIndex index = list->model()->index(row, 0);
            const QString name = index.data().toString();
            QCOMPARE(name, row == 0 ? QStringLiteral("aa first by name") : QStringLiteral("zz last by name"));
            // The filter panel may be folded away: the view's own signal.
            Q_EMIT list->doubleClicked(index);
            auto *dialog = window->findChild<ExpertSearch *>();
            QVERIFY(dialog && dialog->isVisible());
            QCOMPARE(child<QComboBox>(dialog, "cbSearchDefinitions")->currentText(), name);
            QCOMPARE(child<QLineEdit>(dialog, "edValue")->text(), name);
            dialog->close();
        }
    }

    void screenshot()
    {
        // An ordinary run, with the variable unset or empty, passes here without doing anything.
        if (qEnvironmentVariableIsEmpty("IV_SHOT_DIR"))
            return;
        ExpertSearch *dialog = openDialog();
        QVERIFY(dialog);
        child<QPushButton>(dialog, "btReset")->click();
        setCondition(dialog, QStringLiteral("EAN"), QStringLiteral("contains"), QStringLiteral("%"));
        exclude(dialog, data.assortmentId);
        child<QPushButton>(dialog, "btSearch")->click();
        QApplication::processEvents();
        // save() returns false if the folder does not exist or cannot be written, which fails the
        // test.
        QVERIFY(dialog->grab().save(qEnvironmentVariable("IV_SHOT_DIR") + QStringLiteral("/expert-search.png")));
        dialog->close();
    }
};

IV_TEST_CLASS(TestExpertSearchDialog)
#include "tst_expert_search_dialog.moc"
