#include "document/app_switches.h"
#include "document/description_file.h"
#include "document/flash_form.h"
#include "elements/text_field.h"
#include "test_support.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {

struct Run {
    int exitCode = -1;
    QString out;
    QString err;
};

Run runCli(const QStringList& arguments) {
    QProcess process;
    process.start(qEnvironmentVariable("FORMELION_APP_DIR") + QStringLiteral("/formelion-cli"),
                  arguments);
    if (!process.waitForFinished(30000))
        return {};
    return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError())};
}

QByteArray readAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class TestCli : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void infoListsSettingsAndElements();
    void normalizeWritesWhatPublishingWrites();
    void failuresExitWithTwo_data();
    void failuresExitWithTwo();

private:
    QTemporaryDir dir_;
    QString formPath_;
};

void TestCli::initTestCase() {
    QVERIFY(dir_.isValid());
    copyStyleOnCreate = true;
    RecordingHost host;
    ZXFlashForm form(host, FormSettings::forNewForm(false));
    form.fileName = QStringLiteral("contact.xml");
    form.deriveOutputNames();
    form.settings.mailTo = QStringLiteral("sales@example.com");
    form.addTextInput().moveTo(30, 40);
    form.addButton();
    writeDescription(form, dir_.path() + u'/');
    formPath_ = dir_.filePath(QStringLiteral("contact.xml"));
}

void TestCli::infoListsSettingsAndElements() {
    const Run run = runCli({QStringLiteral("info"), formPath_});
    QCOMPARE(run.exitCode, 0);
    QVERIFY(run.err.isEmpty());
    const QStringList lines = run.out.split(u'\n', Qt::SkipEmptyParts);
    QVERIFY(lines.contains(QStringLiteral("mailto: sales@example.com")));
    QVERIFY(lines.contains(QStringLiteral("width: 350")));
    QCOMPARE(lines.mid(lines.size() - 3),
             (QStringList{QStringLiteral("elements: 2"),
                          QStringLiteral("textinput\tMy Input Box 1\t30\t40\t175\t22"),
                          QStringLiteral("submitbutton\tSubmit Button 1\t0\t0\t100\t20")}));
}

void TestCli::normalizeWritesWhatPublishingWrites() {
    QTemporaryDir out;
    const QString outPath = out.filePath(QStringLiteral("contact.xml"));
    const Run run = runCli({QStringLiteral("normalize"), formPath_, outPath});
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(readAll(outPath), readAll(formPath_));
}

void TestCli::failuresExitWithTwo_data() {
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("message");
    QTest::newRow("missing file") << QByteArray() << "The file absent.xml does not exist!";
    QTest::newRow("not well-formed") << QByteArray("<form><textinput></form>") << "not valid XML";
    QTest::newRow("bad colour") << QByteArray("<form bkcolor=\"#12\"/>") << "not a valid colour";
}

void TestCli::failuresExitWithTwo() {
    QFETCH(QByteArray, content);
    QFETCH(QString, message);
    QTemporaryDir dir;
    QString input = dir.filePath(QStringLiteral("absent.xml"));
    if (!content.isEmpty()) {
        input = dir.filePath(QStringLiteral("bad.xml"));
        QFile file(input);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
    }
    const QString outPath = dir.filePath(QStringLiteral("out.xml"));
    for (const QStringList& args : {QStringList{QStringLiteral("info"), input},
                                    QStringList{QStringLiteral("normalize"), input, outPath}}) {
        const Run run = runCli(args);
        QCOMPARE(run.exitCode, 2);
        QVERIFY2(run.err.contains(message), qPrintable(run.err));
        QVERIFY(run.out.isEmpty());
        QVERIFY(!QFile::exists(outPath));
    }
    QCOMPARE(runCli({QStringLiteral("normalize"), input}).exitCode, 2);
}

QTEST_MAIN(TestCli)
#include "tst_cli.moc"
