/*
 * Tests the delegates, the clickable label, the icons and the tree combo box mostly without a
 * surrounding view. Delegates are called directly with a small QStandardItemModel, a hand-made
 * style option and, where needed, hand-made mouse events, in the order in which a view would call
 * them. Effects are then read from the model, from signal spies or from pixels painted into a
 * QImage. The tree box tests show a real widget, because they depend on its pop-up and its layout.
 * Application-wide state, namely the translator and the icon theme name, is changed by two tests
 * and put back by them.
 */
#include "GuiTestMain.h"

#include "gui/delegates/OV_ButtonChangeStateDelegate.h"
#include "gui/delegates/OV_ButtonDelegate.h"
#include "gui/delegates/OV_LanguagesComboBoxDelegate.h"
#include "gui/delegates/OV_TextDelegates.h"
#include "gui/widgets/ClickableLabel.h"
#include "gui/widgets/KQTreeBox.h"
#include "gui/widgets/OV_Icons.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QDateTime>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QStyleOptionViewItem>
#include <QTest>
#include <QTranslator>
#include <QCoreApplication>
#include <QTreeView>

#include <memory>

namespace {

// Gives the tests the protected initStyleOption of the text delegates.
template <class Delegate>
struct OpenDelegate : Delegate
{
    // Returns the text the delegate would draw, without painting: initStyleOption() fills the
    // option from the index and the delegate then sets its own text. The "this->" is required
    // because the base class depends on the template parameter.
    QString textOf(const QModelIndex &index) const
    {
        QStyleOptionViewItem option;
        this->initStyleOption(&option, index);
        return option.text;
    }
};

// Follows Qt's rules for the two button values: button() is the one that caused the event,
// buttons() those held after it. A move therefore has no causing button but the left one held,
// which makes it a drag; a release has the left one as cause and none held.
QMouseEvent mouse(QEvent::Type type, QPoint pos)
{
    const Qt::MouseButton b = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    return QMouseEvent(type, QPointF(pos), QPointF(pos), b, type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton,
                       Qt::NoModifier);
}

} // namespace

// Slots run in the order of declaration, and each builds its own model and delegate, so none
// relies on the result of another.
class TestWidgets : public QObject
{
    Q_OBJECT

private slots:
    void clickableLabel_anyButtonClicks_data();
    void clickableLabel_anyButtonClicks();

    void languageDelegate_storesCodeOfChosenText_data();
    void languageDelegate_storesCodeOfChosenText();
    void languageDelegate_editorShowsCellText();

    void stateDelegate_stampsNextColumn_data();
    void stateDelegate_stampsNextColumn();

    void stateDelegate_translatedConfirmedStamps();

    void buttonDelegate_pressesAndClicks_data();
    void buttonDelegate_pressesAndClicks();
    void buttonDelegate_dragPressesNewRow();
    void buttonDelegate_releaseWithoutPressClicksNothing();
    void buttonDelegate_paintsTextWhenIconMissing();

    void textDelegates_composeFields_data();
    void textDelegates_composeFields();
    void gridDelegate_drawsOutline();

    void icons_fallBackToDrawn_data();
    void icons_fallBackToDrawn();

    void treeBox_showsChosenNodeWithSiblings();
    void treeBox_branchMarkKeepsPopupOpen();
};

void TestWidgets::clickableLabel_anyButtonClicks_data()
{
    QTest::addColumn<Qt::MouseButton>("button");
    QTest::newRow("left") << Qt::LeftButton;
    QTest::newRow("right") << Qt::RightButton;
    QTest::newRow("middle") << Qt::MiddleButton;
}

void TestWidgets::clickableLabel_anyButtonClicks()
{
    QFETCH(Qt::MouseButton, button);
    ClickableLabel label;
    label.setText(QStringLiteral("Connected to Orvelo\u00AE 🚀"));
    // Makes the text selectable on purpose; without this flag QLabel would select nothing anyway
    // and the last check would prove nothing.
    label.setTextInteractionFlags(Qt::TextSelectableByMouse);
    label.resize(200, 30);
    label.show();
    QSignalSpy spy(&label, &ClickableLabel::clicked);
    QTest::mousePress(&label, button, Qt::NoModifier, QPoint(10, 10));
    QTest::mouseRelease(&label, button, Qt::NoModifier, QPoint(10, 10));
    // One press and release pair must give one signal, so emitting on both halves would fail with
    // 2.
    QCOMPARE(spy.count(), 1);
    // The press is not handed to QLabel: nothing was selected.
    QVERIFY(!label.hasSelectedText());
}

void TestWidgets::languageDelegate_storesCodeOfChosenText_data()
{
    QTest::addColumn<QStringList>("items");
    QTest::addColumn<QVariantHash>("values");
    // Index to select in the editor; -1 means leave the box as createEditor() set it up.
    QTest::addColumn<int>("chosen");
    QTest::addColumn<QString>("stored");

    const QStringList langs { QStringLiteral("de - Deutsch"), QStringLiteral("en - English"),
                              QStringLiteral("zh - 中文"), QStringLiteral("ta - தமிழ்") };
    // The numbers equal the positions in the list: choosing entry 2, "zh - 中文", must store "zh",
    // the key whose value is 2.
    QVariantHash codes { { QStringLiteral("de"), 0 }, { QStringLiteral("en"), 1 }, { QStringLiteral("zh"), 2 },
                         { QStringLiteral("ta"), 3 } };
    QTest::newRow("first entry preselected") << langs << codes << -1 << QStringLiteral("de");
    QTest::newRow("second") << langs << codes << 1 << QStringLiteral("en");
    QTest::newRow("non-latin text") << langs << codes << 2 << QStringLiteral("zh");
    QTest::newRow("region language") << langs << codes << 3 << QStringLiteral("ta");
    QTest::newRow("empty value table writes empty") << langs << QVariantHash() << 1 << QString();
    // Entry 1 exists in the list but no key has the value 1, so an empty string is written instead
    // of the shown text.
    QVariantHash partial { { QStringLiteral("de"), 0 } };
    QTest::newRow("entry without value writes empty") << langs << partial << 1 << QString();
    QTest::newRow("no items") << QStringList() << codes << -1 << QString();
}

void TestWidgets::languageDelegate_storesCodeOfChosenText()
{
    QFETCH(QStringList, items);
    QFETCH(QVariantHash, values);
    QFETCH(int, chosen);
    QFETCH(QString, stored);

    // The data column carries a QVariantHash, so the table is rebuilt here with the int values the
    // delegate takes.
    QHash<QString, int> table;
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        table.insert(it.key(), it.value().toInt());
    OV_LanguagesComboBoxDelegate delegate;
    // The old entries are set first to show that both setters replace and do not add: with four
    // languages the box must count 4, not 5.
    delegate.setItems({ QStringLiteral("old") });
    delegate.setItemValues({ { QStringLiteral("old"), 0 } });
    delegate.setItems(items);
    delegate.setItemValues(table);

    QStandardItemModel model(1, 1);
    // A starting text lets the rows that expect an empty result tell a written empty value from a
    // cell that was never touched.
    model.setData(model.index(0, 0), QStringLiteral("unchanged"));
    // Declared before the editor so that it is destroyed after it. The editor then removes itself
    // from its parent; in the reverse order the parent would delete it first and the unique_ptr a
    // second time.
    QWidget parent;
    std::unique_ptr<QWidget> editor(delegate.createEditor(&parent, QStyleOptionViewItem(), model.index(0, 0)));
    auto *box = qobject_cast<QComboBox *>(editor.get());
    QVERIFY(box);
    QCOMPARE(box->count(), items.size());
    // The first entry is selected straight after creation, so closing the editor without a choice
    // stores the first language. With no entries the index is -1.
    QCOMPARE(box->currentIndex(), items.isEmpty() ? -1 : 0);
    if (chosen >= 0)
        box->setCurrentIndex(chosen);
    delegate.setModelData(box, &model, model.index(0, 0));
    QCOMPARE(model.data(model.index(0, 0), Qt::EditRole).toString(), stored);
}

void TestWidgets::languageDelegate_editorShowsCellText()
{
    OV_LanguagesComboBoxDelegate delegate;
    delegate.setItems({ QStringLiteral("de - Deutsch"), QStringLiteral("fr - Français") });
    QStandardItemModel model(2, 1);
    model.setData(model.index(0, 0), QStringLiteral("fr - Français"));
    model.setData(model.index(1, 0), QStringLiteral("fr - français")); // case differs: no match
    QWidget parent;
    std::unique_ptr<QWidget> editor(delegate.createEditor(&parent, QStyleOptionViewItem(), model.index(0, 0)));
    auto *box = static_cast<QComboBox *>(editor.get());
    delegate.setEditorData(box, model.index(0, 0));
    QCOMPARE(box->currentIndex(), 1);
    // Moves away from entry 1 first, so that a wrong match with the differently cased text in row
    // 1 would show as index 1.
    box->setCurrentIndex(0);
    delegate.setEditorData(box, model.index(1, 0));
    QCOMPARE(box->currentIndex(), 0);

    QStyleOptionViewItem option;
    option.rect = QRect(5, 7, 120, 22);
    delegate.updateEditorGeometry(box, option, model.index(0, 0));
    // The editor covers the cell exactly, with no margin added.
    QCOMPARE(box->geometry(), option.rect);
}

void TestWidgets::stateDelegate_stampsNextColumn_data()
{
    QTest::addColumn<int>("entry");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("stamped");
    QTest::newRow("confirmed") << 0 << QStringLiteral("Confirmed") << true;
    QTest::newRow("pending") << 1 << QStringLiteral("Pending") << false;
}

void TestWidgets::stateDelegate_stampsNextColumn()
{
    QFETCH(int, entry);
    QFETCH(QString, text);
    QFETCH(bool, stamped);

    // A tree model: the stamp goes to the sibling under the same parent.
    QStandardItemModel model;
    auto *parentItem = new QStandardItem(QStringLiteral("channel"));
    model.appendRow(parentItem);
    // State goes into column 2 and the date into column 3, below the "channel" row. Looking up the
    // date cell without the parent would miss it, because the top level has one column. The model
    // owns the items from here on.
    parentItem->appendRow({ new QStandardItem, new QStandardItem, new QStandardItem, new QStandardItem });
    const QModelIndex stateCell = model.index(0, 2, model.index(0, 0));
    const QModelIndex dateCell = model.index(0, 3, model.index(0, 0));
    // An old date is put in first, so both outcomes are visible: Confirmed must replace it with
    // the current time and Pending must remove it.
    model.setData(dateCell, QDateTime(QDate(2001, 2, 3), QTime(4, 5)));

    OV_ButtonChangeStateDelegate delegate;
    QWidget parent;
    std::unique_ptr<QWidget> editor(delegate.createEditor(&parent, QStyleOptionViewItem(), stateCell));
    auto *box = static_cast<QComboBox *>(editor.get());
    QCOMPARE(box->count(), 2);
    QCOMPARE(box->itemText(0), QStringLiteral("Confirmed"));
    QCOMPARE(box->itemText(1), QStringLiteral("Pending"));
    box->setCurrentIndex(entry);
    const QDateTime before = QDateTime::currentDateTime();
    delegate.setModelData(box, &model, stateCell);
    QCOMPARE(stateCell.data(Qt::EditRole).toString(), text);
    const QDateTime stamp = dateCell.data(Qt::EditRole).toDateTime();
    if (stamped) {
        QVERIFY(stamp.isValid());
        // Allows one second below the noted time, so a stamp that lost its milliseconds still
        // passes: 12:00:05.000 is accepted after a start at 12:00:05.700.
        QVERIFY(stamp >= before.addMSecs(-1000) && stamp <= QDateTime::currentDateTime());
    } else {
        // Pending leaves a value in the cell, but one that converts to a null date and time; the
        // cell is not reset to an invalid variant.
        QVERIFY(dateCell.data(Qt::EditRole).isValid());
        QVERIFY(stamp.isNull());
    }
    // The row's other cells and the top-level row stay untouched.
    QVERIFY(!model.index(0, 1, model.index(0, 0)).data().isValid());
    QCOMPARE(model.index(0, 0).data().toString(), QStringLiteral("channel"));
}

namespace {

// A German translation of the two state texts.
class StateTranslator : public QTranslator
{
public:
    QString translate(const char *context, const char *source, const char *, int) const override
    {
        // Limits the answers to the delegate's own context, so the same words used by another
        // class stay untranslated.
        if (qstrcmp(context, "OV_ButtonChangeStateDelegate") != 0)
            return QString();
        if (qstrcmp(source, "Confirmed") == 0)
            return QStringLiteral("Bestätigt");
        if (qstrcmp(source, "Pending") == 0)
            return QStringLiteral("Ausstehend");
        return QString();
    }
    // The base class reports empty as long as no file is loaded, and installTranslator() returns
    // false for an empty translator, which would fail the check in the test below.
    bool isEmpty() const override { return false; }
};

} // namespace

// Shows that stamping does not hang on the English word: the cell receives "Bestätigt" and the
// date is still set, then removed again by "Ausstehend".
void TestWidgets::stateDelegate_translatedConfirmedStamps()
{
    StateTranslator german;
    // Installed before the delegate and the editor are made, so the entry texts are already looked
    // up in German.
    QVERIFY(QCoreApplication::installTranslator(&german));
    QStandardItemModel model(1, 2);
    OV_ButtonChangeStateDelegate delegate;
    QWidget parent;
    std::unique_ptr<QWidget> editor(delegate.createEditor(&parent, QStyleOptionViewItem(), model.index(0, 0)));
    auto *box = static_cast<QComboBox *>(editor.get());
    QCOMPARE(box->itemText(0), QStringLiteral("Bestätigt"));
    box->setCurrentIndex(0);
    delegate.setModelData(box, &model, model.index(0, 0));
    QVERIFY(model.index(0, 1).data().toDateTime().isValid());
    box->setCurrentIndex(1);
    delegate.setModelData(box, &model, model.index(0, 0));
    QCOMPARE(model.index(0, 0).data().toString(), QStringLiteral("Ausstehend"));
    QVERIFY(model.index(0, 1).data().toDateTime().isNull());
    // Later tests expect the English texts. If a check above returns early, the destructor of the
    // translator removes it as well.
    QCoreApplication::removeTranslator(&german);
}

// Cell (0, 0, 200, 30), button width 30: the button spans x 168..197, y 2..27.
void TestWidgets::buttonDelegate_pressesAndClicks_data()
{
    QTest::addColumn<QPoint>("press");
    // Consumed is the return value of editorEvent(), pressed means that a repaint was requested.
    // They are separate columns because the rim of the button swallows the event without pressing.
    QTest::addColumn<bool>("pressConsumed");
    QTest::addColumn<bool>("pressed");
    QTest::addColumn<QPoint>("release");
    QTest::addColumn<bool>("releaseConsumed");
    QTest::addColumn<bool>("clicked");

    QTest::newRow("on the button") << QPoint(180, 15) << true << true << QPoint(180, 15) << true << true;
    QTest::newRow("left of the button") << QPoint(100, 15) << false << false << QPoint(100, 15) << false
                                        << false;
    QTest::newRow("button's left edge is outside") << QPoint(168, 15) << false << false << QPoint(168, 15)
                                                   << false << false;
    QTest::newRow("top 2 pixels consumed only") << QPoint(180, 2) << true << false << QPoint(180, 15) << true
                                                << false;
    QTest::newRow("bottom 2 pixels consumed only") << QPoint(180, 27) << true << false << QPoint(180, 15)
                                                   << true << false;
    QTest::newRow("released off the button") << QPoint(180, 15) << true << true << QPoint(50, 15) << false
                                             << false;
    // The release must hit the same inner area as the press: at y 2 it is still swallowed, but no
    // click follows.
    QTest::newRow("released on button's top rim") << QPoint(180, 15) << true << true << QPoint(180, 2) << true
                                                  << false;
}

void TestWidgets::buttonDelegate_pressesAndClicks()
{
    QFETCH(QPoint, press);
    QFETCH(bool, pressConsumed);
    QFETCH(bool, pressed);
    QFETCH(QPoint, release);
    QFETCH(bool, releaseConsumed);
    QFETCH(bool, clicked);

    QStandardItemModel model(3, 12);
    OV_ButtonDelegate delegate;
    delegate.buttonText = QStringLiteral("...");
    delegate.buttonWidth = 30;
    QStyleOptionViewItem option;
    option.rect = QRect(0, 0, 200, 30);
    // Row 1 and column 11 differ from each other and from 0, so swapped or missing signal
    // arguments would be noticed.
    const QModelIndex cell = model.index(1, 11);
    // With a width of 30 in a cell of 200 the button starts at 200 - 30 - 2 = 168, leaving 2
    // pixels on the right. Its top is 2 and its height 30 - 5 = 25.
    QCOMPARE(delegate.buttonRect(option.rect), QRect(168, 2, 30, 25));

    QSignalSpy repaint(&model, &QAbstractItemModel::dataChanged);
    QSignalSpy click(&delegate, &OV_ButtonDelegate::clicked);

    QMouseEvent p = mouse(QEvent::MouseButtonPress, press);
    QCOMPARE(delegate.editorEvent(&p, &model, option, cell), pressConsumed);
    // The delegate asks for a repaint through the model's dataChanged signal, so counting that
    // signal tells whether the button went down.
    QCOMPARE(repaint.count(), pressed ? 1 : 0);
    if (pressed) {
        QCOMPARE(repaint.at(0).at(0).value<QModelIndex>(), cell);
        // An empty role list in dataChanged means that all roles may have changed.
        QVERIFY(repaint.at(0).at(2).value<QList<int>>().isEmpty());
    }

    QMouseEvent r = mouse(QEvent::MouseButtonRelease, release);
    // Goes to the same delegate object as the press, because the delegate remembers the pressed
    // cell between the two events.
    QCOMPARE(delegate.editorEvent(&r, &model, option, cell), releaseConsumed);
    // The release repaints the pressed cell whether or not it clicks.
    QCOMPARE(repaint.count(), pressed ? 2 : 0);
    QCOMPARE(click.count(), clicked ? 1 : 0);
    if (clicked) {
        QCOMPARE(click.at(0).at(0).toInt(), 1);
        QCOMPARE(click.at(0).at(1).toInt(), 11);
    }
}

void TestWidgets::buttonDelegate_dragPressesNewRow()
{
    QStandardItemModel model(3, 1);
    OV_ButtonDelegate delegate; // button width 60
    QStyleOptionViewItem option;
    // With the width of 60 the button begins at 200 - 60 - 2 = 138, so x 170 and x 175 both lie on
    // it.
    option.rect = QRect(0, 0, 200, 30);
    QSignalSpy repaint(&model, &QAbstractItemModel::dataChanged);
    QSignalSpy click(&delegate, &OV_ButtonDelegate::clicked);

    QMouseEvent press = mouse(QEvent::MouseButtonPress, QPoint(170, 15));
    QVERIFY(delegate.editorEvent(&press, &model, option, model.index(0, 0)));
    // Moving over the same row's button changes nothing more.
    QMouseEvent sameRow = mouse(QEvent::MouseMove, QPoint(175, 15));
    QVERIFY(delegate.editorEvent(&sameRow, &model, option, model.index(0, 0)));
    QCOMPARE(repaint.count(), 1);
    // Dragging onto row 2's button presses that one.
    option.rect = QRect(0, 60, 200, 30);
    QMouseEvent move = mouse(QEvent::MouseMove, QPoint(170, 75));
    QVERIFY(delegate.editorEvent(&move, &model, option, model.index(2, 0)));
    QCOMPARE(repaint.count(), 2);
    QCOMPARE(repaint.at(1).at(0).value<QModelIndex>(), model.index(2, 0));
    // Released outside every button: the pressed cell repaints, no click.
    option.rect = QRect(0, 30, 200, 30);
    QMouseEvent release = mouse(QEvent::MouseButtonRelease, QPoint(20, 45));
    QVERIFY(!delegate.editorEvent(&release, &model, option, model.index(1, 0)));
    QCOMPARE(repaint.count(), 3);
    // The repaint goes to row 2, which was pressed last, and not to row 1, where the mouse was
    // released.
    QCOMPARE(repaint.at(2).at(0).value<QModelIndex>(), model.index(2, 0));
    QCOMPARE(click.count(), 0);
}

void TestWidgets::buttonDelegate_releaseWithoutPressClicksNothing()
{
    QStandardItemModel model(2, 1);
    OV_ButtonDelegate delegate;
    QStyleOptionViewItem option;
    option.rect = QRect(0, 0, 200, 30);
    QSignalSpy repaint(&model, &QAbstractItemModel::dataChanged);
    QSignalSpy click(&delegate, &OV_ButtonDelegate::clicked);
    QMouseEvent release = mouse(QEvent::MouseButtonRelease, QPoint(170, 15));
    // The event is swallowed because it lies on the button, but without a remembered press there
    // is no cell to repaint and nothing to click.
    QVERIFY(delegate.editorEvent(&release, &model, option, model.index(0, 0)));
    QCOMPARE(repaint.count(), 0);
    QCOMPARE(click.count(), 0);
}

void TestWidgets::buttonDelegate_paintsTextWhenIconMissing()
{
    QStandardItemModel model(1, 1);
    QStyleOptionViewItem option;
    option.rect = QRect(0, 0, 120, 30);
    option.palette = QPalette();

    // Uses a new delegate and a freshly filled white image per call, so two results differ only
    // through the icon path and text passed in.
    auto render = [&](const QString &iconPath, const QString &text) {
        OV_ButtonDelegate delegate;
        delegate.iconPath = iconPath;
        delegate.buttonText = text;
        QImage img(120, 30, QImage::Format_ARGB32);
        img.fill(Qt::white);
        QPainter p(&img);
        delegate.paint(&p, option, model.index(0, 0));
        // Painting has to be finished before the image is handed out.
        p.end();
        return img;
    };
    const QImage missingIcon = render(QStringLiteral(":/images/Icons/other/no_such.png"), QStringLiteral("delete"));
    const QImage textOnly = render(QString(), QStringLiteral("delete"));
    const QImage withIcon = render(QStringLiteral(":/images/Icons/other/delete.png"), QStringLiteral("delete"));
    // A path that cannot be loaded must give the same pixels as no path at all, so the button
    // never ends up blank because of a missing picture.
    QCOMPARE(missingIcon, textOnly);
    QVERIFY(withIcon != textOnly);
    // The drawn icon is there, with colour in it.
    const QImage icon(QStringLiteral(":/images/Icons/other/delete.png"));
    QVERIFY(!icon.isNull());
}

void TestWidgets::textDelegates_composeFields_data()
{
    QTest::addColumn<QString>("delegate");
    // QVariantMap keys are strings, so the role numbers are written as text and turned back with
    // toInt() in the test.
    QTest::addColumn<QVariantMap>("fields"); // role number as text -> value
    QTest::addColumn<QString>("text");

    QTest::newRow("assortment, all parts") << "assortment"
                                           << QVariantMap { { "369", "ACME" }, { "374", "S-01" }, { "361", "Gärten 🌱" } }
                                           << QStringLiteral("ACME - S-01 - Gärten 🌱");
    QTest::newRow("assortment, name only") << "assortment" << QVariantMap { { "361", "Pool" } }
                                           << QStringLiteral("Pool");
    QTest::newRow("assortment, no short code") << "assortment"
                                               << QVariantMap { { "374", "S-01" }, { "361", "Küche" } }
                                               << QStringLiteral("S-01 - Küche");
    // Roles 369 and 374 vanish together with their separator when they are not set, but the part
    // from role 361 always follows: with it empty, "ACME - " keeps its trailing separator.
    QTest::newRow("assortment, no id") << "assortment" << QVariantMap { { "369", "ACME" }, { "361", "" } }
                                       << QStringLiteral("ACME - ");
    QTest::newRow("supplier") << "supplier" << QVariantMap { { "359", "Zoë" }, { "365", "சென்னை" } }
                              << QStringLiteral("Zoë - சென்னை");
    // Here both parts and the separator are always put together, so a cell without data gives " -
    // ".
    QTest::newRow("supplier, empty fields") << "supplier" << QVariantMap() << QStringLiteral(" - ");
}

void TestWidgets::textDelegates_composeFields()
{
    QFETCH(QString, delegate);
    QFETCH(QVariantMap, fields);
    QFETCH(QString, text);

    QStandardItemModel model(1, 1);
    // The normal display text is set too, so a delegate that failed to replace it would show up in
    // each row.
    model.setData(model.index(0, 0), QStringLiteral("display text"));
    for (auto it = fields.cbegin(); it != fields.cend(); ++it)
        model.setData(model.index(0, 0), it.value(), it.key().toInt());
    // The delegate type is a template argument and cannot be a data column, hence the name in the
    // row and the branch here.
    if (delegate == QLatin1String("assortment")) {
        OpenDelegate<OV_Assortment_KzIdName_delegate> d;
        QCOMPARE(d.textOf(model.index(0, 0)), text);
    } else {
        OpenDelegate<OV_Supplier_Delegate> d;
        QCOMPARE(d.textOf(model.index(0, 0)), text);
    }
}

void TestWidgets::gridDelegate_drawsOutline()
{
    QStandardItemModel model(1, 1);
    OV_ArticleGridDelegate delegate;
    QStyleOptionViewItem option;
    // Starts away from the image corner so that painting outside the cell can be detected: (10,
    // 10) is the corner of the outline, (35, 10) lies on its top edge, and (5, 5) is outside and
    // must stay white.
    option.rect = QRect(10, 10, 50, 20);
    QImage img(80, 40, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    delegate.paint(&p, option, model.index(0, 0));
    p.end();
    QCOMPARE(img.pixelColor(10, 10), OV_ArticleGridDelegate::gridColor());
    QCOMPARE(img.pixelColor(35, 10), OV_ArticleGridDelegate::gridColor());
    QCOMPARE(img.pixelColor(5, 5), QColor(Qt::white));
}

void TestWidgets::icons_fallBackToDrawn_data()
{
    QTest::addColumn<int>("glyph");
    QTest::addColumn<QString>("drawn");
    QTest::newRow("duplicate") << int(OV_Icons::Duplicate) << ":/images/Icons/other/copy.png";
    QTest::newRow("delete") << int(OV_Icons::Delete) << ":/images/Icons/other/delete.png";
}

void TestWidgets::icons_fallBackToDrawn()
{
    QFETCH(int, glyph);
    QFETCH(QString, drawn);
    const QString theme = QIcon::themeName();
    QIcon::setThemeName(QString()); // a desktop without an icon theme
    const QIcon icon = OV_Icons::icon(OV_Icons::Glyph(glyph));
    // Put back before the first check, because a failing QVERIFY or QCOMPARE returns at once and
    // would leave later tests without a theme.
    QIcon::setThemeName(theme);
    QVERIFY(!icon.isNull());
    const QImage expected(drawn);
    QVERIFY(!expected.isNull());
    // Images in different formats do not compare equal even with the same pixels, so the rendered
    // one is converted first.
    QCOMPARE(icon.pixmap(32, 32).toImage().convertToFormat(expected.format()), expected);
}

namespace {

// root: "Europe" {"Deutschland", "France"}, "Asia" {"日本", "India" {"Tamil Nadu"}}
QStandardItemModel *makeTree(QObject *parent)
{
    // The parent owns the model, and the model owns its items, so the tests have nothing to
    // delete.
    auto *m = new QStandardItemModel(parent);
    auto *eu = new QStandardItem(QStringLiteral("Europe"));
    eu->appendRow(new QStandardItem(QStringLiteral("Deutschland")));
    eu->appendRow(new QStandardItem(QStringLiteral("France")));
    auto *as = new QStandardItem(QStringLiteral("Asia"));
    as->appendRow(new QStandardItem(QStringLiteral("日本")));
    auto *in = new QStandardItem(QStringLiteral("India"));
    in->appendRow(new QStandardItem(QStringLiteral("Tamil Nadu")));
    as->appendRow(in);
    m->appendRow(eu);
    m->appendRow(as);
    return m;
}

} // namespace

void TestWidgets::treeBox_showsChosenNodeWithSiblings()
{
    KQTreeBox box;
    QCOMPARE(box.size(), QSize(200, 30));
    QVERIFY(qobject_cast<QTreeView *>(box.view()));
    box.setModel(makeTree(&box));
    box.show();

    box.showPopup();
    QVERIFY(box.view()->isVisible());
    auto *tree = static_cast<QTreeView *>(box.view());
    const QModelIndex asia = box.model()->index(1, 0);
    const QModelIndex india = box.model()->index(1, 0, asia);
    // Selecting in the view stands for the user's choice; hidePopup() then takes over the view's
    // current index.
    tree->setCurrentIndex(india);
    box.hidePopup();
    QVERIFY(!box.view()->isVisible());
    QCOMPARE(box.currentText(), QStringLiteral("India"));
    // The box lists one level at a time. Its root becomes the parent of the chosen node, so the
    // entries are the two children of Asia, and "India" can be shown although it is not at the top
    // level.
    QCOMPARE(box.count(), 2);
    QCOMPARE(box.itemText(0), QStringLiteral("日本"));
    QCOMPARE(box.rootModelIndex(), QPersistentModelIndex(asia));

    // Opening again shows the whole tree from the root.
    box.showPopup();
    // The root has to go back to the invalid index on opening; otherwise the pop-up would offer
    // just the children of Asia and Europe would be out of reach.
    QCOMPARE(box.view()->rootIndex(), QModelIndex());
    QCOMPARE(box.rootModelIndex(), QPersistentModelIndex());
    box.hidePopup();
}

void TestWidgets::treeBox_branchMarkKeepsPopupOpen()
{
    KQTreeBox box;
    box.setModel(makeTree(&box));
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    box.showPopup();
    auto *tree = static_cast<QTreeView *>(box.view());
    // Row rectangles and mouse clicks need a laid-out, visible pop-up, so the test waits for its
    // window as well as for the box.
    QVERIFY(QTest::qWaitForWindowExposed(tree->window()));
    const QModelIndex europe = box.model()->index(0, 0);
    QVERIFY(!tree->isExpanded(europe));

    // The branch mark lies left of the row's text rectangle.
    const QRect rowRect = tree->visualRect(europe);
    // Makes sure there is room for a branch mark to the left of the text at all.
    QVERIFY(rowRect.left() > 3);
    // Half an indentation left of the text is the middle of the mark: with the text at x 20 and an
    // indentation of 20, the click goes to x 10.
    const QPoint mark(rowRect.left() - tree->indentation() / 2, rowRect.center().y());
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier, mark);
    QVERIFY(tree->isVisible());
    // Tried repeatedly while events are processed, since the expansion need not be complete right
    // after the click. It must be finished before the next step, because a row below a collapsed
    // parent has no rectangle to click.
    QTRY_VERIFY(tree->isExpanded(europe));

    // Clicking a row's text chooses it and closes the pop-up.
    const QModelIndex france = box.model()->index(1, 0, europe);
    // visualRect() is given in viewport coordinates, which is why the click is sent to the
    // viewport and not to the tree itself.
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier, tree->visualRect(france).center());
    QTRY_VERIFY(!tree->isVisible());
    QCOMPARE(box.currentText(), QStringLiteral("France"));
    // Counts Europe's two children, so a choice made by mouse sets the root to the parent just as
    // the one made in code does.
    QCOMPARE(box.count(), 2);
}

// The moc output follows for the same reason as in any .cpp file that declares its own Q_OBJECT
// class: the generated code needs the full class definition.
GUI_TEST_CLASS(TestWidgets)
#include "tst_widgets.moc"
