// Saves files over and over until it is killed: a stand-in for a program
// killed in the middle of a save.
//
//   SaveForever TARGET TEXT1 TEXT2 [TARGET TEXT1 TEXT2 ...]
//
// Writes each TARGET in turn through the program's own file replacing, with
// the bytes of TEXT2, then TEXT1, then TEXT2 again, and so on.

#include "platform/Exceptions.h"
#include "platform/FileSystem.h"

#include <QFile>

#include <cstdio>
#include <vector>

int main(int argc, char** argv) {
    struct Save {
        QString target;
        QByteArray texts[2];
    };
    std::vector<Save> saves;
    for (int i = 1; i + 2 < argc; i += 3) {
        Save save{QFile::decodeName(argv[i]), {}};
        for (int t = 0; t < 2; ++t) {
            QFile text(QFile::decodeName(argv[i + 1 + t]));
            if (!text.open(QIODevice::ReadOnly))
                return 2;
            save.texts[t] = text.readAll();
        }
        saves.push_back(std::move(save));
    }
    if (saves.empty())
        return 2;
    kalvero::LocalFileSystem files;
    for (unsigned round = 1;; ++round) {
        for (const Save& save : saves) {
            try {
                files.writeWhole(save.target, save.texts[round % 2]);
            } catch (const kalvero::Exception& e) {
                std::fprintf(stderr, "%s\n", e.what());
                return 1;
            }
        }
    }
}
