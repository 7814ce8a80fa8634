#include "support/WaveFile.h"
#include "support/WindowFixture.h"
#include "support/WindowWidgets.h"

#include "window/PictureView.h"

#include <QDir>
#include <QImage>

namespace kalvero {
namespace {

// Sounds and pictures that the events and the settings name without a folder
// are the program folder's, whatever folder the program was started from.
class UserFileNames : public WindowFixture {
protected:
    void SetUp() override {
        WindowFixture::SetUp();
        ASSERT_TRUE(elsewhere.isValid());
        started = QDir::currentPath();
        ASSERT_TRUE(QDir::setCurrent(elsewhere.path()));
    }
    void TearDown() override {
        window.reset();
        QDir::setCurrent(started);
    }

    void writePicture(const QString& file, QSize size) {
        QImage image(size, QImage::Format_RGB32);
        image.fill(Qt::blue);
        ASSERT_TRUE(image.save(file));
    }

    QTemporaryDir elsewhere; // the current folder while the window runs
    QString started;
};

TEST_F(UserFileNames, ASoundNamedWithoutItsFolderPlaysFromTheProgramFolder) {
    ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("sounds")));
    writeSilentWave(path(QStringLiteral("beep.wav")), 1, 8000, 1);
    writeSilentWave(path(QStringLiteral("sounds/chime.wav")), 1, 8000, 1);
    // Found only in the current folder: not the one meant.
    writeSilentWave(elsewhere.filePath(QStringLiteral("here.wav")), 1, 8000, 1);
    const struct {
        const char* name;
        QStringList errors;
    } cases[] = {
        {"beep.wav", {}},
        {"sounds/chime.wav", {}},
        {"here.wav", {QStringLiteral("Cannot find the sound file ") + path(u"here.wav"_qs)}},
    };
    writeFile(QStringLiteral("Kalvero7.ini"), "[Settings]\r\nAutoMessage=yes\r\n");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        window.reset();
        dialogs.errors.clear();
        writeEvents(QByteArray("03/15=Listen~say ") + c.name + "~say " + c.name + "\r\n");
        TKalveroF& w = start(); // with the real player
        w.FormActivate();
        EXPECT_EQ(dialogs.errors, c.errors);
        // The list keeps the name as the events file has it.
        EXPECT_EQ(w.PlayList, QStringList{QString::fromLatin1(c.name)});
    }
}

TEST_F(UserFileNames, PicturesNamedWithoutTheirFolderShowFromTheProgramFolder) {
    writePicture(path(QStringLiteral("start.bmp")), QSize(9, 5));
    writePicture(path(QStringLiteral("march.bmp")), QSize(12, 7));
    writePicture(elsewhere.filePath(QStringLiteral("april.bmp")), QSize(3, 3));
    const QByteArray ini = "[Settings]\r\nShowMonthImages=yes\r\nImage=start.bmp\r\n"
                           "[MonthImages]\r\n3=march.bmp\r\n4=april.bmp\r\n";
    {
        SCOPED_TRACE("the start picture");
        writeFile(QStringLiteral("Kalvero7.ini"),
                  "[Settings]\r\nShowMonthImages=no\r\nImage=start.bmp\r\n");
        TKalveroF& w = start();
        EXPECT_EQ(child<PictureView>(w, u"Image1"_qs).picture().size(), QSize(9, 5));
        window.reset();
    }
    writeFile(QStringLiteral("Kalvero7.ini"), ini);
    TKalveroF& w = start();
    EXPECT_TRUE(dialogs.errors.isEmpty()) << dialogs.errors.join(u", "_qs).toStdString();
    EXPECT_EQ(child<PictureView>(w, u"Image1"_qs).picture().size(),
              QSize(12, 7)); // March, today's month
    // April's picture lies in the current folder only, so March's stays.
    trigger(w, u"goNextMonth"_qs);
    EXPECT_EQ(child<PictureView>(w, u"Image1"_qs).picture().size(), QSize(12, 7));
    EXPECT_EQ(w.MonthImageFiles[3], u"march.bmp"_qs);
    // The settings keep the names as they were written.
    ASSERT_TRUE(w.close());
    const QByteArray written = readFile(QStringLiteral("Kalvero7.ini"));
    EXPECT_TRUE(written.contains("Image=start.bmp\r\n")) << written.toStdString();
    EXPECT_TRUE(written.contains("3=march.bmp\r\n")) << written.toStdString();
    EXPECT_TRUE(written.contains("4=april.bmp\r\n")) << written.toStdString();
}

} // namespace
} // namespace kalvero
