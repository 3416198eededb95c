// Links: the text after an opening "w" is drawn in blue and recorded in the
// link table with the rectangles it covers; the closing "w" gives the text the
// pass's starting colour again.

#include "helpviewer/RenderPass.h"

#include "platform/vbcompat.h"

namespace {

constexpr int kLinkColor = 16711680;  // pure blue
constexpr int vbErrSubscriptOutOfRange = 9;

}  // namespace

void RenderPass::LinkTag() {
    s_.inLink = !s_.inLink;
    if (!s_.inLink) {
        if (in_.enabled) canvas_.SetForeColor(s_.startForeColor);
        s_.linkRectCount = 0;
        return;
    }
    linkTable_.push_back(LinkRecord{{}, s_.runText});
    if (in_.enabled) canvas_.SetForeColor(kLinkColor);
    if (s_.runText.isEmpty()) return;
    if (part_) s_.boxJustClosed = false;
    OutputRun(true);
}

// A link has room for seven rectangles; a further piece is drawn but cannot be clicked.
void RenderPass::RecordLinkRect() {
    ++s_.linkRectCount;
    Guarded([&] {
        if (s_.linkRectCount > int(LinkRecord{}.Rects.size()))
            throw VbError(vbErrSubscriptOutOfRange, QString(), QStringLiteral("Subscript out of range"));
        linkTable_.back().Rects[s_.linkRectCount - 1] = s_.runRect;
        if (part_) part_->linkPieceOnLine = s_.linkRectCount;
    });
}
