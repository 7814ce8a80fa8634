#include "Navigation.h"

namespace kalvero {

TDateTime steppedMonth(TDateTime current, MonthStep step) {
    const YearMonthDay ymd = DecodeDate(current);
    // Year and month are 16-bit unsigned while a date is computed, so year 0
    // minus one wraps far out of range, as it should.
    quint16 year = quint16(ymd.year);
    quint16 month = quint16(ymd.month);
    switch (step) {
    case MonthStep::PreviousYear:
        --year;
        break;
    case MonthStep::NextYear:
        ++year;
        break;
    case MonthStep::PreviousMonth:
        if (--month < 1) {
            month = 12;
            --year;
        }
        break;
    case MonthStep::NextMonth:
        if (++month > 12) {
            month = 1;
            ++year;
        }
        break;
    }
    return EncodeDate(year, month, 1);
}

} // namespace kalvero
