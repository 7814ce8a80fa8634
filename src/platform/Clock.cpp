#include "Clock.h"

#include <QDateTime>

namespace kalvero {

TDateTime SystemClock::now() const {
    const QDateTime dt = QDateTime::currentDateTime();
    const QDate d = dt.date();
    const QTime t = dt.time();
    return EncodeDate(d.year(), d.month(), d.day()) +
           EncodeTime(t.hour(), t.minute(), t.second(), t.msec());
}

} // namespace kalvero
