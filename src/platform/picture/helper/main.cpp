// Kalvero7-metafile: draws one metafile for the program, in a process of its
// own (see MetafileHelper.h).
#include "platform/picture/MetafileHelper.h"

#include <unistd.h>

int main(int argc, char** argv) {
    const int status = kalvero::pictures::runMetafileHelper(argc, argv);
    // The picture is written; what the drawing libraries still hold (libwmf
    // keeps the image it drew) goes with the process, unchecked.
    ::_exit(status);
}
