#pragma once

#include "core/items/ORVMapEntry.h"
#include "core/items/OV_Result.h"

#include <QDialog>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

class QLabel;

namespace Ui {
class SelectMappingDialog;
}

// Picks one named mapping file out of the mapping list file
// ("mappings_paths.json" in the system folder of the path settings: a
// "Mappings" array of objects with "name" and "path"). The first name is
// chosen from the start; "Select" closes the dialog once a path is chosen.
// An empty list is explained in the dialog, with the file it was read from.
// The caller reads mappingPath() afterwards.
class SelectMappingDialog : public QDialog
{
    Q_OBJECT
public:
    using MappingPair = QPair<QString, QString>;

    explicit SelectMappingDialog(QWidget *parent = nullptr);
    // The same with a list file of the caller's choice.
    SelectMappingDialog(const QString &listFileName, QWidget *parent);
    ~SelectMappingDialog() override;

    QString mappingPath() const { return m_mappingPath; }
    QStringList mappingNames() const { return m_mappingNames; }

    // The mapping list file of the system folder.
    static QString listFilePath();
    // The (name, path) pairs of a list file; empty on any failure.
    static QList<MappingPair> readMappingList(const QString &fileName);
    // The entries of a mapping file (its array "MappingEntries"); the error
    // "Can't read file: <path>" when it cannot be read.
    static OV_Result<QList<ORVMapEntry>> readMappingEntries(const QString &path);

private Q_SLOTS:
    void on_cbMappings_currentIndexChanged(int index);
    void on_btMappingSelection_clicked();

private:
    Ui::SelectMappingDialog *ui;
    QLabel *m_emptyListLabel = nullptr;
    QString m_listFileName;
    QList<MappingPair> m_mappings;
    QStringList m_mappingNames;
    QString m_currentName;
    QString m_mappingPath;
};
