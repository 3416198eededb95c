/*
 * Checks a table of stream names against the captions made from them: a language part after the
 * dash, a type number after the semicolon, and a fallback text that carries the track number.
 */
#include "generators/setupmenu/TrackCaptions.h"

#include <gtest/gtest.h>

TEST(TrackCaptions, TheLanguageNameAndTheTypeTextOfAStreamName) {
    const struct {
        const char* name;
        bool audio;
        int n;
        const char* caption;
    } cases[] = {
        {"Audio - en;2", true, 1, "ENGLISH - Normal"},
        {"Audio - en", true, 1, "ENGLISH"},
        {"Audio - EN-gb;12", true, 1, "ENGLISH - Director Commentary"},
        {"Audio - eng;3", true, 1, "Unknown audio 1 - Letterbox"},
        {"Audio", true, 1, "Audio 1"},
        {"Audio;2", true, 3, "Audio 3"},
        {"x - de;0", false, 2, "GERMAN"},
        {"x - de;18", false, 2, "GERMAN"},
        {"x - de;2.5", false, 2, "GERMAN"},
        {"x - de; 17", false, 2, "GERMAN - Children's Captions"},
        {"x - zz;1", false, 4, "Unknown subtitle 4 - Other"},
        {"x - ;9", false, 1, "Unknown subtitle 1 - Not Specified"},
    };
    // A type of 0, 18 or 2.5 adds no text, while a space before 17 does no harm.
    for (const auto& c : cases) EXPECT_EQ(TrackCaption(c.name, c.audio, c.n), c.caption) << c.name;
}
