#pragma once
// Running the spreadsheet import window as a user would: a workbook written for the test, opened
// and imported from the given rows.
#include "framework/importwindow.h"

#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>

namespace vidoraw::test {

// Writes bytes to a file of that name in dir; its path, or empty when it cannot be written.
inline QString WriteTestFile(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes) {
    const QString path = dir.filePath(name);
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return QString();
    f.write(bytes);
    return path;
}

// Opens the workbook and imports rows first..last of the sheet; answers the count (-1 when the
// workbook did not open).
inline int ImportRows(TfImpexcm& w, const QString& path, const QString& sheet, const QString& first,
                      const QString& last) {
    w.eMenoSub->setText(path);
    w.eMenoList->setText(sheet);
    w.eRiadokOd->setText(first);
    w.eRiadokDo->setText(last);
    if (!w.startExcel())
        return -1;
    return w.runImport();
}

} // namespace vidoraw::test
