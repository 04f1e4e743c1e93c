#pragma once
// The database of the web-service tests that need one.

#include "BackendFixture.h"

#include <QString>
#include <QUuid>

class ORV_Db_Controller;

namespace WebTest {

// Opens a test database of the back end with the schema and the article
// fields of the exchange format; the first client's id (one is added when
// there is none), null when something failed.
QUuid openDatabase(BackendFixture &fixture, ORV_Db_Controller *&controller, const QString &prefix);

} // namespace WebTest
