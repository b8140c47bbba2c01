#include "toolkit/text/text_fitting.hpp"

#include <algorithm>
#include <cmath>

namespace tavrin::ui {
namespace {

constexpr double scaleStep = 0.01;

struct Attempt {
    TextRequest request;
    TextMeasurement measurement;
};

// Stacks ask every text about no width at the height they offer, only to learn
// how little width it takes: none. The lines kept of the setting without a
// limit answer that as well as setting the text again with the limit would.
TextMeasurement firstLines(TextMeasurement measurement, int lines, double lineHeight)
{
    measurement.size.height = lines * lineHeight;
    measurement.lineCount = lines;
    measurement.truncated = true;
    return measurement;
}

// Sets the text at one scale, dropping the lines the proposed height cannot hold.
Attempt attempt(const TextMeasurer& measurer, std::string_view text, Font font, double scale,
                std::optional<double> wrapWidth, std::optional<double> height,
                std::optional<int> lineLimit)
{
    font.size *= scale;
    TextRequest request{text, font, wrapWidth, lineLimit ? std::max(1, *lineLimit) : 0};
    auto measurement = measurer.measure(request);
    if (height && measurement.lineCount > 1) {
        const double lineHeight = measurement.size.height / measurement.lineCount;
        const int fitting = std::max(1, int(std::floor(*height / lineHeight + 1e-9)));
        if (fitting < measurement.lineCount) {
            request.maxLines = request.maxLines > 0 ? std::min(request.maxLines, fitting) : fitting;
            measurement = wrapWidth && *wrapWidth <= 0
                              ? firstLines(measurement, request.maxLines, lineHeight)
                              : measurer.measure(request);
        }
    }
    return {request, measurement};
}

std::size_t codePointCount(std::string_view text)
{
    return std::size_t(std::count_if(text.begin(), text.end(), [](char byte) {
        return (static_cast<unsigned char>(byte) & 0xC0) != 0x80;
    }));
}

// Shrinking is meant to keep the text whole: neither cut nor broken inside a word.
bool whole(const Attempt& attempt)
{
    return !attempt.measurement.truncated && !attempt.measurement.wordBroken;
}

TextFit fit(const Attempt& attempt, double scale, std::optional<double> proposedWidth)
{
    Size size = attempt.measurement.size;
    if (proposedWidth)
        size.width = std::min(size.width, *proposedWidth);
    return {size,  attempt.request.wrapWidth,     attempt.request.maxLines,
            scale, attempt.measurement.lineCount, attempt.measurement.truncated};
}

} // namespace

TextFit fitText(const TextMeasurer& measurer, std::string_view text, const Font& font,
                const ProposedSize& proposal, const TextLimits& limits)
{
    std::optional<double> wrapWidth;
    if (proposal.width && std::isfinite(*proposal.width))
        wrapWidth = std::max(0.0, *proposal.width);
    std::optional<double> height;
    if (proposal.height && std::isfinite(*proposal.height))
        height = std::max(0.0, *proposal.height);

    const double minimumScale = std::clamp(limits.minimumScaleFactor, 0.0, 1.0);
    // With no width every character would stand on a line of its own, so a
    // text held to one line is cut at its smallest size, and a single
    // character without a limit stays as it is. Stacks ask every child about
    // zero width; answering from the ideal setting, which layout asks for
    // anyway, spares setting the text once more.
    if (wrapWidth && *wrapWidth <= 0 && !text.empty()) {
        const bool oneLine = limits.lineLimit && *limits.lineLimit <= 1;
        if (oneLine || (!limits.lineLimit && codePointCount(text) == 1)) {
            const auto ideal =
                attempt(measurer, text, font, 1, std::nullopt, std::nullopt, limits.lineLimit);
            const double lineHeight =
                ideal.measurement.size.height / std::max(1, ideal.measurement.lineCount);
            const double scale = oneLine ? minimumScale : 1;
            return {{0, lineHeight * scale}, wrapWidth, oneLine ? 1 : 0, scale, 1, oneLine};
        }
    }

    auto full = attempt(measurer, text, font, 1, wrapWidth, height, limits.lineLimit);
    if (whole(full) || minimumScale >= 1)
        return fit(full, 1, wrapWidth);

    auto smallest =
        attempt(measurer, text, font, minimumScale, wrapWidth, height, limits.lineLimit);
    if (!whole(smallest))
        return fit(smallest, minimumScale, wrapWidth);

    // The largest scale, in steps of one hundredth, at which the text stays whole.
    int fitting = int(std::ceil(minimumScale / scaleStep - 1e-9));
    int cut = int(std::floor(1 / scaleStep + 1e-9));
    Attempt best = smallest;
    double bestScale = minimumScale;
    while (cut - fitting > 1) {
        const int middle = (fitting + cut) / 2;
        const double scale = middle * scaleStep;
        auto trial = attempt(measurer, text, font, scale, wrapWidth, height, limits.lineLimit);
        if (!whole(trial)) {
            cut = middle;
        } else {
            fitting = middle;
            best = trial;
            bestScale = scale;
        }
    }
    return fit(best, bestScale, wrapWidth);
}

} // namespace tavrin::ui
