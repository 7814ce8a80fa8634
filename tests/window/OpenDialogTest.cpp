#include "window/Dialogs.h"

#include "support/QtPrinters.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWidget>

// The real open dialog, driven offscreen: the last file name it offers, and
// the name it gives back when the user takes the offer with Return.

namespace kalvero {
namespace {

using namespace Qt::StringLiterals;

struct Offer {
    QString folder; // the folder the dialog shows
    QString name;   // the text of its file name box
    bool confirmed = false;
    QString fileName; // what the dialog gave back
};

Offer reopen(const QString& lastFileName) {
    QWidget parent;
    QtDialogs dialogs(&parent);
    OpenDialogState state;
    state.filter = u"Message Files|*.wav|Events Files|*.txt"_s;
    state.fileName = lastFileName;
    Offer offer;
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        auto* edit = box->findChild<QLineEdit*>(u"fileNameEdit"_s);
        ASSERT_NE(edit, nullptr);
        offer.folder = box->directory().absolutePath();
        offer.name = edit->text();
        QTest::keyClick(edit, Qt::Key_Return);
        // A dialog that stays open is closed, and shows as not confirmed. The
        // wait is long enough for a slow (sanitizer) build to accept first.
        QTimer::singleShot(3000, box, [box] { box->reject(); });
    });
    offer.confirmed = dialogs.executeOpenDialog(state);
    offer.fileName = state.fileName;
    return offer;
}

TEST(OpenDialogTest, TheLastFileNameIsOfferedAsItWasEntered) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString base = QDir(dir.path()).canonicalPath();
    QFile wav(base + u"/hello.wav"_s);
    ASSERT_TRUE(wav.open(QIODevice::WriteOnly));
    wav.close();
    const struct {
        const char* what;
        QString fileName;
        QString folder; // the folder shown
        QString name;   // the name offered in it
    } cases[] = {
        {"no folder of its path exists", u"/no/such/folder/hello.wav"_s, u"/"_s,
         u"/no/such/folder/hello.wav"_s},
        {"a folder above it exists", base + u"/gone/deeper/x.wav"_s, base,
         base + u"/gone/deeper/x.wav"_s},
        {"a file stands where its folder would", base + u"/hello.wav/x.wav"_s, base,
         base + u"/hello.wav/x.wav"_s},
        {"its folder exists, the file too", base + u"/hello.wav"_s, base, u"hello.wav"_s},
        {"its folder exists, the file not", base + u"/new.wav"_s, base, u"new.wav"_s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Offer offer = reopen(c.fileName);
        EXPECT_EQ(offer.folder, c.folder);
        EXPECT_EQ(offer.name, c.name);
        ASSERT_TRUE(offer.confirmed);
        EXPECT_EQ(offer.fileName, c.fileName);
    }
}

} // namespace
} // namespace kalvero
