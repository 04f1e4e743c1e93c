#include "models/OV_ValueCompleter_Model.h"

QVariant OV_ValueCompleter_Model_Entry::value(int fieldId) const
{
    return fieldId == FieldText ? QVariant(m_text) : QVariant();
}

OV_ValueCompleter_Model::OV_ValueCompleter_Model(QObject *parent)
    : OV_ItemModel<OV_ValueCompleter_Model_Entry>(parent)
{
    columns = {OV_ValueCompleter_Model_Entry::FieldText};
}

void OV_ValueCompleter_Model::setTexts(const QStringList &texts)
{
    QList<OV_ValueCompleter_Model_Entry> entries;
    entries.reserve(texts.size());
    allowedTexts.clear();
    for (const QString &text : texts) {
        entries.append(OV_ValueCompleter_Model_Entry(text));
        allowedTexts.insert(text);
    }
    resetRows(entries);
}

QVariant OV_ValueCompleter_Model::data(const QModelIndex &index, int role) const
{
    if (index.row() >= rows.size())
        return QVariant();
    return OV_ItemModel<OV_ValueCompleter_Model_Entry>::data(index, role);
}

bool OV_ValueCompleter_Model::setData(const QModelIndex &, const QVariant &, int)
{
    return false;
}

bool OV_ValueCompleter_Model::insertRows(int, int, const QModelIndex &)
{
    return false;
}

bool OV_ValueCompleter_Model::insertRow(int, const OV_ValueCompleter_Model_Entry &, bool)
{
    return false;
}

OV_ValueCompleterCache::~OV_ValueCompleterCache()
{
    clear();
}

OV_ValueCompleterCache &OV_ValueCompleterCache::shared()
{
    static OV_ValueCompleterCache cache;
    return cache;
}

void OV_ValueCompleterCache::insert(const QStringList &key, OV_ValueCompleter_Model *model)
{
    OV_ValueCompleter_Model *old = m_models.value(key);
    if (old != model)
        delete old;
    m_models.insert(key, model);
}

void OV_ValueCompleterCache::clear()
{
    qDeleteAll(m_models);
    m_models.clear();
}
