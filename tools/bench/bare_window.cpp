// bare_window: an empty Qt window of the size of Tallydesk's main window, the
// yardstick startup_ratio measures the program's start-up against.

#include <QApplication>
#include <QWidget>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("bare window"));
    window.setFixedSize(714, 610);
    window.show();
    return app.exec();
}
