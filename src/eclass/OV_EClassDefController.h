#pragma once
// The imported ECLASS dictionary versions as a model for the views.

#include <QObject>

class OV_EClassDefVersionModel;

class OV_EClassDefController : public QObject
{
    Q_OBJECT
public:
    explicit OV_EClassDefController(QObject *parent = nullptr);

    // Made on the first call: every row of "EClassDefVersion", edits written
    // back through the table's process-wide object. Owned by the controller.
    OV_EClassDefVersionModel *versionModel();

private:
    OV_EClassDefVersionModel *m_versionModel = nullptr;
};
