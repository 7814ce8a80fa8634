#include "FrameReport.h"
#include "window/Dialogs.h"
#include "window/TKalveroF.h"

#include <QApplication>
#include <QTimer>

#include <csignal>
#include <optional>

int main(int argc, char** argv) {
    // A write beyond the file size limit fails, and is reported, like a write
    // to a full disk, instead of ending the program.
    std::signal(SIGXFSZ, SIG_IGN);
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Kalvero"));
    // A box raised while the window is made waits until the window is on
    // the screen, and shows over it.
    kalvero::HeldBackDialogs dialogs;
    std::optional<kalvero::QtDialogs> boxes; // outlives the window, its parent
    kalvero::WindowServices services;
    services.locale = kalvero::Locale::fromSystem();
    services.dialogs = &dialogs;
    kalvero::TKalveroF window(std::move(services));
    boxes.emplace(&window);
    kalvero::reportFramesIfAsked(window);
    window.show();
    QTimer::singleShot(0, &window, [&] { dialogs.release(*boxes); });
    return app.exec();
}
