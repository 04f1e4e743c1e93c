#pragma once

#include <QString>
#include <QUuid>

class Orvelo_Artikel_Db_Object;

// True when an article of the assortment has exactly this EAN (case-sensitive).
// The article table object defaults to the process-wide one.
bool eanExistsInAssortment(const QString &ean, const QUuid &assortmentId,
                           Orvelo_Artikel_Db_Object *articles = nullptr);
