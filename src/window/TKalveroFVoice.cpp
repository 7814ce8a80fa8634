#include "TKalveroF.h"

#include "platform/MediaPlayer.h"
#include "platform/Paths.h"

#include <QAction>

namespace kalvero {

TKalveroF::VoicePlayer::VoicePlayer() = default;

TKalveroF::VoicePlayer::~VoicePlayer() {
    if (!player)
        return;
    player->setNotifyHandler(nullptr);
    player->close();
}

void TKalveroF::goPlayList() {
    if (PlayList.isEmpty())
        return;
    // Off the list first: a file that fails to open is not tried again.
    const QString file = PlayList.takeFirst();
    // Opening closes the device, which cuts off a message still playing. A
    // relative name is the program folder's, where the events file is.
    voice.player->open(pathBeside(ExePath, file));
    voice.player->play();
}

void TKalveroF::playerNotify() {
    // A stopped, cut-off or failed play ends the chain.
    if (voice.player->notifyValue() == MediaPlayer::Notify::Successful)
        goPlayList();
}

void TKalveroF::goStopClick() {
    voice.player->stop();
}

void TKalveroF::AutoMessage1Click() {
    // The menu turns the check mark over; the next day shown reads it.
}

void TKalveroF::connectVoiceHandlers() {
    voice.player = services_.player;
    voice.player->setNotifyHandler(
        [this](MediaPlayer::Notify) { guarded([this] { playerNotify(); }); });
    onTriggered(goStop, &TKalveroF::goStopClick);
    onTriggered(AutoMessage1, &TKalveroF::AutoMessage1Click);
}

} // namespace kalvero
