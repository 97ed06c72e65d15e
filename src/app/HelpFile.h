#pragma once

#include <QString>
#include <QStringList>

namespace uvv {

// Where the user guide may be, in the order they are tried: beside the installed program
// (<prefix>/share/dod-uvazeza-vuvor/guide/index.html for a program in <prefix>/bin), then in the
// build tree the program was built in.
QStringList HelpFileCandidates(const QString& applicationDir);

// Where the licence may be, in the order they are tried: the installed package's copyright file
// (<prefix>/share/doc/dod-uvazeza-vuvor/copyright), then the source tree's LICENSE.
QStringList LicenceFileCandidates(const QString& applicationDir);

// The first candidate that is an existing file, or empty when there is none.
QString FindHelpFile(const QStringList& candidates);

}  // namespace uvv
