/*
 * Edits the open form's tab order. Each time the dialog is shown, it lists the names of the form's
 * elements except labels and images. The user reorders them by drag and drop or with the two
 * buttons, and Ok rewrites the form's element order to match. The dialog reads the form through
 * currentForm both when filling and when applying. The list is rebuilt on every non-spontaneous
 * show, so reordering from a showing that ended in Cancel is lost. Entries hold only names, and Ok
 * maps them back onto elements by name.
 */
#include "app/tab_order_dialog.h"

#include "document/current_form.h"
#include "document/flash_form.h"
#include "platform/widgets/ok_cancel_row.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>
#include <algorithm>
#include <vector>

namespace {

bool takesTabOrder(ElementKind kind) {
    return kind != ElementKind::Label && kind != ElementKind::Image;
}

QPushButton* button(const QString& caption, const char* name) {
    auto* pushButton = new QPushButton(caption);
    pushButton->setObjectName(QLatin1String(name));
    return pushButton;
}

// Takes the entry at from out and puts it in at to, shifting the ones in between.
void moveWithin(std::vector<ZXFormBaseComponent*>& order, std::size_t from, std::size_t to) {
    const auto at = [&](std::size_t index) {
        return order.begin() + static_cast<std::ptrdiff_t>(index);
    };
    // Moving back rotates the range from to through from right by one; moving forward rotates from
    // through to left by one. With [a, b, c], from 2 to 0 gives [c, a, b], and from 0 to 2 gives
    // [b, c, a].
    if (from > to)
        std::rotate(at(to), at(from), at(from + 1));
    else
        std::rotate(at(from), at(from + 1), at(to + 1));
}

} // namespace

TwTabOrder::TwTabOrder(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Tab Order"));
    setMinimumSize(274, 406);

    auto* explanation = new QLabel(
        QStringLiteral("This is the order that the tab key will move from item to item."));
    explanation->setWordWrap(true);

    list_ = new QListWidget;
    list_->setObjectName(QStringLiteral("order"));
    // InternalMove lets the user reorder rows by dragging within the list itself, alongside the
    // two buttons.
    list_->setDragDropMode(QAbstractItemView::InternalMove);
    list_->setDefaultDropAction(Qt::MoveAction);

    QPushButton* moveUp = button(QStringLiteral("Move Up"), "moveUp");
    QPushButton* moveDown = button(QStringLiteral("Move Down"), "moveDown");
    connect(moveUp, &QPushButton::clicked, this, [this] { moveSelected(-1); });
    connect(moveDown, &QPushButton::clicked, this, [this] { moveSelected(1); });
    auto* moves = new QHBoxLayout;
    moves->addWidget(moveUp);
    moves->addWidget(moveDown);

    auto* group = new QGroupBox(QStringLiteral("Tab Order"));
    auto* groupLayout = new QVBoxLayout(group);
    groupLayout->addWidget(explanation);
    groupLayout->addWidget(list_, 1);
    groupLayout->addLayout(moves);

    const OkCancelRow buttons = makeOkCancelRow();
    connect(buttons.ok, &QPushButton::clicked, this, &TwTabOrder::ok);
    connect(buttons.cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(group, 1);
    layout->addLayout(buttons.layout);
}

void TwTabOrder::showEvent(QShowEvent* event) {
    // A window restored from the task bar shows again without being opened anew.
    if (!event->spontaneous())
        fillFromForm();
    QDialog::showEvent(event);
}

void TwTabOrder::fillFromForm() {
    // With no open form, the list keeps whatever it showed last.
    if (!currentForm)
        return;
    list_->clear();
    for (const auto& element : currentForm->elements()) {
        if (takesTabOrder(element->kind()))
            list_->addItem(element->name());
    }
}

void TwTabOrder::moveSelected(int step) {
    const QList<QListWidgetItem*> selected = list_->selectedItems();
    if (selected.isEmpty())
        return;
    // Entries are told apart by their text alone, so the first one with it is the one that moves.
    const QString text = selected.first()->text();
    int from = 0;
    while (list_->item(from)->text().compare(text, Qt::CaseInsensitive) != 0)
        ++from;
    const int to = from + step;
    if (to < 0 || to >= list_->count())
        return;
    // Taking the item out and inserting it one row away swaps it with its neighbour. The bounds
    // check above refuses moves past either end, so Move Up on the first row does nothing.
    QListWidgetItem* moved = list_->takeItem(from);
    list_->insertItem(to, moved);
    // Keeping the moved item current lets repeated clicks keep moving the same entry.
    list_->setCurrentItem(moved);
}

void TwTabOrder::ok() {
    if (currentForm) {
        std::vector<ZXFormBaseComponent*> order;
        for (const auto& element : currentForm->elements())
            order.push_back(element.get());
        // Names are matched exactly; of two elements with one name only the first is ever moved.
        for (int row = 0; row < list_->count(); ++row) {
            const QString name = list_->item(row)->text();
            const auto found = std::find_if(order.begin(), order.end(), [&](const auto* element) {
                return element->name() == name;
            });
            // Each listed name is pulled to its row, so the listed elements end up at the front in
            // list order, with the rest behind them in their old relative order. With elements [L,
            // A, B] and the list [B, A], row 0 gives [B, L, A] and row 1 gives [B, A, L].
            if (found != order.end())
                moveWithin(order, static_cast<std::size_t>(found - order.begin()),
                           static_cast<std::size_t>(row));
        }
        currentForm->setElementOrder(order);
        // The form is marked changed whenever Ok is pressed with a form open, even if the order
        // did not change.
        currentForm->setModified(true);
    }
    // The dialog closes as accepted even when no form is open.
    accept();
}
