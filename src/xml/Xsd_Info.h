#pragma once

#include "xml/Xsd_Object.h"

#include <QByteArray>
#include <QMetaType>
#include <QString>

#include <memory>

class QXmlStreamReader;
class Xsd_Schema;
class Xsd_InfoData;

// Holder of one XML schema read into a tree of Xsd_Object nodes. Copies share
// the tree; a parse replaces the tree for every holder that shares it.
class Xsd_Info
{
public:
    Xsd_Info();
    Xsd_Info(const Xsd_Info &other);
    Xsd_Info &operator=(const Xsd_Info &other);
    ~Xsd_Info();

    // False when the file cannot be opened or is not well-formed XML; in the
    // latter case the tree holds what was read before the error.
    bool loadFile(const QString &path);
    bool loadData(const QByteArray &data);
    bool parse(QXmlStreamReader &reader);

    Xsd_Schema *schema() const;
    Xsd_Object findNode(const QString &name) const;
    // The values a top-level simple type restricts its texts to; empty for
    // any other type (and for an unknown name).
    QStringList enumerationValues(const QString &typeName) const;
    // A copy that starts at the top-level element with the declarations of
    // its types appended below; shares and changes this holder's nodes.
    Xsd_Object expandedTree();
    QString errorText() const { return error; }

    // The process-wide schema that writers and readers copy: the built-in
    // exchange schema, read on first use (errorText() tells a failed read).
    static Xsd_Info &current();
    static void registerMetaType();

private:
    void readChildren(QXmlStreamReader &reader, Xsd_Object &parent);
    static void readAttributes(QXmlStreamReader &reader, Xsd_Object &node);

    QString error;
    Xsd_Object cursor;
    std::shared_ptr<Xsd_InfoData> d;
};

Q_DECLARE_METATYPE(Xsd_Info)
