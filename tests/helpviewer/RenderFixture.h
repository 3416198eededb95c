#pragma once
// One render pass over a mark-up text on fixed-metrics surfaces (canvas and
// strip), with what it drew, its final state and its link table.

#include "FixedMetricsSurface.h"
#include "helpviewer/RenderPass.h"

#include <memory>

struct Rendered {
    explicit Rendered(int width) : canvas(width), strip(width) {}
    FixedMetricsSurface canvas;
    FixedMetricsSurface strip;
    std::vector<LinkRecord> links;
    TokenStacks tokens;
    LayoutState state;
    int height = 0;

    QString Texts() const { return canvas.TextPositions(); }
};

inline std::unique_ptr<Rendered> Render(const QString& markup, int width = 400, RenderInputs inputs = {}) {
    auto result = std::make_unique<Rendered>(width);
    inputs.preparedText = PrepareMarkup(markup, inputs.formatMethod);
    result->tokens.TokenizeMarkup(inputs.preparedText, inputs.formatMethod);
    RenderPass pass(result->canvas, result->strip, result->tokens, inputs);
    result->height = pass.Run();
    result->state = pass.State();
    result->links = pass.LinkTable();
    return result;
}
