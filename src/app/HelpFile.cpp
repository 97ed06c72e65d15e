#include "HelpFile.h"

#include <QDir>
#include <QFileInfo>

namespace uvv {

QStringList HelpFileCandidates(const QString& applicationDir) {
    QStringList candidates{QDir::cleanPath(
        applicationDir + QStringLiteral("/../share/dod-uvazeza-vuvor/guide/index.html"))};
#ifdef UVV_BUILD_TREE_GUIDE
    candidates << QStringLiteral(UVV_BUILD_TREE_GUIDE);
#endif
    return candidates;
}

QStringList LicenceFileCandidates(const QString& applicationDir) {
    QStringList candidates{QDir::cleanPath(
        applicationDir + QStringLiteral("/../share/doc/dod-uvazeza-vuvor/copyright"))};
#ifdef UVV_SOURCE_TREE_LICENCE
    candidates << QStringLiteral(UVV_SOURCE_TREE_LICENCE);
#endif
    return candidates;
}

QString FindHelpFile(const QStringList& candidates) {
    for (const QString& path : candidates)
        if (QFileInfo(path).isFile()) return path;
    return QString();
}

}  // namespace uvv
