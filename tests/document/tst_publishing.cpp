/*
 * Publishes ZXFlashForm objects into temporary folders and checks, byte by byte and file by file,
 * what publish, uploadList, buildEmbedSnippet, buildEmbedCode and readHandlerTemplate produce.
 * initTestCase saves the global app folders and handler template text, and cleanupTestCase puts
 * them back. Before every test, init points the folders at a fixture installation, rewrites its
 * movie, runtime script and two handler templates, and reads the template again. Helpers in the
 * anonymous namespace write fixture files, list folders and take snapshots of whole trees, so a
 * test can show that a refused publication changed nothing on disk. The lists publish returns
 * begin with movie, handler, description and page, and any other files follow.
 */
#include "core/form_error.h"
#include "document/description_file.h"
#include "document/flash_form.h"
#include "document/player_addresses.h"
#include "document/publishing.h"
#include "elements/bk_image.h"
#include "elements/button.h"
#include "elements/text_field.h"
#include "platform/app_folders.h"
#include "test_support.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QMap>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>

namespace {

// The bytes of the fixture installation's movie. Published movies are compared with them to show
// they were copied unchanged.
const QByteArray kMovie("FWS\x07 movie one");
// The movie alone: the tests that list what publishing writes list exactly the movie's files.
const PublishOptions kMovieOnly{FormRuntime::Flash};
// A saveFile line, the same line with tabs and other letter case, and two lines the placeholder
// rule must leave alone: no whitespace around "=", and two spaces on each side.
const QByteArray kTemplate("<?php\n"
                           "$saveFile = '[FILENAME]';\n"
                           "$mirror\t=\t'[filename]';\n"
                           "$kept='[FILENAME]';\n"
                           "$wide  =  '[FILENAME]';\n"
                           "?>\n");

// What kTemplate becomes for a form that saves its results to name.
QByteArray substitutedTemplate(const QString& name) {
    // Apart from the name, this is the template as the tests expect readHandlerTemplate to hold
    // it: every line ends in CR LF. The substituted handler also ends with one empty line after
    // "?>". The '@' marks are replaced only after the bytes are built, so the name's UTF-8 bytes,
    // including any "$" or "&", go in literally.
    return QByteArray("<?php\r\n"
                      "$saveFile = '@';\r\n"
                      "$mirror = '@';\r\n"
                      "$kept='[FILENAME]';\r\n"
                      "$wide  =  '[FILENAME]';\r\n"
                      "?>\r\n"
                      "\r\n")
        .replace('@', name.toUtf8());
}

// Creates any missing parent folders first. A QVERIFY2 failure returns from this helper only: the
// calling test goes on but is marked failed.
void writeFile(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    QVERIFY2(file.open(QIODevice::WriteOnly), qPrintable(path));
    file.write(bytes);
}

// Writes a real one-colour 6×4 PNG, for tests whose pictures must be valid images and not
// arbitrary bytes.
void writePicture(const QString& path, Qt::GlobalColor color) {
    QDir().mkpath(QFileInfo(path).path());
    QImage picture(6, 4, QImage::Format_RGB32);
    picture.fill(color);
    QVERIFY(picture.save(path, "PNG"));
}

// Returns an empty array when the file cannot be opened, so a missing file compares equal to an
// empty one.
QByteArray readAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Always ends in a slash, for example "<root>/" or "<root>/pics/", so file names can be appended
// directly. It does not create the folder.
QString folderOf(const QTemporaryDir& dir, const QString& sub = {}) {
    return dir.path() + u'/' + (sub.isEmpty() ? QString() : sub + u'/');
}

// Lists names only, sorted and including hidden files. Sub-folders are left out, so a folder made
// to block a file name is never counted as a written file.
QStringList filesIn(const QString& folder) {
    return QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

// Prefixes each name with folder, which is expected to end in a slash as folderOf returns it.
QStringList under(const QString& folder, const QStringList& names) {
    QStringList paths;
    for (const QString& name : names)
        paths << folder + name;
    return paths;
}

// Every file below root by its relative path, with its bytes.
QMap<QString, QByteArray> snapshot(const QString& root) {
    // Keys are paths relative to root. Comparing two snapshots catches any file that was created,
    // changed or removed anywhere below root.
    QMap<QString, QByteArray> files;
    QDirIterator it(root, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        files.insert(QDir(root).relativeFilePath(path), readAll(path));
    }
    return files;
}

} // namespace

// app_ lives for the whole run and holds the fixture installation. host_ is shared by every test's
// forms.
class TestPublishing : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();

    void pageIsWrittenByteForByte();
    void outputNamesFollowTheFileName_data();
    void outputNamesFollowTheFileName();
    void handlerAndResultsFile_data();
    void handlerAndResultsFile();
    void republishingKeepsFirstPictureCopies();
    void picturesAreCopied_data();
    void picturesAreCopied();
    void craftedPictureNamesStayInTheirFolder_data();
    void craftedPictureNamesStayInTheirFolder();
    void resultsNameWithFolderWritesNothing_data();
    void resultsNameWithFolderWritesNothing();
    void anyFileNameReachesThePageAsAnAddress_data();
    void anyFileNameReachesThePageAsAnAddress();
    void namesNoWebAddressCarriesAreRefused_data();
    void namesNoWebAddressCarriesAreRefused();
    void resultsNameThatWouldBreakTheHandler_data();
    void resultsNameThatWouldBreakTheHandler();
    void unwritableTarget_data();
    void unwritableTarget();
    void uploadListOrder_data();
    void uploadListOrder();
    void uploadListNamesThePublishedFiles();
    void savingInPlaceGivesPicturesTheirPublishedNames_data();
    void savingInPlaceGivesPicturesTheirPublishedNames();
    void picturesOfNoKnownFolderAreNotCopied();
    void handlerTemplateLines_data();
    void handlerTemplateLines();
    void missingHandlerTemplate();
    void runtimeGoesBesideThePage_data();
    void runtimeGoesBesideThePage();
    void installedDataIsPublished();

private:
    // The handler template that readHandlerTemplate reads and that is copied unless another
    // template is chosen.
    QString templatePath() const { return appFolders().phpFolder + QStringLiteral("vornform.php"); }

    QTemporaryDir app_;
    AppFolders savedFolders_;
    QString savedTemplateText_;
    RecordingHost host_;
};

// Runs once, before the first test, so the folders and template text can be restored after the
// last one.
void TestPublishing::initTestCase() {
    QVERIFY(app_.isValid());
    savedFolders_ = appFolders();
    savedTemplateText_ = handlerTemplateText;
}

void TestPublishing::cleanupTestCase() {
    setAppFolders(savedFolders_);
    handlerTemplateText = savedTemplateText_;
}

// Some tests change the movie and the templates; each starts from the same installation.
void TestPublishing::init() {
    // Every fixture file is rewritten, so a test that overwrote the movie or template leaves no
    // trace. readHandlerTemplate then reloads handlerTemplateText from the freshly written
    // template.
    setAppFolders(AppFolders::under(app_.path()));
    writeFile(appFolders().appFolder + QStringLiteral("vornform.swf"), kMovie);
    writeFile(appFolders().appFolder + QStringLiteral("vornform.js"), "// runtime");
    writeFile(templatePath(), kTemplate);
    writeFile(appFolders().phpFolder + QStringLiteral("other.php"), "<?php // other ?>\n");
    readHandlerTemplate();
}

// The page's body takes settings.bkColor as upper-case hex. The object and embed inside it keep a
// white bgcolor, and their width and height come from the form.
void TestPublishing::pageIsWrittenByteForByte() {
    ZXFlashForm form(host_);
    form.fileName = QStringLiteral("MyForm.xml");
    form.width = 400;
    form.height = 300;
    form.settings.bkColor = rgbColor(0x33, 0x66, 0xCC);
    QTemporaryDir out;
    publish(form, folderOf(out), {FormRuntime::Flash}); // the movie alone: no script line

    const QByteArray snippet =
        "<object classid=\"clsid:d27cdb6e-ae6d-11cf-96b8-444553540000\"\r\n"
        " codebase=\"" +
        QString(player::cabDownload).toLatin1() +
        "\"\r\n"
        " width=\"400\" height=\"300\" id=\"vornxml\" align=\"middle\">\r\n"
        "<param name=\"movie\" value=\"myform.swf\"/>\r\n"
        "<param name=\"quality\" value=\"high\" />\r\n"
        "<param name=\"FlashVars\" VALUE=\"xmlfile=myform.xml&w=400&h=300\"/>\r\n"
        "<param name=\"scale\" value=\"noscale\" />\r\n"
        "<param name=\"salign\" value=\"lt\" />\r\n"
        "<param name=\"bgcolor\" value=\"#ffffff\" />\r\n"
        "<embed src=\"myform.swf\" FlashVars=\"xmlfile=myform.xml&w=400&h=300\" quality=\"high\" "
        "bgcolor=\"#ffffff\" width=\"400\" height=\"300\"\r\n"
        " name=\"vornxml\" scale=\"noscale\" salign=\"lt\" align=\"middle\" "
        "type=\"application/x-shockwave-flash\"\r\n"
        " pluginspage=\"" +
        QString(player::downloadPage).toLatin1() +
        "\" />\r\n"
        " </object>";
    const QByteArray page = "<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Transitional//EN\" "
                            "\"http://www.w3.org/TR/xhtml1/DTD/xhtml1-transitional.dtd\">\r\n"
                            "<html xmlns=\"http://www.w3.org/1999/xhtml\" xml:lang=\"en\" "
                            "lang=\"en\">\r\n"
                            "<head><meta http-equiv=\"Content-Type\" content=\"text/html; "
                            "charset=iso-8859-1\" /></head>\r\n"
                            "<body bgcolor=\"#3366CC\"><center>\r\n" +
                            snippet +
                            "\r\n"
                            "</center></body></html>\r\n";
    // Both the page file and the snippet alone are compared byte for byte, and the page wraps the
    // snippet between the center tags.
    QCOMPARE(readAll(out.filePath(QStringLiteral("myform.html"))), page);
    QCOMPARE(buildEmbedSnippet(form).toUtf8(), snippet);

    // The addresses are ours to choose, the paths are what browsers expect.
    QVERIFY(QString(player::cabDownload).startsWith(QLatin1String("https://")));
    QVERIFY(QString(player::cabDownload)
                .endsWith(QLatin1String("/pub/shockwave/cabs/flash/swflash.cab#version=7,0,0,0")));
    QVERIFY(QString(player::downloadPage).startsWith(QLatin1String("https://")));
    QVERIFY(QString(player::downloadPage).endsWith(QLatin1String("/go/getflashplayer")));

    // The snippet lower-cases the names it uses and keeps them so.
    ZXFlashForm other(host_);
    // Building the snippet writes the lower-cased names back into the form's own fields, which the
    // two comparisons below check.
    other.fileName = QStringLiteral("Shop.XML");
    other.movieName = QStringLiteral("Shop.SWF");
    QVERIFY(buildEmbedSnippet(other).contains(QLatin1String("value=\"shop.swf\"")));
    QCOMPARE(other.fileName, QStringLiteral("shop.xml"));
    QCOMPARE(other.movieName, QStringLiteral("shop.swf"));
}

// Publishing order: movie, handler, description, page. The description keeps the whole file name
// lower-cased, while the other three use the stem before the first dot, so "Shop.Order.XML" gives
// "shop.order.xml" but "shop.swf".
void TestPublishing::outputNamesFollowTheFileName_data() {
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QStringList>("written"); // movie, handler, description, page

    QTest::newRow("mixed case") << "MyForm.xml"
                                << QStringList{"myform.swf", "myform.php", "myform.xml",
                                               "myform.html"};
    QTest::newRow("two dots") << "Shop.Order.XML"
                              << QStringList{"shop.swf", "shop.php", "shop.order.xml", "shop.html"};
}

void TestPublishing::outputNamesFollowTheFileName() {
    QFETCH(QString, fileName);
    QFETCH(QStringList, written);
    ZXFlashForm form(host_);
    form.fileName = fileName;
    QTemporaryDir out;
    const QString folder = folderOf(out);

    // publish returns full paths in the order it wrote them, and the folder then holds exactly
    // these four files.
    QCOMPARE(publish(form, folder, kMovieOnly), under(folder, written));
    QStringList sorted = written;
    sorted.sort();
    QCOMPARE(filesIn(folder), sorted);
    // Publishing also rewrites the form's name fields to the names it wrote.
    QCOMPARE(form.fileName, written[2]);
    QCOMPARE(form.movieName, written[0]);
    QCOMPARE(form.settings.url, written[1]);
    QCOMPARE(form.htmlName, written[3]);
    QVERIFY(readAll(folder + written[3]).contains("xmlfile=" + written[2].toUtf8() + "&w="));
    QCOMPARE(readAll(folder + written[0]), kMovie);
}

// substituted says whether the handler must equal substitutedTemplate(resultsName) rather than a
// byte copy of the chosen template. Substitution needs saving on, a results name and template text
// read at start-up. The "$1", "$0", "&" and "%1" in one row must reach the handler literally.
// readBack is the results name loadFromFile recovers from the published output.
void TestPublishing::handlerAndResultsFile_data() {
    QTest::addColumn<QString>("templateName");
    QTest::addColumn<bool>("templateRead");
    QTest::addColumn<bool>("saveResults");
    QTest::addColumn<QString>("resultsName");
    QTest::addColumn<bool>("substituted");
    QTest::addColumn<QString>("readBack"); // results file of the published form read again

    QTest::newRow("not saving") << "vornform.php" << true << false << "data.txt" << false << "";
    QTest::newRow("no results name") << "vornform.php" << true << true << "" << false << "";
    QTest::newRow("saving") << "vornform.php" << true << true << "data.txt" << true << "data.txt";
    QTest::newRow("group markers stay")
        << "vornform.php" << true << true << "r$1$0&%1.txt" << true << "r$1$0&%1.txt";
    QTest::newRow("non-ASCII name")
        << "vornform.php" << true << true << "données.txt" << true << "données.txt";
    QTest::newRow("template not read")
        << "vornform.php" << false << true << "data.txt" << false << "";
    QTest::newRow("other template copied") << "other.php" << true << false << "" << false << "";
    // Substitution always starts from the template read at start-up.
    QTest::newRow("other template, saving")
        << "other.php" << true << true << "data.txt" << true << "data.txt";
}

void TestPublishing::handlerAndResultsFile() {
    QFETCH(QString, templateName);
    QFETCH(bool, templateRead);
    QFETCH(bool, saveResults);
    QFETCH(QString, resultsName);
    QFETCH(bool, substituted);
    QFETCH(QString, readBack);
    // An empty handlerTemplateText behaves like a template that was never read.
    if (!templateRead)
        handlerTemplateText.clear();
    ZXFlashForm form(host_);
    form.handlerTemplateName = templateName;
    form.settings.saveResults = saveResults;
    form.settings.resultsFileName = resultsName;
    QTemporaryDir out;
    const QString folder = folderOf(out);
    const QStringList written = publish(form, folder, kMovieOnly);

    const QByteArray handler = readAll(folder + QStringLiteral("myform.php"));
    if (substituted)
        QCOMPARE(handler, substitutedTemplate(resultsName));
    else
        QCOMPARE(handler, readAll(appFolders().phpFolder + templateName));

    // When saving with a name, the results file is listed after the page and is created holding
    // just a CR LF.
    QStringList expected{"myform.swf", "myform.php", "myform.xml", "myform.html"};
    if (saveResults && !resultsName.isEmpty())
        expected << resultsName;
    QCOMPARE(written, under(folder, expected));
    if (expected.size() == 5)
        QCOMPARE(readAll(folder + resultsName), QByteArray("\r\n"));
    QCOMPARE(filesIn(folder).size(), expected.size());

    // Loading the output again shows what the published files carry. The results name comes back
    // only where it was substituted into the handler.
    ZXFlashForm reread(host_);
    QVERIFY(loadFromFile(reread, folder, QStringLiteral("myform.xml")));
    QCOMPARE(reread.settings.resultsFileName, readBack);
    QCOMPARE(reread.settings.saveResults, !readBack.isEmpty());
}

// The first publication copies the three pictures after the four main files, in the order
// background, button, image. After every source changes, the second publication rewrites the
// movie, handler, description and page from the new sources. It leaves the existing picture copies
// alone and no longer lists them.
void TestPublishing::republishingKeepsFirstPictureCopies() {
    QTemporaryDir root;
    const QString pics = folderOf(root, QStringLiteral("pics"));
    const QString formFolder = folderOf(root, QStringLiteral("form"));
    const QString out = folderOf(root, QStringLiteral("out"));
    QDir().mkpath(out);
    writeFile(pics + QStringLiteral("Send.GIF"), "send one");
    writeFile(pics + QStringLiteral("Photo.JPG"), "photo one");
    writeFile(formFolder + QStringLiteral("Back.PNG"), "back one");

    ZXFlashForm form(host_);
    form.loadedPath = formFolder + QStringLiteral("myform.xml");
    form.settings.backgroundImage = QStringLiteral("Back.PNG");
    ZXFormButton& button = form.addButton();
    button.image = QStringLiteral("Send.GIF");
    // For a button, imageFolder holds the picture's full path. For the image element below, it
    // holds the folder only; both forms appear in this fixture.
    button.imageFolder = pics + QStringLiteral("Send.GIF");
    ZXFormBkImage& photo = form.addImage();
    photo.image = QStringLiteral("Photo.JPG");
    photo.imageFolder = pics;
    const QStringList pictures{"back.png", "send.gif", "photo.jpg"};
    QCOMPARE(publish(form, out, kMovieOnly).mid(4), under(out, pictures));

    writeFile(pics + QStringLiteral("Send.GIF"), "send two");
    writeFile(pics + QStringLiteral("Photo.JPG"), "photo two");
    writeFile(formFolder + QStringLiteral("Back.PNG"), "back two");
    writeFile(appFolders().appFolder + QStringLiteral("vornform.swf"), "movie two");
    writeFile(appFolders().phpFolder + QStringLiteral("vornform.php"), "template two");
    form.width = 512;
    form.settings.reqMessage = QStringLiteral("Bitte alle Felder ausfüllen");

    QCOMPARE(publish(form, out, kMovieOnly),
             under(out, {"myform.swf", "myform.php", "myform.xml", "myform.html"}));
    QCOMPARE(readAll(out + QStringLiteral("myform.swf")), QByteArray("movie two"));
    // Saving is off, so the handler is a byte copy of the template file as it is now, not the text
    // read by init.
    QCOMPARE(readAll(out + QStringLiteral("myform.php")), QByteArray("template two"));
    QCOMPARE(readAll(out + QStringLiteral("myform.xml")), buildDescription(form).toUtf8());
    QVERIFY(readAll(out + QStringLiteral("myform.html")).contains("xmlfile=myform.xml&w=512&h="));
    QCOMPARE(readAll(out + QStringLiteral("send.gif")), QByteArray("send one"));
    QCOMPARE(readAll(out + QStringLiteral("photo.jpg")), QByteArray("photo one"));
    QCOMPARE(readAll(out + QStringLiteral("back.png")), QByteArray("back one"));
}

// source is relative to the fixture's root, and target is the copy's name in the output folder:
// the picture's file name lower-cased.
void TestPublishing::picturesAreCopied_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("source"); // below the fixture's root
    QTest::addColumn<QString>("target");

    QTest::newRow("button picture by full path") << "button"
                                                 << "pics/Send.GIF"
                                                 << "send.gif";
    QTest::newRow("button picture beside the loaded form") << "button beside form"
                                                           << "form/Send.GIF"
                                                           << "send.gif";
    QTest::newRow("button read from a file") << "button from file"
                                             << "form/Go.PNG"
                                             << "go.png";
    QTest::newRow("image element") << "image"
                                   << "pics/Photo.JPG"
                                   << "photo.jpg";
    QTest::newRow("background picture") << "background"
                                        << "form/Back.PNG"
                                        << "back.png";
}

// In every case the picture is the last path publish returns, its copy has the source's bytes, and
// the output holds the four main files plus this one.
void TestPublishing::picturesAreCopied() {
    QFETCH(QString, kind);
    QFETCH(QString, source);
    QFETCH(QString, target);
    QTemporaryDir root;
    const QString formFolder = folderOf(root, QStringLiteral("form"));
    const QString sourcePath = root.filePath(source);
    const QString name = QFileInfo(sourcePath).fileName();
    writePicture(sourcePath, Qt::darkCyan);
    const QString out = folderOf(root, QStringLiteral("out"));
    QDir().mkpath(out);

    ZXFlashForm form(host_);
    // The button's picture is named in a description file. Loading that file from formFolder is
    // what lets publishing find the picture beside it.
    if (kind == u"button from file") {
        writeFile(formFolder + QStringLiteral("myform.xml"),
                  "<form><submitbutton name=\"Go\" image=\"" + name.toUtf8() + "\"/></form>");
        QVERIFY(loadFromFile(form, formFolder, QStringLiteral("myform.xml")));
    } else if (kind == u"button") {
        QVERIFY(form.addButton().LoadPicture(sourcePath));
    } else if (kind == u"button beside form") {
        form.addButton().image = name; // chosen without a folder
        form.loadedPath = formFolder + QStringLiteral("myform.xml");
    } else if (kind == u"image") {
        ZXFormBkImage& image = form.addImage();
        image.image = name;
        image.imageFolder = QFileInfo(sourcePath).path() + u'/';
    } else {
        form.settings.backgroundImage = name;
        form.loadedPath = formFolder + QStringLiteral("myform.xml");
    }

    QCOMPARE(publish(form, out, kMovieOnly).last(), out + target);
    QCOMPARE(readAll(out + target), readAll(sourcePath));
    QCOMPARE(filesIn(out).size(), 5);
}

// Three kinds times four names gives twelve rows: a parent path, the same with backslashes, an
// absolute path inside the root, and a path that climbs out through a sub-folder.
void TestPublishing::craftedPictureNamesStayInTheirFolder_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("name"); // %ROOT% stands for the fixture's root

    for (const char* kind : {"button", "image", "background"}) {
        for (const char* name : {"../private/secret.png", "..\\private\\secret.png",
                                 "%ROOT%/private/secret.png", "form/../../private/secret.png"})
            QTest::addRow("%s %s", kind, name) << kind << name;
    }
}

// A form file may name any picture; only the file of that name beside the form may be published.
void TestPublishing::craftedPictureNamesStayInTheirFolder() {
    // A decoy with the same base name sits beside the form. The expected result is that the decoy
    // is copied and the private file is not.
    QFETCH(QString, kind);
    QFETCH(QString, name);
    QTemporaryDir root;
    name.replace(QStringLiteral("%ROOT%"), root.path());
    const QString formFolder = folderOf(root, QStringLiteral("form"));
    writeFile(root.filePath(QStringLiteral("private/secret.png")), "private");
    writeFile(formFolder + QStringLiteral("secret.png"), "decoy");
    const QString out = folderOf(root, QStringLiteral("site/out"));
    QDir().mkpath(out);

    ZXFlashForm form(host_);
    form.loadedPath = formFolder + QStringLiteral("myform.xml");
    if (kind == u"button") {
        form.addButton().image = name;
    } else if (kind == u"image") {
        ZXFormBkImage& image = form.addImage();
        image.image = name;
        image.imageFolder = formFolder;
    } else {
        form.settings.backgroundImage = name;
    }
    const QMap<QString, QByteArray> before = snapshot(root.path());
    publish(form, out, kMovieOnly);

    QMap<QString, QByteArray> after = snapshot(root.path());
    // take removes the decoy copy and remove drops the four main outputs. Whatever is left must
    // equal the tree before publishing, so the private file was neither copied nor changed.
    QCOMPARE(after.take(QStringLiteral("site/out/secret.png")), QByteArray("decoy"));
    for (const char* file : {"myform.swf", "myform.php", "myform.xml", "myform.html"})
        QVERIFY(after.remove(QStringLiteral("site/out/") + QLatin1String(file)));
    QCOMPARE(after, before);
}

// Each name has a folder part, or is just "." or "..". earlierPublication puts an older movie and
// handler in the output folder first.
void TestPublishing::resultsNameWithFolderWritesNothing_data() {
    QTest::addColumn<QString>("name"); // %ROOT% stands for the fixture's root
    QTest::addColumn<bool>("earlierPublication");

    QTest::newRow("up two") << "../../x.txt" << false;
    QTest::newRow("up two over an earlier publication") << "../../x.txt" << true;
    QTest::newRow("sub-folder") << "sub/x.txt" << false;
    QTest::newRow("backslash") << "..\\x.txt" << false;
    QTest::newRow("absolute") << "%ROOT%/x.txt" << false;
    QTest::newRow("parent") << ".." << false;
    QTest::newRow("current") << "." << false;
}

// The results name reaches the form through loadFromFile, which reads it from the handler's
// saveFile line, and that line also turns saving on.
void TestPublishing::resultsNameWithFolderWritesNothing() {
    QFETCH(QString, name);
    QFETCH(bool, earlierPublication);
    QTemporaryDir root;
    name.replace(QStringLiteral("%ROOT%"), root.path());
    const QString formFolder = folderOf(root, QStringLiteral("site/form"));
    const QString out = folderOf(root, QStringLiteral("site/out"));
    QDir().mkpath(out);
    writeFile(formFolder + QStringLiteral("myform.xml"),
              "<form><bkimage image=\"bg.png\"/></form>");
    writeFile(formFolder + QStringLiteral("myform.php"),
              "<?php\n$saveFile = '" + name.toUtf8() + "';\n?>\n");
    writePicture(formFolder + QStringLiteral("bg.png"), Qt::red);
    if (earlierPublication) {
        writeFile(out + QStringLiteral("myform.swf"), "earlier movie");
        writeFile(out + QStringLiteral("myform.php"), "earlier handler");
    }
    ZXFlashForm form(host_);
    QVERIFY(loadFromFile(form, formFolder, QStringLiteral("myform.xml")));
    QVERIFY(form.settings.saveResults);
    QCOMPARE(form.settings.resultsFileName, name);
    const QMap<QString, QByteArray> before = snapshot(root.path());

    // publish runs with its default options here. It must throw a FormError naming the results
    // file before writing anything.
    try {
        publish(form, out);
        QFAIL("publish accepted a results file outside its folder");
    } catch (const FormError& error) {
        QVERIFY2(error.message().contains(name), qPrintable(error.message()));
    }
    // The whole tree is unchanged, so an earlier publication's two files are neither removed nor
    // overwritten.
    QCOMPARE(snapshot(root.path()), before);
    QCOMPARE(filesIn(out).size(), earlierPublication ? 2 : 0);
}

// address is the stem lower-cased and percent-encoded from UTF-8. For example, "Q&A.xml" gives the
// stem "q&a", which becomes "q%26a", and "ü" becomes "%C3%BC".
void TestPublishing::anyFileNameReachesThePageAsAnAddress_data() {
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QString>("address"); // of the stem, as the page carries it

    QTest::newRow("letters beyond ASCII")
        << QStringLiteral("Gr\u00fc\u00dfe.xml") << "gr%C3%BC%C3%9Fe";
    QTest::newRow("ampersand") << "Q&A.xml"
                               << "q%26a";
    QTest::newRow("markup and quotes") << "a<b>\"c'.xml"
                                       << "a%3Cb%3E%22c%27";
    QTest::newRow("plus and space") << "1+1 =2.xml"
                                    << "1%2B1%20%3D2";
}

// The page's bytes are ASCII whatever the name, so they are true to the charset it declares;
// inside the FlashVars an encoded "&" cannot start another variable.
void TestPublishing::anyFileNameReachesThePageAsAnAddress() {
    // publish uses its default options here, so the runtime may add files beyond the four checked
    // by name.
    QFETCH(QString, fileName);
    QFETCH(QString, address);
    ZXFlashForm form(host_);
    form.fileName = fileName;
    QTemporaryDir out;
    const QString folder = folderOf(out);

    publish(form, folder);
    // The stem is taken up to the last dot. Every row has a single dot, so this matches the
    // first-dot rule that deriveOutputNames follows.
    const QString stem = fileName.left(fileName.lastIndexOf(u'.')).toLower();
    for (const char* suffix : {".xml", ".php", ".swf", ".html"})
        QVERIFY2(QFileInfo::exists(folder + stem + suffix), qPrintable(stem + suffix));
    const QByteArray page = readAll(folder + stem + QStringLiteral(".html"));
    // Every byte must lie between 1 and 126, so the page holds no bytes outside ASCII, whatever
    // the name.
    QVERIFY(std::all_of(page.begin(), page.end(), [](char c) { return c > 0 && c < 0x7f; }));
    QVERIFY(page.contains("charset=iso-8859-1"));
    const QByteArray vars = "xmlfile=" + address.toLatin1() + ".xml&w=";
    // The name appears encoded in both FlashVars, the object's param and the embed, and in the
    // movie references of both.
    QCOMPARE(page.count("FlashVars"), 2);
    QCOMPARE(page.count(vars), 2);
    QVERIFY(page.contains("<param name=\"movie\" value=\"" + address.toLatin1() + ".swf\"/>"));
    QVERIFY(page.contains("<embed src=\"" + address.toLatin1() + ".swf\" FlashVars="));
    QVERIFY(buildEmbedSnippet(form).contains(QString::fromLatin1(vars)));
}

// Each row holds one character that publish refuses in a file name.
void TestPublishing::namesNoWebAddressCarriesAreRefused_data() {
    QTest::addColumn<QString>("fileName");

    QTest::newRow("number sign") << "a#b.xml";
    QTest::newRow("question mark") << "why?.xml";
    QTest::newRow("percent sign") << "100%.xml";
    QTest::newRow("backslash") << "back\\slash.xml";
    QTest::newRow("colon") << "a:b.xml";
    QTest::newRow("tab") << "tab\t.xml";
    QTest::newRow("line break") << "two\nlines.xml";
}

// The refusal names the file, starts with a fixed phrase and happens before anything is written.
void TestPublishing::namesNoWebAddressCarriesAreRefused() {
    QFETCH(QString, fileName);
    ZXFlashForm form(host_);
    form.fileName = fileName;
    QTemporaryDir out;

    try {
        publish(form, folderOf(out));
        QFAIL("publish accepted a name no web address can carry");
    } catch (const FormError& error) {
        QVERIFY2(error.message().contains(fileName), qPrintable(error.message()));
        QVERIFY(error.message().startsWith(QLatin1String("Web servers cannot serve")));
    }
    QCOMPARE(filesIn(folderOf(out)), QStringList());
}

void TestPublishing::resultsNameThatWouldBreakTheHandler_data() {
    QTest::addColumn<QString>("name");
    QTest::newRow("apostrophe") << "it's.txt";
    QTest::newRow("line break") << "a\nb.txt";
}

// The handler quotes the name between apostrophes on one line: such a name would make it invalid
// PHP, and every submission would fail.
void TestPublishing::resultsNameThatWouldBreakTheHandler() {
    // Both names are refused with a FormError, and the output folder stays empty.
    QFETCH(QString, name);
    ZXFlashForm form(host_);
    form.settings.saveResults = true;
    form.settings.resultsFileName = name;
    QTemporaryDir out;
    QVERIFY_THROWS_EXCEPTION(FormError, publish(form, folderOf(out)));
    QVERIFY(filesIn(folderOf(out)).isEmpty());
}

// A folder with the target's name is made in the output folder, so writing that file fails.
// written lists, in publishing order, the files that exist afterwards, which shows the order:
// movie, handler, description, page, results file. A failure keeps the files written before it.
void TestPublishing::unwritableTarget_data() {
    QTest::addColumn<QString>("blocked"); // a folder of this name sits in the output folder
    QTest::addColumn<bool>("saveResults");
    QTest::addColumn<bool>("throws");
    QTest::addColumn<QStringList>("written"); // files present afterwards, in publishing order

    QTest::newRow("page") << "myform.html" << false << true
                          << QStringList{"myform.swf", "myform.php", "myform.xml"};
    QTest::newRow("description") << "myform.xml" << false << true
                                 << QStringList{"myform.swf", "myform.php"};
    QTest::newRow("substituted handler")
        << "myform.php" << true << true << QStringList{"myform.swf"};
    QTest::newRow("results file") << "data.txt" << true << true
                                  << QStringList{"myform.swf", "myform.php", "myform.xml",
                                                 "myform.html"};
    // The form cannot work without its movie and handler: copies of them that fail stop too.
    QTest::newRow("copied handler") << "myform.php" << false << true << QStringList{"myform.swf"};
    QTest::newRow("movie") << "myform.swf" << false << true << QStringList{};
    // A picture copy that fails is passed over: the first copy is kept on republishing.
    QTest::newRow("picture") << "bg.png" << false << false
                             << QStringList{"myform.swf", "myform.php", "myform.xml",
                                            "myform.html"};
}

// The blocked file is the only one in every row that could fail, so the error message must name
// it.
void TestPublishing::unwritableTarget() {
    QFETCH(QString, blocked);
    QFETCH(bool, saveResults);
    QFETCH(bool, throws);
    QFETCH(QStringList, written);
    QTemporaryDir root;
    const QString formFolder = folderOf(root, QStringLiteral("form"));
    writeFile(formFolder + QStringLiteral("bg.png"), "background");
    const QString out = folderOf(root, QStringLiteral("out"));
    QVERIFY(QDir().mkpath(out + blocked));

    ZXFlashForm form(host_);
    form.loadedPath = formFolder + QStringLiteral("myform.xml");
    form.settings.backgroundImage = QStringLiteral("bg.png");
    form.settings.saveResults = saveResults;
    form.settings.resultsFileName = QStringLiteral("data.txt");
    if (throws) {
        try {
            publish(form, out, kMovieOnly);
            QFAIL("publish did not report the file it could not write");
        } catch (const FormError& error) {
            QVERIFY2(error.message().contains(blocked), qPrintable(error.message()));
        }
    } else {
        QCOMPARE(publish(form, out, kMovieOnly), under(out, written));
    }
    // filesIn sorts by name, so the expected list is sorted the same way before comparing.
    written.sort();
    QCOMPARE(filesIn(out), written);
}

// first is what the upload list starts with. When saving with a name it starts with the results
// file followed by a "-" entry; otherwise there is nothing before the rest.
void TestPublishing::uploadListOrder_data() {
    QTest::addColumn<bool>("saveResults");
    QTest::addColumn<QString>("resultsName");
    QTest::addColumn<QStringList>("first");

    QTest::newRow("saving results") << true << "r.txt" << QStringList{"/site/r.txt", "-"};
    QTest::newRow("not saving") << false << "r.txt" << QStringList{};
    QTest::newRow("no results name") << true << "" << QStringList{};
}

// The upload list's own order is movie, description, handler, page, background, then pictures in
// element order. That differs from publishing, which writes the handler before the description.
void TestPublishing::uploadListOrder() {
    QFETCH(bool, saveResults);
    QFETCH(QString, resultsName);
    QFETCH(QStringList, first);
    ZXFlashForm form(host_);
    form.folder = QStringLiteral("/site/");
    form.fileName = QStringLiteral("MyForm.xml");
    form.deriveOutputNames();
    form.settings.saveResults = saveResults;
    form.settings.resultsFileName = resultsName;
    form.settings.backgroundImage = QStringLiteral("Backs/Sky.JPG");
    ZXFormBkImage& photo = form.addImage();
    photo.image = QStringLiteral("Photo.JPG");
    photo.imageFolder = QStringLiteral("/pics/");
    form.addTextInput();
    ZXFormButton& send = form.addButton();
    send.image = QStringLiteral("Send.GIF");
    send.imageFolder = QStringLiteral("/buttons/Send.GIF");
    form.addImage(); // no picture: nothing to send
    ZXFormBkImage& logo = form.addImage();
    logo.image = QStringLiteral("Logo.PNG");
    logo.imageFolder = QStringLiteral("/art/");
    form.addButton().isBrowse = true; // plain face

    // Every entry is in form.folder under a lower-cased base name. "Backs/Sky.JPG" becomes
    // "sky.jpg", without its folder. The image without a picture and the browse button with a
    // plain face add nothing.
    const QStringList rest{"/site/myform.swf",  "/site/myform.xml", "/site/myform.php",
                           "/site/myform.html", "/site/sky.jpg",    "/site/photo.jpg",
                           "/site/send.gif",    "/site/logo.png"};
    QCOMPARE(uploadList(form, {FormRuntime::Flash}), first + rest); // the movie alone
}

// Pictures are sent from the copies publishing made, which have lower-case names: a picture
// named with capitals in its own folder is found all the same (names are case-sensitive here).
void TestPublishing::uploadListNamesThePublishedFiles() {
    // Publishing first is what makes the listed copies exist. Two buttons showing "Go.PNG" still
    // give a single entry.
    QTemporaryDir pictures, out;
    writePicture(folderOf(pictures, QStringLiteral("Art")) + QStringLiteral("Logo.PNG"), Qt::red);
    writePicture(folderOf(pictures) + QStringLiteral("Go.PNG"), Qt::green);
    ZXFlashForm form(host_);
    form.settings.saveResults = true;
    form.settings.resultsFileName = QStringLiteral("Data.txt");
    ZXFormBkImage& logo = form.addImage();
    logo.image = QStringLiteral("Logo.PNG");
    logo.imageFolder = folderOf(pictures, QStringLiteral("Art"));
    ZXFormButton& go = form.addButton();
    go.image = QStringLiteral("Go.PNG");
    go.imageFolder = folderOf(pictures) + QStringLiteral("Go.PNG");
    form.addButton().LoadPicture(folderOf(pictures) + QStringLiteral("Go.PNG")); // shown twice
    form.folder = folderOf(out);
    publish(form, form.folder);

    const QStringList list = uploadList(form);
    QVERIFY(list.contains(form.folder + QStringLiteral("logo.png")));
    QCOMPARE(list.count(form.folder + QStringLiteral("go.png")), 1);
    // Every entry except "-" must name a file that exists.
    for (const QString& path : list)
        QVERIFY2(path == u"-" || QFile::exists(path), qPrintable(path));
}

// Covers both kinds of picture that are found beside the loaded form.
void TestPublishing::savingInPlaceGivesPicturesTheirPublishedNames_data() {
    QTest::addColumn<QString>("kind");
    QTest::newRow("button picture") << "button";
    QTest::newRow("background picture") << "background";
}

// A form saved into the folder it was read from, beside a picture named in capitals: the page and
// the upload name the lower-case copy, so publishing makes it there too.
void TestPublishing::savingInPlaceGivesPicturesTheirPublishedNames() {
    // The form's folder, its loaded path and the output folder are all the same folder, so the
    // lower-case copy is made right beside the capitalised source.
    QFETCH(QString, kind);
    QTemporaryDir dir;
    const QString folder = folderOf(dir);
    writePicture(folder + QStringLiteral("Go.PNG"), Qt::blue);
    ZXFlashForm form(host_);
    form.folder = folder;
    form.loadedPath = folder + QStringLiteral("myform.xml");
    if (kind == u"button")
        form.addButton().image = QStringLiteral("Go.PNG");
    else
        form.settings.backgroundImage = QStringLiteral("Go.PNG");

    publish(form, folder, kMovieOnly);

    // The copy must exist with the source's bytes, and every upload entry must point at an
    // existing file.
    QCOMPARE(readAll(folder + QStringLiteral("go.png")),
             readAll(folder + QStringLiteral("Go.PNG")));
    for (const QString& path : uploadList(form, kMovieOnly))
        QVERIFY2(QFile::exists(path), qPrintable(path));
}

// Pictures of a form never saved, named without a folder, are not looked for wherever the program
// happens to run.
void TestPublishing::picturesOfNoKnownFolderAreNotCopied() {
    // Matching files are put in the current working folder. The form was never loaded, so none of
    // them may be published.
    QTemporaryDir working, out;
    for (const char* name : {"send.gif", "photo.jpg", "back.png"})
        writeFile(folderOf(working) + QLatin1String(name), "picture");
    const QString before = QDir::currentPath();
    QVERIFY(QDir::setCurrent(working.path()));
    ZXFlashForm form(host_);
    form.addButton().image = QStringLiteral("send.gif");
    form.addImage().image = QStringLiteral("photo.jpg");
    form.settings.backgroundImage = QStringLiteral("back.png");

    const QStringList written = publish(form, folderOf(out), kMovieOnly);

    // The working folder is restored before the comparison, since a failing QCOMPARE returns
    // early.
    QDir::setCurrent(before);
    QCOMPARE(written,
             under(folderOf(out), {"myform.swf", "myform.php", "myform.xml", "myform.html"}));
}

// text is what handlerTemplateText must hold afterwards. Line ends become CR LF, an unterminated
// last line gets one, empty lines are kept, an empty file gives empty text, and UTF-8 is decoded.
void TestPublishing::handlerTemplateLines_data() {
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("text");

    QTest::newRow("LF") << QByteArray("a\nb\n") << "a\r\nb\r\n";
    QTest::newRow("CR LF") << QByteArray("a\r\nb\r\n") << "a\r\nb\r\n";
    QTest::newRow("last line unterminated") << QByteArray("a\nb") << "a\r\nb\r\n";
    QTest::newRow("empty lines") << QByteArray("a\n\n\nb\n") << "a\r\n\r\n\r\nb\r\n";
    QTest::newRow("empty file") << QByteArray() << "";
    QTest::newRow("UTF-8") << QByteArray("$x = 'ü';\n") << "$x = 'ü';\r\n";
}

void TestPublishing::handlerTemplateLines() {
    QFETCH(QByteArray, file);
    QFETCH(QString, text);
    writeFile(templatePath(), file);
    readHandlerTemplate();
    QCOMPARE(handlerTemplateText, text);
}

// Reading a missing template throws a FormError naming the file and leaves the text read earlier
// as it was.
void TestPublishing::missingHandlerTemplate() {
    QVERIFY(QFile::remove(templatePath()));
    handlerTemplateText = QStringLiteral("read before\r\n");
    try {
        readHandlerTemplate();
        QFAIL("a missing template was not reported");
    } catch (const FormError& error) {
        QVERIFY2(error.message().contains(QLatin1String("vornform.php")),
                 qPrintable(error.message()));
    }
    QCOMPARE(handlerTemplateText, QStringLiteral("read before\r\n"));
}

// shipped is what publishing adds beside the page, and script is the line added to the page's
// head. Native ships vornform.js. Emulator ships four files from the app's ruffle folder but not
// ruffle.js.map, which is written there too. Flash ships nothing and adds no line.
void TestPublishing::runtimeGoesBesideThePage_data() {
    QTest::addColumn<FormRuntime>("runtime");
    QTest::addColumn<QStringList>("shipped");
    QTest::addColumn<QByteArray>("script");

    QTest::newRow("native web form")
        << FormRuntime::Native << QStringList{"vornform.js"}
        << QByteArray("<script type=\"text/javascript\" src=\"vornform.js\"></script>");
    QTest::newRow("movie with the emulator")
        << FormRuntime::Emulator
        << QStringList{"LICENSE_MIT", "a1.wasm", "core.ruffle.1.js", "ruffle.js"}
        << QByteArray("<script type=\"text/javascript\" src=\"ruffle.js\"></script>");
    QTest::newRow("movie only") << FormRuntime::Flash << QStringList{} << QByteArray();
}

// What shows the form goes beside the page, is loaded by one line in its head and by the code the
// user pastes elsewhere, and is uploaded with the form; a new installation's copy replaces it.
void TestPublishing::runtimeGoesBesideThePage() {
    // The test publishes once with the movie alone and once with the runtime of the row, then
    // compares the two outputs.
    QFETCH(FormRuntime, runtime);
    QFETCH(QStringList, shipped);
    QFETCH(QByteArray, script);
    const QString app = appFolders().appFolder;
    writeFile(app + QStringLiteral("vornform.js"), "runtime");
    for (const char* name :
         {"ruffle.js", "core.ruffle.1.js", "a1.wasm", "LICENSE_MIT", "ruffle.js.map"})
        writeFile(app + QStringLiteral("ruffle/") + QLatin1String(name), "player");
    ZXFlashForm form(host_);
    QTemporaryDir movieOnly, out;
    publish(form, folderOf(movieOnly), {FormRuntime::Flash});
    const QByteArray moviePage = readAll(folderOf(movieOnly) + QStringLiteral("myform.html"));

    form.folder = folderOf(out);
    // form.folder is set before publishing because uploadList builds its paths from it.
    const QStringList written = publish(form, form.folder, {runtime});
    const QStringList movieFiles = uploadList(form, {FormRuntime::Flash});
    // The upload list for the runtime equals the movie-only list followed by the shipped files.
    QCOMPARE(uploadList(form, {runtime}), movieFiles + under(form.folder, shipped));
    for (const QString& name : shipped)
        QVERIFY2(written.contains(form.folder + name), qPrintable(name));
    // Once the shipped files are removed, the folder holds exactly the files of the movie-only
    // publication.
    QStringList present = filesIn(form.folder);
    for (const QString& name : shipped)
        present.removeOne(name);
    QCOMPARE(present, filesIn(folderOf(movieOnly)));

    const QByteArray page = readAll(form.folder + QStringLiteral("myform.html"));
    const QByteArray head = "charset=iso-8859-1\" /></head>\r\n";
    // The page differs only by the script line, placed on its own line just before "</head>". The
    // embed code is the snippet, preceded by that line and a CR LF when there is one.
    QCOMPARE(page, script.isEmpty()
                       ? moviePage
                       : QByteArray(moviePage).replace(head, "charset=iso-8859-1\" />\r\n" +
                                                                 script + "</head>\r\n"));
    const QString snippet = buildEmbedSnippet(form);
    QCOMPARE(buildEmbedCode(form, {runtime}),
             script.isEmpty() ? snippet
                              : QString::fromUtf8(script) + QStringLiteral("\r\n") + snippet);

    // Publishing again after the installation's copies change replaces every shipped file with its
    // newer copy.
    writeFile(app + QStringLiteral("vornform.js"), "newer runtime");
    for (const char* name : {"ruffle.js", "core.ruffle.1.js", "a1.wasm", "LICENSE_MIT"})
        writeFile(app + QStringLiteral("ruffle/") + QLatin1String(name), "newer player");
    publish(form, form.folder, {runtime});
    for (const QString& name : shipped)
        QVERIFY2(readAll(form.folder + name).startsWith("newer"), qPrintable(name));
}

// Installed, the movie, the handler templates and the player come from the installation unless
// the user's folder has a copy of its own.
void TestPublishing::installedDataIsPublished() {
    // The user's folder has its own other.php only, so the movie, vornform.php and ruffle.js must
    // come from the installation.
    QTemporaryDir root;
    const QString installation = folderOf(root, QStringLiteral("installation"));
    const QString user = folderOf(root, QStringLiteral("user"));
    writeFile(installation + QStringLiteral("vornform.swf"), "FWS installed movie");
    writeFile(installation + QStringLiteral("php/vornform.php"), kTemplate);
    writeFile(installation + QStringLiteral("php/other.php"), "<?php // installed ?>\n");
    writeFile(installation + QStringLiteral("ruffle/ruffle.js"), "player");
    writeFile(user + QStringLiteral("php/other.php"), "<?php // the user's own ?>\n");
    setAppFolders(AppFolders::under(user, installation));
    // The text is cleared first, so the substituted handler shows that the template was read from
    // the installation.
    handlerTemplateText.clear();
    readHandlerTemplate();
    ZXFlashForm form(host_);
    form.settings.saveResults = true;
    form.settings.resultsFileName = QStringLiteral("data.txt");
    QTemporaryDir substituted, copied;

    // The emulator publication also has to pick the player up from the installation folder.
    publish(form, folderOf(substituted), {FormRuntime::Emulator});
    form.handlerTemplateName = QStringLiteral("other.php");
    form.settings.saveResults = false;
    publish(form, folderOf(copied), kMovieOnly);

    QCOMPARE(readAll(substituted.filePath(QStringLiteral("myform.swf"))),
             QByteArray("FWS installed movie"));
    QCOMPARE(readAll(substituted.filePath(QStringLiteral("myform.php"))),
             substitutedTemplate(QStringLiteral("data.txt")));
    QCOMPARE(readAll(substituted.filePath(QStringLiteral("ruffle.js"))), QByteArray("player"));
    // With saving off and other.php chosen, the handler is a byte copy of the user's own template,
    // not the installed one.
    QCOMPARE(readAll(copied.filePath(QStringLiteral("myform.php"))),
             QByteArray("<?php // the user's own ?>\n"));
}

// QTEST_MAIN supplies main(). The .moc include is needed because the Q_OBJECT class is declared in
// this .cpp file.
QTEST_MAIN(TestPublishing)
#include "tst_publishing.moc"
