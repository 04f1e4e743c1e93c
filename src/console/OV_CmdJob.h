#pragma once
// What one run of the console program does, as its command line gives it.

#include <QString>

struct OV_CmdJob
{
    // The action word in lower case ("import", "validate", ...).
    QString action;
    QString profileName;
    QString databaseProfile;
    QString sourceDirectory;
    QString logDirectory;
    QString assortmentShortCode;
    bool threaded = false;
    bool duplicatesReport = false;
    bool debugMode = false;
    // Media-check flags.
    bool createImages = false;
    bool createGS1ImageName = false;
    bool noDeletedProducts = false;
    bool mainImageOnly = false;
    bool downloadUrl = false;
    bool downloadNotUrl = false;
    bool pngTransparency = false;
};
