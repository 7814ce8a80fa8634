#include "FrameReport.h"
#include "window/TKalveroF.h"

#include <QApplication>

#include <csignal>

int main(int argc, char** argv) {
    // A write beyond the file size limit fails, and is reported, like a write
    // to a full disk, instead of ending the program.
    std::signal(SIGXFSZ, SIG_IGN);
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Kalvero"));
    kalvero::WindowServices services;
    services.locale = kalvero::Locale::fromSystem();
    kalvero::TKalveroF window(std::move(services));
    kalvero::reportFramesIfAsked(window);
    window.show();
    return app.exec();
}
