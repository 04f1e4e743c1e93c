#pragma once

#include "core/TreeItemBase.h"
#include "editor/OV_UiAction.h"

#include <QExplicitlySharedDataPointer>
#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QSet>
#include <QString>
#include <QUuid>
#include <QVariant>

class OV_UiEntryData;
class QStandardItemModel;
class QStringListModel;

// One node of the editor's UI description: a control, the field it shows,
// its grid place and size limits, its children. A handle on a shared record:
// copies are the same entry (setters write the record in place). A default-
// constructed handle is null; create() makes a new entry. A record owns its
// children; dropping the last handle of a record drops its subtree.
// Widget settings (geometry, actions, read-only) are applied by the form
// builder in the GUI layer from the accessors below.
class OV_UiEntry : public TreeItemBase<OV_UiEntry>
{
public:
    enum Role {
        UiDescriptionRole = 356,
        UiColRole = 357,
        UiColSpanRole = 358,
        UiMinWidthRole = 359,
        UiMaxWidthRole = 360,
        UiMinHeightRole = 361,
        UiMaxHeightRole = 362,
        UiReadOnlyRole = 363,
        UiLabelMinWidthRole = 364,
        UiLabelMaxWidthRole = 365,
        UiToolTipRole = 366,
        UiDataDefIdRole = 367,
        UiControlTypeRole = 368,
        UiControlNameRole = 369,
        UiListModelIdRole = 370,
        UiParentListModelIdRole = 371,
        UiParameterTypeRole = 372,
        UiParameterTypeIdViewRole = 373,
        UiParameterTypeIdRole = 374,
        UiParameterRole = 375,
        UiLabelTextCountRole = 376,
        UiMaxLengthRole = 377,
        UiButtonActionRole = 378,
        UiButtonActionIdRole = 379,
        UiAcceptDropsRole = 380,
        UiActionsRole = 381,
        UiMinValueRole = 382,
        UiMaxValueRole = 383,
        UiHasMinMaxRole = 384,
        UiStyleSheetRole = 385
    };
    enum ControlType {
        Tab = 0,
        LineEdit = 1,
        ComboBox = 2,
        VertSpacer = 3,
        HorzSpacer = 4,
        GroupBox = 5,
        TableView = 6,
        TreeView = 7,
        NewRow = 8,
        PraramComboBox = 9,
        Image = 10,
        TextEditor = 11,
        Checkbox = 12,
        DateEdit = 14,
        Button = 15,
        Label = 16,
        TabWidget = 17
    };
    // Positions of the size counter of line and text edits (labelTextCount).
    enum CounterPosition { CounterNone = 0, CounterLeft = 1, CounterRight = 2, CounterAbove = 32, CounterBelow = 64 };
    static constexpr int NoSizeLimit = 16777215;

    // The null handle.
    OV_UiEntry();
    OV_UiEntry(const OV_UiEntry &other);
    OV_UiEntry &operator=(const OV_UiEntry &other);
    ~OV_UiEntry() override;

    // A new entry: the defaults of an empty description entry, control type
    // "Tab", a new time-based id.
    static OV_UiEntry create();

    bool isNull() const { return !d; }
    // Same record.
    bool operator==(const OV_UiEntry &other) const { return d == other.d; }
    bool operator!=(const OV_UiEntry &other) const { return d != other.d; }

    // ---- reading and writing ----
    // Reads the object's keys into the entry, then its "childs" (appended
    // after all of them are read). Missing keys and values of the wrong type
    // take the defaults; reading never fails.
    static void fromJson(const QJsonObject &object, OV_UiEntry entry);
    static QList<OV_UiEntry> listFromJson(const QJsonArray &array);
    static QJsonObject toJson(const OV_UiEntry &entry);
    static QJsonArray listToJson(const QList<OV_UiEntry> &entries);

    // ---- tree ----
    void appendChild(const OV_UiEntry &child) override;
    void appendChildCopy(const OV_UiEntry &child) override;
    void insertChild(int position, const OV_UiEntry &child) override;
    OV_UiEntry takeChild(int position) override;
    void setParent(const OV_UiEntry &parent) override;
    QList<OV_UiEntry> children() const override;
    OV_UiEntry child(int position) const override;
    int childCount() const override;
    int columnCount() const override;
    QVariant value(int role) const override;
    bool setValue(int role, const QVariant &value) override;
    QVariant data(int column, int role) const override;
    // Position among the parent's children; -1 without parent.
    int row() const override;
    OV_UiEntry parent() const override;

    // ---- accessors ----
    QString description() const;
    void setDescription(const QString &text);
    QString toolTip() const;
    void setToolTip(const QString &text);
    QString dataDefId() const;
    void setDataDefId(const QString &id);
    QString listModelId() const;
    // Releases the current id and registers the new one; an id in use is
    // refused (false) and the entry keeps its old one.
    bool setListModelId(const QString &id);
    // Sets the id as reading a document does: no registry check.
    void storeListModelId(const QString &id);
    QString parentListModelId() const;
    void setParentListModelId(const QString &id);
    QString parameterType() const;
    void setParameterType(const QString &type);
    QString parameterTypeId() const;
    bool setParameterTypeId(const QString &id);
    void storeParameterTypeId(const QString &id);
    QMap<int, QString> parameterTypeMap() const;
    void setParameterTypeMap(const QMap<int, QString> &map);
    // Levels in ascending order, each key directly followed by its value.
    QString parameterTypeMapText() const;
    // dataDefId + parameterTypeMapText() + parameterTypeId, no separators.
    QString bindingKey() const;
    QString buttonAction() const;
    void setButtonAction(const QString &title);
    int buttonActionId() const;
    void setButtonActionId(int id);
    QString styleSheet() const;
    void setStyleSheet(const QString &sheet);
    QUuid id() const;
    void setId(const QUuid &id);
    int col() const;
    void setCol(int col);
    // The stored span; 1 when that is 0 or less.
    int colSpan() const;
    int storedColSpan() const;
    void setColSpan(int span);
    int gridRow() const;
    void setGridRow(int row);
    int minWidth() const;
    void setMinWidth(int width);
    int maxWidth() const;
    void setMaxWidth(int width);
    int minHeight() const;
    void setMinHeight(int height);
    int maxHeight() const;
    void setMaxHeight(int height);
    int labelMinWidth() const;
    void setLabelMinWidth(int width);
    int labelMaxWidth() const;
    void setLabelMaxWidth(int width);
    int maxLength() const;
    void setMaxLength(int length);
    int labelTextCount() const;
    void setLabelTextCount(int position);
    int minValue() const;
    void setMinValue(int value);
    int maxValue() const;
    void setMaxValue(int value);
    bool hasMinMax() const;
    void setHasMinMax(bool on);
    bool acceptDrops() const;
    void setAcceptDrops(bool on);
    bool readOnly() const;
    void setReadOnly(bool on);
    int controlType() const;
    void setControlType(int type);
    QString controlName() const;
    QList<OV_UiAction> actions() const;
    void setActions(const QList<OV_UiAction> &actions);

    // ---- process-wide vocabularies (main thread) ----
    // Fills the control-type tables and model; runs at application start and
    // on first use.
    static void registerControlTypes();
    static QMap<int, QString> controlTypeNames();
    static QHash<QString, int> controlTypeIds();
    // Name of a control-type number; empty for a number without a name.
    static QString controlTypeName(int type);
    // Number of a name; 0 ("Tab") for an unknown name.
    static int controlTypeId(const QString &name);
    // Rows: text the name, Qt::UserRole + 1 the number.
    static QStandardItemModel *controlTypeModel();

    static QSet<QString> listModelIds();
    static QStringListModel *listModelIdModel();
    // False when the id is registered already.
    static bool registerListModelId(const QString &id);
    static QSet<QString> parameterTypeIds();
    static QStringListModel *parameterTypeIdModel();
    static bool registerParameterTypeId(const QString &id);

private:
    explicit OV_UiEntry(OV_UiEntryData *data);
    friend class OV_UiEntryData;

    QExplicitlySharedDataPointer<OV_UiEntryData> d;
};

Q_DECLARE_METATYPE(OV_UiEntry)
