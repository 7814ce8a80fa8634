#include "window/Dialogs.h"

#include "support/QtPrinters.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QHeaderView>
#include <QScreen>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeView>
#include <QWidget>

// The real open dialog, offscreen: every column of its detail view is as wide
// as its header and its rows need, and the dialog stays on its screen.

namespace kalvero {
namespace {

using namespace Qt::StringLiterals;

struct Shown {
    bool listed = false;         // the folder's rows were in the view
    QStringList cutColumns;      // columns narrower than their rows or header
    bool onScreen = false;       // the dialog's frame inside the screen's room
    bool nameColumnWide = false; // the name column at least as wide as its rows
};

Shown open(const QString& folder, int rows, bool picturePreview) {
    QWidget parent;
    QtDialogs dialogs(&parent);
    OpenDialogState state;
    state.filter = u"Message Files|*.wav|Events Files|*.txt|All|*"_s;
    state.filterIndex = 3;
    state.fileName = folder + u"/none"_s;
    state.picturePreview = picturePreview;
    Shown shown;
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        auto* tree = box->findChild<QTreeView*>(u"treeView"_s);
        ASSERT_NE(tree, nullptr);
        const QAbstractItemView* view = tree;
        shown.listed = QTest::qWaitFor(
            [&] { return tree->model()->rowCount(tree->rootIndex()) == rows; }, 5000);
        QHeaderView* header = tree->header();
        auto cut = [&] {
            QStringList columns;
            for (int i = 1; i < header->count(); ++i) {
                const int needed = qMax(header->sectionSizeHint(i), view->sizeHintForColumn(i));
                if (header->sectionSize(i) < needed)
                    columns.append(tree->model()->headerData(i, Qt::Horizontal).toString() +
                                   u" %1 < %2"_s.arg(header->sectionSize(i)).arg(needed));
            }
            return columns;
        };
        // The columns are fitted once the rows are in.
        (void)QTest::qWaitFor([&] { return cut().isEmpty(); }, 3000);
        shown.cutColumns = cut();
        shown.nameColumnWide = header->sectionSize(0) >= view->sizeHintForColumn(0);
        shown.onScreen = box->screen()->availableGeometry().contains(box->frameGeometry());
        box->reject();
    });
    dialogs.executeOpenDialog(state);
    return shown;
}

void writeFile(const QString& path, qint64 size) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_TRUE(file.resize(size));
}

TEST(OpenDialogColumnsTest, SizeTypeAndDateReadWholeWithinTheScreen) {
    // Qt's dialog keeps its column widths among the user's settings: the
    // dialog opens here as on a first run, and leaves his settings alone.
    QTemporaryDir settings;
    ASSERT_TRUE(settings.isValid());
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settings.path());
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settings.path());
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString base = QDir(dir.path()).canonicalPath();
    writeFile(base + u"/beep.wav"_s, 176);
    writeFile(base + u"/picture.wmf"_s, 1234567);
    writeFile(base + u"/notes.txt"_s, 99999);

    QTemporaryDir longDir;
    ASSERT_TRUE(longDir.isValid());
    const QString longBase = QDir(longDir.path()).canonicalPath();
    // A name wider than the whole screen: the dialog grows to the screen's
    // edge only, and the other columns keep their room.
    writeFile(longBase + u"/"_s + QString(200, u'w') + u".wav"_s, 176);

    const struct {
        const char* what;
        QString folder;
        int rows;
        bool picturePreview;
        bool nameWhole;
    } cases[] = {
        {"short names", base, 3, false, true},
        {"short names, picture preview", base, 3, true, true},
        {"a name wider than the screen", longBase, 1, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Shown shown = open(c.folder, c.rows, c.picturePreview);
        ASSERT_TRUE(shown.listed);
        EXPECT_EQ(shown.cutColumns, QStringList());
        EXPECT_TRUE(shown.onScreen);
        if (c.nameWhole) {
            EXPECT_TRUE(shown.nameColumnWide);
        }
    }
}

} // namespace
} // namespace kalvero
