#pragma once
// Table classes whose rows can be read into another item class: the
// process-wide object of another class follows the connection of the
// registered one (the one the database controller connects). Both are the
// objects of the main thread, so it follows there only; other threads clone
// it and give the clone a connection of their own.

#include "db/Orvelo_DB_BaseObject.h"

#include <QCoreApplication>
#include <QThread>

inline void followConnection(Orvelo_DB_BaseObject &object, const Orvelo_DB_BaseObject &registered)
{
    const QCoreApplication *app = QCoreApplication::instance();
    if (app && QThread::currentThread() != app->thread())
        return;
    if (!object.connection().sharesDataWith(registered.connection()))
        object.setConnection(registered.connection());
}
