#pragma once

#include <QColor>
#include <QTextEdit>

// The upload window's session log: commands in blue (passwords masked), server replies in black,
// files being sent in dark green, and every other line in the colour of the line before.
class UploadLog : public QTextEdit {
public:
    explicit UploadLog(QWidget* parent = nullptr);

    void logCommand(const QString& command);
    void logReply(const QString& text);
    void logUploading(const QString& localPath);
    void logLine(const QString& text);
    // Empties the log; the next plain line keeps the colour of the last line written.
    void clearLog();

private:
    void addLine(const QString& text, const QColor& color);

    QColor lastColor_ = Qt::black;
    bool empty_ = true;
};
