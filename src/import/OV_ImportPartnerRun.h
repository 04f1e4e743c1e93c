#pragma once
// The partner import's state of one CSV-worker run: its importer, the
// articles and protocol rows the partner files gave, and the assortments
// they go into besides the pool.

#include "core/items/Orvelo_Artikel.h"
#include "core/items/Orvelo_Assortment.h"
#include "import/OV_ImportCSVWorker.h"
#include "import/OV_ImportLogRows.h"
#include "import/partner/CorvanaXMLImport.h"

#include <QElapsedTimer>
#include <QHash>
#include <QList>
#include <QUuid>

#include <memory>

struct OV_ImportCSVWorker::PartnerRun
{
    std::unique_ptr<CorvanaXMLImport> importer = std::make_unique<CorvanaXMLImport>();
    QList<Orvelo_Artikel> articles;
    QList<OV_ImportProtocol> protocol;
    int files = 0;
    // The assortment the rows read with (the pool unless a row names one).
    Orvelo_Assortment assortment;
    QHash<QUuid, Orvelo_Assortment> assortments;
    // The row being read; the rows whose log entries wait to be written
    // (one transaction for them, not one per row), since the first waits.
    int readingRow = -1;
    QList<int> heldLogRows;
    QElapsedTimer heldSince;
};
