#pragma once
// The application title, the caption of every message box and progress window.

#include <QString>

namespace ui {

// The application title: the program file's name without directory and without everything from
// its first dot on, the first letter unchanged and every later one in lower case.
QString applicationTitleFromPath(const QString& programFile);
// The title of the running program.
QString applicationTitle();

}  // namespace ui
