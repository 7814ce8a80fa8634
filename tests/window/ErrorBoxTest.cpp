#include "window/Dialogs.h"

#include "support/QtPrinters.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QScreen>
#include <QTest>
#include <QTextLayout>
#include <QTimer>
#include <QWidget>

#include <cmath>

// The real error box, offscreen: every line of its text fits the room the
// box gives it, however long a path in the message is.

namespace kalvero {
namespace {

using namespace Qt::StringLiterals;

struct Shown {
    QString text;            // the label's text
    bool plain = false;      // shown as plain text
    int room = 0;            // the width of the label's text area
    int widest = 0;          // the widest line of the text wrapped there
    bool fitsScreen = false; // the box no wider than its screen
};

Shown showError(const QString& message) {
    QWidget parent;
    QtDialogs dialogs(&parent);
    Shown shown;
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        // The box lays itself out again after its text was fitted.
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        auto* label = box->findChild<QLabel*>(u"qt_msgbox_label"_s);
        ASSERT_NE(label, nullptr);
        shown.text = label->text();
        shown.plain = label->textFormat() == Qt::PlainText;
        shown.room = label->contentsRect().width();
        QString laidOut = shown.text;
        laidOut.replace(u'\n', QChar::LineSeparator);
        QTextLayout layout(laidOut, label->font());
        QTextOption option;
        option.setWrapMode(QTextOption::WordWrap);
        layout.setTextOption(option);
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(shown.room);
            shown.widest = qMax(shown.widest, int(std::ceil(line.naturalTextWidth())));
        }
        layout.endLayout();
        shown.fitsScreen = box->width() <= box->screen()->availableGeometry().width();
        box->accept();
    });
    dialogs.showError(message);
    return shown;
}

TEST(ErrorBoxTest, EveryLineFitsTheBoxAndNoCharacterIsLost) {
    const QString folder = u"verylongfoldername"_s.repeated(10);
    const struct {
        const char* what;
        QString message;
        bool broken; // whether the box breaks a run over lines itself
    } cases[] = {
        {"a short path in words",
         u"Cannot play /tmp/qa/rel/beep.wav on the sound output (ALSA: Couldn't open audio "
         u"device: No such file or directory)"_s,
         false},
        {"a folder name wider than the box",
         u"Cannot find the sound file /tmp/"_s + folder + u"/sounds/beep.wav"_s, true},
        {"a file name that looks like markup", u"Cannot find the sound file /tmp/<b>x</b>.wav"_s,
         false},
        {"one run without a break", u"w"_s.repeated(300), true},
        {"a name with characters outside the BMP",
         u"Cannot find the sound file /tmp/"_s +
             QString::fromUtf8("\xF0\x9F\x8E\xB5").repeated(120) + u".wav"_s,
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Shown shown = showError(c.message);
        ASSERT_GT(shown.room, 0);
        EXPECT_LE(shown.widest, shown.room);
        EXPECT_TRUE(shown.fitsScreen);
        EXPECT_TRUE(shown.plain);
        // Only line breaks are added, and only where the text had to break.
        QString text = shown.text;
        EXPECT_EQ(text.contains(u'\n'), c.broken);
        text.remove(u'\n');
        EXPECT_EQ(text, errorBoxText(c.message));
        // No character is cut in two.
        for (qsizetype i = 1; i < shown.text.size(); ++i) {
            if (shown.text[i] == u'\n') {
                EXPECT_FALSE(shown.text[i - 1].isHighSurrogate()) << i;
            }
        }
    }
}

} // namespace
} // namespace kalvero
