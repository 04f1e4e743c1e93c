#pragma once

#include <QByteArray>
#include <QFuture>
#include <QHash>
#include <QList>

#include <functional>
#include <optional>

// The exchange file's text prepared for a fast read: each replace list's
// pairs in the writer's own form are cut out (an empty array is left) and
// kept as the list's stored rule text, so that Qt's JSON parser reads only
// the rest, a small part of the file. Text the fast reader does not take
// (no JSON to it, "fieldMapping" twice) stays whole; so do pairs in any
// other form.
class OV_JsonDom;
class OV_MappingDefinition;

struct OV_ProfileExchangeText
{
    // A "fieldMapping" element as the parse passes it: its place, its text
    // with the pairs cut out ("[]" left) and its rule text being made (not
    // valid: the pairs were left in the text).
    struct ListPiece
    {
        qsizetype list = -1;
        QByteArray text;
        QFuture<QByteArray> rule;
    };
    using ListSink = std::function<void(ListPiece &&piece)>;

    static OV_ProfileExchangeText split(const QByteArray &content);
    // split() and the fast reader's parse of the rest in one pass: the
    // document with the pairs arrays cut out left empty. False (split() and
    // Qt's parser decide) for text the fast reader does not take and text
    // split() leaves whole. A mappings array in the writer's form is cut
    // out as well, its elements read on the pool's threads while the parse
    // goes on: then mappings holds them (else the document has them).
    // lists (on the parsing thread) is handed each element of the first
    // pass as soon as it is parsed; what read() returns is the word.
    static bool read(const QByteArray &content, OV_JsonDom &dom, QHash<qsizetype, QByteArray> &ruleJson,
                     std::optional<QList<OV_MappingDefinition>> &mappings, const ListSink &lists = {});

    QByteArray rest;
    // By the list's place in "fieldMapping".
    QHash<qsizetype, QByteArray> ruleJson;

private:
    // deferred: the rule texts made on the pool's threads while the parse
    // goes on; on failure anotherForm tells whether arrays were passed over
    // unread (their pairs may be in another form).
    static bool readWith(const QByteArray &content, OV_JsonDom &dom, QHash<qsizetype, QByteArray> &ruleJson,
                         std::optional<QList<OV_MappingDefinition>> &mappings, bool deferred, bool &anotherForm,
                         const ListSink &lists = {});
};
