/*
 * Checks that MessageBoxPrompts opens a modal box carrying the caption it was built with and the
 * given text, and that the clicked button becomes the expected answer. Each data row names the
 * prompt to call, the standard button to click and the answer expected. A zero-delay timer reaches
 * the box once its modal loop runs, records caption and text, then clicks, letting the blocking
 * prompt call return.
 */
#include "platform/widgets/message_box_prompts.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

// Registered so QTest can hold Prompts::Answer in a data column and QFETCH can read it back.
Q_DECLARE_METATYPE(Prompts::Answer)

// The real message boxes carry the product's caption themselves: no application display name is
// set, which the window system would append to every window's caption.
class MessageBoxesTest : public QObject {
    Q_OBJECT

private slots:
    void captionAndAnswer_data();
    void captionAndAnswer();
};

void MessageBoxesTest::captionAndAnswer_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QMessageBox::StandardButton>("press");
    QTest::addColumn<Prompts::Answer>("answer");
    // notify returns nothing, so given keeps its initial Yes and this row expects Yes.
    QTest::newRow("notice") << "notify" << QMessageBox::Ok << Prompts::Answer::Yes;
    QTest::newRow("question, yes") << "yesNo" << QMessageBox::Yes << Prompts::Answer::Yes;
    QTest::newRow("question, no") << "yesNo" << QMessageBox::No << Prompts::Answer::No;
    QTest::newRow("question, cancel")
        << "yesNoCancel" << QMessageBox::Cancel << Prompts::Answer::Cancel;
}

void MessageBoxesTest::captionAndAnswer() {
    QFETCH(QString, kind);
    QFETCH(QMessageBox::StandardButton, press);
    QFETCH(Prompts::Answer, answer);
    MessageBoxPrompts prompts(QStringLiteral("Product Caption"));
    QString caption, text;
    // Fires only once the prompt below is blocking in its modal loop; if no modal box is active it
    // returns without clicking, so caption and text stay empty and the comparisons fail.
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box)
            return;
        caption = box->windowTitle();
        text = box->text();
        box->button(press)->click();
    });
    Prompts::Answer given = Prompts::Answer::Yes;
    if (kind == u"notify")
        prompts.notify(QStringLiteral("Hello"));
    else if (kind == u"yesNo")
        given =
            prompts.askYesNo(QStringLiteral("Hello")) ? Prompts::Answer::Yes : Prompts::Answer::No;
    else
        given = prompts.askYesNoCancel(QStringLiteral("Hello"));
    QCOMPARE(caption, QStringLiteral("Product Caption"));
    QCOMPARE(text, QStringLiteral("Hello"));
    QCOMPARE(given, answer);
}

QTEST_MAIN(MessageBoxesTest)
#include "tst_message_boxes.moc"
