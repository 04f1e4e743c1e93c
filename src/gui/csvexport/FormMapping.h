#pragma once
// The list of export (type 10) or import (type 20) mappings of a mapping
// controller: the current mapping's description and entries, delete, edit,
// new, and a CSV export of a chosen assortment with the current mapping.
// Writes need the "Export setup" scope.

#include "profiles/OV_MappingDefinition.h"

#include <QDateTime>
#include <QModelIndex>
#include <QPointer>
#include <QWidget>

#include <functional>

class ORVMapEntryModel;
class OV_ImportExportController;
class OV_MappingController;
class OV_MappingDefinitionModel;
class QAbstractItemModel;
class QMenu;
class QTextEdit;
class QTreeView;

class FormMapping : public QWidget
{
    Q_OBJECT
public:
    explicit FormMapping(QWidget *parent = nullptr);
    ~FormMapping() override;

    void setMappingType(int type);
    void setController(OV_MappingController *controller);
    // What the CSV export runs on: the exporter and the assortments to
    // choose from (column 1 the name, role 357 the id); both stay their owner's.
    void setExporter(OV_ImportExportController *exporter, QAbstractItemModel *assortments);
    // The clock of the proposed file names (the local time by default).
    void setClock(std::function<QDateTime()> clock) { m_clock = std::move(clock); }

    OV_MappingDefinitionModel *model() const { return m_model; }
    ORVMapEntryModel *entryModel() const { return m_entries; }
    QTreeView *mappingView() const { return m_mappings; }

Q_SIGNALS:
    void editExportMapping(const QModelIndex &ind);
    void newExportMapping();
    void dialogClose();

public Q_SLOTS:
    void messageInformation(const QString &title, const QString &text);
    void messageCritical(const QString &title, const QString &text);
    void mappingDataChanged(const QModelIndex &topLeft, const QModelIndex &bottomRight);
    void currentMappingChanged(const QModelIndex &current, const QModelIndex &previous);
    void on_btNewMapping_clicked();
    void on_btDeleteMapping_clicked();
    void on_btEditMapping_clicked();
    void on_btExit_clicked();
    void dberror(const QString &error, int errorId);
    void on_btExportcsv_clicked();
    void on_tvMappings_customContextMenuRequested(const QPoint &pos);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildForm();
    void showModel();
    void showMapping(const QModelIndex &index);
    void saveDescription();

    int m_type = -1;
    OV_MappingController *m_controller = nullptr;
    QPointer<OV_MappingDefinitionModel> m_model;
    OV_ImportExportController *m_exporter = nullptr;
    QAbstractItemModel *m_assortments = nullptr;
    ORVMapEntryModel *m_entries;
    OV_MappingDefinition m_current;
    QMenu *m_menu;
    QTreeView *m_mappings = nullptr;
    QTextEdit *m_description = nullptr;
    QTreeView *m_detail = nullptr;
    std::function<QDateTime()> m_clock;
};
