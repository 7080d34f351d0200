#pragma once
// The answer of vidoraw-xlsread read back. The helper reads workbooks that may be crafted and
// may have been taken over by one: every size, kind and cell of its answer is checked, nothing
// is read past what arrived, and the first fault ends the reading.
#include "framework/spreadsheetimport.h"
#include "xlsread/xlsprotocol.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QStringList>

namespace vidoraw {

// More than any import takes in: an answer longer than this is refused, whatever it holds.
inline constexpr qint64 kMaxXlsAnswerBytes = 256ll * 1024 * 1024;

class XlsReply {
public:
    // request: the cells asked for; nullptr when the sheet names were.
    explicit XlsReply(const SheetRequest* request) : request_(request) {}

    // The next bytes of the answer as they arrive. False when they break it (why() tells how);
    // false from then on.
    bool feed(QByteArrayView bytes);
    // The output ended: false when the answer is broken or stops before its end record.
    bool finish();
    QString why() const { return why_; }

    // After finish(): the workbook refused by freexl (failure() is not kNone), or what was asked.
    xlsread::Failure failure() const { return failure_; }
    int failureDetail() const { return detail_; }
    int failureRow() const { return row_; }
    int failureColumn() const { return column_; }
    const QStringList& sheetNames() const { return names_; }
    SheetCells& cells() { return cells_; }

private:
    bool record(char kind, QByteArrayView payload);
    bool cell(QByteArrayView payload);
    bool broken(const QString& why);

    const SheetRequest* request_;
    QByteArray pending_;
    qint64 total_ = 0;
    bool marked_ = false;
    bool ended_ = false;
    QString why_;
    xlsread::Failure failure_ = xlsread::kNone;
    int detail_ = 0;
    int row_ = 0;
    int column_ = 0;
    QStringList names_;
    SheetCells cells_;
};

} // namespace vidoraw
