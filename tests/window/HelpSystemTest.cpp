/*
 * Tests the reading of help files and the browser window that shows them. The first tests read the
 * help file in the source tree and check its words and links; the later ones mostly write their
 * own files into a temporary directory, so that missing, oversized, irregular and vanished files
 * can be tried. The browser reports problems through a callback that collects them in a list.
 * Tests compare that list with the state of the window to tell a refusal from a topic that was
 * shown.
 */
#include "window/HelpSystem.h"

#include "support/SpecialFiles.h"

#include <QBuffer>
#include <QDialog>
#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSet>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QTextDocument>
#include <QUrl>
#include <gtest/gtest.h>

namespace kalvero {
namespace {

// KALVERO_SOURCE_DIR has to be a string literal, because it is joined to the rest of the path at
// compile time.
const QString kHelpFile = QStringLiteral(KALVERO_SOURCE_DIR "/docs/Kalvero.hlp");

// Laying the html out as a document drops tags and resolves entities, and simplified() turns each
// run of white space into one space. A caption that is broken over two source lines is therefore
// still found as one string.
QString plainText(const QString& html) {
    QTextDocument document;
    document.setHtml(html);
    return document.toPlainText().simplified();
}

// Finds only anchors written with name as the first attribute and in double quotes. A name used
// twice appears once in the set.
QSet<QString> anchorNames(const QString& html) {
    QSet<QString> names;
    static const QRegularExpression name(QStringLiteral(R"re(<a\s+name="([^"]+)")re"));
    for (const auto& match : name.globalMatch(html))
        names.insert(match.captured(1));
    return names;
}

TEST(HelpFile, HoldsTheMainTopicAndEveryCommand) {
    const std::optional<QString> html = readHelpFile(kHelpFile);
    ASSERT_TRUE(html.has_value());
    EXPECT_TRUE(anchorNames(*html).contains(QStringLiteral("Kalvero")));

    const QString text = plainText(*html);
    const char* const captions[] = {
        // Toolbar hints.
        "Today",
        "Previous Year",
        "Previous Month",
        "Next Month",
        "Next Year",
        "Save All Events",
        "Switch between Events Editor and the Event Viewer",
        "Kalvero Settings",
        "Stop Playing Message",
        "Show Help",
        // The settings menu.
        "Set Image",
        "Calendar Colors",
        "Back...",
        "Month...",
        "No Month...",
        "Today...",
        "WeekDay...",
        "Backcolor Events...",
        "Font...",
        "Display Image",
        "Legend",
        "Play Messages",
        "Random Events",
        "Load Random",
        "Save Random",
        // The events editor's menu.
        "Insert Message",
        "Record Message",
        "Append Events",
        "Replace...",
        "Replace Char",
        // The files.
        "Kalvero.txt",
        "RandomEvents.txt",
        "Kalvero7.ini",
    };
    // EXPECT lets the loop go on after a failure, so one run lists every missing caption.
    for (const char* caption : captions)
        EXPECT_TRUE(text.contains(QLatin1String(caption))) << caption;
}

TEST(HelpFile, ShowsAnExampleLineOfEveryKeyForm) {
    const std::optional<QString> html = readHelpFile(kHelpFile);
    ASSERT_TRUE(html.has_value());
    const QString text = plainText(*html);
    for (const char* line :
         {"05=Pay the rent", "mon=Swimming", "2Tue=Club evening", "12/25=Holiday",
          "07/04/2002=Picnic", "'ab' is not a valid integer value"})
        EXPECT_TRUE(text.contains(QLatin1String(line))) << line;
}

TEST(HelpFile, EveryLinkWithinItLeadsToAnAnchor) {
    const std::optional<QString> html = readHelpFile(kHelpFile);
    ASSERT_TRUE(html.has_value());
    const QSet<QString> anchors = anchorNames(*html);
    // Only links that begin with # are matched; a link leading out of the file is not checked
    // here.
    static const QRegularExpression link(QStringLiteral(R"re(<a\s+href="#([^"]+)")re"));
    int links = 0;
    for (const auto& match : link.globalMatch(*html)) {
        ++links;
        EXPECT_TRUE(anchors.contains(match.captured(1))) << match.captured(1).toStdString();
    }
    // Guards against passing without having checked anything, should the pattern match no link.
    EXPECT_GT(links, 0);
}

// A file of `bytes` zero bytes, made at once as a hole.
QString sparseFile(const QTemporaryDir& dir, const char* name, qint64 bytes) {
    const QString path = dir.filePath(QLatin1String(name));
    QFile file(path);
    // ASSERT returns without a value and cannot be used in a function that returns a path, hence
    // EXPECT.
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    EXPECT_TRUE(file.resize(bytes));
    return path;
}

TEST(ReadHelpFile, GivesNothingForWhatIsNoReadableFile) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    EXPECT_FALSE(readHelpFile(dir.filePath(QStringLiteral("missing.hlp"))).has_value());
    EXPECT_FALSE(readHelpFile(QString()).has_value());
    // The limit is inclusive: one byte more is refused, while the next line expects a file of
    // exactly the limit to be read.
    EXPECT_FALSE(readHelpFile(sparseFile(dir, "huge.hlp", kMaxHelpFileBytes + 1)).has_value());
    EXPECT_TRUE(readHelpFile(sparseFile(dir, "large.hlp", kMaxHelpFileBytes)).has_value());
}

// Gives each test its own directory, an empty warning list and a browser that has not shown
// anything yet, as googletest builds a new fixture for every test.
class HelpBrowserTest : public ::testing::Test {
protected:
    // A fatal failure in SetUp keeps the test body from running without a usable directory.
    void SetUp() override { ASSERT_TRUE(dir_.isValid()); }

    // A help file whose topic "Later" stands far below its first topic.
    QString writeHelpFile() {
        QString html = QStringLiteral("<html><body><h1><a name=\"Kalvero\"></a>Kalvero</h1>");
        for (int i = 0; i < 200; ++i)
            html += QStringLiteral("<p>Line %1</p>").arg(i);
        html += QStringLiteral("<h2><a name=\"Later\"></a>Later</h2><p>The end.</p>");
        // The text after the heading leaves room to scroll, so that "Later" can come to the top of
        // the view instead of being held back by the end of the document.
        for (int i = 0; i < 50; ++i)
            html += QStringLiteral("<p>After %1</p>").arg(i);
        html += QStringLiteral("</body></html>");
        const QString path = dir_.filePath(QStringLiteral("Kalvero.hlp"));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        // The file is flushed and closed when it goes out of scope, so the caller finds the whole
        // text on disk.
        file.write(html.toUtf8());
        return path;
    }

    // The browser pointer is used unchecked; the tests call this only after showTopic().
    int scrollPosition() const { return help_.browser()->verticalScrollBar()->value(); }

    QTemporaryDir dir_;
    QStringList warnings_;
    // Must stay below warnings_: members are destroyed in reverse order, so the list outlives the
    // browser whose callback writes to it.
    HelpBrowser help_{nullptr, [this](const QString& text) { warnings_ << text; }};
};

TEST_F(HelpBrowserTest, MissingFileGivesAWarningAndNoWindow) {
    const QString path = dir_.filePath(QStringLiteral("Kalvero.hlp"));
    help_.showTopic(path, QStringLiteral("Kalvero"));
    EXPECT_EQ(warnings_, QStringList{QStringLiteral("Cannot open the help file %1.").arg(path)});
    EXPECT_EQ(help_.window(), nullptr);
}

TEST_F(HelpBrowserTest, AHelpFileThatIsNoRegularFileIsRefusedWithoutReadingIt) {
    const std::vector<SpecialFile> files = makeSpecialFiles(dir_.path());
    const qint64 memory = residentBytes();
    for (const SpecialFile& f : files) {
        SCOPED_TRACE(f.what);
        // Cleared for each file, so that exactly one warning is expected per refusal.
        warnings_.clear();
        help_.showTopic(f.path, QStringLiteral("Kalvero"));
        EXPECT_EQ(warnings_,
                  QStringList{QStringLiteral("Cannot open the help file %1.").arg(f.path)});
        EXPECT_EQ(help_.window(), nullptr);
    }
    // 4 << 20 is 4 MiB, and it bounds the growth over all the files together.
    EXPECT_LT(residentBytes() - memory, qint64(4) << 20);
}

TEST_F(HelpBrowserTest, PicturesAreLoadedOnlyFromRegularFilesOfAFewMegabytes) {
    // The unusual size of 3 x 2 serves as the mark by which the checks below recognise this
    // picture.
    QImage small(3, 2, QImage::Format_RGB32);
    small.fill(Qt::red);
    ASSERT_TRUE(small.save(dir_.filePath(QStringLiteral("small.png"))));
    // A bitmap whose few bytes promise 100000 x 100000 pixels.
    QByteArray bomb("BM");
    // Appends the lowest bytes of v, least significant first, as the bitmap format wants them:
    // 100000 is 0x186A0 and becomes A0 86 01 00.
    const auto add = [&](quint32 v, int bytes) {
        for (int i = 0; i < bytes; ++i)
            bomb.append(char((v >> (8 * i)) & 0xff));
    };
    // The pixel data starts at 54, after 14 bytes of file header and 40 of picture header; 16
    // bytes of it follow, which makes a file of 70 bytes.
    add(54 + 16, 4), add(0, 4), add(54, 4);                // file header
    add(40, 4), add(100000, 4), add(100000, 4), add(1, 2); // size, width, height, planes
    // At 24 bits a pixel the promised picture would take 30,000,000,000 bytes once decoded.
    add(24, 2), add(0, 4), add(0, 4), add(0, 4), add(0, 4), add(0, 4), add(0, 4);
    bomb.append(16, '\0');
    {
        QFile file(dir_.filePath(QStringLiteral("bomb.bmp")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bomb);
    }
    sparseFile(dir_, "huge.png", kMaxHelpResourceBytes + 1);

    QStringList refused = {QStringLiteral("bomb.bmp"), QStringLiteral("huge.png"),
                           QStringLiteral("missing.png"),
                           QStringLiteral("http://example.invalid/dev/zero")};
    // Each special file is named both by its plain path and as a file URL, so both spellings have
    // to be refused.
    for (const SpecialFile& f : makeSpecialFiles(dir_.path())) {
        refused << f.path << QStringLiteral("file://") + f.path;
        if (QFileInfo(f.path).isAbsolute() && f.path.startsWith(dir_.path()))
            refused << QFileInfo(f.path).fileName(); // named beside the help file
    }
    QString html = QStringLiteral("<html><body><a name=\"Kalvero\"></a>");
    QByteArray png;
    {
        QBuffer buffer(&png);
        ASSERT_TRUE(buffer.open(QIODevice::WriteOnly));
        ASSERT_TRUE(small.save(&buffer, "PNG"));
    }
    const QString inText =
        QStringLiteral("data:image/png;base64,") + QString::fromLatin1(png.toBase64());
    for (const QString& name : refused + QStringList{QStringLiteral("small.png"), inText})
        html += QStringLiteral("<p><img src=\"%1\"></p>").arg(name);
    html += QStringLiteral("</body></html>");
    const QString path = dir_.filePath(QStringLiteral("Kalvero.hlp"));
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(html.toUtf8());
    }

    // Measured after the test has written its own files, so that the growth comes from showing the
    // page and looking up its pictures.
    const qint64 memory = residentBytes();
    help_.showTopic(path, QStringLiteral("Kalvero"));
    ASSERT_NE(help_.window(), nullptr);
    QTextDocument* document = help_.browser()->document();
    for (const QString& name : refused) {
        SCOPED_TRACE(name.toStdString());
        // In its place a small symbol.
        const QImage shown =
            document->resource(QTextDocument::ImageResource, QUrl(name)).value<QImage>();
        EXPECT_LE(shown.width(), 16);
        EXPECT_NE(shown.size(), QSize(3, 2));
    }
    const QVariant shown =
        document->resource(QTextDocument::ImageResource, QUrl(QStringLiteral("small.png")));
    EXPECT_EQ(shown.value<QImage>().size(), QSize(3, 2));
    // A refused picture is replaced silently; only a help file that cannot be opened is expected
    // to warn.
    EXPECT_TRUE(warnings_.isEmpty());
    EXPECT_LT(residentBytes() - memory, qint64(16) << 20);
}

TEST_F(HelpBrowserTest, ShowsOneNonModalWindowAtTheTopic) {
    const QString path = writeHelpFile();
    help_.showTopic(path, QStringLiteral("Later"));
    QDialog* window = help_.window();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(warnings_.isEmpty());
    EXPECT_TRUE(window->isVisible());
    EXPECT_FALSE(window->isModal());
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Kalvero Help"));
    const int later = scrollPosition();

    // Closed and asked again: the same window comes back, at the new topic.
    window->close();
    help_.showTopic(path, QStringLiteral("Kalvero"));
    EXPECT_EQ(help_.window(), window);
    EXPECT_TRUE(window->isVisible());
    // The second topic stands above the first, so the view has to move up. With 200 lines between
    // them, 5 pixels a line already make 1000.
    EXPECT_GT(later, scrollPosition() + 1000);
}

TEST_F(HelpBrowserTest, LinkToATopicScrollsWithinTheText) {
    help_.showTopic(writeHelpFile(), QStringLiteral("Kalvero"));
    const int top = scrollPosition();
    // Emitting the signal stands in for a mouse click, so the test need not know where a link is
    // drawn.
    emit help_.browser()->anchorClicked(QUrl(QStringLiteral("#Later")));
    EXPECT_GT(scrollPosition(), top + 1000);
    // The end of the text is still there, so following the link has not replaced the document.
    EXPECT_TRUE(help_.browser()->toPlainText().contains(QStringLiteral("The end.")));
}

TEST_F(HelpBrowserTest, FileThatVanishedLeavesTheWindowAsItWas) {
    const QString path = writeHelpFile();
    help_.showTopic(path, QStringLiteral("Later"));
    const int position = scrollPosition();
    ASSERT_TRUE(QFile::remove(path));
    // Asks for the other topic on purpose: had the view moved despite the failed read, the
    // position would differ from the one saved above.
    help_.showTopic(path, QStringLiteral("Kalvero"));
    EXPECT_EQ(warnings_.size(), 1);
    EXPECT_EQ(scrollPosition(), position);
    EXPECT_TRUE(help_.browser()->toPlainText().contains(QStringLiteral("The end.")));
}

} // namespace
} // namespace kalvero
