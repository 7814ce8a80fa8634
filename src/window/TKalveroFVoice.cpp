#include "TKalveroF.h"

namespace kalvero {

void TKalveroF::goPlayList() {
    // Voice messages come with the media player.
}

void TKalveroF::playerNotify() {}
void TKalveroF::goStopClick() {}
void TKalveroF::AutoMessage1Click() {}

void TKalveroF::connectVoiceHandlers() {}

} // namespace kalvero
