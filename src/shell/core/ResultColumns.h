#pragma once

#include <QString>

#include <vector>

namespace uvv {

struct ResultColumn {
    QString title;
    double widthTwips;
};

// Object name of the result table of a page key ("DNS" -> "DNSLV"), or empty for a page
// without one.
QString ResultTableName(const QString& pageKey);

// The columns of a page's result table for a table of the given width in twips: u is
// (width - 150) / 12, for the DNS table (width - 100) / 12, rounded half to even; each column is
// a multiple of u. Empty for a page without a table.
std::vector<ResultColumn> ResultColumnsFor(const QString& pageKey, double tableWidthTwips);

// Tool tip of a page's result table.
QString ResultTableToolTip(const QString& pageKey);

}  // namespace uvv
