/*
 * Builds a right-aligned Ok and Cancel pair in a layout that the caller adds to a dialog; the
 * buttons have no parent until then.
 */
#include "platform/widgets/ok_cancel_row.h"

#include <QHBoxLayout>
#include <QPushButton>

OkCancelRow makeOkCancelRow() {
    auto* ok = new QPushButton(QStringLiteral("Ok"));
    ok->setObjectName(QStringLiteral("ok"));
    ok->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"));
    cancel->setObjectName(QStringLiteral("cancel"));
    // Without this, Cancel could become the default button while it has focus and take Enter.
    cancel->setAutoDefault(false);
    auto* layout = new QHBoxLayout;
    // The stretch comes first so that both buttons sit at the right.
    layout->addStretch();
    layout->addWidget(ok);
    layout->addWidget(cancel);
    return {layout, ok, cancel};
}
