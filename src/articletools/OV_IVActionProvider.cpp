/*
 * Picks the action list for an editor list from its data definition. The four possible answers are
 * built once in the constructor, and actions() returns a copy of the first that matches.
 */
#include "articletools/OV_IVActionProvider.h"

#include "articletools/OV_Actions.h"
#include "core/datadef/OV_DataObjectManager.h"

#include <QStringList>

namespace {
// Keeps the order of the ids and leaves each entry's text empty, so an entry is identified by its
// id alone.
QList<OV_UiAction> ivActionProviderList(std::initializer_list<int> ids)
{
    QList<OV_UiAction> list;
    for (int id : ids)
        list.append(OV_UiAction{QString(), id});
    return list;
}
} // namespace

OV_IVActionProvider::OV_IVActionProvider()
    : m_mediaActions(ivActionProviderList({OV_Actions::InsertEntryInList, OV_Actions::DeleteEntryFromList})),
      m_generalActions(ivActionProviderList(
          {OV_Actions::InsertEntryInList, OV_Actions::DeleteEntryFromList, OV_Actions::CopyListItems})),
      m_referenceActions(ivActionProviderList({OV_Actions::InsertDeleteEntry})),
      m_flagActions(ivActionProviderList({OV_Actions::CopyListItems}))
{
}

QList<OV_UiAction> OV_IVActionProvider::actions(const QString &dataDefId) const
{
    // Must be written in upper case, because the name is converted before the comparison.
    static const QStringList referenceLists{QStringLiteral("KOMPONENTEN"), QStringLiteral("CROSS_SELLING"),
                                            QStringLiteral("ZUBEHOER"), QStringLiteral("HAUPTARTIKEL")};
    const OV_DataDef def = OV_DataObjectManager::instance()->dataDefinition(dataDefId);
    const QString name = def.dataDefId().toUpper();
    // The name is tested before the master definition, so a list named ZUBEHOER gets the
    // insert/delete action even if its master definition is "Medien".
    if (referenceLists.contains(name))
        return m_referenceActions;
    if (name == QLatin1String("FLAGS"))
        return m_flagActions;
    // Unlike the names above, this comparison is case-sensitive.
    if (def.masterDataDefId() == QLatin1String("Medien"))
        return m_mediaActions;
    return m_generalActions;
}
