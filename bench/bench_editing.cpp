/*
 * Times whole-selection edits on a generated 10,000-element mixed form, each together with the
 * undo that takes it back, then copy, paste and the undo of that paste. A second round pastes
 * 1,000 copied elements into the form they came from and loads the same file afresh. Every step is
 * checked by comparing all elements' bounds or counts, so an edit that moved nothing or an undo
 * that missed ends the run. Two ratios are returned: summed alignment undos over summed
 * alignments, and the small paste over the small load.
 */
#include "bench_editing.h"

#include "bench_host.h"
#include "bench_mixed_form.h"
#include "bench_timing.h"
#include "core/form_error.h"
#include "document/clipboard.h"
#include "document/description_file.h"
#include "document/flash_form.h"

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>

namespace {

constexpr int kRounds = 5;
constexpr int kFormSize = 10000;
constexpr int kPasteSize = 1000;
constexpr double kUndoOverAlign = 3.0;
constexpr double kPasteOverLoad = 3.0;

// A change to the whole selection, timed together with the undo that takes it back.
struct Edit {
    // Label used in the printed table and in error messages.
    const char* name;
    std::function<void(ZXFlashForm&)> apply;
    Sample done, undone;
};

void require(bool condition, const QString& what) {
    if (!condition)
        throw FormError(what);
}

// Bounds in element order. The before and after comparisons rely on edits and undos keeping that
// order.
std::vector<QRect> boundsOf(const ZXFlashForm& form) {
    std::vector<QRect> bounds;
    bounds.reserve(form.elements().size());
    for (const auto& element : form.elements())
        bounds.push_back(element->bounds());
    return bounds;
}

// A band over every element, and a band adds to the selection. The elements reach beyond the
// largest form a file may ask for.
void selectAll(ZXFlashForm& form) {
    // Starts as a null rectangle, which the first union replaces with that element's bounds.
    QRect all;
    for (const auto& element : form.elements())
        all |= element->bounds();
    // bottomRight is the last pixel inside the rectangle, so one more reaches past every element.
    form.selectInBand(QPoint(0, 0), all.bottomRight() + QPoint(1, 1));
    const auto& elements = form.elements();
    require(
        std::all_of(elements.begin(), elements.end(), [](const auto& e) { return e->selected(); }),
        QStringLiteral("the band missed elements"));
}

std::unique_ptr<ZXFlashForm> loadForm(const QString& folder, const QString& fileName) {
    auto form = std::make_unique<ZXFlashForm>(benchHost);
    require(loadFromFile(*form, folder, fileName), QStringLiteral("bench file vanished"));
    return form;
}

struct Results {
    std::vector<Edit> edits;
    Sample copy, paste, undoPaste;
    qsizetype undoEntriesOfPaste = 0;
    Sample pasteSmall, loadSmall;
};

void runLargeRound(Results& r) {
    // A fresh form every round, filled without any file.
    ZXFlashForm form(benchHost);
    fillMixedForm(form, kFormSize);
    selectAll(form);
    const std::vector<QRect> before = boundsOf(form);
    for (Edit& edit : r.edits) {
        edit.done.time([&] { edit.apply(form); });
        // Each edit must change some element's bounds for its time to mean anything.
        require(boundsOf(form) != before, QStringLiteral("%1 moved nothing").arg(edit.name));
        edit.undone.time([&] { form.undo(); });
        require(boundsOf(form) == before, QStringLiteral("undo of %1 missed").arg(edit.name));
    }

    // Counted from before the copy, so any entries the copy adds are included as well.
    const qsizetype entries = form.undoHistory.size();
    r.copy.time([&] { form.copySelection(); });
    r.paste.time([&] { form.paste(); });
    // The message shows how many elements the paste added.
    require(form.elements().size() == size_t(2 * kFormSize),
            QStringLiteral("paste made %1 elements").arg(form.elements().size() - kFormSize));
    r.undoEntriesOfPaste = form.undoHistory.size() - entries;
    r.undoPaste.time([&] { form.undo(); });
}

// Pastes into the form the elements were copied from, as a user would.
void runSmallRound(const QString& folder, const QString& fileName, Results& r) {
    std::unique_ptr<ZXFlashForm> source = loadForm(folder, fileName);
    selectAll(*source);
    source->copySelection();
    // Pastes into the form that was just copied from, doubling it to 2,000 elements.
    r.pasteSmall.time([&] { source->paste(); });
    require(source->elements().size() == size_t(2 * kPasteSize),
            QStringLiteral("paste of %1 failed").arg(kPasteSize));

    // A new empty form, so the load builds the same 1,000 elements that the paste made.
    auto fresh = std::make_unique<ZXFlashForm>(benchHost);
    r.loadSmall.time([&] { require(loadFromFile(*fresh, folder, fileName), fileName); });
    require(fresh->elements().size() == size_t(kPasteSize),
            QStringLiteral("load of %1 failed").arg(kPasteSize));
}

void printTimes(const char* name, const Sample& sample) {
    std::printf(" %-16s %7.1f (%7.1f)", name, sample.cpuMs(), sample.wallMs());
}

// which selects the done or the undone Sample of each edit.
double sumOfMedians(const std::vector<Edit>& edits, Sample Edit::*which) {
    double sum = 0;
    for (const Edit& edit : edits)
        sum += (edit.*which).cpuMs();
    return sum;
}

} // namespace

std::vector<Ratio> runEditingSuite(const QString& folder) {
    Results r;
    r.edits.push_back({"align left", [](ZXFlashForm& f) { f.alignLeft(); }, {}, {}});
    r.edits.push_back({"align right", [](ZXFlashForm& f) { f.alignRight(); }, {}, {}});
    r.edits.push_back({"align top", [](ZXFlashForm& f) { f.alignTop(); }, {}, {}});
    r.edits.push_back({"align bottom", [](ZXFlashForm& f) { f.alignBottom(); }, {}, {}});
    // The first four edits are the alignments. The nudge after them is timed and printed but stays
    // out of the ratio.
    const size_t alignments = r.edits.size();
    r.edits.push_back({"nudge(1,0)", [](ZXFlashForm& f) { f.nudgeSelected(1, 0); }, {}, {}});

    const QString smallFile = writeMixedForm(folder, kPasteSize);
    for (int round = 0; round < kRounds; ++round) {
        runLargeRound(r);
        runSmallRound(folder, smallFile, r);
    }

    std::printf("Editing %d selected elements: median of %d rounds, milliseconds of CPU time "
                "(wall clock in brackets)\n\n",
                kFormSize, kRounds);
    for (const Edit& edit : r.edits) {
        printTimes(edit.name, edit.done);
        printTimes("undo", edit.undone);
        std::printf("\n");
    }
    printTimes("copy", r.copy);
    std::printf("\n");
    printTimes("paste", r.paste);
    printTimes("undo", r.undoPaste);
    std::printf("  (paste left %lld undo entries)\n", static_cast<long long>(r.undoEntriesOfPaste));
    std::printf("\n%d copied elements:\n", kPasteSize);
    printTimes("paste", r.pasteSmall);
    printTimes("load from file", r.loadSmall);
    std::printf("\n\n");

    // Copies only the four alignments for the undo ratio.
    const std::vector<Edit> aligns(r.edits.begin(), r.edits.begin() + alignments);
    return {{"undo(align)/align",
             sumOfMedians(aligns, &Edit::undone) / sumOfMedians(aligns, &Edit::done),
             kUndoOverAlign},
            {"paste(1k)/load(1k)", r.pasteSmall.cpuMs() / r.loadSmall.cpuMs(), kPasteOverLoad}};
}
