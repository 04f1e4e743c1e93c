#pragma once

#include "editor/OV_UiAction.h"

#include <QList>
#include <QString>

class QAbstractItemModel;
class QAbstractItemView;
class QHeaderView;
class QPoint;
class QWidget;
class OV_ItemModelBase;
class OrveloItem;
class QModelIndex;
class OV_ViewState;

// What the editor's table and tree views share.
namespace OV_ListViewSupport {

// The menu entry "Mass data change" was chosen.
constexpr int MassDataChangeChoice = -2;
// The menu was closed without a choice.
constexpr int NoChoice = -1;

// Settings key of a view's header state: the data-definition id followed by
// "HeaderSequence", in the group "TableViewSettings".
QString headerSettingsKey(const QString &dataDefId);
void storeHeaderState(const QString &dataDefId, const QHeaderView *header);
// The stored header state, empty when there is none.
QByteArray storedHeaderState(const QString &dataDefId);

// Follows a column drag in the view's state (entries rebuilt first when
// their number is not the model's) and stores the header state.
void followColumnMove(OV_ViewState &state, const QAbstractItemView *view, const QHeaderView *header,
                      const QString &dataDefId, int from, int to);

// Shows a menu with one entry per action (titled by the action table) and,
// when asked, "Mass data change" first; returns the chosen action id,
// MassDataChangeChoice or NoChoice.
int execActionMenu(QWidget *owner, const QList<OV_UiAction> &actions, bool withMassDataChange,
                   const QPoint &globalPos);

// The item model behind a view: the source of a proxy, else the model
// itself; null when that is no OV_ItemModelBase.
OV_ItemModelBase *itemModel(QAbstractItemModel *model);

// The item a list row shows: the pointer of role 256, else the record
// pointer of role 362 (a classification row), else the media pointer of
// role 256 (a media row); null without one.
OrveloItem *rowItem(const QModelIndex &index);

} // namespace OV_ListViewSupport
