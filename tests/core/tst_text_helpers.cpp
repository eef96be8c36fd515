#include "core/file_helpers.h"
#include "core/text_helpers.h"
#include "document/default_email.h"
#include "platform/app_folders.h"

#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

class TextHelpersTest : public QObject {
    Q_OBJECT

private slots:
    void escapeXml_data();
    void escapeXml();
    void escapedTextSurvivesParsing_data();
    void escapedTextSurvivesParsing();
    void nameAndMarkupFilters_data();
    void nameAndMarkupFilters();
    void filterEdit_data();
    void filterEdit();
    void maskAndUnmaskEmail_data();
    void maskAndUnmaskEmail();
    void isValidEmail_data();
    void isValidEmail();
    void readDefaultEmail_data();
    void readDefaultEmail();
    void dotCutting_data();
    void dotCutting();
    void trailingSeparators_data();
    void trailingSeparators();
    void fileNamePart_data();
    void fileNamePart();
    void deleteMatchingFiles_data();
    void deleteMatchingFiles();
};

namespace {

QString fromUcs4(std::initializer_list<char32_t> codes) {
    return QString::fromUcs4(codes.begin(), qsizetype(codes.size()));
}

QString loneSurrogate(char16_t unit) {
    return QString(QChar(unit));
}

bool writeFile(const QString& path, const QByteArray& content) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
}

// Restores the application folders a test changed, also when a check fails half-way.
struct AppFoldersGuard {
    AppFolders saved = appFolders();
    ~AppFoldersGuard() { setAppFolders(saved); }
};

} // namespace

void TextHelpersTest::escapeXml_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("escaped");

    QTest::newRow("empty") << QString() << QString();
    QTest::newRow("markup") << QStringLiteral("a\"b'c&d<e>f")
                            << QStringLiteral("a&quot;b&apos;c&amp;d&lt;e&gt;f");
    QTest::newRow("entity text is not taken as an entity")
        << QStringLiteral("&lt;&#10;") << QStringLiteral("&amp;lt;&amp;#10;");
    QTest::newRow("line breaks and tab")
        << QStringLiteral("a\r\nb\tc") << QStringLiteral("a&#13;&#10;b&#9;c");
    QTest::newRow("characters above 127 unchanged")
        << QStringLiteral("Zoë € ") + fromUcs4({0x1F600})
        << QStringLiteral("Zoë € ") + fromUcs4({0x1F600});
    QTest::newRow("control characters dropped")
        << fromUcs4({'a', 0x0, 0x1, 0x8, 0xB, 0xC, 0x1F, 'b'}) << QStringLiteral("ab");
    QTest::newRow("non-characters dropped")
        << fromUcs4({'a', 0xFFFE, 0xFFFF, 'b'}) << QStringLiteral("ab");
    QTest::newRow("lone high surrogate dropped")
        << QStringLiteral("a") + loneSurrogate(0xD83D) + QStringLiteral("b")
        << QStringLiteral("ab");
    QTest::newRow("lone low surrogate dropped")
        << QStringLiteral("a") + loneSurrogate(0xDE00) + QStringLiteral("b")
        << QStringLiteral("ab");
    QTest::newRow("highest allowed kept")
        << fromUcs4({0xD7FF, 0xE000, 0xFFFD}) << fromUcs4({0xD7FF, 0xE000, 0xFFFD});
}

void TextHelpersTest::escapeXml() {
    QFETCH(QString, text);
    QFETCH(QString, escaped);
    QCOMPARE(EscapeXml(text), escaped);
}

// What the writer escapes must come back unchanged from a parser, line breaks and tabs included,
// which an attribute value would otherwise lose to whitespace normalisation.
void TextHelpersTest::escapedTextSurvivesParsing_data() {
    QTest::addColumn<QString>("text");

    QTest::newRow("markup") << QStringLiteral("say \"hi\" & 'bye' <b>");
    QTest::newRow("multi-line") << QStringLiteral("line 1\r\nline 2\n\tindented\r");
    QTest::newRow("wide characters") << QStringLiteral("Grüße € ") + fromUcs4({0x1F600});
}

void TextHelpersTest::escapedTextSurvivesParsing() {
    QFETCH(QString, text);
    QDomDocument doc;
    const QString xml = QStringLiteral("<r a=\"%1\"/>").arg(EscapeXml(text));
    QVERIFY2(doc.setContent(xml), qPrintable(xml));
    QCOMPARE(doc.documentElement().attribute(QStringLiteral("a")), text);
}

void TextHelpersTest::nameAndMarkupFilters_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("stripped");

    QTest::newRow("empty") << QString() << QString() << QString();
    QTest::newRow("punctuation") << QStringLiteral("My Box #1!") << QStringLiteral("My Box 1")
                                 << QStringLiteral("My Box #1!");
    QTest::newRow("allowed set") << QStringLiteral("az AZ 09_-") << QStringLiteral("az AZ 09_-")
                                 << QStringLiteral("az AZ 09_-");
    QTest::newRow("diacritics and wide digits")
        << QStringLiteral("Zoë Ørsted １") << QStringLiteral("Zo rsted ")
        << QStringLiteral("Zoë Ørsted １");
    QTest::newRow("markup") << QStringLiteral("say \"hi\" <b>it's & </b>")
                            << QStringLiteral("say hi bits  b")
                            << QStringLiteral("say hi bit's & /b");
    QTest::newRow("tab and line break")
        << QStringLiteral("a\tb\nc") << QStringLiteral("abc") << QStringLiteral("a\tb\nc");
}

void TextHelpersTest::nameAndMarkupFilters() {
    QFETCH(QString, text);
    QFETCH(QString, name);
    QFETCH(QString, stripped);
    QCOMPARE(KeepNameChars(text), name);
    QCOMPARE(StripMarkupChars(text), stripped);
}

void TextHelpersTest::filterEdit_data() {
    QTest::addColumn<bool>("nameFilter");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("caret");
    QTest::addColumn<QString>("filtered");
    QTest::addColumn<int>("newCaret");
    QTest::addColumn<bool>("changed");

    QTest::newRow("clean text keeps caret")
        << true << QStringLiteral("Name 1") << 3 << QStringLiteral("Name 1") << 3 << false;
    QTest::newRow("typed character dropped")
        << true << QStringLiteral("Ab#c") << 3 << QStringLiteral("Abc") << 2 << true;
    QTest::newRow("caret at start stays there")
        << true << QStringLiteral("#abc") << 0 << QStringLiteral("abc") << 0 << true;
    QTest::newRow("paste of several moves back by one only")
        << true << QStringLiteral("ab!!!cdef") << 5 << QStringLiteral("abcdef") << 4 << true;
    QTest::newRow("caret never past the end")
        << true << QStringLiteral("ab!!!") << 5 << QStringLiteral("ab") << 2 << true;
    QTest::newRow("everything dropped")
        << true << QStringLiteral("#") << 1 << QString() << 0 << true;
    QTest::newRow("text filter drops quote")
        << false << QStringLiteral("a\"b") << 2 << QStringLiteral("ab") << 1 << true;
    QTest::newRow("text filter keeps what names may not")
        << false << QStringLiteral("Send #1!") << 8 << QStringLiteral("Send #1!") << 8 << false;
}

void TextHelpersTest::filterEdit() {
    QFETCH(bool, nameFilter);
    QFETCH(QString, text);
    QFETCH(int, caret);
    QFETCH(QString, filtered);
    QFETCH(int, newCaret);
    QFETCH(bool, changed);

    const FilteredEdit result =
        ::filterEdit(text, caret, nameFilter ? &KeepNameChars : &StripMarkupChars);
    QCOMPARE(result.text, filtered);
    QCOMPARE(result.caret, newCaret);
    QCOMPARE(result.changed, changed);
}

void TextHelpersTest::maskAndUnmaskEmail_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("masked");
    QTest::addColumn<QString>("unmasked");

    QTest::newRow("no at sign unchanged")
        << QStringLiteral("Select One...") << QStringLiteral("Select One...")
        << QStringLiteral("Select One...");
    QTest::newRow("address") << QStringLiteral("sales@my.site.com")
                             << QStringLiteral("sales;my=site=com")
                             << QStringLiteral("sales@my.site.com");
    QTest::newRow("label before the address is masked too")
        << QStringLiteral("Dr. Who:who@tardis.org") << QStringLiteral("Dr= Who:who;tardis=org")
        << QStringLiteral("Dr. Who:who@tardis.org");
    QTest::newRow("never-masked text still unmasked")
        << QStringLiteral("a=b;c") << QStringLiteral("a=b;c") << QStringLiteral("a.b@c");
}

void TextHelpersTest::maskAndUnmaskEmail() {
    QFETCH(QString, text);
    QFETCH(QString, masked);
    QFETCH(QString, unmasked);
    QCOMPARE(MaskEmail(text), masked);
    QCOMPARE(UnmaskEmail(masked), unmasked);
}

void TextHelpersTest::isValidEmail_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");

    QTest::newRow("shortest") << QStringLiteral("a@b.c") << true;
    QTest::newRow("no dot in domain") << QStringLiteral("a@b") << false;
    QTest::newRow("at sign first") << QStringLiteral("@b.c") << false;
    QTest::newRow("dot right after at") << QStringLiteral("a@.c") << false;
    QTest::newRow("empty domain part") << QStringLiteral("a@b..c") << false;
    QTest::newRow("two at signs") << QStringLiteral("a@@b.c") << false;
    QTest::newRow("empty") << QString() << false;
    QTest::newRow("words around") << QStringLiteral("mail me at a@b.c today") << true;
    QTest::newRow("all allowed characters")
        << QStringLiteral("A.b-C_9@Sub-1.my_domain.ORG") << true;
    QTest::newRow("non-ASCII local part") << QStringLiteral("ü@b.c") << false;
}

void TextHelpersTest::isValidEmail() {
    QFETCH(QString, text);
    QFETCH(bool, valid);
    QCOMPARE(IsValidEmail(text), valid);
}

void TextHelpersTest::readDefaultEmail_data() {
    QTest::addColumn<bool>("present");
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("email");

    QTest::newRow("missing file") << false << QByteArray() << QString();
    QTest::newRow("empty file") << true << QByteArray() << QString();
    QTest::newRow("first line only, spaces kept")
        << true << QByteArray("  sales@my.site.com \r\nother@x.org\r\n")
        << QStringLiteral("  sales@my.site.com ");
    QTest::newRow("no line break") << true << QByteArray("a@b.c") << QStringLiteral("a@b.c");
    QTest::newRow("empty first line") << true << QByteArray("\nsecond@x.org\n") << QString();
    QTest::newRow("UTF-8") << true << QByteArray("m\xc3\xbcller@x.de\n")
                           << QStringLiteral("müller@x.de");
}

void TextHelpersTest::readDefaultEmail() {
    QFETCH(bool, present);
    QFETCH(QByteArray, content);
    QFETCH(QString, email);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const AppFoldersGuard guard;
    setAppFolders(AppFolders::under(dir.path()));
    if (present)
        QVERIFY(writeFile(dir.filePath(QStringLiteral("email.txt")), content));

    QCOMPARE(ReadDefaultEmail(), email);
}

void TextHelpersTest::dotCutting_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("cut");
    QTest::addColumn<QString>("stem");

    QTest::newRow("several dots") << QStringLiteral("my.form.html") << QStringLiteral("my")
                                  << QStringLiteral("my");
    QTest::newRow("no dot") << QStringLiteral("form") << QStringLiteral("form")
                            << QStringLiteral("form");
    QTest::newRow("leading dot") << QStringLiteral(".hidden.html") << QString()
                                 << QStringLiteral(".hidden.html");
    QTest::newRow("only a dot") << QStringLiteral(".") << QString() << QStringLiteral(".");
    QTest::newRow("dot second") << QStringLiteral("a.") << QStringLiteral("a")
                                << QStringLiteral("a");
    QTest::newRow("empty") << QString() << QString() << QString();
}

void TextHelpersTest::dotCutting() {
    QFETCH(QString, text);
    QFETCH(QString, cut);
    QFETCH(QString, stem);
    QCOMPARE(CutAtFirstDot(text), cut);
    QCOMPARE(StemBeforeFirstDot(text), stem);
}

void TextHelpersTest::trailingSeparators_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("slash");
    QTest::addColumn<QString>("backslash");

    QTest::newRow("empty stays empty") << QString() << QString() << QString();
    QTest::newRow("windows path") << QStringLiteral("C:\\Temp") << QStringLiteral("C:\\Temp/")
                                  << QStringLiteral("C:\\Temp\\");
    QTest::newRow("ends with slash") << QStringLiteral("C:\\Temp/") << QStringLiteral("C:\\Temp/")
                                     << QStringLiteral("C:\\Temp/");
    QTest::newRow("ends with backslash")
        << QStringLiteral("/srv/www\\") << QStringLiteral("/srv/www\\")
        << QStringLiteral("/srv/www\\");
    QTest::newRow("root") << QStringLiteral("/") << QStringLiteral("/") << QStringLiteral("/");
}

void TextHelpersTest::trailingSeparators() {
    QFETCH(QString, text);
    QFETCH(QString, slash);
    QFETCH(QString, backslash);
    QCOMPARE(WithTrailingSlash(text), slash);
    QCOMPARE(WithTrailingBackslash(text), backslash);
}

void TextHelpersTest::fileNamePart_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("name");

    QTest::newRow("plain name") << QStringLiteral("logo.jpg") << QStringLiteral("logo.jpg");
    QTest::newRow("climbs with slashes")
        << QStringLiteral("../../etc/passwd") << QStringLiteral("passwd");
    QTest::newRow("climbs with backslashes")
        << QStringLiteral("..\\..\\boot.ini") << QStringLiteral("boot.ini");
    QTest::newRow("backslash after slash")
        << QStringLiteral("a/b\\c.gif") << QStringLiteral("c.gif");
    QTest::newRow("slash after backslash")
        << QStringLiteral("a\\b/c.gif") << QStringLiteral("c.gif");
    QTest::newRow("absolute") << QStringLiteral("/tmp/x.png") << QStringLiteral("x.png");
    QTest::newRow("folder only") << QStringLiteral("pics/") << QString();
    QTest::newRow("empty") << QString() << QString();
}

void TextHelpersTest::fileNamePart() {
    QFETCH(QString, path);
    QFETCH(QString, name);
    QCOMPARE(FileNamePart(path), name);
}

void TextHelpersTest::deleteMatchingFiles_data() {
    QTest::addColumn<QString>("mask");
    QTest::addColumn<QStringList>("remainingFiles");

    QTest::newRow("every file") << QStringLiteral("*.*") << QStringList();
    QTest::newRow("one extension")
        << QStringLiteral("*.txt")
        << QStringList{QStringLiteral(".hidden"), QStringLiteral("noext"),
                       QStringLiteral("page.html")};
}

// Folders, also ones whose names match the mask, and their contents always stay.
void TextHelpersTest::deleteMatchingFiles() {
    QFETCH(QString, mask);
    QFETCH(QStringList, remainingFiles);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QDir root(dir.path());
    QVERIFY(root.mkdir(QStringLiteral("sub")));
    QVERIFY(root.mkdir(QStringLiteral("keep.txt")));
    const QStringList nested{QStringLiteral("sub/inner.txt"), QStringLiteral("sub/noext"),
                             QStringLiteral("keep.txt/inner.txt")};
    const QStringList plain{QStringLiteral("a.txt"), QStringLiteral("noext"),
                            QStringLiteral(".hidden"), QStringLiteral("page.html")};
    for (const QString& name : nested + plain)
        QVERIFY(writeFile(root.filePath(name), "x"));

    DeleteMatchingFiles(dir.path() + u'/', mask);

    QCOMPARE(root.entryList(QDir::Files | QDir::Hidden, QDir::Name), remainingFiles);
    QCOMPARE(root.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name),
             (QStringList{QStringLiteral("keep.txt"), QStringLiteral("sub")}));
    for (const QString& name : nested)
        QVERIFY2(QFile::exists(root.filePath(name)), qPrintable(name));
}

QTEST_GUILESS_MAIN(TextHelpersTest)
#include "tst_text_helpers.moc"
