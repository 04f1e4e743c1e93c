#pragma once

#include "gui/editor/uikit/OV_ItemDelegate.h"

// The editor's code lists, attribute values and class lists taken from the
// class-system manager: the item delegate's source and the binding's
// code-list lookup.
class OV_ClassSystemDelegateSource : public OV_ItemDelegateSource
{
public:
    QAbstractItemModel *codeListModel(const QString &name) const override;
    QAbstractItemModel *valueModelForAttribute(const QString &attributeId) const override;
    QStringList valueKeys(const QString &attributeId) const override;
    QString valueText(const QString &attributeId, const QString &key) const override;
    QAbstractProxyModel *classProxyModel(const QString &name) const override;
    QString attributeLength(const QString &attributeId) const override;
    bool hasValueList(const QString &attributeId) const override;

    // Makes the manager the source of the delegates and of the binding's
    // code-list combos (once per process; later calls change nothing).
    static void install();
};
