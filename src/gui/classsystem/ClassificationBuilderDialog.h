#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QListView;
class QTabWidget;
class QTreeView;

// The "Classification Builder" window: a form with a class tree and the
// fields of a class (name, code, id, attributes, tags). It loads and saves
// nothing.
class ClassificationBuilderDialog : public QDialog
{
    Q_OBJECT
public:
    explicit ClassificationBuilderDialog(QWidget *parent = nullptr);
    ~ClassificationBuilderDialog() override;

private:
    QTreeView *m_classes = nullptr;
    QTabWidget *m_tabs = nullptr;
    QLineEdit *m_className = nullptr;
    QLineEdit *m_classCode = nullptr;
    QLineEdit *m_classId = nullptr;
    QListView *m_attributes = nullptr;
    QListView *m_tags = nullptr;
};
