// One repaint of the article list's shown rows: the growing tree view
// (offscreen, 1400x900, uniform row heights) over N generated articles in
// nine text columns (EAN, outer EAN, number, name, text, unit, count, and the
// name and text again, elided in narrow columns), painted by the cells'
// cached text delegate against QStyledItemDelegate, alternated over
// Bench::passes() passes (a new delegate per pass):
// - same rows: the shown page painted again (what a step's second repaint,
//   or a repaint after a change elsewhere, costs);
// - new rows: each repaint shows a page not painted before in the pass (a
//   sort, a search, a scroll).
// Printed as median and spread per repaint (wall and CPU), and the ratio.
//
//   bench_listpaint [N]   N from the argument, else BENCH_N, else 20000
//   BENCH_REPAINTS        repaints per pass and kind (default 20)

#include "app/MainApp.h"
#include "ArticleGenerator.h"
#include "BenchStats.h"
#include "BenchSupport.h"

#include "gui/widgets/OV_CachedTextDelegate.h"
#include "gui/widgets/OV_GrowingTreeView.h"

#include <QApplication>
#include <QHeaderView>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QStyledItemDelegate>

#include <cstdio>
#include <memory>

namespace {

void listPaintFill(QStandardItemModel &model, int rows)
{
    model.setColumnCount(9);
    for (int r = 0; r < rows; ++r) {
        const ArticleGenerator::Article a = ArticleGenerator::sample(r);
        const QString outer = r % 10 == 0 ? ArticleGenerator::gtin13(qint64(r) + 500000) : QString();
        QList<QStandardItem *> row;
        for (const QString &text : {a.ean, outer, a.number, a.name, a.text, QStringLiteral("PCE"),
                                    QString::number(r % 48 + 1), a.name, a.text})
            row.append(new QStandardItem(text));
        model.appendRow(row);
    }
}

// Repaints of the view, each after moving to the row the step asks for
// (none: the same rows); the time of each repaint is summed into laps.
void listPaintRepaints(OV_GrowingTreeView &view, int repaints, int pageRows, bool newRows, Bench::Laps &laps)
{
    for (int i = 0; i < repaints; ++i) {
        if (newRows)
            view.verticalScrollBar()->setValue((i + 1) * pageRows);
        laps.start();
        view.viewport()->repaint();
        laps.stop();
    }
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // As the program: its style sheet and animation filter.
    applyDesktopLook(app);
    const int rows = benchRowCount(app.arguments(), 20000);
    const int repaints = qMax(1, qEnvironmentVariableIntValue("BENCH_REPAINTS") > 0
                                     ? qEnvironmentVariableIntValue("BENCH_REPAINTS")
                                     : 20);
    QStandardItemModel model;
    listPaintFill(model, rows);
    OV_GrowingTreeView view;
    view.setUniformRowHeights(true);
    view.setModel(&model);
    view.resize(1400, 900);
    const int widths[] = {120, 120, 110, 260, 260, 60, 60, 120, 120};
    for (int c = 0; c < 9; ++c)
        view.header()->resizeSection(c, widths[c]);
    view.show();
    QCoreApplication::processEvents();
    view.viewport()->repaint();
    const int pageRows = qMax(1, view.viewport()->height() / qMax(1, view.sizeHintForRow(0)));
    if ((2 * repaints + 2) * pageRows > rows) {
        std::fprintf(stderr, "bench_listpaint: %d rows are too few for %d new pages\n", rows, 2 * repaints);
        return 1;
    }
    std::printf("bench_listpaint: %d rows, %d shown, %d repaints per pass and kind\n", rows, pageRows, repaints);

    QStyledItemDelegate between;
    for (const bool newRows : {false, true}) {
        Bench::Side cached;
        Bench::Side styled;
        cached.rowsPerPass = styled.rowsPerPass = repaints;
        for (int pass = 0; pass < Bench::passes(); ++pass) {
            auto paint = [&](QAbstractItemDelegate *delegate, Bench::Side &side) {
                view.setItemDelegate(delegate);
                view.verticalScrollBar()->setValue(0);
                // The first page once, as the list shows it before a step.
                view.viewport()->repaint();
                Bench::Laps laps;
                listPaintRepaints(view, repaints, pageRows, newRows, laps);
                side.add(laps);
                return true;
            };
            auto cachedDelegate = std::make_unique<OV_CachedTextDelegate>();
            QStyledItemDelegate styledDelegate;
            Bench::alternate(pass, [&] { return paint(cachedDelegate.get(), cached); },
                             [&] { return paint(&styledDelegate, styled); });
            view.setItemDelegate(&between);
        }
        const QString label = QStringLiteral("repaint, %1").arg(newRows ? QStringLiteral("new rows")
                                                                          : QStringLiteral("same rows"));
        Bench::printSide(label + QStringLiteral(" cached"), "repaints", cached);
        Bench::printSide(label + QStringLiteral(" styled"), "repaints", styled);
        Bench::printRatio(label, cached, styled);
        const Bench::Spread own = cached.ms();
        const Bench::Spread base = styled.ms();
        std::printf("%s per repaint: cached %.2f ms (%.2f-%.2f), styled %.2f ms (%.2f-%.2f)\n", qPrintable(label),
                    own.median / repaints, own.min / repaints, own.max / repaints, base.median / repaints,
                    base.min / repaints, base.max / repaints);
    }
    return 0;
}
