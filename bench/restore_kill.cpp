// A restore killed at random moments never leaves the user without a library.
//
// A child process restores two libraries in turn (old, new, old, ...) as fast as it can; the
// parent kills it with SIGKILL after a random wait, then opens the library as the next launch
// would: the file must pass SQLite's quick check and hold exactly the old or the new favourites.
// Repeated --kills times (200 by default). Prints the figure and fails when any library was broken.
//
//   build/bin/bench_restore_kill [--kills N] [--seed S] [--spread RESTORE_TIMES]
#include "library/LibraryDatabase.h"
#include "library/LibraryFileCheck.h"
#include "library/LibraryRestore.h"
#include "library/SqliteDatabase.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QTemporaryDir>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <random>
#include <vector>

#include <signal.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// A library of `count` favourites whose ids start with `tag`: about a megabyte, so that a restore
// takes long enough for kills to land in every step of it.
QStringList makeLibrary(const QString& path, const QString& tag, int count)
{
    const LibraryDatabase library(path);
    library.CreateDBAndTables();
    SqliteDatabase db(path);
    db.open();
    db.update(QStringLiteral("BEGIN"));
    QStringList ids;
    for (int i = 0; i < count; ++i) {
        const QString id = tag + QString::number(i).rightJustified(250, QLatin1Char('0'));
        db.update(QStringLiteral("INSERT INTO Favor(animeID,favType) values(?,?)"), { id, QStringLiteral("0") });
        ids.append(id);
    }
    db.update(QStringLiteral("COMMIT"));
    return ids;
}

struct Shared {
    std::atomic<int> restoring { 0 }; // 1 while the child is inside a restore
    std::atomic<long> restores { 0 }; // restores the children completed
};

} // namespace

int main(int argc, char* argv[])
{
    int kills = 200;
    unsigned seed = 20261214;
    int kSpread = 2; // the kills land within this many restore times
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--kills") == 0)
            kills = std::atoi(argv[i + 1]);
        else if (std::strcmp(argv[i], "--spread") == 0)
            kSpread = std::max(1, std::atoi(argv[i + 1]));
        else if (std::strcmp(argv[i], "--seed") == 0)
            seed = unsigned(std::strtoul(argv[i + 1], nullptr, 10));
    }
    if (kills <= 0) {
        std::fprintf(stderr, "usage: %s [--kills N] [--seed S]\n", argv[0]);
        return 2;
    }
    // The restores' own lines would drown the figure.
    QLoggingCategory::setFilterRules(QStringLiteral("tavlora.library.info=false"));

    QTemporaryDir dir;
    const QString library = dir.filePath(QStringLiteral("animeDB.sqlite"));
    const QString oldCopy = dir.filePath(QStringLiteral("old.download"));
    const QString newCopy = dir.filePath(QStringLiteral("new.download"));
    const QStringList oldIds = makeLibrary(oldCopy, QStringLiteral("old"), 4000);
    const QStringList newIds = makeLibrary(newCopy, QStringLiteral("new"), 4000);
    const LibraryRestore restore(library);

    QFile::copy(oldCopy, library);
    if (!restore.replaceWith(newCopy).replaced || !restore.replaceWith(oldCopy).replaced) {
        std::fprintf(stderr, "restore_kill: a restore failed without any kill\n");
        return 1;
    }

    auto* shared = static_cast<Shared*>(
        mmap(nullptr, sizeof(Shared), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0));
    if (shared == MAP_FAILED)
        return 1;
    new (shared) Shared;
    // A child restoring without end, starting with the library the file does not hold, so that
    // its first restore changes it.
    const auto spawn = [&](bool nowOld) {
        const pid_t child = fork();
        if (child == 0) {
            for (long n = nowOld ? 0 : 1;; ++n) {
                shared->restoring.store(1);
                (void)restore.replaceWith(n % 2 ? oldCopy : newCopy);
                shared->restoring.store(0);
                shared->restores.fetch_add(1);
            }
        }
        return child;
    };
    const auto stop = [](pid_t child) {
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
    };

    // How long a child takes to its first rename here (its start included), the median of a few:
    // the kills are spread over twice that, so that about half of them land before the rename.
    std::vector<qint64> firsts;
    bool nowOld = true;
    for (int i = 0; i < 5; ++i) {
        QElapsedTimer timer;
        timer.start();
        const pid_t calibration = spawn(nowOld);
        if (calibration < 0)
            return 1;
        while (shared->restores.load() == 0 && timer.elapsed() < 10'000)
            usleep(200);
        firsts.push_back(timer.nsecsElapsed() / 1000);
        stop(calibration);
        shared->restores.store(0);
        shared->restoring.store(0);
        nowOld = LibraryDatabase(library).allListedTitles() == oldIds;
    }
    std::sort(firsts.begin(), firsts.end());
    const qint64 restoreMicros = firsts.at(firsts.size() / 2);

    std::mt19937 random(seed);
    std::uniform_int_distribution<qint64> wait(0, kSpread * restoreMicros);
    int oldOrNew = 0;
    int broken = 0;
    int duringRestore = 0;
    int changed = 0; // kills after the rename: the library had become the other one
    for (int round = 0; round < kills; ++round) {
        const pid_t child = spawn(nowOld);
        if (child < 0)
            return 1;
        usleep(useconds_t(wait(random)));
        stop(child);
        duringRestore += shared->restoring.exchange(0);

        // As the next launch finds it.
        const bool sound = libraryFile::examine(library, libraryFile::Depth::Quick).sound();
        const QStringList titles = LibraryDatabase(library).allListedTitles();
        if (sound && (titles == oldIds || titles == newIds)) {
            ++oldOrNew;
            changed += (titles == oldIds) != nowOld;
            nowOld = titles == oldIds;
        } else {
            ++broken;
            std::fprintf(stderr, "round %d: broken library (%s, %lld titles)\n", round,
                sound ? "sound" : "unsound", static_cast<long long>(titles.size()));
        }
    }
    // What a kill left behind goes with the next restore.
    (void)restore.replaceWith(oldCopy);
    const int leftovers = int(QDir(dir.path()).entryList({ QStringLiteral("animeDB.sqlite.restore-*") }).size());

    std::printf("restore of %lld KiB reaches its rename %.1f ms after the child starts; kills spread over 0-%.1f ms (seed %u)\n",
        static_cast<long long>(QFileInfo(newCopy).size() / 1024), restoreMicros / 1000.0,
        kSpread * restoreMicros / 1000.0, seed);
    std::printf("%d kills: %d old-or-new (%d before the rename, %d after it), %d broken; %d during a "
                "restore; %d staged files left after the next restore\n",
        kills, oldOrNew, oldOrNew - changed, changed, broken, duringRestore, leftovers);
    munmap(shared, sizeof(Shared));
    return broken == 0 && leftovers == 0 ? 0 : 1;
}
