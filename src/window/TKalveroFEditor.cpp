#include "TKalveroF.h"

namespace kalvero {

void TKalveroF::goSwitchClick() {}
void TKalveroF::goSaveClick() {}
void TKalveroF::InsertMessage1Click() {}
void TKalveroF::RecordMessage1Click() {}
void TKalveroF::AppendEvents1Click() {}
void TKalveroF::Replace1Click() {}
void TKalveroF::ReplaceDialog1Replace() {}
void TKalveroF::ReplaceChar1Click() {}

void TKalveroF::connectEditorHandlers() {}

} // namespace kalvero
