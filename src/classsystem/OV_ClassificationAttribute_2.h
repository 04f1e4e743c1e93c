#pragma once

#include "core/items/OV_TreeItem.h"

#include <QHash>
#include <QSharedDataPointer>
#include <QString>
#include <QStringList>

class OV_ClassificationAttribute_2Data;

// A row of the classification attribute tree: an attribute record
// ("ClassifiAttribs"), a value record ("ClassAttribValues"), the facts shown
// for the attribute and one language entry (a node of this class whose value
// record holds the value of that language) per language code.
//
// Field ids: below 20000 the attribute record; 20000 to 49999 the value
// record (id - 20000); 50000 the value record's "Value"; 50001 + k the value
// of language k of languageCodes().
class OV_ClassificationAttribute_2 : public OV_TreeItem
{
public:
    enum Field { ValueFieldOffset = 20000, ValueField = 50000, FirstLanguageField = 50001 };

    OV_ClassificationAttribute_2();
    OV_ClassificationAttribute_2(const OV_ClassificationAttribute_2 &other);
    OV_ClassificationAttribute_2 &operator=(const OV_ClassificationAttribute_2 &other);
    ~OV_ClassificationAttribute_2() override;

    using OrveloItem::changeValue;
    using OrveloItem::setValue;
    using OrveloItem::value;
    QVariant value(int fieldId) const override;
    bool setValue(int fieldId, const QVariant &value) override;
    bool changeValue(int fieldId, const QVariant &value, bool force = false) override;
    // The column lists of the tree model are kept under -1.
    int dataDefNo() const override { return -1; }

    // The classification languages shown as columns; "DE" when none is chosen.
    static void setLanguageCodes(const QStringList &codes);
    static QStringList languageCodes();

    OrveloItem attributeItem() const;
    void setAttributeItem(const OrveloItem &item);
    OrveloItem item() const;
    void setItem(const OrveloItem &item);

    OV_ClassificationAttribute_2 *languageNode(const QString &code) const;
    // Files the entry under the text of its value record's "Language".
    void addLanguageNode(const OV_TreeItemPtr &entry);
    QHash<QString, OV_TreeItemPtr> languageNodes() const;
    void setLanguageNodes(const QHash<QString, OV_TreeItemPtr> &entries);
    // The entry of the language, created (with "Language" set) when missing.
    OV_ClassificationAttribute_2 *ensureLanguageNode(const QString &code);

    bool isMandatory() const;
    void setMandatory(bool on);
    // More than one value in some language; a language entry with the flag
    // shows its values text.
    bool hasSeveralValues() const;
    void setHasSeveralValues(bool on);
    bool isClassAttribute() const;
    void setClassAttribute(bool on);
    QString unit() const;
    void setUnit(const QString &text);
    // "U", or the languages with their value counts.
    QString multivalentInfo() const;
    void setMultivalentInfo(const QString &text);
    // A language entry's values joined for display.
    void setValuesText(const QString &text);
    QString length() const;
    void setLength(const QString &text);
    QString dataType() const;
    void setDataType(const QString &text);
    QString description() const;
    void setDescription(const QString &text);
    // The attribute's position in its class (the node's own item values
    // are unused).
    int sequence() const override;
    void setSequence(int number) override;

    // Field ids of "ClassAttribValues" by name (0 when unknown).
    static int valueFieldId(const QString &name);

private:
    // The value shown for a language column: none without entry, the joined
    // values of a multi-valued entry, else the entry's "Value".
    QVariant languageValue(const QString &code) const;

    QSharedDataPointer<OV_ClassificationAttribute_2Data> d;
};
