#include "TKalveroF.h"

namespace kalvero {

void TKalveroF::BackcolorCalendar1Click() {}
void TKalveroF::Month1Click() {}
void TKalveroF::NoMonth1Click() {}
void TKalveroF::Today1Click() {}
void TKalveroF::WeekDay1Click() {}
void TKalveroF::Backcolor1Click() {}
void TKalveroF::Font1Click() {}
void TKalveroF::Image2Click() {}
void TKalveroF::Display1Click() {}
void TKalveroF::Legend1Click() {}

void TKalveroF::connectAppearanceHandlers() {}

} // namespace kalvero
