// Article editor benchmark: two pool articles, each with 20 texts, 30 media
// rows, 50 prices and a class with 40 attribute values, on SQLite and, when
// IV_MARIADB_HOST is set, on MariaDB. Per back end:
// - build: the shipped description built once into a shown tab widget;
// - open: the article read through the article table object with its
//   details, handed to the editor's binding and the current page painted;
//   two baselines, each with the same read:
//   - fields-only: the article's own fields set on plain line edits, text
//     edits and check boxes in a scroll area of the editor's size, its
//     visible part painted;
//   - complete: everything the editor's pages show set on plain widgets on
//     pages like the editor's (texts, fields of a list's current row, combo
//     boxes, dates, and the lists' rows as QTableWidget/QTreeWidget items),
//     the current page painted;
// - switch: N switches between the two articles (already read), the form
//   built once and only bound again, against both baselines; the time per
//   switch and the resident memory before and after the switches.
// Prints every side, "ratio X" against the complete baseline and
// "ratio fields-only X" (baseline time / editor time).
//
//   bench_editor [N]   switches, from the argument, else BENCH_N, else 1000

#include "app/MainApp.h"
#include "ArticleGenerator.h"
#include "BenchStats.h"
#include "BenchSupport.h"

#include "core/datadef/OV_DataObjectManager.h"
#include "core/items/Orvelo_Artikel.h"
#include "datadefadmin/OV_DataDefinitionItem.h"
#include "datadefadmin/OV_DataDefinitionRegistry.h"
#include "db/ORV_Db_Controller.h"
#include "db/OV_SqlValue.h"
#include "db/dialect/OV_ConnectionText.h"
#include "db/dialect/OV_SqlDialect.h"
#include "db/dialect/OV_SqlDriver.h"
#include "db/tables/OV_KeyValue_Db_Object.h"
#include "db/tables/OV_TableObjects.h"
#include "db/tables/Orvelo_Artikel_Db_Object.h"
#include "db/tables/Orvelo_Assortment_Db_Object.h"
#include "gui/editor/ORVUi.h"
#include "gui/editor/uikit/OV_CheckBox.h"
#include "gui/editor/uikit/OV_LineEdit.h"
#include "gui/editor/uikit/OV_TableView.h"
#include "gui/editor/uikit/OV_TextEdit.h"
#include "gui/editor/uikit/OV_TreeView.h"
#include "gui/editor/uikit/OV_UiFieldControl.h"
#include "startup/Initialize.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QDateEdit>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QLineEdit>
#include <QScrollArea>
#include <QSqlError>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTableWidget>
#include <QTextEdit>
#include <QTimer>
#include <QTreeWidget>
#include <QUuid>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

namespace {

// A field of /proc/self/status in kB; -1 when missing.
qint64 benchEditorStatusKb(const char *field)
{
    // This file exists on Linux; where it cannot be opened the result is -1, and the memory
    // figures printed from it mean nothing.
    QFile file(QStringLiteral("/proc/self/status"));
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    // The colon is part of the key, so a field whose name merely begins with the wanted one does
    // not match. From a line like "VmRSS:   123456 kB" the rest is trimmed and cut at the blank,
    // which leaves 123456.
    const QByteArray key = QByteArray(field) + ':';
    for (const QByteArray &line : file.readAll().split('\n')) {
        if (line.startsWith(key))
            return line.mid(key.size()).trimmed().split(' ').value(0).toLongLong();
    }
    return -1;
}

using BenchEditorSql = BenchSql;

// 20 texts, 30 media rows, 50 prices and one class with 40 attribute values
// for the article.
QString benchEditorDetails(BenchEditorSql &sql, const QUuid &article, const QList<int> &languages)
{
    QList<int> types = OV_KeyValue_Db_Object::builtinRows(QStringLiteral("TextTypes")).keys();
    // Sorted so that the loop below picks the same types in the same order on each run, whatever
    // order keys() returns.
    std::sort(types.begin(), types.end());
    QString error;
    // Counts over all languages: the 20 texts are a total per article. With 15 usable types, the
    // first language gets 15 texts and the second the other 5. If types and languages run out
    // earlier, fewer are written.
    int texts = 0;
    for (int language : languages) {
        for (int i = 0; i < types.size() && texts < 20 && error.isEmpty(); ++i) {
            if (types.at(i) == 377)
                continue; // the generator's text
            // The error text doubles as the stop signal: each loop and insert in this function
            // runs only while it is empty, so the first failure is the one returned.
            error = sql.exec(QStringLiteral("INSERT INTO Texts (ArticleId, LanguageId, TextGroupId, TextTypeId, %1) "
                                            "VALUES (?, ?, 10, ?, ?)")
                                 .arg(sql.quote(QStringLiteral("Text"))),
                             {article, language, types.at(i), QStringLiteral("Text %1 – Größe 🙂").arg(i)});
            ++texts;
        }
    }
    // Sequences 2 to 31 make 30 rows and leave sequence 1 free for a row from the generator.
    for (int i = 2; i <= 31 && error.isEmpty(); ++i)
        error = sql.exec(QStringLiteral("INSERT INTO Medien (ArticleId, %1, DOKUMENTART, QUELLE, Filename) "
                                        "VALUES (?, ?, 'B_00', ?, ?)")
                             .arg(sql.quote(QStringLiteral("Sequence"))),
                         {article, i, QStringLiteral("media/%1.jpg").arg(i), QStringLiteral("%1.jpg").arg(i)});
    // 50 rows with sequences 2 to 51, each with its own start date and amount: i = 2 is valid from
    // 2024-01-03 at 3.5, i = 51 from 2024-02-21 at 52.5.
    for (int i = 2; i <= 51 && error.isEmpty(); ++i)
        error = sql.exec(QStringLiteral("INSERT INTO Prices (ArticleId, %1, PriceType, LAND, GUELTIGKEITSBEGINN, "
                                        "WAEHRUNG, PREIS, PREISBASIS) VALUES (?, ?, 1, 'DE', ?, 'EUR', ?, 1)")
                             .arg(sql.quote(QStringLiteral("Sequence"))),
                         {article, i, QDate(2024, 1, 1).addDays(i), 1.5 + i});
    // The id is made here and not left to the database, because the attribute rows below refer to
    // it.
    const QUuid classId = QUuid::createUuid();
    if (error.isEmpty())
        error = sql.exec(QStringLiteral("INSERT INTO Classification (Id, ArticleId, %1, GroupId) VALUES (?, ?, ?, ?)")
                             .arg(sql.quote(QStringLiteral("System"))),
                         {classId, article, QStringLiteral("ECLASS-13.0"), QStringLiteral("27-01-01-01")});
    // Codes AAA000 to AAA039, each with one German value; i = 3 gets "15 mm". The value is
    // inserted only after its attribute row has been accepted.
    for (int i = 0; i < 40 && error.isEmpty(); ++i) {
        const QUuid attribute = QUuid::createUuid();
        error = sql.exec(QStringLiteral("INSERT INTO ClassificationAttributes (Id, InternalClassId, AttributeId, "
                                        "Description, %1) VALUES (?, ?, ?, ?, ?)")
                             .arg(sql.quote(QStringLiteral("Sequence"))),
                         {attribute, classId, QStringLiteral("AAA%1").arg(i, 3, 10, QLatin1Char('0')),
                          QStringLiteral("Merkmal %1").arg(i), i});
        if (error.isEmpty())
            error = sql.exec(QStringLiteral("INSERT INTO AttributesValues (Id, InternalAttrId, %1, %2, %3) "
                                            "VALUES (?, ?, 'de', 1, ?)")
                                 .arg(sql.quote(QStringLiteral("Language")), sql.quote(QStringLiteral("Sequence")),
                                      sql.quote(QStringLiteral("Value"))),
                             {QUuid::createUuid(), attribute, QStringLiteral("%1 mm").arg(i * 5)});
    }
    return error;
}

// The same fields as the editor's bound article controls, on plain widgets.
class BenchEditorPlainForm
{
public:
    // Reads the controls of the finished editor, so the description must be loaded before. The
    // search covers all pages and goes by type, so the plain form lists line edits first, then
    // text edits, then check boxes.
    explicit BenchEditorPlainForm(QWidget *form)
    {
        for (OV_LineEdit *edit : form->findChildren<OV_LineEdit *>())
            addField(edit->dataDefId(), Line);
        for (OV_TextEdit *edit : form->findChildren<OV_TextEdit *>())
            addField(edit->dataDefId(), Text);
        for (OV_CheckBox *box : form->findChildren<OV_CheckBox *>())
            addField(box->dataDefId(), Check);
        m_area.setWidgetResizable(true);
        // Called after the fields are in the layout. The scroll area becomes the owner of the
        // content widget and thereby of all the field widgets, so nothing here deletes them.
        m_area.setWidget(m_content);
        // The editor's size, so that the two sides paint areas of comparable extent.
        m_area.resize(form->size());
    }

    void show(const OrveloItem &article)
    {
        // Sets every field, also those scrolled out of view. A null value shows as a partially
        // checked box and is so kept apart from false.
        for (const Field &f : m_fields) {
            const QVariant value = article.value(f.name);
            if (auto *line = qobject_cast<QLineEdit *>(f.widget))
                line->setText(value.toString());
            else if (auto *text = qobject_cast<QTextEdit *>(f.widget))
                text->setPlainText(value.toString());
            else if (auto *check = qobject_cast<QCheckBox *>(f.widget))
                check->setCheckState(value.isNull() ? Qt::PartiallyChecked
                                                    : (value.toBool() ? Qt::Checked : Qt::Unchecked));
        }
        // repaint() paints at once, inside the measured time; update() would leave the painting to
        // the event loop, after the stopwatch has been read.
        m_area.viewport()->repaint();
    }
    // Separate from show(), which sets an article: the window is opened once before the
    // measurements.
    void showWidget() { m_area.show(); }
    int fieldCount() const { return int(m_fields.size()); }

private:
    enum Kind { Line, Text, Check };
    struct Field
    {
        QString name;
        QWidget *widget = nullptr;
    };
    // Keeps only controls bound to the article itself. Their ids consist of the prefix "article"
    // and the field name, and the rest after the prefix is the name show() looks up.
    void addField(const QString &dataDefId, Kind kind)
    {
        static const QString prefix = QStringLiteral("article");
        if (!dataDefId.startsWith(prefix))
            return;
        QWidget *w = kind == Line ? static_cast<QWidget *>(new QLineEdit)
                   : kind == Text ? static_cast<QWidget *>(new QTextEdit)
                                  : static_cast<QWidget *>(new QCheckBox);
        // The layout belongs to the content widget, so adding a widget also gives it its parent.
        m_layout->addWidget(w);
        m_fields.push_back({dataDefId.mid(prefix.size()), w});
    }

    // Scrolled like an editor page: only what is visible is painted.
    QScrollArea m_area;
    QWidget *m_content = new QWidget;
    // Built from m_content and therefore declared after it, as members are initialised in the
    // order of declaration.
    QVBoxLayout *m_layout = new QVBoxLayout(m_content);
    std::vector<Field> m_fields;
};

// Everything the editor's pages show, set on plain widgets of a tab widget
// with the editor's pages: each page's fields (the article's own fields, the
// language-bound texts, the fields of a list's current row) and its lists as
// QTableWidget rows (the classification attributes as QTreeWidget items). A
// sub-list shows the rows of its parent list's first row. Only the current
// page is painted, as in the editor.
class BenchEditorCompleteForm
{
public:
    // Builds one scrolled page per editor tab, with the same title, and looks through all widgets
    // below the editor's page. Each bound control gets a plain counterpart and each bound list a
    // table or tree. The editor must be complete at this point, since later controls are not
    // picked up.
    BenchEditorCompleteForm(QTabWidget *editor)
    {
        m_tabs.resize(editor->size());
        for (int i = 0; i < editor->count(); ++i) {
            auto *area = new QScrollArea;
            auto *content = new QWidget;
            auto *layout = new QVBoxLayout(content);
            area->setWidgetResizable(true);
            area->setWidget(content);
            m_tabs.addTab(area, editor->tabText(i));
            QWidget *page = editor->widget(i);
            for (QWidget *w : page->findChildren<QWidget *>()) {
                // The field interface is tested first, by dynamic_cast from the plain widget
                // pointer. A widget that offers it is handled as a field even if it were a list
                // view as well.
                if (auto *control = dynamic_cast<OV_UiFieldControl *>(w))
                    addField(layout, w, control);
                else if (auto *table = qobject_cast<OV_TableView *>(w))
                    addList(layout, table->dataDefId(), false);
                else if (auto *tree = qobject_cast<OV_TreeView *>(w))
                    addList(layout, tree->dataDefId(), true);
            }
        }
        // Both sides paint just their current page, so the index has to match for the paint work
        // to be comparable.
        m_tabs.setCurrentIndex(editor->currentIndex());
    }

    void show(OrveloItem &article)
    {
        // Fields on all pages are set, not just the visible ones; the lists follow, and the
        // repaint at the end covers the current page alone.
        for (const Field &f : m_fields) {
            const QVariant value = fieldValue(article, f);
            if (auto *line = qobject_cast<QLineEdit *>(f.widget))
                line->setText(value.toString());
            else if (auto *text = qobject_cast<QTextEdit *>(f.widget))
                text->setPlainText(value.toString());
            else if (auto *check = qobject_cast<QCheckBox *>(f.widget))
                check->setCheckState(value.isNull() ? Qt::PartiallyChecked
                                                    : (value.toBool() ? Qt::Checked : Qt::Unchecked));
            else if (auto *date = qobject_cast<QDateEdit *>(f.widget))
                date->setDate(value.toDate());
            else if (auto *combo = qobject_cast<QComboBox *>(f.widget))
                combo->setEditText(value.toString());
        }
        for (const List &l : m_lists) {
            const QList<OrveloItem> rows = rowsOf(article, l.path, l.dataDefNo);
            if (l.table)
                fillTable(l, rows);
            else
                fillTree(l, rows);
        }
        m_tabs.currentWidget()->repaint();
    }
    void showWidget() { m_tabs.show(); }
    int fieldCount() const { return int(m_fields.size()); }
    int listCount() const { return int(m_lists.size()); }
    // Rows in the lists and fields showing a value.
    int rowCount() const
    {
        // In a tree only the top-level items count, not their children. The figure for the
        // editor's own views is built likewise from the rows at the root of each model.
        int rows = 0;
        for (const List &l : m_lists)
            rows += l.table ? l.table->rowCount() : l.tree->topLevelItemCount();
        return rows;
    }
    int filledFieldCount() const
    {
        // Check boxes and date fields are left out, because they show something even without a
        // value.
        int filled = 0;
        for (const Field &f : m_fields) {
            if (auto *line = qobject_cast<QLineEdit *>(f.widget))
                filled += !line->text().isEmpty();
            else if (auto *text = qobject_cast<QTextEdit *>(f.widget))
                filled += !text->toPlainText().isEmpty();
            else if (auto *combo = qobject_cast<QComboBox *>(f.widget))
                filled += !combo->currentText().isEmpty();
        }
        return filled;
    }

private:
    // There are three ways to a value, tried by fieldValue() in this order: by name on the
    // article, through the parameter list, or by the item's path to the first row of a list. Item
    // and parameters are borrowed from the registry and the editor's control, so the editor has to
    // outlive this form.
    struct Field
    {
        QString name;                 // an article field, else empty
        OV_DataDefinitionItem *item = nullptr;
        OV_DataDefinitionParameterList *parameters = nullptr;
        QWidget *widget = nullptr;
    };
    // The path leads to the parent row and dataDefNo names the list within it. Exactly one of
    // table and tree is set.
    struct List
    {
        QList<int> path;
        int dataDefNo = -1;
        QList<int> columns;
        QTableWidget *table = nullptr;
        QTreeWidget *tree = nullptr;
    };

    // The first row of each list along the path below the article.
    static const OrveloItem *rowAlong(const OrveloItem &article, const QList<int> &path, QList<OrveloItem> &keep)
    {
        // keep owns the rows fetched on the way, and the returned pointer may point into it, so
        // the caller must hold keep unchanged while using the row. An empty path returns the
        // article itself.
        const OrveloItem *current = &article;
        for (int dataDefNo : path) {
            // A path may contain the article's own number; that step is already taken.
            if (dataDefNo == article.dataDefNo())
                continue;
            // value(0) gives a default row when the list is empty; its number below 0 then ends
            // the walk with nullptr. current is set again after each append, because growing the
            // list can move the rows.
            keep.append(current->list(dataDefNo).value(0));
            current = &keep.last();
            if (current->dataDefNo() < 0)
                return nullptr;
        }
        return current;
    }
    static QList<OrveloItem> rowsOf(const OrveloItem &article, const QList<int> &path, int dataDefNo)
    {
        // Without a parent row the result is empty, and the fill methods then clear the list of
        // what the previous article showed. The rows are returned by value, so they do not depend
        // on keep.
        QList<OrveloItem> keep;
        const OrveloItem *parent = rowAlong(article, path, keep);
        return parent ? parent->list(dataDefNo) : QList<OrveloItem>();
    }
    static QVariant fieldValue(OrveloItem &article, const Field &f)
    {
        if (!f.name.isEmpty())
            return article.value(f.name);
        // Fields with parameters, such as the texts bound to a language, are resolved by the
        // article from item and parameters. The call needs the flag as an output, but its content
        // is of no interest here.
        if (f.parameters) {
            bool own = false;
            return article.valueByPath(f.item, f.parameters, &own);
        }
        QList<OrveloItem> keep;
        const OrveloItem *row = rowAlong(article, f.item->pathIds(), keep);
        return row ? row->value(f.item->fieldId()) : QVariant();
    }

    void addField(QVBoxLayout *layout, QWidget *control, OV_UiFieldControl *field)
    {
        static const QString prefix = QStringLiteral("article");
        const QString id = field->dataDefId();
        OV_DataDefinitionItem *item = OV_DataDefinitionRegistry::instance()->definitionItem(id);
        // Controls without an id, or with one the registry does not know, get no counterpart.
        if (id.isEmpty() || !item)
            return;
        // The plain widget is chosen by the Qt class the control derives from. A control of some
        // other kind leaves w at nullptr and is skipped.
        QWidget *w = nullptr;
        if (qobject_cast<QLineEdit *>(control))
            w = new QLineEdit;
        else if (qobject_cast<QTextEdit *>(control))
            w = new QTextEdit;
        else if (qobject_cast<QCheckBox *>(control))
            w = new QCheckBox;
        else if (qobject_cast<QDateEdit *>(control))
            w = new QDateEdit;
        else if (qobject_cast<QComboBox *>(control)) {
            auto *combo = new QComboBox;
            // Needed for show(): setEditText() has an effect only on an editable box, and it can
            // show a text for which the box has no entry.
            combo->setEditable(true);
            w = combo;
        }
        if (!w)
            return;
        layout->addWidget(w);
        Field f;
        f.parameters = field->paramList();
        // The short way by name is open only to fields without parameters whose path has at most
        // one step. A field with a longer path lies in a list's row even if its id begins with the
        // prefix, and keeps an empty name so that fieldValue() goes along the path.
        if (!f.parameters && id.startsWith(prefix) && item->pathIds().size() <= 1)
            f.name = id.mid(prefix.size());
        f.item = item;
        f.widget = w;
        m_fields.push_back(f);
    }
    void addList(QVBoxLayout *layout, const QString &dataDefId, bool tree)
    {
        OV_DataDefinitionItem *item = OV_DataDefinitionRegistry::instance()->definitionItem(dataDefId);
        if (!item)
            return;
        List l;
        l.path = item->pathIds();
        l.dataDefNo = item->id();
        // The columns come from the data definition's table view fields, the same for all
        // articles, so they are looked up once and not at each switch.
        l.columns = OV_DataObjectManager::instance()->dataDefById(l.dataDefNo).tableViewFieldIds();
        if (tree) {
            l.tree = new QTreeWidget;
            // A tree keeps at least one column even if the definition names none.
            l.tree->setColumnCount(qMax(1, int(l.columns.size())));
            layout->addWidget(l.tree);
        } else {
            l.table = new QTableWidget(0, int(l.columns.size()));
            layout->addWidget(l.table);
        }
        m_lists.push_back(l);
    }
    // Cells are reused: only their texts change from article to article.
    static void fillTable(const List &l, const QList<OrveloItem> &rows)
    {
        // Shrinking deletes the surplus rows with their cells, and growing adds rows without
        // cells. Going from 30 to 50 rows therefore reuses the cells of the first 30 and creates
        // those of the last 20, which then belong to the table.
        l.table->setRowCount(int(rows.size()));
        for (int r = 0; r < rows.size(); ++r) {
            for (int c = 0; c < l.columns.size(); ++c) {
                const QString text = rows.at(r).value(l.columns.at(c)).toString();
                if (QTableWidgetItem *cell = l.table->item(r, c))
                    cell->setText(text);
                else
                    l.table->setItem(r, c, new QTableWidgetItem(text));
            }
        }
    }
    // An attribute per top-level item, the rows of its lists as children.
    static void fillTree(const List &l, const QList<OrveloItem> &rows)
    {
        // Unlike the table, the tree is emptied and rebuilt for each article.
        l.tree->clear();
        // The items are built apart from the widget and handed over in one call, so the view has
        // to deal with one insertion instead of one per attribute.
        QList<QTreeWidgetItem *> top;
        top.reserve(rows.size());
        for (const OrveloItem &row : rows) {
            auto *item = new QTreeWidgetItem;
            for (int c = 0; c < l.columns.size(); ++c)
                item->setText(c, row.value(l.columns.at(c)).toString());
            for (auto it = row.dynamicLists().cbegin(); it != row.dynamicLists().cend(); ++it) {
                for (const OrveloItem &value : it.value()) {
                    auto *child = new QTreeWidgetItem(item);
                    // A child has its own data definition, so its texts follow that definition's
                    // columns and not those of the parent list.
                    const QList<int> fields = value.dataDef().tableViewFieldIds();
                    for (int c = 0; c < fields.size(); ++c)
                        child->setText(c, value.value(fields.at(c)).toString());
                }
            }
            top.append(item);
        }
        l.tree->addTopLevelItems(top);
        // Expanding comes last, since it affects only items that are already in the tree.
        l.tree->expandAll();
    }

    // Owns the pages and, through them, all widgets; the pointers in the two vectors below are
    // borrowed.
    QTabWidget m_tabs;
    std::vector<Field> m_fields;
    std::vector<List> m_lists;
};

// The editor's side of a switch: the article bound, the current page
// painted (out of line, so that a profile shows the side apart); the
// nanoseconds of the binding go to bindNs when given.
Q_NEVER_INLINE void benchEditorShow(ORVUi &ui, QTabWidget &tabs, OrveloItem *article, qint64 *bindNs = nullptr)
{
    // Covers the binding alone, because the elapsed time is taken before the repaint. It is added
    // to *bindNs, not assigned, so the caller gets a sum over many switches.
    QElapsedTimer bind;
    bind.start();
    ui.itemObject().setArticle(article, Orvelo_Artikel::idFieldId());
    if (bindNs)
        *bindNs += bind.nsecsElapsed();
    tabs.currentWidget()->repaint();
}

// Runs the sides of one pass, each pass starting with the next side; false
// as soon as one fails.
bool benchEditorRotate(int pass, const std::vector<std::function<bool()>> &sides)
{
    for (std::size_t i = 0; i < sides.size(); ++i) {
        // With three sides, pass 0 runs 0, 1, 2 and pass 1 runs 1, 2, 0, so no side keeps the
        // advantage of running after the others have filled the caches.
        if (!sides.at((std::size_t(pass) + i) % sides.size())())
            return false;
    }
    return true;
}

bool benchEditorBackend(const QString &label, const OV_ConnectionText &text, int switches)
{
    ORV_Db_Controller controller;
    if (!benchOpenDatabase(controller, label, text))
        return false;
    Orvelo_DB_Connection &connection = controller.connection();
    ArticleGenerator::Profile profile;
    // 20 pool articles without packages, variants or assortments. The two articles used below are
    // taken from this pool by index 3 and 11, so it must hold at least 12.
    profile.poolArticles = 20;
    profile.packagePercent = 0;
    profile.variantPercent = 0;
    profile.assortmentPercent = 0;
    profile.details = true;
    profile.clientId = controller.clientId();
    Orvelo_Assortment_Db_Object assortments;
    assortments.setConnection(connection);
    profile.poolAssortmentId = assortments.poolAssortmentId(profile.clientId);
    const ArticleGenerator::Dataset data = ArticleGenerator::generate(profile);
    QString error = ArticleGenerator::write(connection, data);
    QString languageError;
    const QList<int> languages = ArticleGenerator::textLanguages(connection, &languageError);
    BenchEditorSql sql(connection);
    const QList<QUuid> ids{data.pool.at(3).id, data.pool.at(11).id};
    // Each step after the generator runs only if no error has come up so far; the check below
    // reports either error text and gives up the back end.
    for (const QUuid &id : ids)
        if (error.isEmpty())
            error = benchEditorDetails(sql, id, languages);
    if (!error.isEmpty() || !languageError.isEmpty()) {
        std::fprintf(stderr, "%s: seeding: %s%s\n", qPrintable(label), qPrintable(error), qPrintable(languageError));
        return false;
    }

    Orvelo_DB_BaseObject *prototype = OV_TableObjects::instance(QStringLiteral("Article"));
    // Works on a clone, so the connection set below does not touch the registered prototype. A
    // missing prototype and one of another type both end in a null pointer and the message below.
    std::unique_ptr<Orvelo_Artikel_Db_Object> articles(
        prototype ? dynamic_cast<Orvelo_Artikel_Db_Object *>(prototype->clone()) : nullptr);
    if (!articles) {
        std::fprintf(stderr, "%s: no article table object\n", qPrintable(label));
        return false;
    }
    articles->setConnection(connection);
    // Replaces the content of out and succeeds only with exactly one article, so callers may use
    // first() without a further check.
    auto read = [&](const QUuid &id, Orvelo_Artikel_Db_Object::ArticleList &out) {
        out.clear();
        return articles->selectByIds({id}, out, true) && out.size() == 1;
    };

    // The editor, built once.
    QElapsedTimer timer;
    // The build time includes creating and showing the tab widget, loading the description and one
    // round of the event loop, in which pending layout and paint events are handled.
    timer.start();
    ORVUi ui;
    QTabWidget tabs;
    tabs.resize(1400, 1000);
    tabs.show();
    if (!ui.loadUi(&tabs, QStringLiteral(":/files/ui.json"))) {
        std::fprintf(stderr, "%s: the description did not load\n", qPrintable(label));
        return false;
    }
    // The editor gets a bare pointer; articles is declared before ui and is therefore destroyed
    // after it.
    ui.itemObject().setTableObject(articles.get());
    QCoreApplication::processEvents();
    std::printf("%s build: %.1f ms, %d pages\n", qPrintable(label), timer.nsecsElapsed() / 1e6, tabs.count());

    // Both baselines are derived from the editor's own controls, so they can be built only now.
    // The event round after them handles their show events before the first measurement.
    BenchEditorPlainForm plain(&tabs);
    plain.showWidget();
    BenchEditorCompleteForm complete(&tabs);
    complete.showWidget();
    QCoreApplication::processEvents();

    // Open: read and show, both sides alternating.
    Bench::Side openEditor, openPlain, openComplete;
    openEditor.rowsPerPass = openPlain.rowsPerPass = openComplete.rowsPerPass = 1;
    // One list per article, filled by the editor's side in turn and used again for the switches.
    // Twice the number of passes guarantees that both are read. In each pass the list being
    // refilled is the other one than that of the article still bound, so the editor does not lose
    // its article during the read.
    std::vector<Orvelo_Artikel_Db_Object::ArticleList> kept(2);
    // Shared by the two baselines, which copy values into their widgets and do not hold on to the
    // article.
    Orvelo_Artikel_Db_Object::ArticleList plainRead;
    for (int pass = 0; pass < Bench::passes() * 2; ++pass) {
        const QUuid id = ids.at(pass % 2);
        // Each side does its own read inside its measured time. As the order rotates, the cost of
        // the first read of an article does not fall on the same side in every pass.
        const bool ok = benchEditorRotate(
            pass,
            {[&] {
                Bench::Stopwatch t;
                if (!read(id, kept[pass % 2]))
                    return false;
                benchEditorShow(ui, tabs, &kept[pass % 2].first());
                // Recorded only after reading and painting are done; a failed read returns before
                // this and leaves no figure.
                openEditor.add(t);
                return true;
            },
            [&] {
                Bench::Stopwatch t;
                if (!read(id, plainRead))
                    return false;
                plain.show(plainRead.first());
                openPlain.add(t);
                return true;
            },
            [&] {
                Bench::Stopwatch t;
                if (!read(id, plainRead))
                    return false;
                complete.show(plainRead.first());
                openComplete.add(t);
                return true;
            }});
        if (!ok) {
            std::fprintf(stderr, "%s: read failed: %s\n", qPrintable(label), qPrintable(articles->lastError()));
            return false;
        }
    }
    std::printf("%s article: %d article fields on plain widgets (fields-only baseline); %d fields and %d lists "
                "(complete baseline); 20 texts, 30 media rows, 50 prices, 40 class values added per article\n",
                qPrintable(label), plain.fieldCount(), complete.fieldCount(), complete.listCount());
    // Adds up the root rows of all item views on all pages, so it can be compared with the
    // complete baseline's count and shows whether both sides display the same amount of data.
    int editorRows = 0;
    for (QAbstractItemView *view : tabs.findChildren<QAbstractItemView *>())
        editorRows += view->model() ? view->model()->rowCount() : 0;
    std::printf("%s shown: %d list rows in the editor, %d in the complete baseline (%d text fields filled)\n",
                qPrintable(label), editorRows, complete.rowCount(), complete.filledFieldCount());
    Bench::printSide(label + QStringLiteral(" open editor"), "articles", openEditor);
    Bench::printSide(label + QStringLiteral(" open baseline fields-only"), "articles", openPlain);
    Bench::printSide(label + QStringLiteral(" open baseline"), "articles", openComplete);
    Bench::printRatio(label + QStringLiteral(" open fields-only"), openEditor, openPlain);
    Bench::printRatio(label + QStringLiteral(" open"), openEditor, openComplete);

    // Switch: both articles read, the form only bound again.
    Bench::Side switchEditor, switchPlain, switchComplete;
    switchEditor.rowsPerPass = switchPlain.rowsPerPass = switchComplete.rowsPerPass = switches;
    qint64 rssBefore = 0, rssAfter = 0;
    double worstMs = 0;
    // Time of the first and the last tenth of the switches of the first pass.
    qint64 firstTenthNs = 0, lastTenthNs = 0;
    // Time spent binding (the rest of a switch is painting).
    qint64 bindNs = 0;
    // A growing time per switch shows in the comparison of first and last tenth. With 1000
    // switches these are 0 to 99 and 900 to 999; with fewer than 10, one switch each.
    const int tenth = qMax(1, switches / 10);
    for (int pass = 0; pass < Bench::passes(); ++pass) {
        benchEditorRotate(
            pass,
            {[&] {
                // Pass 0 starts with the editor's side, so this value is taken before any switch
                // of any side. The second value follows the editor's last pass; the growth between
                // them also includes the baseline switches run in between.
                if (pass == 0)
                    rssBefore = benchEditorStatusKb("VmRSS");
                Bench::Stopwatch t;
                for (int i = 0; i < switches; ++i) {
                    QElapsedTimer one;
                    one.start();
                    // The articles alternate, so successive switches within a pass bind a
                    // different article each time.
                    benchEditorShow(ui, tabs, &kept[i % 2].first(), &bindNs);
                    const qint64 ns = one.nsecsElapsed();
                    worstMs = std::max(worstMs, ns / 1e6);
                    // The else keeps a switch from being counted in both sums: with a single
                    // switch it goes to the first tenth alone.
                    if (pass == 0 && i < tenth)
                        firstTenthNs += ns;
                    else if (pass == 0 && i >= switches - tenth)
                        lastTenthNs += ns;
                }
                switchEditor.add(t);
                if (pass == Bench::passes() - 1)
                    rssAfter = benchEditorStatusKb("VmRSS");
                return true;
            },
            [&] {
                Bench::Stopwatch t;
                for (int i = 0; i < switches; ++i)
                    plain.show(kept[i % 2].first());
                switchPlain.add(t);
                return true;
            },
            [&] {
                Bench::Stopwatch t;
                for (int i = 0; i < switches; ++i)
                    complete.show(kept[i % 2].first());
                switchComplete.add(t);
                return true;
            }});
    }
    Bench::printSide(label + QStringLiteral(" switch editor"), "switches", switchEditor);
    Bench::printSide(label + QStringLiteral(" switch baseline fields-only"), "switches", switchPlain);
    Bench::printSide(label + QStringLiteral(" switch baseline"), "switches", switchComplete);
    Bench::printRatio(label + QStringLiteral(" switch fields-only"), switchEditor, switchPlain);
    Bench::printRatio(label + QStringLiteral(" switch"), switchEditor, switchComplete);
    // The median pass divided by the switches in it: 2000 ms for 1000 switches is 2 ms each. The
    // worst value, in contrast, is a single switch out of all passes.
    const double perSwitch = switchEditor.ms().median / qMax(1, switches);
    std::printf("%s per switch: %.3f ms median, %.3f ms worst (target < 50 ms)\n", qPrintable(label), perSwitch,
                worstMs);
    // The binding time was summed over all passes, so it is divided by all switches: 5 passes of
    // 1000 make 5000.
    std::printf("%s binding: %.3f ms per switch (the rest painting)\n", qPrintable(label),
                bindNs / 1e6 / qMax(1, switches * Bench::passes()));
    std::printf("%s first %d switches: %.3f ms each, last %d: %.3f ms each\n", qPrintable(label), tenth,
                firstTenthNs / 1e6 / tenth, tenth, lastTenthNs / 1e6 / tenth);
    std::printf("%s memory over %d switches: %lld kB before, %lld kB after, growth %lld kB\n", qPrintable(label),
                switches * Bench::passes(), static_cast<long long>(rssBefore), static_cast<long long>(rssAfter),
                static_cast<long long>(rssAfter - rssBefore));
    // The bound article lives in kept, which is declared after ui and so destroyed before it.
    // Unbinding first leaves the editor with no pointer to a destroyed article.
    ui.itemObject().setArticle(nullptr, Orvelo_Artikel::idFieldId());
    controller.closeConnection();
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    // Must come before the QApplication, whose constructor picks the platform plugin. Without a
    // setting of its own, the benchmark runs with no display; a platform given from outside is
    // respected.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    Itemvault::initialize();
    // As the program: its style sheet and animation filter.
    applyDesktopLook(app);
    const int switches = benchRowCount(app.arguments(), 1000);
    // Holds an error text if the generator's model could not be loaded; nothing is measured in
    // that case and the exit code is 1.
    const QString model = ArticleGenerator::loadModel();
    if (!model.isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(model));
        return 1;
    }
    const bool ok = benchOnEachBackend(QStringLiteral("bench_editor"), [&](const QString &label, const OV_ConnectionText &text) {
        return benchEditorBackend(label, text, switches);
    });
    return ok ? 0 : 1;
}
