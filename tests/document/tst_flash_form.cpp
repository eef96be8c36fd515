/*
 * Drives ZXFlashForm through a RecordingHost and checks what the form does as elements are added,
 * named, selected and styled, and when it is released. Each test builds a new form on its own
 * host, so only the global copyStyleOnCreate flag carries over between tests, and init sets it
 * back to true before each one. Most data-driven tests pair a _data slot that declares columns and
 * rows with a test slot that fetches them by column name, or compares against them with QTEST.
 */
#include "document/flash_form.h"
#include "elements/bk_image.h"
#include "elements/button.h"
#include "elements/check_box.h"
#include "elements/label.h"
#include "elements/style_copy.h"
#include "elements/text_field.h"
#include "platform/app_folders.h"
#include "test_support.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

// Qt Test runs every private slot as a test function, and a slot named X_data supplies the rows
// for slot X.
class TestFlashForm : public QObject {
    Q_OBJECT

private slots:
    // Runs before every test function and before every data row, so a test that turns style
    // copying off cannot change the result of a later test.
    void init() { copyStyleOnCreate = true; }

    void cascadePlacement_data();
    void cascadePlacement();
    void threeNewElementsCascade();
    void derivedOutputNames_data();
    void derivedOutputNames();
    void newElementIsSelectedAndMarksTheForm();
    void elementsFromRecordsKeepTheirPlace();
    void buttonAndEmailBoxQueries();
    void uniqueNamesTakeTheLowestFreeNumber();
    void releaseAsksOnlyWhenModified_data();
    void releaseAsksOnlyWhenModified();
    void newFormSettings();
    void newElementsCopyTheLastOfTheirKind();
};

// Each row places one text input at existing and expects the next label's top-left. In these rows
// a cascade slot counts as taken when an existing element shares its left or its top edge. For
// example, (0,100) shares x = 0 with the origin, so the label moves to the next step, (10,24).
// (10,100) shares neither coordinate with (0,0), so the label stays at the origin.
void TestFlashForm::cascadePlacement_data() {
    QTest::addColumn<QPoint>("existing");
    QTest::addColumn<QPoint>("expected");
    QTest::newRow("left edge taken") << QPoint(0, 100) << QPoint(10, 24);
    QTest::newRow("top edge taken") << QPoint(55, 0) << QPoint(10, 24);
    QTest::newRow("neither taken") << QPoint(10, 100) << QPoint(0, 0);
    QTest::newRow("second step taken") << QPoint(20, 24) << QPoint(0, 0);
}

// moveTo is called after addTextInput returns, so the label's cascade is computed against the
// moved position and not against the input's own cascade slot.
void TestFlashForm::cascadePlacement() {
    QFETCH(QPoint, existing);
    QFETCH(QPoint, expected);
    RecordingHost host;
    ZXFlashForm form(host);
    form.addTextInput().moveTo(existing.x(), existing.y());
    QCOMPARE(form.addLabel().bounds().topLeft(), expected);
}

// With nothing in the way, each new element is 10 to the right of the last and 24 lower: (0,0),
// (10,24), (20,48).
void TestFlashForm::threeNewElementsCascade() {
    RecordingHost host;
    ZXFlashForm form(host);
    QCOMPARE(form.addTextInput().bounds().topLeft(), QPoint(0, 0));
    QCOMPARE(form.addCheckBox().bounds().topLeft(), QPoint(10, 24));
    QCOMPARE(form.addButton().bounds().topLeft(), QPoint(20, 48));
}

// The rows show how the stem is taken. It is the text before the first dot, lower-cased, so
// "my.form.xml" gives "my". A name without a dot is used whole. A name whose only dot is its first
// character is also kept whole, so ".form" gives ".form.html".
void TestFlashForm::derivedOutputNames_data() {
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QString>("html");
    QTest::addColumn<QString>("handler");
    QTest::addColumn<QString>("movie");
    QTest::newRow("several dots") << "my.form.xml"
                                  << "my.html"
                                  << "my.php"
                                  << "my.swf";
    QTest::newRow("no dot, upper case") << "MyForm"
                                        << "myform.html"
                                        << "myform.php"
                                        << "myform.swf";
    QTest::newRow("leading dot stays whole") << ".form"
                                             << ".form.html"
                                             << ".form.php"
                                             << ".form.swf";
}

// QTEST compares each value with the named column of the current row. The handler name ends up in
// settings.url, not in a field of its own.
void TestFlashForm::derivedOutputNames() {
    QFETCH(QString, fileName);
    RecordingHost host;
    ZXFlashForm form(host);
    form.fileName = fileName;
    form.deriveOutputNames();
    QTEST(form.htmlName, "html");
    QTEST(form.settings.url, "handler");
    QTEST(form.movieName, "movie");
}

// The form starts unmodified. Adding an element selects it and clears the selection of the one
// before it. It also makes it the current element, shows the host's panel for it and reports its
// position as "Left = x|Top = y". The second input sits at the second cascade step, (10,24).
void TestFlashForm::newElementIsSelectedAndMarksTheForm() {
    RecordingHost host;
    ZXFlashForm form(host);
    QVERIFY(!form.modified());
    ZXFormTextField& first = form.addTextInput();
    ZXFormTextField& second = form.addTextInput();
    QVERIFY(!first.selected());
    QVERIFY(second.selected());
    QCOMPARE(form.currentElement(), &second);
    QCOMPARE(host.panelShownFor, &second);
    QCOMPARE(host.coordinates, QStringLiteral("Left = 10|Top = 24"));
    QVERIFY(form.modified());
    // Handles are expected to be positive and to differ between elements.
    QVERIFY(first.handle() > 0 && second.handle() != first.handle());
}

// Both elements come from a record at (0,0). The second one keeps those coordinates instead of
// being moved along the cascade, which new elements from addTextInput would be.
void TestFlashForm::elementsFromRecordsKeepTheirPlace() {
    RecordingHost host;
    ZXFlashForm form(host);
    QDomDocument document;
    QVERIFY(document.setContent(QByteArray("<textinput x=\"0\" y=\"0\"/>")));
    form.addFromRecord(ElementKind::TextInput, document.documentElement());
    ZXFormBaseComponent& second =
        form.addFromRecord(ElementKind::TextInput, document.documentElement());
    QCOMPARE(second.bounds().topLeft(), QPoint(0, 0));
}

// A button with isBrowse set counts as a browse button only. hasSubmitButton turns true only once
// a plain button is added.
void TestFlashForm::buttonAndEmailBoxQueries() {
    RecordingHost host;
    ZXFlashForm form(host);
    QVERIFY(!form.hasSubmitButton() && !form.hasBrowseButton());
    form.addButton().isBrowse = true;
    QVERIFY(!form.hasSubmitButton());
    QVERIFY(form.hasBrowseButton());
    form.addButton();
    QVERIFY(form.hasSubmitButton());

    // findEmailBox returns nullptr when no field is marked. When several are marked it returns the
    // earliest marked one, here the second input and not the third.
    QCOMPARE(form.findEmailBox(), nullptr);
    form.addTextInput();
    ZXFormTextField& second = form.addTextInput();
    ZXFormTextField& third = form.addTextInput();
    second.emailBox = third.emailBox = true;
    QCOMPARE(form.findEmailBox(), &second);
}

// Labels are named with the "My Text " prefix and the lowest number that no element's name takes
// exactly. Renaming the third label to Greeting frees 3, which the next label then gets.
void TestFlashForm::uniqueNamesTakeTheLowestFreeNumber() {
    RecordingHost host;
    ZXFlashForm form(host);
    ZXFormLabel& first = form.addLabel();
    form.addLabel();
    ZXFormLabel& third = form.addLabel();
    QCOMPARE(third.name(), QStringLiteral("My Text 3"));
    third.setName(QStringLiteral("Greeting"));
    QCOMPARE(form.addLabel().name(), QStringLiteral("My Text 3"));
    first.setName(QStringLiteral("Title"));
    // Renaming the first label frees 1. uniqueName only computes the name and adds no element.
    QCOMPARE(form.uniqueName(QStringLiteral("My Text ")), QStringLiteral("My Text 1"));
    // The comparison is exact: another letter case does not take the number.
    first.setName(QStringLiteral("my text 1"));
    QCOMPARE(form.uniqueName(QStringLiteral("My Text ")), QStringLiteral("My Text 1"));
    // Text inputs use their own prefix, so their numbering starts at 1 no matter how many labels
    // exist.
    QCOMPARE(form.addTextInput().name(), QStringLiteral("My Input Box 1"));
}

// questions is how many prompts the host records, saves is how many times the host was asked to
// save, and released is what release returns. Yes saves, and release then succeeds only if the
// save does. No releases without saving, and Cancel refuses to release. An unmodified form is
// released without any question, even though an answer is scripted.
void TestFlashForm::releaseAsksOnlyWhenModified_data() {
    QTest::addColumn<bool>("modified");
    QTest::addColumn<Prompts::Answer>("answer");
    QTest::addColumn<bool>("saveSucceeds");
    QTest::addColumn<int>("questions");
    QTest::addColumn<int>("saves");
    QTest::addColumn<bool>("released");
    using A = Prompts::Answer;
    QTest::newRow("Yes saves") << true << A::Yes << true << 1 << 1 << true;
    QTest::newRow("Yes, but the save did not happen") << true << A::Yes << false << 1 << 1 << false;
    QTest::newRow("No discards") << true << A::No << true << 1 << 0 << true;
    QTest::newRow("Cancel keeps the form") << true << A::Cancel << true << 1 << 0 << false;
    QTest::newRow("unchanged closes quietly") << false << A::Yes << true << 0 << 0 << true;
}

// The scripted choices hold the answer the host gives to the next question, and asked records the
// text of every question put.
void TestFlashForm::releaseAsksOnlyWhenModified() {
    QFETCH(bool, modified);
    QFETCH(Prompts::Answer, answer);
    RecordingHost host;
    // The answer is queued before the form is built, so the host is fully scripted before the form
    // can ask anything.
    host.scripted().choices = {answer};
    QFETCH(bool, saveSucceeds);
    host.saveSucceeds = saveSucceeds;
    ZXFlashForm form(host);
    form.setModified(modified);
    QTEST(form.release(), "released");
    QTEST(int(host.scripted().asked.size()), "questions");
    QTEST(host.saves, "saves");
    if (modified)
        QCOMPARE(host.scripted().asked.first(), QStringLiteral("Save changes to your form?"));
}

void TestFlashForm::newFormSettings() {
    const FormSettings atStartup;
    QVERIFY(!atStartup.showThankYouMessage);
    QCOMPARE(atStartup.thankYouPage, QStringLiteral("http://"));
    QVERIFY(!atStartup.hasThankYouPage());

    QTemporaryDir app;
    QFile email(app.filePath(QStringLiteral("email.txt")));
    QVERIFY(email.open(QIODevice::WriteOnly));
    email.write(" results@example.com \r\nsecond@example.com\r\n");
    email.close();
    // The global folders are pointed at the temporary folder only around forNewForm and are
    // restored before any comparison, so a failing QCOMPARE, which returns early, cannot leave
    // them changed.
    const AppFolders saved = appFolders();
    setAppFolders(AppFolders::under(app.path()));
    const FormSettings fresh = FormSettings::forNewForm(true);
    setAppFolders(saved);
    // mailTo keeps the first line of email.txt as written, with its spaces, and drops the CR LF
    // and the second address.
    QCOMPARE(fresh.mailTo, QStringLiteral(" results@example.com "));
    QVERIFY(fresh.showThankYouMessage);
    QVERIFY(fresh.includeResults);
    QVERIFY(!fresh.hasThankYouPage());
    QCOMPARE(fresh.reqMessage, QStringLiteral("One or More Fields are Required"));
}

// A new check box copies bold, font colour and background from the last check box, even though a
// label was added in between.
void TestFlashForm::newElementsCopyTheLastOfTheirKind() {
    RecordingHost host;
    ZXFlashForm form(host);
    ZXFormCheckBox& styled = form.addCheckBox();
    styled.setFontBold(true);
    styled.fontColor = rgbColor(0, 0, 255);
    styled.bkColor = rgbColor(1, 2, 3);
    form.addLabel();
    ZXFormCheckBox& copy = form.addCheckBox();
    QVERIFY(copy.fontBold());
    QCOMPARE(copy.fontColor, rgbColor(0, 0, 255));
    QCOMPARE(copy.bkColor, rgbColor(1, 2, 3));

    // A new label copies the previous label's font name but not its size: 24 was set, and the next
    // label has 10.
    ZXFormLabel& label = form.addLabel();
    label.setFontSize(24);
    label.setFontName(QStringLiteral("Liberation Serif"));
    ZXFormLabel& nextLabel = form.addLabel();
    QCOMPARE(nextLabel.fontName(), QStringLiteral("Liberation Serif"));
    QCOMPARE(nextLabel.fontSize(), 10);

    // The bold set on one button does not reach the next button.
    ZXFormButton& button = form.addButton();
    button.setFontBold(true);
    QVERIFY(!form.addButton().fontBold());

    // With copyStyleOnCreate off, a new check box takes none of the earlier check boxes' style.
    // init turns it back on for the next test.
    copyStyleOnCreate = false;
    QVERIFY(!form.addCheckBox().fontBold());
}

// QTEST_MAIN supplies main(). The .moc include is needed because the Q_OBJECT class is declared in
// this .cpp file.
QTEST_MAIN(TestFlashForm)
#include "tst_flash_form.moc"
