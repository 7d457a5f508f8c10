// Qt's own file dialog as the program shows it: the columns of its detail view as wide as
// what they show (the size and type were cut at any width).
#pragma once

#include <QString>

class QFileDialog;

namespace vorn::platform {

// Runs the dialog; the chosen file, or "" when it was cancelled.
QString RunFileDialog(QFileDialog& dialog);
// Qt's own dialog with its columns fitted, as RunFileDialog shows it.
void FitFileDialog(QFileDialog& dialog);

}  // namespace vorn::platform
