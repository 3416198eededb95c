/*
 * Builds the input of the muxer's tests in memory and runs the muxer in two ways that give the
 * same MuxRun. The linker text gives the pixel values 0 to 3 of the bitmaps their colours and each
 * bitmap its time. The sample project copy and kSampleInfo are a pair: an id, name or frame the
 * inspector prints has to be changed in both. The builders write no files; a test stores the bytes
 * before it runs the muxer.
 */
#include "MuxTestSupport.h"

#include "DivXMux.h"
#include "support/FileFaults.h"

#include <gtest/gtest.h>
#include <QProcess>
#include <QtEndian>
#include <sstream>

// Fills a zeroed array at fixed offsets, so a header field not written here stays 0: no
// compression, and all 16 colours of the table in use.
QByteArray FourBitBmp(int width, int height, const std::function<int(int, int)>& index, bool topDown) {
    // Rows are padded to a multiple of 4 bytes: 9 pixels are 36 bits, (36 + 31) / 32 = 2 words, so
    // 8 bytes.
    const int rowBytes = ((width * 4 + 31) / 32) * 4;
    const int pixelsAt = 14 + 40 + 16 * 4;
    QByteArray bytes(pixelsAt + rowBytes * height, '\0');
    char* at = bytes.data();
    at[0] = 'B';
    at[1] = 'M';
    qToLittleEndian<quint32>(quint32(bytes.size()), at + 2);
    qToLittleEndian<quint32>(quint32(pixelsAt), at + 10);
    qToLittleEndian<quint32>(40, at + 14);
    qToLittleEndian<qint32>(width, at + 18);
    qToLittleEndian<qint32>(topDown ? -height : height, at + 22);
    qToLittleEndian<quint16>(1, at + 26);
    qToLittleEndian<quint16>(4, at + 28);
    // 0x00RRGGBB in little-endian order lies in the file as blue, green, red, 0. Value 0 is blue
    // here but black in LinkerText, so a decoded highlight shows which of the two its colours came
    // from.
    const quint32 table[4] = {0x000000FF, 0x00FF0000, 0x00FFFF00, 0x00FFFFFF};  // blue, red, yellow, white
    for (int i = 0; i < 4; ++i) qToLittleEndian<quint32>(table[i], at + 54 + 4 * i);
    for (int y = 0; y < height; ++y) {
        // Bottom-up, y = 0 of 48 rows goes to stored row 47.
        char* row = at + pixelsAt + (topDown ? y : height - 1 - y) * rowBytes;
        // Two pixels share a byte, the even x in the high half: x = 5 goes to the low half of byte
        // 2. The OR relies on the array's zeros.
        for (int x = 0; x < width; ++x)
            row[x / 2] = char(uint8_t(row[x / 2]) | (index(x, y) & 0x0F) << (x % 2 ? 0 : 4));
    }
    return bytes;
}

// The heading takes six lines, the empty one included, so bitmap n stands on line n + 7; the tests
// that expect a linker line number in a message count on it.
QByteArray LinkerText(const QStringList& bitmaps, int right, int bottom) {
    QByteArray text =
        "0 = (0, 0, 0)\r\n1 = (255, 0, 0)\r\n2 = (255, 255, 0)\r\n3 = (255, 255, 255)\r\n\r\n"
        "SUBPALETTE (0 1 2 3)\r\n";
    for (int n = 0; n < bitmaps.size(); ++n) {
        // The number fills the seconds alone, so n has to stay below 60.
        const QString time = QStringLiteral("00:00:%1.000").arg(n, 2, 10, QLatin1Char('0'));
        // The one time is both start and end. right and bottom are the last pixel, not the size: a
        // 64 x 48 bitmap takes 63 and 47.
        text += QStringLiteral("%1\t%1\t\"%2\"\t(0 0 %3 %4)\r\n").arg(time, bitmaps[n]).arg(right).arg(bottom).toUtf8();
    }
    return text;
}

// Limits and system-call filters that a test puts on its own process reach the muxer here, and a
// crash would end the test program too.
MuxRun RunMuxer(const QStringList& arguments, const QString& folder) {
    std::ostringstream out;
    std::ostringstream errors;
    MuxRun run;
    run.exitCode = RunDivXMux(arguments, folder, out, errors);
    run.out = QString::fromStdString(out.str());
    run.errors = QString::fromStdString(errors.str());
    return run;
}

MuxRun RunMuxerProgram(const QStringList& arguments, const QString& folder, std::optional<qint64> fileSizeLimit) {
    QProcess process;
    process.setWorkingDirectory(folder);
    // No limit stays nullopt and does not become 0, which would be a limit of no bytes.
    StartAsFromAShell(process, fileSizeLimit ? std::optional(rlim_t(*fileSizeLimit)) : std::nullopt);
    process.start(QStringLiteral(DIVXMUX_EXE), arguments);
    // After 60 seconds the test has failed but the function goes on, as an ASSERT cannot leave a
    // function that returns a value. QProcess kills a child still running when it is destroyed.
    EXPECT_TRUE(process.waitForFinished(60000));
    // exitCode() means nothing after a crash, and -1 is no status a program can return, as those
    // are 0 to 255.
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromUtf8(process.readAllStandardOutput()), QString::fromUtf8(process.readAllStandardError())};
}

// The ranges suit titles of 10 and 20 frames and a menu video of 25, and the buttons a picture of
// 64 x 48; a test's fixtures have to match. A button finds its highlight through overlayID: button
// 56 names track 58, whose startFrame 2 is the highlight's number.
QByteArray SampleProjectCopy(const QString& title1, const QString& title2, const QString& menuFile,
                             const QString& menu2File) {
    QString copy = QStringLiteral(
        R"(<RidUZazadOdorezi menuVersion="1" objectID="1" defaultMenuLanguage="en" version="1.0">)"
        R"(<TranslationTable objectID="3">)"
        R"(<TranslationLookup objectID="4"><Translation objectID="5" languageCode="en" value="Main Feature"/></TranslationLookup>)"
        R"(<TranslationLookup objectID="8"><Translation objectID="9" languageCode="en" value="Audio"/></TranslationLookup>)"
        R"(<TranslationLookup objectID="20"><Translation objectID="21" languageCode="en" value="&lt;an other title 2&gt;"/></TranslationLookup>)"
        R"(<TranslationLookup objectID="30"><Translation objectID="31" languageCode="en" value="Chapter 1"/></TranslationLookup>)"
        R"(<TranslationLookup objectID="34"><Translation objectID="35" languageCode="en" value="Chapter 2"/></TranslationLookup>)"
        R"(</TranslationTable>)"
        R"(<Media objectID="2">)"
        R"(<Title objectID="6" translationLookupID="4" defaultAudioTrack="01wb" defaultSubtitleTrack="none">)"
        R"(<MediaSource objectID="7" mediaType="featureAvi" location="%1"/>)"
        R"(<MediaTrack objectID="10" mediaSourceID="7" trackID="00dc" startFrame="0" endFrame="9" type="video"/>)"
        R"(<MediaTrack objectID="11" mediaSourceID="7" trackID="01wb" languageCode="en" strn="Audio" translationLookupID="8" type="audio"/>)"
        R"(<Chapter objectID="12" translationLookupID="30">)"
        R"(<MediaTrack objectID="13" mediaSourceID="7" sourceTrackID="none" trackID="00dc" startFrame="0" endFrame="9" type="video"/>)"
        R"(</Chapter>)"
        R"(</Title>)"
        R"(<Title objectID="22" translationLookupID="20" defaultAudioTrack="none" defaultSubtitleTrack="none">)"
        R"(<MediaSource objectID="23" mediaType="featureAvi" location="%2"/>)"
        R"(<MediaTrack objectID="24" mediaSourceID="23" trackID="00dc" startFrame="0" endFrame="19" type="video"/>)"
        R"(<Chapter objectID="32" translationLookupID="30">)"
        R"(<MediaTrack objectID="33" mediaSourceID="23" sourceTrackID="none" trackID="00dc" startFrame="0" endFrame="9" type="video"/>)"
        R"(</Chapter>)"
        R"(<Chapter objectID="36" translationLookupID="34">)"
        R"(<MediaTrack objectID="37" mediaSourceID="23" sourceTrackID="none" trackID="00dc" startFrame="10" endFrame="19" type="video"/>)"
        R"(</Chapter>)"
        R"(</Title>)"
        R"(<MenuTracks objectID="40">)"
        R"(<MediaSource objectID="41" mediaType="menuAvi" location="%3"/>)"
        R"(<MediaTrack objectID="42" mediaSourceID="41" sourceTrackID="none" trackID="00dc" startFrame="0" endFrame="24" type="video"/>)"
        R"(<MediaTrack objectID="43" mediaSourceID="41" sourceTrackID="none" trackID="01wb" type="audio"/>)"
        R"(<MediaSource objectID="70" mediaType="menuAvi" location="%4"/>)"
        R"(<MediaTrack objectID="71" mediaSourceID="70" sourceTrackID="none" trackID="00dc" startFrame="0" endFrame="10" type="video"/>)"
        R"(<MediaTrack objectID="52" mediaSourceID="41" sourceTrackID="none" trackID="02sb" startFrame="0" endFrame="0" type="subtitle"/>)"
        R"(<MediaTrack objectID="55" mediaSourceID="41" sourceTrackID="none" trackID="02sb" startFrame="1" endFrame="1" type="subtitle"/>)"
        R"(<MediaTrack objectID="58" mediaSourceID="41" sourceTrackID="none" trackID="02sb" startFrame="2" endFrame="2" type="subtitle"/>)"
        R"(</MenuTracks>)"
        R"(</Media>)"
        R"(<LanguageMenus objectID="44" languageCode="en" startingMenuID="45" rootMenuID="none">)"
        R"(<DivXMediaMenu objectID="45" backgroundVideoID="42" backgroundAudioID="43" menuType="title" menuName="Main" exitAction="46" startingMenuItemID="50">)"
        R"(<ButtonMenu objectID="50" overlayID="52" selectAction="60" downAction="53">)"
        R"(<MenuRectangle objectID="51" left="4" top="6" width="20" height="10"/>)"
        R"(<Action objectID="60"><PlayAction objectID="61" titleID="6" mediaObjectID="6"/></Action>)"
        R"(</ButtonMenu>)"
        R"(<ButtonMenu objectID="53" overlayID="55" selectAction="62" upAction="50" downAction="56">)"
        R"(<MenuRectangle objectID="54" left="30" top="6" width="24" height="12"/>)"
        R"(<Action objectID="62"><PlayAction objectID="63" titleID="22" mediaObjectID="036"/></Action>)"
        R"(</ButtonMenu>)"
        R"(<ButtonMenu objectID="56" overlayID="58" selectAction="64" upAction="53">)"
        R"(<MenuRectangle objectID="57" left="10" top="28" width="40" height="12"/>)"
        R"(<Action objectID="64"><MenuTransitionAction objectID="65" menuID="45"/><AudioSelectAction objectID="66" titleID="6" trackID="01wb"/></Action>)"
        R"(</ButtonMenu>)"
        R"(<Action objectID="46"><MenuTransitionAction objectID="47" menuID=""/></Action>)"
        R"(</DivXMediaMenu>)"
        R"(<DivXMediaMenu objectID="72" backgroundVideoID="71" backgroundAudioID="none" menuType="chapter" menuName="Chapters" exitAction="73">)"
        R"(<Action objectID="73"><MenuTransitionAction objectID="74" menuID="45"/></Action>)"
        R"(</DivXMediaMenu>)"
        R"(</LanguageMenus>)"
        R"(</RidUZazadOdorezi>)");
    // One call puts in all four names, so a % in a path is not taken for a later placeholder. They
    // go in unescaped, so they must hold no character that XML reserves.
    return copy.arg(title1, title2, menuFile, menu2File).toUtf8();
}

// The header's extern declaration gives this constant its external linkage; a const is otherwise
// local to its source file. Some values are not spelled as in the copy: mediaObjectID 036 reads as
// chapter 36, one that names the title itself as chapter none, and an empty menuID as menu none.
const char* const kSampleInfo =
    "version 1\n"
    "title 6 \"Main Feature\": source 7, audio 01wb, subtitle none\n"
    "  chapter 12 \"Chapter 1\": frames 0-9\n"
    "title 22 \"<an other title 2>\": source 23, audio none, subtitle none\n"
    "  chapter 32 \"Chapter 1\": frames 0-9\n"
    "  chapter 36 \"Chapter 2\": frames 10-19\n"
    "language en: starting menu 45, root menu none\n"
    "  menu 45 \"Main\" (title): source 41 video 00dc frames 0-24, audio 01wb, highlights 02sb, enter none, exit 46, "
    "first button "
    "50\n"
    "    button 50 at 4 6 20 10: highlight 0, up none, down 53, left none, right none, select 60\n"
    "      action 60: play title 6 chapter none\n"
    "    button 53 at 30 6 24 12: highlight 1, up 50, down 56, left none, right none, select 62\n"
    "      action 62: play title 22 chapter 36\n"
    "    button 56 at 10 28 40 12: highlight 2, up 53, down none, left none, right none, select 64\n"
    "      action 64: menu 45; audio title 6 track 01wb\n"
    "    action 46: menu none\n"
    "  menu 72 \"Chapters\" (chapter): source 70 video 00dc frames 0-10, audio none, highlights none, enter none, exit "
    "73, first "
    "button none\n"
    "    action 73: menu 45\n";
