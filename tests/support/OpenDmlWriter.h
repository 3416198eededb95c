#pragma once
// Writes OpenDML AVI files for tests and benchmarks: a "RIFF AVI " followed by
// "RIFF AVIX" parts, every stream with an "indx" super index over one "ix##"
// standard index per part, and "idx1" over the first part. A payload is written
// once, where it is first used, and any later chunk may point at it again, so a
// movie of hours can be described by a small file. Header-only, so that the
// benchmarks can use it without the test library.

#include <cstdint>
#include <QByteArray>
#include <QtEndian>
#include <vector>

struct OdmlStream {
    QByteArray type;     // "vids", "auds", "txts", ...
    QByteArray handler;  // four characters
    uint32_t scale = 1;
    uint32_t rate = 1;
    uint32_t length = 0;
    uint32_t sampleSize = 0;
    int16_t width = 0;  // frame rectangle; 0 x 0 leaves it empty
    int16_t height = 0;
    QByteArray format;   // "strf"
    QByteArray name;     // "strn"; none when empty
    QByteArray chunkId;  // "00dc", "01wb", ...
};

struct OdmlChunk {
    int stream = 0;
    int payload = 0;  // index into the payloads
    bool key = true;
};

inline QByteArray BitmapInfoHeader(int32_t width, int32_t height, const QByteArray& compression) {
    QByteArray bytes(40, '\0');
    char* at = bytes.data();
    qToLittleEndian<quint32>(40, at);
    qToLittleEndian<qint32>(width, at + 4);
    qToLittleEndian<qint32>(height, at + 8);
    qToLittleEndian<quint16>(1, at + 12);
    qToLittleEndian<quint16>(24, at + 14);
    bytes.replace(16, 4, compression.left(4));
    qToLittleEndian<quint32>(uint32_t(width * height * 3), at + 20);
    return bytes;
}

inline QByteArray WaveFormatEx(uint16_t formatTag, uint16_t channels, uint32_t samplesPerSecond,
                               uint32_t bytesPerSecond, uint16_t blockAlign, uint16_t bitsPerSample = 0) {
    QByteArray bytes(18, '\0');
    char* at = bytes.data();
    qToLittleEndian<quint16>(formatTag, at);
    qToLittleEndian<quint16>(channels, at + 2);
    qToLittleEndian<quint32>(samplesPerSecond, at + 4);
    qToLittleEndian<quint32>(bytesPerSecond, at + 8);
    qToLittleEndian<quint16>(blockAlign, at + 12);
    qToLittleEndian<quint16>(bitsPerSample, at + 14);
    return bytes;
}

// A video stream of width x height pictures compressed as handler ("DIVX",
// "DXSB"), length frames at rate / scale frames a second.
inline OdmlStream OdmlVideoStream(const QByteArray& handler, int16_t width, int16_t height, uint32_t scale,
                                  uint32_t rate, uint32_t length) {
    OdmlStream video;
    video.type = "vids";
    video.handler = handler;
    video.scale = scale;
    video.rate = rate;
    video.length = length;
    video.width = width;
    video.height = height;
    video.format = BitmapInfoHeader(width, height, handler);
    return video;
}

class OpenDmlWriter {
public:
    // The file's bytes; chunks in file order are shared out evenly over riffs parts.
    static QByteArray Write(const std::vector<OdmlStream>& streams, const std::vector<QByteArray>& payloads,
                            const std::vector<OdmlChunk>& chunks, uint32_t microSecondsPerFrame, int riffs) {
        OpenDmlWriter writer(streams, payloads, chunks);
        writer.WriteHeaderRiff(microSecondsPerFrame, riffs);
        for (int part = 1; part < riffs; ++part) {
            const size_t riff = writer.Begin("RIFF");
            writer.Tag("AVIX");
            writer.WriteMovie(part, riffs);
            writer.End(riff);
        }
        return writer.out_;
    }

private:
    OpenDmlWriter(const std::vector<OdmlStream>& streams, const std::vector<QByteArray>& payloads,
                  const std::vector<OdmlChunk>& chunks)
        : streams_(streams),
          payloads_(payloads),
          chunks_(chunks),
          payloadData_(payloads.size(), 0),
          superIndexEntries_(streams.size(), 0) {}

    void U16(uint16_t value) { Append(qToLittleEndian(value)); }
    void U32(uint32_t value) { Append(qToLittleEndian(value)); }
    void U64(uint64_t value) { Append(qToLittleEndian(value)); }
    template <typename Value>
    void Append(Value value) {
        out_.append(reinterpret_cast<const char*>(&value), sizeof value);
    }
    void Tag(const QByteArray& tag) { out_.append(tag.left(4)); }
    void Zeros(int count) { out_.append(count, '\0'); }
    void SetU32(size_t at, uint32_t value) { qToLittleEndian(value, out_.data() + at); }
    void SetU64(size_t at, uint64_t value) { qToLittleEndian(value, out_.data() + at); }

    size_t Begin(const QByteArray& tag) {
        Tag(tag);
        U32(0);
        return size_t(out_.size());
    }
    void End(size_t data) {
        SetU32(data - 4, uint32_t(size_t(out_.size()) - data));
        if (out_.size() % 2) out_.append('\0');
    }
    size_t BeginList(const QByteArray& type) {
        const size_t list = Begin("LIST");
        Tag(type);
        return list;
    }
    void Chunk(const QByteArray& tag, const QByteArray& data) {
        const size_t chunk = Begin(tag);
        out_.append(data);
        End(chunk);
    }

    std::pair<size_t, size_t> PartRange(int part, int riffs) const {
        return {chunks_.size() * size_t(part) / size_t(riffs), chunks_.size() * size_t(part + 1) / size_t(riffs)};
    }

    uint32_t VideoChunks(size_t from, size_t to) const {
        uint32_t count = 0;
        for (size_t i = from; i < to; ++i) count += streams_[size_t(chunks_[i].stream)].type == "vids" ? 1 : 0;
        return count;
    }

    void WriteHeaderRiff(uint32_t microSecondsPerFrame, int riffs) {
        const size_t riff = Begin("RIFF");
        Tag("AVI ");
        const size_t header = BeginList("hdrl");
        const size_t mainHeader = Begin("avih");
        U32(microSecondsPerFrame);
        U32(0);
        U32(0);
        U32(0x10);  // has an index
        U32(VideoChunks(PartRange(0, riffs).first, PartRange(0, riffs).second));
        U32(0);
        U32(uint32_t(streams_.size()));
        U32(0);
        U32(uint32_t(streams_.empty() ? 0 : streams_[0].width));
        U32(uint32_t(streams_.empty() ? 0 : streams_[0].height));
        Zeros(16);
        End(mainHeader);
        for (size_t s = 0; s < streams_.size(); ++s) WriteStreamList(s, riffs);
        const size_t odml = BeginList("odml");
        const size_t dmlh = Begin("dmlh");
        U32(VideoChunks(0, chunks_.size()));
        Zeros(244);
        End(dmlh);
        End(odml);
        End(header);
        const size_t movie = WriteMovie(0, riffs);
        WriteIdx1(movie, PartRange(0, riffs));
        End(riff);
    }

    void WriteStreamList(size_t s, int riffs) {
        const OdmlStream& stream = streams_[s];
        const size_t list = BeginList("strl");
        const size_t header = Begin("strh");
        Tag(stream.type);
        Tag(stream.handler.leftJustified(4, '\0'));
        U32(0);
        U32(0);
        U32(0);
        U32(stream.scale);
        U32(stream.rate);
        U32(0);
        U32(stream.length);
        U32(0);
        U32(0xFFFFFFFF);
        U32(stream.sampleSize);
        U16(0);
        U16(0);
        U16(uint16_t(stream.width));
        U16(uint16_t(stream.height));
        End(header);
        Chunk("strf", stream.format);
        if (!stream.name.isEmpty()) Chunk("strn", stream.name + '\0');
        const size_t index = Begin("indx");
        U16(4);
        out_.append('\0');
        out_.append('\0');  // an index of indexes
        U32(uint32_t(riffs));
        Tag(stream.chunkId);
        Zeros(12);
        superIndexEntries_[s] = size_t(out_.size());
        Zeros(16 * riffs);
        End(index);
        End(list);
    }

    // The part's "movi" list: the payloads first used in it, then one standard index per stream.
    size_t WriteMovie(int part, int riffs) {
        const auto [from, to] = PartRange(part, riffs);
        const size_t movie = BeginList("movi");
        for (size_t i = from; i < to; ++i) {
            const size_t payload = size_t(chunks_[i].payload);
            if (payloadData_[payload] != 0) continue;
            const size_t chunk = Begin(streams_[size_t(chunks_[i].stream)].chunkId);
            payloadData_[payload] = chunk;
            out_.append(payloads_[payload]);
            End(chunk);
        }
        for (size_t s = 0; s < streams_.size(); ++s) WriteStandardIndex(s, part, from, to);
        End(movie);
        return movie;
    }

    void WriteStandardIndex(size_t s, int part, size_t from, size_t to) {
        const size_t start = size_t(out_.size());
        const size_t index = Begin("ix" + streams_[s].chunkId.left(2));
        U16(2);
        out_.append('\0');
        out_.append('\1');  // an index of chunks
        const size_t entriesInUse = size_t(out_.size());
        U32(0);
        Tag(streams_[s].chunkId);
        U64(0);  // offsets are from the start of the file
        U32(0);
        uint32_t entries = 0;
        for (size_t i = from; i < to; ++i) {
            if (size_t(chunks_[i].stream) != s) continue;
            const size_t payload = size_t(chunks_[i].payload);
            U32(uint32_t(payloadData_[payload]));
            U32(uint32_t(payloads_[payload].size()) | (chunks_[i].key ? 0 : 0x80000000u));
            ++entries;
        }
        SetU32(entriesInUse, entries);
        End(index);
        const size_t entry = superIndexEntries_[s] + 16 * size_t(part);
        SetU64(entry, start);
        SetU32(entry + 8, uint32_t(size_t(out_.size()) - start));
        SetU32(entry + 12, entries);
    }

    void WriteIdx1(size_t movie, std::pair<size_t, size_t> range) {
        const size_t index = Begin("idx1");
        for (size_t i = range.first; i < range.second; ++i) {
            const size_t payload = size_t(chunks_[i].payload);
            Tag(streams_[size_t(chunks_[i].stream)].chunkId);
            U32(chunks_[i].key ? 0x10 : 0);
            U32(uint32_t(payloadData_[payload] - 8 - movie));  // from the "movi" tag
            U32(uint32_t(payloads_[payload].size()));
        }
        End(index);
    }

    const std::vector<OdmlStream>& streams_;
    const std::vector<QByteArray>& payloads_;
    const std::vector<OdmlChunk>& chunks_;
    QByteArray out_;
    std::vector<size_t> payloadData_;        // where each payload's data lies, once written
    std::vector<size_t> superIndexEntries_;  // where each stream's super index entries lie
};
