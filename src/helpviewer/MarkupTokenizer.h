#pragma once
// The viewer's two mark-up syntaxes and the tokens every pass reads.
// FormatMethod 0 is the bracket mark-up ("[b]bold[/b]", "[[" for a literal
// bracket); 1 is the slash mark-up ("/b bold/b ", "//" for a literal slash).

#include "helpviewer/clsStack.h"

#include <QString>
#include <vector>

// A tag text (without delimiters and without the slash of a closing form) and the
// run of text after it, as a 1-based start and a length in the prepared text.
struct MarkupToken {
    QString tag;
    int start = 1;
    int length = 0;
};

// The text with every CR LF turned into the line-break tag of its syntax.
QString PrepareMarkup(const QString& text, int formatMethod);

// A run with its escapes undone: bracket rules for 0, slash rules for anything else.
QString UnescapeRun(const QString& run, int formatMethod);

// The tokens of a prepared text in text order: slash mark-up for 1, bracket
// mark-up for anything else.
std::vector<MarkupToken> SplitMarkup(const QString& prepared, int formatMethod);

// The number at the start of the tag text from its 1-based position on, 0 when none.
double TagNumber(const QString& tagText, int position);

// The three token stacks of the viewer: tag texts, run starts and run lengths,
// the first token on top of each.
struct TokenStacks {
    clsStack TagStack;
    clsStack StartStack;
    clsStack LengthStack;

    void TokenizeMarkup(const QString& text, int formatMethod);
    void Clear();
    int Count() const { return LengthStack.stackLevel(); }
    // Token i (1-based, text order), read without consuming the stacks.
    MarkupToken Token(int i) const;
};
