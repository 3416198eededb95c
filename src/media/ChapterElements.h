#pragma once
// Writing a title's chapters into the project tree. Each chapter is announced
// by a comment " -> Chapter " and its name, followed by the Chapter element with
// its name in a new TranslationLookup and one MediaTrack per stream row: the
// video track carries the chapter's frames, the audio and subtitle tracks the
// language their stream name gives and the translation of that name, made with
// the title's first chapter and shared by the later ones.

#include "media/ChapterRanges.h"
#include "media/TitleElements.h"

#include <cstdint>
#include <optional>
#include <QList>
#include <QString>

class TreeNode;

class ChapterWriter {
public:
    // title: where the chapters go, after its other children; table: the
    // project's TranslationTable; mediaSourceID: the title's MediaSource;
    // trackLanguage: the language of every track, in place of the one its stream name gives.
    ChapterWriter(TreeNode* title, TreeNode* table, const QString& mediaSourceID, const QList<StreamRow>& rows,
                  const std::optional<QString>& trackLanguage = std::nullopt);

    // Writes the chapter with the next objectIDs and returns its objectID. A row
    // of unknown kind gets a bare track, after a message.
    int32_t Write(const ChapterRange& chapter);

private:
    void WriteTrack(TreeNode* chapter, const ChapterRange& range, int row);

    TreeNode* title_;
    TreeNode* table_;
    QString mediaSourceID_;
    QList<StreamRow> rows_;
    std::optional<QString> trackLanguage_;
    QList<int32_t> lookups_;  // per row: the lookup of its stream name, once the first chapter made it
    bool firstChapter_ = true;
};
