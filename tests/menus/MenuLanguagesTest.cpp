/*
 * Checks the list of menu languages that LanguageCodeList returns and the hidden combo box the
 * main form fills from it. The plain tests pin places, the form of the entries and the lookup by
 * code, for which EntriesOfCode gathers the entries with the same first two characters. The last
 * test starts the form and compares its combo box with the same list, entry by entry.
 */
#include "mainwindow/Form1Fixture.h"
#include "menus/MenuLanguages.h"

#include <QComboBox>
#include <QSet>

namespace {

// The entries of a list whose first two characters are code.
QStringList EntriesOfCode(const QString& code) {
    QStringList found;
    for (const QString& entry : LanguageCodeList())
        if (entry.left(2) == code) found << entry;
    return found;
}

}  // namespace

TEST(MenuLanguages, EntriesStandInTheirOwnOrder) {
    const QStringList& list = LanguageCodeList();
    ASSERT_EQ(list.size(), 136);
    const std::pair<int, const char*> positions[] = {
        {0, "ab ABKHAZIAN"}, {29, "en ENGLISH"}, {63, "rn KURUNDI"}, {72, "ms MS"}, {135, "zu ZULU"}};
    for (const auto& [position, entry] : positions) EXPECT_EQ(list[position], entry) << position;
}

TEST(MenuLanguages, EveryEntryIsACodeABlankAndAName) {
    QSet<QString> codes, names;
    for (const QString& entry : LanguageCodeList()) {
        EXPECT_TRUE(entry[0].isLower() && entry[1].isLower() && entry[2] == ' ') << qPrintable(entry);
        EXPECT_LE(entry.size(), 18) << qPrintable(entry);
        codes << entry.left(2);
        names << entry.mid(2).trimmed();
    }
    EXPECT_EQ(codes.size(), 136);
    EXPECT_EQ(names.size(), 136);
    const std::pair<const char*, const char*> lookups[] = {{"en", "en ENGLISH"},        {"fa", "fa PERSIAN (farsi)"},
                                                           {"bn", "bn BENGALI,BANGLA"}, {"iw", "iw HEBREW"},
                                                           {"in", "in INDONESIAN"},     {"bz", "bz BHUTANI"}};
    // Comparing with a list of one entry shows both that the code is found and that no second
    // entry shares it.
    for (const auto& [code, entry] : lookups) EXPECT_EQ(EntriesOfCode(code), QStringList{entry}) << code;
    // The comparison minds case, so "EN" finds nothing although "en" is listed.
    for (const char* missing : {"EN", "he", "id", "??"}) EXPECT_TRUE(EntriesOfCode(missing).isEmpty()) << missing;
}

// Filled when first asked for, by the windows that offer the languages.
TEST_F(Form1Test, TheHiddenListHoldsTheMenuLanguages) {
    auto form = Start();
    const QComboBox* codes = form->MenuLanguageCodes();
    EXPECT_EQ(codes, form->Combo2);
    ASSERT_EQ(codes->count(), 136);
    for (int i = 0; i < 136; ++i) EXPECT_EQ(codes->itemText(i), LanguageCodeList()[i]);
    EXPECT_TRUE(codes->isHidden());
    // A second call that filled the box again would bring the count to 272.
    EXPECT_EQ(form->MenuLanguageCodes()->count(), 136) << "filled once";
}
