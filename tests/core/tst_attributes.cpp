#include "core/attributes.h"
#include "core/form_error.h"

#include <QDomDocument>
#include <QTest>

class AttributesTest : public QObject {
    Q_OBJECT

private slots:
    void getIntAttr_data();
    void getIntAttr();
    void getTextAttr();
    void colorToText_data();
    void colorToText();
    void hexTextToColor_data();
    void hexTextToColor();
    void hashTextToColor_data();
    void hashTextToColor();
    void attrEquals_data();
    void attrEquals();
    void readColorAttr_data();
    void readColorAttr();
};

namespace {

// A record holding value under the name "a", or no attribute when value is null.
QDomElement record(const QString& value) {
    static QDomDocument doc;
    QDomElement node = doc.createElement(QStringLiteral("r"));
    if (!value.isNull())
        node.setAttribute(QStringLiteral("a"), value);
    return node;
}

constexpr Color kRed = rgbColor(255, 0, 0);
constexpr Color kGreen = rgbColor(0, 255, 0);
constexpr Color kBlue = rgbColor(0, 0, 255);

} // namespace

void AttributesTest::getIntAttr_data() {
    QTest::addColumn<QString>("value");
    QTest::addColumn<int>("result");

    const int fallback = 200;
    QTest::newRow("decimal") << QStringLiteral("42") << 42;
    QTest::newRow("negative") << QStringLiteral("-7") << -7;
    QTest::newRow("0x prefix") << QStringLiteral("0x10") << 16;
    QTest::newRow("dollar prefix") << QStringLiteral("$ff") << 255;
    QTest::newRow("largest") << QStringLiteral("2147483647") << 2147483647;
    QTest::newRow("smallest") << QStringLiteral("-2147483648") << int(INT32_MIN);
    QTest::newRow("above range") << QStringLiteral("2147483648") << fallback;
    QTest::newRow("below range") << QStringLiteral("-2147483649") << fallback;
    QTest::newRow("far out of range") << QStringLiteral("99999999999999999999") << fallback;
    QTest::newRow("hex above 32 bits") << QStringLiteral("0x100000000") << fallback;
    QTest::newRow("letters") << QStringLiteral("abc") << fallback;
    QTest::newRow("trailing garbage") << QStringLiteral("12px") << fallback;
    QTest::newRow("fraction") << QStringLiteral("1.5") << fallback;
    QTest::newRow("prefix only") << QStringLiteral("0x") << fallback;
    QTest::newRow("double sign") << QStringLiteral("--5") << fallback;
    QTest::newRow("empty") << QStringLiteral("") << fallback;
    QTest::newRow("missing") << QString() << fallback;
}

void AttributesTest::getIntAttr() {
    QFETCH(QString, value);
    QFETCH(int, result);
    QCOMPARE(::getIntAttr(record(value), QStringLiteral("a"), 200), result);
}

void AttributesTest::getTextAttr() {
    QDomDocument doc;
    QVERIFY(doc.setContent(QStringLiteral("<r name=\"a &amp; b&#10;c\"/>")));
    const QDomElement node = doc.documentElement();
    QCOMPARE(::getTextAttr(node, QStringLiteral("name")), QStringLiteral("a & b\nc"));
    QCOMPARE(::getTextAttr(node, QStringLiteral("Name")), QString()); // names are case-sensitive
    QCOMPARE(::getTextAttr(node, QStringLiteral("missing")), QString());
    QCOMPARE(::getTextAttr(QDomElement(), QStringLiteral("name")), QString());
}

void AttributesTest::colorToText_data() {
    QTest::addColumn<Color>("color");
    QTest::addColumn<QString>("hex");

    QTest::newRow("red") << kRed << QStringLiteral("0xFF0000");
    QTest::newRow("blue") << kBlue << QStringLiteral("0x0000FF");
    QTest::newRow("white") << kWhite << QStringLiteral("0xFFFFFF");
    QTest::newRow("black") << kBlack << QStringLiteral("0x000000");
    QTest::newRow("theme default") << rgbColor(255, 255, 153) << QStringLiteral("0xFFFF99");
    QTest::newRow("padding and order") << rgbColor(1, 0x2a, 0xb3) << QStringLiteral("0x012AB3");
}

// Both writers, and reading their text back, which the description file relies on.
void AttributesTest::colorToText() {
    QFETCH(Color, color);
    QFETCH(QString, hex);

    const QString hash = u'#' + hex.mid(2);
    QCOMPARE(colorToHexText(color), hex);
    QCOMPARE(colorToHashText(color), hash);
    QCOMPARE(::hexTextToColor(hex), color);
    QCOMPARE(::hashTextToColor(hash), color);
}

void AttributesTest::hexTextToColor_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<Color>("color");

    QTest::newRow("0x prefix") << QStringLiteral("0xFF0000") << true << kRed;
    QTest::newRow("lower case") << QStringLiteral("0xff0000") << true << kRed;
    QTest::newRow("dollar prefix") << QStringLiteral("$00FF00") << true << kGreen;
    QTest::newRow("decimal") << QStringLiteral("255") << true << kBlue;
    QTest::newRow("only low 24 bits") << QStringLiteral("0x7F0000FF") << true << kBlue;
    QTest::newRow("hash") << QStringLiteral("#FF0000") << false << kBlack;
    QTest::newRow("negative") << QStringLiteral("-1") << false << kBlack;
    QTest::newRow("negative hex") << QStringLiteral("-0x10") << false << kBlack;
    QTest::newRow("bare hex digits") << QStringLiteral("FF0000") << false << kBlack;
    QTest::newRow("garbage") << QStringLiteral("red") << false << kBlack;
    QTest::newRow("not ASCII") << QStringLiteral("grün") << false << kBlack;
    QTest::newRow("prefix only") << QStringLiteral("0x") << false << kBlack;
    QTest::newRow("empty") << QString() << false << kBlack;
}

void AttributesTest::hexTextToColor() {
    QFETCH(QString, text);
    QFETCH(bool, valid);
    QFETCH(Color, color);

    if (valid) {
        QCOMPARE(::hexTextToColor(text), color);
        return;
    }
    try {
        const Color read = ::hexTextToColor(text);
        QFAIL(qPrintable(QStringLiteral("read as %1").arg(read, 0, 16)));
    } catch (const FormError& error) {
        QVERIFY(error.message().contains(text));
        // Code that catches any exception shows the same message.
        const std::exception& caught = error;
        QCOMPARE(QString::fromUtf8(caught.what()), error.message());
    }
}

void AttributesTest::hashTextToColor_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<Color>("color");

    QTest::newRow("hash") << QStringLiteral("#FF0000") << true << kRed;
    QTest::newRow("without hash") << QStringLiteral("FF0000") << true << kRed;
    QTest::newRow("lower case") << QStringLiteral("#0000ff") << true << kBlue;
    QTest::newRow("several hashes") << QStringLiteral("##00FF00#") << true << kGreen;
    QTest::newRow("negative") << QStringLiteral("#-1") << false << kBlack;
    QTest::newRow("not hex") << QStringLiteral("#GG0000") << false << kBlack;
    QTest::newRow("hash only") << QStringLiteral("#") << false << kBlack;
}

void AttributesTest::hashTextToColor() {
    QFETCH(QString, text);
    QFETCH(bool, valid);
    QFETCH(Color, color);

    if (valid)
        QCOMPARE(::hashTextToColor(text), color);
    else
        QVERIFY_THROWS_EXCEPTION(FormError, ::hashTextToColor(text));
}

void AttributesTest::attrEquals_data() {
    QTest::addColumn<QString>("value");
    QTest::addColumn<bool>("equal");

    QTest::newRow("same") << QStringLiteral("true") << true;
    QTest::newRow("other case") << QStringLiteral("True") << false;
    QTest::newRow("surrounding space") << QStringLiteral(" true") << false;
    QTest::newRow("other value") << QStringLiteral("false") << false;
    QTest::newRow("empty") << QStringLiteral("") << false;
    QTest::newRow("missing") << QString() << false;
}

void AttributesTest::attrEquals() {
    QFETCH(QString, value);
    QFETCH(bool, equal);
    QCOMPARE(::attrEquals(record(value), QStringLiteral("a"), QLatin1String("true")), equal);
}

void AttributesTest::readColorAttr_data() {
    QTest::addColumn<QString>("value");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<Color>("result");

    QTest::newRow("colour") << QStringLiteral("0x00FF00") << true << kGreen;
    QTest::newRow("black replaces") << QStringLiteral("0x000000") << true << kBlack;
    QTest::newRow("empty keeps") << QStringLiteral("") << true << kBlue;
    QTest::newRow("missing keeps") << QString() << true << kBlue;
    QTest::newRow("hash form fails") << QStringLiteral("#FF0000") << false << kBlue;
    QTest::newRow("garbage fails") << QStringLiteral("blue") << false << kBlue;
}

void AttributesTest::readColorAttr() {
    QFETCH(QString, value);
    QFETCH(bool, valid);
    QFETCH(Color, result);

    Color target = kBlue;
    if (valid)
        ::readColorAttr(record(value), QStringLiteral("a"), target);
    else
        QVERIFY_THROWS_EXCEPTION(FormError,
                                 ::readColorAttr(record(value), QStringLiteral("a"), target));
    QCOMPARE(target, result);
}

QTEST_GUILESS_MAIN(AttributesTest)
#include "tst_attributes.moc"
