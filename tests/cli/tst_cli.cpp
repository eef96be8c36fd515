/*
 * Runs the built formelion-cli from FORMELION_APP_DIR as a child process and checks its exit
 * codes, standard output, standard error and written files for the info, normalize, publish, new
 * and render commands. initTestCase writes contact.xml into a folder shared by the whole test
 * case. Most tests read that file, while others write their own forms beside it. Expected results
 * come from the same library calls the designer uses (buildDescription, runtimeFiles,
 * runtimeScriptLine, paintSurface), so the CLI is compared against the library rather than against
 * fixed text. publishedFiles and checkTemplateNotice allow for installations that lack the movie,
 * the handler template or the web runtime.
 */
#include "core/color.h"
#include "document/description_file.h"
#include "document/flash_form.h"
#include "document/publishing.h"
#include "elements/button.h"
#include "elements/check_box.h"
#include "elements/label.h"
#include "elements/list_box.h"
#include "elements/style_copy.h"
#include "elements/text_field.h"
#include "platform/app_folders.h"
#include "test_support.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Default values stand for a process that did not finish in time, so such a run fails every
// exit-code check.
struct Run {
    int exitCode = -1;
    QString out;
    QString err;
};

Run runCli(const QStringList& arguments) {
    QProcess process;
    process.start(qEnvironmentVariable("FORMELION_APP_DIR") + QStringLiteral("/formelion-cli"),
                  arguments);
    // Gives up after 30 seconds. waitForFinished also returns false when the program could not
    // start, and both cases yield exit code -1.
    if (!process.waitForFinished(30000))
        return {};
    // Output and error text are kept apart, so tests can demand that one of them stays empty.
    return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError())};
}

// Gives an empty array when the file is missing or cannot be opened.
QByteArray readAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The trailing slash lets file names be appended directly.
QString appFolder() {
    return qEnvironmentVariable("FORMELION_APP_DIR") + u'/';
}

// The installation may not hold the movie, the handler template and the web runtime; without
// them publishing leaves those files out.
QStringList publishedFiles(const QString& folder, const QString& stem) {
    // The order matches the lines the CLI prints, because tests compare the two lists as they
    // stand. With every optional file installed, stem contact gives contact.swf, contact.php,
    // contact.xml, contact.html and vornform.js.
    QStringList files;
    if (QFile::exists(appFolder() + QStringLiteral("vornform.swf")))
        files << folder + stem + QStringLiteral(".swf");
    if (QFile::exists(appFolder() + QStringLiteral("php/vornform.php")))
        files << folder + stem + QStringLiteral(".php");
    files << folder + stem + QStringLiteral(".xml") << folder + stem + QStringLiteral(".html");
    if (QFile::exists(appFolder() + QStringLiteral("vornform.js")))
        files << folder + QStringLiteral("vornform.js");
    return files;
}

// With the handler template installed, error output must be empty. Without it, error output must
// name vornform.php, while the exit code is checked by the caller.
void checkTemplateNotice(const Run& run) {
    if (QFile::exists(appFolder() + QStringLiteral("php/vornform.php")))
        QVERIFY2(run.err.isEmpty(), qPrintable(run.err));
    else
        QVERIFY2(run.err.contains(QLatin1String("vornform.php")), qPrintable(run.err));
}

// Sorted so the listing is stable. Taken before and after a run, two equal listings show that
// nothing was written or removed.
QStringList filesBelow(const QString& root) {
    QStringList files;
    QDirIterator it(root, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << it.next();
    files.sort();
    return files;
}

} // namespace

// Every test goes through the CLI process, except the library calls used to build expected
// results.
class TestCli : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void infoListsSettingsAndElements();
    void normalizeWritesWhatPublishingWrites();
    void failuresExitWithTwo_data();
    void failuresExitWithTwo();
    void publishWritesAndListsFiles();
    void newPublishesAnEmptyForm();
    void publishFailuresExitWithTwo_data();
    void publishFailuresExitWithTwo();
    void helpAndVersionExitWithZero_data();
    void helpAndVersionExitWithZero();
    void badArgumentsShowUsage_data();
    void badArgumentsShowUsage();
    void infoKeepsEveryValueOnItsLine();
    void publishTakesTheRuntime_data();
    void publishTakesTheRuntime();
    void renderPaintsWhatTheSurfaceShows();
    void renderFailuresExitWithTwo_data();
    void renderFailuresExitWithTwo();

private:
    // Lives for the whole test case and holds contact.xml plus the forms later tests add (odd.xml,
    // look.xml).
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
    // The text input sits at (30, 40) and the button stays at the origin, and
    // infoListsSettingsAndElements expects exactly these positions.
    form.addTextInput().moveTo(30, 40);
    form.addButton();
    writeDescription(form, dir_.path() + u'/');
    formPath_ = dir_.filePath(QStringLiteral("contact.xml"));
}

void TestCli::infoListsSettingsAndElements() {
    const Run run = runCli({QStringLiteral("info"), formPath_});
    QCOMPARE(run.exitCode, 0);
    QVERIFY(run.err.isEmpty());
    // Empty lines are dropped so a trailing newline does not count as a line.
    const QStringList lines = run.out.split(u'\n', Qt::SkipEmptyParts);
    QVERIFY(lines.contains(QStringLiteral("mailto: sales@example.com")));
    QVERIFY(lines.contains(QStringLiteral("width: 350")));
    // The last three lines are the element count, then one tab-separated line per element: kind,
    // name, x, y, width, height. For example, the text input is at 30, 40 and measures 175 by 22.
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
    // normalize must write byte for byte what writeDescription wrote.
    QCOMPARE(readAll(outPath), readAll(formPath_));
}

void TestCli::failuresExitWithTwo_data() {
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("message");
    // An empty content means no file is written, which gives the missing-file case.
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
    // Both commands must fail alike: exit code 2, the message on error output, nothing on standard
    // output, and no output file created.
    for (const QStringList& args : {QStringList{QStringLiteral("info"), input},
                                    QStringList{QStringLiteral("normalize"), input, outPath}}) {
        const Run run = runCli(args);
        QCOMPARE(run.exitCode, 2);
        QVERIFY2(run.err.contains(message), qPrintable(run.err));
        QVERIFY(run.out.isEmpty());
        QVERIFY(!QFile::exists(outPath));
    }
    // normalize without an output path is also rejected with exit code 2.
    QCOMPARE(runCli({QStringLiteral("normalize"), input}).exitCode, 2);
}

void TestCli::publishWritesAndListsFiles() {
    QTemporaryDir out;
    const QString folder = out.path() + u'/';
    const Run run = runCli({QStringLiteral("publish"), formPath_, out.path()});
    QCOMPARE(run.exitCode, 0);
    checkTemplateNotice(run);
    const QStringList expected = publishedFiles(folder, QStringLiteral("contact"));
    // Standard output lists the files in publishing order, while the folder listing is sorted, so
    // the second check uses a sorted copy. The second check also shows that no other file was
    // written.
    QCOMPARE(run.out.split(u'\n', Qt::SkipEmptyParts), expected);
    QStringList sorted = expected;
    sorted.sort();
    QCOMPARE(filesBelow(out.path()), sorted);

    RecordingHost host;
    ZXFlashForm form(host, FormSettings::forNewForm(false));
    QVERIFY(loadFromFile(form, dir_.path() + u'/', QStringLiteral("contact.xml")));
    form.deriveOutputNames();
    // The published description must equal the library's rebuild of the loaded form.
    QCOMPARE(readAll(folder + QStringLiteral("contact.xml")), buildDescription(form).toUtf8());
}

void TestCli::newPublishesAnEmptyForm() {
    QTemporaryDir out;
    const QString folder = out.path() + u'/';
    const Run run = runCli({QStringLiteral("new"), out.path()});
    QCOMPARE(run.exitCode, 0);
    checkTemplateNotice(run);
    const QStringList expected = publishedFiles(folder, QStringLiteral("myform"));
    QCOMPARE(run.out.split(u'\n', Qt::SkipEmptyParts), expected);
    QVERIFY(QFile::exists(folder + QStringLiteral("myform.html")));

    // A new form takes the remembered results address of the installation.
    const AppFolders saved = appFolders();
    // Built while the folders point at the installation, so the new form picks up the
    // installation's settings. The folders are restored at once so the rest of the test case is
    // unaffected.
    setAppFolders(AppFolders::under(appFolder()));
    RecordingHost host;
    ZXFlashForm form(host, FormSettings::forNewForm(false));
    setAppFolders(saved);
    form.deriveOutputNames();
    QCOMPARE(readAll(folder + QStringLiteral("myform.xml")), buildDescription(form).toUtf8());
}

void TestCli::publishFailuresExitWithTwo_data() {
    QTest::addColumn<QString>("fault");
    QTest::addColumn<QString>("message");
    // writesNothing is false only where publishing fails after some files are already written.
    QTest::addColumn<bool>("writesNothing");

    QTest::newRow("missing form") << "missing form"
                                  << "The file absent.xml does not exist!" << true;
    QTest::newRow("missing output folder") << "missing folder"
                                           << "nowhere" << true;
    QTest::newRow("new into a missing folder") << "new, missing folder"
                                               << "nowhere" << true;
    QTest::newRow("results file outside") << "results outside"
                                          << "../x.txt" << true;
    // The files written before the failure are not listed as published.
    QTest::newRow("page cannot be written") << "page blocked"
                                            << "contact.html" << false;
}

void TestCli::publishFailuresExitWithTwo() {
    QFETCH(QString, fault);
    QFETCH(QString, message);
    QFETCH(bool, writesNothing);
    QTemporaryDir root;
    // The form is copied into site/ and output goes to site/out, so each fault can be set up
    // without touching dir_.
    const QString site = root.path() + QStringLiteral("/site/");
    const QString out = site + QStringLiteral("out");
    QVERIFY(QDir().mkpath(out));
    QVERIFY(QFile::copy(formPath_, site + QStringLiteral("contact.xml")));
    QStringList args{QStringLiteral("publish"), site + QStringLiteral("contact.xml"), out};
    if (fault == u"missing form") {
        args[1] = site + QStringLiteral("absent.xml");
    } else if (fault == u"missing folder") {
        args[2] = site + QStringLiteral("nowhere");
    } else if (fault == u"new, missing folder") {
        args = QStringList{QStringLiteral("new"), site + QStringLiteral("nowhere")};
    } else if (fault == u"results outside") {
        QFile handler(site + QStringLiteral("contact.php"));
        QVERIFY(handler.open(QIODevice::WriteOnly));
        // A handler next to the form whose results file path climbs out of its folder; publish
        // must refuse it.
        handler.write("<?php\n$saveFile = '../x.txt';\n?>\n");
    } else {
        // A folder named contact.html stands where the page file must go, so writing the page
        // fails.
        QVERIFY(QDir().mkpath(out + QStringLiteral("/contact.html")));
    }
    const QStringList before = filesBelow(root.path());

    const Run run = runCli(args);
    QCOMPARE(run.exitCode, 2);
    QVERIFY2(run.err.contains(message), qPrintable(run.err));
    QVERIFY2(run.out.isEmpty(), qPrintable(run.out));
    if (writesNothing)
        QCOMPARE(filesBelow(root.path()), before);
    // No case may create the missing output folder, including new.
    QVERIFY(!QFileInfo::exists(site + QStringLiteral("nowhere")));
}

void TestCli::helpAndVersionExitWithZero_data() {
    QTest::addColumn<QString>("option");
    QTest::addColumn<QString>("expected");
    QTest::newRow("help") << "--help"
                          << "formelion-cli publish FORM.xml OUTDIR";
    QTest::newRow("short help") << "-h"
                                << "formelion-cli new OUTDIR";
    // Only the program name and the leading part of the version are checked.
    QTest::newRow("version") << "--version"
                             << "formelion-cli 0.";
}

void TestCli::helpAndVersionExitWithZero() {
    QFETCH(QString, option);
    QFETCH(QString, expected);
    const Run run = runCli({option});
    QCOMPARE(run.exitCode, 0);
    QVERIFY2(run.out.contains(expected), qPrintable(run.out));
    QVERIFY(run.err.isEmpty());
}

void TestCli::badArgumentsShowUsage_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("expected");
    // Each usage error prints the usage text of the command on error output. With no arguments,
    // the general usage is printed instead.
    QTest::newRow("nothing") << QStringList() << "usage: formelion-cli COMMAND";
    QTest::newRow("unknown command") << QStringList{"frobnicate"} << "unknown command 'frobnicate'";
    QTest::newRow("too few") << QStringList{"publish", "x.xml"}
                             << "usage: formelion-cli publish FORM.xml OUTDIR [--runtime KIND]\n";
    QTest::newRow("too many") << QStringList{"new", "a", "b"}
                              << "usage: formelion-cli new OUTDIR [--runtime KIND]\n";
    QTest::newRow("runtime without its kind")
        << QStringList{"new", "a", "--runtime"}
        << "usage: formelion-cli new OUTDIR [--runtime KIND]\n";
    QTest::newRow("unknown option")
        << QStringList{"info", "--frob", "x.xml"} << "usage: formelion-cli info FORM.xml\n";
}

void TestCli::badArgumentsShowUsage() {
    QFETCH(QStringList, arguments);
    QFETCH(QString, expected);
    const Run run = runCli(arguments);
    QCOMPARE(run.exitCode, 2);
    QVERIFY2(run.err.contains(expected), qPrintable(run.err));
    QVERIFY(run.out.isEmpty());
}

void TestCli::infoKeepsEveryValueOnItsLine() {
    RecordingHost host;
    ZXFlashForm form(host, FormSettings::forNewForm(false));
    form.fileName = QStringLiteral("odd.xml");
    form.deriveOutputNames();
    // Carriage return, newline, tab and backslash in a setting and in an element name test how
    // info escapes them.
    form.settings.thankYouMessage = QStringLiteral("Thanks\r\nfor\twriting \\o/");
    form.addTextInput().setName(QStringLiteral("First\tName\n2"));
    writeDescription(form, dir_.path() + u'/');

    const Run run = runCli({QStringLiteral("info"), dir_.filePath(QStringLiteral("odd.xml"))});
    QCOMPARE(run.exitCode, 0);
    const QStringList lines = run.out.split(u'\n', Qt::SkipEmptyParts);
    // info prints CR, LF and tab as \r, \n and \t and doubles a backslash, so "\o/" comes out as
    // "\\o/" and the whole value stays on one line.
    QVERIFY(lines.contains(QStringLiteral("thankyoumessage: Thanks\\r\\nfor\\twriting \\\\o/")));
    // The tab inside the name is escaped, so splitting on tabs still gives the kind and then the
    // name.
    QCOMPARE(lines.last().split(u'\t').mid(0, 2),
             (QStringList{QStringLiteral("textinput"), QStringLiteral("First\\tName\\n2")}));
}

void TestCli::publishTakesTheRuntime_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<FormRuntime>("runtime");
    // Each row pairs the option text with the runtime the library is asked about.
    QTest::newRow("native") << "native" << FormRuntime::Native;
    QTest::newRow("emulator") << "emulator" << FormRuntime::Emulator;
    QTest::newRow("flash") << "flash" << FormRuntime::Flash;
}

// The runtime's files follow the movie's, and the page loads the runtime, as the designer does.
void TestCli::publishTakesTheRuntime() {
    QFETCH(QString, kind);
    QFETCH(FormRuntime, runtime);
    QTemporaryDir out;
    const QString folder = out.path() + u'/';
    const Run run = runCli(
        {QStringLiteral("publish"), QStringLiteral("--runtime"), kind, formPath_, out.path()});
    QCOMPARE(run.exitCode, 0);

    // runtimeFiles is read while the folders point at the installation, and the saved folders are
    // restored right after.
    const AppFolders saved = appFolders();
    setAppFolders(AppFolders::under(appFolder()));
    const QStringList shipped = runtimeFiles(runtime);
    setAppFolders(saved);
    QStringList expected = publishedFiles(folder, QStringLiteral("contact"));
    // The chosen runtime's shipped files replace vornform.js and are listed at the end, after the
    // page.
    expected.removeOne(folder + QStringLiteral("vornform.js"));
    for (const QString& file : shipped)
        expected << folder + QFileInfo(file).fileName();
    QCOMPARE(run.out.split(u'\n', Qt::SkipEmptyParts), expected);
    const QByteArray page = readAll(folder + QStringLiteral("contact.html"));
    // Flash gives no script tag, and the other runtimes give exactly one, the line
    // runtimeScriptLine returns.
    QCOMPARE(page.count("<script"), runtime == FormRuntime::Flash ? 0 : 1);
    QVERIFY(page.contains(runtimeScriptLine(runtime).toUtf8()));

    // Kind names are case-sensitive: the uppercase form is rejected with exit code 2, and nothing
    // is published.
    const Run unknown =
        runCli({QStringLiteral("new"), out.path(), QStringLiteral("--runtime"), kind.toUpper()});
    QCOMPARE(unknown.exitCode, 2);
    QVERIFY2(unknown.err.contains(QLatin1String("native, emulator or flash")),
             qPrintable(unknown.err));
    QVERIFY(!QFile::exists(folder + QStringLiteral("myform.html")));
}

// The picture is the designer's surface: the same painting of the same form, at the form's size.
void TestCli::renderPaintsWhatTheSurfaceShows() {
    RecordingHost host;
    ZXFlashForm form(host, FormSettings::forNewForm(false));
    form.fileName = QStringLiteral("look.xml");
    form.width = 260;
    form.height = 140;
    // Non-default colours make the comparison depend on the settings being read back from the
    // file.
    form.settings.bkColor = rgbColor(0xE8, 0xF0, 0xFF);
    form.settings.outlineColor = rgbColor(0x2C, 0x4E, 0x78);
    form.addLabel().moveTo(8, 10);
    form.addTextInput().moveTo(80, 8);
    form.addCheckBox().moveTo(8, 50);
    form.addList().moveTo(140, 50);
    form.addButton().moveTo(8, 100);
    writeDescription(form, dir_.path() + u'/');
    const QString input = dir_.filePath(QStringLiteral("look.xml"));

    QTemporaryDir out;
    const QString png = out.filePath(QStringLiteral("look.png"));
    const Run run = runCli({QStringLiteral("render"), input, png});
    QCOMPARE(run.exitCode, 0);
    QVERIFY2(run.err.isEmpty(), qPrintable(run.err));
    const QImage rendered(png);
    QCOMPARE(rendered.size(), QSize(260, 140));

    // The form is read back from the file, the same input the CLI got, rather than reused from
    // memory.
    ZXFlashForm read(host, FormSettings::forNewForm(false));
    QVERIFY(loadFromFile(read, dir_.path() + u'/', QStringLiteral("look.xml")));
    QImage painted(read.width, read.height, QImage::Format_RGB32);
    QPainter painter(&painted);
    read.paintSurface(painter, painted.rect());
    painter.end();
    // The PNG may load in another pixel format, so it is converted before a pixel-for-pixel
    // comparison.
    QCOMPARE(rendered.convertToFormat(QImage::Format_RGB32), painted);
}

void TestCli::renderFailuresExitWithTwo_data() {
    QTest::addColumn<QByteArray>("form");
    QTest::addColumn<bool>("outputFolderExists");
    QTest::addColumn<QString>("message");
    const QByteArray plain = "<form width=\"50\" height=\"40\"></form>";
    // An empty form means no input file is written.
    QTest::newRow("missing form") << QByteArray() << true << "does not exist";
    QTest::newRow("not well-formed")
        << QByteArray("<form><label></form>") << true << "not valid XML";
    QTest::newRow("no width") << QByteArray("<form width=\"0\" height=\"40\"></form>") << true
                              << "cannot be rendered";
    QTest::newRow("no height") << QByteArray("<form width=\"50\" height=\"0\"></form>") << true
                               << "cannot be rendered";
    // A valid form, but the picture's folder does not exist, so the error names out.png.
    QTest::newRow("picture cannot be written") << plain << false << "out.png";
}

void TestCli::renderFailuresExitWithTwo() {
    QFETCH(QByteArray, form);
    QFETCH(bool, outputFolderExists);
    QFETCH(QString, message);
    QTemporaryDir dir;
    const QString input = dir.filePath(QStringLiteral("form.xml"));
    if (!form.isEmpty()) {
        QFile file(input);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(form);
    }
    // none/ is never created, so writing the picture fails.
    const QString output = outputFolderExists ? dir.filePath(QStringLiteral("out.png"))
                                              : dir.filePath(QStringLiteral("none/out.png"));
    const Run run = runCli({QStringLiteral("render"), input, output});
    QCOMPARE(run.exitCode, 2);
    QVERIFY2(run.err.contains(message), qPrintable(run.err));
    // No picture may be left behind after a failure.
    QVERIFY(!QFile::exists(output));
}

QTEST_MAIN(TestCli)
#include "tst_cli.moc"
