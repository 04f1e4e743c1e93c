#pragma once

#include "gui/widgets/OV_TreeVioew.h"

#include <QSize>
#include <QTimer>

// A tree view for long lists that grow at their end, as the article list
// does while it loads. QTreeView lays out every top-level row and repaints
// for each insert; top-level rows appended below the shown ones are laid
// out together a little later instead, without a repaint while the shown
// rows stay as they are. Until then the scroll range leaves them out.
// A long list's relayout after its model's layout changed or it was reset
// (a sort, a filter run, other rows) comes at the next turn and its repaint
// at the turn after, so that neither adds to the turn before: a paint asked
// for meanwhile leaves the rows shown before on the screen.
// The first paint of a view shown with rows (part of its window's first
// paint) leaves the viewport empty: the rows' layout and paint follow at
// turns of their own.
// Cells are painted by an OV_CachedTextDelegate.
// Everything else is OV_TreeVioew's.
class OV_GrowingTreeView : public OV_TreeVioew
{
public:
    // Wait of appended rows for their layout, in ms: at least the shortest,
    // else a multiple of what the last layout took (so that layouts take a
    // small share of the time on a long list), at most the longest.
    static constexpr int appendedLayoutDelayMs = 100;
    static constexpr int appendedLayoutDelayLimitMs = 1000;
    static constexpr int appendedLayoutDelayFactor = 8;
    // So many waiting rows are laid out at the next turn: the first layout
    // of new rows costs per row, and one layout of a whole fast load held
    // the event loop too long.
    static constexpr int appendedRowsLimit = 20000;
    // From so many top-level rows a relayout after a layout change of the
    // model and its repaint come at turns of their own.
    static constexpr int longLayoutRows = 20000;
    // Time one turn asks the model ahead about waiting rows, in ms.
    static constexpr int askAheadPortionMs = 4;

    explicit OV_GrowingTreeView(QWidget *parent = nullptr);

    // Appended rows wait for their layout.
    bool hasPendingRows() const { return m_pending; }
    // Lays out the waiting rows now.
    void layoutPendingRows();
    // A paint now keeps the rows shown before: the relayout is due.
    bool keepsShownRows() const { return m_keepShown; }
    // The first paint since the view was shown is yet to come and leaves
    // the rows for a later turn.
    bool defersFirstPaint() const;
    // Lays out the waiting rows after asking the model whether each has
    // rows below, in portions of askAheadPortionMs per turn of the event
    // loop: a model that keeps its answers (a filter proxy) is then laid
    // out in a shorter last turn.
    void layoutPendingRowsSoon();

    void setModel(QAbstractItemModel *model) override;
    void doItemsLayout() override;
    void scrollTo(const QModelIndex &index, ScrollHint hint = EnsureVisible) override;

protected:
    void rowsInserted(const QModelIndex &parent, int start, int end) override;
    void showEvent(QShowEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    QModelIndex moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers) override;

private:
    // The rows start..end are appended at the top level while the shown
    // rows end above the last laid-out one.
    bool appendsBelowShownRows(const QModelIndex &parent, int start, int end) const;
    // The shown rows end above the top-level row (its rows below it included).
    bool shownRowsEndAbove(int topRow) const;
    // The top-level row of an index (under the root index); -1 when none.
    int topRowOf(QModelIndex index) const;
    // After a layout change of a long list painted before at this size:
    // paints keep the shown pixels until the relayout.
    void keepShownRowsUntilLayout();
    // After a reset: no appended rows wait any more (every row is laid out
    // anew), and a long list keeps its shown pixels until the relayout.
    void modelWasReset();
    // No row laid out or waiting: a new model or a reset starts from none.
    void forgetLaidOutRows();
    void stopKeepingShownRows();
    // Takes updates again and repaints (the kept rows' relayout is done).
    void repaintAfterKeptLayout();

    // Keeping the shown rows: the viewport paints opaque (not erased).
    bool m_keepShown = false;
    bool m_wasOpaque = false;
    // The viewport's size at its last paint; invalid before the first.
    QSize m_paintedSize;
    // Shown, not painted yet: the first paint with rows is deferred.
    bool m_firstPaintDue = false;
    // The relayout of kept rows even if the view's own timer waits (a
    // hidden view), and the repaint after that relayout.
    QTimer m_keptLayoutTimer;
    QTimer m_repaintTimer;
    QMetaObject::Connection m_layoutChanged;
    QMetaObject::Connection m_modelReset;

    // Top-level rows of the last layout, and those the view knows of (the
    // waiting ones included).
    int m_laidOutRows = 0;
    int m_knownRows = 0;
    bool m_pending = false;
    // Waiting top-level rows up to this one have been asked about.
    int m_askedRows = 0;
    // What the last layout took, in ms.
    double m_layoutMs = 0;
    QTimer m_layoutTimer;
};
