// vornbook: the desktop program. Its main window is the program.
#include <QApplication>
#include <QMainWindow>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QMainWindow window;
  window.setWindowTitle(QStringLiteral("Vornbook for Quolan"));
  window.show();
  return app.exec();
}
