/*
 * Hands the parent to the CSV base class, nothing more.
 */
#include "import/eclass/OV_EClassImportController.h"

OV_EClassImportController::OV_EClassImportController(QObject *parent)
    : OV_CSVImportcontroller(parent)
{
}
