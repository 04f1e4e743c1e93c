/*
 * Builds the cell editors of list views and moves values between them and the model, with field
 * ids doubling as item roles. createEditor() picks a combo, a class line edit, a number line edit
 * or the default editor and leaves in mutable members which column and roles the combo works with;
 * setEditorData() and setModelData() read those later, so an editor must have been created first.
 * Codes, values and classes come from the installed OV_ItemDelegateSource, which may be absent.
 * The same column number indexes m_fieldIds and m_fieldTypes, and mode 1 switches to the attribute
 * tree's rules.
 */
#include "gui/editor/uikit/OV_ItemDelegate.h"

#include "core/OV_NumberText.h"
#include "core/datadef/OV_DataObjectManager.h"
#include "gui/editor/uikit/OV_CellValidators.h"

#include <QAbstractProxyModel>
#include <QComboBox>
#include <QCompleter>
#include <QDoubleSpinBox>
#include <QEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>
#include <QWidget>

#include <algorithm>

namespace {
// Not owned: setInstance() stores the pointer as given, so a source that goes away has to be taken
// out with setInstance(nullptr) first.
OV_ItemDelegateSource *ovItemDelegateSource = nullptr;

constexpr int ovCodeRole = 357;
constexpr int ovCodeDisplayRole = 360;
constexpr int ovValueCompletionRole = 10309;
constexpr int ovClassCodeRole = 10310;
constexpr int ovClassCompletionRole = 356;

int ovDelegateFieldId(const QString &dataDefId, const QString &fieldName)
{
    return OV_DataObjectManager::instance()->detailFieldId(dataDefId, fieldName);
}

// The field ids of the classification attribute tree.
int ovAttributeRole() { return ovDelegateFieldId(QStringLiteral("ClassifiAttribs"), QStringLiteral("AttributeId")); }
int ovLengthField() { return ovDelegateFieldId(QStringLiteral("ClassifiAttribs"), QStringLiteral("Length")); }
// A missing field stays -1; adding the offset to it would give 19999, which looks like a valid id.
// A field id of 12 becomes 20012.
int ovValueField()
{
    const int id = ovDelegateFieldId(QStringLiteral("ClassAttribValues"), QStringLiteral("Value"));
    return id < 0 ? -1 : id + OV_ItemDelegate::ValueFieldOffset;
}

// An eight-digit class code that does not end in "00" (a class, not a group).
bool ovIsClassCode(const QString &code)
{
    // 27010101 passes, 27010100 is refused as a group, and 2701010 for its length.
    if (code.size() != 8 || code.endsWith(QLatin1String("00")))
        return false;
    return std::all_of(code.cbegin(), code.cend(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

// Display text (column 4) of a code in a code-list model; empty when absent.
QString ovCodeDisplayText(const QAbstractItemModel *model, const QString &code)
{
    if (!model || code.isEmpty())
        return QString();
    const QModelIndexList found = model->match(model->index(0, 0), ovCodeRole, code, 1,
                                               Qt::MatchExactly | Qt::MatchCaseSensitive);
    return found.isEmpty() ? QString() : model->index(found.first().row(), 4).data().toString();
}

QCompleter *ovContainsCompleter(QAbstractItemModel *model, QObject *parent, int role, int column)
{
    auto *completer = new QCompleter(model, parent);
    completer->setMaxVisibleItems(20);
    completer->setCaseSensitivity(Qt::CaseInsensitive);
    completer->setCompletionRole(role);
    completer->setCompletionColumn(column);
    completer->setFilterMode(Qt::MatchContains);
    return completer;
}
} // namespace

OV_ItemDelegateSource::~OV_ItemDelegateSource() = default;

OV_ItemDelegateSource *OV_ItemDelegateSource::instance()
{
    return ovItemDelegateSource;
}

void OV_ItemDelegateSource::setInstance(OV_ItemDelegateSource *source)
{
    ovItemDelegateSource = source;
}

OV_ItemDelegate::OV_ItemDelegate(QObject *parent)
    : QStyledItemDelegate(parent)
    , m_arrowImage(QStringLiteral(":/images/Icons/other/arrow_down.png"))
{
}

OV_ItemDelegate::~OV_ItemDelegate() = default;

// An unknown definition leaves the names as they are. The offset keeps definitions apart in one
// hash: field id 5 with offset 20000 is entered under 20005, and a key entered twice keeps the
// later name.
void OV_ItemDelegate::setDataDefinition(const QString &name, int offset)
{
    const OV_DataObjectManager *manager = OV_DataObjectManager::instance();
    if (!manager->hasDataDef(name))
        return;
    const QHash<int, QString> fields = manager->dataDef(name).fieldNamesById();
    for (auto it = fields.cbegin(); it != fields.cend(); ++it)
        m_fieldNames.insert(it.key() + offset, name + it.value());
}

int OV_ItemDelegate::fieldIdAt(int column) const
{
    return column >= 0 && column < m_fieldIds.size() ? m_fieldIds.at(column) : -1;
}

QString OV_ItemDelegate::fieldNameAt(int column) const
{
    return m_fieldNames.value(fieldIdAt(column));
}

// The attribute id is read from the cell's own index with the field id as role, so the model has
// to answer that role in whichever column is edited or drawn.
QString OV_ItemDelegate::attributeIdOf(const QModelIndex &index) const
{
    const int role = ovAttributeRole();
    return role < 0 ? QString() : index.data(role).toString();
}

// Sorts the source's model in place, so other users of the same model see the new order too. The
// combo does not take over the model but owns the completer. m_completionRole has to be set
// before, as createEditor() does.
QWidget *OV_ItemDelegate::comboEditor(QWidget *parent, QAbstractItemModel *model, int modelColumn) const
{
    model->sort(0, Qt::AscendingOrder);
    auto *combo = new QComboBox(parent);
    combo->setEditable(true);
    combo->setFocusPolicy(Qt::StrongFocus);
    combo->setSizeAdjustPolicy(QComboBox::AdjustToContentsOnFirstShow);
    combo->setModel(model);
    combo->setModelColumn(modelColumn);
    QCompleter *completer = ovContainsCompleter(model, combo, m_completionRole, modelColumn);
    completer->setCompletionMode(QCompleter::PopupCompletion);
    completer->setModelSorting(QCompleter::UnsortedModel);
    combo->setCompleter(completer);
    combo->setCurrentIndex(-1);
    return combo;
}

// The first list that fits decides: in mode 1 the attribute's values, else the classes, then the
// code list of the field. Without one, or with no source installed, the column's type chooses a
// number line edit or the default editor.
QWidget *OV_ItemDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                                       const QModelIndex &index) const
{
    const int c = index.column();
    OV_ItemDelegateSource *source = OV_ItemDelegateSource::instance();
    if (c < m_fieldIds.size()) {
        const QString name = fieldNameAt(c);
        QAbstractItemModel *comboModel = nullptr;
        int modelColumn = 0;
        if (m_mode == 1) {
            // Values show their text in column 1 and carry the key in column 0; code lists below
            // show column 4 and carry the code in column 1.
            m_valueColumn = 0;
            m_findRole = ovCodeRole;
            m_completionRole = ovValueCompletionRole;
            comboModel = source ? source->valueModelForAttribute(attributeIdOf(index)) : nullptr;
            modelColumn = 1;
        } else {
            QAbstractProxyModel *classes = source ? source->classProxyModel(name) : nullptr;
            m_valueColumn = 1;
            m_findRole = ovCodeRole;
            m_completionRole = ovCodeDisplayRole;
            if (classes) {
                // Has no validator, so numberTypeAt() returns 0 for it even in a number column and
                // setModelData() reaches its class branch.
                auto *edit = new QLineEdit(parent);
                QCompleter *completer = ovContainsCompleter(classes, edit, ovClassCompletionRole, 1);
                completer->setModelSorting(QCompleter::CaseInsensitivelySortedModel);
                edit->setCompleter(completer);
                return edit;
            }
            comboModel = source ? source->codeListModel(name) : nullptr;
            modelColumn = 4;
        }
        if (comboModel)
            return comboEditor(parent, comboModel, modelColumn);
    }
    QWidget *editor = nullptr;
    const int type = c < m_fieldTypes.size() ? m_fieldTypes.at(c) : -1;
    // numberTypeAt() recognises number editors by the two validator classes set here; with another
    // validator the text would skip the number parsing.
    if (OV_NumberText::isWholeNumberType(type)) {
        auto *edit = new QLineEdit(parent);
        edit->setValidator(new OV_IntValidator(edit));
        editor = edit;
    } else if (OV_NumberText::isNumericType(type)) {
        auto *edit = new QLineEdit(parent);
        edit->setValidator(new OV_DoubleValidator(edit));
        editor = edit;
    } else {
        editor = QStyledItemDelegate::createEditor(parent, option, index);
    }
    // A spin box rounds to its decimals, two by default: 1.234 would be shown and written back as
    // 1.23.
    if (auto *spin = qobject_cast<QDoubleSpinBox *>(editor))
        spin->setDecimals(3);
    return editor;
}

int OV_ItemDelegate::numberTypeAt(const QWidget *editor, int column) const
{
    // The attribute tree keeps its values as texts; class and code cells
    // have editors of their own.
    if (m_mode == 1 || column < 0 || column >= m_fieldTypes.size())
        return 0;
    const auto *edit = qobject_cast<const QLineEdit *>(editor);
    const QValidator *validator = edit ? edit->validator() : nullptr;
    if (!qobject_cast<const OV_IntValidator *>(validator) && !qobject_cast<const OV_DoubleValidator *>(validator))
        return 0;
    const int type = m_fieldTypes.at(column);
    return OV_NumberText::isNumericType(type) ? type : 0;
}

QString OV_ItemDelegate::displayText(const QVariant &value, const QLocale &locale) const
{
    // Numbers by the locale, without group separators, all their digits.
    if (OV_NumberText::isNumericType(value.typeId()))
        return OV_NumberText::inputText(value, locale);
    return QStyledItemDelegate::displayText(value, locale);
}

void OV_ItemDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    auto *lineEdit = qobject_cast<QLineEdit *>(editor);
    // A type other than 0 implies a QLineEdit, so lineEdit is not null inside. Its own locale is
    // used here and again for parsing, which keeps the decimal separator the same both ways.
    if (numberTypeAt(editor, index.column())) {
        lineEdit->setText(OV_NumberText::inputText(index.data(Qt::EditRole), lineEdit->locale()));
        return;
    }
    if (auto *combo = qobject_cast<QComboBox *>(editor)) {
        // The code is read under the field id, not from the shown text, and matched exactly. A
        // code that is not listed falls through to the base class, which fills the combo from the
        // edit role.
        const int role = fieldIdAt(index.column());
        const QString value = role < 0 ? QString() : index.data(role).toString();
        const int row = combo->findData(value, m_findRole, Qt::MatchExactly | Qt::MatchCaseSensitive);
        if (row >= 0) {
            combo->setCurrentIndex(row);
            return;
        }
    }
    QStyledItemDelegate::setEditorData(editor, index);
}

// Tries the kinds of editor in a fixed order: emptied line edit, number, class, default editor,
// combo. Several paths return without writing, which leaves the cell's old value in place.
void OV_ItemDelegate::setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const
{
    const int f = fieldIdAt(index.column());
    // Outside the field ids the cell's own value is the edit role's.
    const int role = f < 0 ? int(Qt::EditRole) : f;
    auto *lineEdit = qobject_cast<QLineEdit *>(editor);
    // Comes before the number and class checks, so emptying either editor clears the cell instead
    // of being refused.
    if (lineEdit && lineEdit->text().isEmpty()) {
        model->setData(index, QVariant(), role);
        return;
    }
    if (const int type = numberTypeAt(editor, index.column())) {
        // The number, never the text; a text that does not read is refused,
        // once: leaving the cell commits twice (this delegate and its base).
        if (m_refusing)
            return;
        const OV_NumberText::Input input = OV_NumberText::parseInput(lineEdit->text(), type, lineEdit->locale());
        if (!input.ok()) {
            if (m_refusedEditor == lineEdit && m_refusedText == lineEdit->text())
                return;
            m_refusedEditor = lineEdit;
            m_refusedText = lineEdit->text();
            m_refusing = true;
            QMessageBox::critical(lineEdit->window(), OV_NumberText::refusalTitle(), input.message);
            m_refusing = false;
            return;
        }
        m_refusedEditor = nullptr;
        model->setData(index, input.value, input.isEmpty() ? role : int(Qt::EditRole));
        return;
    }
    OV_ItemDelegateSource *source = OV_ItemDelegateSource::instance();
    QAbstractProxyModel *classes = source && f >= 0 && m_mode != 1 ? source->classProxyModel(m_fieldNames.value(f))
                                                                   : nullptr;
    if (classes) {
        if (!lineEdit)
            return;
        QString code = lineEdit->text();
        // "27 01 01 01 - Steel" gives 27010101. Spaces are removed only where a dash was found, so
        // the same digits with spaces and no dash fail the check below.
        const qsizetype dash = code.indexOf(u'-');
        if (dash >= 0)
            code = code.left(dash).remove(u' ');
        if (!ovIsClassCode(code))
            return;
        const QAbstractItemModel *classSource = classes->sourceModel();
        // A well-formed code must also belong to a listed class. The cell gets the whole typed
        // text, not the code, and the signal follows the write so that its receivers can read the
        // new value.
        for (int r = 0; r < classes->rowCount(); ++r) {
            const QModelIndex row = classes->mapToSource(classes->index(r, 0));
            if (classSource && classSource->data(row, ovClassCodeRole).toString() == code) {
                model->setData(index, lineEdit->text(), role);
                Q_EMIT const_cast<OV_ItemDelegate *>(this)->classificationClassChanged(index);
                return;
            }
        }
        return;
    }
    auto *combo = qobject_cast<QComboBox *>(editor);
    if (!combo) {
        QStyledItemDelegate::setModelData(editor, model, index);
        return;
    }
    const QString text = combo->currentText();
    const QString attribute = m_mode == 1 ? attributeIdOf(index) : QString();
    // True in mode 1 alone, since attribute is empty otherwise, and it implies a source, so the
    // uses of source below need no null check of their own.
    const bool listed = source && !attribute.isEmpty() && source->valueModelForAttribute(attribute);
    // A text typed into an attribute's combo that is none of its values is
    // stored as typed where the attribute has no value list.
    if (m_mode == 1 && !text.isEmpty() && combo->currentIndex() < 0 && !listed) {
        model->setData(index, text, role);
        return;
    }
    QString value;
    if (m_mode == 1 && !text.isEmpty() && combo->currentIndex() < 0) {
        value = text.trimmed();
    } else {
        const QModelIndex sel = combo->model()->index(combo->currentIndex(), m_valueColumn);
        // A typed text that matches no row of a code list is dropped without a write, while an
        // emptied text leaves value empty and clears the cell.
        if (!sel.isValid() && !text.isEmpty())
            return;
        if (sel.isValid() && !text.isEmpty()) {
            value = sel.data().toString();
            // Normally the combo's text replaces the row's key and is cut at the first dash: "K12
            // - blue" gives K12. When the attribute's keys contain CAA017 the key of the chosen
            // row is used instead, cut the same way.
            if (listed) {
                if (text != value && !source->valueKeys(attribute).contains(QLatin1String("CAA017")))
                    value = text;
                const qsizetype dash = value.indexOf(u'-');
                if (dash >= 0)
                    value = value.left(dash).trimmed();
            }
        }
    }
    // An attribute with a value list stores only its codes: another text
    // is refused with a message, once per text (leaving the cell commits
    // twice).
    if (listed && !value.isEmpty() && !source->valueKeys(attribute).contains(value)) {
        if (m_refusing || (m_refusedEditor == combo && m_refusedText == text))
            return;
        m_refusedEditor = combo;
        m_refusedText = text;
        m_refusing = true;
        QMessageBox::critical(combo->window(), tr("Value not stored"),
                              tr("\"%1\" is not one of the values the attribute %2 allows; choose one of its list.")
                                  .arg(text, attribute));
        m_refusing = false;
        return;
    }
    model->setData(index, value.isEmpty() ? QVariant() : QVariant(value), role);
}

void OV_ItemDelegate::initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const
{
    // Has to run first: it fills option->text, which the plain-list branch at the end takes as the
    // code to look up.
    QStyledItemDelegate::initStyleOption(option, index);
    if (!index.isValid() || index.column() >= m_fieldIds.size())
        return;
    OV_ItemDelegateSource *source = OV_ItemDelegateSource::instance();
    if (!source)
        return;
    const int f = m_fieldIds.at(index.column());
    // The value column and the columns from FirstLanguageColumn on show the text of their key if
    // the attribute has a value list; of the other columns, the length column alone is replaced.
    if (m_mode == 1) {
        const QString attribute = attributeIdOf(index);
        if (f == ovValueField()) {
            if (source->valueModelForAttribute(attribute))
                option->text = source->valueText(attribute, index.data(f).toString());
        } else if (f < FirstLanguageColumn) {
            if (f == ovLengthField() && !attribute.isEmpty())
                option->text = source->attributeLength(attribute);
        } else {
            const QString value = index.data(f).toString().trimmed();
            if (!value.isEmpty() && source->valueModelForAttribute(attribute))
                option->text = source->valueText(attribute, value);
        }
        return;
    }
    const QString shown = ovCodeDisplayText(source->codeListModel(m_fieldNames.value(f)), option->text);
    if (!shown.isEmpty())
        option->text = shown;
}

// Draws the arrow and the grid line first; the base class paints the cell's content last, over
// both. restore() comes before that, so the grey pen does not reach the base class.
void OV_ItemDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    painter->save();
    const int f = fieldIdAt(index.column());
    OV_ItemDelegateSource *source = OV_ItemDelegateSource::instance();
    if (m_mode == 1 && f >= FirstLanguageColumn && source && source->hasValueList(attributeIdOf(index))) {
        const int side = option.rect.height();
        // right() and bottom() are the last pixels inside, hence the + 1: a cell spanning x 0 to
        // 99 with height 20 gets a square from 80 to 99.
        const QRect square(option.rect.right() - side + 1, option.rect.bottom() - side + 1, side, side);
        if (!m_arrowImage.isNull()) {
            painter->drawImage(square, m_arrowImage);
        } else {
            QStyleOption arrow;
            arrow.rect = square.adjusted(side / 4, side / 4, -side / 4, -side / 4);
            arrow.palette = option.palette;
            QStyle *style = option.widget ? option.widget->style() : nullptr;
            if (style)
                style->drawPrimitive(QStyle::PE_IndicatorArrowDown, &arrow, painter, option.widget);
        }
    }
    painter->setPen(QColor(229, 229, 229));
    painter->drawRect(option.rect);
    painter->restore();
    QStyledItemDelegate::paint(painter, option, index);
}

// Commits on focus loss before the base class handles the same event; the base may commit again,
// which is the second commit that setModelData() guards against.
bool OV_ItemDelegate::eventFilter(QObject *object, QEvent *event)
{
    if (event->type() == QEvent::FocusOut) {
        if (auto *editor = qobject_cast<QWidget *>(object))
            Q_EMIT commitData(editor);
    }
    return QStyledItemDelegate::eventFilter(object, event);
}
