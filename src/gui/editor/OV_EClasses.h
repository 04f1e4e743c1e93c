#pragma once

#include "core/items/OrveloItem.h"
#include "gui/editor/OVClassificationClassItemTreeModel.h"

#include <QDialog>
#include <QHash>
#include <QList>
#include <QString>
#include <QUuid>

namespace Ui {
class OV_EClasses;
}

// Picks a class of a class system (e.g. an ECLASS release) from its class
// tree, ordered by class code. Only a class of the last level counts: after
// OK on an eight-digit code ending in "00" the code is empty and the user is
// told so. A class system's rows are read once per dialog.
class OV_EClasses : public QDialog
{
    Q_OBJECT
public:
    explicit OV_EClasses(const QUuid &classSystemId, QWidget *parent = nullptr);
    ~OV_EClasses() override;

    void loadEClasses(const QUuid &classSystemId);
    QString selectedClassCode() const { return m_selectedClassCode; }
    QUuid classSystemId() const { return m_classSystemId; }

    // The class-code path of every row below the top of its chain (the first
    // code, the top row's own, left out), keyed by the row's "Id" text. A
    // parent chain that comes back to a row already on it ends there.
    static QHash<QString, QStringList> classPaths(const QHash<QString, OrveloItem> &rowsById);
    // An eight-digit code ending in "00" is a group above the last level.
    static bool isLastLevelCode(const QString &code);

public Q_SLOTS:
    void loadEClasses();
    void eclassSelected(const QModelIndex &current, const QModelIndex &previous);
    void resizeColumnToContent();
    void on_OV_EClasses_finished(int result);

private:
    Ui::OV_EClasses *ui;
    OVClassificationClassItemTreeModel m_classModel;
    ClassficationClassSotFilterProxyModel m_classProxy;
    QString m_selectedClassCode;
    QHash<QUuid, QList<OrveloItem>> m_classCache;
    QUuid m_classSystemId;
    QString m_titlePrefix;
};
