#pragma once

#include <QHash>
#include <QImage>
#include <QList>
#include <QPointer>
#include <QStringList>
#include <QStyledItemDelegate>

class QAbstractProxyModel;

// What the item delegate asks of the class-system cache. The cache installs
// itself with setInstance(); without one every answer is "none", so code
// cells take free text.
class OV_ItemDelegateSource
{
public:
    virtual ~OV_ItemDelegateSource();
    // The code list of a table-and-field key: column 1 the code, column 4 the
    // display text, role 357 finds a code, role 360 completes.
    virtual QAbstractItemModel *codeListModel(const QString &name) const = 0;
    // The allowed values of an attribute: column 0 the key, column 1 the
    // text, role 357 finds a key, role 10309 completes.
    virtual QAbstractItemModel *valueModelForAttribute(const QString &attributeId) const = 0;
    virtual QStringList valueKeys(const QString &attributeId) const = 0;
    virtual QString valueText(const QString &attributeId, const QString &key) const = 0;
    // The classes of the class systems for the class fields, null otherwise;
    // source rows carry the eight-digit code under role 10310.
    virtual QAbstractProxyModel *classProxyModel(const QString &name) const = 0;
    // Empty for an unknown attribute.
    virtual QString attributeLength(const QString &attributeId) const = 0;
    // The attribute has a value list.
    virtual bool hasValueList(const QString &attributeId) const = 0;

    static OV_ItemDelegateSource *instance();
    static void setInstance(OV_ItemDelegateSource *source);
};

// Cell editors and display of the editor's list views: per column a combo
// over a code list or an attribute's values, a class line edit with a
// completer, a number line edit, or the default editor; codes are shown by
// their display texts.
class OV_ItemDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    // Column ids of the classification attribute tree past the field ids.
    static constexpr int ValueFieldOffset = 20000;
    static constexpr int FirstLanguageColumn = 50001;

    explicit OV_ItemDelegate(QObject *parent = nullptr);
    ~OV_ItemDelegate() override;

    // Adds (field id + offset) -> name + field name for the definition.
    void setDataDefinition(const QString &name, int offset);
    QHash<int, QString> fieldNames() const { return m_fieldNames; }
    // 1: the classification attribute tree; 0: a plain list.
    void setMode(int mode) { m_mode = mode; }
    int mode() const { return m_mode; }
    void setFieldIds(const QList<int> &fieldIds) { m_fieldIds = fieldIds; }
    QList<int> fieldIds() const { return m_fieldIds; }
    void setFieldTypes(const QList<int> &fieldTypes) { m_fieldTypes = fieldTypes; }
    QList<int> fieldTypes() const { return m_fieldTypes; }

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override;
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    // Numbers by the locale (OV_NumberText::inputText); the rest as the base.
    QString displayText(const QVariant &value, const QLocale &locale) const override;

Q_SIGNALS:
    void classificationClassChanged(QModelIndex current);
    // For the binding; the delegate itself never emits it.
    void removeClassificationValue(QModelIndex current);

protected:
    bool eventFilter(QObject *object, QEvent *event) override;
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override;

private:
    int fieldIdAt(int column) const;
    QString fieldNameAt(int column) const;
    QString attributeIdOf(const QModelIndex &index) const;
    QWidget *comboEditor(QWidget *parent, QAbstractItemModel *model, int modelColumn) const;
    // The number type (QMetaType id) of a plain list's column whose editor
    // is the number line edit of createEditor, 0 for others. That line edit
    // shows the number by the editor's locale and writes the number that the
    // typed text reads as (OV_NumberText::parseInput); a text that does not
    // read is refused with a message and nothing is written.
    int numberTypeAt(const QWidget *editor, int column) const;

    QList<int> m_fieldIds;
    QList<int> m_fieldTypes;
    QHash<int, QString> m_fieldNames;
    int m_mode = 0;
    mutable int m_valueColumn = 0;
    mutable int m_findRole = 0;
    mutable int m_completionRole = 0;
    // A refusal message is open: its focus change commits nothing more.
    mutable bool m_refusing = false;
    // The editor and text refused last: committed again unchanged, they are
    // not refused a second time.
    mutable QPointer<QWidget> m_refusedEditor;
    mutable QString m_refusedText;
    QImage m_arrowImage;
};
