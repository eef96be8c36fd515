#pragma once

#include "document/form_settings.h"
#include "document/surface_picture.h"
#include "document/undo_history.h"
#include "elements/base_component.h"

#include <QHash>
#include <QImage>
#include <QStringList>
#include <map>
#include <memory>
#include <optional>
#include <vector>

class DocumentHost;
class ZXFormTextField;
class ZXFormTextArea;
class ZXFormCheckBox;
class ZXFormRadioButton;
class ZXFormLabel;
class ZXFormComboBox;
class ZXFormList;
class ZXFormButton;
class ZXFormBkImage;

// Where a new element goes: the first free cascade spot, or wherever its record puts it next.
enum class Placement { Cascade, FromRecord };

// The one open form: its settings, its elements, its file names and its undo history. The window
// around it is reached only through the host.
class ZXFlashForm : public ElementOwner {
public:
    using ElementList = std::vector<std::unique_ptr<ZXFormBaseComponent>>;

    explicit ZXFlashForm(DocumentHost& host, FormSettings settings = {});
    ~ZXFlashForm();
    ZXFlashForm(const ZXFlashForm&) = delete;
    ZXFlashForm& operator=(const ZXFlashForm&) = delete;

    DocumentHost& host() const { return host_; }

    // While one lives, changes to many elements tell the window only their outcome, when the last
    // one ends: the Ctrl key's state is asked once, and the status bar and the inspector are set
    // once. Opening, pasting, undoing and band selection run under one.
    class NoticeBatch {
    public:
        explicit NoticeBatch(ZXFlashForm& form);
        ~NoticeBatch();
        NoticeBatch(const NoticeBatch&) = delete;
        NoticeBatch& operator=(const NoticeBatch&) = delete;

    private:
        ZXFlashForm& form_;
    };

    // The host's status bar and inspector, or their final state at the end of a batch.
    void showCoordinates(int left, int top);
    void clearCoordinates();

    FormSettings settings;
    int width = 350;
    int height = 350;

    QString fileName = QStringLiteral("myform.xml");
    QString folder;
    QString loadedPath;
    QString handlerTemplateName = QStringLiteral("vornform.php");
    QString htmlName;
    QString movieName;
    // Names of the page, the handler and the movie, lower-cased, from the part of fileName before
    // its first dot.
    void deriveOutputNames();

    // Filled by the document's editing and by its elements through recordUndo alone.
    UndoHistory undoHistory;
    bool gridVisible = false;
    const QImage& surfacePicture() const override { return surfacePicture_; }
    const QString& recordFolder() const override { return folder; }

    bool modified() const { return modified_; }
    void setModified(bool modified) { modified_ = modified; }

    const ElementList& elements() const { return elements_; }
    ZXFormBaseComponent* currentElement() const { return currentElement_; }
    ZXFormBaseComponent* findByHandle(quint32 handle) const { return byHandle_.value(handle); }
    const ZXFormBaseComponent* lastElementOfKind(ElementKind kind) const override;

    // Creates an element of the kind, places it, appends it and selects it.
    ZXFormBaseComponent& addElement(ElementKind kind, Placement placement = Placement::Cascade);
    ZXFormTextField& addTextInput();
    ZXFormTextArea& addTextArea();
    ZXFormCheckBox& addCheckBox();
    ZXFormRadioButton& addRadioButton();
    ZXFormLabel& addLabel();
    ZXFormComboBox& addDropDown();
    ZXFormList& addList();
    ZXFormButton& addButton();
    ZXFormBkImage& addImage();
    // Creates the element a record describes, as reading a file does, and lets it read the record.
    ZXFormBaseComponent& addFromRecord(ElementKind kind, const QDomElement& record);
    // The same for a record that undo or the clipboard held (heldRecord).
    ZXFormBaseComponent& addFromHeldRecord(ElementKind kind, const QDomElement& record);

    // Puts the elements in the given order, which must hold every element once: the order of
    // writing, and so of the published form's tab key.
    void setElementOrder(const std::vector<ZXFormBaseComponent*>& order);

    bool hasSubmitButton() const;
    bool hasBrowseButton() const;
    ZXFormTextField* findEmailBox() const;

    QString uniqueName(const QString& prefix) const override;

    // Selection.
    void selectElement(ZXFormBaseComponent& element) override;
    void deselectAll();
    void updateCurrentElement();
    void showPropertyPanel() override;
    void selectInBand(QPoint corner1, QPoint corner2);

    // Editing on the surface; each change that can be undone pushes its entry.
    void deleteSelected();
    void deleteElement(ZXFormBaseComponent& element);
    void alignLeft();
    void alignRight();
    void alignTop();
    void alignBottom();
    void nudgeSelected(int dx, int dy);

    // Undo and the clipboard. Throw FormError on text that is not well-formed; undo drops the
    // entry all the same, paste finishes all the same.
    void undo();
    void copySelection();
    void cutSelection();
    void paste();

    // The surface: its picture, the border band that resizes it and the band selection.
    void paintSurface(QPainter& painter, const QRect& exposed);
    HitZone borderHitTest(QPoint point) const;
    void pressSurface(QPoint point);
    void dragOnSurface(QPoint point);
    void clickSurface();
    void releaseSurface();
    // Drops the band without selecting anything.
    void cancelBand();
    bool bandDragging() const { return bandDragging_; }
    // The band's outline, from its smaller to its larger corner, both included.
    QRect band() const;

    void pushSettingsToMainWindow();
    // Asks whether to save a modified form and saves it on Yes. False when the user called it off
    // or the save did not happen: the form then stays open and the command that asked stops.
    bool release();

    void noteRename(const ZXFormBaseComponent& element, const QString& oldName) override;
    void noteMoved(const ZXFormBaseComponent& element) override;
    void recordUndo(const QString& records) override { undoHistory.push(records); }

private:
    QPoint cascadePosition() const;
    std::vector<ZXFormBaseComponent*> selectedElements() const;
    // Removes the elements for which remove is true, in one pass.
    template <class Predicate> void removeElements(Predicate remove);
    template <class Extreme, class Move> void align(int start, Extreme extreme, Move move);
    SurfacePictureInputs surfacePictureInputs() const;
    // Brings the surface picture up to date, drawing again only what changed since it was drawn.
    void paintSurfacePicture();
    bool ctrlHeld();
    void showPanelOf(ZXFormBaseComponent& element);
    void hidePanels();
    void flushNotices();
    void indexName(const QString& name);
    void unindexName(const QString& name);

    DocumentHost& host_;
    ElementList elements_;
    ZXFormBaseComponent* currentElement_ = nullptr;
    bool modified_ = false;
    bool extendingSelection_ = false;
    bool bandDragging_ = false;

    int noticeBatches_ = 0;
    std::optional<bool> batchCtrl_;
    // What the window is to show when the batch ends: coordinates (none for cleared), and the
    // element whose panel is shown (0 for hidden).
    std::optional<std::optional<QPoint>> pendingCoordinates_;
    std::optional<quint32> pendingPanel_;
    QImage surfacePicture_;
    SurfacePictureInputs surfacePictureDrawnFrom_;
    QPoint bandAnchor_;
    QPoint bandCorner_;
    quint64 nextListOrder_ = 1;
    std::map<quint64, ZXFormBaseComponent*> selected_; // by list order
    QHash<quint32, ZXFormBaseComponent*> byHandle_;
    QHash<QString, int> nameCounts_;
    // For each prefix asked for, a number below which every candidate is known to be taken.
    mutable QHash<QString, int> freeNameHints_;
};
