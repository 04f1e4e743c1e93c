#pragma once
// The allowed values of one property in one class, as "<code> - <name>"
// texts, for completion while a value is typed; and the process-wide cache
// of such lists keyed by [class code, property code].

#include "core/items/OrveloItem.h"
#include "models/OV_ItemModel.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

class OV_ValueCompleter_Model_Entry : public OrveloItem
{
public:
    enum Field { FieldText = 356 };

    OV_ValueCompleter_Model_Entry() = default;
    explicit OV_ValueCompleter_Model_Entry(const QString &text)
        : m_text(text)
    {
    }

    using OrveloItem::value;
    QVariant value(int fieldId) const override;

private:
    QString m_text;
};

class OV_ValueCompleter_Model : public OV_ItemModel<OV_ValueCompleter_Model_Entry>
{
public:
    explicit OV_ValueCompleter_Model(QObject *parent = nullptr);

    // Replaces the rows with one per text, in order.
    void setTexts(const QStringList &texts);

    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    // The list is not edited through the model.
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    bool insertRows(int row, int count, const QModelIndex &parent = QModelIndex()) override;
    bool insertRow(int row, const OV_ValueCompleter_Model_Entry &value, bool submit) override;

    QSet<QString> allowedTexts;
};

// Owns its models.
class OV_ValueCompleterCache
{
public:
    OV_ValueCompleterCache() = default;
    ~OV_ValueCompleterCache();
    OV_ValueCompleterCache(const OV_ValueCompleterCache &) = delete;
    OV_ValueCompleterCache &operator=(const OV_ValueCompleterCache &) = delete;

    // The one the application uses.
    static OV_ValueCompleterCache &shared();

    OV_ValueCompleter_Model *model(const QStringList &key) const { return m_models.value(key); }
    bool contains(const QStringList &key) const { return m_models.contains(key); }
    // Takes ownership; a model held under the key before is deleted.
    void insert(const QStringList &key, OV_ValueCompleter_Model *model);
    void clear();

private:
    QHash<QStringList, OV_ValueCompleter_Model *> m_models;
};
