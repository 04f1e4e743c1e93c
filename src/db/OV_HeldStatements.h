#pragma once
// The statements one table object keeps prepared between calls: one slot
// per kind of statement, each holding the texts last used
// (OV_HeldStatement::hold).

#include <memory>

struct OV_HeldStatement;

struct OV_HeldStatements
{
    OV_HeldStatements();
    ~OV_HeldStatements();
    OV_HeldStatements(const OV_HeldStatements &) = delete;
    OV_HeldStatements &operator=(const OV_HeldStatements &) = delete;

    // Drops every slot but forKeys.
    void reset();
    // Drops the reads that depend on whether native statements are held.
    void resetReads();

    std::unique_ptr<OV_HeldStatement> insertMulti;
    // Reads by value lists.
    std::unique_ptr<OV_HeldStatement> values;
    // Selects of an object that holds native statements.
    std::unique_ptr<OV_HeldStatement> rows;
    // Inserts of value rows.
    std::unique_ptr<OV_HeldStatement> boundRows;
    // Inserts for keys.
    std::unique_ptr<OV_HeldStatement> forKeys;
    // Updates by their set of columns: edits alternate between a few sets.
    std::unique_ptr<OV_HeldStatement> updates;
    // A native read runs a held statement.
    bool readingHeld = false;
};
