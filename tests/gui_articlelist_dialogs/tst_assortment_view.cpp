// Assortment names in place of assortment ids: the delegate's texts for
// known, unknown and unnamed assortments and ids in both stored forms, its
// grey cell frame, a list of one assortment's rows painted as the style
// paints it with the text laid out once, and the assortment view dialog.

#include "TestMain.h"

#include "gui/articlelist/OV_AssortmentDelegate.h"
#include "gui/articlelist/ViewAssortmentDialog.h"
#include "models/OV_AssortmentItemCache.h"
#include "models/OV_AssortmentModel.h"

#include <QHeaderView>
#include <QImage>
#include <QLocale>
#include <QPainter>
#include <QPushButton>
#include <QSortFilterProxyModel>
#include <QStandardItemModel>
#include <QStyleOptionViewItem>
#include <QTableView>
#include <QTest>
#include <QTreeView>

namespace {

constexpr int kIdRole = Qt::UserRole + 100;

// The delegate's option text for a cell.
class OpenDelegate : public OV_AssortmentDelegate
{
public:
    QString optionText(const QModelIndex &index) const
    {
        QStyleOptionViewItem option;
        initStyleOption(&option, index);
        return option.text;
    }
};

// Three assortments: with short code, without, and a CJK/emoji name.
struct Assortments
{
    QUuid withCode = QUuid::createUuid();
    QUuid withoutCode = QUuid::createUuid();
    QUuid cjk = QUuid::createUuid();
    int reads = 0;

    OV_AssortmentItemCache cache{[this](const QUuid &id, Orvelo_Assortment *out) {
        ++reads;
        Orvelo_Assortment a;
        a.setId(id);
        if (id == withCode) {
            a.setHerstellerKuerzel(QStringLiteral("WÜ"));
            a.setName(QStringLiteral("Würth Schrauben"));
        } else if (id == withoutCode) {
            a.setName(QStringLiteral("Ohne Kürzel"));
        } else if (id == cjk) {
            a.setHerstellerKuerzel(QStringLiteral("JP"));
            a.setName(QStringLiteral("東京 🗼 Sortiment"));
        } else {
            return false;
        }
        *out = a;
        return true;
    }};
};

// The frame, then the cell as QStyledItemDelegate paints it with the
// assortment delegate's text.
class StyledFrameDelegate : public QStyledItemDelegate
{
public:
    explicit StyledFrameDelegate(const OpenDelegate &texts) : m_texts(texts) {}
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        painter->save();
        painter->setPen(QPen(OV_ArticleGridDelegate::gridColor(), 1));
        painter->drawRect(option.rect);
        painter->restore();
        QStyledItemDelegate::paint(painter, option, index);
    }

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        option->text = m_texts.optionText(index);
    }

private:
    const OpenDelegate &m_texts;
};

// The id as the 16 bytes some drivers hand out.
QByteArray idBytes(const QUuid &id)
{
    return id.toRfc4122();
}

} // namespace

class AssortmentViewTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void texts_data()
    {
        QTest::addColumn<int>("which");
        QTest::addColumn<bool>("asBytes");
        QTest::addColumn<bool>("withSource");
        QTest::addColumn<QString>("text");
        QTest::newRow("short code and name") << 0 << false << true << QStringLiteral("WÜ Würth Schrauben");
        QTest::newRow("id as bytes") << 0 << true << true << QStringLiteral("WÜ Würth Schrauben");
        QTest::newRow("no short code: blank first") << 1 << false << true << QStringLiteral(" Ohne Kürzel");
        QTest::newRow("CJK and emoji") << 2 << false << true << QStringLiteral("JP 東京 🗼 Sortiment");
        QTest::newRow("unknown id: empty") << 3 << false << true << QString();
        QTest::newRow("no source: empty") << 0 << false << false << QString();
    }
    void texts()
    {
        QFETCH(int, which);
        QFETCH(bool, asBytes);
        QFETCH(bool, withSource);
        QFETCH(QString, text);
        Assortments a;
        const QUuid ids[] = {a.withCode, a.withoutCode, a.cjk, QUuid::createUuid()};
        const QVariant id = asBytes ? QVariant(idBytes(ids[which])) : QVariant(ids[which]);

        OpenDelegate delegate;
        delegate.m_idRole = kIdRole;
        if (withSource)
            delegate.m_assortmentSource = &a.cache;
        QCOMPARE(delegate.displayText(id, QLocale::c()), text);

        // The cell shows the id in the display role and holds it under the
        // id role: both paths give the same text.
        QStandardItemModel model(1, 1);
        model.setData(model.index(0, 0), id, Qt::DisplayRole);
        model.setData(model.index(0, 0), id, kIdRole);
        QCOMPARE(delegate.optionText(model.index(0, 0)), text);
    }

    void idRoleDecidesOverTheDisplayedValue()
    {
        Assortments a;
        OpenDelegate delegate;
        delegate.m_idRole = kIdRole;
        delegate.m_assortmentSource = &a.cache;
        QStandardItemModel model(1, 1);
        model.setData(model.index(0, 0), QStringLiteral("irrelevant"), Qt::DisplayRole);
        model.setData(model.index(0, 0), a.cjk, kIdRole);
        QCOMPARE(delegate.optionText(model.index(0, 0)), QStringLiteral("JP 東京 🗼 Sortiment"));
        // Without an assortment under the role the cell keeps its own text.
        model.setData(model.index(0, 0), QUuid::createUuid(), kIdRole);
        QCOMPARE(delegate.optionText(model.index(0, 0)), QString());
    }

    void repeatedLookupsReadOnce()
    {
        Assortments a;
        OV_AssortmentDelegate delegate;
        delegate.m_assortmentSource = &a.cache;
        for (int i = 0; i < 50; ++i)
            QCOMPARE(delegate.displayText(a.withCode, QLocale()), QStringLiteral("WÜ Würth Schrauben"));
        QCOMPARE(a.reads, 1);
    }

    void paintsALightGreyFrame()
    {
        Assortments a;
        OV_AssortmentDelegate delegate;
        delegate.m_idRole = kIdRole;
        delegate.m_assortmentSource = &a.cache;
        QStandardItemModel model(1, 1);
        model.setData(model.index(0, 0), QUuid::createUuid(), kIdRole);
        QImage image(60, 20, QImage::Format_ARGB32);
        image.fill(Qt::black);
        QStyleOptionViewItem option;
        option.rect = QRect(5, 3, 40, 12);
        {
            QPainter painter(&image);
            delegate.paint(&painter, option, model.index(0, 0));
        }
        const QRgb grey = qRgb(229, 229, 229);
        QCOMPARE(image.pixel(5, 3), grey);
        QCOMPARE(image.pixel(25, 3), grey);
        QCOMPARE(image.pixel(5, 10), grey);
        // Outside the rectangle nothing was drawn.
        QCOMPARE(image.pixel(2, 1), qRgb(0, 0, 0));
    }

    // Rows of one assortment (a name with an emoji, whose glyph pictures a
    // layout decodes) share one laid-out text, and a repaint lays out none.
    void rowsOfOneAssortmentShareTheirText()
    {
        Assortments a;
        OpenDelegate delegate;
        delegate.m_idRole = kIdRole;
        delegate.m_assortmentSource = &a.cache;
        StyledFrameDelegate styled(delegate);
        QStandardItemModel model(6, 1);
        // As in the article list: the id shown and under the id role.
        for (int row = 0; row < model.rowCount(); ++row) {
            model.setData(model.index(row, 0), a.cjk, Qt::DisplayRole);
            model.setData(model.index(row, 0), a.cjk, kIdRole);
        }
        QTreeView view;
        view.setUniformRowHeights(true);
        view.setModel(&model);
        view.resize(300, 200);
        view.selectionModel()->select(model.index(2, 0), QItemSelectionModel::Select);
        view.setItemDelegate(&delegate);
        const QImage first = view.viewport()->grab().toImage();
        // Selected or not, the rows draw the same layout.
        QCOMPARE(delegate.laidOutTexts(), 1);
        const QImage again = view.viewport()->grab().toImage();
        QCOMPARE(delegate.laidOutTexts(), 1);
        view.setItemDelegate(&styled);
        const QImage reference = view.viewport()->grab().toImage();
        QCOMPARE(first, reference);
        QCOMPARE(again, reference);
    }

    void viewDialogListsAllAssortmentsSorted()
    {
        OV_AssortmentModel model;
        QList<Orvelo_Assortment> rows;
        const char *glns[] = {"4012345000009", "POOL", "1234567000006"};
        for (const char *gln : glns) {
            Orvelo_Assortment row;
            row.setId(QUuid::createUuid());
            row.setGln(QString::fromLatin1(gln));
            row.setName(QStringLiteral("Sortiment ") + QString::fromLatin1(gln));
            rows << row;
        }
        model.resetRows(rows);
        ViewAssortmentDialog dialog(&model);
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Orvelo® Itemvault - View Assortments"));
        auto *table = dialog.findChild<QTableView *>(QStringLiteral("tvAssortments"));
        QVERIFY(table);
        QCOMPARE(table->model(), dialog.proxy());
        QCOMPARE(dialog.proxy()->sourceModel(), &model);
        QVERIFY(table->isSortingEnabled());
        QCOMPARE(table->horizontalHeader()->sectionResizeMode(0), QHeaderView::Stretch);
        QStringList shown;
        for (int row = 0; row < dialog.proxy()->rowCount(); ++row)
            shown << dialog.proxy()->index(row, 0).data().toString();
        QCOMPARE(shown, (QStringList{QStringLiteral("1234567000006"), QStringLiteral("4012345000009"),
                                     QStringLiteral("POOL")}));
        QCOMPARE(dialog.proxy()->columnCount(), model.columnCount());

        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        dialog.findChild<QPushButton *>(QStringLiteral("OkBtn"))->click();
        QVERIFY(!dialog.isVisible());
    }
};

IV_TEST_CLASS(AssortmentViewTest)
#include "tst_assortment_view.moc"
