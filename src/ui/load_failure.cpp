// SPDX-License-Identifier: GPL-3.0-or-later
// The reason a file could not be read, found after the failure.
#include "ui/load_failure.h"

#include <QFile>
#include <QFileInfo>

#include "script/seq_file.h"
#include "ui/labels.h"

namespace qv {

namespace {

QString reason(const QString& path) {
    const QFileInfo info(path);
    if (!info.exists()) return u8("ファイルがありません");
    if (info.isDir()) return u8("フォルダーです");
    if (!info.isReadable()) return u8("読み取りの権限がありません");
    if (info.size() > static_cast<qint64>(max_text_file_bytes)) {
        return u8("大きすぎます（上限 %1 バイト）")
            .arg(static_cast<qulonglong>(max_text_file_bytes));
    }
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return f.errorString();
    return u8("読み取りに失敗しました");
}

}  // namespace

QString load_failure_detail(const QString& path) {
    return QFileInfo(path).fileName() + QStringLiteral(": ") + reason(path);
}

}  // namespace qv
