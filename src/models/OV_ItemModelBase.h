#pragma once

#include "core/items/OrveloItem.h"

#include <QAbstractItemModel>
#include <QHash>
#include <QList>
#include <QString>
#include <QVariant>

// The non-template base of the table models over items: the same signals and
// the same extra operations for every row type, so that dialogs can drive
// any of these models without knowing it.
class OV_ItemModelBase : public QAbstractItemModel
{
    Q_OBJECT
public:
    explicit OV_ItemModelBase(QObject *parent = nullptr);
    ~OV_ItemModelBase() override;

    // The rows as items; every model answers them (none keeps a silent no-op).
    virtual void setItemList(const QList<OrveloItem> &items) = 0;
    virtual void setItems(const QList<OrveloItem> &items) = 0;
    virtual QList<OrveloItem> items() const = 0;
    virtual QList<OrveloItem> changedItems() const = 0;
    virtual void setParentValue(const QVariant &value);
    virtual void setParentField(int fieldId);
    virtual void setDefaultValues(const QHash<int, QVariant> &values);
    virtual bool isReadOnly() const;
    virtual void setReadOnly(bool readOnly);
    virtual void clear();

    // True when every field of the item's view key holds a value (an item
    // without a view key has a complete one).
    static bool hasCompleteViewKey(const OrveloItem &item);

Q_SIGNALS:
    // A write through the table object failed.
    void error(QString error, QString errorDetails, int errorId);
    // A row was written or deleted.
    void dataSaved();
    // A media row was written or deleted.
    void articleDataStatusChanged();
};
