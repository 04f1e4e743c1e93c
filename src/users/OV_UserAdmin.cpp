#include "users/OV_UserAdmin.h"

#include "db/tables/OV_User_Db_Object.h"

#include <QCoreApplication>

namespace OV_UserAdmin {

QString userNameRefusal(const QString &userName, const QUuid &ownId)
{
    if (userName.trimmed().isEmpty())
        return QCoreApplication::translate("OV_UserAdmin", "A user needs a user name.");
    auto *users = OV_User_Db_Object::instance();
    QList<OV_UserDefinition> all;
    if (!users->select(all, QVariantList()))
        return users->lastError();
    for (const OV_UserDefinition &user : std::as_const(all))
        if (user.id() != ownId && user.userName().compare(userName, Qt::CaseInsensitive) == 0)
            return QCoreApplication::translate("OV_UserAdmin", "The user name \"%1\" is taken.").arg(userName);
    return QString();
}

} // namespace OV_UserAdmin
