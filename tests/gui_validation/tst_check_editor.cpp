// The check editor's live test on real scripts: results and their colours,
// the final script it builds, bare field names, log lines, syntax errors
// marked at their line, and the dialog's Save, Cancel and close button.

#include "ArticleGenerator.h"
#include "DialogDbFixture.h"
#include "TestMain.h"

#include "core/items/Orvelo_Artikel.h"
#include "gui/validation/EditValidationEntryDialog.h"
#include "gui/validation/FormEditValidationEntries.h"
#include "validation/OV_ValidationDefEntry.h"

#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTextEdit>

namespace {

// Each call makes a new Id, so two articles from here are distinct even when their fields match.
// The rows of liveTest compare against these exact STATUS and TEXT1 values; change one and the
// expected results there change too.
Orvelo_Artikel testArticle()
{
    Orvelo_Artikel article;
    article.setDataDef(QStringLiteral("article"));
    article.setValue(QStringLiteral("Id"), QUuid::createUuid());
    article.setValue(QStringLiteral("EAN"), QStringLiteral("4006381333931"));
    article.setValue(QStringLiteral("TEXT1"), QStringLiteral("Grünkohl „Würzig“ 🥬 緑"));
    article.setValue(QStringLiteral("STATUS"), QStringLiteral("aktiv"));
    return article;
}

// Naming the Active group keeps the answer the same whether or not the widget's window has the
// focus.
QColor baseOf(QWidget *widget)
{
    return widget->palette().color(QPalette::Active, QPalette::Base);
}

// The final script is left unset on purpose of the tests: a final script seen later was built by
// the editor. The other texts hold quotes, a semicolon and CJK characters, which
// saveHandsBackTheEdits expects back unchanged.
OV_ValidationDefEntry entryWith(const QString &expression)
{
    OV_ValidationDefEntry entry;
    entry.setId(QUuid::createUuid());
    entry.setName(QStringLiteral("Prüfung Ä"));
    entry.setDescription(QStringLiteral("Beschreibung 说明"));
    entry.setErrorMessage(QStringLiteral("Fehlt; \"sofort\""));
    entry.setCustomErrorMessage(QStringLiteral("Kunde ✓"));
    entry.setExpression(expression);
    return entry;
}

} // namespace

// Every test builds its own editor or dialog, so the outcome of the model load is the one thing
// they share. The usual path is setTestArticle, then setEntry, then reading resultText and
// finalScript at once, because setEntry has run the script by the time it returns. Typed text is
// the exception: it runs after a pause, so that test has to wait.
class TestCheckEditor : public QObject
{
    Q_OBJECT
    QString problem;

private Q_SLOTS:
    // The article definition, so fields are reached by name.
    void initTestCase() { problem = ArticleGenerator::loadModel(); }
    // Qt calls init before every test function and every data row, so the load outcome kept in
    // problem is looked at each time, not just at the start.
    void init() { IV_REQUIRE_NO_PROBLEM(problem); }

    // The rows pin down how the final script is built. A plain expression such as 1 > 2 becomes
    // (function(){ return 1 > 2}), text that already returns is wrapped without a second return,
    // and a function expression is left as it is.
    void liveTest_data()
    {
        QTest::addColumn<QString>("expression");
        QTest::addColumn<bool>("withArticle");
        QTest::addColumn<QString>("result");
        QTest::addColumn<QString>("finalScript");
        QTest::addColumn<QColor>("colour");
        // Green stands for true and red for false. Blue covers results that are neither, here
        // undefined and a text.
        const QColor green(144, 238, 144), red(240, 128, 128), blue(173, 216, 230);
        // With nothing after the return the function yields undefined, which is not false, so the
        // field turns blue and not red.
        QTest::newRow("empty") << "" << true << "undefined" << "(function(){ return })" << blue;
        QTest::newRow("true") << "true" << false << "true" << "(function(){ return true})" << green;
        QTest::newRow("false comparison") << "1 > 2" << false << "false" << "(function(){ return 1 > 2})" << red;
        QTest::newRow("top-level return")
            << "return getData('STATUS') == 'aktiv';" << true << "true"
            << "(function(){ return getData('STATUS') == 'aktiv';})" << green;
        // Wrapping this once more would return a function instead of calling it, and the result
        // would no longer be true.
        QTest::newRow("function expression stays")
            << "(function(){ return getData('TEXT1').indexOf('🥬') >= 0; })" << true << "true"
            << "(function(){ return getData('TEXT1').indexOf('🥬') >= 0; })" << green;
        // The bare name stays in the final script as typed; it is not rewritten to
        // getData('STATUS'). It resolves because an article is set, see
        // bareNameWithoutArticleIsAnError for the other case.
        QTest::newRow("bare field name becomes a variable")
            << "STATUS == 'aktiv'" << true << "true" << "(function(){ return STATUS == 'aktiv'})" << green;
        QTest::newRow("bare CJK text compared") << "TEXT1.endsWith('緑')" << true << "true"
                                                << "(function(){ return TEXT1.endsWith('緑')})" << green;
        QTest::newRow("text result") << "'Grüße'" << false << "Grüße" << "(function(){ return 'Grüße'})" << blue;
    }
    void liveTest()
    {
        QFETCH(QString, expression);
        QFETCH(bool, withArticle);
        QFETCH(QString, result);
        QFETCH(QString, finalScript);
        QFETCH(QColor, colour);
        FormEditValidationEntries editor;
        // The article goes in first, so that the run started by setEntry already knows the field
        // names.
        if (withArticle)
            editor.setTestArticle(testArticle());
        editor.setEntry(entryWith(expression));
        QCOMPARE(editor.resultText(), result);
        QCOMPARE(editor.finalScript(), finalScript);
        QCOMPARE(baseOf(editor.findChild<QLineEdit *>(QStringLiteral("edResult"))), colour);
        // This entry starts out blank, so the script and expression compared below can only have
        // come from getEntry.
        OV_ValidationDefEntry back;
        editor.getEntry(back);
        QCOMPARE(back.finalScript(), finalScript);
        QCOMPARE(back.expression(), expression);
    }

    // Typing runs the test once the typing pauses.
    void typingRunsTheTestAfterAPause()
    {
        FormEditValidationEntries editor;
        editor.show();
        auto *expression = editor.findChild<QTextEdit *>(QStringLiteral("teExpression"));
        QVERIFY(expression);
        expression->setFocus();
        QTest::keyClicks(expression, QStringLiteral("true"));
        // The run has not happened yet when the key clicks return. QTRY_COMPARE keeps handling
        // events while it polls, for five seconds by default, which gives the delayed run its
        // chance.
        QTRY_COMPARE(editor.resultText(), QStringLiteral("true"));
        QCOMPARE(baseOf(editor.findChild<QLineEdit *>(QStringLiteral("edResult"))), QColor(144, 238, 144));
        // These keys are added to the text already there, so the second run sees true && false and
        // gives false.
        QTest::keyClicks(expression, QStringLiteral(" && false"));
        QTRY_COMPARE(editor.resultText(), QStringLiteral("false"));
    }

    // The same expression gives true in liveTest, where an article is set. Here nothing defines
    // STATUS, the script throws, and the final script is empty because no script has yet run
    // through in this editor.
    void bareNameWithoutArticleIsAnError()
    {
        FormEditValidationEntries editor;
        editor.setEntry(entryWith(QStringLiteral("STATUS == 'aktiv'")));
        QVERIFY2(editor.resultText().startsWith(QStringLiteral("Uncaught exception at line 1: ")), qPrintable(editor.resultText()));
        QVERIFY(editor.resultText().endsWith(QStringLiteral("is not defined")));
        QVERIFY(editor.finalScript().isEmpty());
    }

    // Both kinds of line land in one list in the order the script makes them. Of addError's two
    // arguments only the text appears, not the 7, and the return value still decides the result.
    void logShowsConsoleAndErrorsInOrder()
    {
        FormEditValidationEntries editor;
        editor.setTestArticle(testArticle());
        editor.setEntry(entryWith(QStringLiteral(
            "orvconsole.log('Prüfe ' + getData('EAN'));\naddError('Text „falsch“ 🚫', 7);\nreturn false;")));
        QCOMPARE(editor.resultText(), QStringLiteral("false"));
        QCOMPARE(editor.logEntries(),
                 (QStringList{QStringLiteral("Prüfe 4006381333931"), QStringLiteral("Text „falsch“ 🚫")}));
    }

    void syntaxErrorMarksItsLine_data()
    {
        QTest::addColumn<QString>("expression");
        QTest::addColumn<int>("line");
        QTest::newRow("second of three") << "var a = 1;\nvar = ;\ntrue" << 2;
        QTest::newRow("third, after umlauts") << "var ä = 'ö';\n// ü\nä ==== 'x'" << 3;
    }
    void syntaxErrorMarksItsLine()
    {
        QFETCH(QString, expression);
        QFETCH(int, line);
        FormEditValidationEntries editor;
        // A script that runs comes first, so there is a final script, (function(){ return true}),
        // that the failing one could overwrite.
        editor.setEntry(entryWith(QStringLiteral("true")));
        const QString goodScript = editor.finalScript();
        editor.setEntry(entryWith(expression));
        QVERIFY2(editor.resultText().startsWith(QStringLiteral("Uncaught exception at line %1: ").arg(line)),
                 qPrintable(editor.resultText()));
        auto *numbers = editor.findChild<QTextEdit *>(QStringLiteral("teLineNumbers"));
        const QString html = numbers->toHtml();
        QVERIFY2(html.contains(QStringLiteral(">%1</span>").arg(line)), qPrintable(html));
        // There is one number for each line: an expression with two line feeds gives 2 + 1 = 3.
        QCOMPARE(numbers->toPlainText().split(QLatin1Char('\n')).size(), int(expression.count(QLatin1Char('\n'))) + 1);
        QCOMPARE(baseOf(editor.findChild<QTextEdit *>(QStringLiteral("teExpression"))), QColor(255, 215, 215));
        // The last script that ran stays.
        QCOMPARE(editor.finalScript(), goodScript);
    }

    // An expression that returns at its top level is valid: no line marked,
    // the editor keeps its plain background.
    void topLevelReturnMarksNoLine()
    {
        FormEditValidationEntries editor;
        editor.setEntry(entryWith(QStringLiteral("var ö = 'ä';\nreturn ö == 'ä';")));
        QCOMPARE(editor.resultText(), QStringLiteral("true"));
        auto *numbers = editor.findChild<QTextEdit *>(QStringLiteral("teLineNumbers"));
        QVERIFY2(!numbers->toHtml().contains(QLatin1String(">2</span>")), qPrintable(numbers->toHtml()));
        QCOMPARE(baseOf(editor.findChild<QTextEdit *>(QStringLiteral("teExpression"))), QColor(255, 255, 255));
    }

    // Setting another article is enough to run the current expression again. There is no second
    // setEntry, yet the result follows STATUS from aktiv to gesperrt.
    void otherArticleRerunsWithoutEvaluating()
    {
        FormEditValidationEntries editor;
        editor.setTestArticle(testArticle());
        editor.setEntry(entryWith(QStringLiteral("STATUS == 'aktiv'")));
        QCOMPARE(editor.resultText(), QStringLiteral("true"));
        Orvelo_Artikel other = testArticle();
        other.setValue(QStringLiteral("STATUS"), QStringLiteral("gesperrt"));
        editor.setTestArticle(other);
        QCOMPARE(editor.resultText(), QStringLiteral("false"));
    }

    // The script never ends by itself, so setEntry comes back only because the run is cut off. The
    // cut-off shows up as the result text.
    void endlessLoopTimesOut()
    {
        FormEditValidationEntries editor;
        editor.setEntry(entryWith(QStringLiteral("while (true) {}")));
        QVERIFY2(editor.resultText().contains(QStringLiteral("timed out")), qPrintable(editor.resultText()));
    }

    // ---- the dialog ----

    void saveHandsBackTheEdits()
    {
        EditValidationEntryDialog dialog;
        dialog.setEntry(entryWith(QStringLiteral("true")));
        dialog.show();
        dialog.findChild<QLineEdit *>(QStringLiteral("edValidationEntryName"))->setText(QStringLiteral("Neu 名"));
        QTest::mouseClick(dialog.findChild<QPushButton *>(QStringLiteral("btSave")), Qt::LeftButton);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        // entryWith draws a new id each time, so this id differs from the one in the dialog. It
        // must survive getEntry, while the expression x must be replaced by true.
        OV_ValidationDefEntry back = entryWith(QStringLiteral("x"));
        const QUuid id = back.id();
        dialog.getEntry(back);
        QCOMPARE(back.id(), id);
        QCOMPARE(back.name(), QStringLiteral("Neu 名"));
        QCOMPARE(back.expression(), QStringLiteral("true"));
        QCOMPARE(back.finalScript(), QStringLiteral("(function(){ return true})"));
        QCOMPARE(back.errorMessage(), QStringLiteral("Fehlt; \"sofort\""));
        QCOMPARE(back.customErrorMessage(), QStringLiteral("Kunde ✓"));
        QCOMPARE(back.description(), QStringLiteral("Beschreibung 说明"));
    }

    // Cancel closes at once, unlike the close button in closeButtonAsks. A question would be
    // recorded in seen and answered with No, which would leave the dialog open.
    void cancelClosesWithoutQuestion()
    {
        EditValidationEntryDialog dialog;
        dialog.setEntry(entryWith(QStringLiteral("true")));
        dialog.show();
        ModalAnswerer answerer(int(QMessageBox::No));
        QTest::mouseClick(dialog.findChild<QPushButton *>(QStringLiteral("btCancel")), Qt::LeftButton);
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        QVERIFY(!dialog.isVisible());
        QCOMPARE(answerer.seen, QStringList());
    }

    void closeButtonAsks_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("staysOpen");
        QTest::newRow("no keeps the dialog") << int(QMessageBox::No) << true;
        QTest::newRow("yes closes it") << int(QMessageBox::Yes) << false;
    }
    void closeButtonAsks()
    {
        QFETCH(int, answer);
        QFETCH(bool, staysOpen);
        EditValidationEntryDialog dialog;
        dialog.setEntry(entryWith(QStringLiteral("true")));
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        // The answerer has to exist before close is called, because the question blocks inside
        // that call until somebody answers it.
        ModalAnswerer answerer(answer);
        dialog.close();
        // Each entry in seen is the box's title and its text, joined by a bar.
        QCOMPARE(answerer.seen, QStringList{QStringLiteral("Quit|Quit without saving ?")});
        QCOMPARE(dialog.isVisible(), staysOpen);
        if (!staysOpen)
            QCOMPARE(dialog.result(), int(QDialog::Rejected));
    }
};

IV_TEST_CLASS(TestCheckEditor)
#include "tst_check_editor.moc"
