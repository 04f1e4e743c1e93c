#pragma once
// The registration functions of the program's actions, one per action file;
// OV_CmdActions::registerProgramActions() calls them.

void registerValidateAction();
void registerImportAction();
void registerExportAction();
void registerCheckMediaAction();
