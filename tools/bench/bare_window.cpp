// bare_window: the yardstick startup_ratio measures Tallydesk's start-up
// against: a Qt main window of the size of Tallydesk's, with a menu bar and a
// line of text (so that fonts are loaded, as any window with text loads
// them), and nothing of the program.

#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("bare window"));
    window.menuBar()->addMenu(QStringLiteral("Okrsek"))->addAction(QStringLiteral("Konec"));
    window.setCentralWidget(new QLabel(QStringLiteral("Obec: 999999 - Cvičná obec")));
    window.setFixedSize(714, 610);
    window.show();
    return app.exec();
}
