#pragma once
// The media preparation of an XML export: per export profile entry (each
// assortment once) the web media its download flags select are fetched,
// and an entry that asks for it gets a media check.

#include "db/Orvelo_DB_Connection.h"

#include <QStringList>
#include <QUuid>

// The texts of what could not be written, empty when all went well.
QStringList prepareExportMedia(const Orvelo_DB_Connection &connection, const QUuid &clientId, const QUuid &profileId);
