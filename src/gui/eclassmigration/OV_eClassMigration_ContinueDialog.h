/*
 * A generic read-only table model holds items and field names, and two subclasses fix the columns
 * for tickets and for articles. The dialog owns both models and keeps what the loaders return in
 * hashes by ticket id, so that answers arriving late can still be filed under their own ticket.
 */
#pragma once
// The dialog that lists the migration job tickets, shows the articles of
// the selected one and resumes it: the migration dialog opens with its
// start page prepared to continue that ticket's articles from the release
// last reached to the ticket's target.

#include "core/items/OrveloItem.h"
#include "core/items/Orvelo_Assortment.h"

#include <QAbstractTableModel>
#include <QDialog>
#include <QHash>
#include <QList>
#include <QStringList>
#include <QUuid>

class QSortFilterProxyModel;
class QTableView;

// Rows of items, one column per field name; read-only.
class OV_eClassMigration_ItemRowsModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    OV_eClassMigration_ItemRowsModel(const QStringList &fields, const char *context, QObject *parent = nullptr);

    void setRows(const QList<OrveloItem> &rows);
    const QList<OrveloItem> &rows() const { return m_rows; }
    // Gives -1 for a field the model does not show, which matches no valid column.
    int columnOf(const QString &field) const { return int(m_fields.indexOf(field)); }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

protected:
    // m_fields and m_headers run in parallel: the title at position n belongs to the field at
    // position n.
    QStringList m_fields;
    QStringList m_headers;
    QList<OrveloItem> m_rows;
};

// Keeps the raw codes and ids in its rows and translates them only when they are displayed, so
// rows() still yields values that can be compared or used as keys.
class OV_eClassMigration_JobTicketsModel : public OV_eClassMigration_ItemRowsModel
{
    Q_OBJECT
public:
    explicit OV_eClassMigration_JobTicketsModel(QObject *parent = nullptr);
    void setAssortments(const QHash<QUuid, Orvelo_Assortment> &assortments) { m_assortments = assortments; }
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

private:
    QHash<QUuid, Orvelo_Assortment> m_assortments;
};

class OV_eClassMigration_JosbModel : public OV_eClassMigration_ItemRowsModel
{
    Q_OBJECT
public:
    explicit OV_eClassMigration_JosbModel(QObject *parent = nullptr);
};

class OV_eClassMigration_ContinueDialog : public QDialog
{
    Q_OBJECT
public:
    explicit OV_eClassMigration_ContinueDialog(QWidget *parent = nullptr);
    ~OV_eClassMigration_ContinueDialog() override;

    QTableView *ticketView() const { return m_tickets; }
    QTableView *jobView() const { return m_jobs; }
    void requestJobTickets();

public Q_SLOTS:
    void on_pbCancel_clicked();
    void on_pbContinue_clicked();
    void requestedJobTickets(const QList<OrveloItem> &tickets);
    void currentChanged(const QModelIndex &current, const QModelIndex &previous);

private:
    void loadAssortments();
    void requestedJobs(const QUuid &ticketId, const QList<OrveloItem> &jobs);

    QTableView *m_tickets = nullptr;
    QTableView *m_jobs = nullptr;
    OV_eClassMigration_JobTicketsModel *m_ticketsModel = nullptr;
    QSortFilterProxyModel *m_ticketsProxy = nullptr;
    OV_eClassMigration_JosbModel *m_jobsModel = nullptr;
    // Keyed by the ticket's Id field; filled on each ticket load and never cleared.
    QHash<QUuid, OrveloItem> m_ticketsById;
    // The last loaded articles of each ticket selected so far. Continue takes its article ids from
    // here, not from the visible table.
    QHash<QUuid, QList<OrveloItem>> m_jobsByTicket;
    OrveloItem m_selectedTicket;
    // Decides whether arriving articles are shown or only stored.
    QUuid m_selectedId;
    QHash<QUuid, Orvelo_Assortment> m_assortments;
};
