// The boxes raised while the window is made wait for it to be on the screen,
// and then show in the order they were raised.
#include "support/WindowFixture.h"

#include "window/Dialogs.h"

namespace kalvero {
namespace {

using namespace Qt::StringLiterals;

TEST(HeldBackDialogs, BoxesRaisedBeforeTheReleaseShowAtItInTheirOrder) {
    HeldBackDialogs dialogs;
    dialogs.showError(u"Metafile is not valid"_s);
    dialogs.showMessage(u"a message"_s);
    dialogs.showErrorDialog(u"an error dialog"_s);
    dialogs.showError(u"Cannot open file x"_s);
    OpenDialogState open;
    TColor color = 0;
    QFont font;
    TColor fontColor = 0;
    // Nothing can be chosen while the window is not there yet.
    EXPECT_FALSE(dialogs.executeOpenDialog(open));
    EXPECT_FALSE(dialogs.executeColorDialog(color));
    EXPECT_FALSE(dialogs.executeFontDialog(font, fontColor));

    RecordingDialogs screen;
    EXPECT_TRUE(screen.errors.isEmpty());
    dialogs.release(screen);
    EXPECT_EQ(screen.errors, (QStringList{u"Metafile is not valid"_s, u"Cannot open file x"_s}));
    EXPECT_EQ(screen.messages, QStringList{u"a message"_s});
    EXPECT_EQ(screen.errorDialogs, QStringList{u"an error dialog"_s});
    EXPECT_TRUE(screen.openDialogs.isEmpty());

    // From the release on, everything goes straight through.
    dialogs.showError(u"later"_s);
    EXPECT_EQ(screen.errors.back(), u"later"_s);
    screen.nextColor = 0x0000FF;
    EXPECT_TRUE(dialogs.executeColorDialog(color));
    EXPECT_EQ(color, TColor(0x0000FF));
}

} // namespace
} // namespace kalvero
