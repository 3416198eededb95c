#pragma once
// Movie playback inside a window of the program, keyed by an alias that the
// caller chooses. Commands answer "Success" or an error text, which callers
// compare with "Success" and never show; queries answer a whole number, or -1
// when the movie cannot answer (for example when nothing is open under the
// alias); the mode query answers "ERROR" then. Nothing here keeps state of its
// own and nothing shows a message.
//
// Positions and lengths count in the alias's current time format, frames or
// milliseconds. The length and frame queries, the percent and frame-rate
// queries, the end test and a play that fills in its end leave it at frames;
// GetPositionInMs leaves it at milliseconds. Seek and a play given both
// positions count in whatever format is current, so callers set it first.

#include <cstdint>
#include <QString>

class QWidget;

// Opens file under alias with its video in a child window of hWnd. The device
// type is the caller's ("MPEGVideo"): every movie plays through the same player.
QString OpenMultimedia(QWidget* hWnd, const QString& alias, const QString& fileName, const QString& deviceType);
// Plays from StartPos to EndPos and returns at once. An empty start becomes "0"
// and an empty end the length in frames; both are written back.
QString PlayMultimedia(const QString& alias, QString& StartPos, QString& EndPos);
QString CloseMultimedia(const QString& alias);
QString PauseMultimedia(const QString& alias);
QString StopMultimedia(const QString& alias);
QString ResumeMultimedia(const QString& alias);
QString SeekMultimedia(const QString& alias, int32_t Position);
// Places the video window; a width or height of 0 takes both from hWnd's outer
// size, written back: 0, 0, 0, 0 fills hWnd.
QString PutMultimediaWindow(QWidget* hWnd, const QString& alias, int32_t& left, int32_t& top, int32_t& width,
                            int32_t& height);

QString GetStatusMultimedia(const QString& alias);
int32_t GetTotalFrames(const QString& alias);
int32_t GetLengthInMs(const QString& alias);
int32_t GetPositionInMs(const QString& alias);
int32_t GetPositionInFrames(const QString& alias);
int32_t GetPercentPlayed(const QString& alias);
int32_t GetFramesPerSecond(const QString& alias);
// Whether the position has reached the length; a length of 0 is read from the
// movie first and written back.
bool IsMultimediaAtEnd(const QString& alias, int32_t& length);
