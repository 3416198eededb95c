// Reading the settings as a start-up does, some 790 entries each through a new
// clsIniFile, beside one bare read and split of the same file.

#include "BenchSupport.h"
#include "platform/files.h"
#include "platform/regularfile.h"
#include "services/clsIniFile.h"

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <QFile>
#include <QStringList>

namespace {

constexpr int kReads = 790;
const char* const kSections[] = {"General", "RecentFiles", "Tools", "TitleMenu"};
constexpr int kEntriesPerSection = 60;

QString EntryName(int i) { return QStringLiteral("Entry%1").arg(i); }

// A settings file of four sections, last changed a day ago, as at a start-up.
QString SettingsFile(bool recent) {
    const QString path = BenchFolder() + (recent ? "/recent.ini" : "/Orvelline.ini");
    QByteArray text;
    for (const char* section : kSections) {
        text += QByteArray("[") + section + "]\r\n";
        for (int i = 0; i < kEntriesPerSection; ++i)
            text += EntryName(i).toUtf8() + "=" + QByteArray::number(i * 15) + "\r\n";
    }
    QFile file(path);
    if (file.open(QIODevice::WriteOnly)) file.write(text);
    file.close();
    if (!recent) {
        const timespec dayAgo{time(nullptr) - 86400, 0};
        const timespec times[2] = {dayAgo, dayAgo};
        utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0);
    }
    return path;
}

void ReadLikeAStartUp(benchmark::State& state, const QString& path) {
    for (auto _ : state) {
        for (int i = 0; i < kReads; ++i) {
            clsIniFile ini;
            ini.SetFullPath(path);
            ini.SetSectionName(kSections[i % 4]);
            benchmark::DoNotOptimize(ini.GetString(EntryName(i % (kEntriesPerSection + 10)), QString()));
        }
    }
}

void StartUpSettingsReads(benchmark::State& state) { ReadLikeAStartUp(state, SettingsFile(false)); }
BENCHMARK(StartUpSettingsReads)->Unit(benchmark::kMicrosecond);

// The same reads of a file changed in the last seconds (after the options were
// saved): each read compares the file's bytes with those parsed.
void SettingsReadsOfARecentFile(benchmark::State& state) { ReadLikeAStartUp(state, SettingsFile(true)); }
BENCHMARK(SettingsReadsOfARecentFile)->Unit(benchmark::kMicrosecond);

void BareReadOfTheSettingsFile(benchmark::State& state) {
    const QString path = SettingsFile(false);
    for (auto _ : state) benchmark::DoNotOptimize(ReadTextLines(path));
}
BENCHMARK(BareReadOfTheSettingsFile)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) { return RunQtBenchmarks(argc, argv); }
