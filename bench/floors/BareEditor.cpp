// The floor of a Qt program that holds the events file in an editor: the file
// beside the program is read into a hidden plain text editor, then a window
// is shown and painted.
#include "FirstFrame.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPlainTextEdit>
#include <QWidget>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QWidget window;
    window.resize(723, 473);
    QPlainTextEdit editor(&window);
    editor.hide();
    QFile file(
        QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("Kalvero.txt")));
    if (file.open(QIODevice::ReadOnly))
        editor.setPlainText(QString::fromUtf8(file.readAll()));
    new FirstFrame(&window);
    window.show();
    return app.exec();
}
