#include "ResultColumns.h"

#include "Numbers.h"

namespace uvv {

std::vector<ResultColumn> ResultColumnWidths(const TableLayout& layout, double tableWidthTwips) {
    std::vector<ResultColumn> out;
    const double u =
        static_cast<double>(roundHalfEven((tableWidthTwips - layout.marginTwips) / 12.0));
    for (const ColumnSpec& c : layout.columns) out.push_back({c.title, u * c.units});
    return out;
}

}  // namespace uvv
