#pragma once
// The structure check of an .xls file before any BIFF reader sees it: the
// compound file (OLE2) header, the sector tables (FAT, DIFAT, mini FAT) as
// chains that stay in the file and end, the directory entries (names, start
// sectors and sizes) and a "Workbook" or "Book" stream.

#include "core/items/OV_Result.h"

#include <QByteArrayView>

namespace OV_CompoundFileCheck {

// Success when data is a well-formed compound file with a workbook stream;
// otherwise what is wrong with it, in a few words.
OV_Result<> check(QByteArrayView data);

} // namespace OV_CompoundFileCheck
