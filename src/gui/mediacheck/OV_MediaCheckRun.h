#pragma once
// A media check of the current client on the global thread pool behind a
// modal progress window without a working cancel button; returns when the
// check has ended, with its result.

#include "db/Orvelo_DB_Connection.h"
#include "media/OV_MediaCheckOptions.h"

#include <QUuid>

#include <QString>

class QWidget;

namespace OV_MediaCheckRun {

OV_MediaCheckProcess_Result run(QWidget *parent, const OV_MediaCheckOptions &options,
                                const QString &title = QString(), const QString &label = QString());
// The same on the given connection and client.
OV_MediaCheckProcess_Result run(QWidget *parent, const OV_MediaCheckOptions &options,
                                const Orvelo_DB_Connection &connection, const QUuid &clientId,
                                const QString &title = QString(), const QString &label = QString());

} // namespace OV_MediaCheckRun
