#pragma once
// Checks of user rows before the administration dialogs write them.

#include <QString>
#include <QUuid>

namespace OV_UserAdmin {

// Why the user name may not be stored for the user (empty when it may): an
// empty name, or one another user holds in any case of letters.
QString userNameRefusal(const QString &userName, const QUuid &ownId);

} // namespace OV_UserAdmin
