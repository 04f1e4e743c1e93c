#pragma once

#include "core/QtCompat.h"
#include "core/datadef/OV_DataObjectManager.h"
#include "models/OV_ItemModel.h"

#include <QColor>
#include <QHash>
#include <QList>
#include <QMetaType>
#include <QMimeData>
#include <QString>
#include <QVariant>

#include <algorithm>
#include <memory>

// The conditions of a search by field values (match with role 257): the
// i-th value belongs to the i-th field id.
struct OV_DynamicObjectModeltListEntry
{
    QList<int> fieldIds;
    QList<QVariant> values;
};
Q_DECLARE_METATYPE(OV_DynamicObjectModeltListEntry)

// The table model over rows of a definition known at run time: rows are
// written at once, new rows are made through the definition's item class
// with sequence, parent value and default values, role 256 answers a
// pointer to the row's item (the meta type DbItem* must be declared), role
// 257 searches by field values, and drops of "text/uri-list" are offered.
template<typename DbItem>
class OV_DynamicRowsModel : public OV_ItemModel<DbItem>
{
    using Base = OV_ItemModel<DbItem>;

public:
    // Role answering the row item's address.
    static constexpr int ItemRole = 256;
    // Role of the search by field values in match.
    static constexpr int SearchRole = 257;

    explicit OV_DynamicRowsModel(QObject *parent = nullptr)
        : Base(parent)
    {
        qRegisterMetaType<OV_DynamicObjectModeltListEntry>("OV_DynamicObjectModeltListEntry");
        this->submitPolicy = 0;
        this->editable = true;
    }

    void setColor(const QColor &color) { m_readOnlyColor = color; }
    // Values every new row receives (after the parent value); null ones are
    // skipped.
    void setDefaultValues(const QHash<int, QVariant> &values) override { m_defaultValues = values; }
    // Header text of a column by position; wins over the text by field id.
    void setSectionHeader(int section, const QString &text) { m_sectionHeaders.insert(section, text); }

    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override
    {
        if (!index.isValid() || index.row() >= this->rows.size())
            return QVariant();
        if (role == Qt::ForegroundRole && this->isReadOnly())
            return m_readOnlyColor;
        if (role == ItemRole)
            return QVariant::fromValue(const_cast<DbItem *>(&this->rows.at(index.row())));
        return Base::data(index, role);
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override
    {
        if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0
            || section >= this->columns.size())
            return QVariant();
        const auto text = m_sectionHeaders.constFind(section);
        if (text != m_sectionHeaders.constEnd())
            return text.value();
        return this->headerTexts.value(this->columns.at(section), QStringLiteral(""));
    }

    Qt::ItemFlags flags(const QModelIndex &index) const override
    {
        if (!index.isValid())
            return Qt::ItemIsDropEnabled;
        return Base::flags(index) | Qt::ItemIsDropEnabled;
    }

    bool insertRow(int row, const DbItem &item, bool submit) override
    {
        DbItem copy = item;
        copy.detach();
        prepareNewRow(copy);
        return Base::insertRow(row, copy, submit);
    }

    // One new row of the definition's item class, written at once (once its
    // view key is complete), whatever the count.
    bool insertRows(int row, int count, const QModelIndex &parent = QModelIndex()) override
    {
        if (this->dataDef.dataDefId().isEmpty())
            return Base::insertRows(row, count, parent);
        if (count <= 0)
            return false;
        const std::unique_ptr<OrveloItem> created(
            OV_DataObjectManager::instance()->createItemForDataDef(this->dataDef));
        if (!created)
            return false;
        this->dataDef.applyInitialValues(*created);
        DbItem fresh = Base::fromItem(*created);
        prepareNewRow(fresh);
        for (auto it = this->defaultValues.cbegin(); it != this->defaultValues.cend(); ++it)
            fresh.setValue(it.key(), it.value());
        return insertRow(row, fresh, true);
    }

    QModelIndexList match(const QModelIndex &start, int role, const QVariant &value, int hits = 1,
                          Qt::MatchFlags flags = Qt::MatchFlags(Qt::MatchStartsWith | Qt::MatchWrap)) const override
    {
        if (role != SearchRole)
            return Base::match(start, role, value, hits, flags);
        const auto conditions = value.value<OV_DynamicObjectModeltListEntry>();
        QModelIndexList found;
        const qsizetype conditionCount = qMin(conditions.fieldIds.size(), conditions.values.size());
        if (conditionCount == 0)
            return found;
        for (int r = start.isValid() ? start.row() : 0; r < this->rows.size(); ++r) {
            bool all = true;
            for (qsizetype c = 0; all && c < conditionCount; ++c)
                all = this->rows.at(r).value(conditions.fieldIds.at(c)) == conditions.values.at(c);
            if (all)
                found.append(this->index(r, 0));
        }
        return found;
    }

    QStringList mimeTypes() const override { return {QStringLiteral("text/uri-list")}; }
    bool canDropMimeData(const QMimeData *data, Qt::DropAction action, int, int, const QModelIndex &) const override
    {
        if (!data || !(supportedDropActions() & action))
            return false;
        const QStringList types = mimeTypes();
        return std::any_of(types.cbegin(), types.cend(), [data](const QString &type) { return data->hasFormat(type); });
    }
    bool dropMimeData(const QMimeData *, Qt::DropAction, int, int, const QModelIndex &) override { return false; }
    Qt::DropActions supportedDropActions() const override { return Qt::CopyAction | Qt::MoveAction; }

protected:
    // Sequence one past the largest (at least 2), the parent value, then the
    // non-null default values.
    void prepareNewRow(DbItem &item) const
    {
        const int sequenceField = this->dataDef.sequenceFieldId();
        if (sequenceField != -1) {
            int highest = 1;
            for (const DbItem &existing : this->rows)
                highest = qMax(highest, existing.value(sequenceField).toInt());
            item.setValue(sequenceField, highest + 1);
        }
        if (this->parentField != -1)
            item.setValue(this->parentField, this->parentValue);
        for (auto it = m_defaultValues.cbegin(); it != m_defaultValues.cend(); ++it) {
            if (!Qt5Compat::isNull(it.value()))
                item.setValue(it.key(), it.value());
        }
    }

private:
    QHash<int, QString> m_sectionHeaders;
    QColor m_readOnlyColor;
    QHash<int, QVariant> m_defaultValues;
};
