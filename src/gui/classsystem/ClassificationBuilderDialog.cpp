/*
 * Builds its widgets in code: a class tree on the left and, on the right, tabs of which the first
 * holds the fields of a class. The constructor creates, names, arranges and links them in the tab
 * order; no data is loaded and no signal connected here.
 */
#include "gui/classsystem/ClassificationBuilderDialog.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QTabWidget>
#include <QTreeView>

namespace {
namespace classbuilder {

// Returns the widget with its own type, so that creating, naming and storing it fit in one
// expression.
template<typename Widget>
Widget *named(Widget *widget, const char *name)
{
    widget->setObjectName(QLatin1String(name));
    return widget;
}

} // namespace classbuilder
} // namespace

ClassificationBuilderDialog::ClassificationBuilderDialog(QWidget *parent)
    : QDialog(parent)
{
    using classbuilder::named;
    setObjectName(QStringLiteral("ClassificationBuilderDialog"));
    setWindowTitle(tr("Dialog"));
    resize(796, 474);

    m_classes = named(new QTreeView(this), "treeView_classes");
    m_tabs = named(new QTabWidget(this), "tabWidget");

    // Created without a parent, since addTab below hands the page to the tab widget, which then
    // owns it.
    auto *general = named(new QWidget, "tab_general");
    auto *grid = new QGridLayout(general);
    m_className = named(new QLineEdit(general), "lineEdit_className");
    m_classCode = named(new QLineEdit(general), "lineEdit_classCode");
    m_classId = named(new QLineEdit(general), "lineEdit_classId");
    m_attributes = named(new QListView(general), "listView_attributes");
    m_tags = named(new QListView(general), "listView_tags");
    const QList<std::pair<QLabel *, QWidget *>> rows {
        {named(new QLabel(tr("Class name:"), general), "label_className"), m_className},
        {named(new QLabel(tr("Class code:"), general), "label_classCode"), m_classCode},
        {named(new QLabel(tr("Class Id:"), general), "label_classId"), m_classId},
        {named(new QLabel(tr("Attributes:"), general), "label_attributes"), m_attributes},
        {named(new QLabel(tr("Tags:"), general), "label_tags"), m_tags}};
    // The position in the list is the grid row: the class id, third in the list, lands in row 2. A
    // new field needs only another pair here, plus its place in the tab order.
    for (int row = 0; row < rows.size(); ++row) {
        grid->addWidget(rows.at(row).first, row, 0);
        grid->addWidget(rows.at(row).second, row, 1);
        rows.at(row).first->setBuddy(rows.at(row).second);
    }
    m_tabs->addTab(general, tr("Tab 1"));
    m_tabs->addTab(named(new QWidget, "tab_details"), tr("Tab 2"));
    m_tabs->setCurrentIndex(0);

    auto *layout = new QHBoxLayout(this);
    layout->addWidget(m_classes);
    layout->addWidget(m_tabs);

    // The tab widget takes the focus through its tab bar: the chain goes on
    // from there.
    QWidget *tabBar = m_tabs->focusProxy() ? m_tabs->focusProxy() : m_tabs;
    // Each call puts the second widget right after the first, so the calls must follow the chain
    // from front to back. A new field belongs between its neighbours.
    setTabOrder(m_classes, m_tabs);
    setTabOrder(tabBar, m_className);
    setTabOrder(m_className, m_classCode);
    setTabOrder(m_classCode, m_classId);
    setTabOrder(m_classId, m_attributes);
    setTabOrder(m_attributes, m_tags);
}

// Nothing to free by hand: the widgets and layouts belong to the dialog through their Qt parents.
ClassificationBuilderDialog::~ClassificationBuilderDialog() = default;
