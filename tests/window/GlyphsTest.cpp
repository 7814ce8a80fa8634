/*
 * Checks the toolbar pictures and the application icon by rendering them at fixed sizes and
 * examining the pixels. The table of used indices drives the tests for visibility, distinctness
 * and double density. The helpers bring a toolbar picture into one size and pixel format, then
 * count its solid pixels or search for one that passes a colour test.
 */
#include "window/Glyphs.h"

#include <QImage>
#include <QPixmap>
#include <gtest/gtest.h>

#include <map>

namespace kalvero {
namespace {

// The image indices the toolbar uses, with the subject each one shows.
const std::map<int, const char*> kUsedGlyphs = {
    {0, "house"},
    {1, "left arrow"},
    {2, "right arrow"},
    {3, "diskette"},
    {4, "red circular arrow"},
    {6, "right arrow at a bar"},
    {7, "left arrow at a bar"},
    {8, "book"},
    {10, "key"},
    {14, "yellow button"},
};

// The ratio of 1.0 asks for 16 x 16 device pixels, and the common format lets the tests compare
// pictures with ==, since QImage treats images of different formats as unequal.
QImage glyphImage(int index) {
    return toolbarGlyph(index)
        .pixmap(QSize(16, 16), 1.0)
        .toImage()
        .convertToFormat(QImage::Format_ARGB32);
}

// Alpha must exceed 128, so the fainter pixels of a smoothed edge do not count as ink.
int opaquePixels(const QImage& image) {
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += qAlpha(image.pixel(x, y)) > 128 ? 1 : 0;
    return count;
}

bool hasPixel(const QImage& image, bool (*test)(QRgb)) {
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (test(image.pixel(x, y)))
                return true;
    return false;
}

// The bound on green separates red from orange: an opaque (220, 40, 40) passes, (220, 120, 0) does
// not.
bool isRed(QRgb p) {
    return qAlpha(p) > 200 && qRed(p) > 180 && qGreen(p) < 80 && qBlue(p) < 80;
}
bool isYellow(QRgb p) {
    return qAlpha(p) > 200 && qRed(p) > 200 && qGreen(p) > 180 && qBlue(p) < 80;
}

TEST(Glyphs, EveryUsedIndexIsADistinctVisiblePicture) {
    std::map<int, QImage> images;
    for (const auto& [index, subject] : kUsedGlyphs) {
        SCOPED_TRACE(subject);
        const QIcon icon = toolbarGlyph(index);
        ASSERT_FALSE(icon.isNull());
        const QPixmap pixmap = icon.pixmap(QSize(16, 16), 1.0);
        ASSERT_EQ(pixmap.size(), QSize(16, 16));
        const QImage image = glyphImage(index);
        // Drawn, but not a filled square: some ink and some background.
        const int ink = opaquePixels(image);
        EXPECT_GT(ink, 30);
        // 256 is 16 x 16, so a completely covered square fails here.
        EXPECT_LT(ink, 256);
        images[index] = image;
    }
    for (const auto& [a, imageA] : images) {
        for (const auto& [b, imageB] : images) {
            // Takes each pair once and never compares a picture with itself.
            if (a < b) {
                EXPECT_NE(imageA, imageB) << kUsedGlyphs.at(a) << " and " << kUsedGlyphs.at(b);
            }
        }
    }
}

TEST(Glyphs, HaveTheirOwnPictureForDevicePixelRatioTwo) {
    for (const auto& [index, subject] : kUsedGlyphs) {
        SCOPED_TRACE(subject);
        const QPixmap pixmap = toolbarGlyph(index).pixmap(QSize(16, 16), 2.0);
        EXPECT_EQ(pixmap.size(), QSize(32, 32));
        EXPECT_EQ(pixmap.devicePixelRatio(), 2.0);
        // Twice the side gives four times the pixels, so the floor of 30 becomes 120.
        EXPECT_GT(opaquePixels(pixmap.toImage()), 4 * 30);
    }
}

TEST(Glyphs, BackAndForwardArrowsAreMirrorImages) {
    EXPECT_EQ(glyphImage(1), glyphImage(2).mirrored(true, false));
    EXPECT_EQ(glyphImage(7), glyphImage(6).mirrored(true, false));
    // Without this, both mirror checks would also pass if the two pairs showed the same arrows.
    EXPECT_NE(glyphImage(1), glyphImage(7));
}

TEST(Glyphs, ColouredWhereTheirSubjectIs) {
    EXPECT_TRUE(hasPixel(glyphImage(4), isRed));     // the red circular arrow
    EXPECT_TRUE(hasPixel(glyphImage(14), isYellow)); // the yellow media button
}

TEST(Glyphs, UnknownIndexGivesAnEmptyIcon) {
    // The values lie below the table, in its gaps and beyond its end.
    for (int index : {-1, 5, 9, 11, 13, 15, 100})
        EXPECT_TRUE(toolbarGlyph(index).isNull()) << index;
}

TEST(ApplicationIcon, HasAClockWithARedHandAtEachSize) {
    const QIcon icon = applicationIcon();
    ASSERT_FALSE(icon.isNull());
    for (int side : {16, 32, 48}) {
        SCOPED_TRACE(side);
        const QPixmap pixmap = icon.pixmap(QSize(side, side), 1.0);
        ASSERT_EQ(pixmap.size(), QSize(side, side));
        const QImage image = pixmap.toImage().convertToFormat(QImage::Format_ARGB32);
        EXPECT_TRUE(hasPixel(image, isRed));
        // A round face: the corners stay clear, the middle is drawn.
        EXPECT_EQ(qAlpha(image.pixel(0, 0)), 0);
        EXPECT_EQ(qAlpha(image.pixel(side - 1, side - 1)), 0);
        // The middle pixel must be fully opaque; for side 16 it is (8, 8).
        EXPECT_EQ(qAlpha(image.pixel(side / 2, side / 2)), 255);
    }
}

} // namespace
} // namespace kalvero
