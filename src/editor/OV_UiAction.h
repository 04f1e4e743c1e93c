#pragma once

#include <QList>
#include <QMetaType>
#include <QString>

// One editor action offered by a control: the menu text (empty where the
// title comes from the action table) and the action id.
struct OV_UiAction
{
    QString title;
    int id = 0;

    // Registers "OV_UiAction" and "QList<OV_UiAction>" with the meta-type
    // system; safe to call more than once.
    static void registerMetaTypes();
};

inline bool operator==(const OV_UiAction &a, const OV_UiAction &b)
{
    return a.id == b.id && a.title == b.title;
}
inline bool operator!=(const OV_UiAction &a, const OV_UiAction &b) { return !(a == b); }

Q_DECLARE_METATYPE(OV_UiAction)
