#pragma once
// The precompiled headers of the widget tests: QTest with its widget part.
#include "TestPch.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTreeView>
