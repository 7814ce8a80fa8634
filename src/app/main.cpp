#include "window/TKalveroF.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Kalvero"));
    kalvero::WindowServices services;
    services.locale = kalvero::Locale::fromSystem();
    kalvero::TKalveroF window(std::move(services));
    window.show();
    return app.exec();
}
