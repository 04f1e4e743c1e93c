/*
 * Answers the item delegates' questions about code lists, attribute values and class lists by
 * passing them to the class-system manager. The value methods share one lookup, which gives null
 * for an empty attribute id, and each has its own answer for null. install() registers one object
 * with the delegates and gives the binding object a lookup function over the same manager, so both
 * read the same lists.
 */
#include "gui/editor/OV_ClassSystemDelegateSource.h"

#include "classsystem/OV_ClassSystemManager.h"
#include "classsystem/OV_ClassificationAttributeValueModel.h"
#include "classsystem/Orvelo_Codelist_Model.h"
#include "gui/editor/OV_ItemObject.h"

#include <QAbstractProxyModel>

namespace {

OV_ClassificationAttributeValueModel *classSystemValues(const QString &attributeId)
{
    if (attributeId.isEmpty())
        return nullptr;
    return OV_ClassSystemManager::instance()->valueModelForAttribute(attributeId);
}

} // namespace

QAbstractItemModel *OV_ClassSystemDelegateSource::codeListModel(const QString &name) const
{
    return name.isEmpty() ? nullptr : OV_ClassSystemManager::instance()->codeListModel(name);
}

QAbstractItemModel *OV_ClassSystemDelegateSource::valueModelForAttribute(const QString &attributeId) const
{
    return classSystemValues(attributeId);
}

QStringList OV_ClassSystemDelegateSource::valueKeys(const QString &attributeId) const
{
    const OV_ClassificationAttributeValueModel *values = classSystemValues(attributeId);
    return values ? values->codes() : QStringList();
}

QString OV_ClassSystemDelegateSource::valueText(const QString &attributeId, const QString &key) const
{
    // Without a value model the key itself is the text, so the caller still has something to show.
    const OV_ClassificationAttributeValueModel *values = classSystemValues(attributeId);
    return values ? values->valueText(key) : key;
}

QAbstractProxyModel *OV_ClassSystemDelegateSource::classProxyModel(const QString &name) const
{
    return OV_ClassSystemManager::instance()->classProxyModel(name);
}

QString OV_ClassSystemDelegateSource::attributeLength(const QString &attributeId) const
{
    return OV_ClassSystemManager::instance()->propertyLength(attributeId);
}

bool OV_ClassSystemDelegateSource::hasValueList(const QString &attributeId) const
{
    const OV_ClassificationAttributeValueModel *values = classSystemValues(attributeId);
    return values && values->valueCount() > 0;
}

void OV_ClassSystemDelegateSource::install()
{
    // The static object lives until the process ends, which is needed because setInstance gets its
    // bare address.
    static OV_ClassSystemDelegateSource source;
    if (OV_ItemDelegateSource::instance() == &source)
        return;
    OV_ItemDelegateSource::setInstance(&source);
    OV_ItemObject::setCodeListLookup([](const QString &dataDefId) -> QAbstractItemModel * {
        return dataDefId.isEmpty() ? nullptr : OV_ClassSystemManager::instance()->codeListModel(dataDefId);
    });
}
