// Kalvero7-metafile: draws one metafile for the program, in a process of its
// own (see MetafileHelper.h).
#include "platform/picture/MetafileHelper.h"

int main(int argc, char** argv) {
    return kalvero::pictures::runMetafileHelper(argc, argv);
}
