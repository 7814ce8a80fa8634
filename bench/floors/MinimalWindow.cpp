// The floor of any Qt program: a window of Kalvero7's size shown and painted.
#include "FirstFrame.h"

#include <QApplication>
#include <QWidget>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QWidget window;
    window.resize(723, 473);
    new FirstFrame(&window);
    window.show();
    return app.exec();
}
