// The "Text" tab of the group-system editor on the program's database: texts
// stored when an edit loses the focus, cut to their limits, with counters;
// unchanged texts write nothing; both panes on one language show one text.
//
// "Baum" has the leaves "10" and "20"; "10" has the German (12) name "Alt".

#include "ComboFit.h"
#include "DialogDbFixture.h"
#include "GroupSystemEditorOpen.h"
#include "ScreenShot.h"
#include "TestMain.h"

#include "articlelist/OV_GroupSystemModel.h"
#include "core/items/KQ_LaguageListModel.h"
#include "gui/groupsystem/GroupSystemDialog.h"
#include "gui/groupsystem/GroupSystemForm.h"
#include "gui/groupsystem/GroupSystemTextPanes.h"

#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QLabel>
#include <QTabWidget>
#include <QTest>
#include <QTextEdit>
#include <QTreeView>

namespace {

const QString kText = QStringLiteral("GroupSystemEntryText");
const QString kHistory = QStringLiteral("GroupSystemEntryTexthistory");

// The active flag is what languageChoices() depends on: an inactive language must not appear in
// the combo boxes.
KQ_Language language(int id, const QString &iso, const QString &name, bool active)
{
    KQ_Language l;
    l.setId(id);
    l.setIso(iso);
    l.setNativeLanguageName(name);
    l.setActive(active);
    return l;
}

// Sends the event straight to the edit instead of moving the real focus, so the tests do not
// depend on an active window. sendEvent() returns after the event was handled, so the database can
// be checked on the next line.
void leave(QTextEdit *edit)
{
    QFocusEvent event(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(edit, &event);
}

} // namespace

class TestGroupSystemTextPanes : public QObject
{
    Q_OBJECT
    DialogDbFixture db;
    QString problem;
    // Made once in initTestCase() and kept for the run, while the entries get new ids with each
    // seed().
    QUuid baum;
    // From GroupId, such as "10", to the Id of its row, which the text table refers to.
    QHash<QString, QUuid> ids;
    OV_GroupSystemModel systems;
    // The language list belongs to the whole program, not to one model object, so the list found
    // at the start is put back at the end.
    QList<KQ_Language> savedLanguages;

    // Returns the first error, or an empty string. After an error the remaining steps are skipped.
    QString seed()
    {
        ids.clear();
        // Texts and documents go before the entries they belong to, and entries before their
        // system, so no step leaves rows that refer to a deleted one.
        QString error = db.clear({kHistory, kText, QStringLiteral("GroupMapEntry"), QStringLiteral("GroupSystemEntryDocument"),
                                  QStringLiteral("GroupSystemEntry"), QStringLiteral("GroupSystem")});
        if (error.isEmpty())
            error = db.exec(QStringLiteral("INSERT INTO GroupSystem (Id, Name) VALUES (?, ?)"), {db.uuid(baum), QStringLiteral("Baum")});
        // The fields are GroupId, type, parent and sequence; the GroupId is also used as
        // GroupName.
        const QList<QStringList> entries{{"1", "root", "0", "1"}, {"10", "leaf", "1", "1"}, {"20", "leaf", "1", "2"}};
        for (const QStringList &e : entries) {
            if (!error.isEmpty())
                break;
            const QUuid id = QUuid::createUuid();
            ids.insert(e.at(0), id);
            error = db.exec(QStringLiteral("INSERT INTO GroupSystemEntry (Id, GroupSystemId, GroupId, GroupName, GroupType, "
                                           "Parent, Sequence, Deleted) VALUES (?, ?, ?, ?, ?, ?, ?, 0)"),
                            {db.uuid(id), db.uuid(baum), e.at(0), e.at(0), e.at(1), e.at(2), e.at(3)});
        }
        // The only text at the start: type 361 is the name, 362 in the tests below is the
        // description. The insert adds no history row, so the tests count the history from 0.
        if (error.isEmpty())
            error = db.exec(QStringLiteral("INSERT INTO GroupSystemEntryText (GroupSystemEntryId, LanguageId, TextTypeId, Text) "
                                           "VALUES (?, 12, 361, 'Alt')"),
                            {db.uuid(ids.value(QStringLiteral("10")))});
        return error;
    }
    // The stored text, "-" when there is no row.
    QString stored(const QString &groupId, int languageId, int textType)
    {
        const QString where = QStringLiteral("GroupSystemEntryId = ? AND LanguageId = ? AND TextTypeId = ?");
        const QVariantList values{db.uuid(ids.value(groupId)), languageId, textType};
        // Asked first because a missing row and an empty text would both come out of the query as
        // an empty string, and the tests have to tell a deleted row from an emptied one.
        if (db.count(kText, where, values) == 0)
            return QStringLiteral("-");
        return db.scalar(QStringLiteral("SELECT Text FROM GroupSystemEntryText WHERE ") + where, values).toString();
    }
    int historyRows() { return db.count(kHistory); }

    std::unique_ptr<GroupSystemDialog> open()
    {
        return openGroupSystemEditor(&systems, baum);
    }
    // Goes through the top-level rows alone, so it finds "10" and "20" but would not reach a group
    // nested below another. Making the row current is what loads the entry into the panes.
    static void select(GroupSystemForm *form, const QString &groupId)
    {
        auto *tree = form->findChild<QTreeView *>(QStringLiteral("tvGroupSystem"));
        QModelIndex hit;
        for (int r = 0; r < tree->model()->rowCount(); ++r) {
            if (tree->model()->index(r, 0).data().toString() == groupId)
                hit = tree->model()->index(r, 0);
        }
        tree->selectionModel()->setCurrentIndex(hit, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    }
    // Gives a null pointer if no such widget exists; the callers use the result unchecked, so the
    // names must match the form.
    template <class T>
    static T *widget(GroupSystemForm *form, const QString &name)
    {
        return form->findChild<T *>(name);
    }
    // The suffix is empty for the first pane and "_2" for the second. The separator is part of the
    // search, so that an id such as 7 could not match "77 - English". Choosing the language
    // already shown changes nothing.
    static void setLanguage(GroupSystemForm *form, const QString &suffix, int languageId)
    {
        auto *combo = widget<QComboBox>(form, QStringLiteral("cbLanguage") + suffix);
        combo->setCurrentIndex(combo->findText(QString::number(languageId) + QStringLiteral(" - "), Qt::MatchStartsWith));
    }

private Q_SLOTS:
    void initTestCase()
    {
        problem = db.setUp(QStringLiteral("gstexts"));
        baum = QUuid::createUuid();
        // Has to be read before the next statement replaces the list.
        savedLanguages = KQ_LaguageListModel::languageList();
        // The temporary model is enough, as the list it sets stays in force after it is gone.
        // French is inactive so that there is a language to leave out.
        KQ_LaguageListModel().setLanguages({language(12, QStringLiteral("de"), QStringLiteral("Deutsch"), true),
                                            language(30, QStringLiteral("fr"), QStringLiteral("Français"), false),
                                            language(77, QStringLiteral("en"), QStringLiteral("English"), true)});
    }
    void cleanupTestCase()
    {
        KQ_LaguageListModel().setLanguages(savedLanguages);
        db.tearDown();
    }
    void init()
    {
        IV_REQUIRE_NO_PROBLEM(problem);
        QCOMPARE(seed(), QString());
    }

    // Only active languages are offered, in both panes, the first chosen.
    void languageChoices()
    {
        auto dialog = open();
        for (const QString &suffix : {QString(), QStringLiteral("_2")}) {
            auto *combo = widget<QComboBox>(dialog->form(), QStringLiteral("cbLanguage") + suffix);
            QStringList items;
            for (int i = 0; i < combo->count(); ++i)
                items << combo->itemText(i);
            QCOMPARE(items, QStringList({QStringLiteral("12 - Deutsch"), QStringLiteral("77 - English")}));
            // The languages are shown whole, whichever is chosen.
            for (int i = 0; i < combo->count(); ++i) {
                combo->setCurrentIndex(i);
                // Retried, because the combo box may need the event loop before its new text is
                // laid out.
                QTRY_VERIFY2(comboShowsWholeText(combo), qPrintable(combo->currentText()));
            }
            // The loop above ends on English. Without going back to the first item, the check of
            // pane 0 and pane 1 for language 12 would fail.
            combo->setCurrentIndex(0);
        }
        QCOMPARE(dialog->form()->textPanes()->paneLanguage(0), 12);
        QCOMPARE(dialog->form()->textPanes()->paneLanguage(1), 12);
    }

    void paneLanguageFromItemText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("languageId");
        QTest::newRow("item") << QStringLiteral("77 - English") << 77;
        // The id is what stands before the first separator, without its blanks, so this gives 12;
        // the second separator is part of the language name.
        QTest::newRow("blanks before the separator") << QStringLiteral(" 12  - Deutsch - alt") << 12;
        QTest::newRow("bare number") << QStringLiteral("77") << 77;
        // Text without a number gives language 0, for which no text is stored, so the name is
        // shown empty.
        QTest::newRow("no number") << QStringLiteral("Deutsch") << 0;
    }
    void paneLanguageFromItemText()
    {
        QFETCH(QString, text);
        QFETCH(int, languageId);
        auto dialog = open();
        select(dialog->form(), QStringLiteral("10"));
        GroupSystemTextPanes *panes = dialog->form()->textPanes();
        // The slot is called directly with the text, so texts can be tried that the combo box does
        // not offer. It must change the second pane and leave the first on 12.
        panes->on_cbLanguage_2_currentIndexChanged(text);
        QCOMPARE(panes->paneLanguage(1), languageId);
        QCOMPARE(panes->paneLanguage(0), 12);
        const QString name = widget<QTextEdit>(dialog->form(), QStringLiteral("teGroupName_2"))->toPlainText();
        // The name edit must have been reloaded for the new language: entry "10" has a name in 12
        // and none in 77 or 0.
        QCOMPARE(name, languageId == 12 ? QStringLiteral("Alt") : QString());
    }

    // What leaving an edit of entry "10" stores, and its counter.
    void storedOnFocusOut_data()
    {
        // Column name12 is the German name afterwards, and stored is the text of the edited field
        // in the chosen language. For a German name both look at the same row; in the other cases
        // name12 shows that "Alt" was left alone.
        QTest::addColumn<QString>("edit");
        QTest::addColumn<int>("languageId");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("counter");
        QTest::addColumn<QString>("name12");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<int>("historyRows");
        // Over the name limit of 165 by five characters; the description below is over its limit
        // of 220 by one.
        const QString n170(170, QLatin1Char('n'));
        const QString d221(221, QLatin1Char('d'));
        QTest::newRow("name changed") << "teGroupName" << 12 << "Neu" << "3 of 165" << "Neu" << "Neu" << 1;
        QTest::newRow("name unchanged") << "teGroupName" << 12 << "Alt" << "3 of 165" << "Alt" << "Alt" << 0;
        // An emptied text removes its row, and the removal adds no history row.
        QTest::newRow("name emptied") << "teGroupName" << 12 << "" << "0 of 165" << "-" << "-" << 0;
        // The counter tells the typed length, 170, and not the 165 that are stored.
        QTest::newRow("name 170 cut") << "teGroupName" << 12 << n170 << "170 of 165" << n170.left(165) << n170.left(165) << 1;
        // Characters, not UTF-16 units: 164 letters and an emoji fit, the
        // emoji after 165 characters is cut off whole.
        const QString n164(164, QLatin1Char('n'));
        // The text has 166 UTF-16 units but 165 characters, so a cut by QString length would split
        // the emoji.
        QTest::newRow("emoji as the 165th character")
            << "teGroupName" << 12 << n164 + QStringLiteral("🔩") << "165 of 165" << n164 + QStringLiteral("🔩")
            << n164 + QStringLiteral("🔩") << 1;
        // 164 letters, the x and the emoji make 166 characters, so the x is the last one kept.
        QTest::newRow("emoji as the 166th character")
            << "teGroupName" << 12 << n164 + QStringLiteral("x🔩") << "166 of 165" << n164 + QStringLiteral("x")
            << n164 + QStringLiteral("x") << 1;
        // Creating a row counts in the history as well, not just changing one.
        QTest::newRow("new English name") << "teGroupName" << 77 << "Name" << "4 of 165" << "Alt" << "Name" << 1;
        // Nothing was stored and nothing was typed, so leaving must neither create an empty row
        // nor add history.
        QTest::newRow("empty without row") << "teGroupdescription" << 12 << "" << "0 of 220" << "Alt" << "-" << 0;
        QTest::newRow("description 221 cut")
            << "teGroupdescription" << 12 << d221 << "221 of 220" << "Alt" << d221.left(220) << 1;
        QTest::newRow("pane 2 description") << "teGroupdescription_2" << 77 << "Text" << "4 of 220" << "Alt" << "Text" << 1;
    }
    void storedOnFocusOut()
    {
        QFETCH(QString, edit);
        QFETCH(int, languageId);
        QFETCH(QString, typed);
        QFETCH(QString, counter);
        QFETCH(QString, name12);
        QFETCH(QString, stored);
        QFETCH(int, historyRows);
        auto dialog = open();
        GroupSystemForm *form = dialog->form();
        select(form, QStringLiteral("10"));
        // The name of the edit tells which pane it is in, and through it which language box and
        // which counter belong to it.
        const QString suffix = edit.endsWith(QStringLiteral("_2")) ? QStringLiteral("_2") : QString();
        setLanguage(form, suffix, languageId);
        const bool name = edit.startsWith(QStringLiteral("teGroupName"));
        auto *textEdit = widget<QTextEdit>(form, edit);
        textEdit->setPlainText(typed);
        const QString label = (name ? QStringLiteral("labelGruppennameAnzahlZeichen")
                                    : QStringLiteral("labelGruppenbeschreibungAnzahlZeichen"))
                              + suffix;
        // Checked before the edit is left: the counter follows the typing and does not wait for
        // the store.
        QCOMPARE(widget<QLabel>(form, label)->text(), counter);
        leave(textEdit);
        // The fetched values stored and historyRows hide the methods of the same name, so the
        // calls need this->.
        QCOMPARE(this->stored(QStringLiteral("10"), 12, 361), name12);
        QCOMPARE(this->stored(QStringLiteral("10"), languageId, name ? 361 : 362), stored);
        QCOMPARE(this->historyRows(), historyRows);
        // The other leaf must not have received the text.
        QCOMPARE(this->stored(QStringLiteral("20"), languageId, name ? 361 : 362), QStringLiteral("-"));

        // Loading the entry anew shows what is stored; leaving again writes nothing.
        select(form, QStringLiteral("20"));
        QCOMPARE(textEdit->toPlainText(), QString());
        // Going by way of "20" makes this a real change of the current row, so the entry is loaded
        // again and the edit no longer shows what was typed.
        select(form, QStringLiteral("10"));
        const QString shown = stored == QStringLiteral("-") ? QString() : stored;
        QCOMPARE(textEdit->toPlainText(), shown);
        // toUcs4() counts characters as the counter does. For 164 letters and an emoji it gives
        // 165, where size() would give 166.
        QCOMPARE(widget<QLabel>(form, label)->text(),
                 QStringLiteral("%1 of %2").arg(shown.toUcs4().size()).arg(name ? 165 : 220));
        // Loading a text must not leave the edit looking changed, or this second leave would add a
        // history row.
        leave(textEdit);
        QCOMPARE(this->historyRows(), historyRows);
        // The texts of two languages side by side, for a person to look at.
        if (IvTest::shotsWanted() && QLatin1String(QTest::currentDataTag()) == QLatin1String("pane 2 description")) {
            form->findChild<QTabWidget *>(QStringLiteral("tabWidget"))->setCurrentWidget(form->textPanes());
            IvTest::shoot(dialog.get(), "group-system-editor-texts.png");
        }
    }

    // A text stored in one pane shows in the other pane on that language,
    // which then does not write the old text back.
    void bothPanesOnOneLanguageShowOneText()
    {
        auto dialog = open();
        GroupSystemForm *form = dialog->form();
        select(form, QStringLiteral("10"));
        auto *name1 = widget<QTextEdit>(form, QStringLiteral("teGroupName"));
        auto *name2 = widget<QTextEdit>(form, QStringLiteral("teGroupName_2"));
        QCOMPARE(name2->toPlainText(), QStringLiteral("Alt"));
        name1->setPlainText(QStringLiteral("Neu"));
        leave(name1);
        // Has to hold before the second pane is left. If that pane still held "Alt", leaving it
        // would store the old name again and add a second history row.
        QCOMPARE(name2->toPlainText(), QStringLiteral("Neu"));
        leave(name2);
        QCOMPARE(stored(QStringLiteral("10"), 12, 361), QStringLiteral("Neu"));
        QCOMPARE(historyRows(), 1);

        // A name created in pane 1 stays through a change of language.
        setLanguage(form, QString(), 77);
        name1->setPlainText(QStringLiteral("New"));
        leave(name1);
        setLanguage(form, QString(), 12);
        QCOMPARE(name1->toPlainText(), QStringLiteral("Neu"));
        setLanguage(form, QStringLiteral("_2"), 77);
        // The second pane was on German when "New" was stored, so it had to find the text on
        // changing its language.
        QCOMPARE(name2->toPlainText(), QStringLiteral("New"));
        // Emptied in pane 2, it is gone from pane 1 too, also after a reload.
        name2->clear();
        // The first pane is on German at this point, so it learns of the removal only when it
        // changes to English below.
        leave(name2);
        QCOMPARE(stored(QStringLiteral("10"), 77, 361), QStringLiteral("-"));
        setLanguage(form, QString(), 77);
        QCOMPARE(name1->toPlainText(), QString());
        // Selecting "10" directly would not change the current row and so would load nothing.
        select(form, QStringLiteral("20"));
        select(form, QStringLiteral("10"));
        QCOMPARE(name1->toPlainText(), QString());
        QCOMPARE(name2->toPlainText(), QString());
    }

    // A row stored elsewhere after the entry was loaded makes the insert
    // fail: reported once, the stored row kept, the text still shown.
    void failedWriteIsReported()
    {
        auto dialog = open();
        GroupSystemForm *form = dialog->form();
        select(form, QStringLiteral("10"));
        // The pane must be on English before the row is added below. It has then loaded the state
        // without a row, so leaving the edit tries an insert.
        setLanguage(form, QString(), 77);
        QCOMPARE(db.exec(QStringLiteral("INSERT INTO GroupSystemEntryText (GroupSystemEntryId, LanguageId, TextTypeId, Text) "
                                        "VALUES (?, 77, 361, 'Fremd')"),
                         {db.uuid(ids.value(QStringLiteral("10")))}),
                 QString());
        auto *name = widget<QTextEdit>(form, QStringLiteral("teGroupName"));
        name->setPlainText(QStringLiteral("Meins"));
        {
            // The error box runs inside leave(), so the answerer must exist before it; otherwise
            // the call would wait for someone to close the box.
            ModalAnswerer answerer;
            leave(name);
            QCOMPARE(answerer.seen.size(), 1);
            QVERIFY2(answerer.seen.first().startsWith(QStringLiteral("DB error|Fatal DB error:\n")), qPrintable(answerer.seen.first()));
        }
        QCOMPARE(stored(QStringLiteral("10"), 77, 361), QStringLiteral("Fremd"));
        // The typed text stays in the edit, so the user does not lose it through the failed write.
        QCOMPARE(name->toPlainText(), QStringLiteral("Meins"));
    }

    // Without a loaded entry what was typed is dropped on leaving.
    void noEntryDiscardsTyping()
    {
        // No select() follows here, so the panes have no entry to store to.
        auto dialog = open();
        auto *name = widget<QTextEdit>(dialog->form(), QStringLiteral("teGroupName"));
        name->setPlainText(QStringLiteral("Lose"));
        leave(name);
        QCOMPARE(name->toPlainText(), QString());
        // The one row is the "Alt" from seed().
        QCOMPARE(db.count(kText), 1);
        QCOMPARE(historyRows(), 0);
    }
};

IV_TEST_CLASS(TestGroupSystemTextPanes)
#include "tst_text_panes.moc"
