#pragma once

// Metafiles are drawn in a helper process, so that a fault in the drawing
// libraries (a crash, a loop, memory without end) ends the helper and not the
// program. The helper is our own small program, installed beside the
// program's executable:
//
//   Kalvero7-metafile emf|wmf ADDRESS_SPACE_BYTES CPU_SECONDS
//
// It reads the file's bytes from standard input (never a path), limits and
// confines itself before it reads them (confineHelper), and writes the drawn picture to standard
// output: the four bytes "KMF1", width and height as 32-bit little-endian
// numbers, then the rows of 32-bit premultiplied ARGB pixels in the machine's
// byte order. Its exit status tells the outcome.

#include "platform/picture/Picture.h"

#include <QByteArray>
#include <QImage>
#include <QString>

namespace kalvero::pictures {

inline constexpr char kHelperName[] = "Kalvero7-metafile";
inline constexpr char kHelperMagic[] = "KMF1";
inline constexpr qsizetype kHelperHeaderSize = 12;

// Exit statuses of the helper. Too large comes with the header, whose size
// the message names; any other status, or a signal, is a file not valid.
inline constexpr int kHelperDrawn = 0;
inline constexpr int kHelperInvalid = 2;
inline constexpr int kHelperTooLarge = 3;

#if defined(__SANITIZE_ADDRESS__)
#define KALVERO_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KALVERO_ADDRESS_SANITIZER 1
#endif
#endif

// AddressSanitizer reserves terabytes of address space for its shadow memory,
// so a helper built with it (the sanitizer and fuzz builds) takes no
// address-space limit; the time limit and the sanitizer's own checks hold.
#ifdef KALVERO_ADDRESS_SANITIZER
inline constexpr bool kAddressSpaceLimited = false;
#else
inline constexpr bool kAddressSpaceLimited = true;
#endif

struct HelperLimits {
    // Empty: kHelperName beside the running executable.
    QString program;
    // Wall-clock time for one picture; the helper is killed after it.
    int timeoutMs = 3000;
    // The helper's address space (RLIMIT_AS): room for the largest picture
    // shown, its drawing and the libraries.
    qint64 addressSpace = qint64(2) * 1024 * 1024 * 1024;
};

// The limits every later metafile load uses. Tests set a short time.
void setHelperLimits(const HelperLimits& limits);
HelperLimits helperLimits();

// Draws a metafile (EnhancedMetafile or Metafile) in the helper process.
// Raises the metafile message when the helper cannot be started, fails,
// crashes, runs out of time or memory, or hands back anything but a picture;
// EPictureTooLarge when it says the picture is too large.
QImage drawInHelper(PictureKind kind, const QByteArray& data);

// Confines the calling process for good: it may read only the system's
// libraries, plugins and fonts, write no file, reach no network and signal
// no other process; descriptors it holds stay usable. False where the kernel
// has no Landlock. In the drawing library.
bool confineHelper();

// The helper's own main: limits, confines itself, reads, draws, writes. In
// the drawing library.
int runMetafileHelper(int argc, char** argv);

} // namespace kalvero::pictures
