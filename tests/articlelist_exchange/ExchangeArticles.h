#pragma once
// Articles of an exchange document for the model tests: the built-in data
// definitions loaded as at a connect (the article field table and the
// "article" definition the articles hold their values under).

#include "core/datadef/OV_DataObjectManager.h"
#include "core/items/Orvelo_Artikel.h"

#include <QString>
#include <QTemporaryDir>
#include <QUuid>

namespace ExchangeArticles {

// Loads the built-in definitions once per process (no program-folder document).
inline bool initFields()
{
    static QTemporaryDir folder;
    static const bool loaded = [] {
        OV_DataObjectManager *manager = OV_DataObjectManager::instance();
        manager->reset();
        manager->setProgramFolder(folder.path());
        Orvelo_Artikel::registerArticleFields();
        return manager->load();
    }();
    return loaded;
}

inline Orvelo_Artikel article(const QString &ean, const QString &name = QString())
{
    Orvelo_Artikel a;
    a.setId(QUuid::createUuid());
    a.setEan(ean);
    if (!name.isEmpty())
        a.setValue(QStringLiteral("ARTIKELNAME"), name);
    return a;
}

} // namespace ExchangeArticles
