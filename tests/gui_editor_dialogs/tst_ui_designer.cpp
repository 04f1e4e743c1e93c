// The designer of the UI description on a live element tree: editing a
// property writes the current element, elements are added, inserted and
// deleted, layouts are saved only where the user chose (with the question
// before a file is replaced) and loaded only when they read, and the two
// translation files keep what they hold.

#include "TestMain.h"
#include "TestTimeouts.h"

#include "core/datadef/OV_DataObjectManager.h"
#include "datadefadmin/OV_DataDefinitionItemModel.h"
#include "editor/OV_UiTreeModel.h"
#include "gui/editor/NewUiItemDialog.h"
#include "gui/editor/OV_TranslationCreator.h"
#include "gui/editor/UIWidgetsDialog.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QHeaderView>
#include <QLabel>
#include <QSet>
#include <QProcess>
#include <QLibraryInfo>
#include <QStandardPaths>
#include <QDir>
#include <QTest>
#include <QTimer>
#include <QTreeView>

namespace {

// Answers the modal windows the designer opens: a file dialog gets the
// file name (or is cancelled for an empty one), a message box the button,
// the new-element dialog the control type. Records "title|text" of boxes.
class DesignerAnswerer : public QObject
{
public:
    // Set before the click that opens the file dialog. Empty means the dialog is cancelled.
    QString fileName;
    // The button pressed in a message box. A box that lacks this button is rejected instead, so
    // the test does not hang on it.
    QMessageBox::StandardButton boxButton = QMessageBox::Ok;
    QString controlType;
    // Filled before the button is pressed, so a box is on record even when pressing it opens
    // another window. An empty list after an action shows that nothing was asked.
    QStringList boxes;

    DesignerAnswerer()
    {
        connect(&m_timer, &QTimer::timeout, this, &DesignerAnswerer::poll);
        // A modal window blocks the test in its own event loop, but timers still fire there. The
        // answerer therefore has to exist before the click that opens the window, and it answers
        // as long as it lives.
        m_timer.start(10);
    }

private:
    // Handles one window per tick, the active modal one. When a file dialog asks about replacing a
    // file, the question is the active window, so it is answered first and the file dialog is
    // looked at again on a later tick.
    void poll()
    {
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal || !modal->isVisible())
            return;
        if (auto *box = qobject_cast<QMessageBox *>(modal)) {
            boxes << box->windowTitle() + QLatin1Char('|') + box->text();
            // Noted before the click, because the click hands control back to the file dialog
            // below. A later tick then finds that dialog still open and knows to cancel it.
            m_refused = boxButton == QMessageBox::No;
            QAbstractButton *button = box->button(boxButton);
            if (button)
                button->click();
            else
                box->reject();
        } else if (auto *files = qobject_cast<QFileDialog *>(modal)) {
            // A file dialog still open after its question was answered "No"
            // is cancelled; one just answered waits for its queued accept.
            if (fileName.isEmpty() || (m_answered.contains(files) && m_refused)) {
                files->reject();
                return;
            }
            if (m_answered.contains(files))
                return;
            m_answered << files;
            // Typed as the user does: the file list may still be loading.
            files->selectFile(fileName);
            // The widget-based QFileDialog names its input "fileNameEdit". Putting the full path
            // there makes accept use it even if the selection has not taken effect.
            if (auto *typed = files->findChild<QLineEdit *>(QStringLiteral("fileNameEdit")))
                typed->setText(fileName);
            // Queued: a timer does not fire again inside its own slot, and
            // the question before replacing a file runs inside accept.
            QMetaObject::invokeMethod(files, "accept", Qt::QueuedConnection);
        } else if (auto *newItem = qobject_cast<NewUiItemDialog *>(modal)) {
            // Rejecting here stands for the user cancelling an insert.
            if (controlType.isEmpty()) {
                newItem->reject();
                return;
            }
            auto *types = newItem->findChild<QComboBox *>(QStringLiteral("cbUiTypes"));
            types->setCurrentIndex(types->findText(controlType));
            newItem->findChild<QPushButton *>(QStringLiteral("btCreate"))->click();
        }
    }
    QTimer m_timer;
    // File dialogs that already have their name. Without this list each tick before the dialog
    // closes would queue another accept. The pointers are only compared, never followed.
    QList<QObject *> m_answered;
    bool m_refused = false;
};

// Builds a detached element. The data definition id is left unset when empty, so a tab or a new
// row carries no id at all instead of an empty one.
OV_UiEntry element(int type, const QString &description, const QString &dataDefId = QString())
{
    OV_UiEntry entry = OV_UiEntry::create();
    entry.setValue(OV_UiEntry::UiControlTypeRole, type);
    entry.setValue(OV_UiEntry::UiDescriptionRole, description);
    if (!dataDefId.isEmpty())
        entry.setValue(OV_UiEntry::UiDataDefIdRole, dataDefId);
    return entry;
}

// One compact text for a whole tree, used to tell whether anything in it changed. Unlike an entry,
// the text does not follow later edits.
QByteArray json(const OV_UiEntry &root)
{
    return QJsonDocument(OV_UiEntry::toJson(root)).toJson(QJsonDocument::Compact);
}

// Drops the parameter map on every level, not only at the top. It works on a copy, and it writes
// "childs" back even where the key was absent, so an element without the key and one with an empty
// list compare equal.
QJsonObject withoutParameterMap(QJsonObject object)
{
    object.remove(QStringLiteral("paramterTypeMap"));
    QJsonArray children;
    for (const QJsonValue &child : object.value(QStringLiteral("childs")).toArray())
        children.append(withoutParameterMap(child.toObject()));
    object.insert(QStringLiteral("childs"), children);
    return object;
}

// Descriptions of the tree, depth first, indented by level.
void designerOutline(const OV_UiEntry &entry, int level, QStringList &out)
{
    for (int row = 0; row < entry.childCount(); ++row) {
        const OV_UiEntry child = entry.child(row);
        out << QString(level * 2, QLatin1Char(' ')) + child.value(OV_UiEntry::UiDescriptionRole).toString();
        designerOutline(child, level + 1, out);
    }
}

// Gives the structure as readable lines, without the root itself. A group inside a tab is on level
// 1 and starts with two spaces, its children with four.
QStringList outline(const OV_UiEntry &root)
{
    QStringList out;
    designerOutline(root, 0, out);
    return out;
}

} // namespace

// Each test works on the tree that init builds and addresses elements by paths of rows: {0, 0, 0}
// is the EAN line edit, {0, 0, 1} the new row, {0, 0, 2} the button and {1} the second tab. Tests
// select an element, operate the dialog's widgets and then read the model, so they check what was
// stored and not only what is displayed.
class TestUiDesigner : public QObject
{
    Q_OBJECT
    QTemporaryDir dir;
    // Declared before the dialog, which holds only a plain pointer to it, so that the model is
    // destroyed after the dialog.
    std::unique_ptr<OV_UiTreeModel> model;
    std::unique_ptr<UIWidgetsDialog> dialog;

    template <class W>
    W *widget(const char *name) const
    {
        // Looked up anew on each call, since every test has its own dialog. A missing name ends
        // the whole run through qFatal, so callers use the result without a null check.
        W *found = dialog->findChild<W *>(QString::fromLatin1(name));
        if (!found)
            qFatal("no widget %s", name);
        return found;
    }
    QTreeView *tree() const { return widget<QTreeView>("tvUiItems"); }
    // Element of a path of rows from the root.
    QModelIndex at(const QList<int> &rows) const
    {
        // Starts as the invalid index, which stands for the root; each row then goes one level
        // deeper. {0, 0, 2} is the first tab, its first child, and the third child of that. An
        // empty path gives the invalid index.
        QModelIndex index;
        for (int row : rows)
            index = model->index(row, 0, index);
        return index;
    }
    void select(const QList<int> &rows) { tree()->setCurrentIndex(at(rows)); }
    OV_UiEntry entryAt(const QList<int> &rows) const { return model->entry(at(rows)); }

private Q_SLOTS:
    void initTestCase()
    {
        // Runs once, ahead of every init, so the data definitions are loaded before the first
        // dialog is given their model.
        OV_DataObjectManager::instance()->load();
        QVERIFY(dir.isValid());
    }
    // Tab "Artikel" with group "Stammdaten" (EAN line edit, a new row, a
    // button), then tab "Medien 🖼".
    void init()
    {
        // init runs before every test function and every data row, so edits never carry over from
        // one row to the next. Only the temporary folder is shared.
        model = std::make_unique<OV_UiTreeModel>();
        OV_UiEntry root = OV_UiEntry::create();
        OV_UiEntry artikel = element(OV_UiEntry::Tab, QStringLiteral("Artikel"));
        OV_UiEntry group = element(OV_UiEntry::GroupBox, QStringLiteral("Stammdaten"));
        OV_UiEntry ean = element(OV_UiEntry::LineEdit, QStringLiteral("EAN / GTIN 🙂"), QStringLiteral("articleMEHRWEG"));
        ean.setValue(OV_UiEntry::UiToolTipRole, QStringLiteral("Globale Artikelnummer – 13 Ziffern"));
        OV_UiEntry newRow = element(OV_UiEntry::NewRow, QStringLiteral("Zeile"));
        // -1 is neither of the side values used in editProperty (1 and 64); showsElements relies
        // on it to find all five radio buttons unchecked.
        newRow.setValue(OV_UiEntry::UiLabelTextCountRole, -1);
        OV_UiEntry button = element(OV_UiEntry::Button, QStringLiteral("Bild"));
        // Only the id is stored, no title. showsElements expects the action box to arrive at "add
        // image" from the 10 alone.
        button.setValue(OV_UiEntry::UiButtonActionIdRole, 10);
        group.appendChild(ean);
        group.appendChild(newRow);
        group.appendChild(button);
        artikel.appendChild(group);
        root.appendChild(artikel);
        root.appendChild(element(OV_UiEntry::Tab, QStringLiteral("Medien 🖼")));
        // The tree is complete before the dialog sees the model, so no test starts with a
        // half-built view.
        model->setRootItem(root);
        dialog = std::make_unique<UIWidgetsDialog>();
        dialog->setUiModel(model.get());
        dialog->setDataTypeModel(OV_DataDefinitionItemSortFilterProxyModel::instance());
        dialog->show();
        QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));
    }
    void cleanup()
    {
        // The dialog goes first because it still points to the model. The other order would leave
        // it with a dangling pointer while it is being destroyed.
        dialog.reset();
        model.reset();
    }

    void form()
    {
        QCOMPARE(dialog->windowTitle(), QStringLiteral("Orvelo® Itemvault - GUI Editor"));
        // The bulk box depends on the auto text box: it starts disabled, and localMenu has to tick
        // the auto text before it can tick this one.
        QVERIFY(!widget<QCheckBox>("cbBulkAutoCreateText")->isEnabled());
        QVERIFY(!widget<QComboBox>("cbButtonActions")->isEnabled());
        // The three actions are the ones elements() looks up by their text.
        QCOMPARE(tree()->actions().size(), 3);
        QCOMPARE(widget<QComboBox>("cbButtonActions")->count(), 5);
        // As the default button it is pressed by Return in a line edit, which would announce a
        // layout nobody asked for. This is why the edits in these tests end with Tab.
        QVERIFY(widget<QPushButton>("btClearLayout")->isDefault());
    }

    // Every column and every size box is named: the tree's two columns, the
    // element's width pair and the label's width pair (each label names
    // the spin box it stands beside).
    void columnsAndSizesNamed_data()
    {
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("buddy");
        QTest::newRow("element max width") << QStringLiteral("label_8") << QStringLiteral("spMaxWidth");
        QTest::newRow("element min width") << QStringLiteral("label_9") << QStringLiteral("spMinWidth");
        QTest::newRow("label max width") << QStringLiteral("label_12") << QStringLiteral("spLabelMaxWidth");
        QTest::newRow("label min width") << QStringLiteral("label_13") << QStringLiteral("spLabelMinwidth");
    }
    void columnsAndSizesNamed()
    {
        QFETCH(QString, label);
        QFETCH(QString, buddy);
        QHeaderView *header = tree()->header();
        QVERIFY(!header->isHidden());
        // Ties the header to the model, so a column added to the model without a title here fails
        // the test.
        QCOMPARE(header->count(), tree()->model()->columnCount());
        QStringList titles;
        for (int section = 0; section < header->count(); ++section)
            titles << header->model()->headerData(section, Qt::Horizontal).toString();
        QCOMPARE(titles, (QStringList{QStringLiteral("Element"), QStringLiteral("Description")}));
        // The size labels differ from each other, and the label's pair says so.
        const QStringList sizeLabels{QStringLiteral("label_8"), QStringLiteral("label_9"), QStringLiteral("label_12"),
                                     QStringLiteral("label_13")};
        // A set drops equal texts. If two of the four labels read the same, it ends with three
        // entries and the size comparison fails.
        QSet<QString> texts;
        for (const QString &name : sizeLabels)
            texts.insert(dialog->findChild<QLabel *>(name)->text());
        QCOMPARE(texts.size(), sizeLabels.size());
        auto *text = dialog->findChild<QLabel *>(label);
        QVERIFY(text && !text->text().isEmpty());
        QVERIFY(dialog->findChild<QSpinBox *>(buddy));
        // Only the label's own pair has boxes starting with "spLabel". Their texts must start with
        // "Label" so that they cannot be taken for the element's width.
        if (buddy.startsWith(QLatin1String("spLabel")))
            QVERIFY2(text->text().startsWith(QLatin1String("Label")), qPrintable(text->text()));
    }

    // Editing a control writes its field into the current element; column
    // and span announce a new layout.
    void editProperty_data()
    {
        // One row per control. input is what is typed, or an invalid value for check boxes and
        // radio buttons, which are clicked. stored is what the element must hold under role
        // afterwards, and layout tells whether updateLayout must be emitted.
        QTest::addColumn<QString>("control");
        QTest::addColumn<QVariant>("input");
        QTest::addColumn<int>("role");
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<bool>("layout");
        QTest::newRow("description") << "edDescription" << QVariant("Größe ✓") << 356 << QVariant("Größe ✓") << false;
        QTest::newRow("tool tip") << "edToolTip" << QVariant("多语言") << 366 << QVariant("多语言") << false;
        QTest::newRow("column") << "sbCol" << QVariant(3) << 357 << QVariant(3) << true;
        QTest::newRow("column span") << "sbColSpan" << QVariant(2) << 358 << QVariant(2) << true;
        QTest::newRow("max length") << "spMaxLength" << QVariant(35) << 377 << QVariant(35) << false;
        QTest::newRow("max width") << "spMaxWidth" << QVariant(640) << 360 << QVariant(640) << false;
        QTest::newRow("label min width") << "spLabelMinwidth" << QVariant(120) << 364 << QVariant(120) << false;
        QTest::newRow("read only") << "cbReadOnly" << QVariant() << 363 << QVariant(true) << false;
        // The two counter rows write different values, 1 and 64, under the same role 376: the
        // radio buttons together stand for one stored number.
        QTest::newRow("counter left") << "TextCountLabelLeftRb" << QVariant() << 376 << QVariant(1) << false;
        QTest::newRow("counter bottom") << "TextCountLabelOnButtomRb" << QVariant() << 376 << QVariant(64) << false;
        QTest::newRow("style sheet") << "teStyleSheet" << QVariant("color: blue;") << 385 << QVariant("color: blue;")
                                     << false;
    }
    void editProperty()
    {
        QFETCH(QString, control);
        QFETCH(QVariant, input);
        QFETCH(int, role);
        QFETCH(QVariant, stored);
        QFETCH(bool, layout);
        // Selected before the spy exists, so signals caused by showing the element are not counted
        // as caused by the edit.
        select({0, 0, 0});
        QSignalSpy layouts(dialog.get(), &UIWidgetsDialog::updateLayout);
        QWidget *target = dialog->findChild<QWidget *>(control);
        QVERIFY(target);
        if (auto *edit = qobject_cast<QLineEdit *>(target)) {
            // Typed text beyond Latin-1 cannot go through key clicks.
            edit->setFocus();
            edit->setText(input.toString());
            // Leaving the field ends the edit (Return would also press the
            // dialog's default button).
            QTest::keyClick(edit, Qt::Key_Tab);
        } else if (auto *spin = qobject_cast<QSpinBox *>(target)) {
            spin->setFocus();
            // With the old value selected the typed digits replace it. Without this, typing 35
            // would add to the digits already in the box.
            spin->selectAll();
            QTest::keyClicks(spin, input.toString());
            QTest::keyClick(spin, Qt::Key_Tab);
        } else if (auto *text = qobject_cast<QPlainTextEdit *>(target)) {
            text->setFocus();
            // Inserted at the cursor, so the stored text equals the input only because the element
            // has no style sheet yet. The focus is not moved afterwards: the value has to be
            // stored while typing.
            text->insertPlainText(input.toString());
        } else {
            // One click sets a box or radio button that was off. The read-only row thus expects
            // true, starting from an element on which init never set the flag.
            qobject_cast<QAbstractButton *>(target)->click();
        }
        QCOMPARE(entryAt({0, 0, 0}).value(role), stored);
        // Checks only whether a layout was announced, not how often.
        QCOMPARE(layouts.isEmpty(), !layout);
        // The next element is untouched.
        QVERIFY(entryAt({0, 0, 1}).value(role) != stored);
    }

    // Showing elements: a new row locks its placing controls; a button
    // shows its action; a counter of -1 checks no side.
    void showsElements()
    {
        auto *type = widget<QComboBox>("cbUiElement");
        auto *actions = widget<QComboBox>("cbButtonActions");
        // Taken before the first selection, so the comparison at the end covers everything that
        // showing the elements might write.
        const QJsonObject beforeObject = OV_UiEntry::toJson(model->rootEntry());
        select({0, 0, 1});
        for (const char *name : {"cbDataTypes", "cbUiElement", "sbCol", "sbColSpan"})
            QVERIFY2(!dialog->findChild<QWidget *>(QString::fromLatin1(name))->isEnabled(), name);
        // With a counter of -1 even "noTextCountLabelRb" stays unchecked: no choice made is shown
        // differently from the choice of no counter.
        for (const char *name : {"noTextCountLabelRb", "TextCountLabelOnTopRb", "TextCountLabelOnButtomRb",
                                 "TextCountLabelLeftRb", "TextCountLabelRightRb"})
            QVERIFY2(!dialog->findChild<QRadioButton *>(QString::fromLatin1(name))->isChecked(), name);
        select({0, 0, 2});
        // The type box was locked by the new row just before, so this also checks that the lock is
        // lifted again.
        QVERIFY(type->isEnabled());
        QCOMPARE(type->currentText(), QStringLiteral("Button"));
        QVERIFY(actions->isEnabled());
        QCOMPARE(actions->currentText(), QStringLiteral("add image"));
        select({0, 0, 0});
        // The action box was enabled for the button shown before and must be disabled again for a
        // line edit.
        QVERIFY(!actions->isEnabled());
        QCOMPARE(widget<QLineEdit>("edDescription")->text(), QStringLiteral("EAN / GTIN 🙂"));
        QCOMPARE(widget<QLineEdit>("edToolTip")->text(), QStringLiteral("Globale Artikelnummer – 13 Ziffern"));
        QCOMPARE(type->currentText(), QStringLiteral("LineEdit"));
        // The field's own row is shown in the data-type box.
        const QModelIndex shownType = widget<QComboBox>("cbDataTypes")->view()->currentIndex();
        // Role 359 of the data type model gives the same full id that init stored on the element,
        // so the comparison proves that the right row was found and not merely some row with a
        // similar name.
        QCOMPARE(shownType.data(359).toString(), QStringLiteral("articleMEHRWEG"));
        // Looking changes nothing (reading the parameter map gives an element
        // its empty first level).
        QCOMPARE(withoutParameterMap(OV_UiEntry::toJson(model->rootEntry())), withoutParameterMap(beforeObject));
    }

    // Choosing a plain field of the article writes its full id, empties the
    // list id and hides the list-id controls.
    void chooseDataType()
    {
        // A list id is planted first. On an element without one, the later check for an empty id
        // would pass even if choosing a field cleared nothing.
        entryAt({0, 0, 0}).setValue(OV_UiEntry::UiListModelIdRole, QStringLiteral("ID_Alt"));
        select({0, 0, 0});
        auto *types = widget<QComboBox>("cbDataTypes");
        const QModelIndex article = types->model()->index(0, 0);
        // Stays -1 if no child of the first top-level row has the name, and the check after the
        // loop then stops the test before an invalid row is used.
        int row = -1;
        for (int r = 0; r < types->model()->rowCount(article); ++r) {
            if (types->model()->index(r, 0, article).data(356).toString() == QLatin1String("URA"))
                row = r;
        }
        QVERIFY(row >= 0);
        // The row numbers of a combo box count from its root index. Without moving the root to the
        // article, setCurrentIndex(row) would pick a top-level row instead of the field.
        types->setRootModelIndex(article);
        types->view()->setCurrentIndex(types->model()->index(row, 0, article));
        types->setCurrentIndex(row);
        // The field's own name is "URA"; what is stored is the full id with "article" in front.
        QCOMPARE(entryAt({0, 0, 0}).value(OV_UiEntry::UiDataDefIdRole).toString(), QStringLiteral("articleURA"));
        QCOMPARE(entryAt({0, 0, 0}).value(OV_UiEntry::UiListModelIdRole).toString(), QString());
        for (const char *name : {"lbListId", "edListId", "cbListIds"})
            QVERIFY2(!dialog->findChild<QWidget *>(QString::fromLatin1(name))->isVisible(), name);
    }

    // Choosing "Button" enables the action box at once; an action writes
    // its title and id.
    void buttonAction()
    {
        select({0, 0, 0});
        auto *type = widget<QComboBox>("cbUiElement");
        auto *actions = widget<QComboBox>("cbButtonActions");
        // Created after the selection, so the single signal expected below belongs to the change
        // of type.
        QSignalSpy layouts(dialog.get(), &UIWidgetsDialog::updateLayout);
        type->setCurrentIndex(type->findText(QStringLiteral("Button")));
        QCOMPARE(entryAt({0, 0, 0}).value(OV_UiEntry::UiControlTypeRole).toInt(), 15);
        // Counted before an action is chosen, so it covers the type change alone.
        QCOMPARE(layouts.size(), 1);
        QVERIFY(actions->isEnabled());
        actions->setCurrentIndex(actions->findText(QStringLiteral("select Eclass")));
        QCOMPARE(entryAt({0, 0, 0}).value(OV_UiEntry::UiButtonActionRole).toString(), QStringLiteral("select Eclass"));
        // Title and id are stored as a pair. Checking both makes sure that they come from the same
        // entry of the box.
        QCOMPARE(entryAt({0, 0, 0}).value(OV_UiEntry::UiButtonActionIdRole).toInt(), 24);
    }

    void localMenu_data()
    {
        // clicks are made in the order given; ids is the action list expected on the element, in
        // its stored order.
        QTest::addColumn<QStringList>("clicks");
        QTest::addColumn<QList<int>>("ids");
        QTest::newRow("multivalent only") << QStringList{"cbInsertMultivalentValues"} << QList<int>{18};
        // The order of the clicks matters: click() on a disabled box does nothing, and the bulk
        // box is disabled until the auto text is ticked.
        QTest::newRow("auto text and bulk") << QStringList{"cbAutoCreateText", "cbBulkAutoCreateText"}
                                            << QList<int>{12, 13};
        // The third click unticks the auto text. Not only 12 but also 13 must leave the list,
        // although the bulk box itself was not clicked again.
        QTest::newRow("auto text off takes bulk along")
            << QStringList{"cbAutoCreateText", "cbBulkAutoCreateText", "cbAutoCreateText"} << QList<int>{};
        QTest::newRow("fixed order") << QStringList{"cbRemoveEclassValue", "cbCopyEclass", "cbInsertDeleteEntry",
                                                    "cbCopyEClassValues"}
                                     << QList<int>{14, 21, 16, 15};
    }
    void localMenu()
    {
        QFETCH(QStringList, clicks);
        QFETCH(QList<int>, ids);
        select({0, 0, 0});
        for (const QString &name : std::as_const(clicks))
            dialog->findChild<QCheckBox *>(name)->click();
        QList<int> stored;
        const auto actions = entryAt({0, 0, 0}).value(OV_UiEntry::UiActionsRole).value<QList<OV_UiAction>>();
        for (const OV_UiAction &action : actions)
            stored << action.id;
        // Compares sequences, so {14, 21, 16, 15} in another order fails even with the same
        // members.
        QCOMPARE(stored, ids);
        // Shown again, the boxes follow the stored list.
        select({0, 0, 1});
        // Going to the neighbour and back is what loads the boxes again. Setting the index that is
        // already current would change nothing, and the boxes would merely keep their clicked
        // state.
        select({0, 0, 0});
        for (const char *name : {"cbAutoCreateText", "cbInsertMultivalentValues"})
            QCOMPARE(dialog->findChild<QCheckBox *>(QString::fromLatin1(name))->isChecked(),
                     ids.contains(QString::fromLatin1(name) == QLatin1String("cbAutoCreateText") ? 12 : 18));
    }

    // Minimum 5 over maximum 3: finishing the minimum raises the maximum
    // box to 6 and writes only the minimum.
    void valueRange()
    {
        select({0, 0, 0});
        // The entry is a handle to the element in the tree, not a copy: the 3 written through it
        // shows up in the box, and what the dialog writes later is read back through it.
        OV_UiEntry ean = entryAt({0, 0, 0});
        ean.setValue(OV_UiEntry::UiMaxValueRole, 3);
        select({0, 0, 1});
        // Coming back makes the dialog show the element again, now with the maximum of 3.
        select({0, 0, 0});
        auto *minimum = widget<QSpinBox>("sb_Min_Value");
        auto *maximum = widget<QSpinBox>("sb_Max_Value");
        QCOMPARE(maximum->value(), 3);
        minimum->setFocus();
        minimum->selectAll();
        QTest::keyClicks(minimum, QStringLiteral("5"));
        QTest::keyClick(minimum, Qt::Key_Tab);
        // The box moves to one above the new minimum, 5 + 1 = 6, so the range on display is never
        // empty.
        QCOMPARE(maximum->value(), 6);
        QCOMPARE(ean.value(OV_UiEntry::UiMinValueRole).toInt(), 5);
        // The element still holds 3 while the box shows 6. Correcting the box is not an edit of
        // the maximum, so nothing is written for it yet.
        QCOMPARE(ean.value(OV_UiEntry::UiMaxValueRole).toInt(), 3);
        maximum->setFocus();
        QTest::keyClick(maximum, Qt::Key_Tab);
        // Nothing was typed into the maximum box. Leaving it is enough to store the 6 it already
        // showed.
        QCOMPARE(ean.value(OV_UiEntry::UiMaxValueRole).toInt(), 6);
    }

    void elements_data()
    {
        // current is the path of the selected element, answer the control type for the new-element
        // dialog (empty cancels it), outline the expected tree after the operation.
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QList<int>>("current");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QStringList>("outline");
        QTest::addColumn<int>("layoutSignals");
        // The tree as init builds it, for the row in which nothing may change.
        const QStringList start{"Artikel", "  Stammdaten", "    EAN / GTIN 🙂", "    Zeile", "    Bild", "Medien 🖼"};
        // The new child comes first in the group, before the EAN edit. It has no description, so
        // its line is just the four spaces of level 2. The empty answer would cancel a type
        // dialog, so adding must not depend on one.
        QTest::newRow("add child") << "add" << QList<int>{0, 0} << ""
                                   << QStringList{"Artikel", "  Stammdaten", "    ", "    EAN / GTIN 🙂", "    Zeile",
                                                  "    Bild", "Medien 🖼"}
                                   << 0;
        QTest::newRow("delete with children") << "delete" << QList<int>{0, 0} << ""
                                              << QStringList{"Artikel", "Medien 🖼"} << 0;
        // The new element takes over row 1 and "Zeile" moves to row 2. The path of the current
        // element therefore leads to the new one afterwards, which the type check at the end of
        // the test uses.
        QTest::newRow("insert before the current") << "insert" << QList<int>{0, 0, 1} << "DateEdit"
                                                    << QStringList{"Artikel", "  Stammdaten", "    EAN / GTIN 🙂", "    ",
                                                                   "    Zeile", "    Bild", "Medien 🖼"}
                                                    << 0;
        QTest::newRow("insert cancelled") << "insert" << QList<int>{0, 0, 1} << "" << start << 0;
    }
    void elements()
    {
        QFETCH(QString, operation);
        QFETCH(QList<int>, current);
        QFETCH(QString, answer);
        QFETCH(QStringList, outline);
        QFETCH(int, layoutSignals);
        select(current);
        QSignalSpy layouts(dialog.get(), &UIWidgetsDialog::updateLayout);
        DesignerAnswerer answerer;
        answerer.controlType = answer;
        // The menu entries are found by their exact text, including the mixed capitals. If a text
        // changes, no action is triggered and the tree stays as it was.
        const QString text = operation == QLatin1String("add") ? QStringLiteral("add child item")
            : operation == QLatin1String("delete")             ? QStringLiteral("delete current Item")
                                                               : QStringLiteral("Insert Item");
        for (QAction *action : tree()->actions()) {
            if (action->text() == text)
                action->trigger();
        }
        // The fetched column hides the function of the same name; the leading :: reaches the
        // function.
        QCOMPARE(::outline(model->rootEntry()), outline);
        // Expected to be 0 in every row: changing the tree's structure does not by itself announce
        // a layout.
        QCOMPARE(layouts.size(), layoutSignals);
        if (operation == QLatin1String("insert") && !answer.isEmpty())
            QCOMPARE(entryAt(current).value(OV_UiEntry::UiControlTypeRole).toInt(), int(OV_UiEntry::DateEdit));
    }

    // Saved and loaded again, the tree is the same; a file is replaced only
    // after the question; Cancel writes nothing.
    void saveAndLoad()
    {
        const QString path = dir.filePath(QStringLiteral("layout ü.json"));
        // Kept as text, because the tree itself is edited further down and the file has to be
        // compared with its earlier state.
        const QByteArray saved = json(model->rootEntry());
        {
            // The block ends the answerer before the next one starts. Two of them alive at once
            // would both act on the same window.
            DesignerAnswerer answerer;
            answerer.fileName = path;
            QTest::mouseClick(widget<QPushButton>("btSaveLayout"), Qt::LeftButton);
            // There is no file at the path yet, so nothing may be asked.
            QCOMPARE(answerer.boxes, QStringList());
        }
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // Parsed and written compactly again, so the comparison is about the content and not about
        // line breaks or indentation in the file.
        QCOMPARE(QJsonDocument::fromJson(file.readAll()).toJson(QJsonDocument::Compact), saved);
        file.close();
        // Replacing the file: "No" keeps it, "Yes" replaces it.
        select({0});
        widget<QLineEdit>("edDescription")->setText(QStringLiteral("Artikel neu"));
        // setText does not emit editingFinished, so it is emitted by hand to complete the edit.
        Q_EMIT widget<QLineEdit>("edDescription")->editingFinished();
        // "No" has to come first: after "Yes" the file no longer holds the earlier state, and
        // there would be nothing left to show that "No" keeps it.
        for (const QMessageBox::StandardButton answer : {QMessageBox::No, QMessageBox::Yes}) {
            DesignerAnswerer answerer;
            answerer.fileName = path;
            answerer.boxButton = answer;
            QTest::mouseClick(widget<QPushButton>("btSaveLayout"), Qt::LeftButton);
            QCOMPARE(answerer.boxes.size(), 1);
            QVERIFY(file.open(QIODevice::ReadOnly));
            const QByteArray now = QJsonDocument::fromJson(file.readAll()).toJson(QJsonDocument::Compact);
            file.close();
            // Both comparisons work in both directions. After "No" the file must equal the old
            // text and differ from the tree; after "Yes" it is the reverse. This needs the edit
            // above, without which the two texts would be the same.
            QCOMPARE(now == saved, answer == QMessageBox::No);
            QCOMPARE(now == json(model->rootEntry()), answer == QMessageBox::Yes);
        }
        // Loaded into another tree, it is the tree saved.
        const QByteArray written = json(model->rootEntry());
        // Declared before its dialog and so destroyed after it, like the pair in the class.
        OV_UiTreeModel other;
        UIWidgetsDialog loader;
        loader.setUiModel(&other);
        QSignalSpy layouts(&loader, &UIWidgetsDialog::updateLayout);
        {
            DesignerAnswerer answerer;
            answerer.fileName = path;
            QTest::mouseClick(loader.findChild<QPushButton *>(QStringLiteral("btLoadLayout")), Qt::LeftButton);
        }
        QCOMPARE(json(other.rootEntry()), written);
        // However many elements the file brings, loading announces one layout.
        QCOMPARE(layouts.size(), 1);
    }

    void saveCancelled()
    {
        // The file name is left empty, so the file dialog is cancelled.
        DesignerAnswerer answerer;
        QTest::mouseClick(widget<QPushButton>("btSaveLayout"), Qt::LeftButton);
        QVERIFY(QDir(dir.path()).entryList(QDir::Files).filter(QStringLiteral("cancel")).isEmpty());
        QVERIFY(answerer.boxes.isEmpty());
    }

    // A file that does not read changes nothing.
    void loadRefused_data()
    {
        // content goes into the file to be loaded. message is the start of the recorded
        // "title|text", or empty if no box may appear.
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("message");
        QTest::newRow("not JSON") << QByteArray("{\"childs\": [ nicht json") << "error|ui json read error : ";
        // This one is valid JSON. It is refused because the top level is an array and not an
        // object.
        QTest::newRow("array") << QByteArray("[{\"description\": \"x\"}]") << "error|ui json read error : ";
        QTest::newRow("empty file") << QByteArray() << "error|ui json read error : ";
        // "cancel" is a mark for the test: the file is still written, but the dialog gets no file
        // name and is closed without loading.
        QTest::newRow("cancelled") << QByteArray("cancel") << "";
    }
    void loadRefused()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, message);
        const QString path = dir.filePath(QStringLiteral("refused.json"));
        // The folder outlives the rows, so the file of the previous row is removed first.
        QFile::remove(path);
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
        file.close();
        const QByteArray before = json(model->rootEntry());
        // Being a handle, this would still compare equal if the tree were changed in place. The
        // text taken above catches that case; this check catches a replaced root.
        const OV_UiEntry root = model->rootEntry();
        QSignalSpy layouts(dialog.get(), &UIWidgetsDialog::updateLayout);
        DesignerAnswerer answerer;
        answerer.fileName = content == "cancel" ? QString() : path;
        QTest::mouseClick(widget<QPushButton>("btLoadLayout"), Qt::LeftButton);
        QCOMPARE(model->rootEntry(), root);
        QCOMPARE(json(model->rootEntry()), before);
        QVERIFY(layouts.isEmpty());
        if (message.isEmpty()) {
            QVERIFY(answerer.boxes.isEmpty());
        } else {
            QCOMPARE(answerer.boxes.size(), 1);
            // Only the start is compared, as the reader's own explanation may follow it.
            QVERIFY2(answerer.boxes.first().startsWith(message), qPrintable(answerer.boxes.first()));
        }
    }

    // Pins the button to the signal: one click on btClearLayout, one updateLayout.
    void updateLayoutButton()
    {
        QSignalSpy layouts(dialog.get(), &UIWidgetsDialog::updateLayout);
        QTest::mouseClick(widget<QPushButton>("btClearLayout"), Qt::LeftButton);
        QCOMPARE(layouts.size(), 1);
    }

    // The two translation files: the texts of the elements and the table
    // headers; the display names of the data definitions. A second export
    // into the same file adds nothing and keeps a translation made since.
    void translationFiles_data()
    {
        // button is the object name of the export button and also gives the file its name, so the
        // two kinds of export never write to the same file.
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("context");
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("comment");
        // The comment of an element's message is its data definition id, which keeps equal texts
        // of different fields apart. The tab further down has no id, so its comment is empty.
        QTest::newRow("element text") << "btCreateTranslationFile" << "ORV_Ui" << "EAN / GTIN 🙂" << "articleMEHRWEG";
        QTest::newRow("element tool tip") << "btCreateTranslationFile" << "ORV_Ui"
                                          << "Globale Artikelnummer – 13 Ziffern" << "articleMEHRWEG";
        QTest::newRow("tab text") << "btCreateTranslationFile" << "ORV_Ui" << "Medien 🖼" << "";
        QTest::newRow("table header") << "btCreateTranslationFile" << "orvUiTableHeaders" << "Company" << "";
        QTest::newRow("definition name") << "btMapTranlation" << "dataDefItems" << "article" << "";
    }
    void translationFiles()
    {
        QFETCH(QString, button);
        QFETCH(QString, context);
        QFETCH(QString, source);
        QFETCH(QString, comment);
        const QString path = dir.filePath(button + QStringLiteral(".ts"));
        QFile::remove(path);
        // Used twice. The second time the file already exists, and the empty list of boxes then
        // also shows that no question about replacing it comes up.
        const auto exportTo = [&]() {
            DesignerAnswerer answerer;
            answerer.fileName = path;
            QTest::mouseClick(dialog->findChild<QPushButton *>(button), Qt::LeftButton);
            QCOMPARE(answerer.boxes, QStringList());
        };
        exportTo();
        const OV_Result<OV_TranslationCreator::Contexts> read = OV_TranslationCreator::readContexts(path);
        QVERIFY2(read, qPrintable(read.errorMessage()));
        const OV_TranslationCreator::Contexts contexts = read.value();
        const auto find = [&](const QMap<QString, QList<OV_TranslationCreator::Message>> &in) {
            int hits = 0;
            for (const auto &message : in.value(context))
                hits += message.source == source && message.comment == comment ? 1 : 0;
            return hits;
        };
        // Exactly one: a missing message gives 0, a duplicate 2.
        QCOMPARE(find(contexts), 1);
        // A translator fills one message; the next export keeps it and adds nothing.
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QByteArray text = file.readAll();
        file.close();
        // The first open message, whichever it is. The test does not depend on which text gets the
        // translation.
        const qsizetype at = text.indexOf("<translation type=\"unfinished\"></translation>");
        QVERIFY(at >= 0);
        // Changed directly in the bytes, so all the rest stays as the export wrote it. From here
        // on this variable is also the expected content of the file.
        text.replace(at, qstrlen("<translation type=\"unfinished\"></translation>"),
                     "<translation>Übersetzt</translation>");
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(text);
        file.close();
        exportTo();
        QVERIFY(file.open(QIODevice::ReadOnly));
        // Compared byte for byte. A lost translation, a message added twice, a changed order or
        // different formatting would each show up here.
        QCOMPARE(file.readAll(), text);
    }
};

// The translation-file writer on its own: duplicates, order, the file frame.
class TestTranslationCreator : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Five messages go in and four come out. Source, context and comment together make a message:
    // the second plain "Zeta" is dropped, while the one with the comment "other" stays as a
    // message of its own.
    void writes()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("t.ts"));
        OV_TranslationCreator creator;
        creator.addMessage(QStringLiteral("Zeta"), QStringLiteral("b"), QString());
        // These characters have to be escaped in XML. Reading them back unchanged checks both
        // directions.
        creator.addMessage(QStringLiteral("Alpha <&> \"x\""), QStringLiteral("b"), QStringLiteral("c"));
        creator.addMessage(QStringLiteral("Zeta"), QStringLiteral("b"), QString());
        creator.addMessage(QStringLiteral("Zeta"), QStringLiteral("b"), QStringLiteral("other"));
        creator.addMessage(QStringLiteral("日本語"), QStringLiteral("a"), QString());
        QVERIFY(creator.writeTsFile(path));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(file.readAll());
        QVERIFY(text.contains(QLatin1String("<!DOCTYPE TS>")));
        QVERIFY(text.contains(QLatin1String("<TS version=\"2.1\" language=\"de_DE\">")));
        QMap<QString, QList<OV_TranslationCreator::Message>> contexts;
        QVERIFY(OV_TranslationCreator::readTsFile(path, &contexts));
        // The contexts come out sorted by name, although "b" was added first.
        QCOMPARE(contexts.keys(), (QStringList{"a", "b"}));
        QStringList b;
        for (const auto &m : contexts.value(QStringLiteral("b")))
            b << m.source + QLatin1Char('|') + m.comment + QLatin1Char('|') + m.translationType;
        // Within a context the order is that of the first adding: "Zeta" stays ahead of "Alpha".
        // The three fields are source, comment and type, and every new message is "unfinished".
        QCOMPARE(b, (QStringList{"Zeta||unfinished", "Alpha <&> \"x\"|c|unfinished", "Zeta|other|unfinished"}));
        QCOMPARE(contexts.value(QStringLiteral("a")).first().source, QStringLiteral("日本語"));
    }

    // Writing over what is at the path: a translation file is merged (its
    // translations, locations and contexts kept, new messages added at the
    // end of their context); anything unreadable stays as it is and the
    // write is refused. lconvert reads every written file.
    void mergeWithExisting_data()
    {
        QTest::addColumn<QByteArray>("existing"); // "<none>": no file, "<folder>": a folder
        // With false the test ends after checking that the content is untouched, so those rows
        // leave messages empty.
        QTest::addColumn<bool>("written");
        QTest::addColumn<QStringList>("messages"); // context|source|comment|translation|type|locations
        const QByteArray head = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<!DOCTYPE TS>\n<TS version=\"2.1\" language=\"de_DE\">\n";
        // Six fields with five bars between them: "b|y|c||unfinished|" is context b, source y,
        // comment c, no translation, type unfinished, no locations.
        QTest::newRow("first write") << QByteArray("<none>") << true
                                     << QStringList{"a|new|||unfinished|", "b|x|||unfinished|", "b|y|c||unfinished|"};
        // y is already in the file with the comment c, so it keeps its translation and its
        // finished state (empty type). x is new and goes behind it, although the creator was given
        // x first. The context "old" is unknown to the creator and stays, with its obsolete entry.
        QTest::newRow("translator's edit kept, new ones appended")
            << head + "<context><name>b</name><message><source>y</source><comment>c</comment>"
                      "<translation>Ypsilon ✓</translation></message></context>\n"
                      "<context><name>old</name><message><source>kept</source><translation type=\"obsolete\">K</translation>"
                      "</message></context>\n</TS>\n"
            << true
            << QStringList{"a|new|||unfinished|", "b|y|c|Ypsilon ✓||", "b|x|||unfinished|", "old|kept||K|obsolete|"};
        // Two locations on one message, so a reader that kept only the first or the last would
        // fail.
        QTest::newRow("file of Qt's tools with locations read completely")
            << head + "<context>\n    <name>b</name>\n    <message>\n        <location filename=\"../f.cpp\" line=\"12\"/>\n"
                      "        <location filename=\"../g.cpp\" line=\"3\"/>\n        <source>x</source>\n"
                      "        <translation>iks</translation>\n    </message>\n</context>\n</TS>\n"
            << true
            << QStringList{"a|new|||unfinished|", "b|x||iks||../f.cpp:12 ../g.cpp:3", "b|y|c||unfinished|"};
        QTest::newRow("not XML") << QByteArray("meine Notizen, kein XML") << false << QStringList{};
        // The start is a proper translation file and the error comes only at the end. What was
        // read up to there must not be taken for the whole, or writing it back would lose the
        // rest.
        QTest::newRow("XML cut off") << head + "<context><name>b</name><message><source>x" << false << QStringList{};
        // Well-formed XML with a different root element, so a successful parse alone is not enough
        // to accept a file.
        QTest::newRow("XML of another kind") << QByteArray("<?xml version=\"1.0\"?><html><body/></html>") << false
                                             << QStringList{};
        QTest::newRow("a folder at the path") << QByteArray("<folder>") << false << QStringList{};
    }
    void mergeWithExisting()
    {
        QFETCH(QByteArray, existing);
        QFETCH(bool, written);
        QFETCH(QStringList, messages);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("editor.ts"));
        if (existing == "<folder>") {
            QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("editor.ts")));
        } else if (existing != "<none>") {
            // Local to this branch: its end closes the file and flushes the content before the
            // creator reads the path.
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(existing);
        }
        OV_TranslationCreator creator;
        creator.addMessage(QStringLiteral("x"), QStringLiteral("b"), QString());
        creator.addMessage(QStringLiteral("y"), QStringLiteral("b"), QStringLiteral("c"));
        creator.addMessage(QStringLiteral("new"), QStringLiteral("a"), QString());
        const OV_Result<> saved = creator.saveFile(path);
        // Success is compared with the table first; the content is looked at afterwards in either
        // case, except for the folder.
        QCOMPARE(saved.ok(), written);
        if (!written) {
            QVERIFY(!saved.errorMessage().isEmpty());
            // A folder cannot be opened and read as a file, so for that row only the refusal and
            // its message are checked.
            if (existing != "<folder>") {
                QFile file(path);
                QVERIFY(file.open(QIODevice::ReadOnly));
                QCOMPARE(file.readAll(), existing);
            }
            return;
        }
        const OV_Result<OV_TranslationCreator::Contexts> read = OV_TranslationCreator::readContexts(path);
        QVERIFY2(read, qPrintable(read.errorMessage()));
        const OV_TranslationCreator::Contexts contexts = read.value();
        QStringList got;
        // Goes through the contexts in the order of their names and through the messages in the
        // order of the file, which is the order the expected lists use.
        for (auto it = contexts.cbegin(); it != contexts.cend(); ++it) {
            for (const OV_TranslationCreator::Message &m : it.value()) {
                QStringList locations;
                for (const auto &[file, line] : m.locations)
                    locations << file + QLatin1Char(':') + line;
                got << QStringList{it.key(), m.source, m.comment, m.translation, m.translationType,
                                   locations.join(QLatin1Char(' '))}
                           .join(QLatin1Char('|'));
            }
        }
        QCOMPARE(got, messages);

        // Qt's own converter reads the file.
        QString lconvert = QLibraryInfo::path(QLibraryInfo::BinariesPath) + QStringLiteral("/lconvert");
        // Qt's own program folder comes first, then the search path. If neither has the tool the
        // test fails instead of skipping the check.
        if (!QFileInfo(lconvert).isExecutable())
            lconvert = QStandardPaths::findExecutable(QStringLiteral("lconvert"));
        QVERIFY2(!lconvert.isEmpty(), "lconvert missing: run scripts/install-deps.sh");
        QProcess process;
        const QString po = dir.filePath(QStringLiteral("editor.po"));
        process.start(lconvert, {QStringLiteral("-i"), path, QStringLiteral("-of"), QStringLiteral("po"),
                                 QStringLiteral("-o"), po});
        QVERIFY(process.waitForFinished(IvTest::scaledTimeout(30000)));
        QCOMPARE(process.exitCode(), 0);
        QFile converted(po);
        QVERIFY(converted.open(QIODevice::ReadOnly));
        const QByteArray text = converted.readAll();
        // Every accepted row contains these two messages. In the converted file the context line
        // joins context and comment with a bar, so x, which has no comment, appears under "b|".
        QVERIFY2(text.contains("msgid \"new\"") && text.contains("msgctxt \"b|\"\nmsgid \"x\""), text.constData());
    }

    // A file that is there but is no translation file is not replaced.
    void keepsForeignFile()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("notes.ts"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("meine Notizen, kein XML");
        file.close();
        OV_TranslationCreator creator;
        creator.addMessage(QStringLiteral("x"), QStringLiteral("c"), QString());
        QVERIFY(!creator.writeTsFile(path));
        // Both ways of writing are tried before the file is read again, so the one comparison
        // below covers both.
        QVERIFY(!creator.saveFile(path).errorMessage().isEmpty());
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), QByteArray("meine Notizen, kein XML"));
    }
};

IV_TEST_CLASS(TestUiDesigner)
IV_TEST_CLASS(TestTranslationCreator)
#include "tst_ui_designer.moc"
