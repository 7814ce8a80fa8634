/*
 * Looks up a colour value by its name in a fixed table.
 */
#include "Color.h"

namespace kalvero {

std::optional<TColor> colorFromName(const QString& name) {
    static const struct {
        const char16_t* name;
        TColor value;
    } table[] = {{u"clBlack", clBlack}, {u"clMaroon", clMaroon},   {u"clGreen", clGreen},
                 {u"clOlive", clOlive}, {u"clNavy", clNavy},       {u"clPurple", clPurple},
                 {u"clTeal", clTeal},   {u"clGray", clGray},       {u"clSilver", clSilver},
                 {u"clRed", clRed},     {u"clLime", clLime},       {u"clYellow", clYellow},
                 {u"clBlue", clBlue},   {u"clFuchsia", clFuchsia}, {u"clAqua", clAqua},
                 {u"clWhite", clWhite}};
    for (const auto& entry : table) {
        // Letter case is ignored, so "CLRED" finds clRed, but the whole name must match, "cl"
        // included.
        if (name.compare(QStringView(entry.name), Qt::CaseInsensitive) == 0)
            return entry.value;
    }
    // An unknown name gives no value rather than 0, because 0 is clBlack and the caller could not
    // tell them apart.
    return std::nullopt;
}

} // namespace kalvero
