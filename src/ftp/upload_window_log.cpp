#include "ftp/upload_window_log.h"

#include "upload/command_log.h"

#include <QScrollBar>
#include <QTextCursor>
#include <QTextFormat>

namespace {

const QColor kCommandColor(0x00, 0x00, 0xFF);
const QColor kReplyColor(0x00, 0x00, 0x00);
const QColor kUploadingColor(0x00, 0x80, 0x00);

// Line ends inside a reply become lines of the log; the last one would only add an empty line.
QString withoutTrailingLineEnd(QString text) {
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    while (text.endsWith(u'\n') || text.endsWith(u'\r'))
        text.chop(1);
    return text;
}

} // namespace

UploadLog::UploadLog(QWidget* parent) : QTextEdit(parent) {
    setReadOnly(true);
    setLineWrapMode(QTextEdit::NoWrap);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
}

void UploadLog::logCommand(const QString& command) {
    addLine(withoutTrailingLineEnd(loggedCommand(command)), kCommandColor);
}

void UploadLog::logReply(const QString& text) {
    addLine(withoutTrailingLineEnd(text), kReplyColor);
}

void UploadLog::logUploading(const QString& localPath) {
    addLine(QStringLiteral("UPLOADING: ") + localPath, kUploadingColor);
}

void UploadLog::logLine(const QString& text) {
    addLine(text, lastColor_);
}

void UploadLog::clearLog() {
    clear();
    empty_ = true;
}

void UploadLog::addLine(const QString& text, const QColor& color) {
    QTextCharFormat format;
    format.setForeground(color);
    QTextCursor cursor(document());
    cursor.movePosition(QTextCursor::End);
    if (empty_)
        cursor.setBlockCharFormat(format);
    else
        cursor.insertBlock(QTextBlockFormat(), format);
    cursor.insertText(text, format);
    empty_ = false;
    lastColor_ = color;
    setTextCursor(cursor);
    ensureCursorVisible();
    // Following the cursor to the end of a long line would hide where every line starts.
    horizontalScrollBar()->setValue(horizontalScrollBar()->minimum());
}
