#pragma once

#include <QString>
#include <QStringList>

namespace uvv {

// What a page's report holds; the report writer adds the version line, the line ends between the
// parts and the end marker.
struct PageReport {
    QString fileName;        // offered report name ("ping.txt")
    QString title;           // "Output From the Ping Utility..."
    QStringList parameters;  // one line each, without line ends
    QString body;            // the table as text, or the text box as shown
    // The inputs as "Name: value" lines for the CSV and JSON exports where the parameter lines do
    // not list them (the quote and time page names its servers inside its body); empty: the
    // parameter lines.
    QStringList namedInputs = {};
};

}  // namespace uvv
