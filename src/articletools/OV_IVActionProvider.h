#pragma once

#include "editor/OV_ActionProvider.h"

// The article editor's actions per list: media lists insert and delete,
// reference lists open the insert/delete dialog, the flag list copies, every
// other list inserts, deletes and copies.
class OV_IVActionProvider : public OV_ActionProvider
{
public:
    OV_IVActionProvider();

    QList<OV_UiAction> actions(const QString &dataDefId) const override;

private:
    QList<OV_UiAction> m_mediaActions;
    QList<OV_UiAction> m_generalActions;
    QList<OV_UiAction> m_referenceActions;
    QList<OV_UiAction> m_flagActions;
};
