#pragma once

#include <QList>

#include <cstddef>

// The element rows of the exchange format, per enclosing element, in the
// order the writer and reader tables are filled.
class Orveloxml_TagMapTables
{
public:
    // nullptr: the row is not in that table.
    struct Row
    {
        const char *element;
        const char *writerField;
        const char *readerField;
    };
    // nullptr names: the context is not in that table.
    struct Context
    {
        const char *writerContext;
        const char *readerContext;
        const char *dataDefId;
        const Row *rows;
        std::size_t rowCount;
    };

    static const QList<Context> &contexts();
};
