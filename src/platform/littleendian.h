#pragma once
// Numbers read from the bytes of a file in the little-endian order of the
// Windows formats (AVI, BMP), at a byte offset the caller has checked.

#include <cstdint>
#include <QByteArrayView>
#include <QtEndian>

inline uint16_t U16(QByteArrayView bytes, qsizetype at) { return qFromLittleEndian<quint16>(bytes.data() + at); }
inline uint32_t U32(QByteArrayView bytes, qsizetype at) { return qFromLittleEndian<quint32>(bytes.data() + at); }
inline uint64_t U64(QByteArrayView bytes, qsizetype at) { return qFromLittleEndian<quint64>(bytes.data() + at); }
inline int32_t I16(QByteArrayView bytes, qsizetype at) { return qFromLittleEndian<qint16>(bytes.data() + at); }
