#pragma once
// AVI files written from raw stream headers, for streams FFmpeg does not write:
// zero rates, text streams, odd names. One chunk per stream.

#include "support/OpenDmlWriter.h"
#include "support/TestFiles.h"
#include "support/TestWindows.h"

#include <gtest/gtest.h>
#include <QFile>
#include <QString>
#include <vector>

inline OdmlStream VideoStream(uint32_t scale, uint32_t rate, const QByteArray& name) {
    OdmlStream stream = OdmlVideoStream("DIVX", 64, 48, scale, rate, 1);
    stream.name = name;
    return stream;
}

inline OdmlStream OtherStream(const QByteArray& type, uint32_t rate, const QByteArray& name) {
    OdmlStream stream;
    stream.type = type;
    stream.rate = rate;
    stream.length = 1;
    stream.format = WaveFormatEx(0x2000, 1, 48000, 8000, 1);
    stream.name = name;
    return stream;
}

// Writes the streams as name in the test's program folder and returns its path.
inline QString WriteStreams(const QString& name, std::vector<OdmlStream> streams, uint32_t microSecondsPerFrame) {
    std::vector<QByteArray> payloads;
    std::vector<OdmlChunk> chunks;
    for (size_t s = 0; s < streams.size(); ++s) {
        streams[s].chunkId = QByteArray::number(qulonglong(s)).rightJustified(2, '0') + "dc";
        chunks.push_back({int(s), int(payloads.size()), true});
        payloads.push_back("data");
    }
    const QString path = TestProgramFolder() + "/" + name;
    WriteTestFile(path, OpenDmlWriter::Write(streams, payloads, chunks, microSecondsPerFrame, 1));
    return path;
}
