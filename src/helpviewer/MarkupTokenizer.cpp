#include "helpviewer/MarkupTokenizer.h"

#include "platform/vbcompat.h"

namespace {

struct TagSpan {
    int tagStart;  // 0-based index of the opening delimiter
    QString tag;
    int runStart;  // 0-based index of the first character after the tag
};

// "[" opens a tag unless doubled; the tag ends at the first "]" not followed by
// another "]" (so "]]" inside a tag is a literal bracket). An unclosed "[" leaves
// the rest of the text as plain text.
std::vector<TagSpan> FindBracketTags(const QString& text) {
    std::vector<TagSpan> tags;
    const int n = text.size();
    int i = 0;
    while (i < n) {
        if (text[i] != '[') {
            ++i;
            continue;
        }
        if (i + 1 < n && text[i + 1] == '[') {
            i += 2;
            continue;
        }
        int end = text.indexOf(']', i + 1);
        while (end >= 0 && end + 1 < n && text[end + 1] == ']') end = text.indexOf(']', end + 2);
        if (end < 0) break;
        QString tag = text.mid(i + 1, end - i - 1);
        if (tag.startsWith('/')) tag.remove(0, 1);
        tags.push_back({i, tag, end + 1});
        i = end + 1;
    }
    return tags;
}

// "/" opens a tag unless doubled; the tag ends at the next blank (which it
// swallows) or the next "/" (which starts what follows).
std::vector<TagSpan> FindSlashTags(const QString& text) {
    std::vector<TagSpan> tags;
    const int n = text.size();
    int i = 0;
    while (i < n) {
        if (text[i] != '/') {
            ++i;
            continue;
        }
        if (i + 1 < n && text[i + 1] == '/') {
            i += 2;
            continue;
        }
        int end = i + 1;
        while (end < n && text[end] != ' ' && text[end] != '/') ++end;
        if (end == n) break;
        int runStart = text[end] == ' ' ? end + 1 : end;
        tags.push_back({i, text.mid(i + 1, end - i - 1), runStart});
        i = runStart;
    }
    return tags;
}

}  // namespace

QString PrepareMarkup(const QString& text, int formatMethod) {
    QString prepared = text;
    return prepared.replace(QStringLiteral("\r\n"), formatMethod == 0 ? QStringLiteral("[l]") : QStringLiteral("/l "));
}

QString UnescapeRun(const QString& run, int formatMethod) {
    QString text = run;
    if (formatMethod == 0)
        return text.replace(QStringLiteral("[["), QStringLiteral("["))
            .replace(QStringLiteral("]]"), QStringLiteral("]"));
    return text.replace(QStringLiteral("//"), QStringLiteral("/"));
}

std::vector<MarkupToken> SplitMarkup(const QString& prepared, int formatMethod) {
    const std::vector<TagSpan> tags = formatMethod == 1 ? FindSlashTags(prepared) : FindBracketTags(prepared);
    const int n = prepared.size();
    std::vector<MarkupToken> tokens;
    const int firstTag = tags.empty() ? n : tags.front().tagStart;
    if (firstTag > 0) tokens.push_back({QString(), 1, firstTag});
    for (size_t k = 0; k < tags.size(); ++k) {
        const int runEnd = k + 1 < tags.size() ? tags[k + 1].tagStart : n;
        const int length = runEnd - tags[k].runStart;
        if (k + 1 == tags.size() && length == 0) break;  // a tag that ends the text has no effect
        tokens.push_back({tags[k].tag, tags[k].runStart + 1, length});
    }
    return tokens;
}

double TagNumber(const QString& tagText, int position) { return Val(tagText.mid(position - 1)); }

void TokenStacks::TokenizeMarkup(const QString& text, int formatMethod) {
    Clear();
    const std::vector<MarkupToken> tokens = SplitMarkup(text, formatMethod);
    // Pushed last token first, so that the first token ends on top.
    for (auto it = tokens.rbegin(); it != tokens.rend(); ++it) {
        TagStack.push(it->tag);
        StartStack.push(it->start);
        LengthStack.push(it->length);
    }
}

void TokenStacks::Clear() {
    TagStack.Clear();
    StartStack.Clear();
    LengthStack.Clear();
}

MarkupToken TokenStacks::Token(int i) const {
    auto entry = [i](const clsStack& stack) { return *stack.popNo(stack.stackLevel() - i + 1); };
    return {entry(TagStack).toString(), entry(StartStack).toInt(), entry(LengthStack).toInt()};
}
