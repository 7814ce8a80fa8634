/*
 * Checks that picture files of each supported kind load with the right size and colours, and that
 * damaged, oversized or misnamed ones raise the message of their kind. Most fixtures are built as
 * bytes at run time, written to a temporary folder and passed to loadPicture(); the fuzzing tests
 * hand the bytes straight to decodePicture(). Tables of cases drive the parameterised tests.
 * Metafiles are drawn in a separate helper process whose limits are shared by the whole test
 * process, so a test that changes them does so through a guard that restores them.
 */
#include "platform/picture/PictureLoader.h"
#include "platform/Exceptions.h"
#include "platform/picture/MetafileHelper.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImageWriter>
#include <QMovie>
#include <QTemporaryDir>
#include <QtEndian>

#include <gtest/gtest.h>

#include "support/PictureBytes.h"

#include <cstdio>
#include <functional>
#include <ostream>
#include <random>
#include <string_view>

#include <cerrno>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <jerror.h>
#include <jpeglib.h>

using namespace kalvero;
using kalvero::test::Bytes;
using kalvero::test::gif;

namespace {

// Sets the helper's limits for one test and puts back those the test main
// set (the helper built here).
class HelperLimitsFor {
public:
    // The working copy starts from the saved limits, so a test changes one field and keeps the
    // rest, such as the helper program to run. saved_ must stay declared before limits_, because
    // members are initialised in that order.
    HelperLimitsFor() : saved_(pictures::helperLimits()), limits_(saved_) {}
    ~HelperLimitsFor() { pictures::setHelperLimits(saved_); }
    // This edits the working copy; the loader sees nothing of it until apply() is called.
    pictures::HelperLimits* operator->() { return &limits_; }
    void apply() const { pictures::setHelperLimits(limits_); }

private:
    pictures::HelperLimits saved_;
    pictures::HelperLimits limits_;
};

// ---- Fixtures, built as bytes at run time --------------------------------

QImage filled(int width, int height, QColor colour, QImage::Format format = QImage::Format_RGB32) {
    QImage image(width, height, format);
    image.fill(colour);
    return image;
}

// The check is an EXPECT because a fatal gtest assertion cannot be used in a function that returns
// a value. If writing fails, the test is marked as failed and goes on with whatever bytes there
// are.
QByteArray encoded(const QImage& image, const char* format, bool progressive = false) {
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    writer.setProgressiveScanWrite(progressive);
    EXPECT_TRUE(writer.write(image)) << format;
    return buffer.data();
}

// A CMYK JPEG written with libjpeg's compressor. libjpeg marks it with an
// Adobe marker; the inks are stored inverted, as Photoshop writes them.
QByteArray cmykJpeg(int width, int height, const uchar (&inverted)[4]) {
    jpeg_compress_struct cinfo{};
    jpeg_error_mgr err{};
    // The error handler must be in place before jpeg_create_compress(), which may already report
    // through it. The standard handler ends the process on a fatal error.
    cinfo.err = jpeg_std_error(&err);
    jpeg_create_compress(&cinfo);
    // A null buffer of size 0 makes jpeg_mem_dest() allocate the memory itself; it then belongs to
    // this function, which frees it below.
    unsigned char* out = nullptr;
    unsigned long outSize = 0;
    jpeg_mem_dest(&cinfo, &out, &outSize);
    cinfo.image_width = JDIMENSION(width);
    cinfo.image_height = JDIMENSION(height);
    cinfo.input_components = 4;
    cinfo.in_color_space = JCS_CMYK;
    // The defaults are chosen from in_color_space, so that field has to be set before this call.
    jpeg_set_defaults(&cinfo);
    jpeg_start_compress(&cinfo, TRUE);
    // The picture has one colour, so a single row of four bytes a pixel is filled once and written
    // for every line.
    std::vector<uchar> row(size_t(width) * 4);
    for (int x = 0; x < width; ++x)
        std::copy(std::begin(inverted), std::end(inverted), row.begin() + 4 * x);
    // jpeg_write_scanlines() advances next_scanline, which is what ends this loop.
    while (cinfo.next_scanline < cinfo.image_height) {
        JSAMPROW rowPointer = row.data();
        jpeg_write_scanlines(&cinfo, &rowPointer, 1);
    }
    jpeg_finish_compress(&cinfo);
    // out and outSize are final once jpeg_finish_compress() has run. The bytes are copied here
    // because the buffer is freed two lines on.
    QByteArray result(reinterpret_cast<const char*>(out), qsizetype(outSize));
    jpeg_destroy_compress(&cinfo);
    std::free(out);
    return result;
}

// An enhanced metafile that fills its whole frame with red. The frame is in
// 0.01 mm, so width x height pixels at 96 dpi.
QByteArray emf(int width, int height, qint32 frameRight = 0, qint32 frameBottom = 0) {
    // A frameRight of 0 asks for the frame that matches the pixel size, and frameBottom is then
    // replaced too. The edges are inclusive, hence the minus one: 96 x 48 pixels give 2540 - 1 =
    // 2539 and 1270 - 1 = 1269.
    if (frameRight == 0) {
        frameRight = qRound(width * 2540.0 / 96) - 1;
        frameBottom = qRound(height * 2540.0 / 96) - 1;
    }
    // Each record starts with its type and its length in bytes, and the length counts those eight
    // bytes. The four records take 24 + 12 + 24 + 20 = 80 bytes; the end record repeats its own
    // length in its last field.
    Bytes records;
    records.u32(39).u32(24).u32(1).u32(0).u32(0x0000FF).u32(0);           // solid red brush
    records.u32(37).u32(12).u32(1);                                       // select it
    records.u32(43).u32(24).i32(0).i32(0).i32(width - 1).i32(height - 1); // rectangle
    records.u32(14).u32(20).u32(0).u32(16).u32(20);                       // end
    // The header is itself the first record and 88 bytes long, so the file has 88 + 80 = 168 bytes
    // and five records. Both totals must be kept right when a record is added above.
    Bytes out;
    out.u32(1).u32(88);
    out.i32(0).i32(0).i32(width - 1).i32(height - 1);   // bounds, pixels
    out.i32(0).i32(0).i32(frameRight).i32(frameBottom); // frame, 0.01 mm
    out.u32(0x464D4520).u32(0x10000).u32(quint32(88 + records.data().size())).u32(5);
    out.u16(2).u16(0).u32(0).u32(0).u32(0);
    out.i32(1920).i32(1080).i32(508).i32(286); // reference device
    out.raw(records.data());
    return out.data();
}

// A placeable metafile of width x height units at unitsPerInch, filled red:
// with a red brush, or by stretching a 2 x 2 red bitmap over it.
QByteArray wmf(int width, int height, int unitsPerInch = 96, bool bitmap = false) {
    // Lengths here count 16-bit words and include the three words of length and function number.
    // Parameters are stored in reverse order, so height comes before width.
    Bytes records;
    records.u32(5).u16(0x020B).u16(0).u16(0);          // window origin
    records.u32(5).u16(0x020C).u16(height).u16(width); // window extent
    if (bitmap) {
        Bytes dib;
        dib.u32(40).i32(2).i32(2).u16(1).u16(24).u32(0).u32(16).i32(0).i32(0).u32(0).u32(0);
        // Two pixels of three bytes make six, and bitmap rows are padded to a multiple of four, so
        // a row takes eight bytes and the image the 16 given in its header. The bytes of a pixel
        // run blue, green, red.
        for (int row = 0; row < 2; ++row)
            dib.raw(QByteArray("\x00\x00\xFF\x00\x00\xFF\x00\x00", 8)); // two red pixels, padding
        // The parameters take 22 bytes and the bitmap 40 + 16 = 56, so the record is 3 + 78 / 2 =
        // 42 words long.
        records.u32(quint32(3 + (22 + dib.data().size()) / 2)).u16(0x0F43); // stretch bitmap
        records.u32(0x00CC0020)
            .u16(0)
            .u16(2)
            .u16(2)
            .u16(0)
            .u16(0)
            .u16(height)
            .u16(width)
            .u16(0)
            .u16(0);
        records.raw(dib.data());
    } else {
        records.u32(7).u16(0x02FC).u16(0).u32(0x0000FF).u16(0);          // solid red brush
        records.u32(4).u16(0x012D).u16(0);                               // select it
        records.u32(7).u16(0x041B).u16(height).u16(width).u16(0).u16(0); // rectangle
    }
    records.u32(3).u16(0); // end
    Bytes placeable;
    placeable.u32(0x9AC6CDD7).u16(0).u16(0).u16(0).u16(width).u16(height).u16(unitsPerInch).u32(0);
    // The checksum is the exclusive or of the ten words before it, which cover the first 20 bytes
    // of the 22-byte placeable header. It has to be computed after all the other fields are
    // written.
    quint16 checksum = 0;
    for (int i = 0; i < 10; ++i)
        checksum ^= qFromLittleEndian<quint16>(placeable.data().constData() + 2 * i);
    placeable.u16(checksum);
    Bytes out;
    out.raw(placeable.data());
    // This is the 18-byte standard header. The file length in it counts words from here on and
    // leaves out the placeable header: with the brush, (18 + 62) / 2 = 40. The 42 is the length of
    // the bitmap record, the longest one written above.
    out.u16(1)
        .u16(9)
        .u16(0x0300)
        .u32(quint32((18 + records.data().size()) / 2))
        .u16(1)
        .u32(42)
        .u16(0);
    out.raw(records.data());
    return out.data();
}

// Where things are in the fixtures above.
constexpr qsizetype kWmfThirdRecord = 22 + 18 + 10 + 10;
// The stretch record has six bytes of length and function number and 22 of parameters before its
// bitmap, whose height lies eight bytes in: 60 + 28 + 8 = 96. A change to the records above moves
// these offsets.
constexpr qsizetype kWmfBitmapHeight = kWmfThirdRecord + 28 + 8;
// The first record after the 88-byte header is the brush of 24 bytes, so the select record starts
// at byte 112.
constexpr qsizetype kEmfSecondRecord = 88 + 24;

// The JPEG with another size in its frame header.
QByteArray withJpegSize(QByteArray jpeg, int width, int height) {
    // FF C0 opens the frame header of a baseline JPEG; a progressive one uses another marker and
    // would not be found. Two bytes of marker, two of length and one of precision come first, so
    // the height is at 5 and the width at 7, both big-endian.
    const qsizetype sof = jpeg.indexOf("\xFF\xC0");
    EXPECT_GE(sof, 0);
    qToBigEndian(quint16(height), jpeg.data() + sof + 5);
    qToBigEndian(quint16(width), jpeg.data() + sof + 7);
    return jpeg;
}

// The data is taken by value, so the caller's bytes stay as they are and calls can be nested to
// patch several fields. At least four bytes must follow the position; the value is stored
// little-endian.
QByteArray patched32(QByteArray data, qsizetype at, qint32 value) {
    qToLittleEndian(value, data.data() + at);
    return data;
}

QByteArray patched16(QByteArray data, qsizetype at, quint16 value) {
    qToLittleEndian(value, data.data() + at);
    return data;
}

// Eight copies of 27 characters give 216 bytes, more than any fixed header the fixtures write, so
// this is refused for what it holds and not for being short.
const QByteArray kGarbage = QByteArray("This is no picture at all. ").repeated(8);

// The number is libjpeg's own message code. The tests take it by name from jerror.h, so it follows
// the library they are built with.
QString jpegError(int code) {
    return QStringLiteral("JPEG error #%1").arg(code);
}

// ---- Helpers --------------------------------------------------------------

class PictureFiles : public ::testing::Test {
protected:
    // The file is closed when this returns, so all bytes are on disk before the caller loads the
    // path. The extension in the name matters, because it picks the picture kind.
    QString write(const QString& name, const QByteArray& data) {
        const QString path = dir_.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(data);
        return path;
    }

    QString path(const QString& name) const { return dir_.filePath(name); }

    // The message of the kalvero::Exception that loading raises, or "" when
    // the picture loads.
    static QString failureOf(const std::function<void()>& load) {
        // Exceptions of other types are not caught here; they reach gtest and fail the test.
        try {
            load();
        } catch (const Exception& e) {
            return e.message();
        }
        return {};
    }

private:
    // Each test has its own fixture object and so its own folder, which is deleted with everything
    // in it when the test ends.
    QTemporaryDir dir_;
};

// Each colour channel may be off by the tolerance, but the pixel must be fully opaque. With a
// tolerance of 24, red passes from 231 up as long as green and blue are at most 24.
bool near(QRgb actual, QColor expected, int tolerance) {
    return std::abs(qRed(actual) - expected.red()) <= tolerance &&
           std::abs(qGreen(actual) - expected.green()) <= tolerance &&
           std::abs(qBlue(actual) - expected.blue()) <= tolerance && qAlpha(actual) == 255;
}

// ---- Loading each kind ----------------------------------------------------

struct LoadCase {
    const char* name;
    const char* fileName;
    // A function and not the bytes themselves, so nothing is encoded while gtest registers the
    // cases; each test builds its own file.
    std::function<QByteArray()> bytes;
    QSize size;
    QColor centre;
    int tolerance; // JPEG is lossy
    PictureKind kind;
};

const std::vector<LoadCase>& loadCases() {
    // Extensions in mixed case are there on purpose, since the kind must be found in any letter
    // case. In the units case, 1440 units at 1440 to the inch are one inch, which is 96 pixels.
    static const std::vector<LoadCase> cases = {
        {"GifStill", "still.gif", [] { return gif({1}); }, {4, 4}, Qt::red, 0, PictureKind::Gif},
        {"Jpeg",
         "photo.jpg",
         [] { return encoded(filled(40, 30, Qt::red), "jpeg"); },
         {40, 30},
         Qt::red,
         24,
         PictureKind::Jpeg},
        {"JpegUpperCase",
         "PHOTO.JPG",
         [] { return encoded(filled(40, 30, Qt::blue), "jpeg"); },
         {40, 30},
         Qt::blue,
         24,
         PictureKind::Jpeg},
        {"JpegLongExtension",
         "photo.jpeg",
         [] { return encoded(filled(17, 9, Qt::green), "jpeg"); },
         {17, 9},
         Qt::green,
         24,
         PictureKind::Jpeg},
        {"JpegProgressive",
         "progressive.jpg",
         [] { return encoded(filled(64, 48, Qt::yellow), "jpeg", true); },
         {64, 48},
         Qt::yellow,
         24,
         PictureKind::Jpeg},
        {"JpegGrey",
         "grey.jpg",
         [] {
             return encoded(filled(20, 20, QColor(128, 128, 128), QImage::Format_Grayscale8),
                            "jpeg");
         },
         {20, 20},
         QColor(128, 128, 128),
         8,
         PictureKind::Jpeg},
        {"JpegCmyk",
         "cmyk.jpg",
         [] {
             // Stored inverted, 255 means no ink and 0 means full ink. So this is no cyan, full
             // magenta, full yellow and no black, which prints red; a loader that missed the
             // inversion would show black.
             return cmykJpeg(24, 8, {255, 0, 0, 255});
         },
         {24, 8},
         Qt::red,
         24,
         PictureKind::Jpeg},
        {"Bitmap",
         "picture.bmp",
         [] { return encoded(filled(24, 16, Qt::red), "bmp"); },
         {24, 16},
         Qt::red,
         0,
         PictureKind::Bitmap},
        {"BitmapWithFourBitPalette",
         "palette.bmp",
         [] {
             // A single colour gives a short palette, and Qt's writer stores indexed bitmaps of up
             // to 16 colours with four bits a pixel. The odd width of 13 leaves half a byte over
             // at the end of each row.
             return encoded(filled(13, 7, Qt::red).convertToFormat(QImage::Format_Indexed8), "bmp");
         },
         {13, 7},
         Qt::red,
         0,
         PictureKind::Bitmap},
        {"BitmapMonochrome",
         "mono.bmp",
         [] {
             // One bit a pixel: 13 pixels fill one byte and part of a second, and the row is
             // padded to four bytes.
             return encoded(filled(13, 7, Qt::white).convertToFormat(QImage::Format_Mono), "bmp");
         },
         {13, 7},
         Qt::white,
         0,
         PictureKind::Bitmap},
        {"Icon",
         "picture.Ico",
         [] { return encoded(filled(32, 32, Qt::blue, QImage::Format_ARGB32), "ico"); },
         {32, 32},
         Qt::blue,
         0,
         PictureKind::Icon},
        {"EnhancedMetafile",
         "drawing.emf",
         [] { return emf(96, 48); },
         {96, 48},
         Qt::red,
         0,
         PictureKind::EnhancedMetafile},
        {"Metafile",
         "drawing.WMF",
         [] { return wmf(64, 32); },
         {64, 32},
         Qt::red,
         0,
         PictureKind::Metafile},
        {"MetafileAtOtherUnits",
         "inches.wmf",
         [] { return wmf(1440, 720, 1440); },
         {96, 48},
         Qt::red,
         0,
         PictureKind::Metafile},
        {"MetafileWithBitmap",
         "bitmap.wmf",
         [] { return wmf(64, 32, 96, true); },
         {64, 32},
         Qt::red,
         0,
         PictureKind::Metafile},
    };
    return cases;
}

// Cases print as their names, not as bytes.
void PrintTo(const LoadCase& c, std::ostream* out) {
    *out << c.name;
}

class LoadsEachKind : public PictureFiles, public ::testing::WithParamInterface<LoadCase> {};

TEST_P(LoadsEachKind, WithItsSizeAndColours) {
    const LoadCase& c = GetParam();
    const Picture picture = loadPicture(write(c.fileName, c.bytes()));
    EXPECT_FALSE(picture.isNull());
    EXPECT_FALSE(picture.isAnimated());
    EXPECT_EQ(picture.kind(), c.kind);
    EXPECT_EQ(picture.size(), c.size);
    // The fixtures have one colour throughout, so the middle pixel stands for the picture and
    // stays clear of edge effects in drawn metafiles.
    const QRgb centre = picture.image().pixel(c.size.width() / 2, c.size.height() / 2);
    EXPECT_TRUE(near(centre, c.centre, c.tolerance))
        << std::hex << centre << " expected " << c.centre.name().toStdString();
}

// The last argument names each test after its case. gtest wants such names to be unique and made
// of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Pictures, LoadsEachKind, ::testing::ValuesIn(loadCases()),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- Failures -------------------------------------------------------------

struct FailureCase {
    const char* name;
    const char* fileName;
    std::function<QByteArray()> bytes;
    std::function<QString()> message;
};

QString text(const char* message) {
    return QString::fromLatin1(message);
}

// Each arg() call fills the lowest marker still open, so the width must come first.
QString tooLarge(int width, int height) {
    return QStringLiteral("The picture is too large to show (%1 x %2 pixels)")
        .arg(width)
        .arg(height);
}

const std::vector<FailureCase>& failureCases() {
    // These helpers are static so that the lambdas in the table can use them without capturing
    // anything.
    static const auto gifNotValid = [] { return text("GIF image is not valid"); };
    static const auto bitmapNotValid = [] { return text("Bitmap image is not valid"); };
    static const auto iconNotValid = [] { return text("Icon image is not valid"); };
    static const auto metafileNotValid = [] { return text("Metafile is not valid"); };
    static const auto jpeg = [] { return encoded(filled(40, 30, Qt::red), "jpeg"); };
    // A bitmap keeps its width at byte 18 and its height at byte 22. Its headers take 14 + 40 = 54
    // bytes, so the first 40 bytes end inside them. A size of 10000 x 10000 is within the limit
    // for a side, but its 100,000,000 pixels exceed 64 Mi, which is 67,108,864.
    static const auto bitmap = [] { return encoded(filled(24, 16, Qt::red), "bmp"); };
    // The directory of an icon file is six bytes plus 16 for each image, so the first 22 bytes
    // hold the directory and no image.
    static const auto icon = [] {
        return encoded(filled(32, 32, Qt::red, QImage::Format_ARGB32), "ico");
    };
    // The signature and screen descriptor of a GIF take 6 + 7 = 13 bytes, with the screen width at
    // byte 6 and the height at byte 8. Cutting five bytes off the end leaves the first frame
    // whole, and the file must still be refused.
    static const auto twoFrames = [] { return gif({1, 3}); };
    // Cuts are measured from the fixtures: 20 bytes off the EMF remove just its end record, 30
    // also cut into the rectangle, and six off the WMF remove its end record. Metafile sizes are
    // in pixels after conversion: a frame of 10,000,000 hundredths of a millimetre is 10,000,000 x
    // 96 / 2540, about 377953 pixels, and 32000 units at one to the inch are 32000 x 96 = 3072000.
    static const std::vector<FailureCase> cases = {
        {"GifEmpty", "a.gif", [] { return QByteArray(); }, gifNotValid},
        {"GifGarbage", "a.gif", [] { return kGarbage; }, gifNotValid},
        {"GifCutInSecondFrame", "a.gif", [] { return twoFrames().chopped(5); }, gifNotValid},
        {"GifHeaderOnly", "a.gif", [] { return twoFrames().left(13); }, gifNotValid},
        {"GifHugeScreen", "a.gif",
         [] { return patched16(patched16(gif({1}), 6, 30000), 8, 30000); },
         [] { return tooLarge(30000, 30000); }},
        {"GifWiderThanAnySide", "a.gif", [] { return patched16(gif({1}), 6, 40000); },
         [] { return tooLarge(40000, 4); }},
        {"GifHoldingABitmap", "a.gif", bitmap, gifNotValid},
        {"JpegEmpty", "a.jpg", [] { return QByteArray(); },
         [] { return jpegError(JERR_INPUT_EMPTY); }},
        {"JpegGarbage", "a.jpg", [] { return kGarbage; }, [] { return jpegError(JERR_NO_SOI); }},
        {"JpegCutHalfway", "a.jpg", [] { return jpeg().left(jpeg().size() / 2); },
         [] { return jpegError(JWRN_JPEG_EOF); }},
        {"JpegCutInScan", "a.jpg", [] { return jpeg().chopped(4); },
         [] { return jpegError(JWRN_JPEG_EOF); }},
        {"JpegHugeDimensions", "a.jpg", [] { return withJpegSize(jpeg(), 60000, 60000); },
         [] { return tooLarge(60000, 60000); }},
        {"JpegTooManyPixels", "a.jpg", [] { return withJpegSize(jpeg(), 16000, 16000); },
         [] { return tooLarge(16000, 16000); }},
        {"BitmapEmpty", "a.bmp", [] { return QByteArray(); }, bitmapNotValid},
        {"BitmapGarbage", "a.bmp", [] { return kGarbage; }, bitmapNotValid},
        {"BitmapHeaderOnly", "a.bmp", [] { return bitmap().left(40); }, bitmapNotValid},
        {"BitmapCutInLastRow", "a.bmp", [] { return bitmap().chopped(1); }, bitmapNotValid},
        {"BitmapHugeDimensions", "a.bmp",
         [] { return patched32(patched32(bitmap(), 18, 100000), 22, 100000); },
         [] { return tooLarge(100000, 100000); }},
        {"BitmapTooManyPixels", "a.bmp",
         [] { return patched32(patched32(bitmap(), 18, 10000), 22, 10000); },
         [] { return tooLarge(10000, 10000); }},
        {"BitmapNegativeWidth", "a.bmp", [] { return patched32(bitmap(), 18, -24); },
         bitmapNotValid},
        {"BitmapHoldingAJpeg", "a.bmp", jpeg, bitmapNotValid},
        {"IconEmpty", "a.ico", [] { return QByteArray(); }, iconNotValid},
        {"IconGarbage", "a.ico", [] { return kGarbage; }, iconNotValid},
        {"IconDirectoryOnly", "a.ico", [] { return icon().left(22); }, iconNotValid},
        {"EmfEmpty", "a.emf", [] { return QByteArray(); }, metafileNotValid},
        {"EmfGarbage", "a.emf", [] { return kGarbage; }, metafileNotValid},
        {"EmfWithoutEndRecord", "a.emf", [] { return emf(96, 48).chopped(20); }, metafileNotValid},
        {"EmfCutInRecord", "a.emf", [] { return emf(96, 48).chopped(30); }, metafileNotValid},
        {"EmfHugeFrame", "a.emf", [] { return emf(96, 48, 10'000'000, 10'000'000); },
         [] { return tooLarge(377953, 377953); }},
        {"EmfRecordPastEnd", "a.emf", [] { return patched32(emf(96, 48), 88 + 4, 4000); },
         metafileNotValid},
        // A 12-byte record retyped as a bit block transfer, which needs 100.
        {"EmfShortBitmapRecord", "a.emf",
         [] { return patched32(emf(96, 48), kEmfSecondRecord, 76); }, metafileNotValid},
        {"WmfEmpty", "a.wmf", [] { return QByteArray(); }, metafileNotValid},
        {"WmfGarbage", "a.wmf", [] { return kGarbage; }, metafileNotValid},
        {"WmfWithoutEndRecord", "a.wmf", [] { return wmf(64, 32).chopped(6); }, metafileNotValid},
        {"WmfPlaceableHeaderOnly", "a.wmf", [] { return wmf(64, 32).left(22); }, metafileNotValid},
        {"WmfHugeExtent", "a.wmf", [] { return wmf(32000, 32000, 1); },
         [] { return tooLarge(3072000, 3072000); }},
        // The brush record retyped as a bitmap brush: its "bitmap" is the next records.
        {"WmfShortBitmapRecord", "a.wmf",
         [] { return patched16(wmf(64, 32), kWmfThirdRecord + 4, 0x0142); }, metafileNotValid},
        {"WmfBitmapTallerThanItsRecord", "a.wmf",
         [] { return patched32(wmf(64, 32, 96, true), kWmfBitmapHeight, 3000); }, metafileNotValid},
        {"UnknownExtension", "a.png", [] { return encoded(filled(4, 4, Qt::red), "png"); },
         [] { return text("Unknown picture file extension (.png)"); }},
        {"UnknownExtensionAsWritten", "a.Tiff", [] { return kGarbage; },
         [] { return text("Unknown picture file extension (.Tiff)"); }},
        {"NoExtension", "picture", [] { return kGarbage; },
         [] { return text("Unknown picture file extension (.)"); }},
    };
    return cases;
}

void PrintTo(const FailureCase& c, std::ostream* out) {
    *out << c.name;
}

class RefusesDamagedFiles : public PictureFiles,
                            public ::testing::WithParamInterface<FailureCase> {};

TEST_P(RefusesDamagedFiles, WithTheKindsMessage) {
    const FailureCase& c = GetParam();
    const QString file = write(c.fileName, c.bytes());
    // A damaged file that loads gives an empty string here, which matches none of the messages, so
    // it fails as well.
    EXPECT_EQ(failureOf([&] { loadPicture(file); }), c.message());
}

INSTANTIATE_TEST_SUITE_P(Pictures, RefusesDamagedFiles, ::testing::ValuesIn(failureCases()),
                         [](const auto& info) { return std::string(info.param.name); });

// Large pictures that are whole load, whatever their kind, up to one rule:
// each side at most 32767 pixels and at most 64 Mi pixels in all.
struct LargeCase {
    const char* name;
    const char* fileName;
    std::function<QByteArray()> bytes;
    QSize size;
};

void PrintTo(const LargeCase& c, std::ostream* out) {
    *out << c.name;
}

class LargePictures : public PictureFiles, public ::testing::WithParamInterface<LargeCase> {};

// A side of 17000 is above 16384 and below 32767, and 6000 x 6000 makes 36,000,000 pixels, under
// the 67,108,864 allowed. Sizes alone are compared, as the colours are covered by the small
// pictures.
TEST_P(LargePictures, LoadWhole) {
    const LargeCase& c = GetParam();
    const QString file = write(c.fileName, c.bytes());
    const Picture picture = loadPicture(file);
    EXPECT_EQ(picture.size(), c.size);
}

INSTANTIATE_TEST_SUITE_P(
    Pictures, LargePictures,
    ::testing::Values(LargeCase{"BitmapWiderThan16384",
                                "wide.bmp",
                                [] { return encoded(filled(17000, 200, Qt::red), "bmp"); },
                                {17000, 200}},
                      LargeCase{"JpegWiderThan16384",
                                "wide.jpg",
                                [] { return encoded(filled(17000, 200, Qt::red), "jpeg"); },
                                {17000, 200}},
                      // Qt's reader allocates the whole screen: 137 MiB at 32 bits a pixel.
                      LargeCase{"GifOf6000By6000",
                                "large.gif",
                                [] { return patched16(patched16(gif({1}), 6, 6000), 8, 6000); },
                                {6000, 6000}},
                      LargeCase{"MetafileWiderThan16384",
                                "wide.wmf",
                                [] { return wmf(17000, 200); },
                                {17000, 200}},
                      LargeCase{"EnhancedMetafileWiderThan16384",
                                "wide.emf",
                                [] { return emf(17000, 200); },
                                {17000, 200}}),
    [](const auto& info) { return std::string(info.param.name); });

// A file larger than any picture we show is refused with its kind's message
// before it is read: a sparse file of 400 MB costs nothing to make.
TEST_F(PictureFiles, AFileTooLargeForAnyPictureIsRefusedUnread) {
    for (const char* name : {"huge.bmp", "huge.gif", "huge.jpg", "huge.wmf"}) {
        // All four files hold the bytes of a good bitmap, so huge.bmp would be a valid picture but
        // for its length. The extension alone decides which message is due.
        const QString file = write(name, encoded(filled(24, 16, Qt::red), "bmp"));
        ASSERT_TRUE(QFile::resize(file, qint64(400) * 1024 * 1024));
        const PictureKind kind = pictureKindOf(file);
        const QString message = failureOf([&] { loadPicture(file); });
        EXPECT_EQ(message, kind == PictureKind::Bitmap ? "Bitmap image is not valid"
                           : kind == PictureKind::Gif  ? "GIF image is not valid"
                           : kind == PictureKind::Jpeg ? jpegError(JERR_IMAGE_TOO_BIG)
                                                       : "Metafile is not valid")
            << name;
    }
}

TEST_F(PictureFiles, ExtensionIsCheckedBeforeTheFileIsOpened) {
    // No such file exists, yet the complaint is about the extension: the kind is settled from the
    // name first.
    EXPECT_EQ(failureOf([&] { loadPicture(path("missing.png")); }),
              "Unknown picture file extension (.png)");
    const QString missing = path("missing.jpg");
    EXPECT_EQ(failureOf([&] { loadPicture(missing); }), "Cannot open file " + missing);
    // A folder exists and has a good extension but cannot be read as a file, so it gives the same
    // message as a missing one.
    QDir().mkpath(path("folder.bmp"));
    EXPECT_EQ(failureOf([&] { loadPicture(path("folder.bmp")); }),
              "Cannot open file " + path("folder.bmp"));
    // The types are checked as well as the messages: a file that cannot be opened and a picture
    // that is refused are different exceptions, which callers can catch apart.
    EXPECT_THROW(loadPicture(missing), EFOpenError);
    EXPECT_THROW(loadPicture(path("missing.png")), EInvalidGraphic);
}

// No files are needed, since the name alone decides. A dot in a folder name does not count, and of
// two extensions the last one does.
TEST(PictureKinds, FollowTheLastExtensionOfTheFileName) {
    EXPECT_EQ(pictureKindOf("/pictures/holiday.Jpeg"), PictureKind::Jpeg);
    EXPECT_EQ(pictureKindOf("/pictures.gif/holiday.emf"), PictureKind::EnhancedMetafile);
    EXPECT_EQ(pictureKindOf("archive.bmp.ico"), PictureKind::Icon);
    EXPECT_THROW(pictureKindOf("/pictures.gif/holiday"), EInvalidGraphic);
    EXPECT_THROW(pictureKindOf("holiday.gif.txt"), EInvalidGraphic);
}

// Every prefix of each good file, and many files with bytes changed, either
// load or raise their kind's message: nothing crashes, hangs or raises
// anything else. One case per file, so that they run side by side.
struct GoodFile {
    const char* name;
    const char* fileName;
    std::function<QByteArray()> bytes;
};

void PrintTo(const GoodFile& f, std::ostream* out) {
    *out << f.name;
}

// Both lossless and lossy kinds are here, and the metafile comes twice so that the brush and the
// bitmap records are each damaged.
const std::vector<GoodFile>& goodFiles() {
    static const std::vector<GoodFile> files = {
        {"Gif", "a.gif",
         [] {
             return gif({1, 3});
         }},
        {"Jpeg", "a.jpg", [] { return encoded(filled(40, 30, Qt::red), "jpeg"); }},
        {"JpegProgressive", "b.jpg",
         [] { return encoded(filled(64, 48, Qt::yellow), "jpeg", true); }},
        {"Bitmap", "a.bmp", [] { return encoded(filled(24, 16, Qt::red), "bmp"); }},
        {"Icon", "a.ico",
         [] { return encoded(filled(32, 32, Qt::blue, QImage::Format_ARGB32), "ico"); }},
        {"EnhancedMetafile", "a.emf", [] { return emf(96, 48); }},
        {"Metafile", "a.wmf", [] { return wmf(64, 32); }},
        {"MetafileWithBitmap", "b.wmf", [] { return wmf(64, 32, 96, true); }},
    };
    return files;
}

// Either outcome is fine for damaged data, but a picture that loads must not be null. Exceptions
// other than EInvalidGraphic are not caught and fail the test.
void expectKindsMessageOrPicture(PictureKind kind, const QByteArray& data, const char* what) {
    try {
        const QImage image = decodePicture(kind, data).image();
        EXPECT_FALSE(image.isNull()) << what;
    } catch (const EInvalidGraphic& e) {
        const QString message = e.message();
        // The size message may come from any kind, so it is accepted first; after that the text
        // must be the one of this very kind, and a GIF that gives the bitmap message fails.
        const bool kindsMessage =
            message.startsWith("The picture is too large to show (") ||
            (kind == PictureKind::Jpeg     ? message.startsWith("JPEG error #")
             : kind == PictureKind::Gif    ? message == "GIF image is not valid"
             : kind == PictureKind::Bitmap ? message == "Bitmap image is not valid"
             : kind == PictureKind::Icon   ? message == "Icon image is not valid"
                                           : message == "Metafile is not valid");
        EXPECT_TRUE(kindsMessage) << what << ": " << message.toStdString();
    }
}

// Each file's changed copies come in three parts of 100, run side by side:
// each metafile that passes the structure checks is drawn in a helper
// process, and large damaged ones take libwmf a while.
constexpr int kDamagedParts = 3;
// With eight files and three parts this makes 24 tests and 2400 damaged copies.
constexpr int kRoundsPerPart = 100;

class DamagedFiles : public ::testing::TestWithParam<std::tuple<GoodFile, int>> {};

TEST_P(DamagedFiles, NeverEscapeTheirKindsMessage) {
    const auto& [file, part] = GetParam();
    // A damaged metafile that keeps libwmf busy ends at this limit.
    HelperLimitsFor limits;
    // Just the time limit changes. Reaching it counts as a pass, because a helper that is stopped
    // gives the ordinary metafile message.
    limits->timeoutMs = 200;
    limits.apply();
    const QByteArray data = file.bytes();
    const PictureKind kind = pictureKindOf(QString::fromLatin1(file.fileName));
    // The prefixes are the same whatever the part, so one part tries them. They run from the empty
    // file to one byte short of the whole.
    if (part == 0) {
        for (qsizetype length = 0; length < data.size(); ++length)
            expectKindsMessageOrPicture(kind, data.left(length), "prefix");
    }
    // Each part has a fixed seed of its own, so the parts try different damage and a failure comes
    // back on the next run.
    std::mt19937 random(20240229 + part);
    for (int round = 0; round < kRoundsPerPart; ++round) {
        QByteArray damaged = data;
        // This gives one to four changes. The same place may be hit twice, and a byte may get the
        // value it had, so a copy can turn out undamaged; the check accepts a picture too.
        const int changes = 1 + int(random() % 4);
        for (int i = 0; i < changes; ++i)
            damaged[qsizetype(random() % quint32(damaged.size()))] = char(random());
        expectKindsMessageOrPicture(kind, damaged, "changed bytes");
    }
}

INSTANTIATE_TEST_SUITE_P(Pictures, DamagedFiles,
                         ::testing::Combine(::testing::ValuesIn(goodFiles()),
                                            ::testing::Range(0, kDamagedParts)),
                         [](const auto& info) {
                             // The part number keeps the names unique, as in Gif_0, Gif_1 and
                             // Gif_2.
                             return std::string(std::get<0>(info.param).name) + "_" +
                                    std::to_string(std::get<1>(info.param));
                         });

// ---- Metafiles drawn in the helper process --------------------------------

// Files that crashed the program, read the heap past their end or kept it
// busy for minutes when the drawing libraries ran inside it: each gives the
// metafile message, and the next picture loads as before.
struct BrokeTheDrawing {
    const char* name;
    const char* file;
};

void PrintTo(const BrokeTheDrawing& c, std::ostream* out) {
    *out << c.name;
}

class MetafilesThatBrokeTheDrawing : public PictureFiles,
                                     public ::testing::WithParamInterface<BrokeTheDrawing> {};

TEST_P(MetafilesThatBrokeTheDrawing, GiveTheMetafileMessageAndTheNextPictureLoads) {
    // KALVERO_TEST_DATA must be defined as a string literal by the build, since it is joined to
    // the next literal at compile time.
    const QString file = QStringLiteral(KALVERO_TEST_DATA "/pictures/") + GetParam().file;
    ASSERT_TRUE(QFile::exists(file));
    EXPECT_EQ(failureOf([&] { loadPicture(file); }), "Metafile is not valid");
    // A good file of each metafile kind follows at once, to show that a failed drawing leaves
    // nothing behind that spoils the next.
    EXPECT_EQ(loadPicture(write("next.wmf", wmf(64, 32))).size(), QSize(64, 32));
    EXPECT_EQ(loadPicture(write("next.emf", emf(96, 48))).size(), QSize(96, 48));
}

INSTANTIATE_TEST_SUITE_P(Pictures, MetafilesThatBrokeTheDrawing,
                         ::testing::Values(BrokeTheDrawing{"WmfTextCrash", "wmf-text-segv.wmf"},
                                           BrokeTheDrawing{"WmfWidePenHang", "min-wmf-hang.wmf"},
                                           BrokeTheDrawing{"EmfHeaderDescriptionOverread",
                                                           "emf-header-description-overread.emf"}),
                         [](const auto& info) { return std::string(info.param.name); });

// The confined helper still reaches the fonts: the text file above, whole,
// draws its text in dark blue on white.
TEST_F(PictureFiles, TheHelperDrawsText) {
    const Picture picture = loadPicture(QStringLiteral(KALVERO_TEST_DATA "/pictures/text.wmf"));
    ASSERT_EQ(picture.size(), QSize(64, 48));
    // Pixels are counted instead of compared with a stored image, because the shapes depend on the
    // installed fonts. qGray() weighs blue by 5/32, so even full blue comes to 39, well under 128,
    // while white is 255.
    int dark = 0;
    for (int y = 0; y < 48; ++y) {
        for (int x = 0; x < 64; ++x)
            dark += qGray(picture.image().pixel(x, y)) < 128 ? 1 : 0;
    }
    EXPECT_GT(dark, 100);
}

// A helper that is missing, runs out of time or memory, or hands back no
// picture: the metafile message, whatever the file.
TEST_F(PictureFiles, EveryHelperFailureIsTheMetafileMessage) {
    const QString good = write("good.emf", emf(96, 48));
    const QString goodWmf = write("good.wmf", wmf(64, 32));
    // Each case spoils one limit and leaves the others alone. /bin/true starts and ends with
    // success but hands back no picture, so a good exit code by itself must not be enough.
    const struct {
        const char* what;
        std::function<void(pictures::HelperLimits&)> set;
    } cases[] = {
        {"missing", [](auto& l) { l.program = QStringLiteral("/nonexistent/Kalvero7-metafile"); }},
        {"not a helper", [](auto& l) { l.program = QStringLiteral("/bin/true"); }},
        {"out of time", [](auto& l) { l.timeoutMs = 1; }},
        {"out of memory", [](auto& l) { l.addressSpace = qint64(8) * 1024 * 1024; }},
    };
    for (const auto& c : cases) {
        // Where the address space is not limited, the small value would have no effect and the
        // good files would load, so the case is left out.
        if (std::string_view(c.what) == "out of memory" && !pictures::kAddressSpaceLimited)
            continue;
        // Made anew in each round: the limits go back at the end of the round, and the next case
        // does not inherit the failure of this one.
        HelperLimitsFor limits;
        c.set(*limits.operator->());
        limits.apply();
        EXPECT_EQ(failureOf([&] { loadPicture(good); }), "Metafile is not valid") << c.what;
        EXPECT_EQ(failureOf([&] { loadPicture(goodWmf); }), "Metafile is not valid") << c.what;
    }
    // The same file loads again under the restored limits, which shows that the failures came from
    // the limits and not from the file.
    EXPECT_EQ(loadPicture(good).size(), QSize(96, 48));
}

// The helper's confinement, tried in a child process of the test: what the
// drawing needs from the system can be read; the user's files cannot be
// read, and no file can be written.
TEST_F(PictureFiles, TheConfinedHelperReadsOnlyTheSystemsFilesAndWritesNone) {
    const QString mine = write("mine.txt", "the user's own");
    // The paths are turned into bytes before the fork, so the confined child has nothing left to
    // do but make system calls.
    const QByteArray minePath = mine.toLocal8Bit();
    const QByteArray newPath = path("new.txt").toLocal8Bit();
    // A process cannot lift its confinement again, so it is tried in a child; otherwise the
    // remaining tests would run confined.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // 77 tells the parent that confinement is not available. The failure bits below add up to
        // 7 at most, so the two cannot be mixed up.
        if (!pictures::confineHelper())
            ::_exit(77);
        int failures = 0;
        const int system = ::open("/usr/share", O_RDONLY | O_DIRECTORY);
        if (system < 0)
            failures |= 1;
        const int own = ::open(minePath.constData(), O_RDONLY);
        // Failing to open is not enough: the reason must be a refusal, as a missing file would
        // give ENOENT. errno is read straight after the call, before anything can overwrite it.
        if (own >= 0 || errno != EACCES)
            failures |= 2;
        // O_CREAT makes this an attempt to create a file in a folder that the same user may
        // normally write to.
        const int created = ::open(newPath.constData(), O_WRONLY | O_CREAT, 0600);
        if (created >= 0)
            failures |= 4;
        ::_exit(failures);
    }
    int status = 0;
    // Waiting for this very child also collects it, so no zombie process is left. A child killed
    // by a signal fails the next check.
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == 77)
        GTEST_SKIP() << "the kernel has no Landlock";
    EXPECT_EQ(WEXITSTATUS(status), 0) << "1: system unreadable, 2: own file read, 4: file made";
    // The parent is not confined and looks for itself, so the result does not rest on the child's
    // report alone.
    EXPECT_FALSE(QFile::exists(path("new.txt")));
}

// ---- Animation ------------------------------------------------------------

TEST_F(PictureFiles, GifWithSeveralFramesIsAnimatedAndOutlivesItsFile) {
    // The two frames are filled with colours 1 and 3 of the fixture's palette, red and blue as the
    // pixels checked below show. The still image of the picture must be the first frame.
    const QString file = write("two.gif", gif({1, 3}));
    const Picture picture = loadPicture(file);
    ASSERT_TRUE(picture.isAnimated());
    EXPECT_EQ(picture.size(), QSize(4, 4));
    EXPECT_EQ(picture.image().pixel(2, 2), qRgb(255, 0, 0));
    ASSERT_TRUE(QFile::remove(file));

    // The file is gone by now, so the frames have to come from data the picture itself keeps.
    QMovie* movie = picture.movie();
    ASSERT_NE(movie, nullptr);
    EXPECT_TRUE(movie->isValid());
    EXPECT_EQ(movie->frameCount(), 2);
    // The movie is set to the first frame explicitly, so that the step after it lands on the
    // second wherever the movie stood before.
    ASSERT_TRUE(movie->jumpToFrame(0));
    ASSERT_TRUE(movie->jumpToNextFrame());
    EXPECT_EQ(movie->currentImage().pixel(2, 2), qRgb(0, 0, 255));
}

} // namespace
