/*
 * Tests the three picture-import commands (add an image, set the form background, give a button a
 * picture) against a real form, scripted prompts and scripted file dialogs. Each test function
 * gets a fresh Fixture from init. The Fixture writes PNG, BMP, baseline and progressive JPEG and
 * junk files, each with its own size, into a temporary folder. Fixture::run loads the dialog
 * script with the picked source and the save-dialog answer, then calls one command. Checks then
 * cover the notices shown, the dialog requests recorded, the remembered folders in WindowSettings,
 * the form's elements and modified flag, and the exact set of files on disk. The globals
 * currentForm and updatingControls are set during a test and reset by the Fixture's destructor, so
 * cleanup must destroy it.
 */
#include "app/picture_import.h"
#include "app/window_settings.h"
#include "core/file_helpers.h"
#include "document/current_form.h"
#include "document/flash_form.h"
#include "document/updating_controls.h"
#include "elements/bk_image.h"
#include "elements/button.h"
#include "platform/picture_codecs.h"
#include "scripted_file_dialogs.h"
#include "test_support.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QImageReader>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <cstdio>
#include <jpeglib.h>
#include <memory>
#include <vector>

namespace {

// Selects which PictureImport entry point run calls and which remembered folder pictureFolder
// returns.
enum class Command { AddImage, Background, ButtonPicture };

// Expected notice before the save dialog for sources that are not used as they are: PNG and BMP,
// and also the upper-case .JPG and the .jpeg rows in addImagePreparesPicture_data.
const QString kConvertMessage =
    QStringLiteral("This image needs to be converted to a jpg for your form.\r\n"
                   "Please select where you want to save your image as a jpg.");
// Expected notice when the source is a progressive JPEG, as x.jpg is.
const QString kProgressiveMessage =
    QStringLiteral("This image must be converted to work in Formelion.\r\n"
                   "Please select where you want to save the converted version.");
// Compared verbatim with the open dialog's filter in pictureDialogs.
const QString kPictureFilter =
    QStringLiteral("All (*.jpg *.jpeg *.bmp *.png *.gif);;JPEG Image File (*.jpg);;"
                   "JPEG Image File (*.jpeg);;Gif Images (*.gif);;Bitmaps (*.bmp)");
// Sentinel in the jpegFolder column meaning the setting must keep its starting value /start/jpeg/.
const QString kUnchanged = QStringLiteral("(unchanged)");

// Pixel colours come from the coordinates, e.g. (2, 3) gives qRgb(10, 21, 120). For the fixture's
// sizes, up to 44 x 33, every channel stays within 0..255. Pictures are told apart by size, not
// content.
QImage gradient(QSize size) {
    QImage picture(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y) {
        for (int x = 0; x < size.width(); ++x)
            picture.setPixel(x, y, qRgb(x * 5, y * 7, 120));
    }
    return picture;
}

// Our own writer produces baseline files only.
bool writeProgressiveJpeg(const QImage& picture, const QString& path) {
    // Writes through libjpeg directly so the file is progressive. The QImage pixels are repacked
    // into RGB triplets one scanline at a time.
    FILE* out = std::fopen(QFile::encodeName(path).constData(), "wb");
    if (!out)
        return false;
    jpeg_compress_struct cinfo;
    jpeg_error_mgr errors;
    // The error manager must be installed before jpeg_create_compress, and errors must outlive
    // cinfo.
    cinfo.err = jpeg_std_error(&errors);
    jpeg_create_compress(&cinfo);
    jpeg_stdio_dest(&cinfo, out);
    // Width, height, component count and colour space must be set before jpeg_set_defaults, which
    // reads in_color_space.
    cinfo.image_width = JDIMENSION(picture.width());
    cinfo.image_height = JDIMENSION(picture.height());
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    jpeg_set_defaults(&cinfo);
    // Must come after jpeg_set_defaults, which clears any scan script. It makes the output
    // progressive, which is what sends x.jpg and photo.jpeg down the rewrite path.
    jpeg_simple_progression(&cinfo);
    jpeg_start_compress(&cinfo, TRUE);
    // One buffer reused for every row, 3 samples per pixel, e.g. 96 for a width of 32.
    std::vector<JSAMPLE> row(size_t(picture.width()) * 3);
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            const QRgb pixel = picture.pixel(x, y);
            row[size_t(x) * 3] = JSAMPLE(qRed(pixel));
            row[size_t(x) * 3 + 1] = JSAMPLE(qGreen(pixel));
            row[size_t(x) * 3 + 2] = JSAMPLE(qBlue(pixel));
        }
        JSAMPROW rowPointer = row.data();
        jpeg_write_scanlines(&cinfo, &rowPointer, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    // The fclose result decides success, so a failed final flush is reported as failure.
    return std::fclose(out) == 0;
}

// True only when the file opens and every byte is written. Used to plant files that are not
// pictures at all.
bool writeBytes(const QString& path, const QByteArray& content) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
}

// The first entry of the file's first quantisation table: 6 for libjpeg's luminance table at
// quality 80, 3 at 90, 8 at 75.
int firstQuantizer(const QString& path) {
    // Returns -1 when the file cannot be read, has no FF DB marker, or ends too soon.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray data = file.readAll();
    const qsizetype marker = data.indexOf("\xFF\xDB");
    // After the two marker bytes come a two-byte length and one precision/table-id byte, so offset
    // 5 is the first table entry.
    return marker < 0 || marker + 5 >= data.size() ? -1 : quint8(data[marker + 5]);
}

bool isBaselineJpeg(const QString& path) {
    QString error;
    // Also requires an empty error, so an unreadable file does not count as baseline.
    return !isProgressiveJpeg(path, &error) && error.isEmpty();
}

// A form with the pictures the user picks from, each of its own size so the loaded one shows.
struct Fixture {
    // import keeps references to prompts, dialogs and settings. It is declared last, so those
    // members are constructed before it.
    Fixture() : import(prompts, dialogs, settings, nullptr) {
        // Commands refuse to run without a current form; commandsNeedFormAndButton clears this to
        // check that.
        currentForm = &form;
        // Distinct start folders let the tests see which one the open dialog starts in and which
        // one is updated afterwards.
        settings.imageFolder = QStringLiteral("/start/images/");
        settings.backgroundFolder = QStringLiteral("/start/backgrounds/");
        settings.buttonFolder = QStringLiteral("/start/buttons/");
        settings.jpegFolder = QStringLiteral("/start/jpeg/");
        // out/ is a second save target. No missing/ folder is ever created, so saves there fail in
        // failureEndsCommand.
        QDir(dir.path()).mkdir(QStringLiteral("out"));
        // QVERIFY inside the lambda returns from the lambda only. A failed save is recorded as a
        // test failure, but construction goes on.
        const auto write = [this](const char* name, QSize size, const char* format) {
            QVERIFY(gradient(size).save(path(name), format));
            sizes.insert(QString::fromLatin1(name), size);
        };
        write("logo.png", {24, 16}, "PNG");
        write("a.b.png", {20, 12}, "PNG");
        write("logo.bmp", {18, 14}, "BMP");
        // photo.jpg and photo.JPG differ only by the case of the extension and by size, so the
        // test can tell which one was loaded.
        QVERIFY(writeBaselineJpeg(gradient({40, 30}), path("photo.jpg")));
        sizes.insert(QStringLiteral("photo.jpg"), {40, 30});
        QVERIFY(writeBaselineJpeg(gradient({44, 33}), path("photo.JPG")));
        sizes.insert(QStringLiteral("photo.JPG"), {44, 33});
        // Progressive, so that a rewrite shows.
        QVERIFY(writeProgressiveJpeg(gradient({36, 28}), path("photo.jpeg")));
        sizes.insert(QStringLiteral("photo.jpeg"), {36, 28});
        QVERIFY(writeProgressiveJpeg(gradient({32, 20}), path("x.jpg")));
        sizes.insert(QStringLiteral("x.jpg"), {32, 20});
        // Contents that no image reader accepts, for the unreadable-header and unreadable-source
        // rows.
        QVERIFY(writeBytes(path("bad.jpg"), "no picture in here"));
        QVERIFY(writeBytes(path("broken.png"), "no picture in here either"));
    }
    ~Fixture() {
        // Resets the globals so the next test starts with no form and updatingControls false, even
        // after commandsNeedFormAndButton changed them.
        currentForm = nullptr;
        updatingControls = false;
    }

    // Ends with '/', the form the dialogs' folders and imageFolder are compared in.
    QString folder() const { return dir.path() + u'/'; }
    QString path(const QString& name) const { return folder() + name; }
    QString path(const char* name) const { return path(QString::fromLatin1(name)); }

    // Every file under the folder, relative to it.
    QSet<QString> files() const {
        // Relative paths such as out/logo.jpeg, so before/after sets show exactly which files a
        // command created.
        QSet<QString> names;
        QDirIterator it(dir.path(), QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext())
            names.insert(QDir(dir.path()).relativeFilePath(it.next()));
        return names;
    }

    // Picks source in the picture dialog and answers the JPEG save dialog, if any, with answer.
    // An empty name cancels its dialog.
    bool run(Command command, const QString& source, const QString& answer = {}) {
        // Empty names stay empty, so an empty source or answer still means cancel rather than the
        // folder itself.
        const auto pick = [this](const QString& name) {
            return name.isEmpty() ? name : path(name);
        };
        // First answer goes to the open dialog, second to the save dialog if one is shown.
        dialogs.answers = {pick(source), pick(answer)};
        switch (command) {
        case Command::AddImage:
            return import.addImage();
        case Command::Background:
            return import.setBackgroundPicture();
        case Command::ButtonPicture:
            return import.setButtonPicture();
        }
        // Reached only for a value outside the enum.
        return false;
    }

    // Removed with all its files when the Fixture is destroyed.
    QTemporaryDir dir;
    // Expected element size per source file name; loaded pictures must keep these dimensions.
    QHash<QString, QSize> sizes;
    RecordingHost host;
    ZXFlashForm form{host};
    ScriptedPrompts prompts;
    ScriptedFileDialogs dialogs;
    WindowSettings settings;
    PictureImport import;
};

// Returns a reference so a test can read the setting again after the command has changed it.
QString& pictureFolder(WindowSettings& settings, Command command) {
    switch (command) {
    case Command::AddImage:
        return settings.imageFolder;
    case Command::Background:
        return settings.backgroundFolder;
    case Command::ButtonPicture:
        return settings.buttonFolder;
    }
    Q_UNREACHABLE();
}

// Unchecked cast: the caller must know the element at index is a background image.
const ZXFormBkImage& imageAt(const ZXFlashForm& form, size_t index) {
    return static_cast<const ZXFormBkImage&>(*form.elements().at(index));
}

} // namespace

// Lets Command be used as a QTest data column and fetched with QFETCH.
Q_DECLARE_METATYPE(Command)

class TestPictureImport : public QObject {
    Q_OBJECT

private slots:
    void init();
    // Destroying the Fixture resets the globals and deletes the temporary folder.
    void cleanup() { f_.reset(); }

    void addImagePreparesPicture_data();
    void addImagePreparesPicture();
    void pictureDialogs_data();
    void pictureDialogs();
    void backgroundReusesItsElement();
    void buttonTakesPicture_data();
    void buttonTakesPicture();
    void failureEndsCommand_data();
    void failureEndsCommand();
    void pictureBeyondTheLimitIsRefused_data();
    void pictureBeyondTheLimitIsRefused();
    void commandsNeedFormAndButton_data();
    void commandsNeedFormAndButton();

private:
    // Rebuilt for every test function and every data row.
    std::unique_ptr<Fixture> f_;
};

void TestPictureImport::init() {
    f_ = std::make_unique<Fixture>();
    QVERIFY(f_->dir.isValid());
}

void TestPictureImport::addImagePreparesPicture_data() {
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("answer");     // the save dialog's answer; empty cancels
    QTest::addColumn<QString>("notice");     // empty: no message
    QTest::addColumn<QString>("proposal");   // empty: no save dialog
    QTest::addColumn<QString>("picture");    // the element's picture; empty: no element
    QTest::addColumn<QString>("jpegFolder"); // relative to the pictures' folder

    // A null string marks "cancel", "no notice", "no save dialog" or "no element", depending on
    // the column.
    const QString none;
    QTest::newRow("baseline jpg") << "photo.jpg" << none << none << none << "photo.jpg"
                                  << kUnchanged;
    QTest::newRow("upper-case JPG") << "photo.JPG"
                                    << "photo.jpg" << kConvertMessage << "photo.jpg"
                                    << "photo.jpeg"
                                    << "";
    QTest::newRow("jpeg over itself") << "photo.jpeg"
                                      << "photo.jpg" << kConvertMessage << "photo.jpg"
                                      << "photo.jpeg"
                                      << "";
    QTest::newRow("png elsewhere") << "logo.png"
                                   << "out/logo.jpg" << kConvertMessage << "logo.jpg"
                                   << "out/logo.jpeg"
                                   << "out/";
    // A name typed without extension still becomes a .jpeg file: out/mine gives out/mine.jpeg.
    QTest::newRow("typed without extension") << "logo.bmp"
                                             << "out/mine" << kConvertMessage << "logo.jpg"
                                             << "out/mine.jpeg"
                                             << "out/";
    // The proposed name keeps only the part before the first dot: a.b.png proposes a.jpg, saved as
    // a.jpeg.
    QTest::newRow("dots in name") << "a.b.png"
                                  << "a.jpg" << kConvertMessage << "a.jpg"
                                  << "a.jpeg"
                                  << "";
    QTest::newRow("png cancelled")
        << "logo.png" << none << kConvertMessage << "logo.jpg" << none << "";
    QTest::newRow("progressive jpg") << "x.jpg"
                                     << "out/x.jpg" << kProgressiveMessage << "x.jpg"
                                     << "out/x.jpeg"
                                     << "out/";
    // Cancelling the rewrite of a progressive file still adds the element, using the original
    // x.jpg.
    QTest::newRow("progressive cancelled") << "x.jpg" << none << kProgressiveMessage << "x.jpg"
                                           << "x.jpg"
                                           << "";
}

void TestPictureImport::addImagePreparesPicture() {
    QFETCH(QString, source);
    QFETCH(QString, answer);
    QFETCH(QString, notice);
    QFETCH(QString, proposal);
    QFETCH(QString, picture);
    QFETCH(QString, jpegFolder);
    Fixture& f = *f_;
    const QSet<QString> before = f.files();

    // The command reports success exactly when the row expects an element.
    QCOMPARE(f.run(Command::AddImage, source, answer), !picture.isEmpty());

    QCOMPARE(f.prompts.notices, notice.isEmpty() ? QStringList() : QStringList{notice});
    QVERIFY(f.prompts.asked.isEmpty());
    // Always the open dialog, plus the save dialog when the row proposes a name.
    QCOMPARE(f.dialogs.kinds.size(), proposal.isEmpty() ? 1 : 2);
    if (!proposal.isEmpty()) {
        const FileDialogRequest& save = f.dialogs.requests.at(1);
        QCOMPARE(f.dialogs.kinds.at(1), QStringLiteral("save"));
        // The save dialog opens in the source's folder, not in jpegFolder.
        QCOMPARE(save.folder, f.folder());
        QCOMPARE(save.fileName, proposal);
        QCOMPARE(save.filter, QStringLiteral("JPG Files (*.jpg *.jpeg)"));
        QVERIFY(save.confirmOverwrite);
    }
    // An empty jpegFolder maps to the pictures' folder itself. That is the expected value even
    // when the save dialog was cancelled.
    QCOMPARE(f.settings.jpegFolder,
             jpegFolder == kUnchanged ? QStringLiteral("/start/jpeg/") : f.path(jpegFolder));

    QSet<QString> expectedFiles = before;
    if (picture.isEmpty()) {
        QVERIFY(f.form.elements().empty());
    } else {
        QCOMPARE(f.form.elements().size(), size_t(1));
        const ZXFormBkImage& image = imageAt(f.form, 0);
        QCOMPARE(image.image, FileNamePart(picture));
        // imageFolder holds the folder only, with a trailing slash; image holds just the file
        // name.
        QCOMPARE(image.imageFolder, WithTrailingSlash(QFileInfo(f.path(picture)).path()));
        QVERIFY(!image.isBackground);
        QVERIFY(image.hasPicture());
        QCOMPARE(image.bounds().size(), f.sizes.value(source));
        // A converted picture must be baseline, carry the quality-80 table (first entry 6) and be
        // the only new file.
        if (picture != source) {
            QVERIFY(isBaselineJpeg(f.path(picture)));
            QCOMPARE(firstQuantizer(f.path(picture)), 6);
            expectedFiles.insert(picture);
        }
    }
    QCOMPARE(f.files(), expectedFiles);
}

void TestPictureImport::pictureDialogs_data() {
    QTest::addColumn<Command>("command");
    QTest::newRow("image") << Command::AddImage;
    QTest::newRow("background") << Command::Background;
    QTest::newRow("button") << Command::ButtonPicture;
}

void TestPictureImport::pictureDialogs() {
    QFETCH(Command, command);
    Fixture& f = *f_;
    // The button gives ButtonPicture a target. The modified flag is cleared so the test can see
    // that a cancel leaves it clear.
    f.form.addButton();
    f.form.setModified(false);
    QString& remembered = pictureFolder(f.settings, command);
    const QString start = remembered;

    // An empty source cancels the open dialog; nothing may change.
    QVERIFY(!f.run(command, {}));
    QCOMPARE(f.dialogs.requests.size(), 1);
    const FileDialogRequest& request = f.dialogs.requests.at(0);
    QCOMPARE(f.dialogs.kinds.at(0), QStringLiteral("open"));
    QCOMPARE(request.folder, start);
    QCOMPARE(request.filter, kPictureFilter);
    QVERIFY(request.picturePreview);
    QVERIFY(request.fileName.isEmpty());
    QCOMPARE(remembered, start);
    QCOMPARE(f.form.elements().size(), size_t(1));
    QVERIFY(!f.form.modified());

    // photo.jpg is a baseline .jpg, so no save dialog follows. The remembered folder becomes the
    // picked file's folder.
    QVERIFY(f.run(command, QStringLiteral("photo.jpg")));
    QCOMPARE(remembered, f.folder());
    QCOMPARE(f.dialogs.requests.size(), 2);
    QVERIFY(f.prompts.notices.isEmpty());
}

void TestPictureImport::backgroundReusesItsElement() {
    Fixture& f = *f_;
    QVERIFY(f.run(Command::AddImage, QStringLiteral("photo.jpg")));
    f.form.setModified(false);

    QVERIFY(f.run(Command::Background, QStringLiteral("logo.png"), QStringLiteral("logo.jpg")));
    QVERIFY(f.form.modified());
    QCOMPARE(f.form.elements().size(), size_t(2));
    // The later Background run must update this same element in place; this reference is read
    // again afterwards.
    const ZXFormBkImage& background = imageAt(f.form, 1);
    QVERIFY(background.isBackground);
    // The answer logo.jpg is saved, and used, as logo.jpeg.
    QCOMPARE(background.image, QStringLiteral("logo.jpeg"));
    QCOMPARE(background.imageFolder, f.folder());

    QVERIFY(f.run(Command::Background, QStringLiteral("photo.JPG"), QStringLiteral("out/big.jpg")));
    QCOMPARE(f.form.elements().size(), size_t(2));
    QVERIFY(background.isBackground);
    QCOMPARE(background.image, QStringLiteral("big.jpeg"));
    QCOMPARE(background.imageFolder, f.path("out/"));
    QCOMPARE(background.bounds().size(), f.sizes.value(QStringLiteral("photo.JPG")));

    // The earlier added image is untouched and stays first.
    const ZXFormBkImage& added = imageAt(f.form, 0);
    QVERIFY(!added.isBackground);
    QCOMPARE(added.image, QStringLiteral("photo.jpg"));
}

void TestPictureImport::buttonTakesPicture_data() {
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QString>("picture");

    QTest::newRow("baseline jpg") << "photo.jpg" << QString() << "photo.jpg";
    QTest::newRow("png") << "logo.png"
                         << "out/logo.jpg"
                         << "out/logo.jpeg";
    QTest::newRow("progressive cancelled") << "x.jpg" << QString() << "x.jpg";
}

void TestPictureImport::buttonTakesPicture() {
    QFETCH(QString, source);
    QFETCH(QString, answer);
    QFETCH(QString, picture);
    Fixture& f = *f_;
    ZXFormButton& button = f.form.addButton();
    f.form.setModified(false);

    QVERIFY(f.run(Command::ButtonPicture, source, answer));
    QCOMPARE(button.image, FileNamePart(picture));
    // Unlike a background image, the button's imageFolder is expected to hold the full path
    // including the file name.
    QCOMPARE(button.imageFolder, f.path(picture));
    QVERIFY(button.hasPicture());
    QCOMPARE(button.bounds().size(), f.sizes.value(source));
    QVERIFY(f.form.modified());
    QCOMPARE(f.form.elements().size(), size_t(1));
}

void TestPictureImport::failureEndsCommand_data() {
    QTest::addColumn<Command>("command");
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("answer");
    // The last message starts with it; {folder} stands for the pictures' folder.
    QTest::addColumn<QString>("notice");
    // Rows expect AddImage failures to leave the form unmodified, while background and button
    // failures still mark it modified.
    QTest::addColumn<bool>("modified");

    // bad.jpg has a .jpg extension, so the failure comes from reading its JPEG header.
    const QString badHeader = QStringLiteral("The picture {folder}bad.jpg could not be read.\r\n");
    const QString unwritable =
        QStringLiteral("The converted picture could not be saved as {folder}missing/logo.jpeg.");
    QTest::newRow("image, unreadable jpg header")
        << Command::AddImage << "bad.jpg" << QString() << badHeader << false;
    QTest::newRow("background, unreadable jpg header")
        << Command::Background << "bad.jpg" << QString() << badHeader << true;
    QTest::newRow("button, unreadable jpg header")
        << Command::ButtonPicture << "bad.jpg" << QString() << badHeader << true;
    QTest::newRow("image, unreadable source")
        << Command::AddImage << "broken.png"
        << "broken.jpg" << QStringLiteral("The picture {folder}broken.png could not be read.")
        << false;
    QTest::newRow("image, unwritable target") << Command::AddImage << "logo.png"
                                              << "missing/logo.jpg" << unwritable << false;
    QTest::newRow("background, unwritable target") << Command::Background << "logo.png"
                                                   << "missing/logo.jpg" << unwritable << true;
    QTest::newRow("button, unwritable target") << Command::ButtonPicture << "logo.png"
                                               << "missing/logo.jpg" << unwritable << true;
    QTest::newRow("progressive, unwritable target")
        << Command::AddImage << "x.jpg"
        << "missing/x.jpg"
        << QStringLiteral("The converted picture could not be saved as {folder}missing/x.jpeg.")
        << false;
    QTest::newRow("background, conversion cancelled")
        << Command::Background << "logo.png" << QString() << kConvertMessage << true;
    QTest::newRow("button, conversion cancelled")
        << Command::ButtonPicture << "logo.png" << QString() << kConvertMessage << true;
}

void TestPictureImport::failureEndsCommand() {
    QFETCH(Command, command);
    QFETCH(QString, source);
    QFETCH(QString, answer);
    QFETCH(QString, notice);
    QFETCH(bool, modified);
    Fixture& f = *f_;
    ZXFormButton& button = f.form.addButton();
    f.form.setModified(false);
    const QSet<QString> before = f.files();

    QVERIFY(!f.run(command, source, answer));
    QVERIFY(!f.prompts.notices.isEmpty());
    QVERIFY2(
        f.prompts.notices.last().startsWith(notice.replace(QStringLiteral("{folder}"), f.folder())),
        qPrintable(f.prompts.notices.last()));
    QCOMPARE(f.form.modified(), modified);
    QCOMPARE(f.form.elements().size(), size_t(1));
    QVERIFY(button.image.isEmpty());
    QVERIFY(!button.hasPicture());
    // The button keeps its default 100 x 20 size when no picture was taken.
    QCOMPARE(button.bounds().size(), QSize(100, 20));
    // No file may be left behind, not even a partial one.
    QCOMPARE(f.files(), before);
}

void TestPictureImport::pictureBeyondTheLimitIsRefused_data() {
    QTest::addColumn<Command>("command");
    QTest::addColumn<QString>("format");
    QTest::newRow("image, jpg kept as it is") << Command::AddImage << "jpg";
    QTest::newRow("background, jpg kept as it is") << Command::Background << "jpg";
    QTest::newRow("image, png to convert") << Command::AddImage << "png";
    QTest::newRow("button, png to convert") << Command::ButtonPicture << "png";
}

// A sound picture with more pixels than the readers take is refused with a message that says so,
// instead of an empty image or a claim that the file is damaged.
void TestPictureImport::pictureBeyondTheLimitIsRefused() {
    QFETCH(Command, command);
    QFETCH(QString, format);
    Fixture& f = *f_;
    // 600 x 600 is 360000 pixels, above the 262144 a one-megabyte limit allows at 4 bytes per
    // pixel.
    QImage big(600, 600, QImage::Format_RGB32);
    big.fill(Qt::darkCyan);
    const QString name = QStringLiteral("big.") + format;
    QVERIFY(big.save(f.path(name)));
    f.form.addButton();
    // The allocation limit is process-wide, so it is restored straight after run and before any
    // check can end the test early.
    const int limit = QImageReader::allocationLimit();
    QImageReader::setAllocationLimit(1); // a megabyte: 262144 pixels
    const bool taken = f.run(command, name, QStringLiteral("big-converted.jpg"));
    QImageReader::setAllocationLimit(limit);

    QVERIFY(!taken);
    // The expected text gives the limit in whole millions, which is 0 for 262144 pixels.
    QCOMPARE(f.prompts.notices.last(),
             QStringLiteral("The picture %1 is too large: 600 x 600 pixels. Pictures of up to 0 "
                            "million pixels can be used.")
                 .arg(f.path(name)));
    QCOMPARE(f.form.elements().size(), size_t(1));
    // front() is the button added above; it must have received no picture.
    QVERIFY(static_cast<const ZXFormButton&>(*f.form.elements().front()).image.isEmpty());
}

void TestPictureImport::commandsNeedFormAndButton_data() {
    QTest::addColumn<Command>("command");
    QTest::addColumn<QString>("situation");

    QTest::newRow("image without form") << Command::AddImage << "no form";
    QTest::newRow("background without form") << Command::Background << "no form";
    QTest::newRow("button without form") << Command::ButtonPicture << "no form";
    QTest::newRow("button while updating") << Command::ButtonPicture << "updating";
    QTest::newRow("button, empty form") << Command::ButtonPicture << "empty form";
    QTest::newRow("button, text input current") << Command::ButtonPicture << "text input current";
}

void TestPictureImport::commandsNeedFormAndButton() {
    QFETCH(Command, command);
    QFETCH(QString, situation);
    Fixture& f = *f_;
    // Every situation except "empty form" has a button, so only the named condition can cause the
    // refusal.
    if (situation != QLatin1String("empty form"))
        f.form.addButton();
    if (situation == QLatin1String("no form"))
        currentForm = nullptr;
    else if (situation == QLatin1String("updating"))
        updatingControls = true;
    else if (situation == QLatin1String("text input current"))
        f.form.addTextInput();
    f.form.setModified(false);

    QVERIFY(!f.run(command, QStringLiteral("photo.jpg")));
    // The refusal must come before any dialog opens.
    QVERIFY(f.dialogs.requests.isEmpty());
    QVERIFY(!f.form.modified());
}

// Generates main(), which runs every private slot with init and cleanup around each data row.
QTEST_MAIN(TestPictureImport)
#include "tst_picture_import.moc"
