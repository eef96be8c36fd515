/*
 * Times four steps on mixed forms of 10,000 and 20,000 elements: reading a description file into a
 * form, parsing the same file as bare XML, building a description from the loaded form, and
 * writing it back into the folder. Each Subject holds one size's file, its loaded form and one
 * Sample per step, and every runRound call adds one time to each Sample. The load comes first
 * because build and write work on the form it reads. The suite prints the medians and returns
 * three ratios.
 */
#include "bench_description.h"

#include "bench_host.h"
#include "bench_mixed_form.h"
#include "bench_timing.h"
#include "core/form_error.h"
#include "document/description_file.h"
#include "document/flash_form.h"

#include <QDomDocument>
#include <QFile>
#include <QFileInfo>
#include <cstdio>
#include <memory>

namespace {

// Seven rounds, so each median is the fourth of the seven sorted times.
constexpr int kRounds = 7;
// The most a load may cost as a multiple of the bare XML parse of the same file.
constexpr double kLoadOverParse = 4.0;
// Bound for doubling the element count: linear growth gives about 2.0, and 2.5 leaves some room.
constexpr double kGrowth = 2.5;

struct Subject {
    int count = 0;
    QString fileName;
    qint64 bytes = 0;
    // Form of the latest timed load, replaced every round; build and write then use it.
    std::unique_ptr<ZXFlashForm> loaded;
    Sample load, parse, build, write;
};

void runRound(const QString& folder, Subject& s) {
    // The form is made before and destroyed after the timed read, as the designer's Open does.
    s.loaded.reset();
    s.loaded = std::make_unique<ZXFlashForm>(benchHost);
    s.load.time([&] {
        if (!loadFromFile(*s.loaded, folder, s.fileName))
            throw FormError(QStringLiteral("bench file vanished"));
    });
    // A load that dropped elements would look fast, so the count must match what was written.
    if (s.loaded->elements().size() != size_t(s.count))
        throw FormError(QStringLiteral("%1: read %2 elements of %3")
                            .arg(s.fileName)
                            .arg(s.loaded->elements().size())
                            .arg(s.count));

    // Parses only, building no elements, so the first ratio shows what loading adds on top of the
    // XML itself. The document is freed inside the timed step.
    s.parse.time([&] {
        QFile file(folder + s.fileName);
        if (!file.open(QIODevice::ReadOnly))
            throw FormError(file.errorString());
        QDomDocument document;
        if (!document.setContent(&file))
            throw FormError(QStringLiteral("bench file is not XML"));
    });

    // Renames the loaded form away from its source file before the description is built and
    // written.
    s.loaded->fileName = QStringLiteral("bench_out_%1.xml").arg(s.count);
    s.build.time([&] {
        if (buildDescription(*s.loaded).isEmpty())
            throw FormError(QStringLiteral("empty description"));
    });
    s.write.time([&] { writeDescription(*s.loaded, folder); });
}

} // namespace

std::vector<Ratio> runDescriptionSuite(const QString& folder) {
    Subject small, large;
    // Each pair sets one subject's count, writes its file and records the file's size for the KiB
    // column.
    for (auto [subject, count] : {std::pair{&small, 10000}, std::pair{&large, 20000}}) {
        subject->count = count;
        subject->fileName = writeMixedForm(folder, count);
        subject->bytes = QFileInfo(folder + subject->fileName).size();
    }
    // Rounds alternate the sizes, so that a change in the machine's load hits both alike.
    for (int round = 0; round < kRounds; ++round)
        for (Subject* subject : {&small, &large})
            runRound(folder, *subject);

    std::printf("Description files: median of %d rounds, milliseconds of CPU time "
                "(wall clock in brackets)\n\n",
                kRounds);
    std::printf("%9s %7s %17s %17s %17s %17s\n", "elements", "KiB", "load", "parse", "build",
                "write");
    for (const Subject* s : {&small, &large}) {
        // Whole KiB by integer division: 1,536 bytes prints as 1.
        std::printf("%9d %7lld", s->count, static_cast<long long>(s->bytes / 1024));
        for (const Sample* sample : {&s->load, &s->parse, &s->build, &s->write})
            std::printf(" %7.1f (%7.1f)", sample->cpuMs(), sample->wallMs());
        std::printf("\n");
    }
    std::printf("\n");
    // Quotients of CPU medians: a load of 40 ms over a parse of 10 ms gives 4.0, exactly the
    // target.
    return {{"load(10k)/parse(10k)", small.load.cpuMs() / small.parse.cpuMs(), kLoadOverParse},
            {"load(20k)/load(10k)", large.load.cpuMs() / small.load.cpuMs(), kGrowth},
            {"write(20k)/write(10k)", large.write.cpuMs() / small.write.cpuMs(), kGrowth}};
}
