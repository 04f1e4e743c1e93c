/*
 * Checks against a real database how an article's text, typed in a text edit, is stored under the
 * language picked in a combo box. init() connects both controls to one binding through a shared
 * parameter id and then sets the article. A test picks a language with chooseLanguage(), saves
 * with type(), which ends in a focus-out event, and reads the Texts table by SQL. The cases cover
 * separate texts per language, the stored creation state and saves that are refused.
 */
#include "EditorDbFixture.h"
#include "EditorTestSupport.h"
#include "SetUpBoxGuard.h"
#include "TestMain.h"

#include "editor/OV_UiEntry.h"
#include "gui/editor/OV_ItemObject.h"
#include "gui/editor/uikit/OV_TextEdit.h"

#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QStandardItemModel>
#include <QTest>

#include <memory>

namespace {

// Type number of "TEXT1" in the texts table.
constexpr int kTextsDbText1 = 377;

// Sends the focus-out event directly, so the test does not depend on the window being active.
// sendEvent() returns after the event is handled, so the database can be read right afterwards.
void textsDbLeave(QWidget *w)
{
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(w, &out);
}

} // namespace

class EditorTextsDbTest : public QObject
{
    Q_OBJECT

private:
    QVariant storedText(int language)
    {
        return m_db.scalar(QStringLiteral("SELECT Text FROM Texts WHERE ArticleId = ? AND LanguageId = ? "
                                          "AND TextTypeId = ?"),
                           {m_db.plainId(), language, kTextsDbText1});
    }
    // Counts over all languages of this text type, so a second row for the same language would
    // show up although storedText() reads just one value.
    int storedCount()
    {
        return m_db.scalar(QStringLiteral("SELECT COUNT(*) FROM Texts WHERE ArticleId = ? AND TextTypeId = ?"),
                           {m_db.plainId(), kTextsDbText1})
            .toInt();
    }
    // The position in m_languages is also the row in the chooser, because init() appends the rows
    // in that order. An id not in the list gives -1, which clears the choice.
    void chooseLanguage(int language) { m_chooser->setCurrentIndex(int(m_languages.indexOf(language))); }
    // Replaces the whole text and then leaves the field, which is what triggers the save.
    void type(const QString &text)
    {
        m_edit->setPlainText(text);
        textsDbLeave(m_edit);
    }

    EditorDb m_db;
    QString m_problem;
    // At least two ids once initTestCase() has passed; the tests rely on positions 0 and 1.
    QList<int> m_languages;
    int m_serial = 0;
    std::unique_ptr<QWidget> m_form;
    std::unique_ptr<OV_ItemObject> m_binding;
    QComboBox *m_chooser = nullptr;
    OV_TextEdit *m_edit = nullptr;

private slots:
    // Each step runs only while no problem is recorded, so the first error text is the one
    // reported.
    void initTestCase()
    {
        m_problem = m_db.setUp(QStringLiteral("edtext"));
        if (m_problem.isEmpty())
            m_languages = m_db.languages(&m_problem);
        if (m_problem.isEmpty() && m_languages.size() < 2)
            m_problem = QStringLiteral("fewer than two text languages");
        IV_REQUIRE_NO_PROBLEM(m_problem);
    }
    void cleanupTestCase() { m_db.tearDown(); }
    void init()
    {
        IV_REQUIRE_NO_PROBLEM(m_problem);
        const SetUpBoxGuard noBoxes;
        QCOMPARE(m_db.exec(QStringLiteral("DELETE FROM Texts WHERE ArticleId = ?"), {m_db.plainId()}), QString());
        m_form = std::make_unique<QWidget>();
        m_binding = std::make_unique<OV_ItemObject>();
        m_binding->setTableObject(m_db.articles());
        // The language chooser: rows carry the language id in role 362.
        auto *values = new QStandardItemModel(m_form.get());
        for (int language : std::as_const(m_languages)) {
            auto *item = new QStandardItem(QString::number(language));
            item->setData(language, 362);
            values->appendRow(item);
        }
        m_chooser = new QComboBox(m_form.get());
        m_chooser->setModel(values);
        // Parameter ids are unique in the process: one per form.
        const QString parameter = QStringLiteral("Lang_Artikeltexte_") + QString::number(++m_serial);
        OV_UiEntry chooserEntry = OV_UiEntry::create();
        QVERIFY(chooserEntry.setParameterTypeId(parameter));
        // setModel() has already selected the first row, and choosing row 0 again would signal
        // nothing. Clearing the choice first makes the selection after the connection a real
        // change.
        m_chooser->setCurrentIndex(-1);
        m_binding->connectParameterComboBox(chooserEntry, m_chooser);
        m_chooser->setCurrentIndex(0);

        m_edit = new OV_TextEdit(m_form.get());
        m_binding->setTextEditMaxLengths({{m_edit, 40}});
        OV_UiEntry textEntry = OV_UiEntry::create();
        textEntry.setDataDefId(QStringLiteral("ArtikelTextGroupTEXT1"));
        // The same parameter id as the chooser's ties this text to the chosen language.
        textEntry.setValue(OV_UiEntry::UiParameterRole, parameter);
        m_binding->connectTextEdit(textEntry, m_edit);
        m_form->show();
        // The article comes last, when both controls are connected and a language is chosen.
        m_binding->setArticle(m_db.load(m_db.plainId()), Orvelo_Artikel::idFieldId());
    }
    void cleanup()
    {
        // The binding is dropped before the form, which deletes the chooser and the text edit it
        // is connected to.
        m_binding.reset();
        m_form.reset();
    }

    void textGoesToItsLanguage_data()
    {
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        QTest::newRow("umlauts") << QStringLiteral("Schraube für Holz") << QStringLiteral("Wood screw");
        QTest::newRow("emoji") << QStringLiteral("Lampe 💡 warm") << QStringLiteral("Lamp 💡 warm");
        QTest::newRow("tamil and greek") << QStringLiteral("திருகு") << QStringLiteral("βίδα");
        // 39 letters and one "ö" make 40 characters, just the limit set in init(). In UTF-8 they
        // are 41 bytes, so a limit counted in bytes would refuse this text.
        QTest::newRow("exactly the maximum") << QString(39, QLatin1Char('a')) + QStringLiteral("ö")
                                             << QStringLiteral("b");
    }

    void textGoesToItsLanguage()
    {
        QFETCH(QString, first);
        QFETCH(QString, second);
        EditorBoxCloser boxes;
        chooseLanguage(m_languages.at(0));
        type(first);
        QCOMPARE(storedText(m_languages.at(0)).toString(), first);
        QCOMPARE(storedCount(), 1);

        chooseLanguage(m_languages.at(1));
        // The second language has no text yet, so the editor must not go on showing the first
        // one's.
        QCOMPARE(m_edit->toPlainText(), QString());
        type(second);
        QCOMPARE(storedText(m_languages.at(1)).toString(), second);
        QCOMPARE(storedText(m_languages.at(0)).toString(), first);
        QCOMPARE(storedCount(), 2);

        // An edit replaces the language's text.
        chooseLanguage(m_languages.at(0));
        QCOMPARE(m_edit->toPlainText(), first);
        type(second);
        QCOMPARE(storedText(m_languages.at(0)).toString(), second);
        // Still two rows: the new text took the place of the old one and did not add a third.
        QCOMPARE(storedCount(), 2);
        QCOMPARE(boxes.boxes, QStringList());
    }

    // A text is stored with the way it was made: the editor's creation state
    // goes with the save; afterwards every edit is the user's.
    void creationStateStoredWithText_data()
    {
        QTest::addColumn<int>("state");
        QTest::addColumn<QString>("stored");
        QTest::newRow("created automatically") << 0 << QStringLiteral("AutoCreated");
        QTest::newRow("written by the user") << 1 << QStringLiteral("UserCreated");
        QTest::newRow("translated") << 2 << QStringLiteral("AutoTranslated");
    }
    void creationStateStoredWithText()
    {
        QFETCH(int, state);
        QFETCH(QString, stored);
        EditorBoxCloser boxes;
        // Runs the query anew on each call, as the state is compared after the first and after the
        // second save.
        const auto storedState = [this] {
            return m_db
                .scalar(QStringLiteral("SELECT TextCreationState FROM Texts WHERE ArticleId = ? AND LanguageId = ? "
                                       "AND TextTypeId = ?"),
                        {m_db.plainId(), m_languages.at(0), kTextsDbText1})
                .toString();
        };
        chooseLanguage(m_languages.at(0));
        // Has to come before type(), because the save happens inside it and takes the state along.
        m_edit->setTextCreationState(state);
        type(QStringLiteral("Bohrer Ø 6 mm — HSS"));
        QCOMPARE(storedText(m_languages.at(0)).toString(), QStringLiteral("Bohrer Ø 6 mm — HSS"));
        QCOMPARE(storedState(), stored);
        // After the save the editor is back at 1, whatever it started from. The next edit is
        // therefore stored as "UserCreated" even in the rows that began with 0 or 2.
        QCOMPARE(m_edit->textCreationState(), 1);
        type(QStringLiteral("Bohrer Ø 6 mm, nachgeschliffen"));
        QCOMPARE(storedState(), QStringLiteral("UserCreated"));
        QCOMPARE(storedCount(), 1);
        QCOMPARE(boxes.boxes, QStringList());
    }

    void refusedTextChangesNothing_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("refuseInDatabase");
        QTest::addColumn<QString>("boxTitle");
        // 40 times "é" and one emoji, which takes two UTF-16 units: 42 units or 41 code points,
        // over the limit of 40 by either count.
        QTest::newRow("over the maximum") << QString(40, QChar(0x00e9)) + QStringLiteral("🙂") << false
                                          << QStringLiteral("Orvelo Itemvault - Error");
        QTest::newRow("database refuses") << QStringLiteral("Text ✓") << true << QStringLiteral("Save data error");
    }

    void refusedTextChangesNothing()
    {
        QFETCH(QString, text);
        QFETCH(bool, refuseInDatabase);
        QFETCH(QString, boxTitle);
        {
            EditorBoxCloser setup;
            // Goes to the first language, which init() has chosen.
            type(QStringLiteral("gespeichert"));
        }
        QCOMPARE(storedText(m_languages.at(0)).toString(), QStringLiteral("gespeichert"));
        // Both kinds of statement are refused, so the case holds whichever of them a save uses.
        if (refuseInDatabase) {
            QCOMPARE(m_db.refuseWrites(QStringLiteral("Texts"), QStringLiteral("UPDATE"), true), QString());
            QCOMPARE(m_db.refuseWrites(QStringLiteral("Texts"), QStringLiteral("INSERT"), true), QString());
        }
        EditorBoxCloser boxes;
        type(text);
        // Lifted before the checks, since a failing one would leave the function with the refusal
        // still on.
        if (refuseInDatabase) {
            QCOMPARE(m_db.refuseWrites(QStringLiteral("Texts"), QStringLiteral("UPDATE"), false), QString());
            QCOMPARE(m_db.refuseWrites(QStringLiteral("Texts"), QStringLiteral("INSERT"), false), QString());
        }
        // Exactly one box: the refusal is reported, and not a second time. Its entry starts with
        // the title, followed by "|".
        QCOMPARE(boxes.boxes.size(), 1);
        QVERIFY2(boxes.boxes.first().startsWith(boxTitle + QLatin1Char('|')), qPrintable(boxes.boxes.first()));
        QCOMPARE(storedText(m_languages.at(0)).toString(), QStringLiteral("gespeichert"));
        QCOMPARE(storedCount(), 1);

        // The next save of another field of the article does not bring the
        // refused text along: the language's text is still the stored one.
        EditorBoxCloser later;
        chooseLanguage(m_languages.at(1));
        type(QStringLiteral("other"));
        QCOMPARE(storedText(m_languages.at(0)).toString(), QStringLiteral("gespeichert"));
        QCOMPARE(storedText(m_languages.at(1)).toString(), QStringLiteral("other"));
    }
};

IV_TEST_CLASS(EditorTextsDbTest)

#include "tst_editor_texts_db.moc"
