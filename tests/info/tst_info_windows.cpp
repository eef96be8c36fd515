/*
 * Exercises the tips window and the about window through their widgets, finding children by object
 * name, button caption or type and driving them with simulated clicks and keys. Each test function
 * gets its own temporary folder: init() makes it the application's folders and cleanup() puts the
 * old ones back, so writeTips() and filesInAppFolder() work only there. The tips window picks its
 * first tip from a random generator, so windowStartingAt() tries fixed seeds until the wanted line
 * comes first. UrlRecorder takes over https links, so a click on the about window's link can be
 * checked without opening a browser.
 */
#include "info/about_window.h"
#include "info/tips_file.h"
#include "info/tips_window.h"
#include "platform/app_folders.h"

#include <QCheckBox>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <memory>

// Stands in for the browser while it lives: remembers the pages it was asked to open.
class UrlRecorder : public QObject {
    Q_OBJECT

public:
    // Registers openUrl() as the handler for every https URL given to QDesktopServices::openUrl()
    // in this process. The destructor removes it, so recording lasts exactly as long as the
    // object.
    UrlRecorder() { QDesktopServices::setUrlHandler(QStringLiteral("https"), this, "openUrl"); }
    ~UrlRecorder() override { QDesktopServices::unsetUrlHandler(QStringLiteral("https")); }

    // Each handled URL, in the order received; repeats are kept.
    QList<QUrl> opened;

public slots:
    void openUrl(const QUrl& url) { opened.append(url); }
};

class InfoWindowsTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void firstTipIsNeverTheLastLine();
    void steppingThroughTips_data();
    void steppingThroughTips();
    void findsTheTipsFile_data();
    void findsTheTipsFile();
    void closingKeepsOrSwitchesOffTheTips_data();
    void closingKeepsOrSwitchesOffTheTips();
    void checkBoxReportsEachClickAtOnce();
    void installedTipsAreSwitchedOffInTheUsersFolder();

    void aboutWindowNamesTheProduct();
    void aboutLinkOpensTheProductPage();

private:
    void writeTips(const QString& fileName, const QStringList& lines);
    QStringList filesInAppFolder() const;

    // Recreated for each test function, so no tips file or renamed copy carries over into the next
    // test.
    std::unique_ptr<QTemporaryDir> app_;
    // The folders in force before init(), put back by cleanup() even when a test fails.
    AppFolders savedFolders_;
};

namespace {

// Written by writeTips(), these give the bytes "first tip\nsecond tip\nlast tip\n", which the
// renaming tests expect to find unchanged.
const QStringList kThreeTips{QStringLiteral("first tip"), QStringLiteral("second tip"),
                             QStringLiteral("last tip")};

QString shownTip(const TwTips& window) {
    return window.findChild<QLabel*>(QStringLiteral("tipText"))->text();
}

// Returns the first push button whose caption matches exactly, or null when none does.
QPushButton* button(const QWidget& window, const QString& caption) {
    const QList<QPushButton*> buttons = window.findChildren<QPushButton*>();
    for (QPushButton* candidate : buttons) {
        if (candidate->text() == caption)
            return candidate;
    }
    return nullptr;
}

// The random start cannot be chosen, so try seeds until the wanted tip comes first.
std::unique_ptr<TwTips> windowStartingAt(const QString& tip) {
    // Seeds 0 to 199 are tried in turn, and each rejected window is destroyed at the end of its
    // iteration. Null comes back when no seed shows the tip first; the caller checks for that with
    // QVERIFY.
    for (quint32 seed = 0; seed < 200; ++seed) {
        QRandomGenerator random(seed);
        auto window = std::make_unique<TwTips>(nullptr, &random);
        if (shownTip(*window) == tip)
            return window;
    }
    return nullptr;
}

} // namespace

void InfoWindowsTest::init() {
    app_ = std::make_unique<QTemporaryDir>();
    QVERIFY(app_->isValid());
    // Saved before the change, so cleanup() restores what was in force rather than the temporary
    // folder.
    savedFolders_ = appFolders();
    setAppFolders(AppFolders::under(app_->path()));
}

void InfoWindowsTest::cleanup() {
    setAppFolders(savedFolders_);
}

void InfoWindowsTest::writeTips(const QString& fileName, const QStringList& lines) {
    // The name is relative to the temporary folder and may include a subfolder that must already
    // exist, as in installation/tips.txt. Each line, blank ones included, is written as UTF-8
    // followed by one LF.
    QFile file(QDir(app_->path()).filePath(fileName));
    QVERIFY(file.open(QIODevice::WriteOnly));
    for (const QString& line : lines)
        file.write(line.toUtf8() + '\n');
}

QStringList InfoWindowsTest::filesInAppFolder() const {
    // Only plain files, sorted by name, so a comparison with a one-element list also proves
    // nothing else was left beside it.
    return QDir(app_->path()).entryList(QDir::Files, QDir::Name);
}

void InfoWindowsTest::firstTipIsNeverTheLastLine() {
    writeTips(QStringLiteral("tips.txt"), kThreeTips);
    QSet<QString> firstTips;
    // Forty seeds are expected to reach every possible start. The set then holds the first and
    // second lines, but never the third, which is the last.
    for (quint32 seed = 0; seed < 40; ++seed) {
        QRandomGenerator random(seed);
        firstTips.insert(shownTip(TwTips(nullptr, &random)));
    }
    QCOMPARE(firstTips, (QSet<QString>{kThreeTips[0], kThreeTips[1]}));
}

void InfoWindowsTest::steppingThroughTips_data() {
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<int>("start");
    QTest::addColumn<QString>("presses"); // N for "Next", P for "Previous"
    QTest::addColumn<QStringList>("shown");

    // Next goes from index 1 to index 0 rather than to the last line, then back to index 1, so
    // Next cycles through every line but the last.
    QTest::newRow("next from line 2 wraps to line 1, skipping the last line")
        << kThreeTips << 1 << "NN" << QStringList{kThreeTips[0], kThreeTips[1]};
    // Previous, unlike Next, does reach the last line: from index 0 it shows 2, then 1, then 0.
    QTest::newRow("previous from line 1 reaches the last line")
        << kThreeTips << 0 << "PPP" << QStringList{kThreeTips[2], kThreeTips[1], kThreeTips[0]};
    // Once Previous has reached the last line, Next from there goes to index 0.
    QTest::newRow("previous from the last line, then next")
        << kThreeTips << 0 << "PN" << QStringList{kThreeTips[2], kThreeTips[0]};
    // With a single line, every press in either direction keeps showing it.
    QTest::newRow("one line stays") << QStringList{QStringLiteral("only tip")} << 0 << "NPPN"
                                    << QStringList(4, QStringLiteral("only tip"));
    // The empty second line is shown as an empty tip. Next from it wraps to index 0, skipping "c"
    // as the last line.
    QTest::newRow("blank lines are tips too")
        << QStringList{QStringLiteral("a"), QString(), QStringLiteral("c")} << 0 << "NN"
        << QStringList{QString(), QStringLiteral("a")};
}

void InfoWindowsTest::steppingThroughTips() {
    QFETCH(QStringList, lines);
    QFETCH(int, start);
    QFETCH(QString, presses);
    QFETCH(QStringList, shown);
    writeTips(QStringLiteral("tips.txt"), lines);

    // start is an index into lines, but the window is found by the text it shows first.
    const std::unique_ptr<TwTips> window = windowStartingAt(lines[start]);
    QVERIFY(window);
    QStringList seen;
    for (QChar press : presses) {
        // Each letter presses one button and records the tip shown right after, so shown holds one
        // entry per press.
        button(*window, press == u'N' ? QStringLiteral("Next") : QStringLiteral("Previous"))
            ->click();
        seen.append(shownTip(*window));
    }
    QCOMPARE(seen, shown);
}

void InfoWindowsTest::findsTheTipsFile_data() {
    QTest::addColumn<QString>("fileName"); // empty: no file at all
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<bool>("hasTips");

    const QStringList one{QStringLiteral("a tip")};
    // The file name matches whatever its case. A file named tips2.txt is not found, and a file
    // with no lines counts as no tips, which leaves the tip label empty.
    QTest::newRow("lower case") << "tips.txt" << one << true;
    QTest::newRow("upper case") << "TIPS.TXT" << one << true;
    QTest::newRow("mixed case") << "Tips.Txt" << one << true;
    QTest::newRow("no tips file") << QString() << one << false;
    QTest::newRow("switched off") << "tips2.txt" << one << false;
    QTest::newRow("empty tips file") << "tips.txt" << QStringList() << false;
}

void InfoWindowsTest::findsTheTipsFile() {
    QFETCH(QString, fileName);
    QFETCH(QStringList, lines);
    QFETCH(bool, hasTips);
    if (!fileName.isEmpty())
        writeTips(fileName, lines);

    const TwTips window;
    QCOMPARE(window.hasTips(), hasTips);
    QCOMPARE(shownTip(window), hasTips ? lines.first() : QString());
}

void InfoWindowsTest::closingKeepsOrSwitchesOffTheTips_data() {
    QTest::addColumn<int>("checkBoxClicks");
    QTest::addColumn<QString>("closeBy");
    QTest::addColumn<QStringList>("filesAfter");

    const QStringList off{QStringLiteral("tips2.txt")};
    const QStringList on{QStringLiteral("Tips.txt")};
    // An odd number of clicks leaves the box unticked, and closing renames the file to tips2.txt.
    // Two clicks tick it again, and the file keeps its name, case included.
    QTest::newRow("unticked, Close") << 1 << "Close" << off;
    // Return on the focused Next button must close the window rather than step to another tip.
    QTest::newRow("unticked, Enter while Next has the focus") << 1 << "Enter" << off;
    QTest::newRow("unticked, Escape") << 1 << "Escape" << off;
    QTest::newRow("unticked, window closed") << 1 << "close" << off;
    QTest::newRow("ticked again, Close") << 2 << "Close" << on;
    QTest::newRow("left ticked, window closed") << 0 << "close" << on;
}

// The tips file is named in another case than the one the window looks for, and is renamed
// from the name it really has.
void InfoWindowsTest::closingKeepsOrSwitchesOffTheTips() {
    QFETCH(int, checkBoxClicks);
    QFETCH(QString, closeBy);
    QFETCH(QStringList, filesAfter);
    writeTips(QStringLiteral("Tips.txt"), kThreeTips);

    TwTips window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    for (int i = 0; i < checkBoxClicks; ++i)
        QTest::mouseClick(window.findChild<QCheckBox*>(), Qt::LeftButton);
    // The clicks alone rename nothing; the file keeps its name until the window closes.
    QCOMPARE(filesInAppFolder(), QStringList{QStringLiteral("Tips.txt")});

    if (closeBy == u"Close") {
        QTest::mouseClick(button(window, QStringLiteral("Close")), Qt::LeftButton);
    } else if (closeBy == u"Enter") {
        QPushButton* next = button(window, QStringLiteral("Next"));
        next->setFocus();
        QTest::keyClick(next, Qt::Key_Return);
    } else if (closeBy == u"Escape") {
        QTest::keyClick(&window, Qt::Key_Escape);
    } else {
        window.close();
    }

    QVERIFY(!window.isVisible());
    // Once closed, the window reports no tips in every row, even when the file kept its name. Only
    // the new window built below reflects the file on disk.
    QVERIFY(!window.hasTips());
    QCOMPARE(filesInAppFolder(), filesAfter);
    // Renaming keeps the bytes: under its final name the file still holds the three lines exactly
    // as written.
    QFile kept(QDir(app_->path()).filePath(filesAfter.first()));
    QVERIFY(kept.open(QIODevice::ReadOnly));
    QCOMPARE(kept.readAll(), QByteArray("first tip\nsecond tip\nlast tip\n"));
    QCOMPARE(TwTips().hasTips(), !filesAfter.contains(QStringLiteral("tips2.txt")));
}

void InfoWindowsTest::checkBoxReportsEachClickAtOnce() {
    writeTips(QStringLiteral("tips.txt"), kThreeTips);
    TwTips window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // Created after the window is shown, so only the clicks below are counted.
    QSignalSpy switched(&window, &TwTips::tipsSwitchChanged);
    auto* checkBox = window.findChild<QCheckBox*>();
    QCOMPARE(checkBox->text(), QStringLiteral("Show Tips on Startup"));

    // The box starts ticked, so the first click reports false, and the report comes at once rather
    // than on closing.
    QTest::mouseClick(checkBox, Qt::LeftButton);
    QCOMPARE(switched.count(), 1);
    QTest::mouseClick(checkBox, Qt::LeftButton);
    // The space key toggles the box like a click and is reported the same way, making three
    // reports in all.
    QTest::keyClick(checkBox, Qt::Key_Space);

    QCOMPARE(switched.count(), 3);
    QCOMPARE(switched[0].first().toBool(), false);
    QCOMPARE(switched[1].first().toBool(), true);
    QCOMPARE(switched[2].first().toBool(), false);
    QVERIFY(window.isVisible());
}

// The installation is never written: its tips are switched off by a copy in the user's folder,
// which the main window's switch then renames as it would the build's own file.
void InfoWindowsTest::installedTipsAreSwitchedOffInTheUsersFolder() {
    QDir root(app_->path());
    // The tips file goes only into installation; the user folder starts empty.
    QVERIFY(root.mkpath(QStringLiteral("installation")) && root.mkpath(QStringLiteral("user")));
    writeTips(QStringLiteral("installation/tips.txt"), kThreeTips);
    setAppFolders(AppFolders::under(root.filePath(QStringLiteral("user")),
                                    root.filePath(QStringLiteral("installation"))));
    const auto filesIn = [&root](const char* folder) {
        return QDir(root.filePath(QLatin1String(folder))).entryList(QDir::Files, QDir::Name);
    };
    const QStringList installed{QStringLiteral("tips.txt")};

    TwTips window;
    QVERIFY(window.hasTips());
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QTest::mouseClick(window.findChild<QCheckBox*>(), Qt::LeftButton);
    window.close();

    // The switched-off copy lands in the user folder as tips2.txt with the installed content. A
    // new window then finds no tips, although installation still holds tips.txt.
    QCOMPARE(filesIn("user"), QStringList{QStringLiteral("tips2.txt")});
    QFile copy(root.filePath(QStringLiteral("user/tips2.txt")));
    QVERIFY(copy.open(QIODevice::ReadOnly));
    QCOMPARE(copy.readAll(), QByteArray("first tip\nsecond tip\nlast tip\n"));
    QVERIFY(!TwTips().hasTips());

    // switchTips() renames the user's copy in place: true gives tips.txt and false gives tips2.txt
    // again. While that copy is switched off, findTipsFile() returns an empty name rather than the
    // installed file.
    switchTips(true);
    QCOMPARE(filesIn("user"), QStringList{QStringLiteral("tips.txt")});
    QVERIFY(TwTips().hasTips());
    switchTips(false);
    QCOMPARE(filesIn("user"), QStringList{QStringLiteral("tips2.txt")});
    QVERIFY(findTipsFile().isEmpty());
    // After all of this, the installation folder still holds only its own tips.txt.
    QCOMPARE(filesIn("installation"), installed);
}

void InfoWindowsTest::aboutWindowNamesTheProduct() {
    TwinAbout about;
    QCOMPARE(about.windowTitle(), QStringLiteral("About"));
    about.show();
    QVERIFY(QTest::qWaitForWindowExposed(&about));
    // Checked after showing, once layout has run; the window is expected to be 266 by 201 pixels.
    QCOMPARE(about.size(), QSize(266, 201));
    auto* product = about.findChild<QLabel*>(QStringLiteral("productLine"));
    QCOMPARE(product->text(), QStringLiteral("Zentorix Flash Formelion 6.0"));
    QVERIFY(product->font().bold());
    // The window's size is fixed, so too much text would be clipped rather than grow it.
    for (const QLabel* label : about.findChildren<QLabel*>()) {
        // Each label must be at least as wide and as tall as its size hint; a failure names the
        // label's text.
        QVERIFY2(label->width() >= label->sizeHint().width() &&
                     label->height() >= label->sizeHint().height(),
                 qPrintable(label->text()));
    }

    // Return closes the about window.
    QTest::keyClick(&about, Qt::Key_Return);
    QVERIFY(!about.isVisible());
}

void InfoWindowsTest::aboutLinkOpensTheProductPage() {
    // Declared before the window, so it is destroyed after it and the https handler stays in place
    // for the whole test.
    UrlRecorder browser;
    TwinAbout about;
    about.show();
    QVERIFY(QTest::qWaitForWindowExposed(&about));

    // A click on the product line opens nothing; only the link label does.
    QTest::mouseClick(about.findChild<QLabel*>(QStringLiteral("productLine")), Qt::LeftButton);
    QVERIFY(browser.opened.isEmpty());
    auto* link = about.findChild<QLabel*>(QStringLiteral("link"));
    QCOMPARE(link->cursor().shape(), Qt::PointingHandCursor);
    QTest::mouseClick(link, Qt::LeftButton);

    // The recorder gets exactly one URL, equal to productPageUrl, and it can only see it if that
    // URL uses https. The window stays open afterwards.
    QCOMPARE(browser.opened, QList<QUrl>{QUrl(QString::fromLatin1(productPageUrl))});
    QVERIFY(about.isVisible());
}

// Creates the application object that the widgets need and runs each private slot as a test
// function, with init() before it and cleanup() after it.
QTEST_MAIN(InfoWindowsTest)
#include "tst_info_windows.moc"
