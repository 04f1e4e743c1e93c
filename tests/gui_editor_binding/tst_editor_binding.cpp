/*
 * Checks how OV_ItemObject ties editor controls to article columns: what an edit leaves in the
 * database, in the loaded article and on the screen. A typical test seeds columns through
 * EditorDb, connects controls, hands over a freshly read article, edits as a user would and reads
 * the column back. The database is set up once and shared, so values written by one test are still
 * there for the next, while form and binding are new for each data row. An EditorBoxCloser has to
 * be alive before an edit that may raise a message, because a modal box would otherwise hold up
 * the test.
 */
#include "EditorDbFixture.h"
#include "EditorTestSupport.h"
#include "SetUpBoxGuard.h"
#include "TestMain.h"

#include "core/datadef/OV_DataObjectManager.h"
#include "core/datadef/OV_DataParameter.h"
#include "core/items/OV_UiParameter.h"
#include "editor/OV_UiEntry.h"
#include "gui/editor/OV_ItemObject.h"
#include "gui/editor/uikit/OV_CheckBox.h"
#include "gui/editor/uikit/OV_DateEdit.h"
#include "gui/editor/uikit/OV_LineEdit.h"
#include "gui/editor/uikit/OV_TextEdit.h"
#include "gui/editor/uikit/OV_UiBinding.h"
#include "gui/editor/uikit/OV_UiComboBox.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QCompleter>
#include <QDateTime>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTest>

#include <memory>
#include <vector>

namespace {

// Recognises the action by its object name, as its presence is how the tests tell an own value of
// a variant from an inherited one.
bool editorHasClearAction(QLineEdit *edit)
{
    for (QAction *a : edit->actions()) {
        if (a->objectName() == QLatin1String("clearAlternativData"))
            return true;
    }
    return false;
}

// Gives null when the control offers no clear action, so a caller has to check before triggering
// it.
QAction *editorClearAction(QLineEdit *edit)
{
    for (QAction *a : edit->actions()) {
        if (a->objectName() == QLatin1String("clearAlternativData"))
            return a;
    }
    return nullptr;
}

// Looks at the palette's Text role, where the tests expect black for normal or inherited values,
// blue for own values and red for text over its maximum.
QColor editorTextColour(QWidget *w)
{
    return w->palette().color(QPalette::Text);
}

// Replaces the text as a user would and ends the edit with Return.
void editorType(OV_LineEdit *edit, const QString &text)
{
    edit->setFocus();
    edit->selectAll();
    edit->insert(text);
    // Marks the text as edited whatever the insert did to the flag, so that typing the stored
    // value again also counts as an edit. The flag is expected to be down again once the edit has
    // been dealt with.
    edit->setModified(true);
    QTest::keyClick(edit, Qt::Key_Return);
}

// Types text key by key as a keyboard would, one character (code point) per key.
void editorTypeKeys(QWidget *w, const QString &text)
{
    // Going through UCS-4 keeps an emoji in one key event; a loop over QChar would send its two
    // surrogate halves as separate keys. The key code is 0, so the control has just the text to go
    // by.
    for (const char32_t c : text.toUcs4()) {
        const QString key = QString::fromUcs4(&c, 1);
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, key);
        QApplication::sendEvent(w, &press);
        QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, key);
        QApplication::sendEvent(w, &release);
    }
}

void editorLeave(QWidget *w)
{
    // The event is sent directly, so no second control has to take the focus. The real focus does
    // not move, which lets a test leave the same control twice.
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(w, &out);
}

// Keeps a null column apart from an empty string, which toString() alone would turn into the same
// text.
QString editorDbText(const QVariant &v)
{
    return v.isNull() ? QStringLiteral("<null>") : v.toString();
}

// Tristate value as stored: null, 0 or 1.
QString editorDbFlag(const QVariant &v)
{
    if (v.isNull() || !v.isValid())
        return QStringLiteral("null");
    return v.toBool() ? QStringLiteral("1") : QStringLiteral("0");
}

// The one field whose data parameter the tests change. cleanup() resets just this one, so a
// parameter set on another field would carry over into later tests.
const QString kRestrictedField = QStringLiteral("articleMARKENNAME");

// Registers the data parameter of a field (type 0: no restriction).
void editorSetParameter(const QString &dataDefId, int variantType, const QString &inputMask)
{
    // The manager is a single instance for the whole run, so the parameter outlives the control
    // and the test that set it.
    OV_DataParameter parameter;
    parameter.setDataDefId(dataDefId);
    parameter.setVariantType(variantType);
    parameter.setInputMask(inputMask);
    OV_DataObjectManager::instance()->setDataParameters({parameter});
}

} // namespace

// Qt Test runs the private slots in the order of their declaration and calls init() and cleanup()
// around each data row. The tests share the articles in m_db and seed the columns whose starting
// value matters to them. As the class with Q_OBJECT stands in a source file, its .moc has to be
// included at the end.
class EditorBindingTest : public QObject
{
    Q_OBJECT

private:
    // The id is the word "article" followed by the column name, as in "articleTEXT1". An empty id
    // serves for buttons and parameter combo boxes, which stand for no column.
    OV_UiEntry entry(const QString &dataDefId)
    {
        OV_UiEntry e = OV_UiEntry::create();
        e.setValue(OV_UiEntry::UiDataDefIdRole, dataDefId);
        return e;
    }
    // The article read again; a failed read fails the test at its check.
    Orvelo_Artikel *loaded(const QUuid &id)
    {
        Orvelo_Artikel *article = m_db.load(id);
        if (!article)
            QTest::qFail("the article did not load", __FILE__, __LINE__);
        // qFail records the failure but does not return from the test, so a null may go on to
        // setArticle(), which takes it as "no article". A test that uses the pointer itself has to
        // check it first.
        return article;
    }
    // Creates a control owned by the form and binds it. A maximum length is handed over before
    // connecting, together with those of the edits made earlier in the same row, so each call
    // passes the full set.
    OV_LineEdit *lineEdit(const OV_UiEntry &e, int maxLength = 0)
    {
        auto *edit = new OV_LineEdit(m_form.get());
        if (maxLength > 0) {
            m_lineLengths.insert(edit, maxLength);
            m_binding->setLineEditMaxLengths(m_lineLengths);
        }
        m_binding->connectLineEdit(e, edit);
        return edit;
    }

    // Open from initTestCase() to cleanupTestCase(); the articles it has read stay alive as long,
    // beyond any binding that shows them.
    EditorDb m_db;
    // The error of the database set-up, empty when it worked. It is kept because init() looks at
    // it again before each row.
    QString m_problem;
    // Owns the controls. It is declared before m_binding so that the binding, which refers to the
    // controls, is destroyed first.
    std::unique_ptr<QWidget> m_form;
    std::unique_ptr<OV_ItemObject> m_binding;
    // The keys are bare pointers to controls of the current form, so the map has to be emptied
    // whenever a new form is made.
    QHash<QLineEdit *, int> m_lineLengths;

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void lineEditSavesColumnAndLastChanged_data();
    void lineEditSavesColumnAndLastChanged();
    void rangeCheck_data();
    void rangeCheck();
    void inputRestrictedByDataParameter_data();
    void inputRestrictedByDataParameter();
    void codeListCompletion_data();
    void codeListCompletion();
    void retranslateKeepsCounters();
    void variantShowsInheritedBlackOwnBlue();
    void clearActionLeavesNoOwnValue();
    void checkBoxCycle_data();
    void checkBoxCycle();
    void textOverMaximumRefused_data();
    void textOverMaximumRefused();
    void onlyLastChangedTextEditSaves();
    void outerPackagingEanIsAnnounced();
    void failedSaveRestoresStoredValue();
    void sameKeyControlsShowEditAtOnce();
    void lineEditCounterAndColour_data();
    void lineEditCounterAndColour();
    void dateEditWritesAndEmpties();
    void freeTextComboSaves();
    void relaysAndButtons();
    void nullArticleEmptiesControls();
    void unknownDataDefIdShowsNothing();
    void parameterComboRefreshesItsControls();
};

void EditorBindingTest::initTestCase()
{
    // Stored before it is checked: a failure here has to be visible to init() as well, or rows
    // would run without a database.
    m_problem = m_db.setUp(QStringLiteral("edbind"));
    IV_REQUIRE_NO_PROBLEM(m_problem);
}

void EditorBindingTest::init()
{
    IV_REQUIRE_NO_PROBLEM(m_problem);
    const SetUpBoxGuard noBoxes;
    m_form = std::make_unique<QWidget>();
    m_binding = std::make_unique<OV_ItemObject>();
    // The table object comes before any control or article, so an edit has somewhere to be saved
    // from the start.
    m_binding->setTableObject(m_db.articles());
    m_lineLengths.clear();
}

void EditorBindingTest::cleanup()
{
    // The data parameter and the code list lookup belong to the whole run, not to the binding, so
    // they have to be put back by hand. The lookup may also refer to a model local to the test
    // that set it.
    editorSetParameter(kRestrictedField, 0, QString());
    OV_ItemObject::setCodeListLookup({});
    // The binding goes before the form, as it refers to controls the form owns.
    m_binding.reset();
    m_form.reset();
}

void EditorBindingTest::cleanupTestCase()
{
    // The loaded articles end here too; cleanup() has already dropped the last binding that could
    // show one.
    m_db.tearDown();
}

void EditorBindingTest::lineEditSavesColumnAndLastChanged_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("saves");

    QTest::newRow("umlauts and emoji") << "MARKENNAME" << "Größe 🙂 €" << true;
    QTest::newRow("Gurmukhi") << "TEXT1" << "ਪੰਜਾਬੀ ਲਿਖਤ" << true;
    QTest::newRow("control character") << "TEXT1" << "A\tB" << true;
    // An emptied field is expected in the database as null, not as an empty string.
    QTest::newRow("emptied") << "TEXT1" << "" << true;
    // Equals the seeded value, so Return must neither write the column nor move LastChanged.
    QTest::newRow("the stored value again") << "MARKENNAME" << "Würth-Ähnlich" << false;
}

// Follows one edit to each place it has to reach: the column, the LastChanged stamp, the control,
// the article in memory and the modified flag. The message list must stay empty in all rows.
void EditorBindingTest::lineEditSavesColumnAndLastChanged()
{
    QFETCH(QString, field);
    QFETCH(QString, typed);
    QFETCH(bool, saves);

    const QUuid id = m_db.plainId();
    const QString before = QStringLiteral("Würth-Ähnlich");
    QVERIFY(m_db.setColumn(id, field, before).isEmpty());
    // An old stamp: the previous row's save may lie in the same clock tick.
    QVERIFY(m_db.setColumn(id, QStringLiteral("LastChanged"), QDateTime(QDate(2020, 1, 2), QTime(3, 4, 5))).isEmpty());
    // Read back instead of reusing the constant, so both stamps compared below have gone through
    // the same conversion by the back end.
    const QDateTime changedBefore = m_db.column(id, QStringLiteral("LastChanged")).toDateTime();
    OV_LineEdit *edit = lineEdit(entry(QStringLiteral("article") + field));
    m_binding->setArticle(loaded(id), Orvelo_Artikel::idFieldId());
    QCOMPARE(edit->text(), before);

    EditorBoxCloser boxes;
    editorType(edit, typed);
    QCOMPARE(boxes.boxes, QStringList());
    // For the row "emptied" this turns "" into "<null>", the text editorDbText() gives for a null
    // column.
    const QString expected = typed.isEmpty() ? QStringLiteral("<null>") : typed;
    QCOMPARE(editorDbText(m_db.column(id, field)), saves ? expected : before);
    const QDateTime changedAfter = m_db.column(id, QStringLiteral("LastChanged")).toDateTime();
    if (saves)
        QVERIFY2(changedAfter > changedBefore, qPrintable(changedAfter.toString(Qt::ISODate)));
    else
        QCOMPARE(changedAfter, changedBefore);
    QCOMPARE(edit->text(), typed);
    QCOMPARE(m_binding->article()->value(field).toString(), typed);
    QVERIFY(!edit->isModified());
}

void EditorBindingTest::rangeCheck_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("refused");

    // With the bounds 1 and 10, the values 11 and 0 are the nearest ones outside, while 1 and 10
    // themselves must pass: both bounds are inclusive.
    QTest::newRow("above") << "11" << true;
    QTest::newRow("below") << "0" << true;
    QTest::newRow("lower bound") << "1" << false;
    QTest::newRow("upper bound") << "10" << false;
    // The bounds apply to numbers only; "zehn" cannot be compared with them and is stored as
    // typed.
    QTest::newRow("not a number is not checked") << "zehn" << false;
}

void EditorBindingTest::rangeCheck()
{
    QFETCH(QString, typed);
    QFETCH(bool, refused);

    const QUuid id = m_db.plainId();
    const QString field = QStringLiteral("ARTIKELNUMMERHST");
    // The seed 5 lies within the bounds and differs from all typed values, so a refused edit can
    // be told from a saved one.
    QVERIFY(m_db.setColumn(id, field, QStringLiteral("5")).isEmpty());
    OV_UiEntry e = entry(QStringLiteral("article") + field);
    // The bounds travel in the entry and have to be there before the control is connected;
    // hasMinMax() below confirms that the control took them over.
    e.setValue(OV_UiEntry::UiHasMinMaxRole, true);
    e.setValue(OV_UiEntry::UiMinValueRole, 1);
    e.setValue(OV_UiEntry::UiMaxValueRole, 10);
    OV_LineEdit *edit = lineEdit(e);
    QVERIFY(edit->hasMinMax());
    m_binding->setArticle(loaded(id), Orvelo_Artikel::idFieldId());

    EditorBoxCloser boxes;
    editorType(edit, typed);
    if (refused) {
        // The whole text is compared, including both bounds, so a change of the wording has to be
        // made here as well.
        QCOMPARE(boxes.boxes,
                 QStringList{QStringLiteral("Orvelo Itemvault - Error|Value is not in range of the field!\n"
                                            "Value wont be saved!\n(min 1 / max 10)")});
        QCOMPARE(editorDbText(m_db.column(id, field)), QStringLiteral("5"));
        QCOMPARE(edit->text(), typed); // the control keeps the typed text
    } else {
        QCOMPARE(boxes.boxes, QStringList());
        QCOMPARE(editorDbText(m_db.column(id, field)), typed);
    }
}

void EditorBindingTest::inputRestrictedByDataParameter_data()
{
    // Each row gives the keys sent, the text the control then shows and the column after Return.
    // Shown and keys differ only where an input mask changes the typing.
    QTest::addColumn<int>("variantType");
    QTest::addColumn<QString>("inputMask");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("shown");
    // What the column holds after Return; "refused": the number was refused
    // with a message and the column kept its null.
    QTest::addColumn<QString>("stored");

    // Number fields keep every typed character (a dropped one changed the
    // number: "3.5" became 35); the text is read when editing ends, in the
    // control's locale (C here), and refused when it is no number.
    QTest::newRow("integer with letters refused") << 2 << "" << "4x2" << "4x2" << "refused";
    QTest::newRow("integer negative") << 2 << "" << "-17" << "-17" << "-17";
    QTest::newRow("integer with decimals refused") << 2 << "" << "3.5" << "3.5" << "refused";
    QTest::newRow("integer with emoji refused") << 2 << "" << "7🙂" << "7🙂" << "refused";
    QTest::newRow("double with point") << 6 << "" << "-12.25" << "-12.25" << "-12.25";
    QTest::newRow("double with letters refused") << 6 << "" << "1a.5b" << "1a.5b" << "refused";
    QTest::newRow("double second point refused") << 6 << "" << "1.2.3" << "1.2.3" << "refused";
    // A single comma followed by one digit cannot be grouping, so "1,5" is read as 1.5 although
    // the C locale uses a point.
    QTest::newRow("double comma as decimal mark") << 6 << "" << "1,5" << "1,5" << "1.5";
    // The point after the comma settles the reading: the comma groups thousands and the result is
    // 2500.1.
    QTest::newRow("double comma groups, point decimal") << 6 << "" << "2,500.1" << "2,500.1" << "2500.1";
    // Three digits follow the comma and there is no point, so it could mean 2500 or 2.5. It is
    // refused rather than guessed.
    QTest::newRow("double ambiguous comma refused") << 6 << "" << "2,500" << "2,500" << "refused";
    // The mask supplies the dash itself: the four keys 1234 fill the digit places and give
    // "12-34", which is stored with the dash.
    QTest::newRow("text mask inserts separator") << 10 << "99-99" << "1234" << "12-34" << "12-34";
    QTest::newRow("text mask upper case") << 10 << ">AAA" << "abc" << "ABC" << "ABC";
    // A digit does not fit a letter place and is skipped, so a, 1, b, c fill the three places with
    // "ABC"; the sign > makes them upper case.
    QTest::newRow("text mask drops digits") << 10 << ">AAA" << "a1bc" << "ABC" << "ABC";
    QTest::newRow("text without mask is free") << 10 << "" << "Größe 🙂" << "Größe 🙂" << "Größe 🙂";
    QTest::newRow("other type is free") << 1 << "" << "x1.y" << "x1.y" << "x1.y";
}

void EditorBindingTest::inputRestrictedByDataParameter()
{
    QFETCH(int, variantType);
    QFETCH(QString, inputMask);
    QFETCH(QString, keys);
    QFETCH(QString, shown);
    QFETCH(QString, stored);

    const QUuid id = m_db.plainId();
    // Cuts off the leading "article" and leaves the column name MARKENNAME.
    const QString field = kRestrictedField.mid(int(qstrlen("article")));
    // Starts from null, so a refused number shows as a column that is still null.
    QVERIFY(m_db.setColumn(id, field, QVariant()).isEmpty());
    // Registered before the control is connected and the article shown, so the restriction is in
    // place for the first key.
    editorSetParameter(kRestrictedField, variantType, inputMask);
    OV_LineEdit *edit = lineEdit(entry(kRestrictedField));
    // Fixes the decimal point and the group comma, so the number rows do not depend on the locale
    // of the machine.
    edit->setLocale(QLocale::c());
    m_binding->setArticle(loaded(id), Orvelo_Artikel::idFieldId());

    EditorBoxCloser boxes;
    // Empties the field first, so that the keys meet a mask from its first place on.
    edit->setFocus();
    edit->selectAll();
    edit->del();
    editorTypeKeys(edit, keys);
    QCOMPARE(edit->text(), shown);
    QTest::keyClick(edit, Qt::Key_Return);
    if (stored == QLatin1String("refused")) {
        // One message, opening with the typed text in quotes, so the user sees which entry was
        // refused.
        QCOMPARE(boxes.boxes.size(), 1);
        QVERIFY2(boxes.boxes.first().startsWith(QStringLiteral("Orvelo Itemvault - Error|\"") + keys + u'"'),
                 qPrintable(boxes.boxes.first()));
        QCOMPARE(editorDbText(m_db.column(id, field)), QStringLiteral("<null>"));
        QCOMPARE(edit->text(), shown); // the control keeps the typed text
        return;
    }
    QCOMPARE(boxes.boxes, QStringList());
    // What the control lets through is what gets stored, a number as its
    // number.
    QCOMPARE(editorDbText(m_db.column(id, field)), stored);
}

void EditorBindingTest::codeListCompletion_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("hasCodeList");
    QTest::addColumn<QString>("prefix");
    QTest::addColumn<QStringList>("completions");

    // Both entries contain "stahl" when case is ignored, one at the end and one at the start. They
    // are listed in the order of the model, which the comparison relies on.
    const QStringList steel{QStringLiteral("Edelstahl"), QStringLiteral("Stahl verzinkt")};
    QTest::newRow("line edit, contained, any case") << "line" << true << "STAHL" << steel;
    QTest::newRow("line edit, emoji entry") << "line" << true << "🔩" << QStringList{QStringLiteral("Messing 🔩")};
    QTest::newRow("line edit, no match") << "line" << true << "Holz" << QStringList();
    QTest::newRow("line edit without code list") << "line" << false << "stahl" << QStringList();
    QTest::newRow("combo box, contained, any case") << "combo" << true << "stahl" << steel;
    QTest::newRow("combo box without code list") << "combo" << false << "stahl" << QStringList();
}

void EditorBindingTest::codeListCompletion()
{
    QFETCH(QString, kind);
    QFETCH(bool, hasCodeList);
    QFETCH(QString, prefix);
    QFETCH(QStringList, completions);

    // Code lists show their text in column 4 under role 360.
    QStandardItemModel codes(0, 5);
    for (const QString &text : {QStringLiteral("Edelstahl"), QStringLiteral("Aluminium"),
                                QStringLiteral("Stahl verzinkt"), QStringLiteral("Messing 🔩")}) {
        QList<QStandardItem *> row;
        for (int column = 0; column < 5; ++column)
            row.append(new QStandardItem(QStringLiteral("c%1").arg(column)));
        // The cell's display text stays "c4"; the searched text is found under role 360 alone.
        row.at(4)->setData(text, 360);
        codes.appendRow(row);
    }
    // The controls go before the model they show.
    const auto release = qScopeGuard([this] {
        m_binding.reset();
        m_form.reset();
    });
    const QString field = QStringLiteral("articleMARKENNAME");
    // The lookup answers for this one field and gives null for any other id. It holds a pointer to
    // the local model, so it must not be used after the test; cleanup() empties it.
    if (hasCodeList)
        OV_ItemObject::setCodeListLookup(
            [&codes, field](const QString &id) { return id == field ? &codes : nullptr; });

    QWidget *control = nullptr;
    if (kind == QLatin1String("line")) {
        control = lineEdit(entry(field));
    } else {
        auto *combo = new OV_UiComboBox(m_form.get());
        m_binding->connectComboBox(entry(field), combo);
        control = combo;
    }
    // Called once the control is connected, so that there is a control to give the completer to.
    m_binding->installCompleters();
    // QLineEdit and QComboBox each have their own completer() with no common base, so the cast has
    // to follow the kind.
    QCompleter *completer = kind == QLatin1String("line") ? static_cast<QLineEdit *>(control)->completer()
                                                          : static_cast<QComboBox *>(control)->completer();
    if (!hasCodeList) {
        // No code list: no completion from one.
        QVERIFY(!completer || completer->model() != &codes);
        return;
    }
    // A completer of its own is not enough: it has to work directly on the model the lookup
    // returned.
    QVERIFY(completer);
    QCOMPARE(completer->model(), &codes);
    // Giving a combo box a model normally selects its first row. That would show a value the
    // article does not have, so no row may be current.
    if (kind == QLatin1String("combo"))
        QCOMPARE(static_cast<QComboBox *>(control)->currentIndex(), -1);
    completer->setCompletionPrefix(prefix);
    QStringList found;
    // setCurrentRow() returns false past the last match, which ends the loop. Without any match it
    // is already false for row 0 and the list stays empty.
    for (bool more = completer->setCurrentRow(0); more; more = completer->setCurrentRow(completer->currentRow() + 1))
        found << completer->currentCompletion();
    QCOMPARE(found, completions);

    // After the code lists changed: the combo boxes take the list again,
    // without one they lose their completion.
    if (kind == QLatin1String("combo")) {
        auto *combo = static_cast<QComboBox *>(control);
        m_binding->refreshValueLists();
        QCOMPARE(combo->model(), &codes);
        // The box lists column 2 of the code list, although completion works on the text in column
        // 4.
        QCOMPARE(combo->modelColumn(), 2);
        QVERIFY(combo->completer());
        // With the lookup empty the second refresh finds no code list, and the completer of the
        // first must not be left behind.
        OV_ItemObject::setCodeListLookup({});
        m_binding->refreshValueLists();
        QVERIFY(!combo->completer());
    }
}

void EditorBindingTest::retranslateKeepsCounters()
{
    const QUuid id = m_db.plainId();
    QVERIFY(m_db.setColumn(id, QStringLiteral("TEXT1"), QStringLiteral("Größe 🙂")).isEmpty());
    OV_LineEdit *edit = lineEdit(entry(QStringLiteral("articleTEXT1")), 40);
    // Starts with a wrong text, so the counter seen after setArticle() must have been written by
    // the binding.
    auto *counter = new QLabel(QStringLiteral("stale"), m_form.get());
    m_binding->setLineEditCounters({{edit, counter}});
    m_binding->setArticle(loaded(id), Orvelo_Artikel::idFieldId());
    const QString shown = counter->text();
    // Seven characters (the emoji is two UTF-16 units).
    QCOMPARE(shown, QStringLiteral("7 of 40"));
    // Spoiled once more: without this the comparison would also pass if retranslateUi() left the
    // label alone.
    counter->setText(QStringLiteral("stale"));
    m_binding->retranslateUi();
    QCOMPARE(counter->text(), shown);
}

// A null column of a variant means "take it from the base". MARKENNAME is null here and shows the
// base's value, while TEXT1 has its own, so both cases stand side by side in one form.
void EditorBindingTest::variantShowsInheritedBlackOwnBlue()
{
    const QUuid variant = m_db.variantId();
    QVERIFY(m_db.setColumn(variant, QStringLiteral("MARKENNAME"), QVariant()).isEmpty());
    QVERIFY(m_db.setColumn(m_db.baseId(), QStringLiteral("MARKENNAME"), QStringLiteral("Basis-Marke")).isEmpty());
    QVERIFY(m_db.setColumn(variant, QStringLiteral("TEXT1"), QStringLiteral("eigener Text")).isEmpty());

    OV_LineEdit *inherited = lineEdit(entry(QStringLiteral("articleMARKENNAME")));
    OV_LineEdit *own = lineEdit(entry(QStringLiteral("articleTEXT1")));
    m_binding->setArticle(loaded(variant), Orvelo_Artikel::idFieldId());
    QVERIFY(m_binding->isAlternativeMode());

    QCOMPARE(inherited->text(), QStringLiteral("Basis-Marke"));
    QCOMPARE(editorTextColour(inherited), QColor(Qt::black));
    // There is nothing of the variant's own to remove, so the clear action must not be offered.
    QVERIFY(!editorHasClearAction(inherited));
    QCOMPARE(own->text(), QStringLiteral("eigener Text"));
    QCOMPARE(editorTextColour(own), QColor(Qt::blue));
    QVERIFY(editorHasClearAction(own));

    // An entry over an inherited value becomes the variant's own.
    EditorBoxCloser boxes;
    editorType(inherited, QStringLiteral("Eigene Marke"));
    // The entry goes to the variant's row. The next check makes sure that the base, where the
    // shown value came from, was not written.
    QCOMPARE(editorDbText(m_db.column(variant, QStringLiteral("MARKENNAME"))), QStringLiteral("Eigene Marke"));
    QCOMPARE(editorDbText(m_db.column(m_db.baseId(), QStringLiteral("MARKENNAME"))), QStringLiteral("Basis-Marke"));
    QCOMPARE(editorTextColour(inherited), QColor(Qt::blue));

    // A plain article shows its values black.
    m_binding->setArticle(loaded(m_db.plainId()), Orvelo_Artikel::idFieldId());
    QVERIFY(!m_binding->isAlternativeMode());
    // The control just showed an own value in blue with a clear action; changing to an article
    // without a base has to take both back.
    QCOMPARE(editorTextColour(own), QColor(Qt::black));
    QVERIFY(!editorHasClearAction(own));
    QCOMPARE(boxes.boxes, QStringList());
}

void EditorBindingTest::clearActionLeavesNoOwnValue()
{
    const QUuid variant = m_db.variantId();
    QVERIFY(m_db.setColumn(m_db.baseId(), QStringLiteral("TEXT1"), QStringLiteral("Text der Basis")).isEmpty());
    QVERIFY(m_db.setColumn(variant, QStringLiteral("TEXT1"), QStringLiteral("Text der Variante")).isEmpty());
    OV_LineEdit *edit = lineEdit(entry(QStringLiteral("articleTEXT1")));
    m_binding->setArticle(loaded(variant), Orvelo_Artikel::idFieldId());
    // Looked up after the article is shown, since the action is there only while the variant has
    // its own value. Once triggered, the pointer is not used again; the later check searches anew.
    QAction *clear = editorClearAction(edit);
    QVERIFY(clear);

    EditorBoxCloser boxes;
    clear->trigger();
    QCOMPARE(boxes.boxes, QStringList());
    // Clearing means null in the column. An empty string would count as an own value and hide the
    // base's text.
    QVERIFY(m_db.column(variant, QStringLiteral("TEXT1")).isNull());
    // The base's text appears at once, without reading the article again.
    QCOMPARE(edit->text(), QStringLiteral("Text der Basis"));
    QCOMPARE(editorTextColour(edit), QColor(Qt::black));
    QVERIFY(!editorHasClearAction(edit));
    bool own = true;
    QVERIFY(m_binding->article()->value(QStringLiteral("TEXT1")).isNull());
    Q_UNUSED(own)
}

void EditorBindingTest::checkBoxCycle_data()
{
    QTest::addColumn<bool>("variant");
    // Stored values: "null", "0" or "1".
    QTest::addColumn<QString>("baseValue");
    QTest::addColumn<QString>("ownValue");
    QTest::addColumn<int>("stateAfterClick");
    QTest::addColumn<QString>("storedAfter");

    // Clicking cycles unchecked -> partially checked -> checked -> unchecked.
    QTest::newRow("plain null to checked") << false << "null" << "null" << int(Qt::Checked) << "1";
    QTest::newRow("plain true to unchecked") << false << "null" << "1" << int(Qt::Unchecked) << "0";
    QTest::newRow("plain false to partial clears") << false << "null" << "0" << int(Qt::PartiallyChecked) << "null";
    QTest::newRow("variant inherited true becomes own true")
        << true << "1" << "null" << int(Qt::Unchecked) << "1";
    // The own 0 gives way to null, so the base's 1 applies again.
    QTest::newRow("variant own false to partial removes own") << true << "1" << "0" << int(Qt::PartiallyChecked)
                                                              << "null";
    // The inherited 0 plays no part in the step: there is no own value, so the click stores 1 for
    // the variant.
    QTest::newRow("variant inherited false negated") << true << "0" << "null" << int(Qt::PartiallyChecked) << "1";
    QTest::newRow("variant own true to unchecked") << true << "0" << "1" << int(Qt::Unchecked) << "0";
    QTest::newRow("variant nothing to checked") << true << "null" << "null" << int(Qt::Checked) << "1";
}

// Clicks a tristate box once and compares the article's own column, the base's column and the
// picture on the screen. The three differ for variants, where the box may show a value that its
// own column does not hold.
void EditorBindingTest::checkBoxCycle()
{
    QFETCH(bool, variant);
    QFETCH(QString, baseValue);
    QFETCH(QString, ownValue);
    QFETCH(int, stateAfterClick);
    QFETCH(QString, storedAfter);

    // "null" becomes an invalid QVariant, which is stored as null; "1" becomes true and "0" false.
    auto dbValue = [](const QString &v) { return v == QLatin1String("null") ? QVariant() : QVariant(v == "1"); };
    const QString field = QStringLiteral("KORREKTUR");
    const QUuid id = variant ? m_db.variantId() : m_db.plainId();
    // The base is written for plain rows as well, so the check after the click that it kept its
    // value always has a known start.
    QVERIFY(m_db.setColumn(m_db.baseId(), field, dbValue(baseValue)).isEmpty());
    QVERIFY(m_db.setColumn(id, field, dbValue(ownValue)).isEmpty());

    auto *box = new OV_CheckBox(m_form.get());
    box->setTristate(true);
    m_binding->connectCheckBox(entry(QStringLiteral("article") + field), box);
    m_binding->setArticle(loaded(id), Orvelo_Artikel::idFieldId());
    // The frame marks an own value of a variant. A plain article's box is never framed, even when
    // its column is set.
    QCOMPARE(box->isMarked(), variant && ownValue != QLatin1String("null"));

    EditorBoxCloser boxes;
    // Shown so that the box has its real geometry, as the click goes to the centre of its
    // rectangle.
    m_form->show();
    QTest::mouseClick(box, Qt::LeftButton, {}, box->rect().center());
    QCOMPARE(boxes.boxes, QStringList());
    QCOMPARE(editorDbFlag(m_db.column(id, field)), storedAfter);
    QCOMPARE(editorDbFlag(m_db.column(m_db.baseId(), field)), baseValue);
    Q_UNUSED(stateAfterClick)
    // The box shows what the article now holds, framed when it is the own value.
    const QVariant effective = storedAfter == QLatin1String("null") && variant ? dbValue(baseValue) : dbValue(storedAfter);
    // Take the variant with base 1 and own 0: the click stores null, so the base's 1 is in force
    // and the box is checked but no longer framed. If null is left with no base value either, the
    // box is partially checked.
    const Qt::CheckState shown = effective.isNull() ? Qt::PartiallyChecked
                                                    : (effective.toBool() ? Qt::Checked : Qt::Unchecked);
    QCOMPARE(box->checkState(), shown);
    QCOMPARE(box->isMarked(), variant && storedAfter != QLatin1String("null"));
}

void EditorBindingTest::textOverMaximumRefused_data()
{
    QTest::addColumn<int>("maxLength");
    QTest::addColumn<int>("length");
    QTest::addColumn<bool>("saved");

    // Nine letters and an emoji are ten characters but eleven UTF-16 units, so a count by units
    // would wrongly refuse this row.
    QTest::newRow("at the maximum") << 10 << 10 << true;
    QTest::newRow("one over") << 10 << 11 << false;
    // 0 stands for no maximum here: neither a length nor a counter is registered for the control.
    QTest::newRow("no maximum, long text") << 0 << 200 << true;
}

void EditorBindingTest::textOverMaximumRefused()
{
    QFETCH(int, maxLength);
    QFETCH(int, length);
    QFETCH(bool, saved);

    const QUuid id = m_db.plainId();
    const QString field = QStringLiteral("PRODUCTOWNERNAME");
    QVERIFY(m_db.setColumn(id, field, QStringLiteral("vorher")).isEmpty());
    auto *edit = new OV_TextEdit(m_form.get());
    auto *counter = new QLabel(m_form.get());
    // Lengths and counters are handed over before the edit is connected, so they already apply
    // when the article's text is shown.
    if (maxLength > 0) {
        m_binding->setTextEditMaxLengths({{edit, maxLength}});
        m_binding->setTextEditCounters({{edit, counter}});
    }
    m_binding->connectTextEdit(entry(QStringLiteral("article") + field), edit);
    m_binding->setArticle(loaded(id), Orvelo_Artikel::idFieldId());
    QCOMPARE(edit->toPlainText(), QStringLiteral("vorher"));

    // Text of the given length in characters, an emoji (two UTF-16 units)
    // at the end.
    QString text = QString(length - 1, QLatin1Char('x')) + QStringLiteral("😀");
    EditorBoxCloser boxes;
    edit->setPlainText(text);
    // A text set by code counts as a change here, so the test needs no keyboard to get an edit
    // that is waiting to be saved.
    QVERIFY(edit->isTextChanged());
    if (maxLength > 0) {
        QCOMPARE(counter->text(), QStringLiteral("%1 of %2").arg(length).arg(maxLength));
        // Colour follows the length while typing, before any save: at 11 of 10 the text is red, at
        // 10 of 10 it is still black.
        QCOMPARE(editorTextColour(edit), QColor(length > maxLength ? Qt::red : Qt::black));
    }
    // A text edit saves when it loses the focus, as Return only starts a new line in it.
    editorLeave(edit);
    QCOMPARE(editorDbText(m_db.column(id, field)), saved ? text : QStringLiteral("vorher"));
    QCOMPARE(boxes.boxes.size(), saved ? 0 : 1);
    if (!saved)
        QVERIFY2(boxes.boxes.first().contains(QString::number(maxLength)), qPrintable(boxes.boxes.first()));

    // Leaving again without a change saves nothing more.
    QVERIFY(m_db.setColumn(id, field, QStringLiteral("danach")).isEmpty());
    // The column was just changed behind the editor, so a second save would overwrite "danach" and
    // be noticed.
    editorLeave(edit);
    QCOMPARE(editorDbText(m_db.column(id, field)), QStringLiteral("danach"));
}

void EditorBindingTest::onlyLastChangedTextEditSaves()
{
    const QUuid id = m_db.plainId();
    QVERIFY(m_db.setColumn(id, QStringLiteral("PRODUCTOWNERNAME"), QStringLiteral("A")).isEmpty());
    QVERIFY(m_db.setColumn(id, QStringLiteral("PRODUCTOWNEREMAIL"), QStringLiteral("B")).isEmpty());
    auto *name = new OV_TextEdit(m_form.get());
    auto *mail = new OV_TextEdit(m_form.get());
    m_binding->connectTextEdit(entry(QStringLiteral("articlePRODUCTOWNERNAME")), name);
    m_binding->connectTextEdit(entry(QStringLiteral("articlePRODUCTOWNEREMAIL")), mail);
    m_binding->setArticle(loaded(id), Orvelo_Artikel::idFieldId());

    EditorBoxCloser boxes;
    // Both texts are changed before either control is left, which makes the mail edit the last one
    // changed.
    name->setPlainText(QStringLiteral("Zoë Müller"));
    mail->setPlainText(QStringLiteral("zoe@example.org"));
    editorLeave(name);
    // Leaving the name edit writes nothing, as it is not the last one changed. Its text stays in
    // the control and is still flagged as changed at the end.
    QCOMPARE(editorDbText(m_db.column(id, QStringLiteral("PRODUCTOWNERNAME"))), QStringLiteral("A"));
    editorLeave(mail);
    QCOMPARE(editorDbText(m_db.column(id, QStringLiteral("PRODUCTOWNEREMAIL"))), QStringLiteral("zoe@example.org"));
    QVERIFY(!mail->isTextChanged());
    QVERIFY(name->isTextChanged());
    QCOMPARE(boxes.boxes, QStringList());
}

void EditorBindingTest::outerPackagingEanIsAnnounced()
{
    const QUuid id = m_db.plainId();
    OV_LineEdit *outer = lineEdit(entry(QStringLiteral("articleUMVERPACKUNGEAN")));
    OV_LineEdit *brand = lineEdit(entry(QStringLiteral("articleMARKENNAME")));
    m_binding->setArticle(loaded(id), Orvelo_Artikel::idFieldId());
    // Created after the article is shown, so the count covers the edits alone.
    QSignalSpy announced(m_binding.get(), &OV_ItemObject::articleBAandVPEChanged);
    EditorBoxCloser boxes;
    editorType(brand, QStringLiteral("Andere Marke"));
    // An edit of another field must not send the signal; the outer packaging number then sends it
    // once, with the new text as its first argument.
    QCOMPARE(announced.count(), 0);
    editorType(outer, QStringLiteral("4006381333931"));
    QCOMPARE(announced.count(), 1);
    QCOMPARE(announced.at(0).at(0).toString(), QStringLiteral("4006381333931"));
    QCOMPARE(editorDbText(m_db.column(id, QStringLiteral("UMVERPACKUNGEAN"))), QStringLiteral("4006381333931"));
    QCOMPARE(boxes.boxes, QStringList());
}

void EditorBindingTest::failedSaveRestoresStoredValue()
{
    const QUuid id = m_db.plainId();
    QVERIFY(m_db.setColumn(id, QStringLiteral("TEXT1"), QStringLiteral("gespeichert")).isEmpty());
    OV_LineEdit *text1 = lineEdit(entry(QStringLiteral("articleTEXT1")));
    // A second control on the same column, to see that the stored value comes back in both and not
    // just in the one edited.
    OV_LineEdit *twin = lineEdit(entry(QStringLiteral("articleTEXT1")));
    OV_LineEdit *brand = lineEdit(entry(QStringLiteral("articleMARKENNAME")));
    Orvelo_Artikel *article = loaded(id);
    QVERIFY(article);
    m_binding->setArticle(article, Orvelo_Artikel::idFieldId());
    // Taken from the article in memory: a refused save must not leave a newer stamp there,
    // although the database never got one.
    const QVariant lastChanged = article->value(QStringLiteral("LastChanged"));

    QVERIFY(m_db.refuseUpdates(true).isEmpty());
    EditorBoxCloser boxes;
    editorType(text1, QStringLiteral("abgelehnt"));
    // Lifted before the first check, since a failing check leaves the function and the table would
    // go on refusing updates in later tests.
    QVERIFY(m_db.refuseUpdates(false).isEmpty());

    QCOMPARE(boxes.boxes.size(), 1);
    QVERIFY2(boxes.boxes.first().startsWith(QStringLiteral("Save data error|")), qPrintable(boxes.boxes.first()));
    // Longer than the title and the separator, so the message text is not empty.
    QVERIFY2(boxes.boxes.first().size() > QStringLiteral("Save data error|").size(), "the box names the error");
    QCOMPARE(editorDbText(m_db.column(id, QStringLiteral("TEXT1"))), QStringLiteral("gespeichert"));
    // The article in memory is put back as well. If it kept the refused text or stayed modified,
    // the next save could write that text along with another field.
    QCOMPARE(article->value(QStringLiteral("TEXT1")).toString(), QStringLiteral("gespeichert"));
    QCOMPARE(article->value(QStringLiteral("LastChanged")), lastChanged);
    QVERIFY(!article->isModified());
    QCOMPARE(text1->text(), QStringLiteral("gespeichert"));
    QCOMPARE(twin->text(), QStringLiteral("gespeichert"));

    // The next save does not carry the refused value along.
    editorType(brand, QStringLiteral("Neue Marke"));
    // Still one box: the second save raised no message of its own.
    QCOMPARE(boxes.boxes.size(), 1);
    QCOMPARE(editorDbText(m_db.column(id, QStringLiteral("MARKENNAME"))), QStringLiteral("Neue Marke"));
    QCOMPARE(editorDbText(m_db.column(id, QStringLiteral("TEXT1"))), QStringLiteral("gespeichert"));
}

void EditorBindingTest::sameKeyControlsShowEditAtOnce()
{
    OV_LineEdit *first = lineEdit(entry(QStringLiteral("articleTEXT1")));
    OV_LineEdit *second = lineEdit(entry(QStringLiteral("articleTEXT1")));
    OV_LineEdit *other = lineEdit(entry(QStringLiteral("articleMARKENNAME")));
    // Controls with the same id share one binding object, and through it the second one learns of
    // an edit in the first.
    QCOMPARE(m_binding->bindingForWidget(first), m_binding->bindingForWidget(second));
    QVERIFY(m_binding->bindingForWidget(first) != m_binding->bindingForWidget(other));
    m_binding->setArticle(loaded(m_db.plainId()), Orvelo_Artikel::idFieldId());
    // Read from the control instead of seeded, as the column holds whatever earlier tests left
    // there.
    const QString otherBefore = other->text();

    EditorBoxCloser boxes;
    editorType(first, QStringLiteral("beide 🙂"));
    // Seen without reading the article again or leaving the control.
    QCOMPARE(second->text(), QStringLiteral("beide 🙂"));
    QCOMPARE(other->text(), otherBefore);
    QCOMPARE(first->dataDefId(), QStringLiteral("articleTEXT1"));
    // The id is taken apart into the table part "article" and the field; the parent id is the
    // first part.
    QCOMPARE(first->parentDataDefId(), QStringLiteral("article"));
}

void EditorBindingTest::lineEditCounterAndColour_data()
{
    QTest::addColumn<bool>("variant");
    QTest::addColumn<int>("length");
    QTest::addColumn<QString>("counterText");
    QTest::addColumn<QColor>("colour");

    QTest::newRow("at the maximum") << false << 10 << "10 of 10" << QColor(Qt::black);
    QTest::newRow("over the maximum") << false << 11 << "11 of 10" << QColor(Qt::red);
    // An own value within the maximum keeps the blue of a variant's own text.
    QTest::newRow("own value under the maximum") << true << 4 << "4 of 10" << QColor(Qt::blue);
    // Too long and the variant's own at once: red wins over blue, since the length is what the
    // user has to act on.
    QTest::newRow("own value over the maximum") << true << 12 << "12 of 10" << QColor(Qt::red);
}

void EditorBindingTest::lineEditCounterAndColour()
{
    QFETCH(bool, variant);
    QFETCH(int, length);
    QFETCH(QString, counterText);
    QFETCH(QColor, colour);

    const QUuid id = variant ? m_db.variantId() : m_db.plainId();
    QVERIFY(m_db.setColumn(id, QStringLiteral("TEXT2"), QStringLiteral("kurz")).isEmpty());
    auto *counter = new QLabel(m_form.get());
    auto *edit = new OV_LineEdit(m_form.get());
    m_binding->setLineEditMaxLengths({{edit, 10}});
    m_binding->setLineEditCounters({{edit, counter}});
    m_binding->connectLineEdit(entry(QStringLiteral("articleTEXT2")), edit);
    m_binding->setArticle(loaded(id), Orvelo_Artikel::idFieldId());
    // The four characters of "kurz", so the counter is filled when the article is shown, before
    // any edit.
    QCOMPARE(counter->text(), QStringLiteral("4 of 10"));

    // Counted in characters: the emoji at the end is one.
    edit->setText(QString(length - 1, QChar(0x00E4)) + QStringLiteral("😀"));
    // No Return was sent: counter and colour follow the text itself. In the row with length 4,
    // three letters and an emoji are five UTF-16 units but count as "4 of 10".
    QCOMPARE(counter->text(), counterText);
    QCOMPARE(editorTextColour(edit), colour);
}

void EditorBindingTest::dateEditWritesAndEmpties()
{
    const QUuid id = m_db.plainId();
    const QString field = QStringLiteral("AUSLAUFDATUM");
    QVERIFY(m_db.setColumn(id, field, QVariant()).isEmpty());
    auto *edit = new OV_DateEdit(m_form.get());
    edit->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    m_binding->connectDateEdit(entry(QStringLiteral("article") + field), edit);
    m_binding->setArticle(loaded(id), Orvelo_Artikel::idFieldId());
    // A QDateEdit always holds some date, so "no date" needs a state of its own and a blank text;
    // otherwise a null column would look like a real day.
    QVERIFY(edit->isEmptyDate());
    QCOMPARE(edit->innerLineEdit()->text(), QString());

    EditorBoxCloser boxes;
    m_form->show();
    edit->setFocus();
    edit->setDate(QDate(2024, 2, 29));
    // Setting the date by code leaves the inner line edit unmodified. The flag and the signal sent
    // by hand stand in for a user who typed the date and finished.
    edit->innerLineEdit()->setModified(true);
    emit edit->editingFinished();
    QCOMPARE(m_db.column(id, field).toDate(), QDate(2024, 2, 29));

    edit->innerLineEdit()->selectAll();
    // Delete with the whole text selected empties the field and writes null straight away; neither
    // Return nor leaving the control is needed.
    QTest::keyClick(edit, Qt::Key_Delete);
    QVERIFY(edit->isEmptyDate());
    QVERIFY(m_db.column(id, field).isNull());
    QCOMPARE(boxes.boxes, QStringList());
}

void EditorBindingTest::freeTextComboSaves()
{
    const QUuid id = m_db.plainId();
    const QString field = QStringLiteral("URSPRUNGSLAND");
    QVERIFY(m_db.setColumn(id, field, QStringLiteral("DE")).isEmpty());
    auto *combo = new OV_UiComboBox(m_form.get());
    m_binding->connectComboBox(entry(QStringLiteral("article") + field), combo);
    // Values outside a list have to be possible, so the connected box must accept typed text.
    QVERIFY(combo->isEditable());
    m_binding->setArticle(loaded(id), Orvelo_Artikel::idFieldId());
    QCOMPARE(combo->currentText(), QStringLiteral("DE"));

    EditorBoxCloser boxes;
    // Goes through the inner line edit, not the list: with no code list there is no row to select,
    // and the typed text itself is what gets stored.
    combo->lineEdit()->setText(QStringLiteral("AT"));
    combo->lineEdit()->setModified(true);
    emit combo->lineEdit()->editingFinished();
    QCOMPARE(editorDbText(m_db.column(id, field)), QStringLiteral("AT"));
    QCOMPARE(boxes.boxes, QStringList());
}

void EditorBindingTest::relaysAndButtons()
{
    OV_LineEdit *edit = lineEdit(entry(QStringLiteral("articleTEXT1")));
    auto *box = new OV_CheckBox(m_form.get());
    m_binding->connectCheckBox(entry(QStringLiteral("articleKORREKTUR")), box);
    m_binding->setArticle(loaded(m_db.plainId()), Orvelo_Artikel::idFieldId());

    // Two spies, because text controls and check boxes report a mass change through different
    // signals; each must leave the other's count alone.
    QSignalSpy mass(m_binding.get(), &OV_ItemObject::massDataChange);
    QSignalSpy massBox(m_binding.get(), &OV_ItemObject::massDataChangeCheckBox);
    editorChooseFromContextMenu(edit, QStringLiteral("Mass data change"));
    QCOMPARE(mass.count(), 1);
    QCOMPARE(mass.at(0).at(0).toString(), QStringLiteral("articleTEXT1"));
    QCOMPARE(mass.at(0).at(1).toString(), QStringLiteral("article"));
    // The text as shown in the control is passed along as the fourth argument.
    QCOMPARE(mass.at(0).at(3).toString(), edit->text());
    editorChooseFromContextMenu(box, QStringLiteral("Mass data change"));
    QCOMPARE(massBox.count(), 1);
    QCOMPARE(mass.count(), 1);
    // Neither control belongs to a row item, so none is reported.
    QCOMPARE(m_binding->massChangeRowItem(), nullptr);

    QSignalSpy actions(m_binding.get(), &OV_ItemObject::customAction);
    auto *withId = new QPushButton(m_form.get());
    auto *withoutId = new QPushButton(m_form.get());
    OV_UiEntry e = entry(QString());
    // The number is free to choose; it has to come back unchanged in customAction.
    e.setValue(OV_UiEntry::UiButtonActionIdRole, 24);
    m_binding->connectButton(e, withId);
    m_binding->connectButton(entry(QString()), withoutId);
    withId->click();
    withoutId->click();
    QCOMPARE(actions.count(), 2);
    QCOMPARE(actions.at(0).at(0).toInt(), 24);
    // A button without an action id still reports its click, with -1 in place of the id.
    QCOMPARE(actions.at(1).at(0).toInt(), -1);
}

void EditorBindingTest::nullArticleEmptiesControls()
{
    OV_LineEdit *edit = lineEdit(entry(QStringLiteral("articleTEXT1")));
    auto *box = new OV_CheckBox(m_form.get());
    m_binding->connectCheckBox(entry(QStringLiteral("articleKORREKTUR")), box);
    // In place before the first article, so it counts both changes: to the variant and to no
    // article.
    QSignalSpy changed(m_binding.get(), &OV_ItemObject::dataChanged);
    m_binding->setArticle(loaded(m_db.variantId()), Orvelo_Artikel::idFieldId());
    QVERIFY(m_binding->isAlternativeMode());
    // The text has to be there first, or finding it empty afterwards would prove nothing.
    QVERIFY(!edit->text().isEmpty());
    m_binding->setArticle(nullptr, Orvelo_Artikel::idFieldId());
    QCOMPARE(edit->text(), QString());
    // Partially checked is how a tristate box shows that there is no value; unchecked would mean a
    // stored false.
    QCOMPARE(box->checkState(), Qt::PartiallyChecked);
    QCOMPARE(changed.count(), 2);

    // Without an article an edit writes nothing.
    EditorBoxCloser boxes;
    // Read before typing, so the comparison holds whatever earlier tests left in the column.
    const QString stored = editorDbText(m_db.column(m_db.variantId(), QStringLiteral("TEXT1")));
    editorType(edit, QStringLiteral("ins Leere"));
    QCOMPARE(editorDbText(m_db.column(m_db.variantId(), QStringLiteral("TEXT1"))), stored);
    QCOMPARE(boxes.boxes, QStringList());
}

// Tells two cases apart: an id that names no known field gets a binding with the number -1, while
// an empty id gets no binding at all. Either control stays usable, and typing in it raises no
// message.
void EditorBindingTest::unknownDataDefIdShowsNothing()
{
    OV_LineEdit *unknown = lineEdit(entry(QStringLiteral("articleNoSuchField")));
    OV_LineEdit *none = lineEdit(entry(QString()));
    QVERIFY(m_binding->bindingForWidget(unknown));
    QCOMPARE(m_binding->bindingForWidget(unknown)->dataDefNo(), -1);
    QCOMPARE(m_binding->bindingForWidget(none), nullptr);
    m_binding->setArticle(loaded(m_db.plainId()), Orvelo_Artikel::idFieldId());
    QCOMPARE(unknown->text(), QString());
    EditorBoxCloser boxes;
    editorType(unknown, QStringLiteral("x"));
    editorType(none, QStringLiteral("y"));
    QCOMPARE(boxes.boxes, QStringList());
}

void EditorBindingTest::parameterComboRefreshesItsControls()
{
    // A parameter combo box whose rows carry the parameter value in role 362.
    auto *values = new QStandardItemModel(m_form.get());
    for (const char *code : {"de", "en"}) {
        auto *item = new QStandardItem(QString::fromLatin1(code));
        item->setData(QString::fromLatin1(code), 362);
        values->appendRow(item);
    }
    auto *chooser = new QComboBox(m_form.get());
    chooser->setModel(values);
    OV_UiEntry chooserEntry = entry(QString());
    chooserEntry.setParameterTypeId(QStringLiteral("Lang_Test"));
    // Connecting the box registers the parameter under its type id. That has to come before the
    // line edit is connected, because an edit that asks for a parameter not yet known gets no
    // list.
    m_binding->connectParameterComboBox(chooserEntry, chooser);
    QVERIFY(m_binding->uiParameters().contains(QStringLiteral("Lang_Test")));

    OV_UiEntry bound = entry(QStringLiteral("articleTEXT1"));
    bound.setValue(OV_UiEntry::UiParameterRole, QStringLiteral("Lang_Test"));
    OV_LineEdit *edit = lineEdit(bound);
    QVERIFY(edit->paramList());
    QVERIFY(edit->paramList()->parameter(0));

    // A parameter nobody registered is left out: no list at all.
    OV_UiEntry unknown = entry(QStringLiteral("articleTEXT2"));
    unknown.setValue(OV_UiEntry::UiParameterRole, QStringLiteral("Lang_Nobody"));
    OV_LineEdit *unbound = lineEdit(unknown);
    QCOMPARE(unbound->paramList(), nullptr);
    // The edit itself is still bound to its column; it is just the parameter that is missing.
    QVERIFY(m_binding->bindingForWidget(unbound));

    QSignalSpy saved(m_binding.get(), &OV_ItemObject::saveUiState);
    // setModel() has already selected row 0, so row 1 is a real change and asks once for the state
    // to be saved.
    chooser->setCurrentIndex(1);
    QCOMPARE(saved.count(), 1);
    QCOMPARE(m_binding->uiParameters().value(QStringLiteral("Lang_Test")).value().toString(), QStringLiteral("en"));
    // The edit's own list gives the new value without the edit being connected again.
    QCOMPARE(edit->paramList()->parameter(0)->value().toString(), QStringLiteral("en"));

    // A rebuilt form keeps the chosen value and selects it again.
    m_binding->clearBindings();
    auto *again = new QComboBox(m_form.get());
    again->setModel(values);
    m_binding->connectParameterComboBox(chooserEntry, again);
    // The new model put the box on row 0; connecting it looked up the kept value "en" and moved it
    // to row 1.
    QCOMPARE(again->currentIndex(), 1);
    // The old form's combo box changes nothing any more.
    chooser->setCurrentIndex(0);
    // Still 1 after the rebuild and the old box's change: selecting the kept value again is no
    // user choice and must not ask for a save either.
    QCOMPARE(saved.count(), 1);
    QCOMPARE(m_binding->uiParameters().value(QStringLiteral("Lang_Test")).value().toString(), QStringLiteral("en"));
}

IV_TEST_CLASS(EditorBindingTest)

#include "tst_editor_binding.moc"
