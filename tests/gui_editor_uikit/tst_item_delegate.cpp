// The editor's item delegate: cell editors by column, what the editors write
// back, codes shown by their texts; and the cell validators.

#include "MessageBoxCloser.h"
#include "TestMain.h"

#include "core/datadef/OV_DataObjectManager.h"
#include "gui/editor/uikit/OV_CellValidators.h"
#include "gui/editor/uikit/OV_ItemDelegate.h"

#include <QComboBox>
#include <QCompleter>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QSignalSpy>
#include <QSortFilterProxyModel>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>

#include <memory>

namespace {
// Roles under which the fake rows carry their keys: value and code lists use CodeRole, class rows
// ClassCodeRole. CodeTextRole holds the display text of a code list row.
constexpr int CodeRole = 357;
constexpr int CodeTextRole = 360;
constexpr int ClassCodeRole = 10310;

// Puts the same key on each item of the row, so a search by role finds the row whichever column it
// looks in. The items are plain heap objects; appendRow() hands them to the model, which then owns
// them.
QList<QStandardItem *> delegateTestRow(const QStringList &texts, int role, const QString &key)
{
    QList<QStandardItem *> row;
    for (const QString &text : texts) {
        auto *item = new QStandardItem(text);
        item->setData(key, role);
        row << item;
    }
    return row;
}

// The class-system cache as the delegate sees it, over small fixed models.
class FakeDelegateSource : public OV_ItemDelegateSource
{
public:
    FakeDelegateSource()
    {
        // Code list: 0 number, 1 code, 2 description, 3 sequence, 4 display text.
        const QList<QStringList> codes{{"1", "DE", "Deutschland", "1", "DE - Deutschland"},
                                       {"2", "JP", "日本", "2", "JP - 日本"},
                                       {"3", "CH", "Schweiz 🇨🇭", "3", "CH - Schweiz 🇨🇭"}};
        for (const QStringList &c : codes) {
            QList<QStandardItem *> row = delegateTestRow(c, CodeRole, c.at(1));
            // The display text of column 4 is repeated on the whole row under CodeTextRole, the
            // role the completer of the code combo is expected to search.
            for (QStandardItem *item : row)
                item->setData(c.at(4), CodeTextRole);
            codeList.appendRow(row);
        }
        const QList<QStringList> boolValues{{"CAA017", "false"}, {"CAA016", "true"}};
        for (const QStringList &v : boolValues)
            booleans.appendRow(delegateTestRow(v, CodeRole, v.at(0)));
        // A2 stands before A1 on purpose of the lookups: a stored A1 is in the second row, so a
        // combo left on its first entry can't pass for one that found it. The local list hides the
        // member of the same name, hence this-> below.
        const QList<QStringList> materials{{"A2", "A2 - Holz"}, {"A1", "A1 - Stahl"}};
        for (const QStringList &v : materials)
            this->materials.appendRow(delegateTestRow(v, CodeRole, v.at(0)));
        // Column 0 is the bare class code, column 1 code and name. 27012300 is a listed row too,
        // which lets a test tell a refused group code from an unknown one.
        const QList<QStringList> classRows{{"27012301", "27012301 - Schrauben"},
                                           {"27012300", "27012300 - Befestigung"},
                                           {"19010101", "19010101 - Kabel"}};
        for (const QStringList &c : classRows)
            classItems.appendRow(delegateTestRow(c, ClassCodeRole, c.at(0)));
        classes.setSourceModel(&classItems);
    }

    // Gives the list only for the one name a test has put into codeListName, such as
    // "KomponentenEAN"; another name gets null. The const_cast is needed because the method is
    // const while the interface returns a mutable model; the model stays a member of this source.
    QAbstractItemModel *codeListModel(const QString &name) const override
    {
        return name == codeListName ? const_cast<QStandardItemModel *>(&codeList) : nullptr;
    }
    // Only AAA001 and AAB002 have values. Null for other ids is what hasValueList() turns into
    // false, and what valueKeys() and valueText() check before they read a row.
    QAbstractItemModel *valueModelForAttribute(const QString &attributeId) const override
    {
        if (attributeId == QLatin1String("AAA001"))
            return const_cast<QStandardItemModel *>(&booleans);
        if (attributeId == QLatin1String("AAB002"))
            return const_cast<QStandardItemModel *>(&materials);
        return nullptr;
    }
    QStringList valueKeys(const QString &attributeId) const override
    {
        const QAbstractItemModel *model = valueModelForAttribute(attributeId);
        QStringList keys;
        // The model is tested in the loop condition, so an attribute without values yields an
        // empty list.
        for (int r = 0; model && r < model->rowCount(); ++r)
            keys << model->index(r, 0).data().toString();
        return keys;
    }
    // Compares the key with column 0 and returns column 1: AAB002 with "A1" gives "A1 - Stahl". An
    // unknown key or attribute gives a null string.
    QString valueText(const QString &attributeId, const QString &key) const override
    {
        const QAbstractItemModel *model = valueModelForAttribute(attributeId);
        for (int r = 0; model && r < model->rowCount(); ++r) {
            if (model->index(r, 0).data().toString() == key)
                return model->index(r, 1).data().toString();
        }
        return QString();
    }
    QAbstractProxyModel *classProxyModel(const QString &name) const override
    {
        return name == className ? const_cast<QSortFilterProxyModel *>(&classes) : nullptr;
    }
    QString attributeLength(const QString &attributeId) const override
    {
        return attributeId == QLatin1String("AAB002") ? QStringLiteral("35") : QString();
    }
    bool hasValueList(const QString &attributeId) const override { return valueModelForAttribute(attributeId); }

    // Tests set these two names to the joined definition and field name before they ask for an
    // editor or a text; init() clears them again.
    QString codeListName;
    QString className;
    QStandardItemModel codeList;
    QStandardItemModel booleans;
    QStandardItemModel materials;
    QStandardItemModel classItems;
    QSortFilterProxyModel classes;
};

// initStyleOption() is protected in QStyledItemDelegate; making it public lets a test read the
// text a cell would show without painting.
class ExposedDelegate : public OV_ItemDelegate
{
public:
    using OV_ItemDelegate::initStyleOption;
    using OV_ItemDelegate::OV_ItemDelegate;
};

// Drives the delegate directly through createEditor(), setEditorData(), setModelData() and
// initStyleOption(), with no view opened and no editing started by keys. The results are read back
// from the model under the field's role. One fake source serves the whole run, so tests must not
// leave changes in its models.
class ItemDelegateTest : public QObject
{
    Q_OBJECT

    FakeDelegateSource source;
    // The ids stay -1 until initTestCase() has looked them up in the loaded definitions; the
    // helpers below use them as model roles.
    int eanField = -1;
    int countField = -1;
    int attributeRole = -1;
    int valueField = -1;
    int lengthField = -1;

    // A one-row list with the two columns of "Komponenten".
    struct Cells
    {
        // The third column serves the language column of attributeCells() and the spin box test.
        // The members' order matters: the delegate is given the view's address, so the view is
        // built before it and destroyed after it.
        QStandardItemModel model{1, 3};
        QTableView view;
        ExposedDelegate delegate{&view};
        Cells() { view.setModel(&model); }
        // The viewport is passed as parent, yet the tests own the editor through a unique_ptr.
        // They declare it after the cells, so it is destroyed first; the other way round the
        // viewport could delete a child that the unique_ptr deletes again.
        QWidget *editor(int column)
        {
            return delegate.createEditor(view.viewport(), QStyleOptionViewItem(), model.index(0, column));
        }
        void commit(QWidget *editor, int column) { delegate.setModelData(editor, &model, model.index(0, column)); }
        QString shown(int column)
        {
            QStyleOptionViewItem option;
            delegate.initStyleOption(&option, model.index(0, column));
            return option.text;
        }
    };

    // Column 0 is the EAN field with type 10, column 1 the count field with type 2; column 2 gets
    // neither id nor type. Tests that need other types call setFieldTypes() again before they
    // create the editor.
    std::unique_ptr<Cells> listCells()
    {
        auto cells = std::make_unique<Cells>();
        cells->delegate.setDataDefinition(QStringLiteral("Komponenten"), 0);
        cells->delegate.setFieldIds({eanField, countField});
        cells->delegate.setFieldTypes({10, 2});
        return cells;
    }

    std::unique_ptr<Cells> attributeCells(const QString &attribute)
    {
        auto cells = std::make_unique<Cells>();
        cells->delegate.setMode(1);
        cells->delegate.setDataDefinition(QStringLiteral("ClassifiAttribs"), 0);
        // The second definition is registered with an offset, which keeps its field ids apart from
        // those of the first. valueField already contains that offset, so it can stand beside
        // lengthField in one list of ids.
        cells->delegate.setDataDefinition(QStringLiteral("ClassAttribValues"), OV_ItemDelegate::ValueFieldOffset);
        cells->delegate.setFieldIds({lengthField, valueField, OV_ItemDelegate::FirstLanguageColumn});
        // The attribute id is stored on the three cells separately, so it can be read from the
        // very index that is edited or shown.
        cells->model.setData(cells->model.index(0, 0), attribute, attributeRole);
        cells->model.setData(cells->model.index(0, 1), attribute, attributeRole);
        cells->model.setData(cells->model.index(0, 2), attribute, attributeRole);
        return cells;
    }

private Q_SLOTS:
    void initTestCase()
    {
        OV_DataObjectManager *manager = OV_DataObjectManager::instance();
        // The definitions have to be loaded before the ids are looked up. A failed QVERIFY leaves
        // the function at once, and the test run then stops.
        QVERIFY(manager->load());
        eanField = manager->detailFieldId(QStringLiteral("Komponenten"), QStringLiteral("EAN"));
        countField = manager->detailFieldId(QStringLiteral("Komponenten"), QStringLiteral("Anzahl"));
        attributeRole = manager->detailFieldId(QStringLiteral("ClassifiAttribs"), QStringLiteral("AttributeId"));
        lengthField = manager->detailFieldId(QStringLiteral("ClassifiAttribs"), QStringLiteral("Length"));
        const int value = manager->detailFieldId(QStringLiteral("ClassAttribValues"), QStringLiteral("Value"));
        // The raw id is checked before the offset is added: a negative "not found" plus the offset
        // could look like a valid field.
        QVERIFY(eanField >= 0 && countField >= 0 && attributeRole >= 0 && lengthField >= 0 && value >= 0);
        valueField = value + OV_ItemDelegate::ValueFieldOffset;
        // Registers a pointer to a member of this object, which cleanupTestCase() takes back
        // before the object goes away.
        OV_ItemDelegateSource::setInstance(&source);
    }
    void cleanupTestCase() { OV_ItemDelegateSource::setInstance(nullptr); }
    // Qt Test calls this before each test function and each data row. Without it a name set by one
    // test would turn the plain line edit expected by a later one into a combo or a class editor.
    void init()
    {
        source.codeListName.clear();
        source.className.clear();
    }

    void fieldNamesJoinDefinitionAndField()
    {
        ExposedDelegate delegate;
        delegate.setDataDefinition(QStringLiteral("Komponenten"), 0);
        delegate.setDataDefinition(QStringLiteral("ClassAttribValues"), OV_ItemDelegate::ValueFieldOffset);
        // An unknown definition is registered last and with the offset already used for
        // "Komponenten"; the two names compared below must survive it.
        delegate.setDataDefinition(QStringLiteral("KeineDefinition"), 0);
        QCOMPARE(delegate.fieldNames().value(eanField), QStringLiteral("KomponentenEAN"));
        QCOMPARE(delegate.fieldNames().value(valueField), QStringLiteral("ClassAttribValuesValue"));
    }

    void codeCellOffersTheCodeList()
    {
        auto cells = listCells();
        // Has to be set before the editor is created, as createEditor() decides between combo and
        // line edit.
        source.codeListName = QStringLiteral("KomponentenEAN");
        cells->model.setData(cells->model.index(0, 0), QStringLiteral("JP"), eanField);
        std::unique_ptr<QWidget> editor(cells->editor(0));
        auto *combo = qobject_cast<QComboBox *>(editor.get());
        QVERIFY(combo);
        QVERIFY(combo->isEditable());
        QCOMPARE(combo->modelColumn(), 4);
        // A new combo has no entry selected; the stored "JP" gets in only with setEditorData().
        QCOMPARE(combo->currentIndex(), -1);
        QCOMPARE(combo->completer()->completionRole(), CodeTextRole);
        QCOMPARE(combo->completer()->filterMode(), Qt::MatchContains);
        // Sorted by column 0; the stored code found again by role 357.
        cells->delegate.setEditorData(combo, cells->model.index(0, 0));
        QCOMPARE(combo->currentText(), QStringLiteral("JP - 日本"));

        // The entry is found by its display text, but the commit has to write the code: "CH -
        // Schweiz 🇨🇭" is stored as "CH".
        combo->setCurrentIndex(combo->findText(QStringLiteral("CH - Schweiz 🇨🇭")));
        cells->commit(combo, 0);
        QCOMPARE(cells->model.index(0, 0).data(eanField).toString(), QStringLiteral("CH"));

        // Emptied: an empty value.
        combo->setEditText(QString());
        cells->commit(combo, 0);
        QVERIFY(cells->model.index(0, 0).data(eanField).toString().isEmpty());

        // A text that is no entry writes nothing.
        cells->model.setData(cells->model.index(0, 0), QStringLiteral("DE"), eanField);
        combo->setCurrentIndex(-1);
        combo->setEditText(QStringLiteral("Atlantis"));
        cells->commit(combo, 0);
        QCOMPARE(cells->model.index(0, 0).data(eanField).toString(), QStringLiteral("DE"));
    }

    // With codeListName cleared the source answers null for "KomponentenEAN", and the same column
    // gets a line edit.
    void codeCellWithoutCodeListTakesFreeText()
    {
        auto cells = listCells();
        std::unique_ptr<QWidget> editor(cells->editor(0));
        QVERIFY(!qobject_cast<QComboBox *>(editor.get()));
        QVERIFY(qobject_cast<QLineEdit *>(editor.get()));
    }

    void emptiedLineEditWritesEmpty()
    {
        auto cells = listCells();
        cells->model.setData(cells->model.index(0, 1), 12, countField);
        std::unique_ptr<QWidget> editor(cells->editor(1));
        auto *edit = qobject_cast<QLineEdit *>(editor.get());
        QVERIFY(edit);
        edit->clear();
        cells->commit(edit, 1);
        // Clearing must leave an invalid QVariant, which is neither the old 12 nor a 0 that would
        // look like an entered number.
        QVERIFY(!cells->model.index(0, 1).data(countField).isValid());
    }

    void classCell_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("written");
        QTest::newRow("code and name") << "27012301 - Schrauben" << true;
        // Blanks inside the code are ignored when it is checked, but the text is stored as typed,
        // blank included.
        QTest::newRow("blanks in the code") << "2701 2301 - Schrauben" << true;
        QTest::newRow("code alone") << "19010101" << true;
        // This code is in the class list, so it is the ending 00 that gets it refused; 27012399
        // below has eight digits and fails because no row has it.
        QTest::newRow("group code ends in 00") << "27012300 - Befestigung" << false;
        QTest::newRow("seven digits") << "2701230 - Schrauben" << false;
        QTest::newRow("unknown class") << "27012399 - Muttern" << false;
        QTest::newRow("letters") << "2701230X - Schrauben" << false;
        QTest::newRow("name only") << "Schrauben" << false;
    }
    // The cell starts with "vorher", so a refused text shows as an unchanged cell. Value and
    // signal go together: a written class is announced exactly once, a refused one not at all.
    void classCell()
    {
        QFETCH(QString, typed);
        QFETCH(bool, written);
        auto cells = listCells();
        source.className = QStringLiteral("KomponentenEAN");
        cells->model.setData(cells->model.index(0, 0), QStringLiteral("vorher"), eanField);
        std::unique_ptr<QWidget> editor(cells->editor(0));
        auto *edit = qobject_cast<QLineEdit *>(editor.get());
        QVERIFY(edit);
        QVERIFY(edit->completer());
        QCOMPARE(edit->completer()->completionRole(), 356);
        // Column 1 holds code and name, the form in which the first data rows are typed.
        QCOMPARE(edit->completer()->completionColumn(), 1);
        QSignalSpy changed(&cells->delegate, &OV_ItemDelegate::classificationClassChanged);
        edit->setText(typed);
        cells->commit(edit, 0);
        QCOMPARE(cells->model.index(0, 0).data(eanField).toString(), written ? typed : QStringLiteral("vorher"));
        QCOMPARE(changed.size(), written ? 1 : 0);
    }

    // An empty chosenKey selects no entry, and a null editText leaves the text of the combo alone.
    // The stored value "vorher" is the cell's starting content and so also means "refused".
    void attributeCombo_data()
    {
        QTest::addColumn<QString>("attribute");
        QTest::addColumn<QString>("chosenKey");
        QTest::addColumn<QString>("editText");
        QTest::addColumn<QString>("stored");
        QTest::newRow("boolean chosen") << "AAA001" << "CAA016" << QString() << "CAA016";
        // For the boolean attribute the selected key counts and the edited text is ignored, unlike
        // the AAB002 rows, where an edited text is judged itself.
        QTest::newRow("boolean with edited text keeps the key") << "AAA001" << "CAA017" << "nein!" << "CAA017";
        QTest::newRow("code - name stores the code") << "AAB002" << "A1" << QString() << "A1";
        // The text wins over the selected A2: it is cut at the hyphen and trimmed, "  A1 - Buche"
        // gives "A1", and that is a listed key. The different name after the hyphen doesn't
        // matter.
        QTest::newRow("edited text cut before the hyphen") << "AAB002" << "A2" << "  A1 - Buche" << "A1";
        QTest::newRow("a code of the list typed") << "AAB002" << QString() << "A2" << "A2";
        // An attribute with a value list stores only its codes: another
        // text is refused with a message and the cell keeps its value.
        QTest::newRow("typed text refused") << "AAB002" << QString() << "rot" << "vorher";
        QTest::newRow("edited text refused") << "AAB002" << "A2" << "Eiche massiv" << "vorher";
        // Cut the same way this gives "B7", which the list lacks, so neither B7 nor the selected
        // A2 is stored.
        QTest::newRow("edited code not listed refused") << "AAB002" << "A2" << "  B7 - Buche" << "vorher";
    }
    void attributeCombo()
    {
        QFETCH(QString, attribute);
        QFETCH(QString, chosenKey);
        QFETCH(QString, editText);
        QFETCH(QString, stored);
        auto cells = attributeCells(attribute);
        cells->model.setData(cells->model.index(0, 1), QStringLiteral("vorher"), valueField);
        // An editable combo can insert typed text into its model, and this model is shared with
        // the other tests; the count is compared again at the end.
        const int rowsBefore = source.valueModelForAttribute(attribute)->rowCount();
        std::unique_ptr<QWidget> editor(cells->editor(1));
        auto *combo = qobject_cast<QComboBox *>(editor.get());
        QVERIFY(combo);
        QCOMPARE(combo->modelColumn(), 1);
        QCOMPARE(combo->completer()->completionRole(), 10309);
        // findData() searches the combo's model column, here 1; that works because
        // delegateTestRow() put the key on that column as well.
        if (!chosenKey.isEmpty())
            combo->setCurrentIndex(combo->findData(chosenKey, CodeRole));
        if (!editText.isNull())
            combo->setEditText(editText);
        // Created ahead of the commits, so that a message raised by either of them is caught and
        // listed.
        MessageBoxCloser boxes;
        cells->commit(combo, 1);
        // Leaving the cell commits once more: one message.
        cells->commit(combo, 1);
        QCOMPARE(cells->model.index(0, 1).data(valueField).toString(), stored);
        // The message quotes the full text still standing in the combo, so "  B7 - Buche" appears
        // with its leading blanks and not as "B7". The two-argument arg() fills both places in one
        // pass, so a percent sign in the typed text can't be taken for a place marker.
        QCOMPARE(boxes.boxes,
                 stored == QLatin1String("vorher")
                     ? QStringList {QStringLiteral("Value not stored|\"%1\" is not one of the values the attribute %2 "
                                                   "allows; choose one of its list.")
                                        .arg(combo->currentText(), attribute)}
                     : QStringList());
        // The shared value list is left as it was.
        QCOMPARE(source.valueModelForAttribute(attribute)->rowCount(), rowsBefore);
    }

    // ZZZ999 has no value model, so the field type decides: type 6 in column 1 brings a line edit
    // with the double validator.
    void attributeWithoutValuesGetsTheTypedEditor()
    {
        auto cells = attributeCells(QStringLiteral("ZZZ999"));
        cells->delegate.setFieldTypes({10, 6, 10});
        std::unique_ptr<QWidget> editor(cells->editor(1));
        auto *edit = qobject_cast<QLineEdit *>(editor.get());
        QVERIFY(edit);
        QVERIFY(qobject_cast<const OV_DoubleValidator *>(edit->validator()));
    }

    // The cell holds just the key "A1"; setEditorData() has to find its row and show the text from
    // column 1.
    void storedValueFoundAgain()
    {
        auto cells = attributeCells(QStringLiteral("AAB002"));
        cells->model.setData(cells->model.index(0, 1), QStringLiteral("A1"), valueField);
        std::unique_ptr<QWidget> editor(cells->editor(1));
        auto *combo = qobject_cast<QComboBox *>(editor.get());
        QVERIFY(combo);
        cells->delegate.setEditorData(combo, cells->model.index(0, 1));
        QCOMPARE(combo->currentText(), QStringLiteral("A1 - Stahl"));
    }

    void display_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("shown");
        QTest::newRow("code shows its text") << 0 << 0 << "JP" << "JP - 日本";
        QTest::newRow("code without entry shows the code") << 0 << 0 << "XX" << "XX";
        // The code list is registered for the EAN field only, so the same "JP" in the count column
        // stays a plain text.
        QTest::newRow("other column unchanged") << 0 << 1 << "JP" << "JP";
        QTest::newRow("attribute value key shows its text") << 1 << 1 << "A2" << "A2 - Holz";
        // The cell itself is empty; "35" comes from attributeLength() for AAB002.
        QTest::newRow("attribute length from the cache") << 1 << 0 << "" << "35";
        // The blanks around the key are dropped for the lookup, so " A1 " finds "A1".
        QTest::newRow("language column by value text") << 1 << 2 << " A1 " << "A1 - Stahl";
    }
    void display()
    {
        QFETCH(int, mode);
        QFETCH(int, column);
        QFETCH(QString, value);
        QFETCH(QString, shown);
        source.codeListName = QStringLiteral("KomponentenEAN");
        auto cells = mode == 1 ? attributeCells(QStringLiteral("AAB002")) : listCells();
        const int role = cells->delegate.fieldIds().at(column);
        // The value is stored twice, as the display text and under the field's role, so the raw
        // text is there to be shown when no lookup replaces it, as with "XX".
        cells->model.setData(cells->model.index(0, column), value, Qt::DisplayRole);
        cells->model.setData(cells->model.index(0, column), value, role);
        QCOMPARE(cells->shown(column), shown);
    }

    // Column 2 has no field id or type here, only a double under Qt::EditRole. QDoubleSpinBox has
    // two decimals by default, so three must have been set by the delegate.
    void doubleSpinShowsThreeDecimals()
    {
        auto cells = listCells();
        cells->model.setData(cells->model.index(0, 2), 2.5, Qt::EditRole);
        std::unique_ptr<QWidget> editor(cells->editor(2));
        auto *spin = qobject_cast<QDoubleSpinBox *>(editor.get());
        QVERIFY(spin);
        QCOMPARE(spin->decimals(), 3);
    }

    // The number validators drop nothing: every text is acceptable and the
    // position stays (at -1 the keys typed into an emptied cell were lost);
    // the cell reads the number when it is committed (tests/gui_numeric).
    void validators_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("text");
        QTest::newRow("int empty") << 2 << "";
        // Type 2 is checked with the integer rows, type 6 with the double rows; "abc" and "zwei"
        // are there because even they must pass as Acceptable.
        QTest::newRow("int number") << 2 << "42";
        QTest::newRow("int negative") << 2 << "-7";
        QTest::newRow("int letters") << 2 << "abc";
        QTest::newRow("int mixed") << 2 << "4a";
        QTest::newRow("double empty") << 6 << "";
        QTest::newRow("double number") << 6 << "1.25";
        QTest::newRow("double comma") << 6 << "1,25";
        QTest::newRow("double letters") << 6 << "zwei";
    }
    void validators()
    {
        QFETCH(int, type);
        QFETCH(QString, text);
        auto cells = listCells();
        cells->delegate.setFieldTypes({10, type});
        std::unique_ptr<QWidget> editor(cells->editor(1));
        auto *edit = qobject_cast<QLineEdit *>(editor.get());
        QVERIFY(edit);
        QVERIFY(edit->validator());
        // validate() takes text and position by reference and may change both, so it works on
        // copies, which are then compared with the originals. The position starts behind the last
        // character, where a typing user would be.
        QString input = text;
        int pos = int(text.size());
        QCOMPARE(int(edit->validator()->validate(input, pos)), int(QValidator::Acceptable));
        QCOMPARE(input, text);
        QCOMPARE(pos, int(text.size()));
    }

    // Emptied and typed into again, the cell editor shows what was typed.
    void emptiedCellTakesKeys()
    {
        auto cells = listCells();
        cells->delegate.setFieldTypes({10, 6});
        std::unique_ptr<QWidget> editor(cells->editor(1));
        auto *edit = qobject_cast<QLineEdit *>(editor.get());
        QVERIFY(edit);
        edit->setText(QStringLiteral("10"));
        edit->selectAll();
        // del() removes the selected "10" and leaves the field empty, the state in which the next
        // input has to get through. insert() keeps its text only if the validator doesn't reject
        // the result, so "62,5" also tests the comma.
        edit->del();
        edit->insert(QStringLiteral("62,5"));
        QCOMPARE(edit->text(), QStringLiteral("62,5"));
    }
};

} // namespace

IV_TEST_CLASS(ItemDelegateTest)
#include "tst_item_delegate.moc"
