#pragma once

#include <QString>

#include <vector>

namespace uvv {

// A column of a result table: its caption and its width in units of the table's width.
struct ColumnSpec {
    QString title;
    double units;
};

// How a page lays out its result table: the unit is (table width - margin) / 12, rounded half to
// even; each column is a multiple of it.
struct TableLayout {
    double marginTwips = 150;
    std::vector<ColumnSpec> columns;
};

struct ResultColumn {
    QString title;
    double widthTwips;
};

// The columns of a table of the given width in twips. Whole-number multiples give whole twips;
// the others are applied to the rounded unit without further rounding.
std::vector<ResultColumn> ResultColumnWidths(const TableLayout& layout, double tableWidthTwips);

}  // namespace uvv
