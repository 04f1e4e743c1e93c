// The cached text delegate paints the same pixels as QStyledItemDelegate:
// texts of many scripts and characters, elided or not, aligned, coloured,
// with a check box, an icon, several lines, in a right-to-left view, on
// plain, selected and current rows; and after the text, the column's
// width, the font or the elide mode changed. A repaint of unchanged cells
// lays out no text again.

#include "GuiTestMain.h"
#include "gui/OV_DesktopStyle.h"

#include "gui/widgets/OV_CachedTextDelegate.h"

#include <QBrush>
#include <QHeaderView>
#include <QImage>
#include <QStandardItemModel>
#include <QStyledItemDelegate>
#include <QTest>
#include <QTreeView>

#include <functional>
#include <utility>

namespace {

// Rows of the same cells: plain, selected, and the current one (focused).
constexpr int kCellRows = 3;

// The view owns neither its model nor its delegates, so they all live here side by side. Members
// are destroyed in reverse order, which takes the view down before the model it shows.
struct TextCells
{
    QStandardItemModel model;
    QTreeView view;
    QStyledItemDelegate plain;
    OV_CachedTextDelegate cached;

    // Each row holds the text in a wide and in a narrow column.
    explicit TextCells(const QString &text, const std::function<void(QStandardItem *)> &decorate = {})
    {
        for (int r = 0; r < kCellRows; ++r) {
            QList<QStandardItem *> row{new QStandardItem(text), new QStandardItem(text)};
            for (QStandardItem *item : row) {
                // Calling an empty std::function throws, so an empty decoration has to be skipped;
                // it means the items stay as they are.
                if (decorate)
                    decorate(item);
            }
            model.appendRow(row);
        }
        view.setUniformRowHeights(true);
        view.setModel(&model);
        view.header()->resizeSection(0, 260);
        view.header()->resizeSection(1, 70);
        view.resize(420, 160);
        // The Rows flag extends the selection from the one index to both columns of row 1.
        view.selectionModel()->select(model.index(1, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
        // NoUpdate moves the current index to row 2 without touching the selection, so row 1 stays
        // selected and the three rows show three different states.
        view.selectionModel()->setCurrentIndex(model.index(2, 1), QItemSelectionModel::NoUpdate);
        view.show();
        view.setFocus();
    }
    QImage grab(QAbstractItemDelegate *delegate)
    {
        // Setting a delegate does not delete the previous one, so a test can switch to the plain
        // delegate and back and still use the same cached one.
        view.setItemDelegate(delegate);
        // Grabbing the viewport leaves the header and the frame out of the image and paints at
        // once, without waiting for a paint event.
        return view.viewport()->grab().toImage();
    }
};

// Empty when both are the same, else where they differ first.
QString imageDifference(const QImage &cached, const QImage &styled)
{
    // Checked first because the loops below read both images with the bounds of one.
    if (cached.size() != styled.size())
        return QStringLiteral("sizes differ");
    int differing = 0;
    QPoint first(-1, -1);
    for (int y = 0; y < cached.height(); ++y) {
        for (int x = 0; x < cached.width(); ++x) {
            if (cached.pixel(x, y) != styled.pixel(x, y)) {
                // The old count is tested, so only the first hit sets the position. The scan goes
                // row by row: if 9,4 and 3,7 differ, the result is "2 pixels differ, the first at
                // 9,4".
                if (differing++ == 0)
                    first = QPoint(x, y);
            }
        }
    }
    if (differing == 0)
        return QString();
    return QStringLiteral("%1 pixels differ, the first at %2,%3").arg(differing).arg(first.x()).arg(first.y());
}

// The cached delegate (twice: laying out, then from what it kept) against
// the styled one.
QString cachedDifference(TextCells &cells)
{
    // The order matters: the first grab has to lay out whatever is new or changed, and the second
    // repeats it with nothing changed in between. A fault in laying out therefore shows as "first
    // paint", one in reusing kept texts as "repaint". If the cells were painted earlier, "first"
    // means the first since then.
    const QImage first = cells.grab(&cells.cached);
    const QImage again = cells.grab(&cells.cached);
    const QImage styled = cells.grab(&cells.plain);
    const QString firstDifference = imageDifference(first, styled);
    if (!firstDifference.isEmpty())
        return QStringLiteral("first paint: ") + firstDifference;
    const QString againDifference = imageDifference(again, styled);
    return againDifference.isEmpty() ? QString() : QStringLiteral("repaint: ") + againDifference;
}

using Decoration = std::function<void(QStandardItem *)>;
using ViewSetting = std::function<void(QTreeView &)>;

} // namespace

// The test data table stores its columns as meta types. The macro specialises a Qt template, so it
// stands outside the unnamed namespace, and the two aliases are different std::function types that
// each need their own declaration.
Q_DECLARE_METATYPE(Decoration)
Q_DECLARE_METATYPE(ViewSetting)

class TestCachedTextDelegate : public QObject
{
    Q_OBJECT

private slots:
    // Values are streamed in the order of the columns: text, decoration, view setting. Lambdas are
    // wrapped in Decoration or ViewSetting because a bare lambda has a type of its own, which
    // would not match the column's type.
    void paintsAsTheStyle_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<Decoration>("decorate");
        QTest::addColumn<ViewSetting>("setting");
        // Empty functions stand for "change nothing"; the TextCells constructor and
        // paintsAsTheStyle() test for them before calling.
        const Decoration none;
        const ViewSetting asIs;
        const QString longText = QStringLiteral("Sechskantschraube M8×20 verzinkt, DIN 933, Festigkeit 8.8, 100 Stück");
        QTest::newRow("plain") << QStringLiteral("Schraube M8") << none << asIs;
        QTest::newRow("elided") << longText << none << asIs;
        QTest::newRow("emoji") << QStringLiteral("Dübel Ø 8 mm 🔩 Nylon") << none << asIs;
        QTest::newRow("emoji sequences") << QStringLiteral("👩‍🔧 Monteurin 👍🏽 ok") << none << asIs;
        QTest::newRow("region flags") << QStringLiteral("🇩🇪 🇵🇱 🇯🇵 Länder") << none << asIs;
        QTest::newRow("flag tag sequence") << QStringLiteral("🏴󠁧󠁢󠁳󠁣󠁴󠁿 Schottland") << none << asIs;
        QTest::newRow("CJK") << QStringLiteral("六角ボルト M10 ステンレス") << none << asIs;
        QTest::newRow("tab") << QStringLiteral("Zeile 1\tZeile 2 – Dübel") << none << asIs;
        QTest::newRow("control characters")
            << QStringLiteral("a\u0001b\u0007c\u200Bd\u200De\u00ADf\u009Cg") << none << asIs;
        // The accents here are separate characters after their base letters, unlike the
        // single-character ü in the other rows, so two characters have to be drawn as one.
        QTest::newRow("combining marks") << QStringLiteral("Zu\u0308rich e\u0301te\u0301") << none << asIs;
        QTest::newRow("right-to-left") << QStringLiteral("שלום עולם 123") << none << asIs;
        QTest::newRow("arabic") << QStringLiteral("مرحبا بالعالم ٤٥٦ Schraube") << none << asIs;
        QTest::newRow("mixed directions") << QStringLiteral("EAN 4006 מק\"ט 7 مسمار") << none << asIs;
        QTest::newRow("several lines") << QStringLiteral("Zeile 1\nZeile 2") << none << asIs;
        QTest::newRow("line separator") << QStringLiteral("Zeile 1\u2028Zeile 2") << none << asIs;
        QTest::newRow("right aligned") << longText << Decoration([](QStandardItem *item) {
            item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        }) << asIs;
        QTest::newRow("top centred") << QStringLiteral("Mitte") << Decoration([](QStandardItem *item) {
            item->setTextAlignment(Qt::AlignTop | Qt::AlignHCenter);
        }) << asIs;
        QTest::newRow("foreground") << longText << Decoration([](QStandardItem *item) {
            item->setForeground(QColor(Qt::red));
        }) << asIs;
        QTest::newRow("background") << longText << Decoration([](QStandardItem *item) {
            item->setBackground(QColor(255, 255, 160));
        }) << asIs;
        QTest::newRow("bold italic font") << longText << Decoration([](QStandardItem *item) {
            QFont font = item->font();
            font.setBold(true);
            font.setItalic(true);
            item->setFont(font);
        }) << asIs;
        const std::pair<Qt::CheckState, const char *> checks[] = {
            {Qt::Checked, "checked"}, {Qt::PartiallyChecked, "partly checked"}, {Qt::Unchecked, "unchecked"}};
        for (const auto &[state, name] : checks) {
            // The init capture copies the state into the lambda, which runs later, in the test
            // function, when the loop is over. Naming it this way also avoids capturing a
            // structured binding directly, which C++17 does not allow.
            QTest::newRow(name) << longText << Decoration([state = state](QStandardItem *item) {
                item->setCheckable(true);
                item->setCheckState(state);
            }) << asIs;
        }
        QTest::newRow("check box, right-to-left view") << longText << Decoration([](QStandardItem *item) {
            item->setCheckable(true);
            item->setCheckState(Qt::Checked);
        }) << ViewSetting([](QTreeView &view) { view.setLayoutDirection(Qt::RightToLeft); });
        QTest::newRow("icon") << longText << Decoration([](QStandardItem *item) {
            // A colour as decoration is painted as a filled square in the icon's place, so the row
            // needs no image file.
            item->setData(QColor(Qt::blue), Qt::DecorationRole);
        }) << asIs;
        QTest::newRow("right-to-left view") << QStringLiteral("Dübel 🔩 שלום עולם, long enough to elide") << none
                                            << ViewSetting([](QTreeView &view) {
                                                   view.setLayoutDirection(Qt::RightToLeft);
                                               });
        QTest::newRow("elided in the middle") << longText << none << ViewSetting([](QTreeView &view) {
            view.setTextElideMode(Qt::ElideMiddle);
        });
        QTest::newRow("elided on the left") << QStringLiteral("Dübel Ø 8 mm 🔩 Nylon, long enough to elide") << none
                                            << ViewSetting([](QTreeView &view) {
                                                   view.setTextElideMode(Qt::ElideLeft);
                                               });
        QTest::newRow("not elided") << longText << none << ViewSetting([](QTreeView &view) {
            view.setTextElideMode(Qt::ElideNone);
        });
        // A height of 60 leaves free space above and below the text, so its vertical position
        // counts in the comparison.
        QTest::newRow("tall rows") << longText << Decoration([](QStandardItem *item) {
            item->setSizeHint(QSize(40, 60));
        }) << asIs;
        QTest::newRow("disabled view") << longText << none << ViewSetting([](QTreeView &view) {
            view.setEnabled(false);
        });
    }

    void paintsAsTheStyle()
    {
        QFETCH(QString, text);
        QFETCH(Decoration, decorate);
        QFETCH(ViewSetting, setting);
        TextCells cells(text, decorate);
        // Applied before the first grab, so both delegates paint the view with the setting already
        // in force.
        if (setting)
            setting(cells.view);
        QVERIFY(QTest::qWaitForWindowExposed(&cells.view));
        const QString difference = cachedDifference(cells);
        QVERIFY2(difference.isEmpty(), qPrintable(difference));
    }

    // What changes after the cells were painted is painted as the style
    // paints it, not from what the delegate kept.
    void followsChanges_data()
    {
        QTest::addColumn<ViewSetting>("change");
        // Edits one cell in the plain row and one in the selected row, in different columns.
        // setData() writes the edit role by default, which QStandardItem treats as the display
        // text.
        QTest::newRow("text edited") << ViewSetting([](QTreeView &view) {
            view.model()->setData(view.model()->index(0, 1), QStringLiteral("Flügelmutter M6 – Edelstahl A2"));
            view.model()->setData(view.model()->index(1, 0), QStringLiteral("Rohrschelle ½\""));
        });
        QTest::newRow("column narrowed") << ViewSetting([](QTreeView &view) { view.header()->resizeSection(0, 90); });
        QTest::newRow("column widened") << ViewSetting([](QTreeView &view) { view.header()->resizeSection(1, 200); });
        QTest::newRow("larger view font") << ViewSetting([](QTreeView &view) {
            QFont font = view.font();
            // Scales whatever size the view has, for example 9 points to 13.5, so text and row
            // heights both change.
            font.setPointSizeF(font.pointSizeF() * 1.5);
            view.setFont(font);
        });
        // Same row height: only the font tells the texts apart.
        QTest::newRow("bold view font") << ViewSetting([](QTreeView &view) {
            QFont font = view.font();
            font.setBold(true);
            view.setFont(font);
        });
        QTest::newRow("elide mode") << ViewSetting([](QTreeView &view) { view.setTextElideMode(Qt::ElideLeft); });
        QTest::newRow("alignment") << ViewSetting([](QTreeView &view) {
            view.model()->setData(view.model()->index(0, 0), int(Qt::AlignRight | Qt::AlignVCenter),
                                  Qt::TextAlignmentRole);
        });
        QTest::newRow("layout direction") << ViewSetting([](QTreeView &view) {
            view.setLayoutDirection(Qt::RightToLeft);
        });
        QTest::newRow("other current row") << ViewSetting([](QTreeView &view) {
            // Unlike the selection model call in TextCells, this also selects: in the view's
            // default single selection mode row 0 becomes both current and selected, and row 1
            // loses its selection.
            view.setCurrentIndex(view.model()->index(0, 0));
        });
    }

    void followsChanges()
    {
        QFETCH(ViewSetting, change);
        TextCells cells(QStringLiteral("Dübel Ø 8 mm 🔩 Nylon – Sechskantschraube M8×20"));
        QVERIFY(QTest::qWaitForWindowExposed(&cells.view));
        // Fills the delegate with the texts as they were before the change. Without this paint
        // there would be nothing outdated to reuse, and the comparison below would prove no more
        // than paintsAsTheStyle() does.
        cells.grab(&cells.cached);
        change(cells.view);
        // The styled delegate paints the same changed view, so the expected image is made afresh
        // and none has to be stored.
        const QString difference = cachedDifference(cells);
        QVERIFY2(difference.isEmpty(), qPrintable(difference));
    }

    // A repaint of the same cells lays out no text; an edited cell is laid
    // out anew, and only it.
    void repaintLaysOutOnlyChangedTexts()
    {
        TextCells cells(QStringLiteral("Sechskantschraube M8×20 verzinkt"));
        QVERIFY(QTest::qWaitForWindowExposed(&cells.view));
        cells.grab(&cells.cached);
        const int laidOut = cells.cached.laidOutTexts();
        // Without this check a delegate that never laid out a text itself would pass the next
        // comparison with 0 equal to 0.
        QVERIFY(laidOut > 0);
        cells.grab(&cells.cached);
        QCOMPARE(cells.cached.laidOutTexts(), laidOut);
        // Row 0, a plain cell (the current one is the style's).
        cells.model.setData(cells.model.index(0, 0), QStringLiteral("Flügelmutter M6"));
        cells.grab(&cells.cached);
        // The counter adds up over all paints, so the test compares differences and not a fixed
        // total: from 4, say, it must go to exactly 5. The other cell of row 0 still has its old
        // text and must not add to it.
        QCOMPARE(cells.cached.laidOutTexts(), laidOut + 1);
    }

    // The program's own style leaves the cells to its platform style: the
    // delegate keeps its texts there too, and paints as that style does.
    void keepsTextsUnderTheDesktopStyle()
    {
        // Declared before the cells so that it is destroyed after them: setStyle() does not take
        // ownership, and the view must not outlive its style.
        OV_DesktopStyle desktop;
        TextCells cells(QStringLiteral("Sechskantschraube M8×20 verzinkt"));
        cells.view.setStyle(&desktop);
        QVERIFY(QTest::qWaitForWindowExposed(&cells.view));
        const QString difference = cachedDifference(cells);
        QVERIFY2(difference.isEmpty(), qPrintable(difference));
        // cachedDifference() ends with the plain delegate in the view. The grab below switches
        // back to the cached one, so an unchanged count also shows that the kept texts outlast the
        // switch.
        const int laidOut = cells.cached.laidOutTexts();
        QVERIFY(laidOut > 0);
        cells.grab(&cells.cached);
        QCOMPARE(cells.cached.laidOutTexts(), laidOut);
    }
};

// Registers the class under its own name, which is the text that "-class" on the command line has
// to match.
GUI_TEST_CLASS(TestCachedTextDelegate)
#include "tst_cached_text_delegate.moc"
