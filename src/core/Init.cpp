#include "core/Init.h"

#include "core/datadef/OV_DataObjectManager.h"
#include "core/datadef/OV_DataParameter.h"
#include "core/items/OV_Error.h"
#include "core/items/OrveloItem.h"

#include "core/items/KQ_Language.h"
#include "core/items/OV_ArticleListItem.h"
#include "core/items/OV_AssortmentSync.h"
#include "core/items/OV_EClassDefAttribute.h"
#include "core/items/OV_FlagEntry.h"
#include "core/items/Orvelo_Artikel.h"
#include "core/items/Orvelo_Assortment.h"
#include "core/items/Orvelo_Client.h"
#include "core/items/Orvelo_Medien.h"
#include "core/items/Orvelo_MedienSprache.h"
#include "core/items/Orvelo_Mediengueltigkeit.h"
#include "core/items/Orvelo_Text.h"
#include "core/items/Orvelo_Bereich.h"

#include <QFile>
#include <QMetaType>
#include <QVector>

namespace Itemvault {

void initializeCore()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    // With TZ unset the C library stats the zone file on every local-time
    // conversion (each date read from the database or a document); naming
    // the system zone makes it read the file once.
    if (qEnvironmentVariableIsEmpty("TZ") && QFile::exists(QStringLiteral("/etc/localtime")))
        qputenv("TZ", ":/etc/localtime");
    qRegisterMetaType<QVector<int>>("QVector<int>");
    OV_Error::registerMetaType();
    qRegisterMetaType<OrveloItem>("OrveloItem");
    qRegisterMetaType<QList<OrveloItem>>("QList<OrveloItem>");
    // Concrete items: meta types and the class-wide name tables.
    qRegisterMetaType<Orvelo_Artikel>("Orvelo_Artikel");
    qRegisterMetaType<Orvelo_Assortment>("Orvelo_Assortment");
    qRegisterMetaType<KQ_Language>("KQ_Language");
    qRegisterMetaType<OV_ArticleListItem>("OV_ArticleListItem");
    qRegisterMetaType<QList<OV_ArticleListItem>>("QList<OV_ArticleListItem>");
    Orvelo_Bereich::registerMetaType();
    Orvelo_Assortment::initFieldTable();
    Orvelo_Client::initFieldTable();
    Orvelo_Text::initTables();
    Orvelo_Medien::initFieldTable();
    OV_FlagEntry::initFieldTables();
    Orvelo_MedienSprache::initFieldTables();
    Orvelo_Mediengueltigkeit::initFieldTables();
    OV_EClassDefAttribute::initCodeTables();
    OV_AssortmentSync::initTables();
    // The type-name table of the data model, before any worker reads it.
    OV_DataObjectManager::initTypeNames();
    OV_DataParameter::initFieldTable();
}

} // namespace Itemvault
