#include "platform/picture/MetafileHelper.h"

#include <QApplication>
#include <gtest/gtest.h>

// Widget tests need no display: Qt draws offscreen unless told otherwise.
int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Sound goes nowhere in tests.
    if (qEnvironmentVariableIsEmpty("SDL_AUDIODRIVER"))
        qputenv("SDL_AUDIODRIVER", "dummy");
    QApplication app(argc, argv);
    // Tests run from their own folders: metafiles go to the helper built here.
    kalvero::pictures::HelperLimits limits;
    limits.program = QStringLiteral(KALVERO_METAFILE_HELPER);
    kalvero::pictures::setHelperLimits(limits);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
