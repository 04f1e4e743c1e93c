#pragma once

#include <QDialog>
#include <QModelIndex>
#include <QUuid>

#include <functional>

namespace Ui {
class FormConfigAnsicht;
}

class OV_DataDefItemTreeModel;
class OV_SelectFieldsProxyFilterModel;
class OV_ViewDefinitionModel;
class QAbstractItemModel;

// The view editor: creates and deletes saved views of the article list, lays
// out the fields of the current view (dragged from the available fields) and
// switches whether the article pool is listed first. The view list and the
// available fields belong to the caller; the pool-first setting is read and
// written through the two functions given.
class FormConfigAnsicht : public QDialog
{
    Q_OBJECT
public:
    using PoolFirstGetter = std::function<bool()>;
    using PoolFirstSetter = std::function<void(bool)>;

    FormConfigAnsicht(OV_ViewDefinitionModel *views, QAbstractItemModel *availableFields,
                      PoolFirstGetter poolFirst, PoolFirstSetter setPoolFirst, QWidget *parent = nullptr);
    ~FormConfigAnsicht() override;

    // The layout of the view being edited.
    OV_DataDefItemTreeModel *layoutModel() const { return m_layoutModel; }

Q_SIGNALS:
    void showPoolFirstChanged();

public Q_SLOTS:
    void currentChanged(const QModelIndex &current, const QModelIndex &previous);
    void on_btNewView_clicked();
    void ShowDeleteViewContextMenu(const QPoint &position);
    void ShowDeleteItemContextMenu(const QPoint &position);
    void on_cbShowPoolFirst_clicked();
    void on_pbCloseWindow_clicked();
    void on_pbRemoveField_clicked();
    void on_btDeleteView_clicked();
    void on_tvView_clicked(const QModelIndex &index);

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool isBuiltinRow(int row) const;
    // Asks, then removes the view in that row; the built-in view is kept.
    void deleteViewAt(int row);
    // Writes the shown layout to the view it was read from.
    void storeShownLayout();
    void removeLayoutField(const QModelIndex &index);

    Ui::FormConfigAnsicht *ui;
    OV_ViewDefinitionModel *m_views;
    OV_SelectFieldsProxyFilterModel *m_fieldsProxy;
    OV_DataDefItemTreeModel *m_layoutModel;
    PoolFirstGetter m_poolFirst;
    PoolFirstSetter m_setPoolFirst;
    // The view whose layout the layout model shows; null before any.
    QUuid m_shownViewId;
};
