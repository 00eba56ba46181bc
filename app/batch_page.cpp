/*
 * Picks the batch page: the configured address when set, otherwise the first existing file of the
 * two build-given paths under the program folder, returned as a fully encoded file URL.
 */
#include "batch_page.h"

#include <QDir>
#include <QFileInfo>
#include <QUrl>

namespace pixmond::app {

QString BatchPageAddress(const QString& configured, const QString& programFolder) {
    if (!configured.isEmpty()) return configured;
    if (programFolder.isEmpty()) return {};
    const QDir folder(programFolder);
    for (const char* relative : {PIXMOND_INSTALLED_BATCH_PAGE, PIXMOND_BUILT_BATCH_PAGE}) {
        const QFileInfo page(folder.filePath(QString::fromUtf8(relative)));
        if (page.isFile())
            return QString::fromLatin1(QUrl::fromLocalFile(page.canonicalFilePath()).toEncoded(QUrl::FullyEncoded));
    }
    return {};
}

}  // namespace pixmond::app
