/*
 * Tests the editing commands of a form (alignment, nudging, deleting, undo, copy, cut and paste)
 * and how pictures and button kinds survive them. The undo history holds XML text entries: a
 * delete records the removed elements' own records, a move records a move tag with the old
 * position, and undo applies the last entry and removes it. Clipboard text is a global string,
 * cleared in init along with a new host and form, so it outlives a form but not a test slot.
 * Setting host_.ctrl makes a new or newly selected element join the selection instead of replacing
 * it.
 */
#include "core/form_error.h"
#include "document/clipboard.h"
#include "document/description_file.h"
#include "document/flash_form.h"
#include "elements/bk_image.h"
#include "elements/button.h"
#include "elements/style_copy.h"
#include "elements/text_area.h"
#include "elements/text_field.h"
#include "test_support.h"

#include <QTemporaryDir>
#include <QTest>

// Needed so that ElementKind can be a QTest data column.
Q_DECLARE_METATYPE(ElementKind)

namespace {

// Builds the exact undo entry text for moving e back to left, top; entries are compared as
// strings, so attribute order and the empty closing tag must match what the form writes.
QString move(const ZXFormBaseComponent& e, int left, int top) {
    return QStringLiteral("<move handle=\"%1\" left=\"%2\" top=\"%3\"></move>")
        .arg(e.handle())
        .arg(left)
        .arg(top);
}

QPoint position(const ZXFormBaseComponent& e) {
    return e.bounds().topLeft();
}

} // namespace

class TestEditing : public QObject {
    Q_OBJECT

private slots:
    void init();

    void alignments_data();
    void alignments();
    void alignmentWithoutSelectionRecordsNothing();
    void nudgeRecordsEveryMovedElementOnce();
    void deletingRecordsTheRecordsLastFirst();
    void deletingNothingRecordsAnEmptyEntry();
    void deletingOneElementLeavesNoCurrentElement();
    void picturesComeBackFromTheirFolder_data();
    void picturesComeBackFromTheirFolder();
    void missingButtonPictureKeepsItsName_data();
    void missingButtonPictureKeepsItsName();
    void undoAppliesMovesAndResizes();
    void undoSurvivesBrokenEntries();
    void copyAndPasteRenameAndOffset();
    void clipboardOutlivesTheForm();
    void cutIsUndoneByOneUndo();
    void browseButtonComesBackAsBrowseButton();

private:
    // Its ctrl flag controls whether selecting adds to the selection, and it records the panel,
    // coordinate text and notices.
    RecordingHost host_;
    std::unique_ptr<ZXFlashForm> form_;
};

void TestEditing::init() {
    copyStyleOnCreate = true;
    // The clipboard is global, so it is cleared here or text copied in one slot would be pasted in
    // the next.
    clipboardText.clear();
    host_ = RecordingHost();
    // Made with default settings, unlike the description tests, and with no folder until a file is
    // loaded.
    form_ = std::make_unique<ZXFlashForm>(host_);
}

void TestEditing::alignments_data() {
    QTest::addColumn<int>("command");
    QTest::addColumn<QPoint>("first");
    QTest::addColumn<QPoint>("second");
    // Two elements at (10, 5) 50 x 20 and (100, 40) 20 x 30.
    QTest::newRow("left") << 0 << QPoint(10, 5) << QPoint(10, 40);
    // Each command moves the selection to its extreme edge. For right, a's right edge is 60 and
    // b's is 120, so a moves to 120 - 50 = 70; for bottom, a's bottom is 25 and b's 70, so a's top
    // becomes 70 - 20 = 50.
    QTest::newRow("right") << 1 << QPoint(70, 5) << QPoint(100, 40);
    QTest::newRow("top") << 2 << QPoint(10, 5) << QPoint(100, 5);
    QTest::newRow("bottom") << 3 << QPoint(10, 50) << QPoint(100, 40);
}

void TestEditing::alignments() {
    QFETCH(int, command);
    ZXFormBaseComponent& a = form_->addTextArea();
    ZXFormBaseComponent& b = form_->addTextArea();
    form_->addTextArea().moveTo(300, 300); // not selected: stays
    a.setBounds(10, 5, 50, 20);
    b.setBounds(100, 40, 20, 30);
    form_->deselectAll();
    // With ctrl held, b and then a join the selection, leaving the third area out.
    host_.ctrl = true;
    b.Select();
    a.Select();
    // Cleared so the check below shows that aligning does not mark the form modified.
    form_->setModified(false);
    // Indexed by the data column: 0 left, 1 right, 2 top, 3 bottom.
    const std::array<void (ZXFlashForm::*)(), 4> commands{
        &ZXFlashForm::alignLeft, &ZXFlashForm::alignRight, &ZXFlashForm::alignTop,
        &ZXFlashForm::alignBottom};
    (form_.get()->*commands[command])();
    QTEST(position(a), "first");
    QTEST(position(b), "second");
    QCOMPARE(position(*form_->elements()[2]), QPoint(300, 300));
    // One entry holds the old position of each selected element, a (selected last) before b, and
    // unselected elements get no move.
    QCOMPARE(form_->undoHistory.entries().last(), QStringLiteral("<undo>") + move(a, 10, 5) +
                                                      move(b, 100, 40) + QStringLiteral("</undo>"));
    QVERIFY(!form_->modified());

    // Undo puts both back where they were before the alignment.
    form_->undo();
    QCOMPARE(position(a), QPoint(10, 5));
    QCOMPARE(position(b), QPoint(100, 40));
}

void TestEditing::alignmentWithoutSelectionRecordsNothing() {
    form_->addTextInput();
    form_->deselectAll(); // a current element, nothing selected
    form_->alignLeft();
    // With nothing selected, aligning records no undo entry at all.
    QVERIFY(form_->undoHistory.isEmpty());
}

void TestEditing::nudgeRecordsEveryMovedElementOnce() {
    ZXFormBaseComponent& a = form_->addTextInput();
    host_.ctrl = true;
    ZXFormBaseComponent& b = form_->addTextInput();
    ZXFormBaseComponent& c = form_->addTextInput();
    form_->setModified(false);
    form_->nudgeSelected(1, 0);
    // New inputs are placed at (0, 0), (10, 24) and (20, 48); the single entry lists the most
    // recently added first, each with its old position.
    QCOMPARE(form_->undoHistory.entries(),
             QStringList{QStringLiteral("<undo>") + move(c, 20, 48) + move(b, 10, 24) +
                         move(a, 0, 0) + QStringLiteral("</undo>")});
    QCOMPARE(position(a), QPoint(1, 0));
    QCOMPARE(position(c), QPoint(21, 48));
    // The host's coordinate text shows Left = 1 and Top = 0 after the nudge.
    QCOMPARE(host_.coordinates, QStringLiteral("Left = 1|Top = 0"));
    QVERIFY(!form_->modified());

    form_->deselectAll();
    form_->nudgeSelected(0, -1);
    // Nudging with nothing selected adds no second entry.
    QCOMPARE(form_->undoHistory.size(), 1);
}

void TestEditing::deletingRecordsTheRecordsLastFirst() {
    ZXFormBaseComponent& a = form_->addTextInput();
    host_.ctrl = true;
    ZXFormBaseComponent& b = form_->addButton();
    // Built before the delete, while the elements still exist; the button, added last, is recorded
    // first.
    const QString expected =
        QStringLiteral("<undo>") + b.WriteRecord() + a.WriteRecord() + QStringLiteral("</undo>");
    const QString nameA = a.name();
    form_->deleteSelected();
    QCOMPARE(form_->undoHistory.entries(), QStringList{expected});
    QVERIFY(form_->elements().empty());
    QCOMPARE(form_->currentElement(), nullptr);
    // Deleting clears the current element, the host's panel and the coordinate text.
    QCOMPARE(host_.panelShownFor, nullptr);
    QVERIFY(host_.coordinates.isEmpty());
    // The deleted input's name is free again, so the next unique name starts at 1.
    QCOMPARE(form_->uniqueName(QStringLiteral("My Input Box ")), QStringLiteral("My Input Box 1"));

    form_->undo(); // B first, then A, each a new element at the end
    QCOMPARE(form_->elements().size(), size_t(2));
    QCOMPARE(form_->elements()[0]->kind(), ElementKind::Button);
    // The input comes back under its old name.
    QCOMPARE(form_->elements()[1]->name(), nameA);
    QVERIFY(form_->undoHistory.isEmpty());
}

void TestEditing::deletingNothingRecordsAnEmptyEntry() {
    form_->addTextInput();
    form_->deselectAll();
    form_->deleteSelected();
    // An empty entry is still recorded; undoing it only removes it and changes no element.
    QCOMPARE(form_->undoHistory.entries(), QStringList{QStringLiteral("<undo></undo>")});
    form_->undo();
    QVERIFY(form_->undoHistory.isEmpty());
    QCOMPARE(form_->elements().size(), size_t(1));
    // Undo on an empty history must neither throw nor change anything.
    form_->undo(); // nothing left: nothing happens
}

// Clear Image deletes the background picture while another element is the current one.
void TestEditing::deletingOneElementLeavesNoCurrentElement() {
    ZXFormBkImage& picture = form_->addImage();
    ZXFormBaseComponent& input = form_->addTextInput();
    QCOMPARE(form_->currentElement(), &input);
    // Deleting an element that is not current still leaves no current element, while the remaining
    // input stays selected.
    form_->deleteElement(picture);
    QCOMPARE(form_->currentElement(), nullptr);
    QVERIFY(input.selected());
    QCOMPARE(form_->elements().size(), size_t(1));
}

void TestEditing::picturesComeBackFromTheirFolder_data() {
    QTest::addColumn<ElementKind>("kind");
    QTest::addColumn<bool>("background");
    QTest::addColumn<QString>("how");
    QTest::newRow("image deleted, undone") << ElementKind::Image << false << "undo";
    // The background picture is deleted alone through deleteElement, and one undo must bring it
    // back.
    QTest::newRow("background cleared, undone") << ElementKind::Image << true << "undo one";
    QTest::newRow("image pasted") << ElementKind::Image << false << "paste";
    QTest::newRow("button picture deleted, undone") << ElementKind::Button << false << "undo";
    QTest::newRow("button picture pasted") << ElementKind::Button << false << "paste";
}

// On a form never saved the form has no folder: the picture must come from where it was taken.
void TestEditing::picturesComeBackFromTheirFolder() {
    QFETCH(ElementKind, kind);
    QFETCH(bool, background);
    QFETCH(QString, how);
    QTemporaryDir pictures;
    const QString folder = pictures.path() + u'/';
    QImage red(30, 20, QImage::Format_RGB32);
    red.fill(Qt::red);
    QVERIFY(red.save(folder + QStringLiteral("logo.jpg")));
    // Precondition: the form was never saved, so the picture can only be found through the folder
    // stored on the element.
    QVERIFY(form_->folder.isEmpty());

    if (kind == ElementKind::Image) {
        ZXFormBkImage& image = form_->addImage();
        // The picture is loaded from its own folder, and the element is given the name and folder
        // it must keep after the delete or paste.
        QVERIFY(image.LoadPicture(folder + QStringLiteral("logo.jpg")));
        image.image = QStringLiteral("logo.jpg");
        image.imageFolder = folder;
        image.isBackground = background;
    } else {
        QVERIFY(form_->addButton().LoadPicture(folder + QStringLiteral("logo.jpg")));
    }
    // The element just added is the selected one, so deleteSelected and copySelection act on it
    // alone.
    ZXFormBaseComponent& original = *form_->elements().back();
    if (how == u"paste") {
        form_->copySelection();
        form_->paste();
    } else {
        if (how == u"undo one")
            form_->deleteElement(original);
        else
            form_->deleteSelected();
        QVERIFY(form_->elements().empty());
        form_->undo();
    }

    // After a paste this is the copy; after an undo it is the restored element, added again at the
    // end.
    const auto& back = static_cast<const PictureElement&>(*form_->elements().back());
    QVERIFY(back.hasPicture());
    QCOMPARE(back.picture().size(), QSize(30, 20));
    // The element's size is taken from the 30 x 20 picture.
    QCOMPARE(back.bounds().size(), QSize(30, 20));
    QCOMPARE(back.image, QStringLiteral("logo.jpg"));
    if (kind == ElementKind::Image) {
        const auto& image = static_cast<const ZXFormBkImage&>(back);
        QCOMPARE(image.imageFolder, folder);
        QCOMPARE(image.isBackground, background);
    } else {
        // A button keeps the full path to its picture file, while an image element keeps only the
        // folder.
        QCOMPARE(static_cast<const ZXFormButton&>(back).imageFolder,
                 folder + QStringLiteral("logo.jpg"));
    }
}

void TestEditing::missingButtonPictureKeepsItsName_data() {
    QTest::addColumn<QString>("how");
    QTest::newRow("deleted, undone") << "undo";
    QTest::newRow("pasted") << "paste";
}

// A form read while its button's picture was missing still names the picture after the button
// comes back: publishing it again must not drop the name.
void TestEditing::missingButtonPictureKeepsItsName() {
    QFETCH(QString, how);
    QTemporaryDir site;
    // The button names a picture that does not exist in the folder, so it is read with no picture.
    QVERIFY(saveFileBytes(site.filePath(QStringLiteral("myform.xml")),
                          "<form><submitbutton name=\"Go\" image=\"gone.jpg\"/></form>"));
    QVERIFY(loadFromFile(*form_, site.path() + u'/', QStringLiteral("myform.xml")));
    // Loading leaves nothing selected, so the button is selected here for the delete or copy.
    form_->elements().back()->Select();
    if (how == u"paste") {
        form_->copySelection();
        form_->paste();
    } else {
        form_->deleteSelected();
        QVERIFY(form_->elements().empty());
        form_->undo();
    }

    const auto& back = static_cast<const ZXFormButton&>(*form_->elements().back());
    QCOMPARE(back.image, QStringLiteral("gone.jpg"));
    // The restored or pasted button must still write the image attribute although it has no
    // picture.
    QVERIFY(back.WriteRecord().contains(QStringLiteral(" image=\"gone.jpg\"")));
}

void TestEditing::undoAppliesMovesAndResizes() {
    ZXFormTextArea& area = form_->addTextArea();
    area.moveTo(10, 20);
    // Marks the start of a drag; only finishMove and resize record entries, so the two moveTo
    // calls record nothing themselves.
    area.HitTest(QPoint(50, 25));
    area.moveTo(40, 60);
    // Records a move back to (10, 20), the position before the drag.
    area.finishMove(QPoint(10, 20), true);
    area.HitTest(QPoint(99, 49));
    // Records the old bounds at (40, 60) with the size 100 x 50 that the first undo must restore.
    area.resize(150, 90);
    form_->setModified(false);

    form_->undo();
    QCOMPARE(area.bounds(), QRect(40, 60, 100, 50));
    form_->undo();
    QCOMPARE(area.bounds(), QRect(10, 20, 100, 50));
    // Exactly two entries were recorded, and undoing them leaves the form unmodified.
    QVERIFY(form_->undoHistory.isEmpty());
    QVERIFY(!form_->modified());
}

void TestEditing::undoSurvivesBrokenEntries() {
    ZXFormBaseComponent& input = form_->addTextInput();
    // Entries are pushed straight onto the history: one naming no live element, one with a
    // non-number left and an unknown tag, and last a cut-off tag.
    form_->undoHistory.push(QStringLiteral("<move handle=\"999999\" left=\"5\"/>"));
    form_->undoHistory.push(
        QStringLiteral("<move handle=\"%1\" left=\"abc\" top=\"7\"/><bogus/>").arg(input.handle()));
    form_->undoHistory.push(QStringLiteral("<move"));
    // The cut-off entry is applied first and throws FormError.
    QVERIFY_THROWS_EXCEPTION(FormError, form_->undo());
    QCOMPARE(form_->undoHistory.size(), 2); // the broken entry is gone all the same
    // The bogus tag is ignored and the move still applies.
    form_->undo();
    QCOMPARE(position(input), QPoint(0, 7)); // missing numbers count as 0
    form_->undo();                           // a handle of no live element changes nothing
    QCOMPARE(position(input), QPoint(0, 7));
}

void TestEditing::copyAndPasteRenameAndOffset() {
    // With nothing selected the clipboard gets an empty form, and pasting it adds no element.
    form_->copySelection();
    QCOMPARE(clipboardText, QStringLiteral("<?xml version=\"1.0\"?>\r\n\r\n<form></form>"));
    form_->paste();
    QVERIFY(form_->elements().empty());

    ZXFormTextField& input = form_->addTextInput();
    input.moveTo(30, 40);
    // The image is given a picture name so that it is not left out of the clipboard.
    ZXFormBkImage& image = form_->addImage();
    image.image = QStringLiteral("logo.png");
    image.moveTo(5, 5);
    host_.ctrl = true;
    // The image is already selected from being added, and with ctrl the input joins it, so both
    // are copied.
    input.Select();
    form_->copySelection();
    QCOMPARE(clipboardText, QStringLiteral("<?xml version=\"1.0\"?>\r\n\r\n<form>") +
                                image.heldRecord() + input.WriteRecord() +
                                QStringLiteral("</form>"));
    // Released so that pasted elements are not added to the old selection.
    host_.ctrl = false;
    form_->paste();
    form_->paste();
    QCOMPARE(form_->elements().size(), size_t(6));
    const auto& pasted = form_->elements(); // the clipboard holds the last selected first
    // Each paste offsets every element by (10, 10) from the clipboard position, not from the
    // previous paste, so both input copies land at (40, 50). The image copies are named 1 and 2,
    // and the inputs continue the input numbering.
    QCOMPARE(pasted[2]->name(), QStringLiteral("1"));
    QCOMPARE(position(*pasted[2]), QPoint(15, 15));
    QCOMPARE(pasted[3]->kind(), ElementKind::TextInput);
    QCOMPARE(pasted[3]->name(), QStringLiteral("My Input Box 2"));
    QCOMPARE(position(*pasted[3]), QPoint(40, 50));
    QCOMPARE(pasted[4]->name(), QStringLiteral("2"));
    QCOMPARE(pasted[5]->name(), QStringLiteral("My Input Box 3"));
    QCOMPARE(position(*pasted[5]), QPoint(40, 50));
    // The last pasted element becomes the current one.
    QCOMPARE(form_->currentElement(), pasted[5].get());
    QVERIFY(copyStyleOnCreate);
}

void TestEditing::clipboardOutlivesTheForm() {
    form_->addTextInput();
    form_->copySelection();
    // The clipboard is not held by the form, so copied text survives replacing it.
    form_ = std::make_unique<ZXFlashForm>(host_);
    form_->paste();
    QCOMPARE(form_->elements().size(), size_t(1));
    // The copy is named My Input Box 2 even though the new form has no other elements.
    QCOMPARE(form_->elements()[0]->name(), QStringLiteral("My Input Box 2"));

    // Cut-off clipboard text makes paste throw FormError, and copyStyleOnCreate must still be true
    // afterwards.
    clipboardText = QStringLiteral("<form><textinput");
    QVERIFY_THROWS_EXCEPTION(FormError, form_->paste());
    QVERIFY(copyStyleOnCreate);
}

void TestEditing::cutIsUndoneByOneUndo() {
    form_->addTextInput();
    host_.ctrl = true;
    form_->addCheckBox();
    form_->addList();
    // A cut copies the selection and deletes it as one entry, so one undo brings all three back.
    form_->cutSelection();
    QVERIFY(form_->elements().empty());
    form_->undo();
    QCOMPARE(form_->elements().size(), size_t(3));
    // The clipboard from the cut still holds all three, so a paste adds three more.
    form_->paste();
    QCOMPARE(form_->elements().size(), size_t(6));
}

void TestEditing::browseButtonComesBackAsBrowseButton() {
    ZXFormButton& browse = form_->addButton();
    browse.isBrowse = true;
    form_->copySelection();
    form_->deleteSelected();
    form_->undo();
    // Undoing the delete brings the button back as a browse button, not a submit button.
    QVERIFY(form_->hasBrowseButton());
    form_->paste();
    QCOMPARE(form_->elements().size(), size_t(2));
    QVERIFY(!form_->hasSubmitButton());
    // The pasted copy is a second browse button, named Submit Button 11.
    QCOMPARE(form_->elements()[1]->name(), QStringLiteral("Submit Button 11"));
}

QTEST_MAIN(TestEditing)
#include "tst_editing.moc"
