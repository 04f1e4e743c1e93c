/*
 * Keeps the column order of list views in the settings, runs their action menu and finds the item
 * behind a row. Header state is saved and read under one key per data definition, and a column
 * move updates the view state before the header is stored. The settings are opened anew on each
 * access.
 */
#include "gui/editor/uikit/OV_ListViewSupport.h"

#include "articletools/OV_Actions.h"
#include "core/items/OrveloItem.h"
#include "gui/editor/uikit/OV_ViewState.h"
#include "models/OV_ItemModelBase.h"
#include "models/OV_MediaObjectModel.h"

#include <QAbstractItemView>
#include <QAction>
#include <QCoreApplication>
#include <QDebug>
#include <QHeaderView>
#include <QMenu>
#include <QSettings>

namespace {
QSettings ovListViewSettings()
{
    return QSettings(QStringLiteral("ORVNetwork"), QStringLiteral("Itemvault"));
}
} // namespace

QString OV_ListViewSupport::headerSettingsKey(const QString &dataDefId)
{
    // Saved layouts are found by this exact text; a changed prefix or suffix would leave existing
    // ones unread.
    return QStringLiteral("TableViewSettings/") + dataDefId + QStringLiteral("HeaderSequence");
}

void OV_ListViewSupport::storeHeaderState(const QString &dataDefId, const QHeaderView *header)
{
    ovListViewSettings().setValue(headerSettingsKey(dataDefId), header->saveState());
}

QByteArray OV_ListViewSupport::storedHeaderState(const QString &dataDefId)
{
    return ovListViewSettings().value(headerSettingsKey(dataDefId)).toByteArray();
}

void OV_ListViewSupport::followColumnMove(OV_ViewState &state, const QAbstractItemView *view,
                                          const QHeaderView *header, const QString &dataDefId, int from, int to)
{
    // moveColumn() works on positions, so a state with another column count than the model is
    // rebuilt first.
    if (view->model() && state.columnCount() != view->model()->columnCount())
        state.rebuildColumns(view);
    state.moveColumn(from, to);
    qDebug().noquote() << "Saving new column order for" << dataDefId;
    storeHeaderState(dataDefId, header);
}

int OV_ListViewSupport::execActionMenu(QWidget *owner, const QList<OV_UiAction> &actions, bool withMassDataChange,
                                       const QPoint &globalPos)
{
    QMenu menu(owner);
    if (withMassDataChange) {
        menu.addAction(QCoreApplication::translate("OV_ListViewSupport", "Mass data change"))
            ->setData(MassDataChangeChoice);
    }
    for (const OV_UiAction &action : actions)
        menu.addAction(OV_Actions::actionTitle(action.id))->setData(action.id);
    if (menu.isEmpty())
        return NoChoice;
    const QAction *chosen = menu.exec(globalPos);
    // A dismissed menu gives NoChoice. Action ids share one int range with NoChoice and
    // MassDataChangeChoice, so they must differ from both.
    return chosen ? chosen->data().toInt() : NoChoice;
}

OV_ItemModelBase *OV_ListViewSupport::itemModel(QAbstractItemModel *model)
{
    return qobject_cast<OV_ItemModelBase *>(OV_ViewState::sourceModel(model));
}

OrveloItem *OV_ListViewSupport::rowItem(const QModelIndex &index)
{
    if (!index.isValid())
        return nullptr;
    if (auto *item = index.data(Qt::UserRole).value<OrveloItem *>())
        return item;
    constexpr int recordRole = 362;
    if (auto *item = index.data(recordRole).value<OrveloItem *>())
        return item;
    // A variant holding an Orvelo_Medien pointer need not convert to OrveloItem, so that type is
    // asked for by name last; the result is null if that fails too.
    return index.data(Qt::UserRole).value<Orvelo_Medien *>();
}
